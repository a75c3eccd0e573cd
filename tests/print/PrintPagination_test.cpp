/*
 * Tests paginateLedger, which turns a LedgerTable, column map, page flags, paper kind and rows per
 * page into PrintedPages of PrintLines. It also tests the helpers printRowsPerPage,
 * pageNumberText, printedPageNumber, printTitle and monthCaption. tableOf builds tables in one
 * fixed column layout, and flags() makes a page flag string from kNewPageList with the closing,
 * bottom-row and no-carry flags set. Tests read back, per page, the grid rows printed, the kinds
 * of the first and last lines, and the running, brought-forward and page totals. Line kinds
 * separate data rows, the carry row at a page top, the bottom row and empty filler.
 */
#include "layout/PageNumberText.h"
#include "ledger/LedgerTable.h"
#include "print/PrintPagination.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// The column order every table here uses; tableOf's fixed setCell columns depend on the indexes
// listed below.
const QStringList kKeys = kDefaultKeyList.split(u',');
// Columns: 0 wno, 1 wmd, 2 wkc, 3 wkm, 4 wtn, 5 wnk, 6 wsk, 7 wzk, 8 wmk, 9 wym.

struct Row
{
    QString date, received, paid, balance, mark;
};

LedgerTable tableOf(const QList<Row> &rows)
{
    // Row 0 holds the column keys, so data row i lands at grid row i + 1 and grid rows in every
    // test are 1-based.
    LedgerTable t(int(kKeys.size()), int(rows.size()) + 1);
    for (int c = 0; c < kKeys.size(); ++c)
        t.setCell(c, 0, kKeys[c]);
    for (int i = 0; i < rows.size(); ++i) {
        const int r = i + 1;
        // Column 0 gets the grid row number and column 4 a fixed description; a test makes a row
        // blank by clearing column 4 afterwards.
        t.setCell(0, r, QString::number(r));
        t.setCell(1, r, rows[i].date);
        t.setCell(4, r, QStringLiteral("摘要"));
        t.setCell(5, r, rows[i].received);
        t.setCell(6, r, rows[i].paid);
        t.setCell(7, r, rows[i].balance);
        t.setCell(8, r, rows[i].mark);
    }
    return t;
}

// Row r (1-based) receives 100 and pays 40 after an opening balance of 1,000:
// its balance is 1,000 + 60 × r.
LedgerTable evenRows(int count)
{
    QList<Row> rows;
    // Days cycle through r % 28 + 1, so r = 27 gives 28 and r = 28 gives 01, keeping every date
    // valid.
    for (int r = 1; r <= count; ++r)
        rows.append({QStringLiteral("08.04.%1").arg(r % 28 + 1, 2, 10, QLatin1Char('0')), QStringLiteral("100"),
                     QStringLiteral("40"), QString::number(1000 + 60 * r), QString()});
    return tableOf(rows);
}

QString flags(QChar closing, QChar bottom, QChar noCarry = u'0')
{
    // Starts from the new-ledger flags, so every flag not set here keeps its new-ledger value.
    QString s = kNewPageList;
    setFlagOf(s, PageFlag::Closing, closing);
    setFlagOf(s, PageFlag::LastPrintedRow, bottom);
    setFlagOf(s, PageFlag::NoPreviousPageRow, noCarry);
    return s;
}

PrintSource sourceOf(const LedgerTable &table, const QString &pageList, int paperKind, int rowsPerPage)
{
    PrintSource s;
    // Only the table's address is stored, so the table must outlive the source and any pagination
    // built from it.
    s.table = &table;
    s.columns = ColumnMap(kKeys);
    s.pageList = pageList;
    s.paperKind = paperKind;
    s.rowsPerPage = rowsPerPage;
    return s;
}

// Keeps only the grid rows of data lines, dropping carry, bottom and empty lines.
QList<int> gridRows(const PrintedPage &page)
{
    QList<int> rows;
    for (const PrintLine &l : page.lines) {
        if (l.kind == PrintLineKind::Row)
            rows.append(l.gridRow);
    }
    return rows;
}

PrintTotals totals(qint64 received, qint64 paid, qint64 balance)
{
    // Arguments are whole units, each converted with Amount::fromUnits.
    return {Amount::fromUnits(received), Amount::fromUnits(paid), Amount::fromUnits(balance)};
}

} // namespace

TEST(PrintPagination, LaterPagesHoldOneRowFewerAfterTheirCarryRow)
{
    // 65 rows at 30 a page: rows 1–30, then a carry row and 29 rows twice.
    struct Case
    {
        int paperKind;
        int rowsPerPage;
        QList<int> firstRows;
    };
    const QList<Case> cases = {
        {printpaper::A4, 30, {1, 31, 60}},
        {printpaper::B4, 30, {1, 31, 60}},
        {printpaper::GB607, 25, {1, 26, 50}},
        {printpaper::GB773, 26, {1, 27, 52}},
    };
    // 65 rows at 30 a page print as 30 + 29 + 6 on three pages. The carry row takes the first line
    // of each later page, so those pages hold one row fewer. At 25 a page, later pages start at 1
    // + 25 = 26 and 26 + 24 = 50.
    const LedgerTable table = evenRows(65);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paperKind);
        const PrintPagination p = paginateLedger(sourceOf(table, flags(u'0', u'0'), c.paperKind, c.rowsPerPage));
        ASSERT_FALSE(p.error);
        ASSERT_EQ(p.pages.size(), c.firstRows.size());
        EXPECT_FALSE(p.bottomRow);
        for (int i = 0; i < p.pages.size(); ++i) {
            const PrintedPage &page = p.pages[i];
            EXPECT_EQ(page.number, i + 1);
            EXPECT_EQ(page.firstGridRow, c.firstRows[i]);
            EXPECT_EQ(page.lines.size(), c.rowsPerPage); // no bottom row with a data row at the bottom
            EXPECT_EQ(page.lines[0].kind, i == 0 ? PrintLineKind::Row : PrintLineKind::Carry);
        }
        EXPECT_EQ(gridRows(p.pages[0]).size(), c.rowsPerPage);
        EXPECT_EQ(gridRows(p.pages[1]).size(), c.rowsPerPage - 1);
        EXPECT_EQ(p.pages.back().lastGridRow, 65);
        // The last page holds its carry row, 6 data rows and 23 empty lines, filling it to 30.
        EXPECT_EQ(p.pages.back().lines.back().kind, PrintLineKind::Empty);
    }
}

TEST(PrintPagination, CarryRowsBringTheRunningTotalsForward)
{
    const LedgerTable table = evenRows(65);
    // Bottom flag '2' adds a line under each page's rows; the running totals below are what that
    // line carries on.
    const PrintPagination p = paginateLedger(sourceOf(table, flags(u'0', u'2'), printpaper::A4, 30));
    ASSERT_EQ(p.pages.size(), 3);
    // Page 1: the opening balance of row 1 only.
    EXPECT_EQ(p.pages[0].broughtForward, totals(0, 0, 1060));
    // Rows 1–30: 30 × 100, 30 × 40, balance 1,000 + 60 × 30.
    EXPECT_EQ(p.pages[1].broughtForward, totals(3000, 1200, 2800));
    // Rows 1–59.
    EXPECT_EQ(p.pages[2].broughtForward, totals(5900, 2360, 4540));
    // Page 1's running totals are exactly what page 2's carry row brings forward.
    EXPECT_EQ(p.pages[0].runningTotals, totals(3000, 1200, 2800));
    // Rows 1 to 65 give 65 × 100 = 6,500 received, 65 × 40 = 2,600 paid and a balance of 1,000 +
    // 60 × 65 = 4,900.
    EXPECT_EQ(p.pages[2].runningTotals, totals(6500, 2600, 4900));
}

TEST(PrintPagination, BottomRowByPageFlag14)
{
    struct Case
    {
        QChar closing, bottom;
        bool bottomRow;
        PrintLineKind firstPageBottom, lastPageBottom;
    };
    const QList<Case> cases = {
        {u'0', u'0', false, PrintLineKind::Row, PrintLineKind::Empty},
        {u'0', u'2', true, PrintLineKind::CarryNext, PrintLineKind::Empty},
        // Page subtotals need monthly or daily closing; yearly closing carries instead.
        {u'0', u'1', true, PrintLineKind::CarryNext, PrintLineKind::Empty},
        {u'1', u'1', true, PrintLineKind::PageSubtotal, PrintLineKind::PageSubtotal},
        {u'2', u'1', true, PrintLineKind::PageSubtotal, PrintLineKind::PageSubtotal},
        {u'1', u'2', true, PrintLineKind::CarryNext, PrintLineKind::Empty},
    };
    // A bottom row adds one line, making 31 at 30 rows. It is a page subtotal only when monthly or
    // daily closing meets flag '1'. Otherwise it carries to the next page, and on the job's last
    // page it becomes an empty line.
    const LedgerTable table = evenRows(65);
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.closing).arg(c.bottom).toStdString());
        const PrintPagination p = paginateLedger(sourceOf(table, flags(c.closing, c.bottom), printpaper::A4, 30));
        ASSERT_EQ(p.pages.size(), 3);
        EXPECT_EQ(p.bottomRow, c.bottomRow);
        EXPECT_EQ(p.pages[0].lines.size(), c.bottomRow ? 31 : 30);
        EXPECT_EQ(p.pages[0].lines.back().kind, c.firstPageBottom);
        EXPECT_EQ(p.pages[2].lines.back().kind, c.lastPageBottom);
    }
}

TEST(PrintPagination, PageSubtotalsSumThePageAlone)
{
    const LedgerTable table = evenRows(65);
    const PrintPagination p = paginateLedger(sourceOf(table, flags(u'1', u'1'), printpaper::A4, 30));
    // Page 3's brought-forward balance is the running balance after row 59, 1,000 + 60 × 59 =
    // 4,540, not a page sum.
    ASSERT_EQ(p.pages.size(), 3);
    // Page 2 holds rows 31–59: 29 × 100 and 29 × 40; the balance column shows their difference.
    EXPECT_EQ(p.pages[1].pageSums, totals(2900, 1160, 1740));
    // Page 3: rows 60–65.
    EXPECT_EQ(p.pages[2].pageSums, totals(600, 240, 360));
    // With page subtotals the carry row brings the previous page's own sums.
    EXPECT_EQ(p.pages[2].broughtForward, totals(2900, 1160, 4540));
}

TEST(PrintPagination, NoCarryRowStillLeavesOneRowFewer)
{
    const LedgerTable table = evenRows(65);
    const PrintPagination p = paginateLedger(sourceOf(table, flags(u'0', u'0', u'1'), printpaper::A4, 30));
    ASSERT_EQ(p.pages.size(), 3);
    EXPECT_EQ(p.pages[1].firstGridRow, 31);
    // The third member is the line number, equal to the grid row here because every earlier row is
    // an ordinary dated one.
    EXPECT_EQ(p.pages[1].lines[0], (PrintLine{PrintLineKind::Row, 31, 31}));
    EXPECT_EQ(p.pages[1].lines[28].gridRow, 59);
    EXPECT_EQ(p.pages[1].lines[29].kind, PrintLineKind::Empty);
}

TEST(PrintPagination, MonthlyCarryForwardRowAtAPageTopTakesThePlaceOfTheCarryRow)
{
    QList<Row> rows;
    for (int r = 1; r <= 40; ++r) {
        // Row 31 is a TKR row holding the totals of rows 1 to 30, placed where page 2 begins.
        if (r == 31)
            rows.append({QStringLiteral("05.01"), QStringLiteral("3,000"), QStringLiteral("1,200"), QStringLiteral("2,800"),
                         QStringLiteral("TKR")});
        else
            rows.append({QStringLiteral("04.10"), QStringLiteral("100"), QStringLiteral("40"), QString::number(1000 + 60 * r), QString()});
    }
    const LedgerTable table = tableOf(rows);
    struct Case
    {
        QChar closing;
        bool carry;
    };
    // With monthly or daily closing the TKR row stands in for the carry row; with yearly closing a
    // carry row still comes first.
    for (const Case c : {Case{u'1', false}, Case{u'2', false}, Case{u'0', true}}) {
        SCOPED_TRACE(QString(c.closing).toStdString());
        const PrintPagination p = paginateLedger(sourceOf(table, flags(c.closing, u'0'), printpaper::A4, 30));
        ASSERT_EQ(p.pages.size(), 2);
        const PrintedPage &page = p.pages[1];
        EXPECT_EQ(page.firstGridRow, 31);
        EXPECT_EQ(page.lines[0].kind, c.carry ? PrintLineKind::Carry : PrintLineKind::Row);
        // Line numbers count the ordinary dated rows: the TKR row has none, row 32 is the 31st.
        const PrintLine &tkr = page.lines[c.carry ? 1 : 0];
        EXPECT_EQ(tkr.gridRow, 31);
        // The TKR line gets line number 0, so the next ordinary row, grid 32, is numbered 31.
        EXPECT_EQ(tkr.lineNumber, 0);
        EXPECT_EQ(page.lines[c.carry ? 2 : 1].lineNumber, 31);
    }
}

TEST(PrintPagination, MonthRuleOnCorporateAndOcrPaper)
{
    // A monthly ledger of two months.
    const QList<Row> rows = {
        {QStringLiteral("04.01"), QStringLiteral("150,000"), {}, QStringLiteral("150,000"), QStringLiteral("TKR")}, // 1
        {QStringLiteral("04.03"), {}, QStringLiteral("1,000"), QStringLiteral("149,000"), {}},                      // 2
        {QStringLiteral("04.10"), QStringLiteral("5,000"), {}, QStringLiteral("154,000"), {}},                      // 3
        {QStringLiteral("04.28"), {}, QStringLiteral("2,000"), QStringLiteral("152,000"), {}},                      // 4
        {QStringLiteral("04.30"), QStringLiteral("5,000"), QStringLiteral("3,000"), QStringLiteral("152,000"), QStringLiteral("TGK")},
        {QStringLiteral("04.30"), QStringLiteral("5,000"), QStringLiteral("3,000"), QStringLiteral("152,000"), QStringLiteral("TRK")},
        {QStringLiteral("05.01"), QStringLiteral("5,000"), QStringLiteral("3,000"), QStringLiteral("152,000"), QStringLiteral("TKR")},
        {QStringLiteral("05.07"), {}, QStringLiteral("500"), QStringLiteral("151,500"), {}},                        // 8
        {QStringLiteral("05.12"), QStringLiteral("700"), {}, QStringLiteral("152,200"), {}},                        // 9
        {QStringLiteral("05.31"), QStringLiteral("700"), QStringLiteral("500"), QStringLiteral("152,200"), QStringLiteral("TGK")},
        {QStringLiteral("05.31"), QStringLiteral("5,700"), QStringLiteral("3,500"), QStringLiteral("152,200"), QStringLiteral("TRK")},
        {QString(), QStringLiteral("5,700"), QStringLiteral("3,500"), QStringLiteral("152,200"), QStringLiteral("NGK")},
    };
    // The expected pages leave out row 1, the first TKR, and the TGK rows 5 and 10. The TRK rows 6
    // and 11 and the grand total row 12 are printed.
    const LedgerTable table = tableOf(rows);
    struct Case
    {
        int paperKind;
        int rowsPerPage;
        QChar bottom;
        QList<QList<int>> pages;
        QList<PrintLineKind> firstLines;
    };
    const QList<Case> cases = {
        // The first TKR closes nothing and is left out; a total prints where the month ends;
        // each month starts a page; the May carry-forward row needs no carry row above it.
        {printpaper::JDL461, 27, u'0', {{2, 3, 4, 6}, {7, 8, 9, 11, 12}}, {PrintLineKind::Row, PrintLineKind::Row}},
        {printpaper::JDL577, 16, u'2', {{2, 3, 4, 6}, {7, 8, 9, 11, 12}}, {PrintLineKind::Row, PrintLineKind::Row}},
        {printpaper::Corporate, 30, u'2', {{2, 3, 4, 6}, {7, 8, 9, 11, 12}}, {PrintLineKind::Row, PrintLineKind::Row}},
        // Two rows a page (one fewer than three); page 2 starts with an ordinary row and gets its carry row.
        {printpaper::JDL465, 3, u'0', {{2, 3}, {4, 6}, {7, 8}, {9, 11}, {12}},
         {PrintLineKind::Row, PrintLineKind::Carry, PrintLineKind::Row, PrintLineKind::Carry, PrintLineKind::Carry}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paperKind);
        // The grand total alone on the last small page prints (page flag 13).
        QString pageList = flags(u'1', c.bottom);
        setFlagOf(pageList, PageFlag::PrintOverflowTotal, u'1');
        const PrintPagination p = paginateLedger(sourceOf(table, pageList, c.paperKind, c.rowsPerPage));
        ASSERT_FALSE(p.error);
        // Each month starts a page, so the page count follows the months as well as the rows per
        // page.
        ASSERT_EQ(p.pages.size(), c.pages.size());
        for (int i = 0; i < p.pages.size(); ++i) {
            EXPECT_EQ(gridRows(p.pages[i]), c.pages[i]) << "page " << i + 1;
            EXPECT_EQ(p.pages[i].lines[0].kind, c.firstLines[i]) << "page " << i + 1;
        }
        // The corporate form prints no bottom row.
        EXPECT_EQ(p.bottomRow, c.paperKind != printpaper::Corporate && c.bottom != u'0');
    }
    // OCR totals run from the page's own first row: April's two ordinary amounts on page 1... of page 2 of the small pages.
    const PrintPagination small = paginateLedger(sourceOf(table, flags(u'1', u'0'), printpaper::JDL465, 3));
    // Page 2 holds rows 4 (paid 2,000) and 6 (a total, left out of the sums).
    EXPECT_EQ(small.pages[1].runningTotals, totals(0, 2000, 152000));
    // Its carry row brings page 1's rows 2 and 3, with the balance of row 3.
    EXPECT_EQ(small.pages[1].broughtForward, totals(5000, 1000, 154000));
    // Each page records the month it prints: page 1 holds April rows and page 3, rows 7 and 8,
    // holds May's.
    EXPECT_EQ(small.pages[0].month, 4);
    EXPECT_EQ(small.pages[2].month, 5);
}

TEST(PrintPagination, SortedViewsKeepSpecialRowsBeforeTheFirstMonth)
{
    const QList<Row> rows = {
        {QStringLiteral("04.01"), QStringLiteral("150,000"), {}, QStringLiteral("150,000"), QStringLiteral("TKR")},
        {QStringLiteral("04.03"), {}, QStringLiteral("1,000"), QStringLiteral("149,000"), {}},
        {QString(), {}, {}, {}, {}}, // neither date nor balance: never printed
    };
    const LedgerTable table = tableOf(rows);
    // On this form the unsorted view drops the opening TKR row; row 3, with neither date nor
    // balance, never prints.
    PrintSource s = sourceOf(table, flags(u'1', u'0'), printpaper::JDL461, 27);
    EXPECT_EQ(gridRows(paginateLedger(s).pages[0]), (QList<int>{2}));
    s.sorted = true;
    // The same source with sorted set keeps row 1 ahead of the first month's rows.
    EXPECT_EQ(gridRows(paginateLedger(s).pages[0]), (QList<int>{1, 2}));
}

TEST(PrintPagination, RowsPerPageBelowTwoAreRefused)
{
    const LedgerTable table = evenRows(5);
    // Any count below two returns kTooFewRowsMessage and no pages at all.
    for (int rows : {-1, 0, 1}) {
        const PrintPagination p = paginateLedger(sourceOf(table, flags(u'0', u'0'), printpaper::A4, rows));
        ASSERT_TRUE(p.error);
        EXPECT_EQ(*p.error, kTooFewRowsMessage);
        EXPECT_TRUE(p.pages.isEmpty());
    }
    // At 2 rows a page the 5 rows print as 2 + 1 + 1 + 1 on four pages, since each later page's
    // carry row uses one of its two lines.
    const PrintPagination two = paginateLedger(sourceOf(table, flags(u'0', u'0'), printpaper::A4, 2));
    EXPECT_FALSE(two.error);
    // Rows 1–2, then one row after each carry row.
    EXPECT_EQ(two.pages.size(), 4);
}

TEST(PrintPagination, RowsPerPageByPaperKind)
{
    struct Case
    {
        int paperKind;
        int pageRowMax;
        QChar bottom;
        int tableHeight;
        double scale;
        int expected;
    };
    const QList<Case> cases = {
        {printpaper::GB773, 40, u'0', 600, 1.0, 26},
        {printpaper::GB607, 0, u'0', 600, 1.0, 25},
        {printpaper::JDL461, 0, u'2', 600, 1.0, 27},
        {printpaper::JDL577, 40, u'0', 600, 1.0, 16},
        {printpaper::JDL465, 0, u'0', 600, 1.0, 27},
        {printpaper::A4, 12, u'0', 600, 1.0, 12},
        // 600 ÷ (21 + 4) = 24, and the data row at the bottom one more.
        {printpaper::A4, 0, u'0', 600, 1.0, 25},
        {printpaper::B5, 0, u'2', 600, 1.0, 24},
        // 600 ÷ (21 + trunc(4 × 1.5) = 27) = 22.
        {printpaper::Corporate, 0, u'1', 600, 1.5, 22},
        {printpaper::A4, 0, u'1', 20, 1.0, 0},
    };
    // The preprinted kinds have fixed counts and ignore pageRowMax, so 40 still gives 26 or 16.
    // Plain paper uses pageRowMax when it is set, so 12 gives 12. At 0 the count comes from the
    // table height: B5 with flag '2' stays at 600 ÷ 25 = 24, because only flag '0' adds the extra
    // row. A height of 20 fits none.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paperKind);
        PageRecord page;
        page.PaperKind = c.paperKind;
        page.pageRowMax = c.pageRowMax;
        page.setPageFlag(PageFlag::LastPrintedRow, c.bottom);
        EXPECT_EQ(printRowsPerPage(page, c.tableHeight, c.scale), c.expected);
    }
}

TEST(PrintPagination, PageNumberTextReplacesTheFirstDigits)
{
    struct Case
    {
        QString text;
        int number;
        QString expected;
    };
    const QList<Case> cases = {
        {QStringLiteral("No.1"), 12, QStringLiteral("No.12")},
        {QStringLiteral("第1頁"), 3, QStringLiteral("第3頁")},
        {QStringLiteral("第１頁"), 3, QStringLiteral("第3頁")},
        {QStringLiteral("頁"), 5, QStringLiteral("頁5")},
        {QStringLiteral("No.1 \r\n"), 2, QStringLiteral("No.2")},
        {QStringLiteral("P10-1"), 4, QStringLiteral("P4-1")},
        {QString(), 7, QStringLiteral("7")},
    };
    // Only the first run of digits is replaced, full-width digits included. Trailing blanks and
    // line breaks are trimmed, and text without digits gets the number appended.
    for (const Case &c : cases)
        EXPECT_EQ(pageNumberText(c.text, c.number), c.expected) << c.text.toStdString();
    // Page 3 of a job whose first page number is 10.
    EXPECT_EQ(printedPageNumber(3, 10), 12);
    // A start of 1 or 0 leaves the counted page as is; a start of 10 gives 3 + 10 − 1 = 12.
    EXPECT_EQ(printedPageNumber(3, 1), 3);
    EXPECT_EQ(printedPageNumber(3, 0), 3);
    EXPECT_EQ(pageNumberText(QStringLiteral("No.1"), printedPageNumber(3, 10)), QStringLiteral("No.12"));
}

TEST(PrintPagination, TitleByPageFlag6)
{
    QString eraOnly = kNewPageList;
    setFlagOf(eraOnly, PageFlag::EraDates, u'1');
    setFlagOf(eraOnly, PageFlag::PrintNameOnly, u'0');
    QString western = eraOnly;
    setFlagOf(western, PageFlag::EraDates, u'0');
    QString nameOnly = eraOnly;
    setFlagOf(nameOnly, PageFlag::PrintNameOnly, u'1');
    struct Case
    {
        QString frame, title, pageList, yearCode, expected;
    };
    const QList<Case> cases = {
        {QStringLiteral("現金出納帳"), QStringLiteral("現金出納帳"), eraOnly, QStringLiteral("20260401"), QStringLiteral("令和08年度現金出納帳")},
        {QStringLiteral("現金出納帳"), QStringLiteral("現金出納帳"), eraOnly, QStringLiteral("20190430"), QStringLiteral("平成31年度現金出納帳")},
        {QStringLiteral("現金出納帳"), QStringLiteral("現金出納帳"), western, QStringLiteral("20260401"), QStringLiteral("2026年度現金出納帳")},
        {QStringLiteral("08年度現金出納帳"), QStringLiteral("08年度現金出納帳"), eraOnly, QStringLiteral("20260401"), QStringLiteral("08年度現金出納帳")},
        {QStringLiteral("７年度 出納帳\r\n"), QStringLiteral("現金出納帳"), nameOnly, QStringLiteral("20260401"), QStringLiteral("７年度 出納帳")},
        {QString(), QStringLiteral("現金出納帳"), nameOnly, QString(), QStringLiteral("現金出納帳")},
        {QString(), QStringLiteral("現金出納帳"), eraOnly, QString(), QStringLiteral("現金出納帳")},
    };
    // An era title comes from the year code: 20260401 gives era year 08, while 20190430 still
    // falls in the older era, year 31. A frame that already names the year prints as it is.
    // Name-only prints the frame trimmed, or the title when the frame is empty. An empty year code
    // leaves just the title.
    for (const Case &c : cases)
        EXPECT_EQ(printTitle(c.frame, c.title, c.pageList, c.yearCode), c.expected) << c.expected.toStdString();
    // The caption puts a full-width space before a one-digit month.
    EXPECT_EQ(monthCaption(4), QStringLiteral("　4月分"));
}

TEST(PrintPagination, TotalRowsRunningOverOntoAPageOfTheirOwnByPageFlag13)
{
    // Five rows a page: page 1 holds grid rows 1–5, a later page four after its carry row.
    const Row data{QStringLiteral("08.04.01"), QStringLiteral("100"), QString(), QStringLiteral("1100"), QString()};
    const Row blank{};
    const Row monthTotal{QString(), QStringLiteral("500"), QString(), QString(), QStringLiteral("TGK")};
    const Row cumulative{QString(), QStringLiteral("500"), QString(), QString(), QStringLiteral("TRK")};
    const Row grandTotal{QString(), QStringLiteral("600"), QString(), QStringLiteral("1600"), QStringLiteral("NGK")};
    struct Case
    {
        const char *name;
        QList<Row> rows;
        QList<int> blankRows; // rows without a description
        int paperKind;
        QChar flag13;
        QList<QList<int>> pages; // grid rows of each page
    };
    const QList<Case> cases = {
        {"grand total alone, off", {data, data, data, data, data, grandTotal}, {6}, 0, u'0', {{1, 2, 3, 4, 5}}},
        {"grand total alone, on", {data, data, data, data, data, grandTotal}, {6}, 0, u'1', {{1, 2, 3, 4, 5}, {6}}},
        {"blank and totals, off", {data, data, data, data, data, blank, monthTotal, cumulative, grandTotal}, {6, 7, 8, 9}, 0,
         u'0', {{1, 2, 3, 4, 5}}},
        {"blank and totals, on", {data, data, data, data, data, blank, monthTotal, cumulative, grandTotal}, {6, 7, 8, 9}, 0,
         u'1', {{1, 2, 3, 4, 5}, {6, 7, 8, 9}}},
        {"a row beside the total keeps its page", {data, data, data, data, data, data, grandTotal}, {7}, 0, u'0',
         {{1, 2, 3, 4, 5}, {6, 7}}},
        {"the first page always prints", {grandTotal}, {1}, 0, u'0', {{1}}},
        // OCR: four rows a page; the month's totals close it on a page of their own.
        {"OCR month totals, off", {data, data, data, data, monthTotal, cumulative, grandTotal}, {5, 6, 7}, 6, u'0',
         {{1, 2, 3, 4}}},
        {"OCR month totals, on", {data, data, data, data, monthTotal, cumulative, grandTotal}, {5, 6, 7}, 6, u'1',
         {{1, 2, 3, 4}, {5, 6, 7}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LedgerTable table = tableOf(c.rows);
        for (int r : c.blankRows)
            table.setCell(4, r, QString());
        QString pageList = flags(u'1', u'2');
        setFlagOf(pageList, PageFlag::PrintOverflowTotal, c.flag13);
        // Every case passes five rows a page with closing '1' and bottom flag '2'; only flag 13
        // and the paper kind vary.
        const PrintPagination p = paginateLedger(sourceOf(table, pageList, c.paperKind, 5));
        ASSERT_FALSE(p.error);
        ASSERT_EQ(p.pages.size(), c.pages.size());
        for (int i = 0; i < c.pages.size(); ++i)
            EXPECT_EQ(gridRows(p.pages[i]), c.pages[i]) << "page " << i + 1;
        // The page that ends the job carries nothing on.
        if (c.paperKind == 0) {
            EXPECT_EQ(p.pages.back().lines.back().kind, PrintLineKind::Empty);
        }
    }
}

TEST(PrintPagination, CarriedTotalsAddTheRowsTheGrandTotalAdds)
{
    // Row 1 opens the year with 100,000 (a sorted view shows it as NKRX);
    // five rows each receive 1,000 and pay 300; the grand total row adds them all.
    for (const QString &mark : {QStringLiteral("NKR"), QStringLiteral("NKRX")}) {
        SCOPED_TRACE(mark.toStdString());
        // Row 1 carries an opening mark, NKR or its sorted form NKRX, and either must count its
        // 100,000 as received.
        QList<Row> rows = {{QStringLiteral("08.04.01"), QStringLiteral("100,000"), {}, QStringLiteral("100,000"), mark}};
        for (int r = 2; r <= 6; ++r)
            rows.append({QStringLiteral("08.04.0%1").arg(r), QStringLiteral("1,000"), QStringLiteral("300"),
                         QString::number(100000 + 700 * (r - 1)), {}});
        rows.append({{}, QStringLiteral("105,000"), QStringLiteral("1,500"), QStringLiteral("103,500"), QStringLiteral("NGK")});
        const LedgerTable table = tableOf(rows);
        // Four rows a page with bottom flag '2': page 1 ends in a carry-next line, and page 2
        // holds rows 5 to 7 after its carry row.
        const PrintPagination p = paginateLedger(sourceOf(table, flags(u'0', u'2'), printpaper::A4, 4));
        ASSERT_EQ(p.pages.size(), 2);
        // Page 1: rows 1–4; 次ページへ繰越 100,000 + 3 × 1,000 received, 3 × 300 paid.
        EXPECT_EQ(gridRows(p.pages[0]), (QList<int>{1, 2, 3, 4}));
        EXPECT_EQ(p.pages[0].runningTotals, totals(103000, 900, 102100));
        // Page 2 brings the same forward, and with its rows 5 and 6 reaches the grand total row.
        EXPECT_EQ(p.pages[1].broughtForward, totals(103000, 900, 102100));
        // 103,000 + 2 × 1,000 = 105,000 received and 900 + 2 × 300 = 1,500 paid, matching the
        // grand total row.
        EXPECT_EQ(p.pages[1].runningTotals, totals(105000, 1500, 103500));
        // The carry-forward row gets no line number; the first entry is line 1.
        EXPECT_EQ(p.pages[0].lines[0].lineNumber, 0);
        EXPECT_EQ(p.pages[0].lines[1].lineNumber, 1);
    }
}

TEST(PrintPagination, AMonthCarryForwardAddsAsTheGrandTotalAddsIt)
{
    // A TKR row below row 1 shows the month's totals but adds nothing with page
    // flag 5 '0'; the same row 1 opens the period and counts.
    const QList<Row> rows = {
        {QStringLiteral("04.01"), QStringLiteral("50,000"), {}, QStringLiteral("50,000"), QStringLiteral("TKR")},
        {QStringLiteral("04.02"), QStringLiteral("1,000"), {}, QStringLiteral("51,000"), {}},
        {QStringLiteral("05.01"), QStringLiteral("51,000"), {}, QStringLiteral("51,000"), QStringLiteral("TKR")},
        {QStringLiteral("05.02"), {}, QStringLiteral("400"), QStringLiteral("50,600"), {}},
        {{}, QStringLiteral("51,000"), QStringLiteral("400"), QStringLiteral("50,600"), QStringLiteral("NGK")},
    };
    const LedgerTable table = tableOf(rows);
    QString pageList = flags(u'0', u'2');
    setFlagOf(pageList, PageFlag::NoAutoCarryForward, u'0');
    // Three rows a page: page 1 holds rows 1 to 3, so its totals are row 1's 50,000 plus row 2's
    // 1,000, and the May TKR row adds nothing.
    const PrintPagination p = paginateLedger(sourceOf(table, pageList, printpaper::A4, 3));
    ASSERT_EQ(p.pages.size(), 2);
    EXPECT_EQ(p.pages[0].runningTotals, totals(51000, 0, 51000));
    // Page 2 adds row 4's 400 paid, ending at the grand total row's 51,000, 400 and 50,600.
    EXPECT_EQ(p.pages[1].runningTotals, totals(51000, 400, 50600));
}
