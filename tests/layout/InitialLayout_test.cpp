#include "layout/InitialLayout.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Every character is as wide as the point size; a line is the size + 4 high.
QSize fakeMeasure(const QString &text, const QString &, int size)
{
    return QSize(int(text.size()) * size, size + 4);
}

InitialLayoutInput input(int paperKind, double scale = 1.0, bool landscape = false)
{
    InitialLayoutInput in;
    in.paperKind = paperKind;
    in.landscape = landscape;
    in.scale = scale;
    in.page.width = 794;
    in.page.height = 1123;
    in.tableWidth = 600;
    in.title = QStringLiteral("現金出納帳");
    in.monthCaption = QStringLiteral("　４月分");
    in.measure = fakeMeasure;
    return in;
}

} // namespace

TEST(InitialLayout, TheMainTableOfEachPaperKind)
{
    // At 120 dpi (scale 1.25) on a page 1123 high, the table 600 wide.
    struct Case
    {
        int kind;
        bool landscape;
        FrameBounds expected;
    };
    const Case cases[] = {
        {paperkind::A4, false, {63, 113, 600, 947}},          // 50s, 90s, foot 50s, rounded
        {paperkind::B5, false, {63, 113, 600, 935}},          // foot 60s on B5 portrait
        {paperkind::B4, true, {63, 113, 600, 935}},           // and on B4 landscape
        {paperkind::B4, false, {63, 113, 600, 947}},
        {paperkind::Corporate, false, {63, 138, 600, 860}},   // top 110s, foot 100s
        {paperkind::GB773, false, {132, 20, 600, 1036}},      // truncated: 132.5, 20, 87.5
        {paperkind::GB607, false, {156, 25, 600, 1036}},
        {paperkind::JDL577, false, {125, 31, 920, 973}},
        {paperkind::JDL461, false, {123, 27, 837, 987}},
        {paperkind::JDL465, false, {82, 37, 862, 1017}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(initialTableBounds(input(c.kind, 1.25, c.landscape)), c.expected) << c.kind << " " << c.landscape;
}

TEST(InitialLayout, StandardFramesArePlacedAroundTheTableAndUserFramesStay)
{
    FrameTable frames;
    FrameFontDefaults font;
    const DesignPage page;
    ASSERT_TRUE(frames.createFrame(bmpkind::Text, wakukind::Title, font));
    const int table = *frames.createFrame(bmpkind::Rectangle, wakukind::MainTable, font);
    frames[table].wkPointMax = 2;
    frames[table].wakuPoint[0] = {81, 200};
    frames[table].wakuPoint[1] = {500, 900}; // left edge 80
    const int user = *createDrawnFrame(frames, DrawTool::Circle, {300, 300}, {400, 400}, font, page);
    frames[user].SenColor = 0x123456;
    ASSERT_TRUE(frames.createFrame(bmpkind::Text, wakukind::Unknown, font)); // becomes a user frame on creation
    frames[3].wakuKind = wakukind::Unknown;

    ASSERT_TRUE(restoreInitialLayout(frames, input(paperkind::A4)));
    ASSERT_EQ(frames.count, 5);
    EXPECT_EQ(frames.mainFrame, 0);
    QList<int> roles;
    for (int i = 0; i < frames.count; ++i)
        roles << frames[i].wakuKind;
    EXPECT_EQ(roles, (QList<int>{wakukind::MainTable, wakukind::Title, wakukind::PageNumber, wakukind::MonthLabel, wakukind::User}));

    // Table: its left edge kept, top 90, foot 50.
    EXPECT_EQ(pointToImage(frames[0]), (FrameBounds{80, 90, 600, 983}));
    // Title: 5 characters of 20 = 100 + 10 wide, "茨" 24 + 6 high, centred, top 30.
    EXPECT_EQ(pointToImage(frames[1]), (FrameBounds{342, 30, 110, 30}));
    EXPECT_EQ(frames[1].FontSize100, 20);
    EXPECT_EQ(frames[1].MojiXset, 1);
    EXPECT_EQ(frames[1].sParent, 1);
    EXPECT_EQ(frames[1].MojiStr, QStringLiteral("現金出納帳"));
    // Page number: 7 × 12 + 10 wide, right on the table's right edge, 16 + 5 above it.
    EXPECT_EQ(pointToImage(frames[2]), (FrameBounds{586, 69, 94, 20}));
    EXPECT_EQ(frames[2].MojiStr, QStringLiteral("Page:1 "));
    // Month label: left on the table's, "茨" 17 + 6 above it.
    EXPECT_EQ(pointToImage(frames[3]), (FrameBounds{80, 67, 62, 21}));
    // The user's circle is untouched.
    EXPECT_EQ(frames[4].BmpKind, bmpkind::Circle);
    EXPECT_EQ(frames[4].SenColor, 0x123456);
    EXPECT_EQ(frames[5], FrameRecord());
}

TEST(InitialLayout, WithoutTheMonthOptionAndOnTheCorporatePaper)
{
    FrameTable frames;
    InitialLayoutInput in = input(paperkind::Corporate);
    in.monthLabel = false;
    in.rowHeight = 21;
    ASSERT_TRUE(restoreInitialLayout(frames, in));
    ASSERT_EQ(frames.count, 3);
    // New table at 50, top 110; the title 18 points; the page number a row and 10 more above the table.
    EXPECT_EQ(pointToImage(frames[0]).top, 110);
    EXPECT_EQ(frames[1].FontSize100, 18);
    EXPECT_EQ(pointToImage(frames[2]).top, 110 - 16 - 21 - 10);
}

TEST(InitialLayout, RefusedWhenTheUserFramesFillTheTable)
{
    FrameTable frames;
    FrameFontDefaults font;
    for (int i = 0; i < 253; ++i)
        ASSERT_TRUE(frames.createFrame(bmpkind::Rectangle, wakukind::User, font));
    const FrameTable before = frames;
    EXPECT_FALSE(restoreInitialLayout(frames, input(paperkind::A4)));
    EXPECT_EQ(frames, before);
}

TEST(InitialLayout, ReplacingTakesTheCurrentTextsAndBringsLostFramesBack)
{
    FrameTable frames;
    InitialLayoutInput in = input(paperkind::A4);
    ASSERT_TRUE(restoreInitialLayout(frames, in));
    const DesignPage page;
    const int lost = *createDrawnFrame(frames, DrawTool::Rectangle, {900, 1200}, {950, 1250}, in.font, page);
    in.title = QStringLiteral("出納帳"); // 3 × 20 + 10 = 70 wide, about the old centre 342 + 55 = 397
    in.monthCaption = QStringLiteral("　５月分");
    EXPECT_EQ(replaceStandardFrames(frames, in), 1);
    EXPECT_EQ(frames[1].MojiStr, QStringLiteral("出納帳"));
    EXPECT_EQ(pointToImage(frames[1]), (FrameBounds{362, 30, 70, 30}));
    EXPECT_EQ(frames[3].MojiStr, QStringLiteral("　５月分"));
    // The box off the page is back at the top-left margin.
    EXPECT_EQ(pointToImage(frames[lost]).left, 36);
    EXPECT_EQ(pointToImage(frames[lost]).top, 36);
    EXPECT_EQ(replaceStandardFrames(frames, in), 0);
}
