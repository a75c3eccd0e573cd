/*
 * Tests for the layout designer as the main window drives it, with a real book file in a temporary
 * data root and the main window started on it. Each window test writes a ledger with a sample
 * layout and a settings file that names it, clears the process-wide settings, and opens the
 * window. It then works through the "CashLayout" command, the designer's actions or mouse events
 * on its canvas. The checks read the book's frame table, the ledger grid's column widths, and the
 * file as saved and as the command line program reports it. `Answers` replies yes to every message
 * box for as long as it lives, so no test blocks on a dialog.
 */
#include "layout/LayoutEditing.h"
#include "layout/gui/LayoutDesigner.h"
#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "ledger/SampleLayouts.h"
#include "ledger/gui/LedgerFileController.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/ColumnKeys.h"
#include "print/gui/LayoutDesignerController.h"
#include "settings/CommonSettings.h"
#include "support/CliRunner.h"
#include "support/TestStartup.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Routes every message box to a lambda that records the box's text and answers Yes; while an
// instance lives, no dialog waits for a user.
struct Answers
{
    // Label text of every message box shown, in order; tests read it to check which questions or
    // warnings appeared.
    QStringList messages;
    Answers()
    {
        setMessageBoxResponder([this](MessageDialog &d) {
            messages << d.labelText();
            return msgresult::Yes;
        });
    }
    // Removes the responder so a later test does not answer through a lambda that captures a
    // destroyed object; each test declares it before the window, so it is destroyed after the
    // window and still answers boxes shown while the window closes.
    ~Answers() { setMessageBoxResponder(nullptr); }
};

// Builds one mouse event in canvas coordinates and delivers it at once, so the test can check the
// book straight after the call.
void sendMouse(QWidget *canvas, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // The changed button is NoButton for a move and LeftButton for a press or release, while
    // `buttons` gives the held state: LeftButton during the drag, none after the release.
    QMouseEvent e(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    // sendEvent is synchronous, so the canvas has handled the event by the time this returns.
    QApplication::sendEvent(canvas, &e);
}

} // namespace

TEST(LayoutDesignerController, PageOfARecord)
{
    // A stored page record turned into the designer's page; the expected sizes agree with
    // millimetres at 96 pixels per inch, rounded: 100 mm gives 377.95, so 378, and 200 mm gives
    // 756.
    PageRecord record;
    record.PapSize = 12; // B4
    record.PapOrnt = 2;  // landscape
    record.PaneGridW = 8;
    // Comes back as 200 in the page, as the check below expects.
    record.PaneGridH = 500;
    // Kind 4 keeps plainPaper false here, and so does kind 5 below; of the three kinds tried, only
    // kind 3 gives plain paper.
    record.PaperKind = 4;
    const DesignPage page = designPageOf(record);
    EXPECT_EQ(page.width, 1376);
    EXPECT_EQ(page.height, 971);
    EXPECT_EQ(page.gridWidth, 8);
    EXPECT_EQ(page.gridHeight, 200); // cut to a sensible cell
    EXPECT_FALSE(page.plainPaper);
    // Here the size comes from prPaperWidth and prPaperHeight instead of a paper code; orientation
    // 1 keeps width and height as given.
    record.PapSize = 256; // a form paper without a fixed size: its millimetres
    record.prPaperWidth = 100;
    record.prPaperHeight = 200;
    record.PapOrnt = 1;
    record.PaperKind = 5;
    const DesignPage custom = designPageOf(record);
    EXPECT_EQ(custom.width, 378);
    EXPECT_EQ(custom.height, 756);
    EXPECT_FALSE(custom.plainPaper);
    // The corporate form is A4 whatever paper code was stored, here landscape.
    record.PaperKind = 3;
    record.PapOrnt = 2;
    const DesignPage corporate = designPageOf(record);
    EXPECT_EQ(corporate.width, 1123);
    EXPECT_EQ(corporate.height, 794);
    EXPECT_TRUE(corporate.plainPaper);
}

// The menu opens the designer on the book's frames; a drag changes the
// book, and saving stores the moved frame.
TEST(LayoutDesignerController, TheMenuOpensTheDesignerAndSavingStoresTheLayout)
{
    // Two temporary directories: one for the program and one as the data root; both are removed
    // when the test ends.
    QTemporaryDir program, data;
    const QString root = data.path();
    QDir().mkpath(root + QStringLiteral("/CashBox"));
    // The book lives under the data root's CashBox folder; the settings below name this file so
    // the window opens it at startup.
    const QString path = root + QStringLiteral("/CashBox/見本.gsp");
    {
        GspBook book = newLedger(NewLedgerOptions{});
        book.title = QStringLiteral("見本");
        // The sample layout is built for a 794 by 1123 page, the same size the designer's canvas
        // must show below.
        addSampleLayout(book.frames, book.title, 794, 1123, SampleLayoutStyle::Graphic);
        ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
    }
    const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
    ComSettings settings = ComSettings::defaults(ctx);
    settings.PathName = path;
    // Marks the print test as already answered, the flag the first successful print otherwise
    // sets.
    settings.setShowFlag(ShowFlag::PrintTested, u'1');
    ASSERT_EQ(SettingsFile(root).write(settings), SettingsFile::WriteOutcome::Written);

    Answers answers;
    // Clears the process-wide settings left by any earlier test before the window is built from
    // the file just written.
    com() = ComSettings();
    MainWindow w(test::startupInput(program.path(), root));
    w.show();
    Book &book = *w.findChild<Book *>();
    ASSERT_GT(book.frames().count, 4);
    // A clean book at the start, so the isModified check after the drag shows that the drag itself
    // changed the book.
    ASSERT_FALSE(book.isModified());

    QAction *menu = w.commands().action(QStringLiteral("CashLayout"));
    ASSERT_TRUE(menu && menu->isEnabled());
    menu->trigger();
    auto *controller = w.findChild<LayoutDesignerController *>();
    ASSERT_TRUE(controller && controller->designer());
    LayoutDesigner *designer = controller->designer();
    EXPECT_TRUE(designer->isVisible());
    EXPECT_EQ(designer->canvas()->size(), QSize(794, 1123));

    // Drag the frame under the middle of the table by (10, 20).
    const int tableIndex = book.frames().mainFrame;
    ASSERT_GE(tableIndex, 0);
    const FrameBounds table = pointToImage(book.frames()[tableIndex]);
    const QPoint at(table.left + table.width / 2, table.top + table.height / 2);
    const int hit = frameAt(book.frames(), at.x(), at.y());
    ASSERT_GE(hit, 0);
    const FramePoint before = book.frames()[hit].wakuPoint[0];
    QWidget *canvas = designer->canvas();
    sendMouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseMove, at + QPoint(10, 20), Qt::LeftButton);
    sendMouse(canvas, QEvent::MouseButtonRelease, at + QPoint(10, 20), Qt::NoButton);
    // A drag of (10, 20) canvas pixels moves the frame's first point by the same (10, 20), so
    // canvas pixels and frame points share one scale.
    EXPECT_EQ(book.frames()[hit].wakuPoint[0], (FramePoint{before.x + 10, before.y + 20}));
    EXPECT_TRUE(book.isModified());
    designer->close();
    // Lets the designer's close handling run before the book is saved.
    QApplication::processEvents();

    ASSERT_TRUE(bool(w.files()->saveLedger(LedgerFileController::SaveMode::Silent)));
    const GspReadResult reread = readGspFile(path, GspReadContext{});
    ASSERT_TRUE(reread.book);
    ASSERT_EQ(reread.book->frames.count, book.frames().count);
    EXPECT_EQ(reread.book->frames[hit].wakuPoint[0], (FramePoint{before.x + 10, before.y + 20}));
    // The grid settings of the moved frame must survive the save unchanged, not only its position.
    EXPECT_EQ(reread.book->frames[hit].GridSXct, book.frames()[hit].GridSXct);
    // The command line program reads the same frames from the saved book.
    const test::CliRun info = test::runCli({QStringLiteral("info"), path});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    // The info command prints one "key<TAB>value" line per field, so each check looks for a whole
    // line.
    const QStringList lines = info.out.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("frameCount\t%1").arg(book.frames().count)));
    EXPECT_TRUE(lines.contains(QStringLiteral("frame[%1].wakuPoint[0]\t%2,%3").arg(hit).arg(before.x + 10).arg(before.y + 20)))
        << info.out.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("frame[%1].GridSXct\t%2").arg(hit).arg(book.frames()[hit].GridSXct)));
    w.close();
}

// The refit mode places the standard frames anew without a question, closes
// by itself and leaves the settings' refit flag at '0'.
TEST(LayoutDesignerController, TheRefitModeRebuildsTheLayoutAndCloses)
{
    QTemporaryDir program, data;
    const QString root = data.path();
    QDir().mkpath(root + QStringLiteral("/CashBox"));
    const QString path = root + QStringLiteral("/CashBox/見本.gsp");
    {
        GspBook book = newLedger(NewLedgerOptions{});
        book.title = QStringLiteral("見本");
        addSampleLayout(book.frames, book.title, 794, 1123, SampleLayoutStyle::Graphic);
        // A layout of an older file: the standard frames out of their places.
        std::swap(book.frames[0], book.frames[book.frames.count - 1]);
        std::swap(book.frames[1], book.frames[book.frames.count - 2]);
        ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
    }
    const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
    ComSettings settings = ComSettings::defaults(ctx);
    settings.PathName = path;
    settings.setShowFlag(ShowFlag::PrintTested, u'1');
    ASSERT_EQ(SettingsFile(root).write(settings), SettingsFile::WriteOutcome::Written);

    Answers answers;
    com() = ComSettings();
    MainWindow w(test::startupInput(program.path(), root));
    w.show();
    Book &book = *w.findChild<Book *>();
    ASSERT_GT(book.frames().count, 4);
    // The title is not among the first frames.
    ASSERT_NE(book.frames()[1].wakuKind, wakukind::Title);
    // Counts the user's own frames before the refit; the count after it must be the standard
    // frames plus exactly these.
    const int userFrames = [&] {
        int n = 0;
        for (int i = 0; i < book.frames().count; ++i)
            n += book.frames()[i].wakuKind == wakukind::User ? 1 : 0;
        return n;
    }();
    auto *controller = w.findChild<LayoutDesignerController *>();
    ASSERT_TRUE(controller);
    // Reset so the changed check after the refit shows that the refit itself marked the settings
    // changed.
    com().changed = false;
    answers.messages.clear();
    QChar during;
    // Fires only while refitLayout is still running an event loop; it records the refit flag at
    // that moment, and if it never fires `during` stays null and the check fails.
    QTimer::singleShot(100, [&] { during = com().showFlag(ShowFlag::LayoutRefit); });
    controller->refitLayout(false, false);
    EXPECT_EQ(during, u'1');
    EXPECT_EQ(com().showFlag(ShowFlag::LayoutRefit), u'0');
    EXPECT_TRUE(com().changed);
    EXPECT_FALSE(controller->designer());
    // Table, title, page number and month label first, the user's frames after them.
    const FrameTable &frames = book.frames();
    const bool month = book.pageFlag(PageFlag::PrintMonthHeading) != u'0';
    // For example, with the month heading on and two user frames, six frames are expected: any
    // frame that is neither standard nor the user's is not kept.
    ASSERT_EQ(frames.count, (month ? 4 : 3) + userFrames);
    EXPECT_EQ(frames[0].wakuKind, wakukind::MainTable);
    EXPECT_EQ(frames[1].wakuKind, wakukind::Title);
    EXPECT_EQ(frames[2].wakuKind, wakukind::PageNumber);
    if (month) {
        EXPECT_EQ(frames[3].wakuKind, wakukind::MonthLabel);
    }
    EXPECT_TRUE(book.isModified());
    // Nothing was asked.
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(u'|').toStdString();
    w.close();
}

// "初期配置に戻す" fits the ledger's columns to the page and centres the table.
TEST(LayoutDesignerController, TheInitialLayoutFitsTheColumnsToThePage)
{
    QTemporaryDir program, data;
    const QString root = data.path();
    QDir().mkpath(root + QStringLiteral("/CashBox"));
    const QString path = root + QStringLiteral("/CashBox/見本.gsp");
    {
        GspBook book = newLedger(NewLedgerOptions{});
        book.title = QStringLiteral("見本");
        // The plain style here, not the graphic one, so the initial layout starts from different
        // column widths.
        addSampleLayout(book.frames, book.title, 794, 1123, SampleLayoutStyle::Plain);
        ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
    }
    const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
    ComSettings settings = ComSettings::defaults(ctx);
    settings.PathName = path;
    settings.setShowFlag(ShowFlag::PrintTested, u'1');
    ASSERT_EQ(SettingsFile(root).write(settings), SettingsFile::WriteOutcome::Written);

    Answers answers;
    com() = ComSettings();
    MainWindow w(test::startupInput(program.path(), root));
    w.show();
    Book &book = *w.findChild<Book *>();
    LedgerGrid *grid = w.findChild<LedgerGrid *>();
    ASSERT_TRUE(grid);
    // Index of the description column in the book's columns; it is expected past the first column.
    const int description = book.columns().col(key::wtn);
    ASSERT_GT(description, 0);
    const int descriptionBefore = grid->columnWidthAt(description);

    w.commands().action(QStringLiteral("CashLayout"))->trigger();
    LayoutDesigner *designer = w.findChild<LayoutDesignerController *>()->designer();
    ASSERT_TRUE(designer);
    designer->action(QStringLiteral("InitialLayout"))->trigger();

    int sum = 0;
    // Adds the widths of the visible columns: column 0 always counts, and table column c counts
    // when the grid reports column c - 1 not hidden.
    for (int c = 0; c < book.table().columnCount(); ++c) {
        if (c == 0 || !grid->isColumnHidden(c - 1))
            sum += grid->columnWidthAt(c);
    }
    // The table fits inside the page's margin, the description column took
    // the change, and every column still holds its widest content.
    EXPECT_LE(sum, 794 - 50);
    EXPECT_NE(grid->columnWidthAt(description), descriptionBefore);
    for (int c = 1; c < book.table().columnCount(); ++c) {
        if (grid->isColumnHidden(c - 1))
            continue;
        // Row 0 is left out; every later row's text in a visible column must fit its width as the
        // grid measures it.
        for (int r = 1; r < book.table().rowCount(); ++r)
            EXPECT_GE(grid->columnWidthAt(c), grid->measureText(book.table().cell(c, r))) << c << "," << r;
    }
    const FrameTable &frames = book.frames();
    ASSERT_EQ(frames[0].wakuKind, wakukind::MainTable);
    const FrameBounds table = pointToImage(frames[0]);
    EXPECT_EQ(table.width, sum);
    // Centred with integer halving: a table 700 wide would start at (794 - 700) / 2 = 47.
    EXPECT_EQ(table.left, (794 - sum) / 2);
    // The page number ends on the table's right edge.
    ASSERT_EQ(frames[2].wakuKind, wakukind::PageNumber);
    const FrameBounds page = pointToImage(frames[2]);
    EXPECT_EQ(page.left + page.width, table.left + table.width);
    designer->close();
    w.close();
}

namespace {

// A data root whose last book is 見本.gsp with the plain sample layout and
// three June rows; the window is opened on it.
struct SampleBookWindow
{
    // Declared before the window so they are destroyed after it: the window closes while its book
    // file and the message box responder still exist.
    QTemporaryDir program, data;
    Answers answers;
    std::unique_ptr<MainWindow> window;

    SampleBookWindow()
    {
        const QString root = data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        const QString path = root + QStringLiteral("/CashBox/見本.gsp");
        GspBook book = newLedger(NewLedgerOptions{});
        book.title = QStringLiteral("見本");
        // Turns the month heading on, so the layout holds a month label frame.
        setFlagOf(book.board.pageList, PageFlag::PrintMonthHeading, u'1');
        // Three rows dated in June of 2026; the month label is expected to come from the first of
        // them.
        for (int r = 1; r <= 3; ++r)
            book.appendRow({{key::wmd, QStringLiteral("08.06.1%1").arg(r)}, {key::wtn, QStringLiteral("六月の行%1").arg(r)},
                            {key::wnk, QStringLiteral("1,000")}, {key::wym, QStringLiteral("2026061%1").arg(r)}});
        addSampleLayout(book.frames, book.title, 794, 1123, SampleLayoutStyle::Plain);
        EXPECT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings settings = ComSettings::defaults(ctx);
        settings.PathName = path;
        settings.setShowFlag(ShowFlag::PrintTested, u'1');
        EXPECT_EQ(SettingsFile(root).write(settings), SettingsFile::WriteOutcome::Written);
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
    }

    // Both lookups assume the window has already created its book and grid.
    Book &book() { return *window->findChild<Book *>(); }
    LedgerGrid *grid() { return window->findChild<LedgerGrid *>(); }
    // Runs the same menu command as a user; the controller is looked up without a null check, so
    // this assumes the command has created it.
    LayoutDesigner *openDesigner()
    {
        window->commands().action(QStringLiteral("CashLayout"))->trigger();
        return window->findChild<LayoutDesignerController *>()->designer();
    }
};

} // namespace

TEST(LayoutDesignerController, UndoAfterTheInitialLayoutPutsTheColumnsAndTheRowsBack)
{
    SampleBookWindow w;
    LedgerGrid *grid = w.grid();
    ASSERT_TRUE(grid);
    // Widths of the table columns from column 1 on, as the grid shows them now; called again after
    // each step to compare.
    const auto widths = [&] {
        QList<int> out;
        for (int c = 1; c < w.book().table().columnCount(); ++c)
            out << grid->columnWidthAt(c);
        return out;
    };
    const QList<int> before = widths();
    LayoutDesigner *designer = w.openDesigner();
    ASSERT_TRUE(designer);
    ASSERT_TRUE(designer->rowsBox());
    // The rows-per-page box and the stored row count are both recorded, because the initial layout
    // can change them along with the columns.
    const int rowsBefore = designer->rowsBox()->value();
    const int storedRowsBefore = w.book().page().pageRowMax;
    designer->action(QStringLiteral("InitialLayout"))->trigger();
    // Without this, an unchanged result after Undo would prove nothing.
    ASSERT_NE(widths(), before); // the columns were fitted to the page
    designer->action(QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(widths(), before);
    EXPECT_EQ(designer->rowsBox()->value(), rowsBefore);
    // One Undo restores the column widths, the rows box and the book's stored row count together.
    EXPECT_EQ(w.book().page().pageRowMax, storedRowsBefore);
    designer->close();
}

TEST(LayoutDesignerController, OpeningTheDesignerShowsTheBooksMonth)
{
    SampleBookWindow w;
    LayoutDesigner *designer = w.openDesigner();
    ASSERT_TRUE(designer);
    const FrameTable &frames = w.book().frames();
    int month = -1;
    // The last month label frame wins if there is more than one.
    for (int i = 0; i < frames.count; ++i) {
        if (frames[i].wakuKind == wakukind::MonthLabel)
            month = i;
    }
    ASSERT_GE(month, 0);
    // As page 1 prints it: the month of the first row, not the stored 4.
    EXPECT_EQ(frames[month].MojiStr, QStringLiteral("　6月分"));
    designer->close();
}
