/*
 * Builds frame records by hand, turns them into render items with itemForFrame or into a whole
 * LayoutLayer with layerForFrames, and checks the item type and fields each record kind yields.
 * The helpers frameAt and paintLayer feed every test: one makes a user frame from two corner
 * points, the other paints a layer onto a white image. Later tests paint layers to show that
 * painting leaves the records unchanged, that huge stored values still paint within a time limit,
 * and that a picture which cannot be read still draws its box.
 */
#include "layout/PageNumberText.h"
#include "layout/render/FrameItems.h"

#include "layout/render/BoxItem.h"
#include "layout/render/LineItem.h"
#include "layout/render/PictureItem.h"
#include "layout/render/PixelRuns.h"
#include "layout/render/TextFrameItem.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;
using namespace cashbook::test;

namespace {

// Starts from initFrameRecord's defaults and sets two points, the top-left and bottom-right
// corners, so tests only state the kind and the rectangle.
FrameRecord frameAt(int bmpKind, int left, int top, int right, int bottom)
{
    FrameRecord r;
    initFrameRecord(r, FrameFontDefaults{});
    r.BmpKind = bmpKind;
    r.wakuKind = wakukind::User;
    r.wkPointMax = 2;
    r.wakuPoint[0] = {left, top};
    r.wakuPoint[1] = {right, bottom};
    return r;
}

// Paints the whole layer at the given scale, so the image size should be the layer size times the
// scale, as the later calls at 2.0 pass 600 by 200 for a 300 by 100 layer.
QImage paintLayer(const LayoutLayer &layer, QSize size, double scale)
{
    QImage image = whiteImage(size.width(), size.height());
    QPainter p(&image);
    layer.print(p, layer.bounds, scale, PrintStatus::Normal);
    p.end();
    return image;
}

} // namespace

TEST(FrameItems, EachKindBecomesItsItem)
{
    FrameRecord circle = frameAt(bmpkind::Circle, 10, 10, 50, 40);
    circle.tParent = 0;
    circle.BackColor = 0x0000FF; // red in the stored order
    auto item = itemForFrame(circle);
    auto *box = dynamic_cast<BoxItem *>(item.get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->shape, BoxShape::Circle);
    EXPECT_EQ(box->brushColor, QColor(255, 0, 0));
    EXPECT_FALSE(box->transparent);
    // Bounds around the points, widened by the line: c = 1.
    EXPECT_EQ(box->bounds, QRect(9, 9, 42, 32));

    // The expected round size of 100 differs from the stored 250, so roundSize is not the raw
    // field; a negative Sub2Kind is expected to select the Grade brush.
    FrameRecord rounded = frameAt(bmpkind::RoundedRectangle, 0, 0, 100, 50);
    rounded.SmaruAngleH = 250;
    rounded.Sub2Kind = -3;
    item = itemForFrame(rounded);
    box = dynamic_cast<BoxItem *>(item.get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->shape, BoxShape::Rounded);
    EXPECT_EQ(box->roundSize(), 100);
    EXPECT_EQ(box->brushType, BrushType::Grade);

    FrameRecord text = frameAt(bmpkind::Text, 0, 0, 100, 50);
    text.MojiStr = QStringLiteral("縦\r\n");
    text.MojiOrient = 1;
    text.FontPname = QStringLiteral("IPAMincho");
    text.dispFont = 14;
    // With the values 1 and 4 set, bold and underline are expected to be on and italic off.
    text.FontStyle = 1 | 4;
    text.FukuroMj = 1;
    text.FukuroWidth = 3;
    text.ShadowTP = 4;
    text.Sub2Kind = 18;
    item = itemForFrame(text);
    auto *t = dynamic_cast<TextFrameItem *>(item.get());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->writing, WritingMode::Vertical);
    EXPECT_EQ(t->fontFamily, QStringLiteral("IPAMincho"));
    EXPECT_EQ(t->pointSize, 14);
    EXPECT_TRUE(t->bold);
    EXPECT_TRUE(t->underline);
    EXPECT_FALSE(t->italic);
    EXPECT_TRUE(t->outlined);
    EXPECT_EQ(t->outlineWidth, 3);
    EXPECT_EQ(t->shadow, TextShadow::Gradation);
    EXPECT_EQ(t->fill, CharacterFill::Gradation);
    EXPECT_EQ(t->gradeOutline, GradeOutline::Double);

    // Both points share y = 20, a horizontal line; the item keeps its points relative to bounds'
    // top-left, so adding it back gives the page coordinates.
    FrameRecord line = frameAt(bmpkind::VHLine, 10, 20, 90, 20);
    line.Level = 1;
    line.SenStyle = 2;
    item = itemForFrame(line);
    auto *l = dynamic_cast<LineItem *>(item.get());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->lineStyle, LineStyle::Dot);
    ASSERT_EQ(l->points.size(), 2);
    EXPECT_EQ(l->bounds.topLeft() + l->points.at(0), QPoint(10, 20));
    EXPECT_EQ(l->bounds.topLeft() + l->points.at(1), QPoint(90, 20));

    FrameRecord main = frameAt(bmpkind::Rectangle, 0, 0, 100, 50);
    main.wakuKind = wakukind::MainTable;
    main.tParent = 0;
    item = itemForFrame(main);
    box = dynamic_cast<BoxItem *>(item.get());
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->transparent); // the table's outline only

    // A kind with no matching item gives no item rather than a default one.
    FrameRecord unknown = frameAt(99, 0, 0, 10, 10);
    EXPECT_EQ(itemForFrame(unknown), nullptr);
}

TEST(FrameItems, APageNumberFrameShowsThePage)
{
    // The trailing CR LF is dropped and the digits 12 become the page number 3.
    EXPECT_EQ(pageNumberText(QStringLiteral("No. 12\r\n"), 3), QStringLiteral("No. 3"));
    // The designer shows what printing gives: trailing blanks go, the first
    // run of digits (not the last) takes the number.
    EXPECT_EQ(pageNumberText(QStringLiteral("頁 "), 7), QStringLiteral("頁7"));
    // Digits in the middle of the text are replaced in place, keeping the characters around them.
    EXPECT_EQ(pageNumberText(QStringLiteral("第1頁"), 3), QStringLiteral("第3頁"));
    FrameRecord r = frameAt(bmpkind::Text, 0, 0, 60, 20);
    r.wakuKind = wakukind::PageNumber;
    r.MojiStr = QStringLiteral("P-1\r\n");
    // The page number comes from the options, so the stored "P-1" shows as "P-4" on page 4.
    FrameItemOptions options;
    options.pageNumber = 4;
    auto item = itemForFrame(r, options);
    EXPECT_EQ(dynamic_cast<TextFrameItem *>(item.get())->text, QStringLiteral("P-4"));
}

TEST(FrameItems, PaintingLeavesTheRecordsAsTheyWere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FrameTable frames;
    const FrameFontDefaults font;
    for (int kind : {bmpkind::Picture, bmpkind::Rectangle, bmpkind::Circle, bmpkind::RoundedRectangle, bmpkind::Text,
                     bmpkind::Line, bmpkind::VHLine}) {
        // Frames are placed 20 pixels apart by index so their boxes do not overlap within the
        // 300-pixel-wide layer.
        const int k = *frames.createFrame(kind, wakukind::User, font);
        frames[k] = frameAt(kind, 10 + k * 20, 10, 30 + k * 20, 60);
        frames[k].MojiStr = QStringLiteral("文字");
        // The picture file is never created, so the picture frame is painted without a loadable
        // image.
        frames[k].ImagePath = dir.filePath(QStringLiteral("none.png"));
    }
    frames[4].MojiStr = QStringLiteral("一行");
    // A full copy taken before building the layer; comparing after two paints at different scales
    // shows neither step writes back into the records.
    const FrameTable before = frames;
    const LayoutLayer layer = layerForFrames(frames, QSize(300, 100));
    EXPECT_EQ(layer.items.size(), 7u);
    (void)paintLayer(layer, {300, 100}, 1.0);
    (void)paintLayer(layer, {600, 200}, 2.0);
    EXPECT_EQ(frames, before);
}

// Damaged records: huge counts and sizes are clamped before they drive a
// loop or an allocation, so the page still paints promptly.
TEST(FrameItems, HugeValuesFromARecordAreClamped)
{
    FrameTable frames;
    // The stored count is far above the table size, yet the layer is expected to hold only
    // kMaxFrameCount items.
    frames.count = 1000000;
    for (int i = 0; i < kFrameTableSize; ++i) {
        FrameRecord &r = frames[i];
        // Odd slots are text frames and even slots lines, each spanning nearly the whole int range
        // so coordinate arithmetic must not overflow.
        r = frameAt(i % 2 ? bmpkind::Text : bmpkind::Line, -2000000000, -5, 2000000000, 2000000000);
        r.wkPointMax = 1 << 30;
        r.SenWidth = 1 << 30;
        r.SenStyle = 1;
        r.dispFont = 1 << 30;
        r.ShadowTP = 2;
        r.ShadowWidth = 1 << 30;
        r.FukuroMj = 1;
        r.FukuroWidth = 255;
        r.MojiLmg = -(1 << 30);
        r.MojiPitch = 1e300;
        r.LinePitch = 1 << 30;
        r.MojiStr = QStringLiteral("長い");
    }
    QElapsedTimer timer;
    timer.start();
    const LayoutLayer layer = layerForFrames(frames, QSize(200, 200));
    EXPECT_EQ(layer.items.size(), size_t(kMaxFrameCount));
    (void)paintLayer(layer, {200, 200}, 1.0);
    // A 20-second limit catches loops or allocations driven by the unclamped values.
    EXPECT_LT(timer.elapsed(), 20000);
}

TEST(FrameItems, AnUnreadablePictureDrawsAnEmptyBox)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FrameTable frames;
    const int k = *frames.createFrame(bmpkind::Picture, wakukind::User, FrameFontDefaults{});
    frames[k] = frameAt(bmpkind::Picture, 10, 10, 50, 40);
    // A folder path exists but cannot load as an image.
    frames[k].ImagePath = dir.path(); // a folder, not a file
    const QImage image = paintLayer(layerForFrames(frames, QSize(60, 60)), {60, 60}, 1.0);
    // The painted box matches the frame widened by one pixel each side: 10 to 50 becomes x 9 with
    // width 42, and 10 to 40 becomes y 9 with height 32.
    EXPECT_EQ(paintedBox(image), QRect(9, 9, 42, 32));
    // Masking drops the alpha byte, so the centre pixel is checked to be plain white, meaning
    // nothing was drawn inside.
    EXPECT_EQ(image.pixel(30, 25) & 0xFFFFFF, 0xFFFFFFu);
}
