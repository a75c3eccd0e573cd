#pragma once

#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"
#include "util/Result.h"

#include <QString>

#include <functional>

namespace cashbook {

// A ledger holds at most this many rows after the title row.
inline constexpr int kMaxLedgerRows = 9999;
inline const QString kRowLimitMessage = QStringLiteral("最大行に達しました。これ以上行を増やせません。");

// Where the cursor stands and what the ledger looks like around it.
struct CursorPlace
{
    int col = 1;
    int row = 1;
    int columnCount = 0;
    int rowCount = 0; // the table's, title row included
    // A column the user cannot see (zero width); null: every column shows.
    std::function<bool(int col)> hidden;
    // 科目別カーソル位置 (settings flag 12) and the row's account title.
    bool cursorPerAccount = false;
    QString accountName;
};

struct CursorMove
{
    int col = 1;
    int row = 1;
    // A row must be added before the grand total row before the cursor moves.
    bool addRow = false;
};

// Enter (moving right), Tab and the right arrow: the next input cell. The
// balance column is skipped, the mark and year-code columns end the row's
// input part and the cursor wraps to column 1 of the next row; wrapping on
// the second-to-last row first adds a row. Hidden columns are skipped.
CursorMove nextInputCell(const ColumnMap &columns, const CursorPlace &at);

// The left arrow: one column left, two when that lands on the balance
// column; nothing in column 1. Hidden columns are skipped.
CursorMove previousInputCell(const ColumnMap &columns, const CursorPlace &at);

// Enter moving down: one row down; on the last row a row is added first.
CursorMove cellBelowAfterEnter(const CursorPlace &at);

// Tab while Enter moves down or stays: the Enter move (one row down, adding a
// row on the last row, or none), then the grid's own step one column right
// over hidden columns; in the last column the cursor keeps its column.
CursorMove tabAfterEnterMove(const CursorPlace &at, bool enterMovesDown);

// Adds an empty row before the last row (the grand total row): the table grows
// by one row, the old last row moves down, and the two last rows get their
// numbers in column 0. Refused, with the table unchanged, at 9,999 rows.
[[nodiscard]] Result addRowBeforeLast(LedgerTable &table);

} // namespace cashbook
