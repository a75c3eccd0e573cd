/*
 * Builds the print dialog and the preview window, and renders one ledger page into an image.
 * PrintStartDialog gathers a PrintRequest from its boxes. runPrintDialog either passes the dialog
 * to a responder installed with setPrintDialogResponder or runs it modally. PrintPreviewWindow
 * keeps a shared job, the current page, the fit flag and the scale; each render() repaints the
 * page through renderPrintedPage and then updates the toolbar buttons and the page label. The
 * window's position and size are read from the common settings at construction and written back
 * when the dialog closes through done().
 */
#include "print/gui/PrintWindows.h"

#include "print/gui/PreviewFrame.h"

#include "settings/CommonSettings.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace cashbook {

namespace {

// A function-local static, built on first use; one responder serves every print dialog in the
// process.
PrintDialogResponder &dialogResponder()
{
    static PrintDialogResponder responder;
    return responder;
}

// The start value is clamped into the range, so an initial page of 7 in a 5-page job shows 5.
QSpinBox *spinBox(int minimum, int maximum, int value)
{
    auto *box = new QSpinBox;
    box->setRange(minimum, maximum);
    box->setValue(std::clamp(value, minimum, maximum));
    return box;
}

} // namespace

PrintStartDialog::PrintStartDialog(const QStringList &printers, const PrintRequest &initial, int pageCount,
                                   const QString &paper, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("印刷開始"));
    auto *form = new QFormLayout;
    m_printer = new QComboBox;
    m_printer->setObjectName(QStringLiteral("printer"));
    m_printer->addItems(printers);
    const int at = m_printer->findText(initial.printer);
    // A printer that is not in the list, or an empty name, falls back to the first entry.
    m_printer->setCurrentIndex(at >= 0 ? at : 0);
    form->addRow(QStringLiteral("プリンター"), m_printer);
    form->addRow(QStringLiteral("用紙"), new QLabel(paper));
    m_copies = spinBox(1, 255, initial.copies);
    form->addRow(QStringLiteral("印刷部数"), m_copies);
    // A job with no pages still gets a 1..1 range. With a single page both range boxes are
    // read-only, since only page 1 can be chosen.
    const int pages = std::max(1, pageCount);
    m_from = spinBox(1, pages, initial.fromPage);
    m_to = spinBox(1, pages, initial.toPage);
    m_from->setReadOnly(pages == 1);
    m_to->setReadOnly(pages == 1);
    form->addRow(QStringLiteral("開始ページ"), m_from);
    form->addRow(QStringLiteral("終了ページ"), m_to);
    m_first = spinBox(1, 999, initial.firstPageNumber);
    form->addRow(QStringLiteral("最初のページ番号"), m_first);
    form->addRow(new QLabel(QStringLiteral("印字位置微調整（初期値：0）")));
    m_moveX = spinBox(-100, 100, initial.moveX);
    m_moveY = spinBox(-100, 100, initial.moveY);
    form->addRow(QStringLiteral("左右（＋で右へ、－で左へ）"), m_moveX);
    form->addRow(QStringLiteral("上下（＋で下へ、－で上へ）"), m_moveY);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("印刷開始"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// A reversed range is put in order, so from 5 and to 2 give pages 2..5.
PrintRequest PrintStartDialog::request() const
{
    PrintRequest r;
    r.printer = m_printer->currentText();
    r.copies = m_copies->value();
    r.fromPage = std::min(m_from->value(), m_to->value());
    r.toPage = std::max(m_from->value(), m_to->value());
    r.firstPageNumber = m_first->value();
    r.moveX = m_moveX->value();
    r.moveY = m_moveY->value();
    return r;
}

// Installs the new responder and returns the old one so the caller can put it back; an empty
// function brings back the modal dialog.
PrintDialogResponder setPrintDialogResponder(PrintDialogResponder responder)
{
    return std::exchange(dialogResponder(), std::move(responder));
}

bool runPrintDialog(PrintStartDialog &dialog)
{
    // While a responder is set, the dialog is never shown, and the responder's true stands for
    // Accepted.
    if (dialogResponder())
        return dialogResponder()(dialog);
    return dialog.exec() == QDialog::Accepted;
}

// The paper's page size is multiplied by the scale, and each side is at least 1 pixel, so a tiny
// scale still gives a 1×1 image. The white fill shows wherever the job paints nothing.
QImage renderPrintedPage(const LedgerPrintJob &job, int page, double scale)
{
    const QSize size = job.paper().pageSize();
    QImage image(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // An image painter does not stop.
    [[maybe_unused]] const auto failed = job.paintPage(painter, page, scale);
    return image;
}

PrintPreviewWindow::PrintPreviewWindow(std::shared_ptr<const LedgerPrintJob> job, const QString &printerName, bool fit,
                                       QWidget *parent)
    : QDialog(parent)
    , m_job(std::move(job))
    , m_fit(fit)
{
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto *toolbar = new QToolBar(this);
    // Each action is stored under its object name in m_actions, which updateButtons() and action()
    // look up.
    const auto add = [&](const QString &name, const QString &text, const std::function<void()> &run) {
        QAction *a = toolbar->addAction(text);
        a->setObjectName(name);
        a->setToolTip(text);
        connect(a, &QAction::triggered, this, run);
        m_actions.insert(name, a);
        return a;
    };
    add(QStringLiteral("First"), QStringLiteral("先頭ページへ戻る"), [this] { showPage(1); });
    add(QStringLiteral("Previous"), QStringLiteral("前のページ"), [this] { showPage(m_page - 1); });
    add(QStringLiteral("Next"), QStringLiteral("次のページ"), [this] { showPage(m_page + 1); });
    add(QStringLiteral("Last"), QStringLiteral("最終ページへ進む"), [this] { showPage(m_job->pageCount()); });
    addPageKey(this, QKeySequence(Qt::Key_PageUp), [this] { showPage(m_page - 1); });
    addPageKey(this, QKeySequence(Qt::Key_PageDown), [this] { showPage(m_page + 1); });
    addPageKey(this, QKeySequence(Qt::Key_Home), [this] { showPage(1); });
    addPageKey(this, QKeySequence(Qt::Key_End), [this] { showPage(m_job->pageCount()); });
    toolbar->addSeparator();
    add(QStringLiteral("Fit"), QStringLiteral("画面サイズで表示"), [this] { setFitMode(true); });
    add(QStringLiteral("Actual"), QStringLiteral("１００％サイズで表示"), [this] { setFitMode(false); });
    // Stores the current mode as the PreviewZoom flag ('S' for fit, '0' for 100 %) and marks the
    // settings changed.
    add(QStringLiteral("Remember"), QStringLiteral("現在のサイズを初期値とする"), [this] {
        com().setComFlag(ComFlag::PreviewZoom, m_fit ? u'S' : u'0');
        com().changed = true;
        showMessageBox(m_fit ? QStringLiteral("画面のサイズで次回から表示します。") : QStringLiteral("１００％サイズで次回から表示します。"),
                       MsgKind::Information);
    });
    // Does nothing when no printCurrentPage handler is set.
    add(QStringLiteral("PrintCurrent"), QStringLiteral("現在のページだけを印刷"), [this] {
        if (printCurrentPage)
            printCurrentPage(m_page);
    });
    toolbar->addSeparator();
    m_pageLabel = new QLabel(this);
    toolbar->addWidget(m_pageLabel);
    toolbar->addSeparator();
    toolbar->addWidget(new QLabel(QStringLiteral("プリンタ： ") + printerName, this));

    const PreviewFrame frame = addPreviewFrame(this, toolbar);
    m_view = frame.view;
    m_scroll = frame.scroll;
    m_scroll->viewport()->installEventFilter(this);

    const ComSettings &c = com();
    // If either stored side is 200 or less, the window opens at 900 × 800. Negative stored
    // positions are pulled up to 0.
    if (c.PrintFormWidth > 200 && c.PrintFormHeight > 200) {
        move(std::max(0, c.PrintFormLeft), std::max(0, c.PrintFormTop));
        resize(c.PrintFormWidth, c.PrintFormHeight);
    } else {
        resize(900, 800);
    }
    // The first render happens here, so m_image is not null once the constructor returns.
    render();
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

QAction *PrintPreviewWindow::action(const QString &name) const
{
    return m_actions.value(name);
}

double PrintPreviewWindow::fitScale() const
{
    // The fit scale depends on the scroll area's current size, so it changes as the window is
    // resized.
    return fitPreviewScale(m_job->paper().pageSize(), *m_scroll);
}

void PrintPreviewWindow::showPage(int page)
{
    // The page is clamped to 1..pageCount (at least 1). For example, Next on page 4 of 4 asks for
    // 5, which clamps to 4, equals m_page and returns without rendering again.
    const int clamped = std::clamp(page, 1, std::max(1, m_job->pageCount()));
    if (clamped == m_page && !m_image.isNull())
        return;
    m_page = clamped;
    render();
}

// Renders again even when the mode is unchanged, then scrolls back to the top-left corner.
void PrintPreviewWindow::setFitMode(bool fit)
{
    m_fit = fit;
    render();
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
}

void PrintPreviewWindow::render()
{
    // In fit mode the scale is worked out again on each render; at 100 % one screen pixel shows
    // one page pixel.
    m_scale = m_fit ? fitScale() : 1.0;
    m_image = renderPrintedPage(*m_job, m_page, m_scale);
    m_view->setPixmap(QPixmap::fromImage(m_image));
    m_view->resize(m_image.size() + QSize(22, 22));
    updateButtons();
}

// The label reads, for example, " 2 / 4 ページ ". With no pages it reads 1 / 1 and all four page
// buttons are disabled.
void PrintPreviewWindow::updateButtons()
{
    const int last = std::max(1, m_job->pageCount());
    m_actions.value(QStringLiteral("First"))->setEnabled(m_page > 1);
    m_actions.value(QStringLiteral("Previous"))->setEnabled(m_page > 1);
    m_actions.value(QStringLiteral("Next"))->setEnabled(m_page < last);
    m_actions.value(QStringLiteral("Last"))->setEnabled(m_page < last);
    m_pageLabel->setText(QStringLiteral(" %1 / %2 ページ ").arg(m_page).arg(last));
}

// Any other key goes to QDialog, so Escape still closes the preview.
void PrintPreviewWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageUp: showPage(m_page - 1); return;
    case Qt::Key_PageDown: showPage(m_page + 1); return;
    case Qt::Key_Home: showPage(1); return;
    case Qt::Key_End: showPage(m_job->pageCount()); return;
    default: QDialog::keyPressEvent(event);
    }
}

// Renders again only in fit mode, only after the first image exists, and only when the fit scale
// has moved by more than 0.001. Resizes that leave the scale unchanged cost nothing.
void PrintPreviewWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (m_fit && !m_image.isNull() && std::abs(fitScale() - m_scale) > 1e-3)
        render();
}

// A wheel turn over the viewport moves only the vertical bar. One notch of 120 moves it by 300.
// Returning true keeps the scroll area from also handling the event.
bool PrintPreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        // The wheel scrolls two and a half times its turn.
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = m_scroll->verticalScrollBar();
        bar->setValue(bar->value() - int(std::lround(wheel->angleDelta().y() * 2.5)));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Every close that goes through done(), whether accept or reject, stores the geometry before the
// dialog closes.
void PrintPreviewWindow::done(int result)
{
    ComSettings &c = com();
    c.PrintFormLeft = x();
    c.PrintFormTop = y();
    c.PrintFormWidth = width();
    c.PrintFormHeight = height();
    c.changed = true;
    QDialog::done(result);
}

} // namespace cashbook
