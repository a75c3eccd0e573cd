/*
 * Tests for CellShading, which picks a data cell's fill from the page's row colours, the
 * per-column colour names and the code in the mark column, and which decides which rows end a
 * printed page; they also test markFirstRowCarryForward, which writes a carry-forward code into
 * the first data row. Each test runs a table of cases through one call and prints the case's text
 * when it fails. CellShading::from takes the page, the column colour list, the mark column and 26
 * rows per page, and cellFill then reads only the table passed to it.
 */
#include "ledger/CellShading.h"
#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Columns: 0 wno, 1 wmd, 2 wtn, 3 wnk, 4 wmk.
constexpr int kMark = 4;
constexpr int kBlue = 0xFF0000;   // colour numbers hold red in the low byte
constexpr int kYellow = 0x00FFFF;
constexpr int kGrey = 0xC0C0C0;
constexpr int kPink = 0xC0C0FF;

// Only slots 0, 5, 7 and 11 of selLineColor are set here, so any other row kind keeps PageRecord's
// starting value; the flag character '1' or '0' switches every row colour on or off together.
PageRecord pageWithColours(bool on)
{
    PageRecord page;
    page.setPageFlag(PageFlag::RowColoursOnScreen, on ? u'1' : u'0');
    page.selLineColor[0] = kGrey;   // title row
    page.selLineColor[5] = kPink;   // TGK
    page.selLineColor[7] = kBlue;   // 預済
    page.selLineColor[11] = kYellow; // even rows
    return page;
}

// Row 0 is the title row and rows 1 and 2 have no mark, so row 1 serves as the odd plain row and
// row 2 as the even plain row; rows 3 to 6 each carry one mark code.
LedgerTable sampleTable()
{
    LedgerTable table(5, 7);
    table.setCell(kMark, 3, QStringLiteral("TGK"));
    table.setCell(kMark, 4, QStringLiteral("預済"));
    table.setCell(kMark, 5, QStringLiteral("TGKX")); // a sorted view's code is not the kind
    table.setCell(kMark, 6, QStringLiteral("NGK"));  // colour 3 not set
    return table;
}

// Colours are indexed by column: clWhite is expected to give no fill, a decimal number such as
// "255" is used as it stands, and any other name (clRed on column 4) is expected to come back as
// 0xFFFFFF.
const QStringList kColours = {QStringLiteral("clWhite"), QStringLiteral("clWhite"), QStringLiteral("255"),
                              QStringLiteral("clWhite"), QStringLiteral("clRed")};

TEST(CellShading, FillByRowKindAlternateRowAndColumnTable)
{
    struct Case
    {
        const char *what;
        bool rowColours;
        int col, row;
        int fill;
    };
    // Worked order of precedence: row 4 is even and marked 預済, so slot 7's kBlue beats slot 11's
    // yellow; row 5's TGKX is not TGK, so odd row 5 keeps column 2's 255; with the flag off, row
    // 3's TGK gives no fill in column 1.
    const Case cases[] = {
        {"odd plain row, plain column: nothing", true, 1, 1, kNoColour},
        {"odd plain row, coloured column", true, 2, 1, 255},
        {"a colour that is not a number is white", true, 4, 1, 0xFFFFFF},
        {"even plain row takes the alternate colour over the column", true, 2, 2, kYellow},
        {"period total row takes its kind colour", true, 1, 3, kPink},
        {"kind colour wins over the alternate colour on an even row", true, 3, 4, kBlue},
        {"a suffixed code is not the kind: odd row keeps the column colour", true, 2, 5, 255},
        {"a kind without a colour falls back to the alternate colour", true, 1, 6, kYellow},
        {"the row-number column is never filled", true, 0, 2, kNoColour},
        {"the title row is not a data cell", true, 2, 0, kNoColour},
        {"without page flag 23 only column colours paint", false, 1, 3, kNoColour},
        {"without page flag 23 an even row keeps the column colour", false, 2, 2, 255},
    };
    const LedgerTable table = sampleTable();
    for (const Case &c : cases) {
        // The shading is rebuilt inside the loop because the row-colour flag differs from case to
        // case.
        const CellShading s = CellShading::from(pageWithColours(c.rowColours), kColours, kMark, 26);
        EXPECT_EQ(s.cellFill(table, c.col, c.row), c.fill) << c.what;
    }
}

TEST(CellShading, TitleRowColourOnlyWithRowColours)
{
    EXPECT_EQ(CellShading::from(pageWithColours(true), kColours, kMark, 26).titleFill(), kGrey);
    EXPECT_EQ(CellShading::from(pageWithColours(false), kColours, kMark, 26).titleFill(), kNoColour);
}

TEST(CellShading, PageEndRowsTable)
{
    // N rows per printed page: page 1 ends at row N, each later page N − 1 rows on.
    struct Case
    {
        int rowsPerPage;
        int row;
        bool grey;
    };
    // Worked numbers for 26 rows: page ends fall on 26, 26 + 25 = 51 and 51 + 25 = 76, and 50 is
    // not one; for 2 rows every row from 2 onward ends a page, while 1 or 0 rows per page never
    // grey a row.
    const Case cases[] = {
        {26, 1, false}, {26, 25, false}, {26, 26, true}, {26, 27, false}, {26, 51, true}, {26, 76, true},
        {26, 50, false}, {2, 1, false}, {2, 2, true}, {2, 3, true}, {1, 5, false}, {0, 1, false},
    };
    for (const Case &c : cases) {
        // A default-built CellShading with only rowsPerPage set is enough, since isPageEndRow is
        // expected to need nothing else.
        CellShading s;
        s.rowsPerPage = c.rowsPerPage;
        EXPECT_EQ(s.isPageEndRow(c.row), c.grey) << c.rowsPerPage << " rows, row " << c.row;
    }
}

} // namespace

namespace {

TEST(CellShading, FirstRowCarriesTheClosingPeriodsCarryForwardCodeTable)
{
    // Columns: 0 wno, 1 wmd, 2 wtn, 3 wnk, 4 wmk.
    const ColumnMap columns(QStringList{QStringLiteral("wno"), QStringLiteral("wmd"), QStringLiteral("wtn"),
                                        QStringLiteral("wnk"), QStringLiteral("wmk")});
    struct Case
    {
        const char *what;
        const char16_t *description;
        const char16_t *markBefore;
        char16_t closing;
        bool sorted;
        bool wrote;
        const char16_t *markAfter;
    };
    // The closing character picks the code ('0' NKR, '1' TKR, '2' HKR) and a sorted view adds X;
    // the result is false when the mark already holds the code or the description cell is empty.
    const Case cases[] = {
        {"yearly closing writes NKR", u"前年より繰越", u"", u'0', false, true, u"NKR"},
        {"monthly closing writes TKR", u"前月より繰越", u"", u'1', false, true, u"TKR"},
        {"daily closing writes HKR", u"前日より繰越", u"", u'2', false, true, u"HKR"},
        {"a sorted view appends X", u"前年より繰越", u"", u'0', true, true, u"NKRX"},
        {"a mark holding the code stays", u"前年より繰越", u"NKRX", u'0', false, false, u"NKRX"},
        {"another period's code is replaced", u"前月より繰越", u"NKR", u'1', false, true, u"TKR"},
        {"no description: nothing is written", u"", u"", u'0', false, false, u""},
    };
    for (const Case &c : cases) {
        // Column 2 is wtn and column 4 is wmk; row 2 is checked to stay empty so that only the
        // first data row is ever written.
        LedgerTable table(5, 3);
        table.setCell(2, 1, QString::fromUtf16(c.description));
        table.setCell(4, 1, QString::fromUtf16(c.markBefore));
        EXPECT_EQ(markFirstRowCarryForward(table, columns, QChar(c.closing), c.sorted), c.wrote) << c.what;
        EXPECT_EQ(table.cell(4, 1), QString::fromUtf16(c.markAfter)) << c.what;
        EXPECT_TRUE(table.cell(4, 2).isEmpty()) << c.what;
    }
}

} // namespace
