#pragma once

#include "print/render/LedgerPrint.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace cashbook {

// What the print dialog "印刷開始" hands to the job.
struct PrintRequest
{
    QString printer; // kPdfPrinterName writes a file
    int copies = 1;
    int fromPage = 1;
    int toPage = 1;
    int firstPageNumber = 1;
    int moveX = 0; // fine position, tenths of a millimetre: + right
    int moveY = 0; // + down
};

inline const QString kPdfPrinterName = QStringLiteral("PDF");

// The print dialog "印刷開始": printer, paper, copies, page range, first page
// number and the fine position.
class PrintStartDialog final : public QDialog
{
    Q_OBJECT
public:
    PrintStartDialog(const QStringList &printers, const PrintRequest &initial, int pageCount, const QString &paper,
                     QWidget *parent = nullptr);

    PrintRequest request() const;

    QComboBox *printerBox() const { return m_printer; }
    QSpinBox *copiesBox() const { return m_copies; }
    QSpinBox *fromBox() const { return m_from; }
    QSpinBox *toBox() const { return m_to; }
    QSpinBox *firstNumberBox() const { return m_first; }
    QSpinBox *moveXBox() const { return m_moveX; }
    QSpinBox *moveYBox() const { return m_moveY; }

private:
    QComboBox *m_printer = nullptr;
    QSpinBox *m_copies = nullptr, *m_from = nullptr, *m_to = nullptr, *m_first = nullptr;
    QSpinBox *m_moveX = nullptr, *m_moveY = nullptr;
};

// Tests answer the print dialog without a modal loop: the responder gets the
// dialog (not shown) and returns whether it was accepted.
using PrintDialogResponder = std::function<bool(PrintStartDialog &)>;
PrintDialogResponder setPrintDialogResponder(PrintDialogResponder responder);
bool runPrintDialog(PrintStartDialog &dialog);

class PreviewPage;

// The preview window "印刷プレビュー": one page at a time at the window's
// size or at 100 %, turned by the toolbar and the keys.
class PrintPreviewWindow final : public QDialog
{
    Q_OBJECT
public:
    PrintPreviewWindow(std::shared_ptr<const LedgerPrintJob> job, const QString &printerName, bool fit,
                       QWidget *parent = nullptr);
    ~PrintPreviewWindow() override;

    int currentPage() const { return m_page; }
    void showPage(int page);
    bool fitMode() const { return m_fit; }
    void setFitMode(bool fit);
    // Screen pixels per page pixel of the page shown.
    double scale() const { return m_scale; }
    QAction *action(const QString &name) const;
    const QImage &pageImage() const { return m_image; }
    QScrollArea *scrollArea() const { return m_scroll; }

    // Asked to print the shown page.
    std::function<void(int page)> printCurrentPage;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void render();
    void updateButtons();
    double fitScale() const;

    std::shared_ptr<const LedgerPrintJob> m_job;
    int m_page = 1;
    bool m_fit = false;
    double m_scale = 1.0;
    QImage m_image;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QHash<QString, QAction *> m_actions;
};

// One page as an image at a scale (screen pixels per page pixel).
QImage renderPrintedPage(const LedgerPrintJob &job, int page, double scale);

} // namespace cashbook
