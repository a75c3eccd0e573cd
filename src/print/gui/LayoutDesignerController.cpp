#include "print/gui/LayoutDesignerController.h"

#include "layout/gui/LayoutDesigner.h"
#include "layout/render/PagePanel.h"
#include "layout/render/RenderTypes.h"
#include "ledger/Book.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/WindowServices.h"
#include "settings/CommonSettings.h"
#include "util/gui/CommandRegistry.h"

#include <QDir>

namespace cashbook {

namespace {
constexpr int kMaxGridCell = 200;
} // namespace

DesignPage designPageOf(const PageRecord &record)
{
    DesignPage page;
    QSize size = paperPixels(paperFromPrinterCode(record.PapSize));
    if (size.isEmpty()) {
        // A paper without a fixed size takes the stored millimetres.
        const int w = std::clamp(record.prPaperWidth, 10, 2000);
        const int h = std::clamp(record.prPaperHeight, 10, 2000);
        size = QSize(int(w * kPagePixelsPer100mm / 100.0), int(h * kPagePixelsPer100mm / 100.0));
    } else if (record.PapOrnt == 2) {
        size.transpose();
    }
    page.width = size.width();
    page.height = size.height();
    page.gridWidth = std::clamp(record.PaneGridW, 0, kMaxGridCell);
    page.gridHeight = std::clamp(record.PaneGridH, 0, kMaxGridCell);
    page.plainPaper = record.PaperKind >= 0 && record.PaperKind <= 3;
    return page;
}

LayoutDesignerController::LayoutDesignerController(WindowServices &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    window.commands().bind(Command::PrintLayout, [this](const QString &) { openDesigner(); });
}

void LayoutDesignerController::openDesigner()
{
    if (m_designer) {
        m_designer->raise();
        m_designer->activateWindow();
        return;
    }
    Book &book = m_window.book();
    const PageRecord &record = book.page();
    DesignerSetup setup;
    setup.page = designPageOf(record);
    setup.zoom = double(record.PaneScale.raw()) / Amount::kScale / 100.0;
    if (!(setup.zoom > 0))
        setup.zoom = 1.0;
    setup.gridShown = record.PaneGridShow == 1;
    setup.font = FrameFontDefaults::fromCom(com());
    setup.pictureFolder = QDir(m_window.session().workingRoot).filePath(QStringLiteral("ImageBox"));
    QPointer<Book> target(&book);
    setup.markModified = [target] {
        if (target)
            target->setModified(true);
    };
    setup.viewChanged = [target](double zoom, bool gridShown) {
        if (!target)
            return;
        target->page().PaneScale = Amount::fromRaw(qint64(std::llround(zoom * 100.0 * Amount::kScale)));
        target->page().PaneGridShow = gridShown ? 1 : 0;
    };
    InitialLayoutInput initial;
    initial.paperKind = std::clamp(record.PaperKind, 0, 8);
    initial.landscape = record.PapOrnt == 2;
    initial.scale = double(m_window.session().dpiScale) / 10000.0;
    if (!(initial.scale > 0))
        initial.scale = 1.0;
    initial.title = book.displayTitle();
    initial.monthCaption = QStringLiteral("　%1月分").arg(m_window.session().today.isValid() ? m_window.session().today.month() : 4);
    initial.monthLabel = book.pageFlag(PageFlag::PrintMonthHeading) != u'0';
    initial.fontSize = com().FoSize > 0 ? com().FoSize : 12;
    initial.printFont = com().prtFoName;
    initial.font = setup.font;
    initial.rowHeight = std::max(1, record.RowPixels);
    int tableWidth = 0;
    if (QTableView *grid = m_window.grid()) {
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (!grid->isColumnHidden(c))
                tableWidth += std::max(0, grid->columnWidth(c));
        }
    }
    initial.tableWidth = tableWidth > 0 ? std::min(tableWidth, setup.page.width) : setup.page.width / 2;
    setup.initialLayout = initial;
    m_designer = new LayoutDesigner(book.frames(), std::move(setup), m_window.dialogParent());
    m_designer->setAttribute(Qt::WA_DeleteOnClose);
    m_designer->setWindowFlag(Qt::Window);
    // The ledger waits while its layout is designed.
    m_designer->setWindowModality(Qt::ApplicationModal);
    if (designerOpened)
        designerOpened(*m_designer);
    m_designer->show();
    m_designer->reportMissingPictures();
}

} // namespace cashbook
