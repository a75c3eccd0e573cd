#include "cli/CliCommand.h"
#include "cli/GspCli.h"
#include "cli/PaintCommands.h"
#include "ledger/BalanceCalculation.h"
#include "print/render/LedgerPrint.h"
#include "settings/CommonSettings.h"

namespace cashbook::cli {

namespace {

constexpr double kPngDpi = 150;

int intOption(QStringList &args, const QString &name, int fallback, int minimum)
{
    const QString text = takeOption(args, name);
    if (text.isNull())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum)
        throw CliError{QStringLiteral("%1 needs a whole number of at least %2, got %3").arg(name).arg(minimum).arg(text)};
    return value;
}

// Prints the book as printing it would: one PDF page per printed page, on the
// book's paper, after the balance calculation that opening it runs.
int runPrint(const QStringList &arguments)
{
    QStringList args = arguments;
    const int from = intOption(args, QStringLiteral("--from"), 1, 1);
    const int to = intOption(args, QStringLiteral("--to"), 0, 1);
    const int firstNumber = intOption(args, QStringLiteral("--first-page-number"), 1, 1);
    const QString pngDir = takeOption(args, QStringLiteral("--png-dir"));
    if (args.size() < 2)
        throw CliError{QStringLiteral("usage: %1").arg(QString::fromUtf8(kPaintCommands[1].usage))};
    const QString out = args.takeLast();
    const QString path = args.takeLast();
    GspBook book = readGspForCli(args, path);
    if (!args.isEmpty())
        throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
    if (!out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        throw CliError{QStringLiteral("OUT must end in .pdf: %1").arg(out)};

    const ColumnMap columns(book.columnLists().codeList);
    if (columns.wnk() >= 0 && columns.wsk() >= 0 && columns.wmk() >= 0) {
        CalculationState state;
        const CalculationResult result = recalculate(book.table, columns, BalanceFormats::forPageList(book.board.pageList),
                                                     book.board.pageList, QString::fromLatin1(kDefaultComList),
                                                     CalculationOptions{}, state);
        for (const QString &message : result.messages)
            printError(message);
    }
    LedgerPrintSetup setup;
    setup.table = &book.table;
    setup.columns = book.columnLists();
    setup.formats = book.formats;
    setup.page = book.board;
    setup.frames = book.frames;
    setup.ledgerTitle = book.title;
    setup.firstPageNumber = firstNumber;
    const LedgerPrintJob job(setup);
    if (job.error())
        throw CliError{*job.error()};
    const int last = to == 0 ? job.pageCount() : to;
    if (from > job.pageCount() || last < from)
        throw CliError{QStringLiteral("no pages in %1..%2 of %3").arg(from).arg(last).arg(job.pageCount())};
    if (auto error = writeLedgerPdf(job, from, last, out))
        throw CliError{*error};
    if (!pngDir.isNull()) {
        if (auto error = writeLedgerPngs(job, from, last, pngDir, kPngDpi))
            throw CliError{*error};
    }
    return 0;
}

const bool registered = registerCommand(
    {QString::fromLatin1(kPaintCommands[1].name), QString::fromUtf8(kPaintCommands[1].usage), &runPrint, true});

} // namespace

} // namespace cashbook::cli
