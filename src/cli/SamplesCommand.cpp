/*
 * Registers the samples command, which writes sample cash books, sample deposit books and the
 * default lists into one output folder, stopping at the first writer that reports a failure.
 */
#include "cli/CliCommand.h"

#include "ledger/SampleLedgers.h"
#include "lists/DefaultLists.h"

namespace cashbook::cli {

namespace {

int runSamples(const QStringList &args)
{
    if (args.size() != 1)
        throw CliError{QStringLiteral("usage: samples OUTDIR")};
    // Each writer gives an empty optional on success; the sample writers report a file name,
    // wrapped in "cannot write", while the list writer's text is the whole message.
    if (const auto failed = writeSampleLedgers(args.first()))
        throw CliError{QStringLiteral("cannot write %1").arg(*failed)};
    if (const auto failed = writeSampleDepositBooks(args.first()))
        throw CliError{QStringLiteral("cannot write %1").arg(*failed)};
    if (const auto failed = writeDefaultLists(args.first()))
        throw CliError{*failed};
    return 0;
}

const bool registered = registerCommand(
    {QStringLiteral("samples"), QStringLiteral("samples OUTDIR         write the sample cash and deposit books and default lists into OUTDIR"),
     &runSamples});

} // namespace

} // namespace cashbook::cli
