/*
 * Implements the print command of the command-line tool, registered during static initialisation.
 * It either renders a cash book through the balance calculation and the page layout that printing
 * uses, or, with --list, renders a list file's account or description list or a cash book's
 * account matrix. Options are taken out of the argument list before the positional FILE and OUT
 * are counted, and --png-dir is taken before the --list branch so both paths share it. Each path
 * writes the PDF first and only then the PNG images, so a PNG failure leaves the PDF written.
 */
#include "cli/CliCommand.h"
#include "cli/GspCli.h"
#include "cli/PaintCommands.h"
#include "ledger/BalanceCalculation.h"
#include "analysis/AccountMatrix.h"
#include "cli/LedgerFileReaders.h"
#include "lists/CodeList.h"
#include "lists/ListFile.h"
#include "lists/ListLocations.h"
#include "lists/ListPrintRows.h"
#include "print/render/LedgerPrint.h"
#include "print/render/ListPrint.h"
#include "settings/CommonSettings.h"

namespace cashbook::cli {

namespace {

// Resolution passed to both PNG writers, for list and ledger pages alike.
constexpr double kPngDpi = 150;

// An absent option gives fallback, which need not reach minimum: --to falls back to 0, meaning the
// last page, yet an explicit --to 0 is refused because its minimum is 1. Text such as "2x", or "0"
// where the minimum is 1, throws CliError.
int intOption(QStringList &args, const QString &name, int fallback, int minimum)
{
    const QString text = takeOption(args, name);
    // Only a null result counts as absent; an empty value goes on to toInt and fails there.
    if (text.isNull())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum)
        throw CliError{QStringLiteral("%1 needs a whole number of at least %2, got %3").arg(name).arg(minimum).arg(text)};
    return value;
}

// The list print: the account or description list of a list file as its
// editor shows it, or the account matrix of a cash book (accounts from
// --root DIR's list; --start and --end the period, else the window's).
int runListPrint(const QString &kind, QStringList args, const QString &pngDir)
{
    const QString root = takeOption(args, QStringLiteral("--root"));
    const QString start = takeOption(args, QStringLiteral("--start"));
    const QString end = takeOption(args, QStringLiteral("--end"));
    // --png-dir, --from, --to and --first-page-number were already removed by runPrint, so exactly
    // FILE and OUT must remain.
    if (args.size() != 2)
        throw CliError{QStringLiteral("usage: print --list accounts|descriptions|matrix [--root DIR] [--start yyyy.mm.dd --end yyyy.mm.dd] [--png-dir DIR] FILE OUT.pdf")};
    const QString path = args.at(0);
    const QString out = args.at(1);
    if (!out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        throw CliError{QStringLiteral("OUT must end in .pdf: %1").arg(out)};
    PrintableList list;
    if (kind == QLatin1String("accounts") || kind == QLatin1String("descriptions")) {
        const ListKind listKind = kind == QLatin1String("accounts") ? ListKind::Accounts : ListKind::Descriptions;
        // A message from loading is printed but does not stop the print; the list is printed from
        // whatever was loaded.
        const LoadedList loaded = loadList(listKind, path);
        if (!loaded.message.isEmpty())
            printError(oneLine(loaded.message));
        // The rows go through the editor's model, so the print shows them as the editor would.
        ListEditorModel model(listKind);
        model.setRows(loaded.list.rowsInFileOrder());
        list = printableList(model);
    } else if (kind == QLatin1String("matrix")) {
        const CliLedger ledger = readLedgerFile(path);
        const ColumnMap c(ledger.keys);
        MatrixInput input;
        // Row 0 holds the column titles, read below as the receipts and payments titles, so the
        // matrix data starts at row 1.
        input.rows = ledger.table.rowsFrom(1);
        input.columns = c;
        // Without --root, or when no account list is found there, input.accounts stays empty.
        if (!root.isEmpty()) {
            const PickerListPath where = pickerListPath(ListKind::Accounts, QString(), root);
            if (where.found())
                input.accounts = loadList(ListKind::Accounts, where.path).list.offeredAccountEntries();
        }
        // Either bound switches to explicit dates, and a missing bound reaches matrixBoxDate as a
        // null string. Otherwise the period comes from the first data row's cell in the wym
        // column, if defaultMatrixPeriod finds one there.
        if (!start.isNull() || !end.isNull()) {
            const MatrixDateForm western;
            input.period = {matrixBoxDate(start, western, {}), matrixBoxDate(end, western, {})};
        } else if (const auto period = defaultMatrixPeriod(ledger.table.cell(c.wym(), 1))) {
            input.period = *period;
        }
        // A period refused by matrixPeriodRefusal ends the command before any file is written.
        if (const std::optional<QString> refusal = matrixPeriodRefusal(input.period))
            throw CliError{oneLine(*refusal)};
        // The titles are read only for column indices above 0; otherwise they are left unset.
        if (c.wnk() > 0)
            input.receiptsTitle = ledger.table.cell(c.wnk(), 0);
        if (c.wsk() > 0)
            input.paymentsTitle = ledger.table.cell(c.wsk(), 0);
        // An empty page list falls back to the new-ledger one. Decimals take the larger of the two
        // formats, so receipts with 0 and payments with 2 give 2.
        const BalanceFormats formats = BalanceFormats::forPageList(ledger.pageList.isEmpty() ? kNewLedgerPageList : ledger.pageList);
        input.decimals = std::max(formats.receipts.decimals, formats.payments.decimals);
        const MatrixBuild built = buildAccountMatrix(input);
        // Build messages are printed and the matrix is still written.
        for (const QString &message : built.messages)
            printError(oneLine(message));
        list = printableMatrix(built.matrix.titles, built.matrix.texts());
    } else {
        throw CliError{QStringLiteral("--list takes accounts, descriptions or matrix, got %1").arg(kind)};
    }
    const ListPrintJob job(list);
    // A returned error text aborts the command; the PNGs are attempted only after the PDF has
    // succeeded.
    if (auto error = writeListPdf(job, out))
        throw CliError{*error};
    if (!pngDir.isNull()) {
        if (auto error = writeListPngs(job, pngDir, kPngDpi))
            throw CliError{*error};
    }
    return 0;
}

// Prints the book as printing it would: one PDF page per printed page, on the
// book's paper, after the balance calculation that opening it runs.
int runPrint(const QStringList &arguments)
{
    // A working copy, since options and positionals are removed from it as they are read.
    QStringList args = arguments;
    const int from = intOption(args, QStringLiteral("--from"), 1, 1);
    // --to falls back to 0, which is read below as the last page.
    const int to = intOption(args, QStringLiteral("--to"), 0, 1);
    const int firstNumber = intOption(args, QStringLiteral("--first-page-number"), 1, 1);
    const QString pngDir = takeOption(args, QStringLiteral("--png-dir"));
    const QString listKind = takeOption(args, QStringLiteral("--list"));
    // The list print receives the remaining arguments and takes its own options; --from, --to and
    // --first-page-number are already gone and have no effect there.
    if (!listKind.isNull())
        return runListPrint(listKind, args, pngDir);
    if (args.size() < 2)
        throw CliError{QStringLiteral("usage: %1").arg(QString::fromUtf8(kPaintCommands[1].usage))};
    // OUT is the last argument and FILE the one before it. Whatever remains goes to readGspForCli,
    // and anything it leaves is rejected.
    const QString out = args.takeLast();
    const QString path = args.takeLast();
    GspBook book = readGspForCli(args, path);
    if (!args.isEmpty())
        throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
    if (!out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        throw CliError{QStringLiteral("OUT must end in .pdf: %1").arg(out)};

    const ColumnMap columns(book.columnLists().codeList);
    // The balance calculation runs only when the book has all three of the wnk, wsk and wmk
    // columns. Its messages are printed without stopping the print.
    if (columns.wnk() >= 0 && columns.wsk() >= 0 && columns.wmk() >= 0) {
        CalculationState state;
        const CalculationResult result = recalculate(book.table, columns, BalanceFormats::forPageList(book.board.pageList),
                                                     book.board.pageList, QString::fromLatin1(kDefaultComList),
                                                     CalculationOptions{}, state);
        for (const QString &message : result.messages)
            printError(message);
    }
    LedgerPrintSetup setup;
    // The setup points at book.table rather than holding a copy of it.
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
    // With 5 pages and no options the range is 1..5, and --from 3 gives 3..5. --from 6 gives 6..5
    // and is refused, as is --from 4 --to 2.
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

// Name and usage come from entry 1 of kPaintCommands, the same entry that the usage error above
// quotes.
const bool registered = registerCommand(
    {QString::fromLatin1(kPaintCommands[1].name), QString::fromUtf8(kPaintCommands[1].usage), &runPrint, true});

} // namespace

} // namespace cashbook::cli
