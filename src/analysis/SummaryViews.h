#pragma once

#include "calendar/Era.h"
#include "editing/DividendTax.h"
#include "ledger/ColumnKeys.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace cashbook {

// Ledger rows as the grid holds them (column 0 the row number), from row 1
// on; the grand total row may be among them and never takes part.
using ViewRowList = QList<QStringList>;

// What a view made: its rows (renumbered from 1, without a grand total row,
// which the calculation appends), or the message that refused it.
struct [[nodiscard]] ViewResult
{
    ViewRowList rows;
    QString refusal; // empty: the view was made
    bool ok() const { return refusal.isEmpty(); }
};

// Rows whose account name equals `name`; with `subAccount`, rows whose
// sub-account name equals it. `clearFirstMark` empties the first kept row's
// mark (the balance is kept in this view).
ViewResult accountSummary(const ViewRowList &rows, const ColumnMap &columns, const QString &name, bool subAccount,
                          bool clearFirstMark = false);

enum class TextField { Description, Client };

// 摘要別 / 顧客別: rows whose description (client name) contains the text.
ViewResult textSummary(const ViewRowList &rows, const ColumnMap &columns, TextField field, const QString &text);

// The searches: rows whose cell in `column` contains the text (or, with
// `except`, does not contain it).
ViewResult searchSummary(const ViewRowList &rows, int column, const QString &text, bool except = false);

// Rows dated from `from` to `to` (Western yyyymmdd, both included, by the
// year-code column); with `monthDayOnly` only the mmdd parts are compared.
// Carry-forward and period rows are left out; the first kept row's balance
// is its own receipts minus payments.
ViewResult dateSummary(const ViewRowList &rows, const ColumnMap &columns, int from, int to, bool monthDayOnly,
                       int balanceDecimals = 0);

// A typed date of the date dialog as a Western yyyymmdd (or mmdd for four
// digits); 0 when it is no date. Six digits are an era date: the current era
// while that gives a year up to `thisYear` + 1 on or after its first day,
// else 平成.
int enteredDate(const QString &digits, const EraSettings &era, int thisYear);

struct AllAccountOptions
{
    bool westernYears = true; // page flag 1 '0'
    bool monthDayOnly = false;
    int receiptsDecimals = 0, paymentsDecimals = 0;
    bool separators = true;
    EraSettings era;
};

// One row of totals per listed account with an amount: date (the month end of
// the last dated row), code, name, receipts and payments. A row naming an
// account the list lacks refuses the table; `unknown` gets one message per
// such row.
ViewResult allAccountSummary(const ViewRowList &rows, const ColumnMap &columns, const QList<AccountEntry> &accounts,
                             const AllAccountOptions &options, QStringList *unknown = nullptr);

// Messages.
QString accountNotFoundMessage(const QString &name);
QString textNotFoundMessage(const QString &text);
inline const QString kDateNotFoundMessage = QStringLiteral("集計できませんでした。指定年月日を変更して下さい。");
inline const QString kSearchNotFoundMessage = QStringLiteral("見つかりませんでした。");
inline const QString kWrongAccountMessage = QStringLiteral("科目が間違っているので中止します。");
QString unknownAccountMessage(int row, const QString &name);

} // namespace cashbook
