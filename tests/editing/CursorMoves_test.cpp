/*
 * Checks the cursor rules of the ledger grid: where Tab or Enter moves from a CursorPlace, when a
 * move asks for a new row, and how a row is added before the last one. The move functions take a
 * ColumnMap and a CursorPlace and return a CursorMove of column, row and addRow, which expectMove
 * compares field by field. place() builds every CursorPlace on a six-row grid, optionally with one
 * column hidden through hiding().
 */
#include "editing/CursorMoves.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Default order: 0 wno, 1 wmd, 2 wkc, 3 wkm, 4 wtn, 5 wnk, 6 wsk, 7 wzk, 8 wmk, 9 wym.
const ColumnMap kDefault{QStringList{"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"}};

// Rows 1..5 below the title row; row 5 is the grand total row.
CursorPlace place(int col, int row, std::function<bool(int)> hidden = {}, int columnCount = 10)
{
    CursorPlace p;
    p.col = col;
    p.row = row;
    p.columnCount = columnCount;
    // Title row plus rows 1..5.
    p.rowCount = 6;
    // Left empty when no predicate is passed, and those cases treat every column as shown.
    p.hidden = std::move(hidden);
    return p;
}

std::function<bool(int)> hiding(int col)
{
    // Hides exactly the given column index.
    return [col](int c) { return c == col; };
}

struct Expected
{
    int col, row;
    bool addRow;
};

void expectMove(const CursorMove &m, const Expected &e, const char *name)
{
    EXPECT_EQ(m.col, e.col) << name;
    EXPECT_EQ(m.row, e.row) << name;
    EXPECT_EQ(m.addRow, e.addRow) << name;
}

} // namespace

TEST(NextInputCell, DefaultColumnsTable)
{
    struct Case
    {
        const char *name;
        CursorPlace at;
        Expected expected;
    };
    // Tab walks the input columns and, after payments (6), wraps to column 1 of the next row; only
    // on row 1 does it also enter the balance (7). Wrapping from row 4 into the grand total row 5
    // sets addRow, while on row 5 the cursor wraps back to its own row. Hidden columns are
    // skipped, so a hidden date makes the wrap land on 2 and a hidden payments column ends the row
    // after receipts.
    const Case cases[] = {
        {"date to code", place(1, 2), {2, 2, false}},
        {"description to receipts", place(4, 2), {5, 2, false}},
        {"receipts to payments", place(5, 2), {6, 2, false}},
        {"payments wraps to the next row", place(6, 2), {1, 3, false}},
        {"row 1 payments goes to the typed balance", place(6, 1), {7, 1, false}},
        {"row 1 balance wraps", place(7, 1), {1, 2, false}},
        {"second-to-last row adds a row", place(6, 4), {1, 5, true}},
        {"last row stays on its row", place(6, 5), {1, 5, false}},
        {"a hidden code column is skipped", place(1, 2, hiding(2)), {3, 2, false}},
        {"a hidden date column: the wrap lands after it", place(6, 2, hiding(1)), {2, 3, false}},
        {"a hidden balance on row 1 is not entered", place(6, 1, hiding(7)), {1, 2, false}},
        {"a hidden payments column ends the row early", place(5, 2, hiding(6)), {1, 3, false}},
    };
    for (const Case &c : cases)
        expectMove(nextInputCell(kDefault, c.at), c.expected, c.name);
}

TEST(NextInputCell, OtherColumnOrders)
{
    // 0 wno, 1 wmd, 2 wnk, 3 wzk, 4 wsk, 5 wsz, 6 wmk, 7 wym: the balance
    // between the amounts is jumped; the last column before the mark ends
    // the input part.
    const ColumnMap cols{QStringList{"wno", "wmd", "wnk", "wzk", "wsk", "wsz", "wmk", "wym"}};
    expectMove(nextInputCell(cols, place(2, 2, {}, 8)), {4, 2, false}, "receipts jump the balance");
    expectMove(nextInputCell(cols, place(4, 2, {}, 8)), {5, 2, false}, "payments to tax flag");
    expectMove(nextInputCell(cols, place(5, 2, {}, 8)), {1, 3, false}, "tax flag before the mark");
    // Without mark and year columns the last column wraps.
    const ColumnMap bare{QStringList{"wno", "wmd", "wtn", "wnk", "wsk"}};
    // Here wsk at 4 is the last column, so Tab wraps to row 3.
    expectMove(nextInputCell(bare, place(4, 2, {}, 5)), {1, 3, false}, "last column");
}

TEST(NextInputCell, CursorPerAccountSkipsTheUnusedAmount)
{
    struct Case
    {
        const char *name;
        const char *account;
        int col, row;
        Expected expected;
    };
    // With cursorPerAccount, an expense title jumps from the description past receipts, and a
    // sales title leaves the row after receipts. On row 4 the sales receipts go on to payments
    // instead of wrapping into row 5, and an empty title skips nothing.
    const Case cases[] = {
        {"expense: description to payments", "交通費", 4, 2, {6, 2, false}},
        {"sales: description to receipts", "売上高", 4, 2, {5, 2, false}},
        {"sales: receipts to the next row", "売上高", 5, 2, {1, 3, false}},
        {"sales on the second-to-last row stays in payments", "売上高", 5, 4, {6, 4, false}},
        {"no account title: no skipping", "", 4, 2, {5, 2, false}},
    };
    for (const Case &c : cases) {
        CursorPlace at = place(c.col, c.row);
        at.cursorPerAccount = true;
        at.accountName = QString::fromUtf8(c.account);
        expectMove(nextInputCell(kDefault, at), c.expected, c.name);
    }
    // The same title with cursorPerAccount off skips nothing.
    CursorPlace off = place(4, 2);
    off.accountName = QStringLiteral("交通費");
    expectMove(nextInputCell(kDefault, off), {5, 2, false}, "setting off");
}

TEST(PreviousInputCell, Table)
{
    struct Case
    {
        const char *name;
        CursorPlace at;
        Expected expected;
    };
    // Going left skips the balance and any hidden columns; with nothing shown to the left, the
    // cursor stays where it is.
    const Case cases[] = {
        {"column 1 stays", place(1, 2), {1, 2, false}},
        {"one left", place(3, 2), {2, 2, false}},
        {"the balance is jumped", place(8, 2), {6, 2, false}},
        {"a hidden column is jumped", place(3, 2, hiding(2)), {1, 2, false}},
        {"nothing shown to the left", place(2, 2, hiding(1)), {2, 2, false}},
    };
    for (const Case &c : cases)
        expectMove(previousInputCell(kDefault, c.at), c.expected, c.name);
}

TEST(CellBelowAfterEnter, AddsARowOnlyOnTheLastRow)
{
    // Enter keeps the column; only from row 5 does it move past the table, to row 6 with addRow
    // set.
    expectMove(cellBelowAfterEnter(place(5, 2)), {5, 3, false}, "middle");
    expectMove(cellBelowAfterEnter(place(5, 4)), {5, 5, false}, "second-to-last");
    expectMove(cellBelowAfterEnter(place(5, 5)), {5, 6, true}, "last");
}

TEST(AddRowBeforeLast, EmptyRowBeforeTheGrandTotal)
{
    LedgerTable t(3, 4);
    // Column 0 holds the row number.
    t.setRow(1, {"1", "a", "100"});
    t.setRow(2, {"2", "b", "200"});
    t.setRow(3, {"3", "合計", "300"});
    ASSERT_TRUE(addRowBeforeLast(t).succeeded());
    ASSERT_EQ(t.rowCount(), 5);
    EXPECT_EQ(t.row(2), (QStringList{"2", "b", "200"}));
    // The new row gets number 3 and empty cells, and the last row moves to index 4 with its number
    // changed to 4.
    EXPECT_EQ(t.row(3), (QStringList{"3", "", ""}));
    EXPECT_EQ(t.row(4), (QStringList{"4", "合計", "300"}));
}

TEST(AddRowBeforeLast, RefusedAtTheRowLimit)
{
    struct Case
    {
        int rowsAfterTitle;
        bool added;
    };
    // A table with 9998 rows below the title grows to 9999. At 9999 the add is refused, the table
    // keeps its size and kRowLimitMessage is returned.
    for (const Case c : {Case{9998, true}, Case{9999, false}}) {
        LedgerTable t(2, c.rowsAfterTitle + 1);
        // The last row carries a mark in column 1 that must stay last whether or not a row is
        // added.
        t.setRow(c.rowsAfterTitle, {QString::number(c.rowsAfterTitle), QStringLiteral("NGK")});
        const Result r = addRowBeforeLast(t);
        EXPECT_EQ(r.succeeded(), c.added) << c.rowsAfterTitle;
        EXPECT_EQ(t.rowCount(), c.rowsAfterTitle + 1 + (c.added ? 1 : 0)) << c.rowsAfterTitle;
        EXPECT_EQ(t.cell(1, t.rowCount() - 1), QStringLiteral("NGK")) << c.rowsAfterTitle;
        if (!c.added) {
            EXPECT_EQ(r.message(), kRowLimitMessage);
        }
    }
}

namespace {

TEST(TabAfterEnterMove, MovesAsEnterThenOneColumnTable)
{
    struct Case
    {
        const char *name;
        CursorPlace at;
        bool down;
        Expected expected;
    };
    // The Enter move runs first, then one step right that skips hidden columns, so a hidden mark
    // at 8 takes the cursor from 7 to 9. At the last column, 9, the column does not change, and
    // moving down from row 5 reaches row 6 with addRow set.
    const Case cases[] = {
        {"stay, then one right", place(4, 2), false, {5, 2, false}},
        {"down, then one right", place(4, 2), true, {5, 3, false}},
        {"down on the last row adds a row", place(6, 5), true, {7, 6, true}},
        {"a hidden mark column is stepped over", place(7, 2, hiding(8)), false, {9, 2, false}},
        {"the last column keeps its column", place(9, 3), false, {9, 3, false}},
    };
    for (const Case &c : cases)
        expectMove(tabAfterEnterMove(c.at, c.down), c.expected, c.name);
}

} // namespace
