/*
 * Implements the "export" and "import" subcommands over one ledger: a deposit book or a cash book,
 * chosen by file extension. Both commands read the data root's common settings and load the book
 * into an ExchangeBook that mirrors what the window holds. They then pass its table and column map
 * to the exchange modules. Export writes a CSV file, or a journal file in the bugyo or yayoi form.
 * Import plans rows from a CSV file, replaces the book's rows, recalculates the balances and
 * writes the book back in its own format.
 */
#include "cli/CliCommand.h"
#include "cli/DepositCli.h"
#include "cli/GspCli.h"

#include "calendar/Era.h"
#include "exchange/CsvExchange.h"
#include "exchange/JournalExport.h"
#include "ledger/BalanceCalculation.h"
#include "ledger/CellShading.h"
#include "ledger/ColumnLists.h"
#include "ledger/DateColumn.h"
#include "lists/CodeList.h"
#include "lists/ListLocations.h"
#include "settings/CommonSettings.h"

#include <QDir>
#include <QFileInfo>

namespace cashbook::cli {

namespace {

const QString kExportUsage = QStringLiteral("usage: export csv|bugyo|yayoi [--root DIR] FILE OUT");
const QString kImportUsage = QStringLiteral("usage: import new|add [--root DIR] FILE IN OUT");

// The book as the window would hold it: rows, keys, number formats and page
// flags; a deposit book keeps the default flags as it has none of its own.
struct ExchangeBook
{
    bool deposit = false;
    QStringList keys;
    LedgerTable table;
    GridColumnFormats formats;
    PageRecord page;
    FrameTable frames;
    GspBook gsp; // the cash book read, written back by import
};

QString peekRoot(const QStringList &args)
{
    const qsizetype at = args.indexOf(QStringLiteral("--root"));
    // The option is only looked at, not removed, so the book reader later takes --root itself;
    // value() gives an empty string when --root is the last word.
    return at >= 0 ? args.value(at + 1) : QString();
}

// The common settings of the data root, read without writing anything; the
// defaults without a root or a settings file.
ComSettings rootSettings(const QString &root)
{
    SettingsContext ctx;
    ctx.root = root;
    ComSettings settings = ComSettings::defaults(ctx);
    if (root.isEmpty())
        return settings;
    const SettingsFile file(root);
    if (!QFileInfo::exists(file.path()))
        return settings;
    const SettingsReadResult read = file.read(settings, ctx);
    // A settings file that exists but cannot be read stops the command instead of falling back to
    // the defaults.
    if (read.error)
        throw CliError{oneLine(*read.error)};
    return settings;
}

ExchangeBook readBook(QStringList &args, const QString &path)
{
    ExchangeBook b;
    if (isDepositBookName(path)) {
        b.deposit = true;
        DepositBook book = readDepositForCli(args, path);
        b.keys = book.keys;
        b.table = std::move(book.table);
        b.table.setCell(0, 0, QStringLiteral("No"));
        setDefaultNumberSwitches(b.formats, ColumnIndex(b.keys));
        // A deposit book has no page flags of its own, so those of a new ledger are used.
        b.page.pageList = kNewLedgerPageList;
    } else {
        b.gsp = readGspForCli(args, path);
        b.keys = b.gsp.keys;
        b.table = b.gsp.table;
        b.formats = b.gsp.formats;
        b.page = b.gsp.board;
        b.frames = b.gsp.frames;
    }
    // The reader has consumed its own options, so any word still left is refused.
    if (!args.isEmpty())
        throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
    return b;
}

int runExport(const QStringList &arguments)
{
    QStringList args = arguments;
    if (args.size() < 3)
        throw CliError{kExportUsage};
    const QString form = args.takeFirst();
    if (form != QLatin1String("csv") && form != QLatin1String("bugyo") && form != QLatin1String("yayoi"))
        throw CliError{kExportUsage};
    // The last two words are FILE and OUT; whatever remains between the form and them is options.
    const QString out = args.takeLast();
    const QString file = args.takeLast();
    const QString root = peekRoot(args);
    // Settings are read before the book, so a bad settings file fails before the book is opened.
    const ComSettings settings = rootSettings(root);
    const ExchangeBook book = readBook(args, file);
    const ColumnMap columns(book.keys);

    if (form == QLatin1String("csv")) {
        CsvExportInput input;
        input.table = &book.table;
        input.columns = columns;
        input.modes = DateModes::fromPageFlags(book.page.pageList);
        input.era = EraSettings::fromCom(settings);
        if (const std::optional<FileError> error = writeCsvExport(out, input))
            throw CliError{oneLine(exchangeWriteErrorMessage(*error))};
        // For month-day-only books a note goes to stderr after the export has succeeded.
        if (input.modes.monthDayOnly)
            printError(kCsvFullDatesNote);
        return 0;
    }

    const JournalKind kind = form == QLatin1String("bugyo") ? JournalKind::Bugyo : JournalKind::Yayoi;
    JournalInput input;
    input.table = &book.table;
    input.columns = columns;
    input.settings = JournalSettings{settings.pSectCode, settings.pSectionName, settings.nHojyoCode,
                                     int(settings.shZei), int(settings.szType)};
    QList<ListRow> accounts;
    if (!root.isEmpty()) {
        const PickerListPath where = pickerListPath(ListKind::Accounts, settings.KamokuName, root);
        // Without a root, or when no account list is found, the list stays empty and
        // findCashAccount gets no rows.
        if (where.found())
            accounts = loadList(ListKind::Accounts, where.path).list.rows();
    }
    input.cash = findCashAccount(accounts);
    for (const QString &notice : journalNotices(kind, columns, input.settings, input.cash, settings.KamokuName))
        printError(oneLine(notice));
    const JournalOutput written = journalLines(kind, input);
    // The journal file is written before the stop and empty checks, so it exists even when those
    // checks end the command with an error.
    if (const std::optional<FileError> error = writeJournalFile(out, written.lines))
        throw CliError{oneLine(exchangeWriteErrorMessage(*error))};
    if (!written.stopMessage.isEmpty())
        throw CliError{written.stopMessage};
    if (written.cuts > 0)
        printError(journalCutMessage(written.cuts));
    if (written.lines.isEmpty())
        throw CliError{journalDoneMessage(kind, false)};
    return 0;
}

int runImport(const QStringList &arguments)
{
    QStringList args = arguments;
    if (args.size() < 4)
        throw CliError{kImportUsage};
    const QString mode = args.takeFirst();
    if (mode != QLatin1String("new") && mode != QLatin1String("add"))
        throw CliError{kImportUsage};
    const QString out = args.takeLast();
    const QString in = args.takeLast();
    const QString file = args.takeLast();
    const QString root = peekRoot(args);
    const ComSettings settings = rootSettings(root);
    ExchangeBook book = readBook(args, file);
    const ColumnMap columns(book.keys);
    // Import needs these three columns; the check runs before the import file is read.
    if (columns.wnk() < 0 || columns.wsk() < 0 || columns.wmk() < 0)
        throw CliError{QStringLiteral("the ledger needs the columns wnk, wsk and wmk")};

    QString refusal;
    const std::optional<QStringList> lines = readCsvImportFile(in, &refusal);
    if (!lines)
        throw CliError{oneLine(refusal)};
    CsvImportInput input;
    input.mode = mode == QLatin1String("add") ? CsvImportMode::Add : CsvImportMode::New;
    input.table = &book.table;
    input.columns = columns;
    input.formats = book.formats;
    input.rowsPerPage = importRowsPerPage(book.page, book.frames, 10000);
    input.lines = *lines;
    CsvImportResult plan = planCsvImport(input);
    if (!plan.ok())
        throw CliError{oneLine(plan.refusal)};
    for (const QString &title : plan.missingTitles)
        printError(oneLine(csvMissingColumnMessage(title)));

    LedgerTable &table = book.table;
    // The planned rows replace the book's rows from row 1 on; row 0 stays as the header.
    table.replaceRowsFrom(1, plan.rows);
    if (table.cell(0, 0).trimmed().isEmpty())
        table.setCell(0, 0, QStringLiteral("No"));
    // An empty page list falls back to that of a new ledger.
    const QString pageList = book.page.pageList.isEmpty() ? kNewLedgerPageList : book.page.pageList;
    showDateColumn(table, columns, DateModes::fromPageFlags(pageList), EraSettings::fromCom(settings));
    // The closing flag's character is passed on to mark the first row, or '1' when the page list
    // has no closing flag; the result is not used.
    const PageFlags flags(pageList);
    (void)markFirstRowCarryForward(table, columns, flags.has(PageFlag::Closing) ? flags.at(PageFlag::Closing) : u'1',
                                   false);
    CalculationState state;
    // Recalculation starts from a default state. Its messages are warnings, and only a failure
    // stops the command, before anything is written.
    const CalculationResult calc = recalculate(table, columns, BalanceFormats::forPageList(pageList), pageList,
                                               settings.ComList, CalculationOptions{}, state);
    for (const QString &message : calc.messages)
        printError(oneLine(message));
    if (calc.failed)
        throw CliError{oneLine(calc.failureMessage)};
    // Column 0 is renumbered 1, 2, 3 and so on, because the rows have changed.
    for (int r = 1; r < table.rowCount(); ++r)
        table.setCell(0, r, QString::number(r));

    // The book is written back in the format it was read from.
    if (book.deposit) {
        const DepositWriteResult written = writeDepositFile(
            out, DepositBook{book.keys, std::move(table)}, DepositWriteContext{QString::fromLatin1(kProgramVersionText)});
        if (written.failed)
            throw CliError{written.error ? oneLine(exchangeWriteErrorMessage(*written.error))
                                         : QStringLiteral("cannot write %1").arg(out)};
        return 0;
    }
    book.gsp.table = std::move(table);
    GspWriteContext ctx;
    ctx.sysDpi = 96;
    const GspWriteResult written = writeGspFile(out, book.gsp, ctx);
    if (written.failed) {
        QStringList texts;
        for (const GspMessage &m : written.messages)
            texts.append(m.text);
        if (written.error)
            texts.append(written.error->detail);
        throw CliError{oneLine(texts.join(QLatin1Char(' ')))};
    }
    return 0;
}

// mid(7) drops "usage: " (seven characters), so the registered usage starts with the command name.
const bool exportRegistered = registerCommand({QStringLiteral("export"), kExportUsage.mid(7), &runExport});
const bool importRegistered = registerCommand({QStringLiteral("import"), kImportUsage.mid(7), &runImport});

} // namespace

} // namespace cashbook::cli
