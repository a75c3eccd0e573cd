/*
 * Turns ledger tables into CSV lines and plans CSV imports without changing the ledger. For
 * export, a copy of the table is made only to write full dates. The three amount columns lose
 * their separators, and writeCsvExport writes the lines in code page 932. For import,
 * readCsvImportFile decodes the file. planCsvImport then matches the file's title line to the grid
 * titles and picks the first grid row, either from the file's start (New) or through
 * csvAppendStartRow (Add). It converts each line into cells and returns either the new rows or a
 * refusal message.
 */
#include "exchange/CsvExchange.h"

#include "editing/CursorMoves.h"
#include "editing/PeriodRows.h"
#include "ledger/DateColumn.h"
#include "ledger/GridNumber.h"
#include "util/Amount.h"
#include "util/CommaText.h"
#include "util/TextCodec.h"

namespace cashbook {

namespace {

// The program's CSV line form. A field holding a double quote is quoted with
// the quote doubled, so that it comes back as it was; every other line is the
// plain form.
constexpr CsvQuotes kCsvQuotes = CsvQuotes::Doubled;

// The col >= 0 test keeps a negative col from matching a column key that is itself negative.
bool isAmountColumn(const ColumnMap &c, int col)
{
    return col >= 0 && (col == c.wnk() || col == c.wsk() || col == c.wzk());
}

// The position of the field does not matter: any field that equals one of the two markers exactly
// makes the line count.
bool isCarryForwardLine(const QStringList &fields)
{
    for (const QString &f : fields) {
        if (f == QLatin1String("TKR") || f == QLatin1String("NKR"))
            return true;
    }
    return false;
}

// Only ASCII digits pass the loop, so "-3", "1.5" or " 7" are rejected. The conversion then fails
// for values too large for qlonglong, and "0" or "000" fail v >= 1, while "0012" passes as 12.
bool isWholeNumberOfOneOrMore(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return false;
    }
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    return ok && v >= 1;
}

QString badAmountMessage(int line, const QString &title, const QString &text)
{
    return kCsvImportFailedMessage + QStringLiteral("\r　　\r") + QString::number(line) + QStringLiteral("行目の「")
        + title + QStringLiteral("」が金額として読めません（") + text + QStringLiteral("）。\r　　\r出納帳は変更していません。");
}

} // namespace

QString csvMissingColumnMessage(const QString &title)
{
    return QStringLiteral("「") + title + QStringLiteral("」という項目がＣＳＶファイルにはありません。\r\r")
        + QStringLiteral("画面の項目とＣＳＶの項目を同じくして下さい。\r\rこの列は空白で処理します。");
}

QString exchangeWriteErrorMessage(const FileError &error)
{
    if (error.kind == FileError::Kind::Unencodable)
        return error.path + QStringLiteral("\r　　\rShift-JISで書けない文字（") + error.detail
            + QStringLiteral("）があるため保存できませんでした。");
    return error.path + QStringLiteral("\r　　\rファイルを書き込めませんでした。") + error.detail;
}

QString csvComparableTitle(const QString &title)
{
    QString t = title;
    // Each U+3000 becomes two blanks before trimming, so a title padded with ideographic spaces
    // compares equal to the bare title.
    t.replace(QChar(0x3000), QStringLiteral("  "));
    return t.trimmed();
}

QStringList csvExportLines(const CsvExportInput &input)
{
    const ColumnMap &c = input.columns;
    const LedgerTable *source = input.table;
    // The rows share their cells with the book's; only the date column of the
    // copy is written, so the screen never changes.
    LedgerTable fullDates;
    // The copy is only made when dates are shown as month and day and the table has a date column;
    // otherwise the book's own table is read.
    if (input.modes.monthDayOnly && c.wmd() >= 0) {
        fullDates = *input.table;
        DateModes full = input.modes;
        full.monthDayOnly = false;
        showDateColumn(fullDates, c, full, input.era);
        source = &fullDates;
    }
    const LedgerTable &t = *source;
    const int cols = t.columnCount();
    const int amountCols[] = {c.wnk(), c.wsk(), c.wzk()};
    QStringList lines;
    lines.reserve(t.rowCount());
    QString line;
    for (int r = 0; r < t.rowCount(); ++r) {
        line.clear();
        for (int col = 0; col < cols; ++col) {
            const QString &cell = t.cell(col, r);
            // Row 0 holds the titles, so it is never stripped, even in an amount column.
            const bool amount = r > 0 && (col == amountCols[0] || col == amountCols[1] || col == amountCols[2]);
            if (amount && cell.contains(u','))
                appendCsvField(line, removeSeparators(cell), kCsvQuotes);
            else
                appendCsvField(line, cell, kCsvQuotes);
        }
        lines.append(line);
    }
    return lines;
}

std::optional<FileError> writeCsvExport(const QString &path, const CsvExportInput &input)
{
    return writeCp932Lines(path, csvExportLines(input));
}

std::optional<QStringList> readCsvImportFile(const QString &path, QString *refusal)
{
    FileError error;
    const std::optional<TextLines> read = readCp932Lines(path, &error);
    if (!read) {
        if (refusal)
            *refusal = kCsvImportFailedMessage + QStringLiteral("\r　　\r") + path;
        return std::nullopt;
    }
    if (!read->encodingOk) {
        if (refusal)
            *refusal = kCsvImportFailedMessage + QStringLiteral("\r　　\r")
                + QStringLiteral("Shift-JISで読めない文字が含まれています。\r出納帳は変更していません。");
        return std::nullopt;
    }
    return read->lines;
}

int importRowsPerPage(const PageRecord &page, const FrameTable &frames, qint64 dpiScale)
{
    int rows = rowsPerPrintedPage(page);
    // A page record value below 2 counts as unset. Without a main frame, that value is returned as
    // it is, and csvAppendStartRow then follows the last dated row.
    if (rows < 2 && frames.mainFrame >= 0) {
        const FrameBounds bounds = pointToImage(frames[frames.mainFrame]);
        rows = rowsPerPageFromFrame(bounds.height, page.RowPixels, dpiScale, page.pageFlag(PageFlag::LastPrintedRow));
    }
    return rows;
}

int csvAppendStartRow(const LedgerTable &table, const ColumnMap &columns, int rowsPerPage)
{
    const int wmd = columns.wmd();
    int lastDated = 0;
    // The scan runs from the bottom and stops at row 2, so rows 0 and 1 never count. When wmd is
    // negative the loop does not run, and the result is 2.
    for (int r = table.rowCount() - 1; r >= 2 && wmd >= 0; --r) {
        if (!table.cell(wmd, r).trimmed().isEmpty()) {
            lastDated = r;
            break;
        }
    }
    if (lastDated == 0)
        return 2;
    // Without a page length the rows simply follow the last dated row.
    if (rowsPerPage < 2)
        return lastDated + 1;
    const int g = rowsPerPage;
    // Each page holds g - 1 rows from row 2 on. With g = 10: lastDated 10 gives page 1 and start
    // 11, and lastDated 11 gives page 2 and start 20.
    const int page = (lastDated - 2) / (g - 1) + 1;
    return page * (g - 1) + 2;
}

CsvImportResult planCsvImport(const CsvImportInput &input)
{
    CsvImportResult result;
    const LedgerTable &t = *input.table;
    const ColumnMap &c = input.columns;
    const int cols = t.columnCount();
    QStringList lines = input.lines;
    // Blank lines at the end of a file (a spreadsheet's habit) are no rows.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) {
        result.refusal = kCsvImportFailedMessage;
        return result;
    }

    const QStringList fileTitles = [&] {
        QStringList titles = splitCsvLine(lines.first(), kCsvQuotes);
        for (QString &title : titles)
            title = csvComparableTitle(title);
        return titles;
    }();
    // fieldOf maps each grid column to its file field, or -1. When titles repeat, the first
    // case-insensitive match wins.
    QList<int> fieldOf(cols, -1);
    QStringList gridTitles;
    for (int col = 0; col < cols; ++col) {
        const QString title = csvComparableTitle(t.cell(col, 0));
        gridTitles.append(title);
        for (int i = 0; i < fileTitles.size(); ++i) {
            if (fileTitles.at(i).compare(title, Qt::CaseInsensitive) == 0) {
                fieldOf[col] = i;
                break;
            }
        }
        // Column 0 and the last two grid columns are never reported as missing.
        if (fieldOf[col] < 0 && col != 0 && col < cols - 2)
            result.missingTitles.append(title);
    }

    // Where the data goes.
    int first = 0;
    qsizetype line = 1;
    QList<QStringList> rows = t.rowsFrom(1);
    // Pads with empty rows or cuts from the end, so that rows holds exactly lastKept rows.
    auto keepUpTo = [&](int lastKept) {
        // rows[i] is grid row i + 1.
        while (rows.size() > lastKept)
            rows.removeLast();
        while (rows.size() < lastKept)
            rows.append(QStringList());
    };
    const QStringList firstFields = lines.size() > 1 ? splitCsvLine(lines.at(1), kCsvQuotes) : QStringList();
    if (input.mode == CsvImportMode::New) {
        // In New mode, a carry-forward line in the file fills grid row 1 with everything after it.
        // Otherwise the existing grid row 1 is kept and the file fills from row 2.
        first = lines.size() > 1 && isCarryForwardLine(firstFields) ? 1 : 2;
        keepUpTo(first - 1);
    } else {
        first = csvAppendStartRow(t, c, input.rowsPerPage);
        const int lastRow = t.rowCount() - 1;
        keepUpTo(first - 1);
        // The old totals row goes: the calculation writes a new one at the end.
        if (lastRow >= 2 && lastRow <= first - 1)
            rows[lastRow - 1] = QStringList();
        // In Add mode the file's carry-forward line is skipped rather than appended.
        if (lines.size() > 1 && isCarryForwardLine(firstFields))
            ++line;
    }

    for (; line < lines.size(); ++line) {
        const QStringList fields = splitCsvLine(lines.at(line), kCsvQuotes);
        QStringList cells;
        cells.reserve(cols);
        for (int col = 0; col < cols; ++col) {
            // A field the line lacks, or a column without a file title, gives empty text.
            QString text = fieldOf[col] >= 0 ? fields.value(fieldOf[col]) : QString();
            if (isAmountColumn(c, col)) {
                text = removeSeparators(text).trimmed();
                // An empty amount or a lone "-" is kept as is. Any other text that does not parse,
                // or that fails to format with the column's comma setting, refuses the whole
                // import. The message gives the 1-based file line.
                if (!text.isEmpty() && text != QLatin1String("-")) {
                    bool err = false;
                    const QString shown = Amount::parse(text)
                        ? formatNumberCell(input.formats, col, text, input.formats.comma(col), err)
                        : QString();
                    if (!Amount::parse(text) || err) {
                        result.refusal = badAmountMessage(int(line) + 1, gridTitles.at(col), text);
                        return result;
                    }
                    text = shown;
                }
            } else if (col != c.wkc() && isWholeNumberOfOneOrMore(text)) {
                const bool comma = col != 0 && col != c.wtc() && input.formats.comma(col);
                bool err = false;
                text = formatNumberCell(input.formats, col, text, comma, err);
                if (err) {
                    result.refusal = badAmountMessage(int(line) + 1, gridTitles.at(col), fields.value(fieldOf[col]));
                    return result;
                }
            }
            cells.append(text);
        }
        rows.append(std::move(cells));
        // The grand total row the calculation adds counts too.
        if (rows.size() > kMaxLedgerRows) {
            result.refusal = kRowLimitMessage;
            return result;
        }
    }
    const bool endsWithTotal = !rows.isEmpty() && c.wmk() >= 0 && rows.last().value(c.wmk()) == QLatin1String("NGK");
    // Unless the last row already carries the total marker in wmk, one more row is counted for the
    // total the calculation adds. So rows exactly at the limit pass the loop but are refused here.
    if (rows.size() + (endsWithTotal ? 0 : 1) > kMaxLedgerRows) {
        result.refusal = kRowLimitMessage;
        return result;
    }
    result.rows = std::move(rows);
    return result;
}

} // namespace cashbook
