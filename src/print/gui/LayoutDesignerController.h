#pragma once

#include "layout/gui/LayoutDesigner.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace cashbook {

class WindowServices;
struct PageRecord;

// Opens the layout designer ("印刷レイアウト") on the open book's frames from
// the menu and the tool button, and hands the designer the book's page: its
// paper, zoom and grid, and the modified flag.
class LayoutDesignerController final : public QObject
{
    Q_OBJECT
public:
    LayoutDesignerController(WindowServices &window, QObject *parent = nullptr);

    void openDesigner();
    // The open designer, if any.
    LayoutDesigner *designer() const { return m_designer; }
    // Told of each designer that opens (its print entries are bound there).
    std::function<void(LayoutDesigner &)> designerOpened;

private:
    WindowServices &m_window;
    QPointer<LayoutDesigner> m_designer;
};

// The designer's page for a page record: the paper as oriented, the design
// grid, and whether the paper is a plain one (kinds 0 to 3).
DesignPage designPageOf(const PageRecord &page);

} // namespace cashbook
