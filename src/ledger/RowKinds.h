#pragma once

#include <QChar>
#include <QStringView>

namespace cashbook {

// What the mark cell (`wmk`) makes of a row. This is the one reading of the
// row-kind codes: the balance calculation, the print's pages and totals, the
// print's rule colours and the screen's row colours all ask it, so a code
// such as a sorted view's "NKRX" means the same everywhere.
enum class RowKind : quint8 {
    Entry,              // an empty mark, a link mark, anything else
    YearCarry,          // NKR 前年度繰越
    MonthCarry,         // TKR 前月繰越
    DayCarry,           // HKR 前日繰越
    Subtotal,           // SK
    AccountSubtotal,    // KSK
    SubAccountSubtotal, // SSK
    PeriodTotal,        // TGK
    PeriodCumulative,   // TRK
    GrandTotal,         // NGK
};

struct RowMark
{
    RowKind kind = RowKind::Entry;
    // NKRX, TKRX, HKRX: row 1 of a sorted view, the same row as its carry-forward.
    bool viewCopy = false;
    // "KR" from the second character.
    bool carryForward = false;

    bool isSpecial() const { return kind != RowKind::Entry; }
    bool isCarry() const { return kind == RowKind::YearCarry || kind == RowKind::MonthCarry || kind == RowKind::DayCarry; }
    // Subtotal, account and sub-account subtotal, period total, cumulative, grand total.
    bool isTotal() const { return isSpecial() && !isCarry(); }
    // The month carry-forward of the ledger itself (not a view's copy), which the calculation fills.
    bool isLedgerMonthCarry() const { return kind == RowKind::MonthCarry && !viewCopy; }
};

RowMark readRowMark(QStringView cell);

// Whether a row's receipts and payments are added into the grand total row.
// `autoCarryFlag` is page flag 5: a month carry-forward's amounts count only
// in row 1 with '0' and never with '1'. The printed page totals add the same
// rows, so the carried totals of the last page reach the grand total.
bool countsIntoGrandTotal(const RowMark &mark, int row, QChar autoCarryFlag);

// The row colour number (1–9 of the colour list `selLineColor`) a mark cell
// asks for: 1 year and 2 month carry-forward, 3 grand total, 4 subtotal,
// 5 period total, 6 cumulative, 7 "預済" and 8 "払済" link marks, 9 account
// subtotal; 0 for none.
int rowColourIndex(QStringView cell);

} // namespace cashbook
