/*
 * Checks how GridColumnFormats reads comma-separated per-column lists, and how the width rules
 * turn column capacities into pixel widths and back. The first item of each list sets column 1, so
 * no list ever sets column 0. The width checks use fixed GridMeasures, so every pixel figure can
 * be worked out by hand.
 */
#include "ledger/ColumnWidthRules.h"
#include "ledger/GridColumnFormats.h"

#include <gtest/gtest.h>

using namespace cashbook;

TEST(GridColumnFormats, ListsFillColumnsFromOne)
{
    GridColumnFormats f;
    // The items map to columns 1 to 5 as "0", "0", "3", "a" and "0". This first call changes the
    // formats, so it returns true.
    EXPECT_TRUE(f.setColNumList(QStringLiteral("0,0,3,a,0")));
    EXPECT_FALSE(f.setColNumList(QStringLiteral("0,0,3,a,0"))); // same list: nothing to do
    EXPECT_FALSE(f.isNumber(0));
    EXPECT_FALSE(f.isNumber(1));
    EXPECT_TRUE(f.isNumber(3));
    EXPECT_TRUE(f.isNumber(4)); // "a" sorts after "0"
    EXPECT_FALSE(f.isNumber(5));

    f.setColLenList(QStringLiteral("4,x,12"));
    EXPECT_EQ(f.capacity(1), 4);
    // The unreadable item "x" gives column 2 a capacity of 0.
    EXPECT_EQ(f.capacity(2), 0);
    EXPECT_EQ(f.capacity(3), 12);

    f.setColDotList(QStringLiteral("0,1,2,9"));
    EXPECT_EQ(f.decimals(3), 2);
    EXPECT_EQ(f.decimals(4), 4); // clamped to what an amount holds

    f.setColMinusList(QStringLiteral("1,2,1"));
    EXPECT_TRUE(f.minus(1));
    // An item of "2" leaves column 2 clear, while "1" sets columns 1 and 3.
    EXPECT_FALSE(f.minus(2));
    EXPECT_TRUE(f.minus(3));
}

TEST(GridColumnFormats, WalkStopsAtFirstEmptyItemAndKeepsLaterColumns)
{
    GridColumnFormats f;
    f.setColCommaList(QStringLiteral("1,1,1,1"));
    // Column 1 is cleared, then the empty second item ends the walk, so columns 2 to 4 keep what
    // the first list set.
    f.setColCommaList(QStringLiteral("0,,0"));
    EXPECT_FALSE(f.comma(1));
    EXPECT_TRUE(f.comma(2));
    EXPECT_TRUE(f.comma(3));
    EXPECT_TRUE(f.comma(4));

    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("1");
    f.setColShowZero(many.join(QLatin1Char(',')));
    // 200 items are given, but only columns up to 125 take one.
    EXPECT_TRUE(f.showZero(125));
    EXPECT_FALSE(f.showZero(126)); // out of range reads as clear
}

namespace {
GridMeasures fixedMeasures()
{
    GridMeasures m;
    m.fontWidth = 70000; // 7 px per digit
    m.perInch = 96;
    m.spaceWidth = 3;
    // Each character is 7 px, plus 2 px per text. So "AB" is 16 px and 11 characters are 79 px.
    m.textWidth = [](const QString &s) { return s.isEmpty() ? 0 : int(s.size()) * 7 + 2; };
    return m;
}
} // namespace

TEST(ColumnWidthRules, CapacitiesAndSnapping)
{
    const GridMeasures m = fixedMeasures();
    EXPECT_EQ(m.margin(), 7);
    GridColumnFormats f;
    f.setColLenList(QStringLiteral("10,0,0"));
    f.setColNumList(QStringLiteral("0,0,3"));
    QList<int> widths{40, 50, 60, 71};
    applyColumnLengths(f, widths, m);
    // Column 1 has capacity 10 and gets room for 11 characters: 79 px of text plus the 7 px margin
    // gives 86.
    EXPECT_EQ(widths[1], 11 * 7 + 2 + 7);
    EXPECT_EQ(widths[2], 60);       // text column without capacity keeps width
    EXPECT_EQ(f.capacity(2), 0);
    // Column 3 had no capacity, and its width of 71 px gives it a capacity of 10.
    EXPECT_EQ(f.capacity(3), 10);   // number column learns its capacity

    // Snapping then re-applying keeps the width.
    widths[1] = 100;
    const int n = changeWidthSize(f, widths, 1, m);
    // From a width of 100: (100 - 7) / 7 = 13, and one less gives 12 characters.
    EXPECT_EQ(n, (100 - 7) / 7 - 1);
    const int snapped = widths[1];
    applyColumnLengths(f, widths, m);
    EXPECT_EQ(widths[1], snapped);
    // Both an index past the width list and a zero width give 0.
    EXPECT_EQ(changeWidthSize(f, widths, 9, m), 0);
    widths[2] = 0;
    EXPECT_EQ(changeWidthSize(f, widths, 2, m), 0);
}

TEST(ColumnWidthRules, TitleCentredWithBlanks)
{
    const GridMeasures m = fixedMeasures();
    // width 100, title "AB" is 16 px: (100-16)/2/3 = 14 blanks.
    EXPECT_EQ(fitTitleWidth(100, QStringLiteral("AB"), m), QString(14, QLatin1Char(' ')) + QStringLiteral("AB"));
    // "ABCDEF" is 44 px, wider than 10, so no blanks are added in front.
    EXPECT_EQ(fitTitleWidth(10, QStringLiteral("ABCDEF"), m), QStringLiteral("ABCDEF"));
}
