/*
 * Reads and writes a deposit book as comma-separated CP932 text, one line per grid row. On
 * reading, the bytes are decoded and split into lines, and each line's cells are placed by the
 * deposit key list. Each data row is then tidied into the form the grid shows: renumbered, marks
 * and dates trimmed, missing year codes built, amounts formatted by their column's number format.
 * On writing, amounts lose their separators, an empty mark becomes one blank, and column 0 of the
 * first and last rows gets the file marker and the version text. The text is then written
 * atomically to the ".csv" form of the path. A new book's lines are built separately and written
 * as they are.
 */
#include "ledger/DepositFile.h"

#include "ledger/ColumnKeys.h"
#include "ledger/GridNumber.h"
#include "util/CommaText.h"
#include "util/TextCodec.h"

namespace cashbook {

QString depositCannotOpenMessage(const QString &path)
{
    return path + QStringLiteral("が開けません。ファイル読込を中止します。");
}

QString depositCannotSaveMessage(const QString &path)
{
    return QStringLiteral("預金出納帳「") + path + QStringLiteral("」を保存できませんでした。");
}

QString depositSavePath(const QString &path)
{
    QString p = path;
    // QString::replace swaps every occurrence anywhere in the path and matches case: "book.gsp"
    // gives "book.csv", while "BOOK.GSP" is returned unchanged.
    p.replace(QStringLiteral(".gsp"), QStringLiteral(".csv"));
    return p;
}

// ---------------------------------------------------------------- reading

namespace {

// An amount cell as stored: empty, blanks, a lone "-" or a number.
bool isAmountCellText(const QString &stored)
{
    // The lone "-" is compared untrimmed, so text such as " -" is accepted only if Amount::parse
    // takes it.
    return stored.trimmed().isEmpty() || stored == QLatin1String("-") || Amount::parse(stored).has_value();
}

} // namespace

DepositReadResult readDepositFile(const QString &path, const DepositReadContext &ctx, bool showReadErrorMessage)
{
    const std::optional<QByteArray> bytes = readWholeFile(path);
    // With no bytes there is no book at all, so failed() is true whatever readError says.
    if (!bytes) {
        DepositReadResult r;
        r.readError = true;
        r.messages.append({MsgKind::Error, depositCannotOpenMessage(path)});
        return r;
    }
    return readDepositBytes(*bytes, ctx, showReadErrorMessage);
}

DepositReadResult readDepositBytes(const QByteArray &bytes, const DepositReadContext &ctx, bool showReadErrorMessage)
{
    DepositReadResult result;
    // At most kMaxColumns (126) keys are used; later keys are dropped from book.keys as well as
    // from the cells.
    const int n = int(std::min<qsizetype>(ctx.keys.size(), GridColumnFormats::kMaxColumns));
    const DecodedText decoded = decodeCp932(bytes);
    // Bad code-page bytes or an empty key list mark the read as failed, but reading goes on so
    // that whatever could be read is still shown.
    bool error = !decoded.ok || n == 0;

    DepositBook book;
    book.keys = ctx.keys.mid(0, n);
    const ColumnMap map(book.keys);
    const int cDate = map.wmd(), cCode = map.wym(), cMark = map.wmk(), cTitle = map.wkm();
    // A key that is absent gives -1; such columns are skipped below, so the default format
    // column(-1) returns is never applied.
    const int amountCols[] = {map.wnk(), map.wsk(), map.wzk()};
    ColumnFormat amountFormats[3];
    for (int i = 0; i < 3; ++i)
        amountFormats[i] = ctx.formats.column(amountCols[i]);

    QList<QStringList> rows;
    // The previous kept line's cells as read from the file, before any tidying, used to share
    // equal texts.
    QStringList above;
    bool yearCodeFailed = false;
    const QList<QStringView> lines = splitLineViews(decoded.text);
    rows.reserve(lines.size());
    for (QStringView line : lines) {
        QStringList cells;
        cells.reserve(n);
        CsvLineReader fields(line, CsvQuotes::Doubled);
        QStringView field;
        bool tooMany = false;
        while (fields.next(field)) {
            const qsizetype c = cells.size();
            // Reading stops at the first field past column n-1, so the rest of that line is never
            // read.
            if (c == n) {
                tooMany = true;
                break;
            }
            // A cell equal to the one above shares its text.
            if (field.isEmpty())
                cells.append(QString());
            else if (c < above.size() && above.at(c) == field)
                cells.append(above.at(c));
            else
                cells.append(field.toString());
        }
        // An empty line used to end the book there, losing every row after
        // it; it is dropped instead and the book is saved without it.
        if (cells.isEmpty()) {
            result.modified = true;
            continue;
        }
        // More fields than columns: the column settings do not fit this book,
        // and saving would cut the extra cells off.
        if (tooMany)
            error = true;
        // Short lines are padded with empty cells, and too-long lines are cut to n.
        cells.resize(n);
        // Taken before the row number and other changes below, so the next line shares text only
        // with what the file stored.
        above = cells;
        // Row 0 is the title row and is kept as read, apart from its column 0 set to "No" later.
        const int r = int(rows.size());
        if (r > 0) {
            // The number comes from the row's position among kept rows, not from the file: if one
            // blank line was dropped before it, the third kept line becomes "2" whatever it
            // stored.
            cells[0] = QString::number(r);
            // The mark is stored as one blank when empty.
            if (cMark >= 0 && cells.at(cMark) == QLatin1String(" "))
                cells[cMark] = QString();
            if (cDate >= 0 && !cells.at(cDate).isEmpty())
                cells[cDate] = trimBlanks(cells.at(cDate));
            if (cCode >= 0) {
                if (!cells.at(cCode).isEmpty())
                    cells[cCode] = trimBlanks(cells.at(cCode));
                // Without a date column the date counts as empty, so the code cell is cleared.
                const QString date = cDate >= 0 ? cells.at(cDate) : QString();
                if (date.isEmpty()) {
                    cells[cCode] = QString();
                } else if (cells.at(cCode).isEmpty()) {
                    const std::optional<QString> made =
                        buildYearCode(date, ctx.yearBox, ctx.modes, ctx.eraBox, ctx.era);
                    // Only the first failure adds the message, so a book with many undated-year
                    // rows reports it once.
                    if (!made) {
                        // The book stays on screen as stored; it is never saved over.
                        if (!yearCodeFailed)
                            result.messages.append({MsgKind::Error, kYearCodeFailedMessage});
                        yearCodeFailed = true;
                        error = true;
                    } else if (!yearCodeFailed) {
                        cells[cCode] = *made;
                        result.modified = true;
                    }
                }
            }
            for (int i = 0; i < 3; ++i) {
                const int c = amountCols[i];
                if (c < 0 || cells.at(c).isEmpty())
                    continue;
                // Read as the file stores it, without separators, so that
                // every read of the same amount gives the same cell and text
                // that is no amount is reported on every read.
                const QString stored = removeSeparators(cells.at(c));
                // Text that is no amount stays in the cell as read, separators included.
                if (!isAmountCellText(stored)) {
                    error = true;
                    continue;
                }
                bool err = false;
                // Separators are added only when the column shows them. With decimals 0 and comma
                // on, stored "1234567" becomes "1,234,567". With comma off, a cell "1,234" becomes
                // "1234", and a zero in a column that hides zeros becomes empty.
                QString shown = formatNumberCell(amountFormats[i], stored, amountFormats[i].comma, err);
                if (err)
                    error = true;
                else if (shown != cells.at(c))
                    cells[c] = std::move(shown);
            }
        }
        rows.append(std::move(cells));
    }
    // Counts every kept line, the title and total rows included.
    result.linesRead = int(rows.size());
    LedgerTable &t = book.table;
    t.setColumnCount(n);
    t.replaceRowsFrom(0, rows);
    rows.clear();

    if (t.rowCount() > 1 && cMark >= 0)
        result.sortedView = t.cell(cMark, 1).endsWith(u'X');
    if (t.rowCount() > 0) {
        t.setCell(0, 0, QStringLiteral("No"));
        // A one-row book keeps its only row as the title row; otherwise the last row's column 0,
        // which stores the version text, and its wkm() cell are cleared.
        const int lastRow = t.rowCount() - 1;
        if (lastRow > 0) {
            t.setCell(0, lastRow, QString());
            if (cTitle >= 0)
                t.setCell(cTitle, lastRow, QString());
        }
    } else {
        // An empty file, or one of blank lines only, leaves no rows and counts as a read error.
        error = true;
    }
    result.readError = error;
    // readError is set either way; only the message depends on the flag.
    if (error && showReadErrorMessage)
        result.messages.append({MsgKind::Error, kDepositReadErrorMessage});
    // A damaged book is still returned so that it can be shown.
    result.book = std::move(book);
    return result;
}

// ---------------------------------------------------------------- writing

std::optional<QByteArray> depositBytes(const DepositBook &book, const DepositWriteContext &ctx, const QString &path,
                                       QList<DepositMessage> &messages)
{
    const LedgerTable &t = book.table;
    const ColumnMap map(book.keys);
    const int cMark = map.wmk();
    const int amountCols[] = {map.wnk(), map.wsk(), map.wzk()};
    // An empty table gives -1, so both loops are skipped and the text is empty.
    const int last = t.rowCount() - 1;
    const QString version = ctx.versionText.left(4);
    qsizetype size = 0;
    // Only sizes the buffer: three characters per cell for the comma and possible quotes, two per
    // line for CR LF.
    for (int r = 0; r <= last; ++r) {
        for (int c = 0; c < t.columnCount(); ++c)
            size += t.cell(c, r).size() + 3; // the comma and perhaps two quotes
        size += 2;
    }
    QString text;
    text.reserve(size);
    for (int r = 0; r <= last; ++r) {
        for (int c = 0; c < t.columnCount(); ++c) {
            const QString &cell = t.cell(c, r);
            // One line per row is the file's only row boundary, so a cell holding CR or LF stops
            // the whole save.
            if (cell.contains(u'\n') || cell.contains(u'\r')) {
                messages.append({MsgKind::Error, depositCannotSaveMessage(path)});
                return std::nullopt;
            }
            // Row 0 tests first, so in a one-row table the marker is written, not the version.
            if (c == 0 && r == 0)
                appendCsvField(text, kDepositFileMarker, CsvQuotes::Doubled);
            else if (c == 0 && r == last)
                appendCsvField(text, version, CsvQuotes::Doubled);
            else if (r > 0 && (c == amountCols[0] || c == amountCols[1] || c == amountCols[2]))
                appendCsvField(text, removeSeparators(cell), CsvQuotes::Doubled);
            else if (r > 0 && c == cMark && cell.isEmpty())
                text += QLatin1String(" ,");
            else
                appendCsvField(text, cell, CsvQuotes::Doubled);
        }
        text += QLatin1String("\r\n");
    }
    // Fails when a character has no form in the code page.
    std::optional<QByteArray> bytes = encodeCp932(text);
    if (!bytes)
        messages.append({MsgKind::Error, depositCannotSaveMessage(path)});
    return bytes;
}

DepositWriteResult writeDepositFile(const QString &path, const DepositBook &book, const DepositWriteContext &ctx)
{
    DepositWriteResult result;
    // The ".csv" path is used both for the write and in every message.
    const QString target = depositSavePath(path);
    const std::optional<QByteArray> bytes = depositBytes(book, ctx, target, result.messages);
    if (!bytes) {
        result.failed = true;
        return result;
    }
    result.error = writeFileAtomically(target, *bytes);
    if (result.error) {
        result.failed = true;
        result.messages.append({MsgKind::Error, depositCannotSaveMessage(target)});
    }
    return result;
}

// ---------------------------------------------------------------- new book

QStringList newDepositBookLines(const NewDepositBookOptions &o)
{
    const ColumnMap map(o.keys);
    // With no keys there are no lines, not even the title row.
    const int n = int(o.keys.size());
    if (n == 0)
        return {};
    auto line = [&](const QStringList &cells) { return joinCsvLine(cells); };
    QStringList header(n);
    for (int c = 0; c < n; ++c) {
        const QString &k = o.keys.at(c);
        // Column 0 always holds the marker, and the three amount columns get fixed titles whatever
        // titles holds; other columns take their title by index, empty past its end.
        if (c == 0)
            header[c] = kDepositFileMarker;
        else if (k == key::wnk)
            header[c] = QStringLiteral("預入金額");
        else if (k == key::wsk)
            header[c] = QStringLiteral("払戻金額");
        else if (k == key::wzk)
            header[c] = QStringLiteral("差引残高");
        else
            header[c] = c < o.titles.size() ? o.titles.at(c) : QString();
    }
    QStringList lines{line(header)};
    QStringList first(n);
    first[0] = QStringLiteral("1");
    // Skips column 0 and any absent key's -1, so the row number and marker are never overwritten.
    auto put = [&](QStringList &row, int c, const QString &text) {
        if (c > 0 && c < n)
            row[c] = text;
    };
    put(first, map.wmd(), o.firstDate);
    put(first, map.wtn(), QStringLiteral("繰越残高"));
    // The opening balance goes both into the wnk column and into the wzk column.
    put(first, map.wnk(), o.openingBalance);
    put(first, map.wzk(), o.openingBalance);
    put(first, map.wmk(), rowkind::NKR);
    lines.append(line(first));
    // Eleven numbered empty rows, so a new book has 14 lines with the title and total rows.
    for (int r = 2; r <= 12; ++r) {
        QStringList row(n);
        row[0] = QString::number(r);
        lines.append(line(row));
    }
    QStringList total(n);
    total[0] = o.versionText.left(4);
    // The quotes are added here as characters of the cell text before joinCsvLine is called.
    put(total, map.wtn(), QLatin1Char('"') + kDepositTotalDescription + QLatin1Char('"'));
    put(total, map.wmk(), rowkind::NGK);
    lines.append(line(total));
    return lines;
}

std::optional<FileError> writeNewDepositBook(const QString &path, const NewDepositBookOptions &options)
{
    return writeCp932Lines(path, newDepositBookLines(options));
}

} // namespace cashbook
