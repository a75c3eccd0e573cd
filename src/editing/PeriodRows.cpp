/*
 * Builds the closing-period rows of the ledger: carry-forward rows, pairs of period total and
 * cumulative rows, and the rows that end one printed page and open the next. The three
 * row-inserting commands first check their room against kMaxLedgerRows. Only then do they call
 * ctx.beforeChange once and make every edit inside one bulk change, so a refused command leaves
 * the table and the undo snapshot alone. Dates travel as eight-digit year codes and become date
 * cells through dateCellForYearCode under the era and month-day modes. Helpers also fill row 1's
 * receipts and derive rows per page from a frame height.
 */
#include "editing/PeriodRows.h"

#include "editing/CursorMoves.h"
#include "editing/RowOperations.h"
#include "ledger/CellShading.h"
#include "ledger/GridNumber.h"

#include <QDate>

namespace cashbook {

namespace {

QString yearCodeOf(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd"));
}

QDate dateOfYearCode(const QString &code)
{
    // A malformed code, or digits naming no real day, gives an invalid QDate, which callers test
    // with isValid.
    if (!isValidYearCode(code))
        return {};
    return QDate(code.left(4).toInt(), code.mid(4, 2).toInt(), code.mid(6, 2).toInt());
}

struct CarryForwardTexts
{
    QString description;
    QString mark;
};

// Day is also the fallback for any value outside the enum.
CarryForwardTexts textsOf(CarryForward kind)
{
    switch (kind) {
    case CarryForward::Year:
        return {QStringLiteral("前年度繰越"), rowkind::NKR};
    case CarryForward::Month:
        return {QStringLiteral("前月繰越"), rowkind::TKR};
    case CarryForward::Day:
        break;
    }
    return {QStringLiteral("前日繰越"), rowkind::HKR};
}

// Row 1's empty receipts take its balance, or the carried amounts come out wrong.
void makeRow1Receipts(LedgerTable &table, const ColumnMap &columns, const QString &why, QStringList &messages)
{
    // Nothing happens when either column is missing, row 1 is absent, its receipts already hold
    // text or its balance is empty. Otherwise the balance text is copied as it stands, and the
    // message names the title row's wnk cell.
    const int wnk = columns.wnk(), wzk = columns.wzk();
    if (wnk < 1 || wzk < 1 || table.rowCount() < 2 || !table.cell(wnk, 1).isEmpty() || table.cell(wzk, 1).isEmpty())
        return;
    table.setCell(wnk, 1, table.cell(wzk, 1));
    messages << QStringLiteral("１行目の") + table.cell(wnk, 0) + QStringLiteral(" を自動作成しました。\r") + why;
}

const QString kCarryWhy = QStringLiteral("これが無いと繰越金額が正しく計算されません。");
const QString kTotalWhy = QStringLiteral("これが無いと月次累計が正しく計算されません。");

void runBeforeChange(const PeriodContext &ctx)
{
    if (ctx.beforeChange)
        ctx.beforeChange();
}

// The date and year code of a carry-forward row by the rule for the cursor:
// the first of the month of `datedRow` (0: none, today's month).
std::pair<QString, QString> carryForwardDate(const LedgerTable &table, const ColumnMap &columns, int datedRow,
                                             const PeriodContext &ctx)
{
    const DateModes &m = ctx.modes;
    // With no dated row, today's date text is cut to its year-month prefix plus "01" (6 characters
    // in era form, 8 otherwise). It is then shortened to "mm.01" in month-day mode, and the year
    // code is day 1 of today's month.
    if (datedRow <= 0) {
        const QString today = todayDateText(m.era, false, ctx.today, ctx.era);
        QString text = m.era ? today.left(6) + QStringLiteral("01") : today.left(8) + QStringLiteral("01");
        if (m.monthDayOnly)
            text = text.mid(m.era ? 3 : 5);
        return {text, yearCodeOf(QDate(ctx.today.year, ctx.today.month, 1))};
    }
    const QString &date = table.cell(columns.wmd(), datedRow);
    // Keeps the dated row's prefix up to the month and sets the day to 01; in month-day mode the
    // first three characters "mm." are kept.
    const QString text = m.monthDayOnly ? date.left(3) + QStringLiteral("01")
                                        : date.left(m.era ? 6 : 8) + QStringLiteral("01");
    // The dated row's year code says which month it is, whatever the year box holds.
    const QString &code = table.cell(columns.wym(), datedRow);
    // Otherwise the code is built from the date text and the year box; a failure leaves the code
    // empty.
    if (isValidYearCode(code))
        return {text, code.left(6) + QStringLiteral("01")};
    return {text, buildYearCode(text, ctx.yearBox, m, ctx.eraBox, ctx.era).value_or(QString())};
}

// Writes the carry-forward cells into the (empty) row `row`.
void fillCarryForwardRow(LedgerTable &table, const ColumnMap &columns, int row, CarryForward kind,
                         const std::pair<QString, QString> &date, const PeriodContext &ctx)
{
    const CarryForwardTexts texts = textsOf(kind);
    table.setCell(columns.wtn(), row, texts.description);
    table.setCell(columns.wmd(), row, date.first);
    table.setCell(columns.wym(), row, date.second);
    // The balance is preset to 10,000 units in the wzk column's format.
    table.setCell(columns.wzk(), row, formatAmountForColumn(ctx.balanceFormat, Amount::fromUnits(10000)));
    table.setCell(columns.wmk(), row, texts.mark);
}

// The date of a period total ending at `row`: a daily total is dated by the
// calendar picker's date; a monthly total by the last day of the month of the
// nearest year code at or above it (empty when there is none).
QString periodTotalYearCode(const LedgerTable &table, const ColumnMap &columns, int row, Period period,
                            const PickerDate &picker)
{
    // A picker date that is no real day gives an empty code, and so an empty date.
    if (period == Period::Day) {
        const QDate day(picker.year, picker.month, picker.day);
        return day.isValid() ? yearCodeOf(day) : QString();
    }
    // Searches upward from the row, capped at the table's last row, down to row 1; the first valid
    // code wins and its day becomes the month's last, so day 12 of a 30-day month becomes day 30.
    for (int r = qMin(row, table.rowCount() - 1); r >= 1; --r) {
        const QDate d = dateOfYearCode(table.cell(columns.wym(), r));
        if (!d.isValid())
            continue;
        return yearCodeOf(QDate(d.year(), d.month(), d.daysInMonth()));
    }
    return {};
}

// Inserts the total and cumulative rows at `at` (room already checked).
void writePeriodTotalRows(LedgerTable &table, const ColumnMap &columns, int at, Period period,
                          const PeriodContext &ctx, QStringList &messages)
{
    // The code is found before the insert, so the search starts at the row now at `at`, which the
    // insert then pushes down.
    const QString code = periodTotalYearCode(table, columns, at, period, ctx.today);
    const QString date = code.isEmpty() ? QString() : dateCellForYearCode(code, ctx.modes, ctx.era);
    // Row 1's receipts are made only when a date was found; otherwise the pair is written undated.
    if (!code.isEmpty())
        makeRow1Receipts(table, columns, kTotalWhy, messages);
    (void)insertEmptyRows(table, at, 2);
    const bool daily = period == Period::Day;
    table.setCell(columns.wtn(), at, daily ? kDailyTotalText : kMonthlyTotalText);
    table.setCell(columns.wtn(), at + 1, daily ? kDailyCumulativeText : kMonthlyCumulativeText);
    // Both rows share date and code; only the description and mark tell them apart.
    for (int r : {at, at + 1}) {
        table.setCell(columns.wmd(), r, date);
        table.setCell(columns.wym(), r, code);
    }
    table.setCell(columns.wmk(), at, rowkind::TGK);
    table.setCell(columns.wmk(), at + 1, rowkind::TRK);
}

} // namespace

CarryForward carryForwardForClosing(QChar closing)
{
    if (closing == u'0')
        return CarryForward::Year;
    if (closing == u'1')
        return CarryForward::Month;
    return CarryForward::Day;
}

QString dateCellForYearCode(const QString &yearCode, const DateModes &modes, const EraSettings &era)
{
    if (!isValidYearCode(yearCode))
        return {};
    // The month-day part is always "mm.dd"; the full form puts the four-digit year and a dot
    // before it.
    const QString monthDay = yearCode.mid(4, 2) + u'.' + yearCode.mid(6, 2);
    if (modes.monthDayOnly)
        return monthDay;
    const int year = yearCode.left(4).toInt();
    if (!modes.era)
        return yearCode.left(4) + u'.' + monthDay;
    // Codes earlier than era.jpToday count from kHeiseiBase, the rest from era.jpSeireki, printed
    // as two digits.
    const int base = yearCodeNumber(yearCode) < era.jpToday ? kHeiseiBase : era.jpSeireki;
    return twoDigits(year - base) + u'.' + monthDay;
}

PeriodOutcome insertCarryForwardRow(LedgerTable &table, const ColumnMap &columns, int cursorRow, CarryForward kind,
                                    const PeriodContext &ctx)
{
    PeriodOutcome out;
    // A title-only table, or a cursor above row 1, fails with no message.
    if (table.rowCount() <= 1 || cursorRow < 1) {
        out.result = Result::failure();
        return out;
    }
    // One more row must fit, so a ledger already holding 9,999 rows is refused.
    if (table.rowCount() - 1 + 1 > kMaxLedgerRows) {
        out.result = Result::failure(kRowLimitMessage, MsgKind::Warning);
        return out;
    }
    // A cursor past the end is clamped to the last row.
    cursorRow = qMin(cursorRow, table.rowCount() - 1);
    int dated = 0;
    // The first dated row at or below the cursor, found before the insert; the insert moves it one
    // row down, hence dated + 1 below.
    for (int r = cursorRow; r < table.rowCount(); ++r) {
        if (!table.cell(columns.wmd(), r).isEmpty()) {
            dated = r;
            break;
        }
    }
    // The snapshot is taken only after every refusal check has passed.
    runBeforeChange(ctx);
    table.beginBulkChange();
    (void)insertEmptyRows(table, cursorRow, 1);
    const auto date = carryForwardDate(table, columns, dated > 0 ? dated + 1 : 0, ctx);
    fillCarryForwardRow(table, columns, cursorRow, kind, date, ctx);
    // Runs after the fill, so a carry-forward row inserted at row 1 may have its receipts filled
    // from the preset balance.
    makeRow1Receipts(table, columns, kCarryWhy, out.messages);
    table.endBulkChange();
    out.row = cursorRow;
    out.rowsAdded = 1;
    return out;
}

PeriodOutcome insertPeriodTotalRows(LedgerTable &table, const ColumnMap &columns, int cursorRow, Period period,
                                    const PeriodContext &ctx)
{
    PeriodOutcome out;
    if (table.rowCount() <= 1 || cursorRow < 1) {
        out.result = Result::failure();
        return out;
    }
    cursorRow = qMin(cursorRow, table.rowCount() - 1);
    // Totals go only on an undated row, such as a blank row at a month's end.
    if (!table.cell(columns.wmd(), cursorRow).isEmpty()) {
        out.result = Result::failure(kPeriodTotalOnDatedRowMessage, MsgKind::Warning);
        return out;
    }
    // Both new rows must fit under the limit.
    if (table.rowCount() - 1 + 2 > kMaxLedgerRows) {
        out.result = Result::failure(kRowLimitMessage, MsgKind::Warning);
        return out;
    }
    runBeforeChange(ctx);
    table.beginBulkChange();
    writePeriodTotalRows(table, columns, cursorRow, period, ctx, out.messages);
    table.endBulkChange();
    out.row = cursorRow;
    out.rowsAdded = 2;
    return out;
}

PeriodOutcome makeNextPeriodPage(LedgerTable &table, const ColumnMap &columns, QChar closing, int rowsPerPage,
                                 const PeriodContext &ctx)
{
    PeriodOutcome out;
    // Yearly closing has no next page and is refused with an information message before anything
    // else is checked.
    if (closing == u'0') {
        out.result = Result::failure(kNewPageYearlyMessage, MsgKind::Information);
        return out;
    }
    if (table.rowCount() <= 1) {
        out.result = Result::failure();
        return out;
    }
    const Period period = closing == u'1' ? Period::Month : Period::Day;
    const CarryForward carry = period == Period::Month ? CarryForward::Month : CarryForward::Day;

    int lastDated = 0;
    // lastDated stays 0 when no row has a date; L is then 1.
    for (int r = table.rowCount() - 1; r >= 1; --r) {
        if (!table.cell(columns.wmd(), r).isEmpty()) {
            lastDated = r;
            break;
        }
    }
    const int L = lastDated + 1;
    // When the row just above L is already a TRK or TGK row, the totals are not written again;
    // with L 1 this reads the title row.
    const QString &above = table.cell(columns.wmk(), L - 1);
    const bool addTotals = above != rowkind::TRK && above != rowkind::TGK;
    // When the last dated row is the table's final row, one row is appended so that row L exists.
    const int grow = qMax(0, L + 1 - table.rowCount());
    // firstFree is the first row after the totals: L + 2 when the pair goes in at L, L when it
    // already exists.
    const int firstFree = addTotals ? L + 2 : L;

    // The last row of the printed page the totals end on; the carry-forward
    // row opens the next page.
    int k = firstFree - 1;
    // Page ends are rows (N − 1)p + 1, as in pageIndicatorText. Example: N 20 and L 30 give ends
    // 20 and 39, and 39 is the first at or beyond 31, so k is 39 and the carry-forward row is 40.
    if (rowsPerPage >= 2) {
        k = 0;
        for (int p = 1; (rowsPerPage - 1) * p + 1 <= kMaxLedgerRows; ++p) {
            const int end = (rowsPerPage - 1) * p + 1;
            if (end >= L + 1) {
                k = end;
                break;
            }
        }
        // No page end fits within the row limit.
        if (k == 0) {
            out.result = Result::failure(kRowLimitMessage, MsgKind::Warning);
            return out;
        }
    }
    // padding puts the carry-forward row on k + 1; in the example, firstFree 32 gives 8 empty
    // rows.
    const int padding = qMax(0, k + 1 - firstFree);
    // What follows the carry-forward row: the rows that were below the last
    // dated row; an entry row is added when the first of them is not empty.
    bool tailStartsEmpty = true;
    // Row L is read before any insert; when there is no row L, the tail counts as empty.
    for (int c = 1; L < table.rowCount() && c < table.columnCount(); ++c)
        tailStartsEmpty = tailStartsEmpty && table.cell(c, L).isEmpty();
    // A non-empty tail gets two empty rows after the carry-forward row.
    const int entryRows = tailStartsEmpty ? 0 : 2;
    // Example: 0 grown + 2 totals + 8 padding + 1 carry-forward + 0 entry rows = 11, checked
    // against the limit before beforeChange runs.
    const int added = grow + (addTotals ? 2 : 0) + padding + 1 + entryRows;
    if (table.rowCount() - 1 + added > kMaxLedgerRows) {
        out.result = Result::failure(kRowLimitMessage, MsgKind::Warning);
        return out;
    }

    runBeforeChange(ctx);
    table.beginBulkChange();
    // The appended rows are numbered from the old end onward.
    if (grow > 0) {
        const int old = table.rowCount();
        table.setRowCount(old + grow);
        renumberRowsFrom(table, old);
    }
    if (addTotals)
        writePeriodTotalRows(table, columns, L, period, ctx, out.messages);
    if (padding > 0)
        (void)insertEmptyRows(table, firstFree, padding);
    // After totals and padding, rows up to k fill the page exactly, so k + 1 opens the next one.
    const int carryRow = k + 1;
    (void)insertEmptyRows(table, carryRow, 1);
    if (entryRows > 0)
        (void)insertEmptyRows(table, carryRow + 1, entryRows);

    // The carry-forward row opens the next period: the day after the total
    // (daily) or the first day of the following month (monthly).
    const int totalRow = addTotals ? L : L - 1;
    // When the totals already existed, the code is read from row L − 1, the existing total row.
    const QDate total = dateOfYearCode(table.cell(columns.wym(), totalRow));
    std::pair<QString, QString> date;
    if (total.isValid()) {
        // Daily: the next day; monthly: day 1 of the next month. QDate rolls over month and year
        // ends.
        const QDate next = period == Period::Day ? total.addDays(1) : QDate(total.year(), total.month(), 1).addMonths(1);
        date.second = yearCodeOf(next);
        date.first = dateCellForYearCode(date.second, ctx.modes, ctx.era);
    } else {
        // With no valid code, the date falls back to today's month, as in the carry-forward
        // command when no row is dated.
        date = carryForwardDate(table, columns, 0, ctx);
    }
    fillCarryForwardRow(table, columns, carryRow, carry, date, ctx);
    makeRow1Receipts(table, columns, kCarryWhy, out.messages);
    table.endBulkChange();
    // The cursor goes to the row just after the carry-forward row.
    out.row = carryRow + 1;
    out.rowsAdded = added;
    return out;
}

int rowsPerPageFromFrame(int frameHeight, int rowPixels, qint64 dpiScale, QChar lastPrintedRowFlag)
{
    // dpiScale is divided by 10000 after multiplying by 4, truncating to whole pixels. Example:
    // frame 600, row 18, scale 12500 give step 5 + 18 = 23 and 26 rows, or 27 with flag '0'.
    const int step = int(4 * dpiScale / 10000) + rowPixels;
    // A zero or negative step or frame gives 0, which makeNextPeriodPage treats as fewer than two
    // rows per page.
    if (step <= 0 || frameHeight <= 0)
        return 0;
    return frameHeight / step + (lastPrintedRowFlag == u'0' ? 1 : 0);
}

void applyClosingPeriod(LedgerTable &table, const ColumnMap &columns, QChar closing, bool sortedView,
                        CalculationState &state)
{
    (void)markFirstRowCarryForward(table, columns, closing, sortedView);
    // Yearly closing turns period totals off; every other flag turns them on.
    state.usesPeriodTotals = closing != u'0';
}

void clearCarryForwardAmounts(LedgerTable &table, const ColumnMap &columns)
{
    table.beginBulkChange();
    // Only TKR rows are cleared; NKR and HKR rows keep their amounts.
    for (int r = 1; r < table.rowCount(); ++r) {
        if (table.cell(columns.wmk(), r) == rowkind::TKR) {
            table.setCell(columns.wnk(), r, QString());
            table.setCell(columns.wsk(), r, QString());
        }
    }
    table.endBulkChange();
}

} // namespace cashbook
