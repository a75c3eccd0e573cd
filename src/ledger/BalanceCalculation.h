#pragma once

#include "ledger/ColumnKeys.h"
#include "util/Amount.h"

#include <QString>
#include <QStringList>

namespace cashbook {

class LedgerTable;

// How the calculation writes the numbers of one amount column.
struct AmountCellFormat
{
    int decimals = 0;       // 0..4; results are rounded half away from zero to these
    bool separators = true; // thousands separators
    bool showZero = false;  // a zero is written as "0" rather than left empty
};

// The three amount columns the calculation reads and writes.
struct BalanceFormats
{
    AmountCellFormat receipts; // wnk
    AmountCellFormat payments; // wsk
    AmountCellFormat balance;  // wzk

    // The formats a ledger gets when it is opened: separators on, zeros hidden,
    // two decimal places when the ledger allows decimals (page flag 9 '1').
    static BalanceFormats forPageList(const QString &pageList);
};

// What the grid shows at the moment; decides whether balances are hidden and
// whether row 1's balance is an opening balance.
enum class LedgerView {
    Ledger,             // the ledger rows, also the date and column sorts
    AccountSort,        // 科目別 / 補助科目別 / 連結・科目別並べ替え
    AccountSummary,     // 科目別集計
    DescriptionSummary, // 摘要別集計
    ClientSummary,      // 顧客別集計
    AllAccountSummary,  // 全科目集計
    DateSummary,        // 年月日別集計
};

// Subtotal rows the account-sorted mode inserts.
enum class SubtotalMode {
    None,       // normal mode
    Account,    // "*** 小計 ***" (KSK) after each account
    SubAccount, // also "*** 細計 ***" (SSK) after each sub-account group within an account
};

struct CalculationOptions
{
    SubtotalMode subtotals = SubtotalMode::None; // kmkflg
    // downk: kept for the callers of the incremental run. The full pass is
    // linear and always gives the same grid, so it is what runs.
    bool incremental = false;
    // allshow (and this window did not fill the clipboard last): every counted
    // receipt and payment cell is written again in its column's format.
    bool allShow = false;
    LedgerView view = LedgerView::Ledger;
    // The grid's cursor row; nothing is calculated while it is on the last row.
    int currentRow = -1;
};

// Kept by the main window between runs.
struct CalculationState
{
    // The ledger uses period totals; reset when a ledger is opened, set by the
    // period-total commands, the settings and by runs that meet a TGK row in a
    // monthly or daily closed ledger.
    bool usesPeriodTotals = false;
    // The missing-period-total message was given in the current run (cleared
    // at the start of each run, so it appears at most once per run).
    bool missingTotalReported = false;
    // Running balance after the last walked row of the last successful run.
    Amount lastBalance;
};

struct [[nodiscard]] CalculationResult
{
    bool ran = false;    // false: nothing to calculate (one row, cursor on the last row, no amount columns)
    bool failed = false; // the grid is unchanged and failureMessage tells the row
    QString failureMessage;
    // Messages for the user in the order they arose: the missing-period-total
    // message (warning) and the 2,000,000,000 warning.
    QStringList messages;
    // The totals bar: receipts, payments and balance cells of the last row.
    QString barReceipts, barPayments, barBalance;
    // The last row's balance without separators (a deposit book's closing balance).
    QString closingBalance;
};

// Recalculates the running balance, every special row, the account subtotals
// of the account-sorted mode and the grand total row (appended when missing).
// Everything is computed before the grid is touched: a failed run leaves it
// unchanged. Running it again on its own result changes nothing.
CalculationResult recalculate(LedgerTable &table, const ColumnMap &columns, const BalanceFormats &formats,
                            const QString &pageList, const QString &comList,
                            const CalculationOptions &options, CalculationState &state);

// The page flag string of a new ledger, used for a missing or short one.
inline const QString kNewLedgerPageList = QStringLiteral("110000010000020000001000000000000000");

// Texts the calculation writes and shows.
inline const QString kSubtotalRowText = QStringLiteral("*** 小計 ***");
inline const QString kSubAccountRowText = QStringLiteral("*** 細計 ***");
inline const QString kGrandTotalRowText = QStringLiteral("***** 合   計 *****");
inline const QString kOverTwoBillionMessage =
    QStringLiteral("金額が２０億を越えました。「現金出納帳VQ」は２０億以内でご利用下さい。");
QString missingPeriodTotalMessage(int rowNumber);
QString calculationFailedMessage(int row);

} // namespace cashbook
