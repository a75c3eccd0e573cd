/*
 * Reads the mark cell of a ledger row into a RowMark, then uses it to decide whether a row counts
 * into the grand total and which row colour it takes. readRowMark is the parser, matching codes
 * exactly after trimming. countsIntoGrandTotal works from a RowMark already read, and
 * rowColourIndex reads the cell itself after checking the link marks, so a code added to the table
 * there reaches both.
 */
#include "ledger/RowKinds.h"

namespace cashbook {

RowMark readRowMark(QStringView cell)
{
    RowMark m;
    const QStringView t = cell.trimmed();
    if (t.isEmpty())
        return m;
    // Set for any mark with "KR" at the second and third characters, whether or not the code is in
    // the table: "XKRZ" sets it while the kind stays Entry.
    m.carryForward = t.size() >= 3 && t.at(1) == QLatin1Char('K') && t.at(2) == QLatin1Char('R');
    struct Code
    {
        const char16_t *code;
        RowKind kind;
    };
    static constexpr Code codes[] = {
        {u"NKR", RowKind::YearCarry},       {u"TKR", RowKind::MonthCarry},  {u"HKR", RowKind::DayCarry},
        {u"SK", RowKind::Subtotal},         {u"KSK", RowKind::AccountSubtotal},
        {u"SSK", RowKind::SubAccountSubtotal}, {u"TGK", RowKind::PeriodTotal},
        {u"TRK", RowKind::PeriodCumulative}, {u"NGK", RowKind::GrandTotal},
    };
    // The match is exact after trimming: " TKR " matches, but "tkr" and "TKR1" do not.
    for (const Code &c : codes) {
        const QStringView code(c.code);
        if (t == code) {
            m.kind = c.kind;
            return m;
        }
    }
    // A sorted view's row 1: the carry-forward code followed by "X".
    if (t.size() == 4 && t.at(3) == QLatin1Char('X')) {
        const QStringView head = t.left(3);
        for (const Code &c : codes) {
            if (head == QStringView(c.code) && (c.kind == RowKind::YearCarry || c.kind == RowKind::MonthCarry || c.kind == RowKind::DayCarry)) {
                m.kind = c.kind;
                m.viewCopy = true;
                return m;
            }
        }
    }
    return m;
}

bool countsIntoGrandTotal(const RowMark &mark, int row, QChar autoCarryFlag)
{
    if (mark.isTotal())
        return false;
    // Traced for a ledger month carry: with flag '1' it never counts, with '0' it counts only in
    // row 1, and with any other flag value it always counts.
    if (mark.isLedgerMonthCarry())
        return autoCarryFlag != QLatin1Char('1') && (autoCarryFlag != QLatin1Char('0') || row == 1);
    return true;
}

int rowColourIndex(QStringView cell)
{
    const QStringView t = cell.trimmed();
    // The link marks are checked by prefix before the codes are read, so a mark starting with "預済"
    // and followed by other text still gives 7.
    if (t.startsWith(QStringView(u"預済")))
        return 7;
    if (t.startsWith(QStringView(u"払済")))
        return 8;
    // SubAccountSubtotal and DayCarry fall to 0. A view copy such as "TKRX" takes the same colour
    // as "TKR".
    switch (readRowMark(t).kind) {
    case RowKind::YearCarry: return 1;
    case RowKind::MonthCarry: return 2;
    case RowKind::GrandTotal: return 3;
    case RowKind::Subtotal: return 4;
    case RowKind::PeriodTotal: return 5;
    case RowKind::PeriodCumulative: return 6;
    case RowKind::AccountSubtotal: return 9;
    default: return 0;
    }
}

} // namespace cashbook
