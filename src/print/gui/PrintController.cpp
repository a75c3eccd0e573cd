/*
 * Drives ledger printing: the Print and PrinterSetup commands, the layout designer's print
 * entries, the preview window, and output to a printer or a PDF. A print command first passes
 * checkStartAllowed, may open the designer for the length of the job, and then runs startPreview
 * or startPrint. Both rebuild a LedgerPrintJob through buildJob from the book's current table,
 * columns, page and common settings. startPrint asks for the printer, pages and offsets, stores
 * changed values in the book's page record, and hands the job to printToPdf or printToPaper. A
 * designer opened only for printing is closed by a single-shot timer after the job ends.
 */
#include "print/gui/PrintController.h"

#include "layout/gui/LayoutDesigner.h"
#include "ledger/Book.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/WindowServices.h"
#include "print/gui/LayoutDesignerController.h"
#include "print/gui/PrinterSettings.h"
#include "settings/DpiScale.h"
#include "settings/Session.h"
#include "settings/CommonSettings.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

namespace cashbook {

PrintController::PrintController(WindowServices &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    m_designer = new LayoutDesignerController(window, this);
    // Every designer that opens gets the print entries bound, whether it was opened from the menu
    // or by a print command.
    m_designer->designerOpened = [this](LayoutDesigner &designer) { bindDesigner(designer); };
    printerNames = [] { return QPrinterInfo::availablePrinterNames(); };
    defaultPrinterName = [] { return QPrinterInfo::defaultPrinterName(); };
    // The display's scale, in the same times-10000 units as the session value. Without a primary
    // screen it returns the session value, so the check passes.
    currentDpiScale = [&window]() -> qint64 {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? dpiScaleFor(qRound(screen->logicalDotsPerInch())) : window.session().dpiScale;
    };
    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QStringLiteral("closeTimer"));
    m_closeTimer->setSingleShot(true);
    connect(m_closeTimer, &QTimer::timeout, this, [this] {
        // Closes the designer only when this controller opened it for printing; a designer the
        // user opened stays open.
        if (!m_designerForPrint)
            return;
        m_designerForPrint = false;
        if (LayoutDesigner *designer = m_designer->designer())
            designer->close();
    });
    // The layout of a book is made for the paper it was opened with.
    m_openedPaperKind = window.book().page().PaperKind;
    // A replaced book resets the paper kind that checkStartAllowed compares against.
    connect(&window.book(), &Book::bookReplaced, this, [this] { m_openedPaperKind = m_window.book().page().PaperKind; });
    window.commands().bind(Command::Print, [this](const QString &control) {
        // 印刷プレビュー and its button preview; 印刷 and its button print.
        runFromCommand(control.contains(QLatin1String("Prv")));
    });
    window.commands().bind(Command::PrinterSetup, [this](const QString &) {
        // Only a result of 1 opens the designer, where setUpPrinter is bound.
        if (showMessageBox(kPrinterSetupHereMessage, MsgKind::Information, {MsgButton::OK, MsgButton::Cancel}) == 1)
            m_designer->openDesigner();
    });
}

void PrintController::bindDesigner(LayoutDesigner &designer)
{
    const auto enable = [&](const QString &name, std::function<void()> run) {
        // Only actions the designer actually has are enabled and connected; a missing name is
        // skipped.
        if (QAction *a = designer.action(name)) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
        }
    };
    enable(QStringLiteral("PrintPreview"), [this] { startPreview(); });
    enable(QStringLiteral("Print"), [this] { startPrint(); });
    enable(QStringLiteral("PrinterSetup"), [this] { setUpPrinter(); });
    // A stored printer that is no longer installed: the default printer.
    PageRecord &page = m_window.book().page();
    const QStringList printers = printerNames();
    const int index = validPrinterIndex(page.prtIndex, int(printers.size()));
    // A changed index marks the book modified so the corrected index is saved.
    if (index != page.prtIndex) {
        page.prtIndex = index;
        m_window.book().setModified(true);
    } else if (index >= 0 && page.usePrinter.isEmpty()) {
        // Otherwise the stored index names the printer.
        page.usePrinter = printers.at(index);
    }
}

void PrintController::runFromCommand(bool preview)
{
    if (!checkStartAllowed())
        return;
    // The layout is looked at on the way to the printer; it closes after the job.
    if (!m_designer->designer()) {
        m_designer->openDesigner(true);
        // The flag is set only when a designer actually appeared, and only then does the timer
        // close it.
        m_designerForPrint = m_designer->designer() != nullptr;
    }
    // Reset before the run so that jobEnded can tell a cancelled print dialog from a finished job.
    m_dialogCancelled = false;
    if (preview)
        startPreview();
    else
        startPrint();
    // With a preview open, including one opened because the printer changed, the designer closes
    // 500 ms after the window is destroyed. Otherwise it closes right after the dialog: 100 ms
    // after a cancel, 500 ms after anything else.
    if (m_preview)
        connect(m_preview, &QObject::destroyed, this, [this] { jobEnded(500); });
    else
        jobEnded(m_dialogCancelled ? 100 : 500);
}

void PrintController::jobEnded(int closeDelay)
{
    if (m_designerForPrint)
        m_closeTimer->start(closeDelay);
}

void PrintController::setUpPrinter()
{
    Book &book = m_window.book();
    PageRecord &page = book.page();
    const QStringList printers = printerNames();
    // choosePrinter gets the stored name and the default; an empty choice leaves QPrinter on its
    // own default.
    const PrinterChoice choice = choosePrinter(printers, page.usePrinter, defaultPrinterName());
    QPrinter printer(QPrinter::HighResolution);
    if (!choice.name.isEmpty())
        printer.setPrinterName(choice.name);
    // The dialog sees a copy of the page, so cancelling leaves the book untouched.
    PageRecord shown = page;
    writePaperIntoPrinter(printer, shown);
    QWidget *parent = m_designer->designer() ? static_cast<QWidget *>(m_designer->designer()) : m_window.dialogParent();
    const std::optional<QString> chosen = runPrinterDialog(printer, parent);
    if (!chosen)
        return;
    // prtIndex becomes the chosen printer's position in the current list, or -1 for a name not in
    // it.
    page.prtIndex = int(printers.indexOf(*chosen));
    if (!chosen->isEmpty())
        page.usePrinter = *chosen;
    // The book's paper goes back into the chosen printer.
    writePaperIntoPrinter(printer, page);
    book.setModified(true);
}

bool PrintController::checkStartAllowed()
{
    // A display scale different from the session's stops the run; with no currentDpiScale function
    // set, the check is skipped.
    if (currentDpiScale && currentDpiScale() != m_window.session().dpiScale) {
        showMessageBox(kDisplayScaleChangedMessage, MsgKind::Warning);
        return false;
    }
    // A paper kind changed since the book was opened also stops the run and opens the designer if
    // it is not open, so the layout can be redone.
    if (m_window.book().page().PaperKind != m_openedPaperKind) {
        showMessageBox(kPaperChangedMessage, MsgKind::Warning);
        if (!m_designer->designer())
            m_designer->openDesigner();
        return false;
    }
    return true;
}

bool PrintController::checkBeforePrint()
{
    Book &book = m_window.book();
    const int kind = book.page().PaperKind;
    // The pre-printed forms are placed at the display's own 100 %.
    if ((isHisagoPaper(kind) || isOcrPaper(kind)) && m_window.session().dpiScale > 10000) {
        showMessageBox(kFormsAtScaledDisplayMessage, MsgKind::Warning);
        return false;
    }
    // With this page flag at '1' the forms refuse to print, and other papers only warn about a
    // blank year box, then go on.
    if (book.pageFlag(PageFlag::MonthDayOnly) == u'1') {
        if (isHisagoPaper(kind) || isOcrPaper(kind)) {
            showMessageBox(kMonthDayOnFormsMessage, MsgKind::Warning);
            return false;
        }
        QComboBox *year = m_window.yearBox();
        if (year && year->currentText().trimmed().isEmpty())
            showMessageBox(kYearBoxEmptyWarning, MsgKind::Warning);
    }
    const int dateCol = book.columns().wmd();
    // Checked only when the table has more than one row; a blank date in row 1 warns without
    // stopping.
    if (book.table().rowCount() > 1 && book.table().cell(dateCol, 1).trimmed().isEmpty())
        showMessageBox(kFirstRowUndatedWarning, MsgKind::Warning);
    return true;
}

std::shared_ptr<LedgerPrintJob> PrintController::buildJob(int firstPageNumber)
{
    Book &book = m_window.book();
    LedgerPrintSetup setup;
    setup.table = &book.table();
    setup.columns = book.columnLists();
    // The widths the grid shows now.
    if (LedgerGrid *grid = m_window.grid()) {
        // Ledger column c (the row numbers are column 0 and keep their stored width).
        for (int c = 1; c < setup.columns.colList.size() && c < setup.table->columnCount(); ++c) {
            const int width = grid->columnWidthAt(c);
            if (width > 0 && !grid->isColumnHidden(LedgerTableModel::toModelColumn(c)))
                setup.columns.colList[c] = QString::number(width);
        }
    }
    setup.formats = book.formats();
    setup.page = book.page();
    setup.frames = book.frames();
    setup.ledgerTitle = book.displayTitle();
    setup.firstPageNumber = firstPageNumber;
    // The same times-10000 units: 15000 gives 1.5, and zero or less falls back to 1.0.
    setup.screenScale = double(m_window.session().dpiScale) / 10000.0;
    if (!(setup.screenScale > 0))
        setup.screenScale = 1.0;
    // Any calculation view other than the plain ledger prints as sorted.
    setup.sorted = book.calculationView() != LedgerView::Ledger;
    const ComSettings &c = com();
    setup.companyName = c.pUserName;
    // With this flag at '1' the code and name come straight from the common settings. Otherwise
    // they come from ocrAccount, or from cashBookOcrAccount when that hook is unset, which also
    // supplies the sub-account code.
    if (c.comFlag(ComFlag::AccountCodeAndTitle) == u'1') {
        setup.accountCode = c.nDepoCode;
        setup.accountName = c.nDepoKind;
    } else {
        const OcrAccount account = ocrAccount ? ocrAccount() : cashBookOcrAccount({}, c.nHojyoCode);
        setup.accountCode = account.code;
        setup.accountName = account.name;
        setup.subAccountCode = account.subAccountCode;
        setup.sectionCode = c.pSectCode;
    }
    // Text sizes of zero or less fall back to 12.
    setup.ocrTextSize = c.foSizeJDL > 0 ? c.foSizeJDL : 12;
    setup.gb773TextSize = c.foSize773 > 0 ? c.foSize773 : 12;
    return std::make_shared<LedgerPrintJob>(std::move(setup));
}

void PrintController::startPreview()
{
    // A second preview request only brings the open window forward; no job is built.
    if (m_preview) {
        m_preview->raise();
        return;
    }
    if (!checkStartAllowed() || !checkBeforePrint())
        return;
    std::shared_ptr<LedgerPrintJob> job = buildJob(1);
    if (job->error()) {
        showMessageBox(*job->error(), MsgKind::Warning);
        return;
    }
    // The window is given the book's printer, or the system default when none is stored.
    const QString printer = m_window.book().page().usePrinter.isEmpty() ? defaultPrinterName() : m_window.book().page().usePrinter;
    const bool fit = com().comFlag(ComFlag::PreviewZoom) == u'S';
    m_preview = new PrintPreviewWindow(job, printer, fit, m_window.dialogParent());
    m_preview->setAttribute(Qt::WA_DeleteOnClose);
    // Printing the shown page runs the whole startPrint path with that page as the range, checks
    // and dialog included.
    m_preview->printCurrentPage = [this](int page) { startPrint(page, page); };
    m_preview->setWindowModality(Qt::ApplicationModal);
    m_preview->show();
}

void PrintController::startPrint(int fromPage, int toPage)
{
    if (!checkStartAllowed() || !checkBeforePrint())
        return;
    Book &book = m_window.book();
    // This first job only sizes the dialog's page range; after the dialog the job is rebuilt with
    // the chosen first page number.
    std::shared_ptr<LedgerPrintJob> job = buildJob(1);
    if (job->error()) {
        showMessageBox(*job->error(), MsgKind::Warning);
        return;
    }
    QStringList printers = printerNames();
    printers.append(kPdfPrinterName);
    PrintRequest initial;
    const QString stored = book.page().usePrinter;
    // The stored printer by its name as the system spells it.
    initial.printer = choosePrinter(printers, stored, defaultPrinterName()).name;
    // A name that is not offered gives way to the first entry; the list always holds at least the
    // PDF entry.
    if (!printers.contains(initial.printer))
        initial.printer = printers.first();
    // Zero or negative bounds offer page 1 through the job's last page.
    initial.fromPage = fromPage > 0 ? fromPage : 1;
    initial.toPage = toPage > 0 ? toPage : job->pageCount();
    initial.moveX = book.page().pXmove;
    initial.moveY = book.page().pYmove;
    // A PapOrnt of 2 adds " ヨコ"; any other value adds " タテ".
    const QString paper = paperKindName(book.page().PaperKind)
        + (book.page().PapOrnt == 2 ? QStringLiteral(" ヨコ") : QStringLiteral(" タテ"));
    PrintStartDialog dialog(printers, initial, job->pageCount(), paper, m_window.dialogParent());
    if (!runPrintDialog(dialog)) {
        m_dialogCancelled = true;
        return;
    }
    const PrintRequest request = dialog.request();
    // Changed offsets are written into the page record and mark the book modified, even if
    // printing then stops.
    if (request.moveX != book.page().pXmove || request.moveY != book.page().pYmove) {
        book.page().pXmove = request.moveX;
        book.page().pYmove = request.moveY;
        book.setModified(true);
    }
    // A printer other than the one the book was printed on last: look first.
    if (request.printer != kPdfPrinterName && !stored.isEmpty()
        && request.printer.compare(stored, Qt::CaseInsensitive) != 0) {
        showMessageBox(kPrinterChangedMessage, MsgKind::Warning);
        book.page().usePrinter = request.printer;
        book.setModified(true);
        startPreview();
        return;
    }
    // Rebuilt so the pages carry the first page number chosen in the dialog.
    job = buildJob(request.firstPageNumber);
    if (request.printer == kPdfPrinterName)
        printToPdf(*job, request);
    else
        printToPaper(*job, request);
}

void PrintController::printToPdf(const LedgerPrintJob &job, const PrintRequest &request)
{
    FileDialogRequest file;
    file.mode = FileDialogRequest::Mode::Save;
    file.title = QStringLiteral("PDFファイルに印刷");
    const QFileInfo book(m_window.book().path());
    file.folder = book.absolutePath();
    // The PDF is proposed beside the book under the book's file name; a book with no file name
    // uses its display title.
    file.proposedName = (book.completeBaseName().isEmpty() ? m_window.book().displayTitle() : book.completeBaseName())
        + QStringLiteral(".pdf");
    file.filter = QStringLiteral("PDF(*.pdf)");
    file.defaultSuffix = QStringLiteral("pdf");
    const QString path = chooseFile(m_window.dialogParent(), file);
    if (path.isEmpty())
        return;
    if (auto error = writeLedgerPdf(job, request.fromPage, request.toPage, path)) {
        showMessageBox(QStringLiteral("PDFファイルを書き込めませんでした。\r") + *error, MsgKind::Error);
        return;
    }
    // Only a successful PDF write leads to the first-print question.
    askFirstPrintQuestion();
}

void PrintController::printToPaper(const LedgerPrintJob &job, const PrintRequest &request)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(request.printer);
    // Unlike the list printing, the copies are left to the printer.
    printer.setCopyCount(request.copies);
    PageRecord &page = m_window.book().page();
    writePaperIntoPrinter(printer, page);
    // The index is recorded before printing starts, and is -1 for a name not in the current list.
    page.prtIndex = int(printerNames().indexOf(request.printer));
    printer.setDocName(job.title());
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer)) {
        showMessageBox(QStringLiteral("印刷を開始できませんでした。\rプリンター：") + request.printer, MsgKind::Error);
        return;
    }
    const double scale = printer.resolution() / kPageDpi;
    const int last = std::min(request.toPage, job.pageCount());
    std::optional<QString> failed;
    for (int p = request.fromPage; p <= last && !failed; ++p) {
        // A failed newPage ends the loop with no message of its own.
        if (p > request.fromPage && !printer.newPage())
            break;
        failed = job.paintPage(painter, p, scale);
    }
    // The job ends whatever happened to the page.
    if (painter.isActive())
        painter.end();
    if (failed) {
        showMessageBox(*failed, MsgKind::Error);
        return;
    }
    // A job whose printer state ends in error or abort is reported and does not store the printer.
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        showMessageBox(QStringLiteral("印刷に失敗しました。\rプリンター：") + request.printer, MsgKind::Error);
        return;
    }
    // Only a print that got this far stores its printer as the book's.
    m_window.book().page().usePrinter = request.printer;
    askFirstPrintQuestion();
}

void PrintController::askFirstPrintQuestion()
{
    ComSettings &c = com();
    // Once the answer gives 6, PrintTested is set to '1' and the question is not asked again.
    if (c.showFlag(ShowFlag::PrintTested) == u'1')
        return;
    QString text;
    // Hints go before the question: one when row numbers are not printed, and one when the book's
    // file name contains "法人用".
    if (m_window.book().pageFlag(PageFlag::PrintRowNumbers) != u'1')
        text += QStringLiteral("行番号を印刷したい方は《設定．．．詳細設定．．．印刷．．．行番号を印刷する》にチェックマークを入れて下さい。\r");
    if (QFileInfo(m_window.book().path()).fileName().contains(QStringLiteral("法人用")))
        text += QStringLiteral("普通のＡ４タテ用紙を希望する方は「ファイル．．．開く」で一般用を選んでください。");
    text += kFirstPrintQuestion;
    if (showMessageBox(text, MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No}, MsgButton::Yes) == 6) {
        c.setShowFlag(ShowFlag::PrintTested, u'1');
        c.changed = true;
    }
}

} // namespace cashbook
