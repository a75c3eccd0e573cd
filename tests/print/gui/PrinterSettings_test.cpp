/*
 * Checks that writePaperIntoPrinter copies a PageRecord's paper kind, orientation and colour
 * setting into a PDF-format QPrinter with zero margins, and that it resets an unusable design
 * grid. It also checks that, for a printer name that isn't installed, printerPapers returns empty
 * lists, paperCodeAt still gives a code and printerIsMonochrome reports colour.
 */
#include "print/gui/PrinterSettings.h"

#include <QPageLayout>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace cashbook;

TEST(PrinterSettings, TheBooksPaperGoesIntoThePrinter)
{
    // Each case pairs raw page fields with the layout they must produce; in these cases
    // orientation 1 gives portrait and 2 landscape, and monoColor 1 gives grey scale and 2 colour.
    struct Case
    {
        int paperKind, orientation, monoColor;
        // QPageSize sizes ignore orientation, so the landscape cases still list the short side
        // first.
        QSizeF millimetres; // portrait
        QPageLayout::Orientation expected;
        QPrinter::ColorMode colour;
    };
    const QList<Case> cases = {
        {0, 1, 2, {210, 297}, QPageLayout::Portrait, QPrinter::Color},
        {2, 2, 1, {257, 364}, QPageLayout::Landscape, QPrinter::GrayScale},
        {1, 1, 2, {182, 257}, QPageLayout::Portrait, QPrinter::Color},
        {3, 2, 2, {210, 297}, QPageLayout::Landscape, QPrinter::Color},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paperKind);
        QPrinter printer(QPrinter::HighResolution);
        // The PDF format leaves the printer without a name, which the usePrinter check at the end
        // relies on.
        printer.setOutputFormat(QPrinter::PdfFormat);
        PageRecord page;
        page.PaperKind = c.paperKind;
        page.PapOrnt = c.orientation;
        page.monoColor = c.monoColor;
        // A name is set beforehand so the check can see that it is left as it was.
        page.usePrinter = QStringLiteral("前のプリンター");
        writePaperIntoPrinter(printer, page);
        const QPageLayout layout = printer.pageLayout();
        EXPECT_EQ(layout.orientation(), c.expected);
        const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
        // A 1 mm tolerance absorbs rounding when the page size is converted to millimetres.
        EXPECT_NEAR(mm.width(), c.millimetres.width(), 1.0);
        EXPECT_NEAR(mm.height(), c.millimetres.height(), 1.0);
        EXPECT_EQ(layout.margins(), QMarginsF(0, 0, 0, 0));
        EXPECT_EQ(printer.colorMode(), c.colour);
        // A file printer has no name: the book keeps its printer.
        EXPECT_EQ(page.usePrinter, QStringLiteral("前のプリンター"));
    }
    // The design grid: 0 wide becomes 10 × 10, another one stays.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    PageRecord page;
    // A height of 3 alongside a width of 0 shows that both sides are reset together, not only the
    // zero one.
    page.PaneGridW = 0;
    page.PaneGridH = 3;
    writePaperIntoPrinter(printer, page);
    EXPECT_EQ(page.PaneGridW, 10);
    EXPECT_EQ(page.PaneGridH, 10);
    // A second call on the same printer shows that a usable grid is kept unchanged.
    page.PaneGridW = 8;
    page.PaneGridH = 5;
    writePaperIntoPrinter(printer, page);
    EXPECT_EQ(page.PaneGridW, 8);
    EXPECT_EQ(page.PaneGridH, 5);
}

TEST(PrinterSettings, APrinterThatIsNotInstalledOffersNoPaperAndPrintsInColour)
{
    const PrinterPaperList papers = printerPapers(QStringLiteral("どこにもないプリンター"));
    EXPECT_TRUE(papers.names.isEmpty());
    EXPECT_TRUE(papers.codes.isEmpty());
    // The settings then store A4.
    EXPECT_EQ(paperCodeAt(papers.codes, 0), 9);
    EXPECT_FALSE(printerIsMonochrome(QStringLiteral("どこにもないプリンター")));
}
