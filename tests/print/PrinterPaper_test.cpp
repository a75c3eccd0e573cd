/*
 * Checks the helpers that turn a stored page record into the paper to print on and that pick a
 * printer: printerPaperOf is run on rows covering paper kinds 0 to 8, then choosePrinter,
 * validPrinterIndex and paperCodeAt are run on lookups that hit, miss or fall back.
 */
#include "print/PrinterPaper.h"

#include <gtest/gtest.h>

using namespace cashbook;

TEST(PrinterPaper, PaperOfEachKind)
{
    // One row per case: the page record fields fed in and the PrinterPaper expected back, written
    // as paper code, width and height pair, then two flags; in these rows the first flag is true
    // exactly where orientation is 2, and the second is false exactly where monoColor is 2.
    struct Case
    {
        int paperKind, papSize, orientation, width, height, monoColor;
        PrinterPaper expected;
    };
    // Worked rows for kind 5: a stored 250 by 180 comes back as 180 by 250, short side first, and
    // 5 by 99999 comes back as 10 by 2000, so each side is held between 10 and 2000; kind 6
    // ignores the stored code 12 and its size and gives code 9 at 210 by 297.
    const QList<Case> cases = {
        {0, 9, 1, 210, 297, 2, {9, {210, 297}, false, false}},
        // Plain paper follows its kind whatever paper code was stored.
        {1, 9, 1, 210, 297, 2, {13, {182, 257}, false, false}},
        {2, 9, 2, 210, 297, 2, {12, {257, 364}, true, false}},
        {3, 9, 2, 210, 297, 2, {9, {210, 297}, true, false}},
        // The Hisago forms take the printer's paper stored with the book.
        {4, 12, 1, 0, 0, 2, {12, {257, 364}, false, false}},
        {5, 256, 1, 250, 180, 1, {256, {180, 250}, false, true}},
        {5, 256, 1, 5, 99999, 2, {256, {10, 2000}, false, false}},
        {6, 12, 1, 257, 364, 0, {9, {210, 297}, false, true}},
        {7, 9, 2, 210, 297, 2, {9, {210, 297}, true, false}},
        {8, 9, 1, 210, 297, 2, {9, {210, 297}, false, false}},
    };
    for (const Case &c : cases) {
        // Kind 5 appears twice, so a failure in either of its rows carries the same trace.
        SCOPED_TRACE(c.paperKind);
        PageRecord page;
        page.PaperKind = c.paperKind;
        page.PapSize = c.papSize;
        page.PapOrnt = c.orientation;
        page.prPaperWidth = c.width;
        page.prPaperHeight = c.height;
        page.monoColor = c.monoColor;
        EXPECT_EQ(printerPaperOf(page), c.expected);
    }
}

TEST(PrinterPaper, PrinterChoiceAndStoredIndex)
{
    const QStringList printers = {QStringLiteral("Office Laser"), QStringLiteral("Label"), QStringLiteral("Colour Jet")};
    // The stored name matches regardless of case, so "colour jet" wins over the default and yields
    // the installed spelling with its index 2.
    EXPECT_EQ(choosePrinter(printers, QStringLiteral("colour jet"), QStringLiteral("Label")),
              (PrinterChoice{QStringLiteral("Colour Jet"), 2}));
    // An empty stored name, and next a name no longer installed, both fall back to the default
    // printer with its own index.
    EXPECT_EQ(choosePrinter(printers, QString(), QStringLiteral("Label")), (PrinterChoice{QStringLiteral("Label"), 1}));
    EXPECT_EQ(choosePrinter(printers, QStringLiteral("Gone"), QStringLiteral("Label")),
              (PrinterChoice{QStringLiteral("Label"), 1}));
    // With no printers and no default, the choice is an empty name at index -1.
    EXPECT_EQ(choosePrinter({}, QStringLiteral("Gone"), QString()), (PrinterChoice{QString(), -1}));

    // A stored index of 5 with three printers installed: the default printer.
    EXPECT_EQ(validPrinterIndex(5, 3), -1);
    // An index equal to the count is already out of range: only 0 to count minus 1 pass,
    // everything else becomes -1.
    EXPECT_EQ(validPrinterIndex(3, 3), -1);
    EXPECT_EQ(validPrinterIndex(2, 3), 2);
    EXPECT_EQ(validPrinterIndex(-1, 3), -1);

    // An index inside the list gives its code; an index past the end, or any index into an empty
    // list, gives 9.
    EXPECT_EQ(paperCodeAt({9, 12, 13}, 1), 12);
    EXPECT_EQ(paperCodeAt({9, 12, 13}, 3), 9);
    EXPECT_EQ(paperCodeAt({}, 0), 9);
}
