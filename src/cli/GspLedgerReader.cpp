#include "cli/GspCli.h"
#include "cli/LedgerFileReaders.h"

namespace cashbook::cli {

namespace {

// A cash book read for a command: its rows, column keys and the page flags
// stored with it, so that a recalculation uses the ledger's own options.
CliLedger readGsp(const QString &path)
{
    QStringList noOptions;
    GspBook book = readGspForCli(noOptions, path);
    return CliLedger{book.keys, std::move(book.table), book.board.pageList};
}

const bool gspRegistered = registerLedgerReader(QStringLiteral("gsp"), &readGsp);

} // namespace

} // namespace cashbook::cli
