/*
 * Carries out the ledger grid's row and clipboard edits on a LedgerTable: inserting empty and
 * subtotal rows, copying a range as TAB and CR LF text, checking and removing rows, clearing
 * cells, and pasting text as a fragment, as cell values or as whole rows. Each multi-cell edit
 * brackets its writes with beginBulkChange and endBulkChange. Each edit that inserts or removes
 * rows then calls renumberRowsFrom, so column 0 keeps the row numbers. Row 0 is the title row, and
 * removals and cell pastes stop above the last row. A paste checks the code page, the amounts and
 * the row limit before beforeChange runs, so a refused paste leaves the table as it was.
 */
#include "editing/RowOperations.h"

#include "editing/CursorMoves.h"
#include "ledger/RowKinds.h"
#include "ledger/BalanceCalculation.h"
#include "ledger/GridNumber.h"
#include "util/TextCodec.h"


namespace cashbook {

namespace {

// Written after every copied row, the last one included, so a copy of N rows ends with a break;
// clipboardLines turns that trailing break into no extra line.
const QString kCrLf = QStringLiteral("\r\n");

// True only when readRowMark reports a carry that is not a view copy and the mark has no leading
// or trailing blanks, so a padded mark does not protect row 1.
bool isCarryForwardKind(const QString &mark)
{
    const RowMark m = readRowMark(mark);
    return m.isCarry() && !m.viewCopy && mark == mark.trimmed();
}

// A pasted receipt or payment in its column's form; nothing when it is no
// amount. Separators, blanks and full-width digits are accepted.
std::optional<QString> pastedAmount(const ColumnFormat &format, const QString &text)
{
    // Separators are removed and the text trimmed before digits are narrowed, so text made only of
    // separators and blanks ends up empty.
    QString t = removeSeparators(text).trimmed();
    for (QChar &c : t)
        c = halfWidthNumberChar(c);
    // An empty text is a valid amount and gives an empty string, which callers write as it is;
    // nullopt alone means "not a number" to them.
    if (t.isEmpty())
        return QString();
    const std::optional<Amount> value = Amount::parse(t);
    if (!value)
        return std::nullopt;
    return formatAmountForColumn(format, *value);
}

} // namespace

QString unstorableCharacterMessage(QChar c)
{
    return QStringLiteral("「%1」はファイルに保存できない文字です。").arg(c);
}

void renumberRowsFrom(LedgerTable &table, int from)
{
    // The numbers are made once and shared: renumbering a long ledger
    // allocates no text.
    static const QStringList numbers = [] {
        QStringList n;
        n.reserve(kMaxLedgerRows + 2);
        for (int r = 0; r <= kMaxLedgerRows + 1; ++r)
            n.append(QString::number(r));
        return n;
    }();
    table.beginBulkChange();
    // Row 0 is the title row and is never numbered, so a `from` of 0 or below starts at 1. Rows
    // past the cached list fall back to formatting their number.
    for (int r = qMax(1, from); r < table.rowCount(); ++r)
        table.setCell(0, r, r < numbers.size() ? numbers.at(r) : QString::number(r));
    table.endBulkChange();
}

Result insertEmptyRows(LedgerTable &table, int at, int count)
{
    // A table holding only the title row, or a count of zero or less, is refused without a
    // message.
    if (table.rowCount() <= 1 || count <= 0)
        return Result::failure();
    // rowCount - 1 counts the rows below the title. For example, 9,998 of them plus 2 new ones
    // pass kMaxLedgerRows, so the row-limit warning is returned.
    if (table.rowCount() - 1 + count > kMaxLedgerRows)
        return Result::failure(kRowLimitMessage, MsgKind::Warning);
    // An out-of-range position inserts at row 1 or after the last row.
    at = qBound(1, at, table.rowCount());
    table.beginBulkChange();
    table.insertRows(at, count);
    // Every row from `at` down has moved, so all of them get new numbers.
    renumberRowsFrom(table, at);
    table.endBulkChange();
    return Result::success();
}

Result insertSubtotalRow(LedgerTable &table, const ColumnMap &columns, int at)
{
    // The same limits as insertEmptyRows apply; on a refusal its Result is passed back and no cell
    // is written.
    Result inserted = insertEmptyRows(table, at, 1);
    if (!inserted)
        return inserted;
    // The new row's wtn cell gets the subtotal text and its wmk cell gets SK.
    table.setCell(columns.wtn(), at, kSubtotalRowText);
    table.setCell(columns.wmk(), at, rowkind::SK);
    return inserted;
}

ClipboardCopy copyCells(const LedgerTable &table, const CellRange &range, const QString &fragment)
{
    ClipboardCopy copy;
    // Column 0 holds the row numbers, so a selection from column 1 to the last column counts as
    // whole rows.
    copy.wholeRows = range.coversWholeRows(table.columnCount());
    // The text selected inside the edited cell wins only for a single partial row; a multi-row or
    // whole-row copy always takes the full cell texts.
    if (!copy.wholeRows && range.rowSpan() == 1 && !fragment.isEmpty()) {
        copy.text = fragment;
        return copy;
    }
    // At most one of the two flags is set: a whole-row copy sets wholeRows, a partial copy of full
    // cells sets cellValues, and a fragment sets neither.
    copy.cellValues = !copy.wholeRows;
    // For example, a 2×2 range of a, b over c, d gives "a\tb\r\nc\td\r\n".
    for (int r = range.top; r <= range.bottom; ++r) {
        for (int c = range.left; c <= range.right; ++c) {
            copy.text += table.cell(c, r);
            if (c < range.right)
                copy.text += u'\t';
        }
        copy.text += kCrLf;
    }
    return copy;
}

Result checkRemoval(const LedgerTable &table, const ColumnMap &columns, const CellRange &range)
{
    // A table of two rows or fewer has nothing to remove, so the removal is refused silently.
    if (table.rowCount() <= 2)
        return Result::failure();
    // A range that starts at or above row 1 is refused with a warning while row 1 carries a
    // carry-forward mark.
    if (range.top <= 1 && isCarryForwardKind(table.cell(columns.wmk(), 1)))
        return Result::failure(kProtectedCarryForwardMessage, MsgKind::Warning);
    return Result::success();
}

CellRange removableRows(const LedgerTable &table, const CellRange &range)
{
    // Clamped to rows 1 to rowCount - 2, so the title row and the last row are never removed. For
    // example, with 10 rows a range of 0 to 9 becomes 1 to 8.
    CellRange rows = range;
    rows.top = qMax(1, rows.top);
    rows.bottom = qMin(rows.bottom, table.rowCount() - 2);
    return rows;
}

QList<int> linkedRows(const LedgerTable &table, const ColumnMap &columns, const CellRange &range)
{
    QList<int> rows;
    const CellRange r = removableRows(table, range);
    // A wmk index below 0 means the book has no mark column, so no row is linked.
    if (columns.wmk() < 0)
        return rows;
    for (int row = r.top; row <= r.bottom; ++row) {
        // Any mark containing 済 counts as linked.
        if (table.cell(columns.wmk(), row).contains(u'済'))
            rows.append(row);
    }
    return rows;
}

int removeRows(LedgerTable &table, const CellRange &range)
{
    const CellRange r = removableRows(table, range);
    // A range lying only on the title row or the last row clamps to an empty span and removes
    // nothing.
    if (r.bottom < r.top)
        return 0;
    table.beginBulkChange();
    table.removeRows(r.top, r.rowSpan());
    renumberRowsFrom(table, r.top);
    table.endBulkChange();
    return r.rowSpan();
}

void clearCells(LedgerTable &table, const CellRange &range)
{
    table.beginBulkChange();
    for (int r = range.top; r <= range.bottom; ++r) {
        // Column 0, which holds the row numbers, is never cleared, even when the range starts
        // there.
        for (int c = qMax(1, range.left); c <= range.right; ++c)
            table.setCell(c, r, QString());
    }
    table.endBulkChange();
}

QList<QStringList> clipboardLines(const QString &text)
{
    QList<QStringList> out;
    const qsizetype n = text.size();
    qsizetype lineStart = 0;
    QStringList fields;
    qsizetype fieldStart = 0;
    // The loop runs one step past the end and treats that position as a line break, so the last
    // line is closed whether or not the text ends with one.
    for (qsizetype i = 0; i <= n; ++i) {
        const QChar c = i < n ? text.at(i) : QChar(u'\n');
        // A TAB closes a field but not the line.
        if (c == u'\t') {
            fields.append(text.mid(fieldStart, i - fieldStart));
            fieldStart = i + 1;
            continue;
        }
        if (c != u'\n' && c != u'\r')
            continue;
        // A break at the end closes the last line; it opens no new one.
        if (i == n && lineStart == n && fields.isEmpty())
            break;
        fields.append(text.mid(fieldStart, i - fieldStart));
        out.append(std::move(fields));
        fields = QStringList();
        // CR LF counts as one break, and a lone CR or a lone LF each ends a line. For example,
        // "a\tb\r\nc" gives [[a, b], [c]], "a\n" gives [[a]] and "" gives no lines.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        lineStart = fieldStart = i + 1;
    }
    return out;
}

PasteOutcome pasteText(LedgerTable &table, const ColumnMap &columns, const GridColumnFormats &formats,
                       const PasteRequest &request)
{
    PasteOutcome out;
    const CellRange &sel = request.selection;
    // lastRow is the row that cell pastes never write into.
    const int lastRow = table.rowCount() - 1;
    // Refused silently on empty text, or when the table already has more than kMaxLedgerRows rows.
    if (request.text.isEmpty() || table.rowCount() > kMaxLedgerRows)
        return out;
    // A cell paste whose selection starts on or below lastRow has nowhere to go.
    if (!request.wholeRows && sel.top >= lastRow)
        return out;
    const bool hasBreak = request.text.contains(u'\n') || request.text.contains(u'\r');
    // Text with a line break that came from another program is taken as cell values. From this
    // window, the flags of the last copy decide. Single-line text from elsewhere is therefore
    // pasted as a fragment.
    const bool cellValues = request.cellValues || (hasBreak && !request.fromThisWindow);
    // For a fragment only the code page is checked here; the caller places the text at the caret.
    if (!request.wholeRows && !cellValues) {
        EncodeError bad;
        if (!encodeCp932(request.text, &bad)) {
            out.result = Result::failure(unstorableCharacterMessage(bad.character), MsgKind::Warning);
            return out;
        }
        out.kind = PasteOutcome::Kind::Fragment;
        out.fragment = request.text;
        return out;
    }
    // Whole rows fill from column 1, so a selection starting in any other column is refused with a
    // warning.
    if (request.wholeRows && sel.left != 1) {
        out.result = Result::failure(kPasteNeedsDateColumnMessage, MsgKind::Warning);
        return out;
    }

    // The lines as they will be written: the first repeated over the
    // selected rows, then the rest.
    QList<QStringList> lines = clipboardLines(request.text);
    if (lines.isEmpty())
        return out;
    QList<QStringList> expanded;
    expanded.reserve(lines.size() + sel.rowSpan());
    // For example, a 3-row selection and lines [A, B] give [A, A, A, B]. The loop adds rowSpan - 1
    // copies of A, and the list itself supplies the last A.
    for (int i = 1; i < sel.rowSpan(); ++i)
        expanded.append(lines.first());
    expanded.append(lines);
    if (request.wholeRows) {
        // A copied grand total row would end the calculation mid-ledger.
        expanded.removeIf([&columns](const QStringList &fields) {
            // In a copied whole row, field i belongs to column i + 1, so the wmk field sits at
            // index wmk() - 1.
            const int at = columns.wmk() - 1;
            return at >= 0 && fields.value(at) == rowkind::NGK;
        });
        // The limit is checked on the lines left after the NGK lines are dropped.
        if (table.rowCount() - 1 + expanded.size() > kMaxLedgerRows) {
            out.result = Result::failure(kRowLimitMessage, MsgKind::Warning);
            return out;
        }
    }
    // Cell values never go into the grand total row: lines beyond the rows
    // left above it get new empty rows there, or the paste is refused whole
    // when those would pass the row limit. A line is never dropped.
    int addedRows = 0;
    if (!request.wholeRows) {
        // room is the number of rows from the selection's top down to, but not including, lastRow.
        // For example, with lastRow 10 and top 8, room is 2, so 5 lines need 3 added rows.
        const int room = lastRow - sel.top;
        if (expanded.size() > room) {
            addedRows = int(expanded.size()) - room;
            if (table.rowCount() - 1 + addedRows > kMaxLedgerRows) {
                out.result = Result::failure(kRowLimitMessage, MsgKind::Warning);
                return out;
            }
        }
    }

    // Check every cell before anything is written: the whole text once for
    // the code page, then each amount.
    EncodeError bad;
    // The whole clipboard text is checked. A character the code page cannot hold refuses the paste
    // even when it sits in a field that is cut off below.
    if (!encodeCp932(request.text, &bad)) {
        out.result = Result::failure(unstorableCharacterMessage(bad.character), MsgKind::Warning);
        return out;
    }
    const int columnCount = table.columnCount();
    for (QStringList &fields : expanded) {
        // Fields past the last column are dropped. For example, with columnCount 8 and left 5, at
        // most 3 fields are kept, for columns 5 to 7.
        if (fields.size() > columnCount - sel.left)
            fields.resize(qMax(0, columnCount - sel.left));
        for (int i = 0; i < fields.size(); ++i) {
            const int col = sel.left + i;
            QString &field = fields[i];
            // Values in the wnk and wsk columns are rewritten in their column's format. One text
            // that is not an amount refuses the whole paste before anything is written.
            if (col == columns.wnk() || col == columns.wsk()) {
                const std::optional<QString> shown = pastedAmount(formats.column(col), field);
                if (!shown) {
                    out.result = Result::failure(kPasteNotNumberMessage, MsgKind::Warning);
                    return out;
                }
                field = *shown;
            }
        }
    }

    // beforeChange runs only once every check has passed, so a refused paste takes no undo
    // snapshot.
    if (request.beforeChange)
        request.beforeChange();
    table.beginBulkChange();
    if (request.wholeRows) {
        QList<QStringList> rows;
        rows.reserve(expanded.size());
        for (const QStringList &fields : std::as_const(expanded)) {
            // Each inserted row has the full column count. Field i goes to column i + 1, column 0
            // is left for renumberRowsFrom, and columns past the fields stay empty.
            QStringList cells(columnCount);
            for (int i = 0; i < fields.size(); ++i)
                cells[1 + i] = fields.at(i);
            rows.append(std::move(cells));
        }
        // Whole rows are inserted above the selection's top row, not written over it.
        table.insertRowList(sel.top, rows);
        renumberRowsFrom(table, sel.top);
        out.kind = PasteOutcome::Kind::Rows;
    } else {
        if (addedRows > 0) {
            // The new rows go in at lastRow, which pushes the old last row down so the extra lines
            // land above it.
            table.insertRows(lastRow, addedRows);
            renumberRowsFrom(table, lastRow);
        }
        for (int i = 0; i < expanded.size(); ++i) {
            const QStringList &fields = expanded.at(i);
            for (int f = 0; f < fields.size(); ++f)
                table.setCell(sel.left + f, sel.top + i, fields.at(f));
        }
        out.kind = PasteOutcome::Kind::Cells;
    }
    table.endBulkChange();
    // Reports the rows written or inserted, from the selection's top down through one row per
    // expanded line.
    out.firstRow = sel.top;
    out.lastRow = sel.top + int(expanded.size()) - 1;
    return out;
}

FragmentPaste cellWithFragment(const LedgerTable &table, const GridColumnFormats &formats, int col, int row,
                               const QString &fragment)
{
    FragmentPaste out;
    // The fragment is appended to the cell's whole text, since there is no caret position, and the
    // line breaks are then removed.
    QString text = table.cell(col, row) + fragment;
    text.remove(u'\r');
    text.remove(u'\n');
    EncodeError bad;
    if (!encodeCp932(text, &bad)) {
        out.result = Result::failure(unstorableCharacterMessage(bad.character), MsgKind::Warning);
        return out;
    }
    // Only number-format columns are read as amounts; other columns take the joined text as it is.
    if (formats.isNumber(col)) {
        const std::optional<QString> shown = pastedAmount(formats.column(col), text);
        if (!shown) {
            out.result = Result::failure(kPasteNotNumberMessage, MsgKind::Warning);
            return out;
        }
        text = *shown;
    }
    out.text = text;
    return out;
}

} // namespace cashbook
