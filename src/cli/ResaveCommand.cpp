/*
 * Registers the resave command, which reads one file and writes it again to OUT. The reader and
 * writer are picked by the input's name: first the bank account list, then deposit books, then
 * list files, and any other name is read as a cash book. The deposit and cash book paths pass the
 * remaining options to their readers. The bank account and list paths refuse any leftover
 * argument.
 */
#include "cli/CliCommand.h"
#include "cli/DepositCli.h"
#include "cli/GspCli.h"
#include "cli/ListCli.h"

namespace cashbook::cli {

namespace {

// Reads a cash book, a deposit book, a list file or the bank account list and
// writes it again; nothing is written
// when the read fails.
int runResave(const QStringList &arguments)
{
    QStringList args = arguments;
    if (args.size() < 2)
        throw CliError{QStringLiteral("usage: resave [--root DIR] IN OUT")};
    // OUT and IN are taken from the end, so any options before them stay in args for the reader.
    const QString out = args.takeLast();
    const QString in = args.takeLast();
    if (isBankAccountFileName(in)) {
        if (!args.isEmpty())
            throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
        return resaveBankAccountFile(in, out);
    }
    if (isDepositBookName(in))
        return resaveDepositBook(args, in, out);
    if (isListFileName(in)) {
        if (!args.isEmpty())
            throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
        return resaveListFile(in, out);
    }
    // Leftover arguments are checked only after the read, so readGspForCli sees the options first;
    // anything still in args afterwards is refused.
    GspBook book = readGspForCli(args, in);
    if (!args.isEmpty())
        throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
    GspWriteContext ctx;
    ctx.sysDpi = 96;
    const GspWriteResult written = writeGspFile(out, book, ctx);
    // On failure, every writer message and any error detail are joined with spaces into a single
    // CliError.
    if (written.failed) {
        QStringList texts;
        for (const GspMessage &m : written.messages)
            texts.append(m.text);
        if (written.error)
            texts.append(written.error->detail);
        throw CliError{texts.join(QLatin1Char(' '))};
    }
    return 0;
}

const bool registered = registerCommand({QStringLiteral("resave"), QStringLiteral("resave [--root DIR] IN OUT"), &runResave});

} // namespace

} // namespace cashbook::cli
