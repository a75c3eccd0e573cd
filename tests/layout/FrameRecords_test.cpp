/*
 * Tests writing frame records out as blocks of text lines and reading them back, along with frame
 * creation limits, geometry and grid helpers. Each round-trip test builds a record with
 * initFrameRecord and fixed font defaults, writes it with frameRecordLines and reads it back
 * through readBack, which fails the test if the reader reports damage. The blocks are laid out as
 * fixed lines, then MLineMax2 line widths, then the text lines, then six lines per point, and
 * textPart relies on that order. The remaining tests cover cut-off and unreadable blocks, sample
 * picture paths, the frame limit, bounds, grid cells and page-size scaling.
 */
#include "layout/FrameRecords.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// FoSize 12 is the value initFrameRecord copies into FontSize100 and dispFont, as
// InitKeepsTheDesignerFields checks.
FrameFontDefaults font()
{
    FrameFontDefaults f;
    f.FoName = QStringLiteral("ScreenFont");
    f.prtFoName = QStringLiteral("PrintFont");
    f.FoSize = 12;
    return f;
}

// Builds a freshly initialised text record whose MLineMax may deliberately disagree with the real
// number of lines in text, as the text cases need.
FrameRecord textFrame(const QString &text, int lineMax)
{
    FrameRecord r;
    initFrameRecord(r, font());
    r.MojiStr = text;
    r.MLineMax = lineMax;
    return r;
}

// The text lines of a written block: between the fixed lines (and the line
// widths) and the points.
QStringList textPart(const QStringList &block, const FrameRecord &r)
{
    // Text starts after the fixed lines and the MLineMax2 width lines. The last 6 × wkPointMax
    // lines belong to the points, so with wkPointMax 2 the final 12 lines are cut off.
    const int start = kFrameFixedLines + r.MLineMax2;
    const int end = int(block.size()) - 6 * r.wkPointMax;
    return block.mid(start, end - start);
}

// The context carries the font defaults and a data folder, and both are used only where the block
// is missing a value or holds a sample picture path.
FrameRecord readBack(const QStringList &block, FrameReadContext ctx = {font(), QString()})
{
    FrameRecord r;
    const FrameReadResult res = readFrameRecord(r, block, ctx);
    EXPECT_FALSE(res.damaged);
    return r;
}

} // namespace

// The number of text lines written is the larger of MLineMax and the text's own line count, always
// closed by one empty line. Empty text is written as the placeholder "spaceX" and reads back as a
// space plus CR LF. A single line reads back with a trailing CR LF, but several lines read back
// without one.
TEST(FrameRecords, TextIsWrittenAndReadAsTheFileRules)
{
    struct Case { const char *name; QString text; int lineMax; QStringList written; QString readText; QStringList strRec; };
    const Case cases[] = {
        {"empty", "", 0, {"spaceX", ""}, " \r\n", {" "}},
        {"one line", "A", 1, {"A", ""}, "A\r\n", {"A"}},
        {"two lines", "A\r\nB", 2, {"A", "B", ""}, "A\r\nB", {"A", "B"}},
        {"two lines closed", "A\r\nB\r\n", 2, {"A", "B", ""}, "A\r\nB", {"A", "B"}},
        // A count that disagrees with the text would shift the block.
        {"count too small", "A\r\nB\r\nC", 1, {"A", "B", "C", ""}, "A\r\nB\r\nC", {"A", "B", "C"}},
        {"count too large", "A", 3, {"A", "", "", ""}, "A\r\n\r\n", {"A", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FrameRecord r = textFrame(c.text, c.lineMax);
        const QStringList block = frameRecordLines(r, 303);
        EXPECT_EQ(textPart(block, r), c.written);
        const FrameRecord back = readBack(block);
        EXPECT_EQ(back.MojiStr, c.readText);
        EXPECT_EQ(back.StrRec, c.strRec);
        // And the block is a fixed point from then on.
        FrameRecord again = back;
        EXPECT_EQ(frameRecordLines(again, 303), block);
    }
}

TEST(FrameRecords, EmptyTextWithNoLineCountStillTakesOneLine)
{
    FrameRecord r = textFrame(QString(), 0);
    r.wakuPoint[0] = {7, 9};
    // With empty text and MLineMax 0, the placeholder still takes one text line. If it did not,
    // the point lines would be read one line off and wakuPoint[0] would not come back as (7, 9).
    const FrameRecord back = readBack(frameRecordLines(r, 303));
    EXPECT_EQ(back.wakuPoint[0], (FramePoint{7, 9}));
}

// The values sit at the edges of their ranges: an all-ones colour, a negative raw amount, INT_MAX
// as a coordinate, 1/3 and 1e-9 as fractions, and non-ASCII text. Comparing the whole record shows
// each one is written without loss.
TEST(FrameRecords, AllFieldsSurviveARoundTrip)
{
    FrameRecord r = textFrame(QStringLiteral("見出し"), 1);
    r.BmpKind = bmpkind::VHLine;
    r.ImgParColor = 0xFFFFFFFFu;
    r.ImagePath = QStringLiteral("C:\\pics\\logo.png");
    r.GridSXpace = Amount::fromRaw(3333);
    r.PicHper = Amount::fromRaw(-12345);
    r.MojiPitch = 0.1;
    r.FreeBflag = QStringLiteral("00010000000000000000000000000001");
    r.MLineMax2 = 3;
    r.picwper[2] = Amount::fromRaw(995000);
    r.wkPointMax = 2;
    r.wakuPoint[1] = {-5, 2147483647};
    r.wakuPPcX[1] = 1.0 / 3.0;
    r.dpiChengeY[1] = 1e-9;
    r.wakuKind = wakukind::PageNumber;
    QStringList block = frameRecordLines(r, 303);
    FrameRecord back = readBack(block);
    // The reader fills StrRec by splitting the text, but the written record never set it, so it is
    // cleared before the whole-record comparison.
    back.StrRec.clear();
    EXPECT_EQ(back, r);
    // freeFlag counts from 1: the '1' in FreeBflag sits at string index 3, which is freeFlag(4).
    EXPECT_EQ(back.freeFlag(4), u'1');
}

TEST(FrameRecords, OldBlocksHaveNoPageFractions)
{
    FrameRecord r = textFrame(QStringLiteral("A"), 1);
    r.dpiChengeX.fill(0.5);
    const QStringList block = frameRecordLines(r, 303);
    QStringList old = block;
    // When the first line is replaced with 297, the reader skips the page fractions, so dpiChengeX
    // stays 0 instead of the 0.5 that was written.
    old[0] = QStringLiteral("297");
    EXPECT_EQ(readBack(old).dpiChengeX[0], 0.0);
    EXPECT_EQ(readBack(block).dpiChengeX[0], 0.5);
}

TEST(FrameRecords, BlockEndingEarlyIsDamaged)
{
    FrameRecord r = textFrame(QStringLiteral("A"), 1);
    const QStringList block = frameRecordLines(r, 303);
    // keep is how many leading lines of the block survive. groups is what the reader must report
    // in pointGroupsRead before it runs out of lines; a cut inside the fixed lines gives 0.
    struct Case { const char *name; int keep; int groups; };
    const Case cases[] = {
        {"before the page fractions", int(block.size()) - 10, 5},
        {"inside the page fractions", int(block.size()) - 1, 5},
        {"inside the points", kFrameFixedLines + 2 + 9, 2},
        {"inside the fixed lines", 40, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FrameRecord target;
        target.FontName = QStringLiteral("untouched");
        const FrameReadResult res = readFrameRecord(target, block.mid(0, c.keep), {font(), QString()});
        EXPECT_TRUE(res.damaged);
        EXPECT_EQ(res.pointGroupsRead, c.groups);
        // A damaged read leaves the target record as it was, so no field is half-filled.
        EXPECT_EQ(target.FontName, QStringLiteral("untouched"));
    }
    // The damage message carries the frame index it is given, 3 here.
    EXPECT_EQ(frameDamagedMessage(3),
              QStringLiteral("印刷レイアウトのインデックス 3 が読込エラーとなりました！\r「印刷レイアウト」で解決してください。"));
}

TEST(FrameRecords, UnreadableNumbersTakeTheReadDefaults)
{
    FrameRecord r = textFrame(QStringLiteral("A"), 1);
    QStringList block = frameRecordLines(r, 303);
    // Each of these lines is made unparsable. Each field then takes its read default (BmpKind 50,
    // Height100 980, white BackColor, and so on), not the written value. FontSize100 and dispFont
    // take the context's size 14 rather than the 12 that was written.
    for (int line : {2, 7, 23, 28, 36, 41, 44, 49, 15})
        block[line] = QStringLiteral("x");
    // 300 does not fit in a byte, so that field also falls back to its default rather than being
    // truncated.
    block[5] = QStringLiteral("300"); // not a byte
    FrameFontDefaults f = font();
    f.FoSize = 14;
    const FrameRecord back = readBack(block, {f, QString()});
    EXPECT_EQ(back.BmpKind, 50);
    EXPECT_EQ(back.Height100, 980);
    EXPECT_EQ(back.BackColor, 0xFFFFFF);
    EXPECT_EQ(back.GrdColor, 0xFF0000);
    EXPECT_EQ(back.fontSpace, 10);
    EXPECT_EQ(back.FontSize100, 14);
    EXPECT_EQ(back.dispFont, 14);
    EXPECT_EQ(back.MojiPitch, 0.0);
    EXPECT_EQ(back.GridSXpace, Amount());
    EXPECT_EQ(back.tParent, 1);
}

TEST(FrameRecords, SamplePicturesFollowTheDataFolder)
{
    FrameRecord r = textFrame(QString(), 0);
    r.ImagePath = QStringLiteral("C:\\Users\\x\\Cash7Kiv\\ImageBox\\dalvoSample1.jpg");
    const QStringList block = frameRecordLines(r, 303);
    const QString sep = QDir::separator();
    // A sample picture path under an ImageBox folder is rebuilt under the context's data folder
    // using the platform separator. With an empty data folder the path stays exactly as written.
    EXPECT_EQ(readBack(block, {font(), QStringLiteral("/data")}).ImagePath,
              QStringLiteral("/data") + sep + QStringLiteral("ImageBox") + sep + QStringLiteral("dalvoSample1.jpg"));
    EXPECT_EQ(readBack(block, {font(), QString()}).ImagePath, r.ImagePath);
}

TEST(FrameRecords, InitKeepsTheDesignerFields)
{
    FrameRecord r;
    r.GroupeMark = 4;
    r.SelectChk = 1;
    r.mFontWidth100 = 8;
    r.fontSpace = 3;
    r.BmpKind = bmpkind::Picture;
    r.MojiStr = QStringLiteral("x");
    // initFrameRecord resets the kind to Text, clears the text and fills the font fields from the
    // defaults. It leaves GroupeMark, SelectChk, mFontWidth100 and fontSpace untouched, and sets
    // FreeBflag to 31 characters.
    initFrameRecord(r, font());
    EXPECT_EQ(r.GroupeMark, 4);
    EXPECT_EQ(r.SelectChk, 1);
    EXPECT_EQ(r.mFontWidth100, 8);
    EXPECT_EQ(r.fontSpace, 3);
    EXPECT_EQ(r.BmpKind, bmpkind::Text);
    EXPECT_EQ(r.MojiStr, QString());
    EXPECT_EQ(r.FontName, QStringLiteral("ScreenFont"));
    EXPECT_EQ(r.FontPname, QStringLiteral("PrintFont"));
    EXPECT_EQ(r.FontSize100, 12);
    EXPECT_EQ(r.dispFont, 12);
    EXPECT_EQ(r.FreeBflag.size(), 31);
}

TEST(FrameRecords, FrameLimit)
{
    FrameTable table;
    table.count = kMaxFrameCount; // 255 frames
    // createFrame refuses once count equals kMaxFrameCount. Otherwise it appends at index count
    // and returns that index.
    EXPECT_FALSE(table.createFrame(bmpkind::Text, wakukind::User, font()).has_value());
    EXPECT_EQ(frameLimitMessage(), QStringLiteral("枠の最大数 254を越えます。これ以上は作れません。"));
    table.count = kMaxFrameCount - 1;
    EXPECT_EQ(table.createFrame(bmpkind::Text, 0, font()), kMaxFrameCount - 1);
    EXPECT_EQ(table[kMaxFrameCount - 1].wakuKind, wakukind::User); // role 0 becomes a user frame
    EXPECT_EQ(table.count, kMaxFrameCount);
    // GazP always has kFrameTableSize slots, however many frames are in use.
    EXPECT_EQ(table.GazP.size(), size_t(kFrameTableSize));
}

TEST(FrameRecords, Geometry)
{
    FrameRecord r;
    r.BmpKind = bmpkind::Rectangle;
    r.SenWidth = 3; // c = 2
    r.wkPointMax = 2;
    r.wakuPoint[0] = {10, 20};
    r.wakuPoint[1] = {110, 70};
    // Bounds grow by c = 2 on each side and one pixel more: the x span 100 becomes width 100 + 2 +
    // 2 + 1 = 105, and the y span 50 becomes 55.
    EXPECT_EQ(pointToImage(r), (FrameBounds{8, 18, 105, 55}));
    r.BmpKind = bmpkind::VHLine;
    r.wakuPoint[1] = {110, 20};
    r.Level = lineLevel(r);
    // lineLevel gives 1 when both points share a y (horizontal) and 2 when they share an x
    // (vertical).
    EXPECT_EQ(r.Level, 1);
    EXPECT_EQ(pointToImage(r), (FrameBounds{8, 18, 105, 8})); // 5 + c + 1 across the line
    r.wakuPoint[1] = {10, 90};
    EXPECT_EQ(lineLevel(r), 2);

    // Points and their fractions, half away from zero.
    FrameRecord p;
    p.wkPointMax = 1;
    p.wakuPPcX[0] = 0.25;
    p.wakuPPcY[0] = 0.5;
    imageToPoint(p, {10, 20, 10, 5});
    // imageToPoint places each point at bounds plus fraction × size, rounded half away from zero:
    // 10 + 0.25 × 10 = 12.5 gives 13, and 20 + 0.5 × 5 = 22.5 gives 23.
    EXPECT_EQ(p.wakuPoint[0], (FramePoint{13, 23}));
    p.wakuPoint[0] = {15, 25};
    pointToRatio(p, {10, 20, 10, 0}); // no height: y fraction kept
    // pointToRatio goes the other way: (15 − 10) / 10 = 0.5. A zero height would divide by zero,
    // so the y fraction is left alone.
    EXPECT_EQ(p.wakuPPcX[0], 0.5);
    EXPECT_EQ(p.wakuPPcY[0], 0.5);
}

TEST(FrameRecords, GridPositionAndZoom)
{
    FrameRecord r;
    // Cells of 10 counted from origin 5: (35 − 5) / 10 = 3 r 0, (47 − 5) / 10 = 4 r 2, end (65 −
    // 5) / 10 = 6, and (67 − 5) / 10 = 6 r 2. Each remainder is stored ×1000, so 2 becomes raw
    // 2000.
    placeOnDesignGrid(r, {35, 47, 30, 20}, 10, 10, 5, 5);
    EXPECT_EQ(r.GridSXct, 3);
    EXPECT_EQ(r.GridSYct, 4);
    EXPECT_EQ(r.GridEXct, 6);
    EXPECT_EQ(r.GridEYct, 6);
    EXPECT_EQ(r.GridSYpace, Amount::fromRaw(2000));
    EXPECT_EQ(boundsFromGrid(r, 10, 10, 5, 5), (FrameBounds{35, 47, 30, 20}));
    // At cell 20 the remainders scale too: top 5 + 4 × 20 + 2 × 2 = 89, and the bottom is 5 + 120
    // + 4 = 129, giving height 40.
    EXPECT_EQ(boundsFromGrid(r, 20, 20, 5, 5), (FrameBounds{65, 89, 60, 40}));
    FrameRecord untouched;
    // A zero cell width leaves the grid fields untouched.
    placeOnDesignGrid(untouched, {35, 47, 30, 20}, 0, 10, 5, 5);
    EXPECT_EQ(untouched.GridSXct, 0);
}

TEST(FrameRecords, UserFramesKeepTheirPlaceOnThePage)
{
    FrameRecord r;
    r.wkPointMax = 3;
    r.wakuPoint[0] = {100, 200};
    r.wakuPoint[1] = {300, 200};
    r.wakuPoint[2] = {300, 400};
    // Doubling the page size doubles the frame's position and size, and Width100 follows the new
    // width.
    EXPECT_EQ(placeUserFrame(r, 1000, 2000, false), (FrameBounds{100, 200, 200, 200}));
    EXPECT_EQ(placeUserFrame(r, 2000, 4000, false), (FrameBounds{200, 400, 400, 400}));
    EXPECT_EQ(r.Width100, 400);
}
