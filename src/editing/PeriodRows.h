#pragma once

#include "calendar/DateEntry.h"
#include "ledger/BalanceCalculation.h"
#include "ledger/ColumnKeys.h"
#include "ledger/GridColumnFormats.h"
#include "ledger/LedgerTable.h"
#include "util/Result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace cashbook {

inline const QString kPeriodTotalOnDatedRowMessage =
    QStringLiteral("現在行ではできません。\r月末の空白行にカーソルを移動してください。");
inline const QString kNewPageYearlyMessage = QStringLiteral("年締では利用できません。");

inline const QString kMonthlyTotalText = QStringLiteral("*** 月次計   ***");
inline const QString kMonthlyCumulativeText = QStringLiteral("*** 月次累計 ***");
inline const QString kDailyTotalText = QStringLiteral("*** 日次計   ***");
inline const QString kDailyCumulativeText = QStringLiteral("*** 日次累計 ***");

// The carry-forward rows: from the previous year, month or day.
enum class CarryForward { Year, Month, Day };
// The period totals: a month's or a day's.
enum class Period { Month, Day };

// Page flag 2: '0' yearly, '1' monthly, anything else daily.
CarryForward carryForwardForClosing(QChar closing);

// What the period commands read besides the ledger.
struct PeriodContext
{
    DateModes modes;
    EraSettings era;
    PickerDate today;
    QString yearBox;                 // the year of "mm.dd" dates without a year code below them
    EraBox eraBox = EraBox::Reiwa;
    ColumnFormat balanceFormat;      // the wzk column's
    // Runs once, just before the first change (the undo snapshot): a refused
    // command changes nothing and takes no snapshot.
    std::function<void()> beforeChange;
};

struct [[nodiscard]] PeriodOutcome
{
    Result result = Result::success();
    int row = 0;          // where the cursor goes
    int rowsAdded = 0;
    // Information for the user in the order it arose (row 1's receipts made).
    QStringList messages;
};

// The date cell of a year code in the ledger's calendar: "yyyy.mm.dd", the
// era form "ee.mm.dd" (years before the new era's first day counted from
// 1988, later ones from its year 0) or "mm.dd".
QString dateCellForYearCode(const QString &yearCode, const DateModes &modes, const EraSettings &era);

// 前年度繰越 / 前月繰越 / 前日繰越 at the cursor row: an inserted row with the
// description, the first day of the month of the first dated row at or below
// the cursor (of today's month when there is none), its year code, the
// balance preset to 10,000 and the row kind. Row 1's empty receipts take row
// 1's balance.
PeriodOutcome insertCarryForwardRow(LedgerTable &table, const ColumnMap &columns, int cursorRow, CarryForward kind,
                                    const PeriodContext &ctx);

// 月の合計・累計 / 日の合計・累計 at the cursor row, whose date must be empty:
// the total row (TGK) and the cumulative row (TRK), dated the last day of the
// month (monthly) or the day (daily) of the nearest year code at or above the
// cursor.
PeriodOutcome insertPeriodTotalRows(LedgerTable &table, const ColumnMap &columns, int cursorRow, Period period,
                                    const PeriodContext &ctx);

// 次月の新ページを作成: below the last dated row the period total of the
// closing period (unless a total or cumulative row already ends it), empty
// rows to the end of the printed page, and on the next page's first row the
// carry-forward row, dated the first day of the next month (monthly) or the
// next day (daily). No row is removed: rows below the last dated row follow
// the carry-forward row. With fewer than two rows per page the carry-forward
// row follows the totals directly. The cursor goes to the row after it.
PeriodOutcome makeNextPeriodPage(LedgerTable &table, const ColumnMap &columns, QChar closing, int rowsPerPage,
                                 const PeriodContext &ctx);

// Rows per printed page from the height of the layout's main table frame:
// trunc(height / (trunc(4 × scale) + row pixels)), plus 1 when page flag 14
// is '0'.
int rowsPerPageFromFrame(int frameHeight, int rowPixels, qint64 dpiScale, QChar lastPrintedRowFlag);

// A new closing period (the detailed settings): row 1, when it has a
// description, takes the period's carry-forward code ("X" appended while a
// sorted view is shown), and period totals are in use unless the ledger
// closes yearly.
void applyClosingPeriod(LedgerTable &table, const ColumnMap &columns, QChar closing, bool sortedView,
                        CalculationState &state);
// Page flag 5 changed: every TKR row loses its receipts and payments.
void clearCarryForwardAmounts(LedgerTable &table, const ColumnMap &columns);

} // namespace cashbook
