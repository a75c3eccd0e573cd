#pragma once

#include <QKeySequence>
#include <QSize>

#include <functional>

class QDialog;
class QLabel;
class QScrollArea;
class QToolBar;
class QWidget;

namespace cashbook {

// What the ledger preview and the list preview share: the page image in a
// scroll area under the toolbar, the page keys, and the scale at which a
// page fits the scroll area.

struct PreviewFrame
{
    QLabel *view = nullptr;
    QScrollArea *scroll = nullptr;
};

// Lays out `toolbar` above a scroll area holding the page image.
PreviewFrame addPreviewFrame(QDialog *window, QToolBar *toolbar);

// A key that runs `run` whichever child of `window` has the focus (the
// scroll area would otherwise take the page and arrow keys).
void addPageKey(QWidget *window, const QKeySequence &key, const std::function<void()> &run);

// The scale (at most 1) at which `page` fits inside the scroll area's view.
double fitPreviewScale(const QSize &page, const QScrollArea &scroll);

} // namespace cashbook
