/*
 * Turns a list and its caption into a ListPrintJob, then either shows it in a modal preview window
 * or goes straight to printing. open decides by the caption. A preview caption builds a
 * ListPrintWindow whose current-page button calls print with a one-page range. Any other caption
 * prints the job's whole page range. print lets the user pick a system printer or the PDF entry,
 * clamps the chosen pages to the job, and writes a PDF or paints every copy, page and part. The
 * window and the print calls hold the same job through shared_ptr.
 */
#include "print/gui/ListPrintController.h"

#include "ledger/gui/WindowServices.h"
#include "print/gui/PrintWindows.h"
#include "settings/CommonSettings.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace cashbook {

ListPrintController::ListPrintController(WindowServices &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    // The printer lookups are replaceable functions; by default they ask the system, and print()
    // offers whatever they return.
    printerNames = [] { return QPrinterInfo::availablePrinterNames(); };
    defaultPrinterName = [] { return QPrinterInfo::defaultPrinterName(); };
}

void ListPrintController::open(const QString &caption, const PrintableList &given, QWidget *parent)
{
    PrintableList list = given;
    // The caption can override the list's kind, so the job and the dialog title follow the caption
    // rather than the kind the caller passed.
    if (const std::optional<ListPrintKind> kind = listPrintKindOfCaption(caption))
        list.kind = *kind;
    // dpiScale is kept times 10000: 12500 gives a screen scale of 1.25, and zero or a negative
    // value falls back to 1.0.
    const double screenScale = m_window.session().dpiScale > 0 ? m_window.session().dpiScale / 10000.0 : 1.0;
    auto job = std::make_shared<const ListPrintJob>(std::move(list), screenScale);
    if (!isPreviewCaption(caption)) {
        print(job, 1, job->pageCount(), parent);
        return;
    }
    // Only one preview at a time: the old window is closed before m_preview points at the new one.
    if (m_preview)
        m_preview->close();
    const bool fit = com().comFlag(kListPreviewZoom) == u'S';
    m_preview = new ListPrintWindow(job, caption, fit, parent ? parent : m_window.dialogParent());
    m_preview->setAttribute(Qt::WA_DeleteOnClose);
    // The lambda captures the job's shared_ptr, so the job stays alive as long as the window can
    // still print its page.
    m_preview->printCurrentPage = [this, job, parent](int page) { print(job, page, page, parent); };
    m_preview->setWindowModality(Qt::ApplicationModal);
    m_preview->show();
}

void ListPrintController::print(std::shared_ptr<const ListPrintJob> job, int fromPage, int toPage, QWidget *parent)
{
    QStringList printers = printerNames();
    printers.append(kPdfPrinterName);
    PrintRequest initial;
    // A default printer that is missing from the list gives way to the first entry; the list is
    // never empty because the PDF entry was appended.
    initial.printer = printers.contains(defaultPrinterName()) ? defaultPrinterName() : printers.first();
    initial.fromPage = fromPage;
    initial.toPage = toPage;
    const QString paper = QStringLiteral("Ａ４") + (job->paper().landscape ? QStringLiteral(" ヨコ") : QStringLiteral(" タテ"));
    QWidget *owner = parent ? parent : m_window.dialogParent();
    PrintStartDialog dialog(printers, initial, job->pageCount(), paper, owner);
    dialog.setWindowTitle(listPrintCaption(job->list().kind, false));
    if (!runPrintDialog(dialog))
        return;
    const PrintRequest request = dialog.request();
    // The dialog's range is forced into 1 to pageCount, and to is never below from: asking for
    // pages 5 to 3 of a 10-page job prints page 5 only.
    const int from = std::clamp(request.fromPage, 1, job->pageCount());
    const int to = std::clamp(request.toPage, from, job->pageCount());

    if (request.printer == kPdfPrinterName) {
        FileDialogRequest file;
        file.mode = FileDialogRequest::Mode::Save;
        file.title = QStringLiteral("PDFファイルに印刷");
        file.folder = m_window.session().workingRoot;
        file.proposedName = job->title() + QStringLiteral(".pdf");
        file.filter = QStringLiteral("PDF(*.pdf)");
        file.defaultSuffix = QStringLiteral("pdf");
        const QString path = chooseFile(owner, file);
        if (path.isEmpty())
            return;
        if (auto error = writeListPdf(*job, path)) {
            showMessageBox(QStringLiteral("PDFファイルを書き込めませんでした。\r") + *error, MsgKind::Error);
        }
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(request.printer);
    // The program repeats the pages itself, one set per copy.
    printer.setCopyCount(1);
    printer.setPageOrientation(job->paper().landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    printer.setDocName(job->title());
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer)) {
        showMessageBox(QStringLiteral("印刷を開始できませんでした。\rプリンター：") + request.printer, MsgKind::Error);
        return;
    }
    // Pages are laid out in kPageDpi units, and the painter scale is the printer's resolution over
    // that.
    const double scale = printer.resolution() / kPageDpi;
    std::optional<QString> failed;
    // first suppresses newPage before the very first sheet; every later sheet starts a new page.
    // With 2 copies of pages 1 to 2 and 2 parts, the order is 1/1, 1/2, 2/1, 2/2, then the same
    // again.
    bool first = true;
    for (int copy = 0; copy < request.copies && !failed; ++copy) {
        for (int p = from; p <= to && !failed; ++p) {
            for (int part = 1; part <= job->partCount() && !failed; ++part) {
                if (!first && !printer.newPage()) {
                    failed = QStringLiteral("印刷に失敗しました。");
                    break;
                }
                first = false;
                // A message returned by paintPage stops all three loops.
                failed = job->paintPage(painter, p, part, scale);
            }
        }
    }
    // The painter is ended before any message is shown, so the print job is closed even when a
    // sheet failed.
    if (painter.isActive())
        painter.end();
    if (failed)
        showMessageBox(*failed, MsgKind::Error);
}

} // namespace cashbook
