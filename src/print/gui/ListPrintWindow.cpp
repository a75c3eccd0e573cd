/*
 * Shows a list print job one sheet at a time as an image, fitted to the scroll area or at 100 %.
 * Each way of moving goes through showSheet: toolbar actions, window-wide shortcuts and
 * keyPressEvent. showSheet clamps the page and part and calls render, which picks the scale,
 * redraws the image and updates the buttons and page label. The window's place and size come from
 * the common settings and go back there on done, and the zoom choice can be stored for the next
 * window.
 */
#include "print/gui/ListPrintWindow.h"

#include "print/gui/PreviewFrame.h"

#include "settings/CommonSettings.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace cashbook {

QImage renderListSheet(const ListPrintJob &job, int page, int part, double scale)
{
    const QSize size = job.paper().pageSize();
    // The image is the page size times the scale, rounded, and at least 1 pixel each way: an
    // 800-pixel-wide page at 0.5 gives 400 pixels.
    QImage image(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))),
                 QImage::Format_RGB32);
    // A new RGB32 image holds undefined pixels, so it is filled white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // An image painter does not stop.
    [[maybe_unused]] const auto failed = job.paintPage(painter, page, part, scale);
    return image;
}

ListPrintWindow::ListPrintWindow(std::shared_ptr<const ListPrintJob> job, const QString &caption, bool fit,
                                 QWidget *parent)
    : QDialog(parent)
    , m_job(std::move(job))
    , m_fit(fit)
{
    setObjectName(QStringLiteral("PrintKForm"));
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *toolbar = new QToolBar(this);
    // Each action is kept in m_actions under its name, so updateButtons and action() can find it.
    const auto add = [&](const QString &name, const QString &text, const std::function<void()> &run) {
        QAction *a = toolbar->addAction(text);
        a->setObjectName(name);
        a->setToolTip(text);
        connect(a, &QAction::triggered, this, run);
        m_actions.insert(name, a);
        return a;
    };
    // Page moves always go back to part 1; part moves keep the page.
    add(QStringLiteral("First"), QStringLiteral("先頭ページへ戻る"), [this] { showSheet(1, 1); });
    add(QStringLiteral("Previous"), QStringLiteral("前のページ"), [this] { showSheet(m_page - 1, 1); });
    add(QStringLiteral("Next"), QStringLiteral("次のページ"), [this] { showSheet(m_page + 1, 1); });
    add(QStringLiteral("Last"), QStringLiteral("最終ページへ進む"), [this] { showSheet(m_job->pageCount(), 1); });
    add(QStringLiteral("Left"), QStringLiteral("ページ左側へ進む"), [this] { showSheet(m_page, m_part - 1); });
    add(QStringLiteral("Right"), QStringLiteral("ページ右側へ進む"), [this] { showSheet(m_page, m_part + 1); });
    toolbar->addSeparator();
    QAction *fitAction = add(QStringLiteral("Fit"), QStringLiteral("画面サイズで表示"), [this] { setFitMode(true); });
    add(QStringLiteral("Actual"), QStringLiteral("１００％サイズで表示"), [this] { setFitMode(false); });
    add(QStringLiteral("Remember"), QStringLiteral("現在のサイズを初期値とする"), [this] {
        // Stores the current zoom as 'S' or '0' in the flag that ListPrintController::open reads
        // for the next window.
        com().setComFlag(kListPreviewZoom, m_fit ? u'S' : u'0');
        com().changed = true;
        showMessageBox(m_fit ? QStringLiteral("画面サイズで次回から表示します。") : QStringLiteral("１００％サイズで次回から表示します。"),
                       MsgKind::Information);
    });
    add(QStringLiteral("PrintCurrent"), QStringLiteral("現在のページだけを印刷"), [this] {
        if (printCurrentPage)
            printCurrentPage(m_page);
    });
    // The denomination count is small: it is only shown at its size.
    if (m_job->list().kind == ListPrintKind::DenominationCount) {
        fitAction->setEnabled(false);
        // The fit passed in is overridden here as well, not only the button.
        m_fit = false;
    }
    toolbar->addSeparator();
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    toolbar->addWidget(m_pageLabel);

    // addPreviewFrame puts the toolbar above the scroll area in this dialog's layout.
    const PreviewFrame frame = addPreviewFrame(this, toolbar);
    m_view = frame.view;
    m_scroll = frame.scroll;
    // The page and part keys work whichever child has the focus.
    addPageKey(this, QKeySequence(Qt::Key_PageUp), [this] { showSheet(m_page - 1, 1); });
    addPageKey(this, QKeySequence(Qt::Key_PageDown), [this] { showSheet(m_page + 1, 1); });
    addPageKey(this, QKeySequence(Qt::Key_Home), [this] { showSheet(1, 1); });
    addPageKey(this, QKeySequence(Qt::Key_End), [this] { showSheet(m_job->pageCount(), 1); });
    addPageKey(this, QKeySequence(Qt::Key_Left), [this] { showSheet(m_page, m_part - 1); });
    addPageKey(this, QKeySequence(Qt::Key_Right), [this] { showSheet(m_page, m_part + 1); });

    const ComSettings &c = com();
    // A stored width or height of 200 or less counts as nothing saved, and the window opens at 980
    // × 800; a negative stored left or top is moved to 0.
    if (c.PrintKamokuWidth > 200 && c.PrintKamokuHeight > 200) {
        move(std::max(0, c.PrintKamokuLeft), std::max(0, c.PrintKamokuTop));
        resize(c.PrintKamokuWidth, c.PrintKamokuHeight);
    } else {
        resize(980, 800);
    }
    // The first sheet is drawn here, so m_image is never null after construction.
    render();
}

double ListPrintWindow::fitScale() const
{
    return fitPreviewScale(m_job->paper().pageSize(), *m_scroll);
}

void ListPrintWindow::showSheet(int page, int part)
{
    // Page and part are at least 1 even when the job reports zero of them, so page 0 shows page 1.
    const int p = std::clamp(page, 1, std::max(1, m_job->pageCount()));
    const int q = std::clamp(part, 1, std::max(1, m_job->partCount()));
    // An unchanged sheet is not redrawn.
    if (p == m_page && q == m_part && !m_image.isNull())
        return;
    m_page = p;
    m_part = q;
    render();
}

void ListPrintWindow::setFitMode(bool fit)
{
    // The denomination count never enters fit mode. The scroll bars go back to the top left
    // because the image size has changed.
    m_fit = fit && m_job->list().kind != ListPrintKind::DenominationCount;
    render();
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
}

void ListPrintWindow::render()
{
    // The fit scale is recomputed from the current view on each render; at 100 % it is 1.
    m_scale = m_fit ? fitScale() : 1.0;
    m_image = renderListSheet(*m_job, m_page, m_part, m_scale);
    m_view->setPixmap(QPixmap::fromImage(m_image));
    // The label is 22 pixels larger each way than the image, for the 11-pixel margins set in
    // addPreviewFrame.
    m_view->resize(m_image.size() + QSize(22, 22));
    updateButtons();
}

void ListPrintWindow::updateButtons()
{
    const int last = std::max(1, m_job->pageCount());
    const int parts = std::max(1, m_job->partCount());
    m_actions.value(QStringLiteral("First"))->setEnabled(m_page > 1);
    m_actions.value(QStringLiteral("Previous"))->setEnabled(m_page > 1);
    m_actions.value(QStringLiteral("Next"))->setEnabled(m_page < last);
    m_actions.value(QStringLiteral("Last"))->setEnabled(m_page < last);
    m_actions.value(QStringLiteral("Left"))->setEnabled(m_part > 1);
    m_actions.value(QStringLiteral("Right"))->setEnabled(m_part < parts);
    // The part counter shows only when there is more than one part: page 2 of 5, part 1 of 3 reads
    // " 2 / 5 ページ （1 / 3）".
    QString text = QStringLiteral(" %1 / %2 ページ ").arg(m_page).arg(last);
    if (parts > 1)
        text += QStringLiteral("（%1 / %2）").arg(m_part).arg(parts);
    m_pageLabel->setText(text);
}

void ListPrintWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageUp: showSheet(m_page - 1, 1); return;
    case Qt::Key_PageDown: showSheet(m_page + 1, 1); return;
    case Qt::Key_Home: showSheet(1, 1); return;
    case Qt::Key_End: showSheet(m_job->pageCount(), 1); return;
    case Qt::Key_Left: showSheet(m_page, m_part - 1); return;
    case Qt::Key_Right: showSheet(m_page, m_part + 1); return;
    default: QDialog::keyPressEvent(event);
    }
}

void ListPrintWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Redraws only in fit mode and when the scale moved by more than 0.001. The null check skips
    // the resize made in the constructor before the first render.
    if (m_fit && !m_image.isNull() && std::abs(fitScale() - m_scale) > 1e-3)
        render();
}

void ListPrintWindow::done(int result)
{
    // Closing through done saves the window's place and size for the constructor's next use.
    ComSettings &c = com();
    c.PrintKamokuLeft = x();
    c.PrintKamokuTop = y();
    c.PrintKamokuWidth = width();
    c.PrintKamokuHeight = height();
    c.changed = true;
    QDialog::done(result);
}

} // namespace cashbook
