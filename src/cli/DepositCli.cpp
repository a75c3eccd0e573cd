/*
 * Reads deposit books and bank account lists for the command-line tools, rebuilding the context
 * the window would have: column keys, number formats, calendar mode, and year and era boxes. With
 * a data root, that setup comes from the root's column, property and account files. Without one,
 * the columns are defaults for the book's field count and the calendar is judged from the first
 * data row. Reading and writing go through readDepositFile, writeDepositFile and the bank account
 * parsers. Each failure becomes a CliError with a one-line message.
 */
#include "cli/DepositCli.h"

#include "calendar/DateEntry.h"
#include "calendar/Era.h"
#include "cli/CliCommand.h"
#include "cli/GspCli.h"
#include "cli/LedgerFileReaders.h"
#include "cli/RootSettings.h"
#include "deposit/BankAccounts.h"
#include "ledger/ColumnKeys.h"
#include "ledger/ColumnSettingsFile.h"
#include "settings/CommonSettings.h"
#include "util/CommaText.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace cashbook::cli {

namespace {

QString accountNameOf(const QString &path)
{
    // The file name without its last suffix; for example "Main.csv" gives "Main", which is matched
    // against an account's yKouzaName.
    return QFileInfo(path).completeBaseName();
}

// The year box as the window holds it when a deposit book opens: the year
// stored at the last exit, or this year, in the book's calendar.
YearEraBoxes yearBoxForDepositBook(const ComSettings &settings, bool eraDates, const QDate &today)
{
    const EraSettings era = EraSettings::fromCom(settings);
    YearEraBoxes boxes{initialYearBox(settings.saveYear, eraDates, today.year(), era),
                       eraBoxFromText(settings.jpNengou)};
    if (boxes.eraBox == EraBox::Empty)
        boxes.eraBox = EraBox::Reiwa;
    bool ok = false;
    const int year = boxes.yearBox.trimmed().toInt(&ok);
    // Year text that is not a number is returned as it stands.
    if (!ok)
        return boxes;
    // A year stored in the other calendar is turned into this one.
    if (!eraDates && year < 1900) {
        // In Western mode a number below 1900 is taken as an era year, and the base year of the
        // era box is added.
        boxes.yearBox = QString::number(year + eraBoxBase(boxes.eraBox, era));
    } else if (eraDates && year > 1900) {
        // In era mode, a Western year up to and including the new era's start year counts as
        // Heisei; later years count as the new era.
        const bool heisei = year <= era.newEraStartYear();
        boxes.eraBox = heisei ? EraBox::Heisei : EraBox::Reiwa;
        boxes.yearBox = twoDigits(year - (heisei ? kHeiseiBase : era.newEraStartYear()));
    } else if (eraDates) {
        // A small number in era mode is already an era year and is only reformatted to two digits.
        boxes.yearBox = twoDigits(year);
    }
    return boxes;
}

QString messagesText(const QList<DepositMessage> &messages)
{
    QStringList texts;
    for (const DepositMessage &m : messages)
        texts.append(oneLine(m.text));
    // Each message is flattened to one line first, so the joined text fits a single CliError line.
    return texts.join(QLatin1Char(' '));
}

BankAccountsParse parseOrThrow(const QString &path)
{
    FileError error;
    const std::optional<TextLines> file = readCp932Lines(path, &error);
    // An unreadable file and one with a bad CP932 encoding give the same open-failed message.
    if (!file || !file->encodingOk)
        throw CliError{oneLine(bankAccountOpenFailedMessage(path))};
    // As many records as the file holds; the first without a name ends them.
    BankAccountsParse parsed = parseBankAccountLines(file->lines, kMaxBankAccounts, kProgramVersion);
    if (parsed.damaged)
        throw CliError{oneLine(bankAccountOpenFailedMessage(path))};
    return parsed;
}

void printAccounts(const QList<BankAccount> &accounts)
{
    for (const BankAccount &a : accounts) {
        QStringList values;
        for (const QString &v : a.values())
            values.append(oneLine(v));
        printLine(values.join(QLatin1Char('\t')));
    }
}

} // namespace

bool isDepositBookName(const QString &path)
{
    // Lower-casing makes the extension test case-insensitive, so ".CSV" matches too.
    const QString lower = path.toLower();
    return lower.endsWith(QLatin1String(".csv")) || lower.endsWith(QLatin1String(".cs~"));
}

bool isBankAccountFileName(const QString &path)
{
    // Only the file name is compared, case-insensitively, so the list is recognised in any folder.
    return QFileInfo(path).fileName().compare(kBankAccountFileName, Qt::CaseInsensitive) == 0;
}

DepositBook readDepositForCli(QStringList &args, const QString &path,
                              const std::function<void(const DepositBook &)> &onDamaged)
{
    // Taking --root removes it from args, so the caller's later check for leftover words does not
    // see it.
    const QString root = takeOption(args, QStringLiteral("--root"));
    DepositReadContext ctx;
    ColumnLists lists;
    const ComSettings settings = readRootSettings(root);
    if (!root.isEmpty()) {
        const ColumnSettingsFiles files(root);
        // With a root, the deposit column file must exist and load; there is no fallback to
        // default columns.
        if (!QFileInfo::exists(files.path(LedgerKind::Deposit)))
            throw CliError{QStringLiteral("no deposit column settings: %1").arg(files.path(LedgerKind::Deposit))};
        const ColumnReadResult read = files.readDeposit(lists, nullptr, ColumnFileContext{});
        if (read.outcome != ColumnReadResult::Outcome::Loaded)
            throw CliError{QStringLiteral("damaged deposit column settings: %1").arg(files.path(LedgerKind::Deposit))};
        ctx.keys = lists.codeList;
        // Default number switches are set first so that the properties file only overrides them; a
        // damaged properties file only produces a warning.
        setDefaultNumberSwitches(ctx.formats, ColumnIndex(ctx.keys));
        const PropertyReadResult props = files.readDepositProperties(ctx.formats, int(ctx.keys.size()));
        if (props.damaged)
            printError(QStringLiteral("damaged number formats: %1").arg(files.propertyPath()));
        const QString list = QDir(root).filePath(kBankAccountFileName);
        if (QFileInfo::exists(list)) {
            const BankAccountsParse accounts = parseOrThrow(list);
            for (const BankAccount &a : accounts.accounts) {
                // Every matching account sets the mode, so the last match in the list wins; with
                // no match the mode keeps the context's default.
                if (a.yKouzaName == accountNameOf(path))
                    ctx.modes.era = a.eraDates();
            }
        }
    } else {
        const DepositFileColumns count = depositFileColumnCount(path);
        lists = defaultDepositColumns(kDefaultKeyList.split(u','), count.count, 10000, false);
        ctx.keys = lists.codeList;
        setDefaultNumberSwitches(ctx.formats, ColumnIndex(ctx.keys));
        // The calendar of the book's own dates: Western when row 1 has a
        // four-digit year.
        const int dateCol = ColumnMap(ctx.keys).wmd();
        const std::optional<TextLines> lines = readCp932Lines(path);
        if (lines && lines->lines.size() > 1 && dateCol >= 0) {
            const QStringList row1 = splitCsvLine(lines->lines.at(1), CsvQuotes::Doubled);
            const QString date = dateCol < row1.size() ? row1.at(dateCol).trimmed() : QString();
            // A ten-character date with a dot after four digits, such as "2024.05.01", means
            // Western dates; anything else in that cell means era dates.
            ctx.modes.era = !(date.size() == 10 && date.at(4) == u'.');
        } else {
            // An unreadable file, a book with no row 1, or keys without a date column are all
            // treated as era dates.
            ctx.modes.era = true;
        }
    }
    // The year of "mm.dd" dates stored without a year code comes from the
    // year box, as in the window; the era settings from the data root.
    const YearEraBoxes boxes = yearBoxForDepositBook(settings, ctx.modes.era, QDate::currentDate());
    ctx.yearBox = boxes.yearBox;
    ctx.eraBox = boxes.eraBox;
    ctx.era = EraSettings::fromCom(settings);
    const DepositReadResult read = readDepositFile(path, ctx);
    // onDamaged sees the partly read book before the failure check below throws.
    if (read.book && read.readError && onDamaged)
        onDamaged(*read.book);
    if (read.failed())
        throw CliError{messagesText(read.messages)};
    for (const DepositMessage &m : read.messages)
        printError(oneLine(m.text));
    return *read.book;
}

void printDepositBook(const DepositBook &book)
{
    printLine(book.keys.join(QLatin1Char('\t')));
    // Row 0 of the table is the header row, and the keys line printed above takes its place; cells
    // are addressed as (column, row).
    for (int r = 1; r < book.table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < book.keys.size(); ++c)
            cells.append(oneLine(book.table.cell(c, r)));
        printLine(cells.join(QLatin1Char('\t')));
    }
}

int resaveDepositBook(QStringList &args, const QString &in, const QString &out)
{
    const DepositBook book = readDepositForCli(args, in);
    // readDepositForCli has already taken --root, so any word left is an error, raised before
    // anything is written.
    if (!args.isEmpty())
        throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
    const DepositWriteResult written = writeDepositFile(out, book, DepositWriteContext{QString::fromLatin1(kProgramVersionText)});
    if (written.failed) {
        QString text = messagesText(written.messages);
        if (written.error)
            text += QLatin1Char(' ') + written.error->detail;
        throw CliError{text};
    }
    return 0;
}

int showBankAccountFile(const QString &path)
{
    printAccounts(parseOrThrow(path).accounts);
    return 0;
}

int resaveBankAccountFile(const QString &in, const QString &out)
{
    // parseOrThrow throws on a damaged file, so in that case nothing is written.
    const Result written = writeBankAccountFile(out, parseOrThrow(in).accounts, kProgramVersion);
    if (written.failed())
        throw CliError{oneLine(written.message())};
    return 0;
}

namespace {

// The bank account list of a data root as the program reads it at start:
// the default list is written when there is none, an older file is written
// again in the current form.
int runBanks(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString root = takeOption(args, QStringLiteral("--root"));
    if (root.isEmpty())
        throw CliError{QStringLiteral("usage: banks --root DIR")};
    if (!args.isEmpty())
        throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
    if (!QFileInfo(root).isDir())
        throw CliError{QStringLiteral("no such folder: %1").arg(root)};
    const QString path = QDir(root).filePath(kBankAccountFileName);
    // The number of records in use is the settings' count, as at start.
    const ComSettings settings = readRootSettings(root);
    // qMax keeps at least one record even when the settings' count is zero or negative.
    const BankAccountsReadResult read = readBankAccountFile(path, qMax(1, settings.gKouzaCount), kProgramVersion);
    if (read.failed)
        throw CliError{oneLine(read.message)};
    printAccounts(read.accounts);
    return 0;
}

// A deposit book for the balance calculation, with the default deposit columns.
CliLedger readCsv(const QString &path)
{
    QStringList noOptions;
    // With no options there is no root, so the default columns for the file's field count apply;
    // the third field of the ledger is left empty.
    DepositBook book = readDepositForCli(noOptions, path);
    return CliLedger{book.keys, std::move(book.table), QString()};
}

const bool banksRegistered = registerCommand(
    {QStringLiteral("banks"), QStringLiteral("banks --root DIR       print the bank account list of DIR"), &runBanks});
// These bools exist so that the registrations run during static initialisation.
const bool csvRegistered = registerLedgerReader(QStringLiteral("csv"), &readCsv);

} // namespace

} // namespace cashbook::cli
