/*
 * Tests the period functions: dates for year codes, monthly or daily total rows, carry-forward
 * rows, the next period's page, and changes of the closing period. Each ledger has titles in row 0
 * and ends with the grand total row marked NGK, and each dated row holds a date in wmd and an
 * eight-digit year code in wym. A PeriodContext carries the calendar modes, the era settings, the
 * picker's date, the year box and the balance format. It also has a beforeChange callback, which
 * the tests count to see one snapshot on success and none on a refusal.
 */
#include "editing/PeriodRows.h"

#include "ledger/BalanceCalculation.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
const ColumnMap kCols{kKeys};

// date goes to wmd and code to wym; description, receipts and mark fill wtn, wnk and wmk.
struct Row
{
    QString date, code, description, receipts, mark;
};

// Titles in row 0 ("収入" over the receipts), the rows, then the grand total row.
LedgerTable ledger(const QList<Row> &rows)
{
    // The two extra rows are the title row and the grand total row.
    LedgerTable t(int(kKeys.size()), int(rows.size()) + 2);
    t.setRow(0, {"No", "年月日", "科目コード", "科目", "摘要", "収入", "支出", "残高", "マーク", "西暦"});
    for (int r = 1; r <= rows.size(); ++r) {
        const Row &row = rows.at(r - 1);
        t.setRow(r, {QString::number(r), row.date, {}, {}, row.description, row.receipts, {}, {}, row.mark, row.code});
    }
    const int last = int(rows.size()) + 1;
    t.setRow(last, {QString::number(last), {}, {}, {}, kGrandTotalRowText, {}, {}, {}, "NGK", {}});
    return t;
}

// By the expected dates, the era year is the western year − 2018, so 2024 is 06 and 2026 is 08; a
// code from 20190501 on starts at 01, while 20190430 still shows 31.
PeriodContext context(bool era = false, bool monthDayOnly = false)
{
    PeriodContext ctx;
    ctx.modes.era = era;
    ctx.modes.monthDayOnly = monthDayOnly;
    ctx.era.jpToday = 20190501;
    ctx.era.jpSeireki = 2018;
    ctx.today = PickerDate{2026, 5, 20};
    ctx.yearBox = era ? "08" : "2026";
    ctx.balanceFormat.number = true;
    ctx.balanceFormat.comma = true;
    return ctx;
}

// date | description | balance | mark | year code of a row.
QString rowText(const LedgerTable &t, int r)
{
    return QStringList{t.cell(kCols.wmd(), r), t.cell(kCols.wtn(), r), t.cell(kCols.wzk(), r), t.cell(kCols.wmk(), r),
                       t.cell(kCols.wym(), r)}
        .join(u'|');
}

// Days stop at 28, so any count gives dates valid in every month; each row has receipts 100 and
// description e<i>.
QList<Row> datedRows(int count, const QString &month = "2024.03.", const QString &codeMonth = "202403")
{
    QList<Row> rows;
    for (int i = 1; i <= count; ++i) {
        const QString day = QStringLiteral("%1").arg(qMin(i, 28), 2, 10, QLatin1Char('0'));
        rows.append({month + day, codeMonth + day, QStringLiteral("e%1").arg(i), "100", {}});
    }
    return rows;
}

} // namespace

TEST(PeriodRows, DateCellsOfYearCodesInEachCalendar)
{
    const PeriodContext western = context(false), era = context(true), monthDay = context(true, true);
    // The same code gives yyyy.mm.dd, yy.mm.dd in era dates, or mm.dd when only month and day are
    // shown.
    EXPECT_EQ(dateCellForYearCode("20240229", western.modes, western.era), "2024.02.29");
    EXPECT_EQ(dateCellForYearCode("20190430", era.modes, era.era), "31.04.30");
    EXPECT_EQ(dateCellForYearCode("20190531", era.modes, era.era), "01.05.31");
    EXPECT_EQ(dateCellForYearCode("20190531", monthDay.modes, monthDay.era), "05.31");
    // A seven-digit code is no date and gives an empty cell.
    EXPECT_EQ(dateCellForYearCode("2019053", era.modes, era.era), "");
}

TEST(PeriodRows, PeriodTotalsCloseTheMonthOrTheDayOfTheNearestYearCode)
{
    struct Case
    {
        const char *name;
        QString code;
        bool era;
        bool monthDayOnly;
        Period period;
        QString total;      // the TGK row
        QString cumulative; // the TRK row
    };
    const QList<Case> cases = {
        {"leap February", "20240215", false, false, Period::Month, "2024.02.29|*** 月次計   ***||TGK|20240229",
         "2024.02.29|*** 月次累計 ***||TRK|20240229"},
        {"the last 平成 month", "20190415", true, false, Period::Month, "31.04.30|*** 月次計   ***||TGK|20190430",
         "31.04.30|*** 月次累計 ***||TRK|20190430"},
        {"the first 令和 month", "20190515", true, false, Period::Month, "01.05.31|*** 月次計   ***||TGK|20190531",
         "01.05.31|*** 月次累計 ***||TRK|20190531"},
        {"month and day only", "20241115", true, true, Period::Month, "11.30|*** 月次計   ***||TGK|20241130",
         "11.30|*** 月次累計 ***||TRK|20241130"},
        {"a day: the picker's date", "20240603", false, false, Period::Day, "2026.05.20|*** 日次計   ***||TGK|20260520",
         "2026.05.20|*** 日次累計 ***||TRK|20260520"},
    };
    for (const Case &c : cases) {
        // Row 2 carries the year code the total is dated from. The cursor is row 3, the first of
        // two empty rows, and the grand total sits at row 5.
        LedgerTable t = ledger({{"x", "20240101", "row1", "", "NKR"}, {"y", c.code, "entry", "500", {}}, {}, {}});
        // Month totals close on the last day of the code's month, the 29th in a leap February; Day
        // totals take the picker's date 2026.05.20 whatever the code.
        const PeriodOutcome out = insertPeriodTotalRows(t, kCols, 3, c.period, context(c.era, c.monthDayOnly));
        ASSERT_TRUE(out.result.succeeded()) << c.name;
        EXPECT_EQ(out.rowsAdded, 2) << c.name;
        EXPECT_EQ(rowText(t, 3), c.total) << c.name;
        EXPECT_EQ(rowText(t, 4), c.cumulative) << c.name;
        // Both rows go in at the cursor and push the empty rows down, so row 5 is the former row
        // 3.
        EXPECT_EQ(t.cell(kCols.wtn(), 5), "") << c.name;
        // Five rows plus two gives seven, so the grand total is now row 7, renumbered.
        EXPECT_EQ(t.cell(0, 7), "7") << c.name;
    }
}

TEST(PeriodRows, APeriodTotalOnADatedRowIsRefused)
{
    LedgerTable t = ledger(datedRows(3));
    const LedgerTable before = t;
    PeriodContext ctx = context();
    bool snapshot = false;
    ctx.beforeChange = [&snapshot] { snapshot = true; };
    // Row 2 holds a date, so the insert is refused before any change and beforeChange is never
    // called.
    const PeriodOutcome out = insertPeriodTotalRows(t, kCols, 2, Period::Month, ctx);
    EXPECT_EQ(out.result.message(), "現在行ではできません。\r月末の空白行にカーソルを移動してください。");
    EXPECT_EQ(t, before);
    EXPECT_FALSE(snapshot);
}

TEST(PeriodRows, CarryForwardRowsTakeTheFirstOfTheirMonth)
{
    struct Case
    {
        const char *name;
        CarryForward kind;
        bool era;
        bool monthDayOnly;
        QList<Row> rows;
        int cursor;
        QString row; // the inserted row
    };
    // Month, Day and Year carry rows get TKR, HKR and NKR. Each is dated the first of the month of
    // the next dated row below, or of the picker's month when there is none.
    const QList<Case> cases = {
        {"前月繰越 above an April entry", CarryForward::Month, false, false,
         {{"2024.03.31", "20240331", "e1", "100", {}}, {}, {"2024.04.03", "20240403", "e2", "100", {}}}, 2,
         "2024.04.01|前月繰越|10,000|TKR|20240401"},
        {"前日繰越 in era dates", CarryForward::Day, true, false,
         {{"06.03.31", "20240331", "e1", "100", {}}, {}, {"06.04.03", "20240403", "e2", "100", {}}}, 2,
         "06.04.01|前日繰越|10,000|HKR|20240401"},
        {"month and day only", CarryForward::Month, false, true,
         {{"03.31", "20240331", "e1", "100", {}}, {}, {"04.03", "20240403", "e2", "100", {}}}, 2,
         "04.01|前月繰越|10,000|TKR|20240401"},
        {"no dated row below: today's month", CarryForward::Year, false, false,
         {{"2024.03.31", "20240331", "e1", "100", {}}, {}}, 2, "2026.05.01|前年度繰越|10,000|NKR|20260501"},
        {"no dated row below in era dates", CarryForward::Month, true, false, {{"06.03.31", "20240331", "e1", "100", {}}, {}}, 2,
         "08.05.01|前月繰越|10,000|TKR|20260501"},
    };
    for (const Case &c : cases) {
        LedgerTable t = ledger(c.rows);
        const QString below = t.cell(kCols.wtn(), c.cursor);
        const PeriodOutcome out = insertCarryForwardRow(t, kCols, c.cursor, c.kind, context(c.era, c.monthDayOnly));
        ASSERT_TRUE(out.result.succeeded()) << c.name;
        EXPECT_EQ(out.row, c.cursor) << c.name;
        EXPECT_EQ(rowText(t, c.cursor), c.row) << c.name;
        // The row that was at the cursor moves down by one.
        EXPECT_EQ(t.cell(kCols.wtn(), c.cursor + 1), below) << c.name;
        EXPECT_TRUE(out.messages.isEmpty()) << c.name;
    }
}

TEST(PeriodRows, RowOneTakesItsBalanceAsReceiptsWhenTheyAreEmpty)
{
    LedgerTable t = ledger({{"2024.03.01", "20240301", "前月繰越", "", "TKR"}, {}, {}});
    // Row 1 is a carry row with a balance but no receipts; the insert copies the balance 50,000
    // into its receipts and reports this in a message.
    t.setCell(kCols.wzk(), 1, "50,000");
    const PeriodOutcome carry = insertCarryForwardRow(t, kCols, 2, CarryForward::Month, context());
    EXPECT_EQ(t.cell(kCols.wnk(), 1), "50,000");
    EXPECT_EQ(carry.messages,
              (QStringList{"１行目の収入 を自動作成しました。\rこれが無いと繰越金額が正しく計算されません。"}));

    LedgerTable totals = ledger({{"2024.03.01", "20240301", "前月繰越", "", "TKR"}, {}, {}});
    totals.setCell(kCols.wzk(), 1, "7");
    // A period total does the same, with a message naming the cumulative total.
    const PeriodOutcome total = insertPeriodTotalRows(totals, kCols, 2, Period::Month, context());
    EXPECT_EQ(total.messages,
              (QStringList{"１行目の収入 を自動作成しました。\rこれが無いと月次累計が正しく計算されません。"}));
}

TEST(PeriodRows, TheNewPageStartsOnTheNextPrintedPageAndKeepsEveryRow)
{
    // 20 dated March rows, an undated entry and two empty rows below them.
    QList<Row> rows = datedRows(20);
    rows.append({{}, {}, "日付なし", "300", {}});
    rows.append(Row{});
    rows.append(Row{});
    LedgerTable t = ledger(rows);
    int snapshots = 0;
    PeriodContext ctx = context();
    ctx.beforeChange = [&snapshots] { ++snapshots; };
    // Closing u'1' produces the monthly rows expected below, with 26 rows a page.
    const PeriodOutcome out = makeNextPeriodPage(t, kCols, u'1', 26, ctx);
    ASSERT_TRUE(out.result.succeeded());
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(rowText(t, 20), "2024.03.20|e20|||20240320");
    // The totals go right below the last dated row 20, dated the month's last day.
    EXPECT_EQ(rowText(t, 21), "2024.03.31|*** 月次計   ***||TGK|20240331");
    EXPECT_EQ(rowText(t, 22), "2024.03.31|*** 月次累計 ***||TRK|20240331");
    // Rows 23 to 26 are filler, so the carry row opens the next printed page.
    for (int r = 23; r <= 26; ++r)
        EXPECT_EQ(rowText(t, r), "||||") << r;
    // Page 2 starts at row 27 = (26 − 1) × 1 + 2.
    EXPECT_EQ(rowText(t, 27), "2024.04.01|前月繰越|10,000|TKR|20240401");
    // The rows that were below the last dated row follow, the undated entry
    // after two rows to type into.
    EXPECT_EQ(out.row, 28);
    EXPECT_EQ(rowText(t, 28), "||||");
    EXPECT_EQ(rowText(t, 29), "||||");
    EXPECT_EQ(rowText(t, 30), "|日付なし|||");
    EXPECT_EQ(t.cell(kCols.wnk(), 30), "300");
    EXPECT_EQ(t.cell(kCols.wmk(), t.rowCount() - 1), "NGK");
    // Title, 20 dated rows, 2 totals, 4 fillers, the carry row, 2 new rows to type into, the three
    // rows that were below the dated rows, and the grand total: 34 rows.
    EXPECT_EQ(t.rowCount(), 1 + 20 + 2 + 4 + 1 + 2 + 3 + 1);
    // Every row, moved or new, ends up renumbered.
    for (int r = 1; r < t.rowCount(); ++r)
        EXPECT_EQ(t.cell(0, r), QString::number(r));
}

TEST(PeriodRows, TheNewPageCarriesIntoTheNextDayOrMonth)
{
    struct Case
    {
        const char *name;
        QChar closing;
        QList<Row> rows;
        int rowsPerPage;
        int carryRow;
        QString carry;
    };
    // A December already closed by a TRK row on the 31st, with one empty row below it.
    QList<Row> closedMonth = datedRows(19, "2024.12.", "202412");
    closedMonth.append({"2024.12.31", "20241231", "*** 月次累計 ***", {}, "TRK"});
    closedMonth.append(Row{});
    // With 10 rows a page the carry row lands at (10 − 1) × 1 + 2 = 11; with page length 0 it
    // follows the two totals of three dated rows, at row 6.
    const QList<Case> cases = {
        // The daily total takes the picker's date (2026.05.20), the carry-forward the day after.
        {"a daily ledger", u'2', datedRows(3, "2024.02.", "202402") + QList<Row>{{}}, 10, 11,
         "2026.05.21|前日繰越|10,000|HKR|20260521"},
        {"the year turns after a closed December", u'1', closedMonth, 26, 27,
         "2025.01.01|前月繰越|10,000|TKR|20250101"},
        {"no page length: right after the totals", u'1', datedRows(3) + QList<Row>{{}}, 0, 6,
         "2024.04.01|前月繰越|10,000|TKR|20240401"},
    };
    for (const Case &c : cases) {
        LedgerTable t = ledger(c.rows);
        const PeriodOutcome out = makeNextPeriodPage(t, kCols, c.closing, c.rowsPerPage, context());
        ASSERT_TRUE(out.result.succeeded()) << c.name;
        EXPECT_EQ(rowText(t, c.carryRow), c.carry) << c.name;
        // The row returned is the one below the carry row, ready for typing.
        EXPECT_EQ(out.row, c.carryRow + 1) << c.name;
    }
    // The closed December got no second total.
    LedgerTable t = ledger(closedMonth);
    (void)makeNextPeriodPage(t, kCols, u'1', 26, context());
    // Row 21, the empty row after the TRK row, stays unmarked.
    EXPECT_EQ(t.cell(kCols.wmk(), 21), "");

    LedgerTable yearly = ledger(datedRows(3));
    const LedgerTable before = yearly;
    // Closing u'0' is refused with a message and leaves the ledger unchanged.
    EXPECT_EQ(makeNextPeriodPage(yearly, kCols, u'0', 26, context()).result.message(), "年締では利用できません。");
    EXPECT_EQ(yearly, before);
}

TEST(PeriodRows, PageLengthAndClosingPeriodChanges)
{
    EXPECT_EQ(rowsPerPageFromFrame(600, 21, 10000, u'0'), 25); // 600 / (4 + 21) + 1
    EXPECT_EQ(rowsPerPageFromFrame(600, 21, 15000, u'1'), 22); // 600 / (6 + 21)
    // A zero frame height gives 0 rows.
    EXPECT_EQ(rowsPerPageFromFrame(0, 21, 10000, u'0'), 0);

    struct Case
    {
        QChar closing;
        bool sorted;
        QString mark;
    };
    // Row 1's carry mark follows the closing: NKR, TKR or HKR, and TKRX when sorted under a
    // monthly closing; row 2 keeps its TKR.
    for (const Case &c : QList<Case>{{u'0', false, "NKR"}, {u'1', false, "TKR"}, {u'2', false, "HKR"}, {u'1', true, "TKRX"}}) {
        LedgerTable t = ledger({{"2024.01.01", "20240101", "前年度繰越", "", "NKR"}, {"2024.01.02", "20240102", "x", "5", "TKR"}});
        CalculationState state;
        state.usesPeriodTotals = c.closing == u'0';
        applyClosingPeriod(t, kCols, c.closing, c.sorted, state);
        EXPECT_EQ(t.cell(kCols.wmk(), 1), c.mark);
        EXPECT_EQ(t.cell(kCols.wmk(), 2), "TKR");
        // Period totals are switched on for every closing except u'0'.
        EXPECT_EQ(state.usesPeriodTotals, c.closing != u'0');
    }
    LedgerTable unnamed = ledger({{"2024.01.01", "20240101", "", "", "NKR"}});
    CalculationState state;
    applyClosingPeriod(unnamed, kCols, u'1', false, state);
    // Row 1 without a description keeps its NKR mark.
    EXPECT_EQ(unnamed.cell(kCols.wmk(), 1), "NKR");

    LedgerTable t = ledger({{"", "", "a", "100", "TKR"}, {"", "", "b", "200", ""}});
    t.setCell(kCols.wsk(), 1, "50");
    // Only the carry row 1 loses its receipts and payments; row 2 keeps its 200.
    clearCarryForwardAmounts(t, kCols);
    EXPECT_EQ(t.cell(kCols.wnk(), 1), "");
    EXPECT_EQ(t.cell(kCols.wsk(), 1), "");
    EXPECT_EQ(t.cell(kCols.wnk(), 2), "200");
}
