/*
 * Tests for printing from the main window: the preview window, printing to a PDF file, the printer
 * checks and refusals, and the layout designer that the print commands go through.
 * `PrintWindowTest::start` writes a yearly book with all rows dated 10 April 2026, a settings file
 * naming it and a standard initial layout, then opens the window and replaces the controller's
 * printer lookups with two fixed names. The print dialog, file dialog, printer dialog and message
 * boxes are answered by responders that each test installs, and `TearDown` clears them and deletes
 * any preview before the window goes. Several tests compare the window's PDF with the command line
 * program's PDF page by page, rendered by poppler's pdftoppm.
 */
#include "layout/InitialLayout.h"
#include "layout/gui/LayoutDesigner.h"
#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "print/gui/LayoutDesignerController.h"
#include "print/gui/PrintController.h"
#include "print/gui/PrinterSettings.h"
#include "settings/CommonSettings.h"
#include "support/CliRunner.h"
#include "support/TestStartup.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Answers each message box with `answer` and records its text; a test sets `answer` to OK where
// the box expects it.
struct Answers
{
    QStringList messages;
    int answer = msgresult::Yes;
    Answers()
    {
        setMessageBoxResponder([this](MessageDialog &d) {
            messages << d.labelText();
            return answer;
        });
    }
    // Removes the responder before a later test could call a lambda bound to this destroyed
    // object.
    ~Answers() { setMessageBoxResponder(nullptr); }
};

// A data root whose last ledger is a yearly book of `rows` rows, 30 a page.
class PrintWindowTest : public ::testing::Test
{
protected:
    // Builds the book with `rows` rows at `rowsPerPage` a page on paper `paperKind`; PrintTested
    // is left at its default here, so the first print asks its question.
    void start(int rows, int rowsPerPage = 30, int paperKind = 0)
    {
        const QString root = m_data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        m_path = root + QStringLiteral("/CashBox/印刷.gsp");
        NewLedgerOptions options;
        options.title = QStringLiteral("印刷出納帳");
        GspBook book = newLedger(options);
        setFlagOf(book.board.pageList, PageFlag::Closing, u'0');
        setFlagOf(book.board.pageList, PageFlag::LastPrintedRow, u'2');
        book.board.pageRowMax = rowsPerPage;
        book.board.PaperKind = paperKind;
        for (int r = 1; r <= rows; ++r)
            book.appendRow({{key::wmd, QStringLiteral("08.04.10")}, {key::wtn, QStringLiteral("行%1").arg(r)},
                            {key::wnk, QStringLiteral("100")}, {key::wym, QStringLiteral("20260410")}});
        InitialLayoutInput input;
        input.paperKind = paperKind;
        input.title = book.title;
        // The initial layout gets a 600 pixel wide table on the chosen paper kind.
        input.tableWidth = 600;
        ASSERT_TRUE(restoreInitialLayout(book.frames, input));
        ASSERT_FALSE(writeGspFile(m_path, book, GspWriteContext{}).failed);
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings settings = ComSettings::defaults(ctx);
        settings.PathName = m_path;
        ASSERT_EQ(SettingsFile(root).write(settings), SettingsFile::WriteOutcome::Written);
        // Clears the process-wide settings left by an earlier test before the window reads the
        // file just written.
        com() = ComSettings();
        m_window = std::make_unique<MainWindow>(test::startupInput(m_program.path(), root));
        m_window->show();
        m_controller = m_window->findChild<PrintController *>();
        ASSERT_TRUE(m_controller);
        // Fixed printer names and default, so no test depends on the printers installed on the
        // machine; set after the window is built, since the controller exists only then.
        m_controller->printerNames = [] { return QStringList{QStringLiteral("事務所プリンター"), QStringLiteral("二階プリンター")}; };
        m_controller->defaultPrinterName = [] { return QStringLiteral("事務所プリンター"); };
    }

    void TearDown() override
    {
        // Responders are cleared first so nothing shown while the window closes reaches a lambda
        // bound to a finished test.
        setPrintDialogResponder(nullptr);
        setFileDialogResponder(nullptr);
        // The preview is deleted explicitly before the window itself is reset.
        if (m_controller && m_controller->previewWindow())
            delete m_controller->previewWindow();
        m_window.reset();
    }

    Book &book() { return *m_window->findChild<Book *>(); }

    QTemporaryDir m_program, m_data;
    QString m_path;
    std::unique_ptr<MainWindow> m_window;
    PrintController *m_controller = nullptr;
};

// A message as written, without the line breaks the message box adds.
QString flat(QString text)
{
    // Strips both carriage returns and line feeds, so a message compares equal whichever line ends
    // the box inserted.
    return text.remove(u'\r').remove(u'\n');
}

void sendKey(QWidget *w, int key)
{
    // Sends a press and release of the key to the widget.
    QTest::keyClick(w, Qt::Key(key));
}

// The pages of a PDF as poppler draws them.
QList<QImage> pdfPageImages(const QString &pdftoppm, const QString &pdf, const QString &folder)
{
    QDir().mkpath(folder);
    QProcess p;
    // Renders each page at 60 pixels per inch as PNG files named with the prefix "p" in `folder`,
    // waiting up to 60 seconds.
    p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf, QDir(folder).filePath(QStringLiteral("p"))});
    p.waitForFinished(60000);
    QList<QImage> pages;
    // Files are read in name order and converted to one pixel format, so two renderings compare
    // pixel by pixel with ==.
    for (const QString &name : QDir(folder).entryList({QStringLiteral("p*.png")}, QDir::Files, QDir::Name))
        pages << QImage(QDir(folder).filePath(name)).convertToFormat(QImage::Format_RGB32);
    return pages;
}

} // namespace

// What the window prints is what the command line prints for the same book:
// the same columns with the same widths, page by page.
class WindowAndCommandLinePrint : public PrintWindowTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(WindowAndCommandLinePrint, GiveTheSamePages)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // Skipped, not failed, where poppler is not installed.
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "poppler's pdftoppm is not installed";
    Answers answers;
    // 65 rows at 30 a page on the paper kind under test.
    start(65, 30, GetParam());
    const QString windowPdf = m_data.filePath(QStringLiteral("window.pdf"));
    setPrintDialogResponder([&](PrintStartDialog &d) {
        // Chooses the PDF printer; the file dialog responder below then gives the output path
        // without showing a dialog.
        d.printerBox()->setCurrentText(kPdfPrinterName);
        return true;
    });
    setFileDialogResponder([&](const FileDialogRequest &) { return windowPdf; });
    m_window->commands().action(QStringLiteral("Print1"))->trigger();
    // On failure, the recorded messages tell which refusal stopped the print.
    ASSERT_TRUE(QFile::exists(windowPdf)) << answers.messages.join(u'|').toStdString();

    const QString cliPdf = m_data.filePath(QStringLiteral("cli.pdf"));
    const test::CliRun run = test::runCli({QStringLiteral("print"), m_path, cliPdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QList<QImage> fromWindow = pdfPageImages(pdftoppm, windowPdf, m_data.filePath(QStringLiteral("w")));
    const QList<QImage> fromCli = pdfPageImages(pdftoppm, cliPdf, m_data.filePath(QStringLiteral("c")));
    ASSERT_FALSE(fromCli.isEmpty());
    // Same number of pages first, then each page rendered identically.
    ASSERT_EQ(fromWindow.size(), fromCli.size());
    for (int i = 0; i < fromCli.size(); ++i)
        EXPECT_TRUE(fromWindow[i] == fromCli[i]) << "page " << i + 1;
}

// Plain A4 paper, and the pre-printed Hisago GB773 form.
INSTANTIATE_TEST_SUITE_P(PaperKinds, WindowAndCommandLinePrint, ::testing::Values(0, 4));

TEST_F(PrintWindowTest, ThePageKeysTurnPagesWhicheverChildHasTheFocus)
{
    Answers answers;
    start(65);
    m_window->commands().action(QStringLiteral("PrintPrv"))->trigger();
    PrintPreviewWindow *preview = m_controller->previewWindow();
    ASSERT_TRUE(preview);
    preview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    QWidget *scroll = preview->scrollArea();
    scroll->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), scroll);
    sendKey(scroll, Qt::Key_PageDown);
    EXPECT_EQ(preview->currentPage(), 2);
    sendKey(scroll, Qt::Key_End);
    // 65 rows at 30 a page make three pages, so End reaches 3.
    EXPECT_EQ(preview->currentPage(), 3);
    sendKey(scroll, Qt::Key_PageUp);
    EXPECT_EQ(preview->currentPage(), 2);
    sendKey(scroll, Qt::Key_Home);
    EXPECT_EQ(preview->currentPage(), 1);
}

TEST_F(PrintWindowTest, ThePreviewTurnsPagesByItsButtonsAndKeys)
{
    Answers answers;
    start(65);
    QAction *menu = m_window->commands().action(QStringLiteral("PrintPrv"));
    ASSERT_TRUE(menu && menu->isEnabled());
    menu->trigger();
    PrintPreviewWindow *preview = m_controller->previewWindow();
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("印刷プレビュー"));
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->currentPage(), 1);
    // 65 rows and the grand total row at 30 a page: three pages.
    EXPECT_FALSE(preview->action(QStringLiteral("First"))->isEnabled());
    EXPECT_TRUE(preview->action(QStringLiteral("Next"))->isEnabled());
    // Keys sent to the preview window itself rather than to a child.
    sendKey(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->currentPage(), 2);
    sendKey(preview, Qt::Key_End);
    EXPECT_EQ(preview->currentPage(), 3);
    EXPECT_FALSE(preview->action(QStringLiteral("Last"))->isEnabled());
    sendKey(preview, Qt::Key_PageDown);
    // PageDown on the last page stays there.
    EXPECT_EQ(preview->currentPage(), 3);
    sendKey(preview, Qt::Key_PageUp);
    EXPECT_EQ(preview->currentPage(), 2);
    sendKey(preview, Qt::Key_Home);
    EXPECT_EQ(preview->currentPage(), 1);
    preview->action(QStringLiteral("Last"))->trigger();
    EXPECT_EQ(preview->currentPage(), 3);

    // Actual size: one screen pixel per page pixel; fit: the page inside the window.
    preview->action(QStringLiteral("Actual"))->trigger();
    EXPECT_DOUBLE_EQ(preview->scale(), 1.0);
    // At scale 1.0 the image is the full 794 by 1123 page.
    EXPECT_EQ(preview->pageImage().size(), QSize(794, 1123));
    preview->resize(600, 500);
    preview->action(QStringLiteral("Fit"))->trigger();
    // After the resize the viewport is less than 500 pixels high, so a 1123 pixel page must shrink
    // below half size to fit.
    EXPECT_LT(preview->scale(), 0.5);
    EXPECT_LE(preview->pageImage().height(), preview->scrollArea()->viewport()->height());

    // Remembered for the next preview.
    preview->action(QStringLiteral("Remember"))->trigger();
    EXPECT_EQ(com().comFlag(ComFlag::PreviewZoom), u'S');
    EXPECT_EQ(answers.messages.value(0), QStringLiteral("画面のサイズで次回から表示します。"));
    sendKey(preview, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(m_controller->previewWindow() && m_controller->previewWindow()->isVisible());
    // The width the preview was resized to is kept in the settings once it closes.
    EXPECT_EQ(com().PrintFormWidth, 600);

    m_window->commands().action(QStringLiteral("PrintPrvBtn"))->trigger();
    ASSERT_TRUE(m_controller->previewWindow());
    // Opened again, the preview starts in fit mode because the zoom was remembered.
    EXPECT_TRUE(m_controller->previewWindow()->fitMode());
}

TEST_F(PrintWindowTest, PrintingToPdfWritesTheChosenPagesAndAsksAfterTheFirstPrint)
{
    Answers answers;
    start(65);
    const QString pdf = m_data.filePath(QStringLiteral("out.pdf"));
    PrintRequest seen;
    setPrintDialogResponder([&](PrintStartDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("印刷開始"));
        // With three pages, the last page box offers 3 and allows no more.
        EXPECT_EQ(d.toBox()->value(), 3);
        EXPECT_EQ(d.toBox()->maximum(), 3);
        d.printerBox()->setCurrentText(kPdfPrinterName);
        // Printing pages 2 to 3 should write exactly two pages to the PDF.
        d.fromBox()->setValue(2);
        d.firstNumberBox()->setValue(10);
        d.moveXBox()->setValue(5);
        // The request is captured after every box is set, so it reflects the values the dialog
        // would print with.
        seen = d.request();
        return true;
    });
    setFileDialogResponder([&](const FileDialogRequest &r) {
        EXPECT_EQ(r.mode, FileDialogRequest::Mode::Save);
        return pdf;
    });
    m_window->commands().action(QStringLiteral("Print1"))->trigger();
    EXPECT_EQ(seen.fromPage, 2);
    EXPECT_EQ(seen.toPage, 3);
    ASSERT_TRUE(QFile::exists(pdf));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Counts page objects by "/Type /Page" followed by a line end or space, which leaves out
    // "/Type /Pages", the page tree entry.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2);
    // The changed fine position is kept with the book.
    EXPECT_EQ(book().page().pXmove, 5);
    EXPECT_TRUE(book().isModified());
    // The first print asks whether it came out right; yes remembers the answer.
    ASSERT_FALSE(answers.messages.isEmpty());
    EXPECT_TRUE(answers.messages.last().contains(QStringLiteral("正常に印刷されましたか")));
    // Answers default to Yes, so the question after the first print is answered yes and the flag
    // becomes '1'.
    EXPECT_EQ(com().showFlag(ShowFlag::PrintTested), u'1');
}

TEST_F(PrintWindowTest, AnotherPrinterThanLastTimeIsWarnedOfAndPreviewed)
{
    Answers answers;
    start(10);
    // The book's last printer, different from the one chosen in the dialog below.
    book().page().usePrinter = QStringLiteral("事務所プリンター");
    setPrintDialogResponder([](PrintStartDialog &d) {
        // Ten rows fit on one page, so the first page box cannot be edited.
        EXPECT_TRUE(d.fromBox()->isReadOnly()); // one page
        d.printerBox()->setCurrentText(QStringLiteral("二階プリンター"));
        return true;
    });
    m_window->commands().action(QStringLiteral("PrintBtn"))->trigger();
    // The change of printer is warned of first, and the job is shown in the preview.
    EXPECT_EQ(answers.messages.value(0), kPrinterChangedMessage);
    ASSERT_TRUE(m_controller->previewWindow());
    EXPECT_TRUE(m_controller->previewWindow()->isVisible());
}

TEST_F(PrintWindowTest, TooFewRowsPerPageAreRefusedAndACancelledDialogPrintsNothing)
{
    Answers answers;
    // One row a page is refused before any preview opens.
    start(10, 1);
    m_window->commands().action(QStringLiteral("PrintPrv"))->trigger();
    EXPECT_EQ(answers.messages.value(0), kTooFewRowsMessage);
    EXPECT_FALSE(m_controller->previewWindow());

    book().page().pageRowMax = 30;
    bool asked = false;
    // Returning false cancels the print dialog.
    setPrintDialogResponder([&](PrintStartDialog &) {
        asked = true;
        return false;
    });
    // A file dialog after a cancelled print dialog would be a failure.
    setFileDialogResponder([](const FileDialogRequest &) {
        ADD_FAILURE() << "no file is asked for";
        return QString();
    });
    m_window->commands().action(QStringLiteral("Print1"))->trigger();
    EXPECT_TRUE(asked);
    // Only the earlier refusal was shown; the cancel adds no message.
    EXPECT_EQ(answers.messages.size(), 1);
}

TEST_F(PrintWindowTest, TheDesignerPrintsAndThePrinterSetupEntryOpensIt)
{
    Answers answers;
    start(10);
    // The setup message expects OK rather than Yes.
    answers.answer = msgresult::OK;
    m_window->commands().action(QStringLiteral("InitPrinter2"))->trigger();
    EXPECT_EQ(answers.messages.value(0), kPrinterSetupHereMessage);
    LayoutDesigner *designer = m_controller->designerController()->designer();
    ASSERT_TRUE(designer);
    // The designer opened from the printer setup entry offers both preview and print.
    QAction *preview = designer->action(QStringLiteral("PrintPreview"));
    ASSERT_TRUE(preview && preview->isEnabled());
    EXPECT_TRUE(designer->action(QStringLiteral("Print"))->isEnabled());
    preview->trigger();
    ASSERT_TRUE(m_controller->previewWindow());
    delete m_controller->previewWindow();
    designer->close();
    QApplication::processEvents();
}

TEST_F(PrintWindowTest, AChangedDisplayScaleOrPaperKindStopsPrinting)
{
    Answers answers;
    start(10);
    // A display scale other than the one in use stops the preview with one message, before the
    // designer opens.
    m_controller->currentDpiScale = [] { return qint64(12500); };
    m_window->commands().action(QStringLiteral("PrintPrv"))->trigger();
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(flat(answers.messages.value(0)), flat(kDisplayScaleChangedMessage));
    EXPECT_FALSE(m_controller->previewWindow());
    EXPECT_FALSE(m_controller->designerController()->designer());

    // The paper changed after the book was opened: the designer opens, nothing prints.
    m_controller->currentDpiScale = nullptr;
    // Paper kind 2, while the book was opened on kind 0.
    book().page().PaperKind = 2;
    bool asked = false;
    setPrintDialogResponder([&](PrintStartDialog &) {
        asked = true;
        return false;
    });
    m_window->commands().action(QStringLiteral("Print1"))->trigger();
    ASSERT_EQ(answers.messages.size(), 2);
    EXPECT_EQ(flat(answers.messages.value(1)), kPaperChangedMessage);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(m_controller->previewWindow());
    LayoutDesigner *designer = m_controller->designerController()->designer();
    ASSERT_TRUE(designer);
    // Its own print entries refuse alike.
    designer->action(QStringLiteral("PrintPreview"))->trigger();
    EXPECT_EQ(flat(answers.messages.value(2)), kPaperChangedMessage);
    EXPECT_FALSE(m_controller->previewWindow());
    designer->close();
    QApplication::processEvents();

    // Back on the paper it was opened with, the preview opens.
    book().page().PaperKind = 0;
    m_window->commands().action(QStringLiteral("PrintPrv"))->trigger();
    EXPECT_TRUE(m_controller->previewWindow());
}

TEST_F(PrintWindowTest, ThePrinterSetupOfTheDesignerStoresTheChosenPrinter)
{
    Answers answers;
    start(10);
    // Five printers were installed when the book was printed last; two are now.
    book().page().prtIndex = 5;
    // Orientation 2 must reach the printer dialog as landscape.
    book().page().PapOrnt = 2;
    // Cleared so the later modified check shows what the setup entry did.
    book().setModified(false);
    answers.answer = msgresult::OK;
    m_window->commands().action(QStringLiteral("InitPrinter2"))->trigger();
    LayoutDesigner *designer = m_controller->designerController()->designer();
    ASSERT_TRUE(designer);
    EXPECT_EQ(book().page().prtIndex, -1);
    QAction *setup = designer->action(QStringLiteral("PrinterSetup"));
    ASSERT_TRUE(setup && setup->isEnabled());

    bool shown = false;
    setPrinterDialogResponder([&](QPrinter &printer) {
        shown = true;
        // The dialog shows the book's paper.
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
        return std::optional<QString>(QStringLiteral("二階プリンター"));
    });
    book().setModified(false);
    setup->trigger();
    setPrinterDialogResponder(nullptr);
    EXPECT_TRUE(shown);
    // The chosen name is second in the two-name list, so its index is 1 and the name is stored as
    // well.
    EXPECT_EQ(book().page().prtIndex, 1);
    EXPECT_EQ(book().page().usePrinter, QStringLiteral("二階プリンター"));
    EXPECT_TRUE(book().isModified());

    // A cancelled dialog changes nothing.
    book().setModified(false);
    // An empty optional is a cancelled dialog.
    setPrinterDialogResponder([](QPrinter &) { return std::optional<QString>(); });
    setup->trigger();
    setPrinterDialogResponder(nullptr);
    EXPECT_EQ(book().page().prtIndex, 1);
    EXPECT_FALSE(book().isModified());
    designer->close();
    QApplication::processEvents();

    // A stored index within the list names the printer of a book that has none.
    book().page().usePrinter.clear();
    m_window->commands().action(QStringLiteral("InitPrinter2"))->trigger();
    ASSERT_TRUE(m_controller->designerController()->designer());
    EXPECT_EQ(book().page().prtIndex, 1);
    EXPECT_EQ(book().page().usePrinter, QStringLiteral("二階プリンター"));
    m_controller->designerController()->designer()->close();
    QApplication::processEvents();
}

TEST_F(PrintWindowTest, ThePrintCommandGoesThroughTheDesignerWhichClosesAfterTheJob)
{
    Answers answers;
    start(10);
    // Preview: the designer opens under it and closes half a second after the preview.
    m_window->commands().action(QStringLiteral("PrintPrv"))->trigger();
    // A QPointer becomes null once the designer is deleted, so the checks below can wait for that.
    QPointer<LayoutDesigner> designer = m_controller->designerController()->designer();
    ASSERT_TRUE(designer);
    ASSERT_TRUE(m_controller->previewWindow());
    // The close timer starts only after the preview goes, not while it is open.
    EXPECT_FALSE(m_controller->closeTimer()->isActive());
    sendKey(m_controller->previewWindow(), Qt::Key_Escape);
    QTRY_VERIFY(!m_controller->previewWindow());
    EXPECT_TRUE(m_controller->closeTimer()->isActive());
    EXPECT_EQ(m_controller->closeTimer()->interval(), 500);
    // The 500 ms timer closes the designer; waiting up to 2 seconds allows for it.
    QTRY_VERIFY_WITH_TIMEOUT(!designer, 2000);

    // A cancelled print dialog closes it after 100 ms.
    setPrintDialogResponder([](PrintStartDialog &) { return false; });
    m_window->commands().action(QStringLiteral("Print1"))->trigger();
    designer = m_controller->designerController()->designer();
    ASSERT_TRUE(designer);
    // A cancelled dialog sets a 100 ms interval instead.
    EXPECT_EQ(m_controller->closeTimer()->interval(), 100);
    QTRY_VERIFY_WITH_TIMEOUT(!designer, 2000);

    // The designer opened by hand stays after its own preview.
    answers.answer = msgresult::OK;
    m_window->commands().action(QStringLiteral("InitPrinter2"))->trigger();
    designer = m_controller->designerController()->designer();
    ASSERT_TRUE(designer);
    designer->action(QStringLiteral("PrintPreview"))->trigger();
    ASSERT_TRUE(m_controller->previewWindow());
    m_controller->previewWindow()->close();
    // 700 ms is longer than the 500 ms timer, so a hand-opened designer that survives this wait
    // was not closed by it.
    QTest::qWait(700);
    EXPECT_TRUE(designer);
    designer->close();
    QApplication::processEvents();
}

TEST_F(PrintWindowTest, TheStoredPrinterIsFoundWhateverItsCase)
{
    Answers answers;
    start(10);
    m_controller->printerNames = [] { return QStringList{QStringLiteral("Office Laser"), QStringLiteral("Colour Jet")}; };
    m_controller->defaultPrinterName = [] { return QStringLiteral("Colour Jet"); };
    // Stored in lower case; the dialog must offer the listed name with its own case.
    book().page().usePrinter = QStringLiteral("office laser");
    QString offered;
    setPrintDialogResponder([&](PrintStartDialog &d) {
        offered = d.printerBox()->currentText();
        return false;
    });
    m_window->commands().action(QStringLiteral("Print1"))->trigger();
    EXPECT_EQ(offered, QStringLiteral("Office Laser"));
    // No message means a case difference alone is not treated as a changed printer.
    EXPECT_TRUE(answers.messages.isEmpty());
}
