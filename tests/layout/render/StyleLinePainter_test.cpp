#include "layout/render/StyleLinePainter.h"

#include "layout/render/PixelRuns.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace cashbook;
using namespace cashbook::test;

namespace {

using Runs = QList<QPair<int, int>>;

QImage drawLine(LineStyle style, int width, double scale, QPoint from, QPoint to, QSize size)
{
    QImage image = whiteImage(size.width(), size.height());
    QPainter p(&image);
    StyleLinePainter line(p, scale);
    line.setStyle(style, width);
    line.moveTo(from);
    line.lineTo(to);
    p.end();
    return image;
}

} // namespace

// Pattern lengths in points: dash w+23 on, 2w+6 off; dot w+3, 2w+2; dash-dot
// 2w+10, 2w+6, w+3, 2w+6; dash-dot-dot 2w+10, 2w+2, w+3, 2w+2, w+3, 2w+2. A
// point is 4/3 of a pixel on a 96-dpi page, rounded half away from zero.
TEST(StyleLinePainter, EachDashStyleDrawsItsRunsAtScaleOne)
{
    struct Case
    {
        LineStyle style;
        int length;
        Runs runs;
    };
    const Case cases[] = {
        // 24 pt → 32 on, 8 pt → 10.67 → 11 off.
        {LineStyle::Dash, 98, {{0, 31}, {43, 74}, {86, 97}}},
        // 4 pt → 5.33 → 5 on, 4 pt → 5 off.
        {LineStyle::Dot, 38, {{0, 4}, {10, 14}, {20, 24}, {30, 34}}},
        // 16, 11, 5, 11.
        {LineStyle::DashDot, 80, {{0, 15}, {27, 31}, {43, 58}, {70, 74}}},
        // 16, 5, 5, 5, 5, 5.
        {LineStyle::DashDotDot, 60, {{0, 15}, {21, 25}, {31, 35}, {41, 56}}},
        {LineStyle::Solid, 60, {{0, 59}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.style));
        const QImage image = drawLine(c.style, 1, 1.0, QPoint(0, 5), QPoint(c.length, 5), QSize(120, 12));
        EXPECT_EQ(darkRuns(image, 5), c.runs);
        EXPECT_TRUE(darkRuns(image, 4).isEmpty());
        EXPECT_TRUE(darkRuns(image, 6).isEmpty());
    }
}

// At print scale 2 the page width 1 becomes 2 device pixels and the pattern
// doubles: 24 pt → 64 on, 8 pt → 21.33 → 21 off, so a dash is as long on
// paper as it is on the screen.
TEST(StyleLinePainter, ThePrintScaleCarriesThePatternToPaper)
{
    const QImage image = drawLine(LineStyle::Dash, 2, 2.0, QPoint(0, 10), QPoint(200, 10), QSize(220, 20));
    const Runs expected = {{0, 63}, {85, 148}, {170, 199}};
    EXPECT_EQ(darkRuns(image, 10), expected);
    EXPECT_EQ(darkRuns(image, 9), expected);
    EXPECT_TRUE(darkRuns(image, 8).isEmpty());
    EXPECT_TRUE(darkRuns(image, 11).isEmpty());

    // Dots at scale 2: 4 pt → 10.67 → 11 on and 11 off.
    const QImage dots = drawLine(LineStyle::Dot, 2, 2.0, QPoint(0, 10), QPoint(50, 10), QSize(60, 20));
    EXPECT_EQ(darkRuns(dots, 10), (Runs{{0, 10}, {22, 32}, {44, 49}}));
}

TEST(StyleLinePainter, APolylineKeepsItsPhaseAcrossCornersAndMoveToRestartsIt)
{
    QImage image = whiteImage(60, 60);
    QPainter p(&image);
    StyleLinePainter line(p, 1.0);
    line.setStyle(LineStyle::Dash, 1);
    line.polyline(QPolygon({QPoint(0, 5), QPoint(20, 5), QPoint(20, 40)}));
    // A new line starts with a whole dash.
    line.moveTo(QPoint(40, 10));
    line.lineTo(QPoint(40, 55));
    p.end();
    EXPECT_EQ(darkRuns(image, 5), (Runs{{0, 20}}));
    // 20 of the 32 pixels of the first dash lie on the first segment; the
    // other 12 follow the corner, then 11 off and the next dash.
    EXPECT_EQ(darkRuns(image, 20, true), (Runs{{5, 16}, {28, 39}}));
    EXPECT_EQ(darkRuns(image, 40, true), (Runs{{10, 41}, {53, 54}}));
}

TEST(StyleLinePainter, AZeroLengthSegmentDrawsNothing)
{
    const QImage image = drawLine(LineStyle::Dash, 1, 1.0, QPoint(5, 5), QPoint(5, 5), QSize(12, 12));
    EXPECT_TRUE(paintedBox(image).isNull());
}

// Railway: a near-white bed of half-width trunc(w / 2), black rails of
// (w / s + 3) pt each way, and the two long edges.
TEST(StyleLinePainter, TheRailwayStyleAlternatesRailsBetweenItsEdges)
{
    struct Case
    {
        int width;
        double scale;
        int length;
        Runs rails; // along the middle row
        int edgeTop, edgeBottom; // rows of the edges at a gap
        int gapX;
    };
    const Case cases[] = {
        // w 5: 8 pt → 10.67 → 11; bed rows 8..11, edges at rows 8 and 12.
        {5, 1.0, 66, {{0, 10}, {22, 32}, {44, 54}}, 8, 12, 15},
        // Page width 5 at scale 2 is 10 device pixels: 8 pt → 21.33 → 21 device
        // pixels; bed rows 5..14, two-pixel edges around rows 5 and 15.
        {10, 2.0, 100, {{0, 20}, {42, 62}, {84, 99}}, 5, 15, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        QImage image = whiteImage(110, 24);
        QPainter p(&image);
        StyleLinePainter line(p, c.scale);
        line.setStyle(LineStyle::RailWay, c.width);
        EXPECT_EQ(line.drawRailway(QPoint(0, 10), QPoint(c.length, 10)), 0);
        p.end();
        EXPECT_EQ(darkRuns(image, 10), c.rails);
        EXPECT_EQ(darkRuns(image, 9), c.rails);
        // Between the rails the bed is near-white, not paper.
        EXPECT_EQ(image.pixel(c.gapX, 10) & 0xFFFFFF, 0xFEFFFFu);
        EXPECT_LT(qGray(image.pixel(c.gapX, c.edgeTop)), 128);
        EXPECT_LT(qGray(image.pixel(c.gapX, c.edgeBottom)), 128);
        EXPECT_EQ(image.pixel(c.gapX, c.edgeBottom + 3) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(image.pixel(c.gapX, c.edgeTop - 3) & 0xFFFFFF, 0xFFFFFFu);
    }
}

TEST(StyleLinePainter, AStationAwayFromTheTrackIsReported)
{
    QImage image = whiteImage(120, 60);
    QPainter p(&image);
    StyleLinePainter line(p, 1.0);
    line.setStyle(LineStyle::RailWay, 3);
    EXPECT_EQ(line.drawStation(QPoint(10, 30), QPoint(110, 30), QPoint(60, 38)), 0); // 8 pixels off: found
    EXPECT_EQ(line.drawStation(QPoint(10, 30), QPoint(110, 30), QPoint(60, 39)), 1); // 9 pixels off
    EXPECT_EQ(line.drawStation(QPoint(0, 2), QPoint(100, 2), QPoint(1, 2)), 2);      // would start above the page
    p.end();
}

TEST(StyleLinePainter, ASolidRectangleOutlinesItsInsideEdges)
{
    QImage image = whiteImage(40, 30);
    QPainter p(&image);
    StyleLinePainter line(p, 1.0);
    line.setStyle(LineStyle::Solid, 1);
    line.setBrush(Qt::white, true);
    line.rectangle(10, 10, 30, 20);
    p.end();
    EXPECT_EQ(darkRuns(image, 10), (Runs{{10, 29}}));
    EXPECT_EQ(darkRuns(image, 19), (Runs{{10, 29}}));
    EXPECT_EQ(darkRuns(image, 15), (Runs{{10, 10}, {29, 29}}));
    EXPECT_TRUE(darkRuns(image, 20).isEmpty());
}
