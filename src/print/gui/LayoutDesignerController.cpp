/*
 * Turns the book's page record into the designer's page and opens the layout designer on the
 * book's frames, either on command or as a blocking refit. createDesigner fills a DesignerSetup
 * from the page record, com() and the grid. It hands the designer callbacks that write zoom, grid,
 * row count and table rules back into the page record through a guarded pointer to the book. For a
 * refit, refitLedgerColumns measures the grid's columns, lets refitTableColumns choose new widths,
 * applies them and reports where the table goes. The LayoutRefit show flag is '1' while a refit
 * designer runs.
 */
#include "print/gui/LayoutDesignerController.h"

#include "layout/LayoutEditing.h"
#include "layout/TableRefit.h"
#include "layout/gui/LayoutDesigner.h"
#include "layout/render/PagePanel.h"
#include "layout/render/RenderTypes.h"
#include "ledger/Book.h"
#include "ledger/ColumnKeys.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/WindowServices.h"
#include "print/PrintPagination.h"
#include "print/PrinterPaper.h"
#include "settings/CommonSettings.h"
#include "settings/Session.h"
#include "util/gui/CommandRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QEventLoop>

namespace cashbook {

namespace {
// Upper bound for the designer's grid cell width and height read from the page record; values
// below 0 become 0.
constexpr int kMaxGridCell = 200;
} // namespace

DesignPage designPageOf(const PageRecord &record)
{
    DesignPage page;
    // The paper the printer is given.
    const PrinterPaper paper = printerPaperOf(record);
    // A paper code without a fixed pixel size takes its size from the stored millimetres. With
    // kPagePixelsPer100mm at p, 210 mm becomes 2.1·p pixels, truncated.
    QSize size = paperPixels(paperFromPrinterCode(paper.paperCode));
    if (size.isEmpty())
        size = QSize(int(paper.millimetres.width() * kPagePixelsPer100mm / 100.0),
                     int(paper.millimetres.height() * kPagePixelsPer100mm / 100.0));
    if (paper.landscape)
        size.transpose();
    page.width = size.width();
    page.height = size.height();
    page.gridWidth = std::clamp(record.PaneGridW, 0, kMaxGridCell);
    page.gridHeight = std::clamp(record.PaneGridH, 0, kMaxGridCell);
    // Paper kinds 0 to 3 count as plain paper; createDesigner treats kinds 4 to 8 as forms with a
    // fixed row count.
    page.plainPaper = record.PaperKind >= 0 && record.PaperKind <= 3;
    return page;
}

// Gives up with fewer than four grid columns. For the scale, a dpiScale of 12500 gives 1.25; zero,
// negative or NaN falls back to 1.
std::optional<TablePlacement> refitLedgerColumns(LedgerGrid &grid, int descriptionColumn, const Session &session,
                                                 int paperKind, bool graphicSample, int panelWidth, int tableLeft)
{
    const LedgerTable &table = *grid.table();
    const int columns = table.columnCount();
    if (columns < 4)
        return std::nullopt;
    TableRefitInput in;
    in.scale = double(session.dpiScale) / 10000.0;
    if (!(in.scale > 0))
        in.scale = 1.0;
    in.perInch = session.sysDpi;
    in.panelWidth = panelWidth;
    in.graphicSample = graphicSample;
    in.descriptionColumn = descriptionColumn;
    for (int c = 0; c < columns; ++c) {
        in.widths << grid.columnWidthAt(c);
        // Column 0 is never counted as hidden. The hidden test uses the model's column number for
        // the grid column.
        in.hidden << (c > 0 && grid.isColumnHidden(LedgerTableModel::toModelColumn(c)));
        // Titles come from row 0, trimmed. Content widths are the widest text among the data rows.
        in.titleWidths << grid.measureText(table.cell(c, 0).trimmed());
        int widest = 0;
        for (int r = 1; r < table.rowCount(); ++r)
            widest = std::max(widest, grid.measureText(table.cell(c, r)));
        in.contentWidths << widest;
    }
    const TableRefit refit = refitTableColumns(in);
    // Whole characters, and never narrower than what the column holds.
    const int digit = std::max(1, int(grid.measures().fontWidth / 10000));
    for (int c = 1; c < columns; ++c) {
        // Hidden columns, and columns whose width refitTableColumns did not change, are left
        // alone. A column that comes out narrower than its widest text is widened to that text
        // plus one digit.
        if (in.hidden[c] || refit.widths[c] == in.widths[c])
            continue;
        grid.setColumnWidthAt(c, refit.widths[c]);
        grid.changeWidthSize(c);
        if (grid.columnWidthAt(c) < in.contentWidths[c])
            grid.setColumnWidthAt(c, in.contentWidths[c] + digit);
    }
    TablePlacement placement;
    // The placed width sums the visible columns, column 0 included. A new left edge is worked out
    // only when refitTableColumns reports spare width other than 0.
    for (int c = 0; c < columns; ++c) {
        if (!in.hidden[c])
            placement.width += grid.columnWidthAt(c);
    }
    if (refit.spare != 0)
        placement.left = refitTableLeft(paperKind, graphicSample, panelWidth, placement.width, tableLeft, in.scale, session.sysDpi);
    return placement;
}

LayoutDesignerController::LayoutDesignerController(WindowServices &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    window.commands().bind(Command::PrintLayout, [this](const QString &) { openDesigner(); });
}

// An open designer is raised instead of opening a second one. A new designer reports missing
// pictures and layout problems right after it is shown.
void LayoutDesignerController::openDesigner(bool toPrint)
{
    if (m_designer) {
        m_designer->raise();
        m_designer->activateWindow();
        return;
    }
    m_designer = createDesigner(false, false, false, toPrint);
    m_designer->show();
    m_designer->reportMissingPictures();
    m_designer->reportLayoutProblems();
}

// Blocks the caller in a nested event loop until the designer is destroyed, which WA_DeleteOnClose
// makes happen on close. Any open designer is closed first.
void LayoutDesignerController::refitLayout(bool columnsDragged, bool scaleChanged)
{
    if (m_designer)
        m_designer->close();
    com().setShowFlag(ShowFlag::LayoutRefit, u'1');
    LayoutDesigner *designer = createDesigner(true, columnsDragged, scaleChanged);
    m_designer = designer;
    QEventLoop loop;
    connect(designer, &QObject::destroyed, &loop, &QEventLoop::quit);
    designer->show();
    loop.exec();
    com().setShowFlag(ShowFlag::LayoutRefit, u'0');
}

LayoutDesigner *LayoutDesignerController::createDesigner(bool refit, bool columnsDragged, bool scaleChanged, bool toPrint)
{
    Book &book = m_window.book();
    const PageRecord &record = book.page();
    DesignerSetup setup;
    setup.page = designPageOf(record);
    // PaneScale holds the zoom percentage as an Amount, so a stored 100 gives 1.0. viewChanged
    // writes it back the same way, rounded to the nearest raw unit.
    setup.zoom = double(record.PaneScale.raw()) / Amount::kScale / 100.0;
    if (!(setup.zoom > 0))
        setup.zoom = 1.0;
    setup.gridShown = record.PaneGridShow == 1;
    setup.font = FrameFontDefaults::fromCom(com());
    setup.pictureFolder = QDir(m_window.session().workingRoot).filePath(QStringLiteral("ImageBox"));
    // The callbacks outlive this call, so they reach the book through a QPointer and do nothing
    // once the book is gone.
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
    // The month label shows the book's month, as page 1 prints it.
    int month = firstPrintedMonth(book.table(), book.columns());
    // Without a printed month, today's month is used, or 4 when the session has no valid date for
    // today.
    if (month == 0)
        month = m_window.session().today.isValid() ? m_window.session().today.month() : 4;
    initial.monthCaption = monthCaption(month);
    FrameTable &frames = book.frames();
    // Month-label text frames are given the current caption before the designer opens, so the
    // designer starts on the book's month.
    for (int i = 0; i < std::clamp(frames.count, 0, kMaxFrameCount); ++i) {
        FrameRecord &r = frames[i];
        if (r.wakuKind == wakukind::MonthLabel && r.BmpKind == bmpkind::Text && r.MojiStr != initial.monthCaption)
            (void)setFrameText(r, {initial.monthCaption});
    }
    initial.monthLabel = book.pageFlag(PageFlag::PrintMonthHeading) != u'0';
    initial.fontSize = com().FoSize > 0 ? com().FoSize : 12;
    initial.printFont = com().prtFoName;
    initial.font = setup.font;
    initial.rowHeight = std::max(1, record.RowPixels);
    // Sums the grid view's visible column widths and caps the total at the page width. An empty or
    // absent grid gives half the page width.
    int tableWidth = 0;
    if (QTableView *grid = m_window.grid()) {
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (!grid->isColumnHidden(c))
                tableWidth += std::max(0, grid->columnWidth(c));
        }
    }
    initial.tableWidth = tableWidth > 0 ? std::min(tableWidth, setup.page.width) : setup.page.width / 2;
    setup.initialLayout = initial;

    const bool graphicSample = QFileInfo(com().PathName).fileName().startsWith(QStringLiteral("グラフィック"));
    const int paperKind = initial.paperKind;
    const int panelWidth = setup.page.width;
    WindowServices *window = &m_window;
    // Looks the grid up at call time and returns nothing when the grid, its table or the book is
    // gone.
    setup.refitTable = [window, target, graphicSample, paperKind, panelWidth](int tableLeft) -> std::optional<TablePlacement> {
        LedgerGrid *grid = window->grid();
        if (!grid || !target || !grid->table())
            return std::nullopt;
        return refitLedgerColumns(*grid, target->columns().col(key::wtn), window->session(), paperKind, graphicSample,
                                  panelWidth, tableLeft);
    };

    // Takes a snapshot of the current widths and returns a closure that restores each column from
    // 1 on whose width has since changed; column 0 is not restored.
    setup.keepTableColumns = [window]() -> std::function<void()> {
        LedgerGrid *grid = window->grid();
        if (!grid || !grid->table())
            return nullptr;
        QList<int> widths;
        for (int c = 0; c < grid->table()->columnCount(); ++c)
            widths << grid->columnWidthAt(c);
        return [window, widths] {
            LedgerGrid *grid = window->grid();
            if (!grid || !grid->table())
                return;
            for (int c = 1; c < widths.size() && c < grid->table()->columnCount(); ++c) {
                if (grid->columnWidthAt(c) != widths.at(c))
                    grid->setColumnWidthAt(c, widths.at(c));
            }
        };
    };

    setup.rows.perPage = std::max(0, record.pageRowMax);
    // Row pixels plus 4 pixels scaled; for example, 20 row pixels at scale 1.25 give a step of 25.
    setup.rows.rowStep = std::max(1, record.RowPixels) + int(4.0 * initial.scale);
    // One extra row is added when the last-printed-row flag is '0'.
    setup.rows.extra = book.pageFlag(PageFlag::LastPrintedRow) == u'0' ? 1 : 0;
    setup.rows.fixed = record.PaperKind >= 4 && record.PaperKind <= 8;
    setup.rows.changed = [target](int rows) {
        if (target)
            target->page().pageRowMax = rows;
    };
    setup.tableRules = {record.inLineColor, std::clamp(record.inLineWidth, TableRules::minWidth, TableRules::maxWidth)};
    setup.tableRulesChanged = [target](const TableRules &rules) {
        if (!target)
            return;
        target->page().inLineColor = rules.colour;
        target->page().inLineWidth = rules.width;
    };

    setup.openedToPrint = toPrint;
    setup.refit = refit;
    setup.refitColumnsDragged = columnsDragged;
    setup.refitScaleChanged = scaleChanged;
    setup.refitEnded = [] {
        com().setShowFlag(ShowFlag::LayoutRefit, u'0');
        com().changed = true;
    };

    // The designer is given the book's frames and, with WA_DeleteOnClose, is deleted when closed.
    // designerOpened runs before the designer is shown.
    auto *designer = new LayoutDesigner(book.frames(), std::move(setup), m_window.dialogParent());
    designer->setAttribute(Qt::WA_DeleteOnClose);
    designer->setWindowFlag(Qt::Window);
    // The ledger waits while its layout is designed.
    designer->setWindowModality(Qt::ApplicationModal);
    if (designerOpened)
        designerOpened(*designer);
    return designer;
}

} // namespace cashbook
