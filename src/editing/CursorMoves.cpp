/*
 * Computes where the ledger grid cursor goes for Enter, Tab and the arrow keys, and grows the
 * table when a move needs a new row. The move functions only read a CursorPlace and the ColumnMap
 * and return a CursorMove. Its addRow flag tells the caller to add a row, as addRowBeforeLast
 * does, before placing the cursor. Hidden columns come from the optional predicate in CursorPlace,
 * and column 0 holds the row numbers that addRowBeforeLast writes.
 */
#include "editing/CursorMoves.h"

namespace cashbook {

namespace {

// The null check comes first because calling an empty std::function would throw.
bool isHidden(const CursorPlace &at, int col)
{
    return at.hidden && at.hidden(col);
}

// Falls back to 1 when every column from 1 on is hidden or the table has at most one column.
int firstShownColumn(const CursorPlace &at)
{
    for (int c = 1; c < at.columnCount; ++c)
        if (!isHidden(at, c))
            return c;
    return 1;
}

// The mark and year-code columns, and the balance column just before the
// mark, follow the row's input part.
bool endsInputPart(const ColumnMap &columns, int c)
{
    // A negative index means the column is absent, so each test is guarded. Example with wzk 7 and
    // wmk 8: column 8 ends the part (c == wmk), column 7 does (c + 1 == wmk), and column 6 does
    // too because c + 1 == wzk and c + 2 == wmk.
    const int wym = columns.wym(), wmk = columns.wmk(), wzk = columns.wzk();
    if (wym >= 0 && (c == wym || c + 1 == wym))
        return true;
    if (wmk >= 0 && (c == wmk || c + 1 == wmk))
        return true;
    return wzk >= 0 && wmk >= 0 && c + 1 == wzk && c + 2 == wmk;
}

} // namespace

CursorMove nextInputCell(const ColumnMap &columns, const CursorPlace &at)
{
    // last is the index of the table's final row, the grand total row.
    const int c = at.col, r = at.row;
    const int last = at.rowCount - 1;
    // Row 1's balance is typed: from its payments the cursor goes on to it.
    if (r == 1 && c == columns.wsk() && c + 1 < at.columnCount && !isHidden(at, c + 1))
        return CursorMove{c + 1, r, false};

    // Steps over wzk and hidden columns; next may run past the last column, which the wrap test
    // below catches.
    int next = c + 1;
    while (next < at.columnCount && (next == columns.wzk() || isHidden(at, next)))
        ++next;
    // Wrap: the cursor goes to the first shown column. Example with rowCount 10 (last 9): from row
    // 8 it moves to row 9 with addRow set, so a new row goes in and the total row stays last; from
    // row 5 it moves to row 6; from row 9 or below it keeps its row.
    if (endsInputPart(columns, c) || next >= at.columnCount || next == columns.wmk() || next == columns.wym()) {
        CursorMove m{firstShownColumn(at), r, false};
        if (r == last - 1) {
            m.addRow = true;
            m.row = r + 1;
        } else if (r < last - 1) {
            m.row = r + 1;
        }
        return m;
    }

    CursorMove m{next, r, false};
    // When the row's title lacks 売上, a step into wnk jumps on to wsk. When the title contains it,
    // a step into wsk wraps to the next row's first shown column, unless that next row is the
    // grand total row or beyond; then the move into wsk stands.
    if (at.cursorPerAccount && !at.accountName.isEmpty()) {
        const bool sales = at.accountName.contains(QStringLiteral("売上"));
        if (!sales && m.col == columns.wnk() && columns.wsk() >= 0)
            m.col = columns.wsk();
        else if (sales && m.col == columns.wsk() && r + 1 < last)
            m = CursorMove{firstShownColumn(at), r + 1, false};
    }
    return m;
}

CursorMove previousInputCell(const ColumnMap &columns, const CursorPlace &at)
{
    // Walks left over wzk and hidden columns; if nothing shown remains at column 1 or above, the
    // cursor stays on its own cell.
    int prev = at.col - 1;
    while (prev >= 1 && (prev == columns.wzk() || isHidden(at, prev)))
        --prev;
    if (prev < 1)
        return CursorMove{at.col, at.row, false};
    return CursorMove{prev, at.row, false};
}

CursorMove cellBelowAfterEnter(const CursorPlace &at)
{
    // Only a cursor on the grand total row or below sets addRow; every other row simply moves one
    // down.
    const int last = at.rowCount - 1;
    if (at.row >= last)
        return CursorMove{at.col, at.row + 1, true};
    return CursorMove{at.col, at.row + 1, false};
}

Result addRowBeforeLast(LedgerTable &table)
{
    // rows - 1 leaves out the title row, so at 10,000 table rows the ledger already holds 9,999
    // and the table is not touched.
    const int rows = table.rowCount();
    if (rows - 1 >= kMaxLedgerRows)
        return Result::failure(kRowLimitMessage, MsgKind::Warning);
    // With only a title row (or none) there is no last row to keep below, so a row is appended and
    // numbered with its own index.
    if (rows < 2) {
        table.setRowCount(rows + 1);
        table.setCell(0, rows, QString::number(rows));
        return Result::success();
    }
    // Inserting at rows - 1 pushes the old last row to index rows; only these two indexes are
    // renumbered, since rows above keep their numbers.
    table.insertRows(rows - 1);
    table.setCell(0, rows - 1, QString::number(rows - 1));
    table.setCell(0, rows, QString::number(rows));
    return Result::success();
}

CursorMove tabAfterEnterMove(const CursorPlace &at, bool enterMovesDown)
{
    // When Enter does not move down, the Tab step starts from the current cell. The step right
    // checks only hidden columns, not wzk. Past the last column, move.col keeps the Enter move's
    // column.
    CursorMove move = enterMovesDown ? cellBelowAfterEnter(at) : CursorMove{at.col, at.row, false};
    int col = move.col + 1;
    while (col < at.columnCount && at.hidden && at.hidden(col))
        ++col;
    if (col < at.columnCount)
        move.col = col;
    return move;
}

} // namespace cashbook
