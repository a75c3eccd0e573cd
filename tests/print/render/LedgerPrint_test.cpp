#include "ledger/GspFile.h"
#include "print/render/LedgerPrint.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// A plain A4 book of 40 rows, 10 a page, whose only frame is the table:
// left 50, top 100, 600 × 300 page pixels.
struct Fixture
{
    GspBook book;
    Fixture()
    {
        book = newLedger(NewLedgerOptions{});
        for (int r = 1; r <= 40; ++r)
            book.appendRow({{key::wmd, QStringLiteral("08.04.10")}, {key::wtn, QStringLiteral("行%1").arg(r)},
                            {key::wnk, QStringLiteral("100")}, {key::wym, QStringLiteral("20260410")}});
        book.board.pageRowMax = 10;
        const int k = *book.frames.createFrame(bmpkind::Text, wakukind::MainTable, FrameFontDefaults{});
        FrameRecord &table = book.frames[k];
        table.wkPointMax = 2;
        table.SenWidth = 1;
        table.wakuPoint[0] = {50, 100};
        table.wakuPoint[1] = {650, 400};
    }

    LedgerPrintSetup setup() const
    {
        LedgerPrintSetup s;
        s.table = &book.table;
        s.columns = book.columnLists();
        s.formats = book.formats;
        s.page = book.board;
        s.frames = book.frames;
        s.ledgerTitle = QStringLiteral("出納帳");
        return s;
    }
};

QImage pageImage(const LedgerPrintJob &job, int page)
{
    QImage image(job.paper().pageSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_FALSE(job.paintPage(painter, page, 1.0));
    return image;
}

// The first column from the left with a dark pixel on a row.
int firstDark(const QImage &image, int y)
{
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 100)
            return x;
    }
    return -1;
}

int redPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    return n;
}

} // namespace

TEST(LedgerPrint, EvenPagesMirrorTheMarginsWhenAsked)
{
    Fixture f;
    setFlagOf(f.book.board.pageList, PageFlag::MirrorMargins, u'1');
    const LedgerPrintJob job(f.setup());
    ASSERT_FALSE(job.error());
    ASSERT_EQ(job.pageCount(), 5); // 40 rows and the grand total row: 10, then 9 a page
    // The table's outline at half its height: x 50 on odd pages; on even pages
    // its left margin becomes its right one, 794 − 650 = 144.
    EXPECT_NEAR(firstDark(pageImage(job, 1), 250), 50, 2);
    EXPECT_NEAR(firstDark(pageImage(job, 2), 250), 144, 2);
    EXPECT_NEAR(firstDark(pageImage(job, 3), 250), 50, 2);

    setFlagOf(f.book.board.pageList, PageFlag::MirrorMargins, u'0');
    EXPECT_NEAR(firstDark(pageImage(LedgerPrintJob(f.setup()), 2), 250), 50, 2);
}

TEST(LedgerPrint, TheFinePositionMovesThePage)
{
    Fixture f;
    f.book.board.pXmove = 100; // 10 mm right: 37.8 page pixels
    f.book.board.pYmove = -50;
    const LedgerPrintJob job(f.setup());
    EXPECT_NEAR(firstDark(pageImage(job, 1), 250), 88, 2);
}

TEST(LedgerPrint, RulesTakeTheRowKindColoursWithPageFlag24)
{
    Fixture f;
    // Colour 10: the rule after the last row; stored as $00BBGGRR.
    f.book.board.selLineColor[10] = 0x0000FF;
    EXPECT_EQ(redPixels(pageImage(LedgerPrintJob(f.setup()), 5)), 0);
    setFlagOf(f.book.board.pageList, PageFlag::RowColoursInPrint, u'1');
    EXPECT_GT(redPixels(pageImage(LedgerPrintJob(f.setup()), 5)), 300);
}

TEST(LedgerPrint, APainterThatStoppedEndsThePageWithTheItemsMessage)
{
    Fixture f;
    const LedgerPrintJob job(f.setup());
    ASSERT_GE(job.pageCount(), 4);
    // A painter whose device went away: the table's outline box is the first item.
    QPainter stopped;
    EXPECT_EQ(job.paintPage(stopped, 1, 1.0), kBoxPrintFailed);
    // A working painter prints the whole page.
    QImage image(job.paper().pageSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    EXPECT_EQ(job.paintPage(painter, 1, 1.0), std::nullopt);
}

// On JDL461・471 the date's box is 26 pixels wide (from 12) while "04 10"
// needs more: its day prints in the gap before the description at 52 instead
// of being cut off.
TEST(LedgerPrint, TheOcrDateKeepsItsDay)
{
    Fixture f;
    f.book.board.PaperKind = 6;
    const LedgerPrintJob job(f.setup());
    ASSERT_FALSE(job.error());
    const QImage image = pageImage(job, 1);
    // Rows start below the header band; the table frame's left edge is 50.
    int dark = 0;
    for (int y = 100 + 115; y < image.height(); ++y)
        for (int x = 50 + 12 + 26 + 1; x < 50 + 52 - 1; ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 100);
}

// The date of the OCR forms ("MM DD") is wider than its printed box: it keeps
// its whole day and stops short of the next column. Row 1 of the book dated
// the 21st and the 27th must print differently, and nothing of the date may
// touch the next column (JDL577: the bank code at 34 after the 30-pixel
// offset; JDL461・471: the description at 52).
TEST(LedgerPrint, TheOcrDateFitsItsBoxWithItsWholeDay)
{
    struct Case
    {
        int paperKind;
        int dateLeft, nextLeft, firstTop; // page pixels from the table frame's left and top edges
    };
    const Case cases[] = {{7, 30 + 2, 30 + 34, 143 + 34}, {6, 12, 52, 123 + 34}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paperKind);
        const auto rowOne = [&](const QString &date, const QString &description) {
            Fixture f;
            f.book.board.PaperKind = c.paperKind;
            const ColumnMap columns(f.book.columnLists().codeList);
            f.book.table.setCell(columns.wmd(), 1, date);
            f.book.table.setCell(columns.wtn(), 1, description);
            const LedgerPrintJob job(f.setup());
            EXPECT_FALSE(job.error());
            QImage image(job.paper().pageSize() * 3, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            EXPECT_FALSE(job.paintPage(painter, 1, 3.0));
            painter.end();
            // Row 1's band from the date's left edge to the next column.
            return image.copy(QRect(QPoint(3 * (50 + c.dateLeft), 3 * (100 + c.firstTop)),
                                    QPoint(3 * (50 + c.nextLeft) - 1, 3 * (100 + c.firstTop + 34) - 1)));
        };
        const QImage day21 = rowOne(QStringLiteral("08.04.21"), QString());
        const QImage day27 = rowOne(QStringLiteral("08.04.27"), QString());
        EXPECT_NE(day21, day27) << "the day's last digit is cut off";
        // The last two page pixels before the next column stay white.
        int touching = 0;
        for (int y = 0; y < day21.height(); ++y)
            for (int x = day21.width() - 6; x < day21.width(); ++x)
                touching += qGray(day21.pixel(x, y)) < 160;
        EXPECT_EQ(touching, 0);
    }
}
