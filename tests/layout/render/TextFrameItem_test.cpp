#include "layout/render/TextFrameItem.h"

#include "layout/render/PixelRuns.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace cashbook;
using namespace cashbook::test;

namespace {

QImage printed(const TextFrameItem &item, QSize size, double scale)
{
    QImage image = whiteImage(size.width(), size.height());
    QPainter p(&image);
    item.print(p, item.bounds, scale, PrintStatus::Normal);
    p.end();
    return image;
}

TextFrameItem frame(const QString &text, double pointSize)
{
    TextFrameItem t;
    t.text = text;
    t.pointSize = pointSize;
    t.lineWidth = 0;
    return t;
}

bool isRed(QRgb c)
{
    return qRed(c) > 160 && qGreen(c) < 100 && qBlue(c) < 100;
}

bool isDark(QRgb c)
{
    return qGray(c) < 100 && !isRed(c);
}

} // namespace

// Vertical writing runs down a column at the right of the frame; the next
// line stands to its left.
TEST(TextFrameItem, VerticalWritingRunsDownFromTheRight)
{
    // 20 pt on a 96-dpi page is 26.7 pixels to the em.
    TextFrameItem horizontal = frame(QStringLiteral("あいう"), 20);
    horizontal.bounds = QRect(0, 0, 200, 200);
    const QRect across = paintedBox(printed(horizontal, {200, 200}, 1.0));
    ASSERT_FALSE(across.isNull());
    EXPECT_GT(across.width(), 2 * across.height());
    EXPECT_LT(across.left(), 10);

    TextFrameItem vertical = horizontal;
    vertical.writing = WritingMode::Vertical;
    const QRect down = paintedBox(printed(vertical, {200, 200}, 1.0));
    ASSERT_FALSE(down.isNull());
    EXPECT_GT(down.height(), 2 * down.width());
    EXPECT_GT(down.height(), 60); // three ems, less the glyphs' side bearings
    EXPECT_LE(down.width(), 27);
    EXPECT_GT(down.left(), 200 - 30);
    EXPECT_LT(down.top(), 10);

    // Two lines: the first (coloured red) to the right of the second.
    TextFrameItem twoLines = vertical;
    twoLines.text = QStringLiteral("あい\r\nうえ");
    twoLines.colorRanges = {ColorRange{0, 1, QColor(220, 0, 0), QString()}};
    const QImage image = printed(twoLines, {200, 200}, 1.0);
    const QRect first = colourBox(image, isRed);
    const QRect second = colourBox(image, isDark);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_GT(first.left(), second.right());

    // At a printer scale the column keeps its place on the page.
    const QRect paper = paintedBox(printed(vertical, {400, 400}, 2.0));
    EXPECT_NEAR(paper.left(), 2 * down.left(), 3);
    EXPECT_NEAR(paper.height(), 2 * down.height(), 4);
}

// The outline widens the characters by its width on every side; the shadow
// copies reach (depth + 1) × 1.2 × scale towards the shadow's side.
TEST(TextFrameItem, AnOutlinedShadowedFrameGrowsByItsOutlineAndItsShadow)
{
    struct Case
    {
        double scale;
        int outline;
        int depth;
        double growLeftTop, growRightBottom;
    };
    const Case cases[] = {
        {1.0, 2, 2, 2, 3.6},   // outline 2; shadow copies at 1.2, 2.4, 3.6
        {2.0, 2, 2, 4, 7.2},   // both doubled on paper
        {1.0, 0, 4, 0, 6.0},   // shadow only: 5 copies
        {1.0, 3, 0, 3, 3.0},   // the outline outgrows a one-copy shadow
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " outline " << c.outline << " depth " << c.depth);
        TextFrameItem plain = frame(QStringLiteral("田"), 30);
        plain.bounds = QRect(20, 20, 100, 80);
        const QSize size(int(160 * c.scale), int(120 * c.scale));
        const QRect base = paintedBox(printed(plain, size, c.scale));
        ASSERT_FALSE(base.isNull());

        TextFrameItem decorated = plain;
        decorated.outlined = c.outline > 0;
        decorated.outlineWidth = c.outline;
        decorated.outlineColor = QColor(255, 255, 0);
        decorated.shadow = TextShadow::Single;
        decorated.shadowDepth = c.depth;
        decorated.shadowColor = QColor(128, 128, 128);
        const QRect grown = paintedBox(printed(decorated, size, c.scale));
        EXPECT_NEAR(base.left() - grown.left(), c.growLeftTop, 1.0);
        EXPECT_NEAR(base.top() - grown.top(), c.growLeftTop, 1.0);
        EXPECT_NEAR(grown.right() - base.right(), std::max(c.growRightBottom, double(c.outline) * c.scale), 1.0);
        EXPECT_NEAR(grown.bottom() - base.bottom(), std::max(c.growRightBottom, double(c.outline) * c.scale), 1.0);
    }
}

TEST(TextFrameItem, AlignmentPlacesTheLineInsideTheMargins)
{
    TextFrameItem t = frame(QStringLiteral("山"), 20);
    t.bounds = QRect(0, 0, 200, 100);
    t.marginLeft = 10;
    // The glyph's side bearings leave a few pixels beside its cell.
    const QRect left = paintedBox(printed(t, {200, 100}, 1.0));
    EXPECT_NEAR(left.left(), 12, 4);
    t.xAlign = TextXAlign::Right;
    t.marginRight = 20;
    const QRect right = paintedBox(printed(t, {200, 100}, 1.0));
    EXPECT_NEAR(right.right(), 178, 4);
    t.yAlign = TextYAlign::Bottom;
    const QRect bottom = paintedBox(printed(t, {200, 100}, 1.0));
    EXPECT_NEAR(bottom.bottom(), 99, 6);
    t.xAlign = TextXAlign::Center;
    t.yAlign = TextYAlign::Center;
    const QRect centre = paintedBox(printed(t, {200, 100}, 1.0));
    EXPECT_NEAR(centre.center().x(), 10 + 170 / 2, 3);
    EXPECT_NEAR(centre.center().y(), 50, 4);
}

TEST(TextFrameItem, BalancedLinesSpreadToTheFullWidth)
{
    TextFrameItem t = frame(QStringLiteral("一二三"), 12);
    t.bounds = QRect(0, 0, 300, 40);
    t.xAlign = TextXAlign::Balance;
    const TextLayout placed = t.layout(QRectF(t.bounds));
    ASSERT_EQ(placed.chars.size(), 3);
    EXPECT_DOUBLE_EQ(placed.chars.at(0).origin.x(), 0.0);
    EXPECT_NEAR(placed.chars.at(2).origin.x() + placed.chars.at(2).advance, 300.0, 1e-6);
}

// The first matching range gives a character its colour and style.
TEST(TextFrameItem, OverlappingColourRangesTakeTheFirstMatch)
{
    TextFrameItem t = frame(QStringLiteral("ab\r\ncd"), 12);
    t.bounds = QRect(0, 0, 200, 60);
    t.colorRanges = {ColorRange{1, 4, QColor(255, 0, 0), QStringLiteral("3")},
                     ColorRange{0, 5, QColor(0, 0, 255), QStringLiteral("2")}};
    const TextLayout placed = t.layout(QRectF(t.bounds));
    ASSERT_EQ(placed.chars.size(), 4);
    // Indexes in the stored text: a 0, b 1, CR LF 2–3, c 4, d 5.
    EXPECT_EQ(placed.chars.at(0).color, QColor(0, 0, 255));
    EXPECT_TRUE(placed.chars.at(0).bold);
    EXPECT_EQ(placed.chars.at(1).color, QColor(255, 0, 0));
    EXPECT_TRUE(placed.chars.at(1).underline);
    EXPECT_EQ(placed.chars.at(2).color, QColor(255, 0, 0));
    EXPECT_EQ(placed.chars.at(3).color, QColor(0, 0, 255));
}

// Breaks come from the printer's metrics, so the preview and the paper
// break at the same characters whatever they are drawn on.
TEST(TextFrameItem, WrappedLinesBreakAtTheSameCharactersOnEveryDevice)
{
    TextFrameItem t = frame(QStringLiteral("現金出納帳の摘要を記入する欄です"), 12);
    t.bounds = QRect(0, 0, 100, 200);
    t.wordWrap = true;
    const TextLayout a = t.layout(QRectF(t.bounds));
    EXPECT_GT(a.lineCount, 1);
    for (const QString &line : a.lines)
        EXPECT_LE(line.size(), 7); // 100 pixels hold six 16-pixel characters
    // Painted on the screen and on paper, the lines end at the same height.
    const QRect screen = paintedBox(printed(t, {100, 200}, 1.0));
    const QRect paper = paintedBox(printed(t, {600, 1200}, 6.25));
    EXPECT_NEAR(paper.bottom() / 6.25, screen.bottom(), 2);
}

TEST(TextFrameItem, CountsFromTheTextAreBounded)
{
    QString many;
    for (int i = 0; i < 1000; ++i)
        many += QStringLiteral("行\r\n");
    TextFrameItem t = frame(many + QString(1000, QLatin1Char('x')), 8);
    t.bounds = QRect(0, 0, 100, 100);
    const TextLayout placed = t.layout(QRectF(t.bounds));
    EXPECT_EQ(placed.lineCount, kMaxTextLines);

    TextFrameItem wide = frame(QString(1000, QLatin1Char('x')), 8);
    wide.bounds = QRect(0, 0, 100, 100);
    EXPECT_EQ(wide.layout(QRectF(wide.bounds)).chars.size(), kMaxLineCharacters);

    TextFrameItem deep = frame(QStringLiteral("影"), 12);
    deep.bounds = QRect(0, 0, 60, 40);
    deep.shadow = TextShadow::Gradation;
    deep.shadowDepth = 1 << 30;
    deep.outlined = true;
    deep.outlineWidth = 1 << 30;
    const QRect box = paintedBox(printed(deep, {60, 40}, 1.0));
    EXPECT_TRUE(QRect(0, 0, 60, 40).contains(box));
}

TEST(TextFrameItem, NothingPrintsOutsideTheNormalStatus)
{
    TextFrameItem t = frame(QStringLiteral("字"), 12);
    t.bounds = QRect(0, 0, 60, 40);
    QImage image = whiteImage(60, 40);
    QPainter p(&image);
    t.print(p, t.bounds, 1.0, PrintStatus::LineOnly);
    p.end();
    EXPECT_TRUE(paintedBox(image).isNull());
}

TEST(TextFrameItem, GradatedCharactersTakeTheGradationColours)
{
    TextFrameItem t = frame(QStringLiteral("■■■■"), 30);
    t.bounds = QRect(0, 0, 200, 60);
    t.fill = CharacterFill::Gradation;
    t.gradeOutline = GradeOutline::Normal;
    t.charGradation.start = QColor(255, 0, 0);
    t.charGradation.end = QColor(0, 0, 255);
    t.charGradation.angle = 1;
    const QImage image = printed(t, {200, 60}, 1.0);
    const QRect box = paintedBox(image);
    ASSERT_FALSE(box.isNull());
    const QRgb left = image.pixel(box.left() + 6, box.center().y());
    const QRgb right = image.pixel(box.right() - 6, box.center().y());
    EXPECT_GT(qRed(left), qBlue(left));
    EXPECT_GT(qBlue(right), qRed(right));
}
