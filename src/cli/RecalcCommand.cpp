#include "cli/CliCommand.h"
#include "cli/DepositCli.h"
#include "cli/LedgerFileReaders.h"

#include "ledger/BalanceCalculation.h"
#include "ledger/TsvLedger.h"
#include "settings/CommonSettings.h"

namespace cashbook::cli {

namespace {

QString flagOption(QStringList &args, const QString &name, const QString &fallback, int length)
{
    const QString text = takeOption(args, name);
    if (text.isNull())
        return fallback;
    if (text.size() != length)
        throw CliError{QStringLiteral("%1 needs %2 characters, got %3").arg(name).arg(length).arg(text.size())};
    return text;
}

// The full balance calculation of a ledger file (.tsv, or a cash book .gsp
// with its own page flags); prints the ledger as tab-separated text (keys
// line, then rows) with the grand total row.
int runRecalc(const QStringList &arguments)
{
    QStringList args = arguments;
    CliLedger ledger;
    QString pageList = takeOption(args, QStringLiteral("--page-flags"));
    const QString comList =
        flagOption(args, QStringLiteral("--comlist"), QString::fromLatin1(kDefaultComList), kFlagStringLength);
    if (!args.isEmpty() && isDepositBookName(args.last())) {
        // A deposit book takes its columns from "--root DIR" when given.
        const QString path = args.takeLast();
        DepositBook book = readDepositForCli(args, path);
        ledger = CliLedger{book.keys, std::move(book.table), QString()};
        args.append(path);
    }
    if (args.size() != 1)
        throw CliError{QStringLiteral("usage: recalc [--page-flags S] [--comlist S] [--root DIR] FILE")};
    if (ledger.keys.isEmpty())
        ledger = readLedgerFile(args.first());
    if (pageList.isNull())
        pageList = ledger.pageList.isEmpty() ? kNewLedgerPageList : ledger.pageList;
    else if (pageList.size() != kNewLedgerPageList.size())
        throw CliError{QStringLiteral("--page-flags needs %1 characters, got %2")
                           .arg(kNewLedgerPageList.size())
                           .arg(pageList.size())};

    const ColumnMap columns(ledger.keys);
    if (columns.wnk() < 0 || columns.wsk() < 0 || columns.wmk() < 0)
        throw CliError{QStringLiteral("the ledger needs the columns wnk, wsk and wmk")};
    CalculationState state;
    const CalculationResult result = recalculate(ledger.table, columns, BalanceFormats::forPageList(pageList),
                                               pageList, comList, CalculationOptions{}, state);
    for (const QString &message : result.messages)
        printError(message);
    if (result.failed)
        throw CliError{result.failureMessage};
    // The text ends with its line feed.
    writeTsvLedgerUtf8(ledger.keys, ledger.table, &printUtf8);
    return 0;
}

const bool registered = registerCommand(
    {QStringLiteral("recalc"), QStringLiteral("recalc [--page-flags S] [--comlist S] [--root DIR] FILE.tsv|FILE.gsp|FILE.csv"), &runRecalc});

} // namespace

} // namespace cashbook::cli
