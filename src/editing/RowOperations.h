#pragma once

#include "ledger/ColumnKeys.h"
#include "ledger/GridColumnFormats.h"
#include "ledger/LedgerTable.h"
#include "util/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace cashbook {

inline const QString kProtectedCarryForwardMessage =
    QStringLiteral("１行目の繰越行を削除すると計算不良となります。削除できません。\r"
                   "真っ白な出納帳を作るには《ファイル．．．新規作成》を選んで下さい。");
inline const QString kPasteNeedsDateColumnMessage = QStringLiteral("年月日のセル（桁）を指定して下さい。");
inline const QString kPasteNotNumberMessage = QStringLiteral("数字以外の文字が貼り付けられました。");
inline const QString kCutKeepsDepositMessage = QStringLiteral("預金の内容は自動変更されません。");
QString unstorableCharacterMessage(QChar c);

// A rectangle of ledger cells, (column, row) from (1, 1).
struct CellRange
{
    int left = 1;
    int top = 1;
    int right = 1;
    int bottom = 1;

    // Columns 1 to the last: whole rows.
    bool coversWholeRows(int columnCount) const { return left <= 1 && right >= columnCount - 1; }
    int rowSpan() const { return bottom - top + 1; }
};

// Column 0 of rows `from` to the last gets the row numbers.
void renumberRowsFrom(LedgerTable &table, int from);

// 行の挿入: `count` empty rows at `at`, the rows from there moving down.
// Refused, with nothing changed, while the ledger has only its title row
// (no message) or when it would pass 9,999 rows.
[[nodiscard]] Result insertEmptyRows(LedgerTable &table, int at, int count = 1);

// 小計行の挿入: an empty row at `at` with "*** 小計 ***" and SK.
[[nodiscard]] Result insertSubtotalRow(LedgerTable &table, const ColumnMap &columns, int at);

// What a copy leaves on the clipboard.
struct ClipboardCopy
{
    QString text;
    bool wholeRows = false;  // columns 1 to the last were copied
    bool cellValues = false; // cell texts, not a part of one cell's text
};

// Copy: the cells of the range, TAB between cells, CR LF after each row.
// `fragment` is the text selected inside the edited cell (empty for none):
// for a single row that is not whole, it alone is copied.
ClipboardCopy copyCells(const LedgerTable &table, const CellRange &range, const QString &fragment = {});

// Cut and 行の削除 check their range first: nothing happens (no message)
// while the ledger has at most one row after the title row; a range that
// touches row 1 while row 1 is a carry-forward row is refused.
[[nodiscard]] Result checkRemoval(const LedgerTable &table, const ColumnMap &columns, const CellRange &range);

// The rows of a whole-row removal: never the grand total row.
CellRange removableRows(const LedgerTable &table, const CellRange &range);
// Rows of the range whose mark links them to a deposit book ("預済" / "払済").
QList<int> linkedRows(const LedgerTable &table, const ColumnMap &columns, const CellRange &range);
// Removes the rows of the range (see removableRows) and renumbers; the count removed.
int removeRows(LedgerTable &table, const CellRange &range);
// Empties every cell of the range.
void clearCells(LedgerTable &table, const CellRange &range);

// What the paste works from besides the clipboard text.
struct PasteRequest
{
    QString text;
    CellRange selection;
    // The last copy in this window took whole rows and the clipboard still
    // holds it.
    bool wholeRows = false;
    // The last copy in this window took cell values (not part of one cell).
    bool cellValues = false;
    // The clipboard was last filled by this window.
    bool fromThisWindow = false;
    // Runs once, just before cells are written (the undo snapshot).
    std::function<void()> beforeChange;
};

struct [[nodiscard]] PasteOutcome
{
    enum class Kind {
        Nothing,  // empty text, or nothing may be pasted here
        Fragment, // `fragment` goes into the cursor cell at its caret
        Cells,    // cell values were written
        Rows,     // whole rows were inserted
    };
    Kind kind = Kind::Nothing;
    Result result = Result::success(); // refused: the ledger is unchanged
    QString fragment;
    int firstRow = 0; // rows written or inserted
    int lastRow = -1;
};

// Paste: lines end with CR LF or LF, cells are separated by TAB. A
// selection of k rows repeats the first line k times, then the next lines
// follow. Whole rows are inserted at the selection's top row, which must be
// in the date column; cell values are written from the selection's top-left
// cell, never into the grand total row: lines beyond it get new rows above
// it (within the row limit). Every receipt and payment is checked
// first and written in its column's format: a text that is no amount, a
// character the files cannot hold or too many rows refuse the whole paste.
PasteOutcome pasteText(LedgerTable &table, const ColumnMap &columns, const GridColumnFormats &formats,
                       const PasteRequest &request);

// The lines and cells of clipboard text.
QList<QStringList> clipboardLines(const QString &text);

// A pasted text without line breaks appended to a cell (the standard input
// mode keeps no caret): the cell's new text, or a refusal when the code page
// cannot hold it or an amount cell would not read as a number; an amount is
// given in its column's format.
struct [[nodiscard]] FragmentPaste
{
    Result result = Result::success();
    QString text;
};
FragmentPaste cellWithFragment(const LedgerTable &table, const GridColumnFormats &formats, int col, int row,
                               const QString &fragment);

} // namespace cashbook
