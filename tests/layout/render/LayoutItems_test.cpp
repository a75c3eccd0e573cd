/*
 * Draws single layout items into white RGB32 images and checks the pixels: arrow heads, lines in
 * railway mode, box outlines, bevels, blends and gradations, and pictures. It also checks the page
 * panel's paper sizes, print scale and printing states. Most tests go through printed, which
 * paints one item into its own bounds at a given scale, then read the result with darkRuns and
 * paintedBox. Scale multiplies page pixels onto the device, so at 2 a box at (10, 10, 20, 10)
 * fills (20, 20, 40, 20). The PagePanel tests call beginDoc, printPage and endDoc, or
 * beginPaginate, paginate and endPaginate, in order, and read the refusal messages.
 */
#include "layout/render/ArrowHead.h"
#include "layout/render/BoxItem.h"
#include "layout/render/LineItem.h"
#include "layout/render/PagePanel.h"
#include "layout/render/PictureItem.h"

#include "layout/render/PixelRuns.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;
using namespace cashbook::test;

namespace {

using Runs = QList<QPair<int, int>>;

// Ends the painter before returning so the image holds everything drawn, and prints with
// PrintStatus::Normal.
QImage printed(const LayoutItem &item, QSize size, double scale)
{
    QImage image = whiteImage(size.width(), size.height());
    QPainter p(&image);
    item.print(p, item.bounds, scale, PrintStatus::Normal);
    p.end();
    return image;
}

} // namespace

// A filled head of half-angle 30° (0.525 rad, tan 0.5784) and length 20 at
// the end of a line from (5, 10) to (45, 10): a column d pixels before the
// tip is dark within ±d × 0.5784 of the line, pixel centres counted.
TEST(ArrowHead, AFilledHeadCoversItsTriangleAtScaleOneAndAtAPrinterScale)
{
    struct Case
    {
        double scale;
        QSize size;
        int column;
        QPair<int, int> rows;
    };
    const Case cases[] = {
        {1.0, {60, 30}, 36, {5, 14}},  // d 8.5: ±4.92 around 10
        {1.0, {60, 30}, 32, {3, 16}},  // d 12.5: ±7.23
        {2.0, {120, 60}, 84, {17, 22}}, // tip 90, length 40, d 5.5: ±3.18 around 20
        {2.0, {120, 60}, 72, {10, 29}}, // d 17.5: ±10.12
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " column " << c.column);
        LineItem line;
        line.bounds = QRect(0, 0, 60, 30);
        line.points = {QPoint(5, 10), QPoint(45, 10)};
        // The first field is 1 for the filled head here and 2 for the open head in the next test.
        line.endArrow = ArrowSpec{1, 30, 20, 0};
        const QImage image = printed(line, c.size, c.scale);
        // For column 36 at scale 1, d is 45 − 36.5 = 8.5 and the band is 10 ± 4.92, from 5.08 to
        // 14.92. Only rows whose centres (r + 0.5) fall inside count, which gives rows 5 to 14.
        EXPECT_EQ(darkRuns(image, c.column, true), (Runs{c.rows}));
    }
}

TEST(ArrowHead, AnOpenHeadDrawsOnlyItsBarbsAndTooCloseEndsDrawNothing)
{
    QImage image = whiteImage(60, 30);
    QPainter p(&image);
    const ArrowResult open = drawArrowHead(p, QPolygon({QPoint(45, 10), QPoint(5, 10)}), true, ArrowSpec{2, 30, 20, 0}, Qt::black);
    EXPECT_FALSE(open.tooShort);
    // The start head points back at the first point.
    EXPECT_NEAR(open.corners[1].x(), 45 - 20 * std::cos(0.525), 0.01);
    // The two points are one pixel apart, shorter than the head length of 20, so no head is drawn;
    // (5, 5) checks this below.
    const ArrowResult none = drawArrowHead(p, QPolygon({QPoint(5, 5), QPoint(6, 5)}), true, ArrowSpec{1, 30, 20, 0}, Qt::black);
    EXPECT_TRUE(none.tooShort);
    p.end();
    // Inside the open head the paper stays white.
    EXPECT_EQ(image.pixel(40, 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_LT(qGray(image.pixel(45, 10)), 128);
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(LineItem, ALineOfWidthZeroPrintsNothing)
{
    LineItem line;
    line.bounds = QRect(0, 0, 40, 10);
    line.points = {QPoint(0, 5), QPoint(40, 5)};
    line.lineWidth = 0;
    // A null box means that no pixel left white.
    EXPECT_TRUE(paintedBox(printed(line, {50, 20}, 1.0)).isNull());
}

TEST(LineItem, ARailwayStationAwayFromTheTrackIsReportedByTheLine)
{
    LineItem rail;
    rail.bounds = QRect(0, 0, 120, 40);
    rail.mode = LineMode::RailWay;
    rail.lineWidth = 3;
    rail.points = {QPoint(10, 20), QPoint(110, 20)};
    rail.stations = {QPoint(60, 24)};
    (void)printed(rail, {130, 50}, 1.0);
    EXPECT_EQ(rail.lastStationStatus, 0);
    rail.stations = {QPoint(60, 30)}; // 10 pixels beside the track
    (void)printed(rail, {130, 50}, 1.0);
    EXPECT_EQ(rail.lastStationStatus, 1);
}

// Dashed arcs leave gaps: a dotted ellipse covers clearly fewer pixels than a solid one.
TEST(BoxItem, DashedEllipsesAndRoundedCornersLeaveGaps)
{
    auto darkPixels = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qGray(image.pixel(x, y)) < 160;
        return n;
    };
    for (BoxShape shape : {BoxShape::Circle, BoxShape::Rounded}) {
        SCOPED_TRACE(int(shape));
        BoxItem box;
        box.bounds = QRect(10, 10, 120, 80);
        box.shape = shape;
        // With sync on, setting the top-left radius sets all four corners; the circle uses radius
        // 0.
        box.setRoundSync(true);
        box.setRoundTopLeft(shape == BoxShape::Rounded ? 30 : 0);
        box.transparent = true;
        const int solid = darkPixels(printed(box, {140, 100}, 1.0));
        box.lineStyle = LineStyle::Dot;
        const int dotted = darkPixels(printed(box, {140, 100}, 1.0));
        // The first bound makes sure the solid shape really drew; the other two keep the dotted
        // count between a quarter and three quarters of it.
        EXPECT_GT(solid, 200);
        EXPECT_LT(dotted, solid * 3 / 4);
        EXPECT_GT(dotted, solid / 4);
    }
}

// Kind 1 with two bevel lines draws without gradation towards the face:
// light lines from the bright colour towards the face colour, dark lines
// plain. The second light line: 255 + (128 − 255) × 1 ÷ 2 = 192.
TEST(BoxItem, AButtonBevelStepsItsColoursInwards)
{
    BoxItem box;
    box.bounds = QRect(0, 0, 20, 20);
    box.brushColor = QColor(128, 128, 128);
    box.buttonKind = 1;
    box.buttonHeight = 2;
    box.edgeGrade = 1; // two lines force the plain dark side anyway
    const QImage image = printed(box, {20, 20}, 1.0);
    // The outer light line takes the bright colour, white here, along the top row and the left
    // column.
    EXPECT_EQ(image.pixel(5, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(image.pixel(0, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(qRed(image.pixel(5, 1)), 192);
    EXPECT_EQ(qRed(image.pixel(1, 5)), 192);
    // The dark side (the bottom two rows and the right column) is plain black.
    EXPECT_EQ(image.pixel(5, 19) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(5, 18) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(19, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(qRed(image.pixel(10, 10)), 128);

    // With three lines and gradation the light side steps from the face
    // colour towards the bright one and the dark side from the dark colour
    // towards the face, a third of the way per line.
    box.buttonHeight = 3;
    const QImage graded = printed(box, {20, 20}, 1.0);
    EXPECT_EQ(qRed(graded.pixel(5, 19)), 0);
    EXPECT_EQ(qRed(graded.pixel(5, 18)), 42); // 128 × 1 ÷ 3
    EXPECT_EQ(qRed(graded.pixel(5, 0)), 128); // the face colour first, towards bright
    EXPECT_EQ(qRed(graded.pixel(5, 1)), 170); // 128 + 127 × 1 ÷ 3
}

TEST(BoxItem, ASemiTransparentBoxBlendsOntoThePictureUnderIt)
{
    QImage under(4, 4, QImage::Format_RGB32);
    under.fill(QColor(255, 0, 0));
    BoxItem box;
    box.bounds = QRect(0, 0, 10, 10);
    box.lineWidth = 0;
    box.brushColor = QColor(0, 0, 255);
    box.semiTransparent = true;
    box.underPicture = under;
    struct Case { int weight, red, blue; };
    // The weight is the picture's share out of 255. Weight 128 gives red 255 × 128 ÷ 255 = 128 and
    // blue 255 × 127 ÷ 255 = 127.
    for (const Case &c : {Case{255, 255, 0}, Case{0, 0, 255}, Case{128, 128, 127}}) {
        SCOPED_TRACE(c.weight);
        box.blendWeight = c.weight;
        const QRgb p = printed(box, {10, 10}, 1.0).pixel(5, 5);
        EXPECT_NEAR(qRed(p), c.red, 2);
        EXPECT_NEAR(qBlue(p), c.blue, 2);
    }
}

TEST(BoxItem, CornerRadiiAreClampedAndSynchronised)
{
    BoxItem box;
    // Radii are clamped to 0..100, so 150 becomes 100 and −5 becomes 0.
    box.setRoundTopLeft(150);
    EXPECT_EQ(box.roundTopLeft(), 100);
    box.setRoundTopLeft(-5);
    EXPECT_EQ(box.roundTopLeft(), 0);
    // With sync on, one setter copies the radius to the other three corners and to roundSize.
    box.setRoundSync(true);
    box.setRoundTopLeft(12);
    EXPECT_EQ(box.roundTopRight(), 12);
    EXPECT_EQ(box.roundBottomLeft(), 12);
    EXPECT_EQ(box.roundBottomRight(), 12);
    EXPECT_EQ(box.roundSize(), 12);
}

TEST(BoxItem, AWidthZeroBoxPrintsItsFillWithoutOutline)
{
    BoxItem box;
    box.bounds = QRect(10, 10, 20, 10);
    box.brushColor = QColor(0, 0, 255);
    box.lineWidth = 0;
    const QImage image = printed(box, {40, 30}, 1.0);
    // With no line the fill covers the bounds exactly, with nothing outside them.
    EXPECT_EQ(paintedBox(image), QRect(10, 10, 20, 10));
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0x0000FFu);

    // With a line the edge takes the line colour, at twice the size on paper.
    box.lineWidth = 1;
    const QImage paper = printed(box, {80, 60}, 2.0);
    EXPECT_EQ(paintedBox(paper), QRect(20, 20, 40, 20));
    // A width-1 line at scale 2 is two device pixels wide, so columns 20 and 21 are black and the
    // blue fill starts at 22.
    EXPECT_EQ(paper.pixel(20, 30) & 0xFFFFFF, 0u);
    EXPECT_EQ(paper.pixel(21, 30) & 0xFFFFFF, 0u);
    EXPECT_EQ(paper.pixel(22, 30) & 0xFFFFFF, 0x0000FFu);
}

TEST(BoxItem, AGradationRunsFromItsStartToItsEndColour)
{
    BoxItem box;
    box.bounds = QRect(0, 0, 100, 20);
    box.brushType = BrushType::Grade;
    box.lineWidth = 0;
    box.gradation.start = QColor(255, 0, 0);
    box.gradation.end = QColor(0, 0, 255);
    box.gradation.angle = 1; // left to right
    const QImage image = printed(box, {100, 20}, 1.0);
    EXPECT_GT(qRed(image.pixel(1, 10)), 240);
    EXPECT_GT(qBlue(image.pixel(98, 10)), 240);
    // The middle of the 100-pixel strip should be about half red, within 12.
    EXPECT_NEAR(qRed(image.pixel(50, 10)), 128, 12);
}

TEST(PictureItem, OnlyARegularFileIsReadAndAnUnreadablePictureDrawsAnEmptyBox)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    const QString png = dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(png));
    QFile junk(dir.filePath(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    QDir(dir.path()).mkdir(QStringLiteral("folder.png"));

    EXPECT_FALSE(loadPicture(png).isNull());
    // A folder, a file that is not an image, a missing file and an empty path each give a null
    // image.
    EXPECT_TRUE(loadPicture(dir.filePath(QStringLiteral("folder.png"))).isNull());
    EXPECT_TRUE(loadPicture(dir.filePath(QStringLiteral("junk.png"))).isNull());
    EXPECT_TRUE(loadPicture(dir.filePath(QStringLiteral("missing.png"))).isNull());
    EXPECT_TRUE(loadPicture(QString()).isNull());

    PictureItem picture;
    picture.bounds = QRect(5, 5, 20, 10);
    picture.picture = loadPicture(png);
    const QImage drawn = printed(picture, {30, 20}, 1.0);
    EXPECT_EQ(drawn.pixel(15, 10) & 0xFFFFFF, 0xFF0000u);

    picture.picture = loadPicture(dir.filePath(QStringLiteral("junk.png")));
    const QImage empty = printed(picture, {30, 20}, 1.0);
    // An unreadable picture still draws its box at the bounds, but the inside stays white.
    EXPECT_EQ(paintedBox(empty), QRect(5, 5, 20, 10));
    EXPECT_EQ(empty.pixel(15, 10) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(PagePanel, PaperSizesFollowOrientationAndZoom)
{
    PagePanel page;
    // The default is A4 upright at 96 pixels per inch: 210 mm → 793.7 → 794 and 297 mm → 1122.5 →
    // 1123, with a 36-pixel client margin on each side.
    EXPECT_EQ(page.pageSize(), QSize(794, 1123));
    EXPECT_EQ(page.clientRect(), QRect(36, 36, 794 - 72, 1123 - 72));
    page.paperSize = PaperSize::B5;
    page.landscape = true;
    // B5 on its side: 257 × 182 mm → 971 × 688. At zoom 0.5, 971 × 0.5 = 485.5 is cut down to 485.
    EXPECT_EQ(page.pageSize(), QSize(971, 688));
    page.zoom = 0.5;
    EXPECT_EQ(page.pageSize(), QSize(485, 344));
    EXPECT_EQ(printerPaperCode(PaperSize::A3), 8);
    EXPECT_EQ(paperFromPrinterCode(13), PaperSize::B5);
    // A code with no matching paper gives PaperSize::None.
    EXPECT_EQ(paperFromPrinterCode(256), PaperSize::None);
}

TEST(PagePanel, ThePrintScaleComesFromThePrinterResolution)
{
    PagePanel page;
    page.printerDpi = 600;
    // 600 ÷ 96 = 6.25.
    EXPECT_DOUBLE_EQ(page.printScale(), 6.25);
    page.pixelsPerInch = 120; // e = trunc(600 × 120 ÷ 96) = 750
    EXPECT_DOUBLE_EQ(page.printScale(), 750.0 / 96.0);
    page.paperSize = PaperSize::None;
    // With no paper size the scale goes back to 600 ÷ 96 even though pixelsPerInch is still 120.
    EXPECT_DOUBLE_EQ(page.printScale(), 6.25);
}

TEST(PagePanel, ThePrintModesRefuseMisuseWithTheirMessages)
{
    PagePanel page;
    QImage image = whiteImage(10, 10);
    QPainter p(&image);
    // Each step called out of order is refused with its own message. totalPages reports false and
    // writes its message through the pointer.
    EXPECT_EQ(page.printPage(p), QStringLiteral("BeginDocが呼び出されていません．"));
    EXPECT_EQ(page.paginate(), QStringLiteral("BeginPaginateが呼び出されていません．"));
    QString message;
    EXPECT_FALSE(page.totalPages(&message));
    EXPECT_EQ(message, QStringLiteral("Paginate処理で総ページ数を取得してください．"));

    page.firstPage = 5;
    page.lastPage = 2;
    // A first page after the last is refused, and lastPage is raised to firstPage, here 5.
    EXPECT_EQ(page.beginDoc(), QStringLiteral("印刷ページ範囲が正しくありません．"));
    EXPECT_EQ(page.lastPage, 5);

    page.firstPage = 3;
    page.lastPage = 0;
    ASSERT_FALSE(page.beginDoc());
    // A second beginDoc while printing is refused, and so are preview and pagination.
    EXPECT_EQ(page.beginDoc(), QStringLiteral("プリンタは印刷中です．"));
    EXPECT_EQ(page.beginPreview(), QStringLiteral("プリンタが印刷中のため、プレビューを開始できません．"));
    EXPECT_EQ(page.beginPaginate(), QStringLiteral("印刷中のため、Paginateを開始できません．"));
    // Pages before the range are laid out, not output.
    bool output = true;
    // With firstPage 3, pages 1 and 2 are laid out with output false, and page 3 is the first to
    // be output.
    ASSERT_FALSE(page.printPage(p, &output));
    EXPECT_FALSE(output);
    ASSERT_FALSE(page.printPage(p, &output));
    EXPECT_FALSE(output);
    ASSERT_FALSE(page.printPage(p, &output));
    EXPECT_TRUE(output);
    EXPECT_EQ(page.pageNumber(), 3);
    // endDoc sets the page count back to 0.
    page.endDoc();
    EXPECT_EQ(page.pageNumber(), 0);

    ASSERT_FALSE(page.beginPaginate());
    EXPECT_EQ(page.beginDoc(), QStringLiteral("Paginate中です、印刷できません．"));
    EXPECT_EQ(page.beginPreview(), QStringLiteral("Paginate中です、プレビュー表示できません．"));
    // The total stays 0 until endPaginate, and the two paginate calls then give 2.
    EXPECT_EQ(page.totalPages(), 0);
    ASSERT_FALSE(page.paginate());
    ASSERT_FALSE(page.paginate());
    page.endPaginate();
    EXPECT_EQ(page.totalPages(), 2);
    p.end();
}
