#pragma once

#include "layout/gui/LayoutDesigner.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace cashbook {

class LedgerGrid;
class WindowServices;
struct PageRecord;
struct Session;

// Opens the layout designer ("印刷レイアウト") on the open book's frames from
// the menu and the tool button, and hands the designer the book's page: its
// paper, zoom and grid, and the modified flag.
class LayoutDesignerController final : public QObject
{
    Q_OBJECT
public:
    LayoutDesignerController(WindowServices &window, QObject *parent = nullptr);

    // `toPrint`: the print command opens it on the way to printing.
    void openDesigner(bool toPrint = false);
    // The refit mode: the designer re-places the frames on its own and
    // closes; the common settings' refit flag is '1' while it runs and '0'
    // after. Returns when the designer has closed.
    void refitLayout(bool columnsDragged, bool scaleChanged);
    // The open designer, if any.
    LayoutDesigner *designer() const { return m_designer; }
    // Told of each designer that opens (its print entries are bound there).
    std::function<void(LayoutDesigner &)> designerOpened;

private:
    LayoutDesigner *createDesigner(bool refit, bool columnsDragged, bool scaleChanged, bool toPrint = false);

    WindowServices &m_window;
    QPointer<LayoutDesigner> m_designer;
};

// The designer's page for a page record: the paper as oriented, the design
// grid, and whether the paper is a plain one (kinds 0 to 3).
DesignPage designPageOf(const PageRecord &page);

// "初期配置に戻す" fits the ledger's columns to the page: the grid takes the
// new widths (whole characters, never narrower than their content) and the
// table's width and, when it moves, its left edge come back.
std::optional<TablePlacement> refitLedgerColumns(LedgerGrid &grid, int descriptionColumn, const Session &session,
                                                 int paperKind, bool graphicSample, int panelWidth, int tableLeft);

} // namespace cashbook
