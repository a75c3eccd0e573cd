/*
 * Builds the preview layout that both preview windows share, adds the page keys and computes the
 * scale at which a page fits.
 */
#include "print/gui/PreviewFrame.h"

#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace cashbook {

PreviewFrame addPreviewFrame(QDialog *window, QToolBar *toolbar)
{
    PreviewFrame frame;
    frame.view = new QLabel;
    frame.view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    frame.view->setContentsMargins(11, 11, 11, 11);
    frame.scroll = new QScrollArea(window);
    frame.scroll->setWidget(frame.view);
    // Not resizable, so the label keeps the size render sets and a large page scrolls instead of
    // being squeezed.
    frame.scroll->setWidgetResizable(false);
    frame.scroll->setBackgroundRole(QPalette::Dark);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(frame.scroll, 1);
    return frame;
}

void addPageKey(QWidget *window, const QKeySequence &key, const std::function<void()> &run)
{
    auto *shortcut = new QShortcut(key, window);
    // WidgetWithChildrenShortcut lets the key fire while any child of the window has focus.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, run);
}

double fitPreviewScale(const QSize &page, const QScrollArea &scroll)
{
    // The view loses 24 pixels across and 22 down. A 624 × 522 view leaves 600 × 500, so a 1200 ×
    // 2000 page gets min(0.5, 0.25) = 0.25. A smaller page stays at 1, and an empty page or view
    // gives 1.
    const QSize area = scroll.viewport()->size() - QSize(2 * 12, 2 * 11);
    if (page.isEmpty() || area.width() <= 0 || area.height() <= 0)
        return 1.0;
    return std::min(1.0, std::min(double(area.width()) / page.width(), double(area.height()) / page.height()));
}

} // namespace cashbook
