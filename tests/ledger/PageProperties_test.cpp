/*
 * Tests the page record behind a ledger's board block: the defaults a new ledger gets, the round
 * trip from boardFields values back through readBoardLines, and how the single-character page
 * flags in pageList are read and padded.
 */
#include "ledger/PageProperties.h"

#include <gtest/gtest.h>

using namespace cashbook;

TEST(PageProperties, NewLedgerRecord)
{
    // The two arguments land in pxpInch and saveFyear, as the checks below show.
    const PageRecord b = defaultPageRecord(120, QStringLiteral("2024"));
    EXPECT_EQ(b.usePaper, QStringLiteral("A4"));
    EXPECT_EQ(b.PapSize, 9);
    EXPECT_EQ(b.prtIndex, -1);
    EXPECT_EQ(b.RowPixels, 21);
    EXPECT_EQ(b.pxpInch, 120);
    EXPECT_EQ(b.saveFyear, QStringLiteral("2024"));
    EXPECT_EQ(b.Byte2Cell, QString(32, u'0'));
    EXPECT_EQ(b.selLineColor[16], -1);
    const QList<BoardField> fields = boardFields(b);
    ASSERT_EQ(fields.size(), kBoardLineCount);
    EXPECT_EQ(fields[22].name, QStringLiteral("PaneScale"));
    EXPECT_EQ(fields[22].value, QStringLiteral("100"));
    EXPECT_EQ(fields.last().name, QStringLiteral("selLineColor[16]"));
}

TEST(PageProperties, FieldsReadBackAsWritten)
{
    PageRecord b = defaultPageRecord(96, QStringLiteral("06"));
    b.usePrinter = QStringLiteral("プリンタ 1");
    b.PaneScale = Amount::fromUnits(75);
    b.noteCode = 45292.123456789;
    b.selLineColor[3] = 0x00FF00;
    b.setPageFlag(PageFlag::Dividends, u'1');
    QStringList lines;
    for (const BoardField &f : boardFields(b))
        lines.append(f.value);
    // Only the values are fed back, in field order, so the reader must go by position. The
    // fractional noteCode and the non-ASCII printer name must survive the text form unchanged.
    const BoardReadResult r = readBoardLines(lines, {96, 1.0});
    EXPECT_FALSE(r.paperKindInvalid);
    EXPECT_EQ(r.board, b);
    EXPECT_EQ(r.board.pageFlag(PageFlag::Dividends), u'1');
}

TEST(PageProperties, PageFlagsPadWhenSetPastTheEnd)
{
    PageRecord b;
    b.pageList = QStringLiteral("1");
    EXPECT_EQ(b.pageFlag(PageFlag::SelectAllOnEnter), u'0'); // past the end reads '0'
    b.setPageFlag(PageFlag::SelectAllOnEnter, u'2');
    // SelectAllOnEnter sits at index 3, so the missing positions 1 and 2 are filled with '0'
    // before the '2' is written.
    EXPECT_EQ(b.pageList, QStringLiteral("1002"));
    EXPECT_EQ(paperKindName(5), QStringLiteral("ヒサゴGB607"));
    EXPECT_EQ(paperKindName(9), QString());
}
