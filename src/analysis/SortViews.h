#pragma once

#include "analysis/SummaryViews.h"

namespace cashbook {

// The account order: by account code (by name without a code column), equal
// accounts by date; stable, so equal keys keep the book's order. Two or more
// leading rows without an account leave the view; a single one stays. The
// calculation's subtotal mode adds the account subtotals and numbers the rows
// (they keep their book numbers until then). The sorts keep the grand total
// row last.
ViewResult sortByAccount(const ViewRowList &rows, const ColumnMap &columns);

// As sortByAccount, and within an account by sub-account (code, or name
// without a code column), rows without a sub-account as one group keyed
// "yz%", each group by date.
ViewResult sortBySubAccount(const ViewRowList &rows, const ColumnMap &columns);

// Whether the column may be chosen for the column order; false for the date,
// account, description, amount and mark columns.
bool columnSortAllowed(const ColumnMap &columns, int column);
QString columnRefusedMessage(const QString &columnTitle);

// By the chosen column's text, equal texts by date, with a "*** 小計 ***"
// (SK) row between groups.
ViewResult sortByColumn(const ViewRowList &rows, const ColumnMap &columns, int column);

struct [[nodiscard]] DateSortResult
{
    ViewRowList rows;
    QString warning; // row 1 is no carry-forward but has a mark
};

// Puts rows `first` to `last` (1-based, within `rows`, the grand total row
// excluded by the caller) into date order; an undated row sorts just after
// the latest date above it and stays undated. A carry-forward row with row
// 1's date comes to the top. The grid's rows come back whole, renumbered.
DateSortResult sortByDate(const ViewRowList &rows, const ColumnMap &columns, int first, int last);

inline const QString kSubtotalPlaceholder = QStringLiteral("yz%");
inline const QString kDateSortOnLastRowMessage = QStringLiteral(
    "カーソルが最下行では並べ替えができません。カーソルを開始位置まで移動してください。");
inline const QString kDateSortFromCursorQuestion = QStringLiteral("カーソル点滅行から下を並べ替えます。");
QString dateSortRangeQuestion(int top, int bottom);
inline const QString kBadFirstRowMessage =
    QStringLiteral("１行目の西暦符号が異常です。「元に戻す」ボタンを押してから修正して下さい。");

} // namespace cashbook
