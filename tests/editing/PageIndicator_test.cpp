/*
 * Tests pageIndicatorText, which names the printed page a row falls on, and rowsPerPrintedPage,
 * which takes a page length from a PageRecord.
 */
#include "editing/PageIndicator.h"

#include <gtest/gtest.h>

using namespace cashbook;

TEST(PageIndicator, PageOfARow)
{
    struct Case
    {
        int row;
        int rowsPerPage;
        const char *expected;
    };
    // With 26 rows a page: page 1 ends at row 26, page 2 takes rows 27 to
    // 51 (25 rows after its carry line), page 3 starts at row 52.
    const Case cases[] = {
        {1, 26, "Page:1"},  {2, 26, "Page:1"},  {26, 26, "Page:1"}, {27, 26, "Page:2"},
        {51, 26, "Page:2"}, {52, 26, "Page:3"}, {3, 2, "Page:2"},   {4, 2, "Page:3"},
        {500, 1, "Page:1"}, {500, 0, "Page:1"}, {500, -3, "Page:1"}, {0, 26, "Page:1"},
    };
    // A page length of 1 or less, and row 0, give page 1.
    for (const Case &c : cases)
        EXPECT_EQ(pageIndicatorText(c.row, c.rowsPerPage), QString::fromLatin1(c.expected)) << c.row << "/" << c.rowsPerPage;
}

TEST(PageIndicator, RowsPerPageByPaperKind)
{
    struct Case
    {
        int paperKind;
        int stored;
        int expected;
    };
    // Paper kinds 4 to 8 give a fixed length and ignore the stored one; kinds 0 and 3 return the
    // stored length, 0 included.
    const Case cases[] = {{0, 40, 40}, {3, 0, 0}, {4, 40, 26}, {5, 40, 25}, {6, 40, 27}, {7, 40, 16}, {8, 40, 27}};
    for (const Case &c : cases) {
        PageRecord page;
        page.PaperKind = c.paperKind;
        page.pageRowMax = c.stored;
        EXPECT_EQ(rowsPerPrintedPage(page), c.expected) << c.paperKind;
    }
}
