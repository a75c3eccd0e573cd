#include "cli/CliCommand.h"
#include "cli/DepositCli.h"
#include "cli/GspCli.h"
#include "cli/ListCli.h"

namespace cashbook::cli {

namespace {

// The rows of a cash book or a deposit book as stored, one tab-separated line
// each, after a line of the column keys; the rows of a list file; or the
// accounts of the bank account list.
int runShow(const QStringList &arguments)
{
    QStringList args = arguments;
    if (args.isEmpty())
        throw CliError{QStringLiteral("usage: show [--root DIR] FILE")};
    const QString path = args.takeLast();
    if (isBankAccountFileName(path)) {
        if (!args.isEmpty())
            throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
        return showBankAccountFile(path);
    }
    if (isDepositBookName(path)) {
        // A damaged book prints what was read before the error.
        const DepositBook book = readDepositForCli(args, path, &printDepositBook);
        if (!args.isEmpty())
            throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
        printDepositBook(book);
        return 0;
    }
    if (isListFileName(path)) {
        if (!args.isEmpty())
            throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
        return showListFile(path);
    }
    const GspBook book = readGspForCli(args, path);
    if (!args.isEmpty())
        throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
    printLine(book.keys.join(QLatin1Char('\t')));
    for (int r = 1; r < book.table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < book.keys.size(); ++c)
            cells.append(oneLine(book.table.cell(c, r)));
        printLine(cells.join(QLatin1Char('\t')));
    }
    return 0;
}

const bool registered = registerCommand({QStringLiteral("show"), QStringLiteral("show [--root DIR] FILE"), &runShow});

} // namespace

} // namespace cashbook::cli
