/*
 * Tests that drive a real MainWindow against temporary program and data folders. They cover a
 * normal start, a refused command-line argument, a first-run setup, a first run blocked by a file,
 * grid editing, and shutdown on a display scale change. Each test resets the process-wide com()
 * settings before building a window. It also holds an Answered, so message boxes return OK at once
 * and their texts can be compared. Tests call the startup controller's onTimerTick or
 * onDisplayScaleChanged directly instead of waiting for the timer, then check visibility and what
 * reached the disk.
 */
#include "ledger/gui/LedgerGrid.h"
#include "window/gui/MainWindow.h"
#include "ledger/Book.h"
#include "ledger/gui/LedgerFileController.h"
#include "startup/gui/StartupController.h"
#include "window/gui/MainCommands.h"
#include "util/FileIo.h"
#include "util/gui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/TestStartup.h"

using namespace cashbook;

namespace {

// Scoped message-box stub: while it lives, every message dialog is answered OK without being
// shown, and its label text is appended to messages in the order the dialogs appear.
struct Answered
{
    QStringList messages;
    Answered()
    {
        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.messageLayout().labelText);
            return msgresult::OK;
        });
    }
    // Clearing the responder matters because the lambda captures this; a later dialog would
    // otherwise write into a destroyed object.
    ~Answered() { setMessageBoxResponder(nullptr); }
};

StartupInput inputFor(const QString &programDir, const QString &root)
{
    return test::startupInput(programDir, root);
}

} // namespace

TEST(MainWindow, ShowsItsGridOffscreen)
{
    QTemporaryDir program, data;
    // Making the CashBox folder beforehand gives startup a place for the new ledger, which the
    // PathName check below expects.
    QDir().mkpath(data.filePath(QStringLiteral("CashBox")));
    Answered answered;
    // com() is shared across tests, so it is reset to stop an earlier test's path or window size
    // from leaking in.
    com() = ComSettings();
    MainWindow w(inputFor(program.path(), data.path()));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_FALSE(w.startup()->state().startFailed);
    EXPECT_TRUE(w.ledgerGrid()->isVisible());
    EXPECT_TRUE(w.startup()->timer()->isActive());
    // With fresh settings the style box is expected to start on its third entry.
    EXPECT_EQ(w.gridStyleBox()->currentIndex(), 2);
    // No ledger remembered: a new one is made and named provisionally.
    EXPECT_EQ(answered.messages, QStringList{QStringLiteral("ファイルを新規に作成します。")});
    EXPECT_TRUE(com().PathName.endsWith(QStringLiteral("CashBox/新規１.gsp")));
    w.close();
    // Closing stores the window placement.
    EXPECT_TRUE(QFile::exists(data.filePath(QStringLiteral("ZodeVod.ini"))));
    // A nonzero width shows that closing wrote the window placement back into com() as well as
    // into the ini file.
    EXPECT_NE(com().stFormWidth, 0);
}

TEST(MainWindow, CommandLineArgumentIsRefusedAndTheTimerCloses)
{
    QTemporaryDir program, data;
    Answered answered;
    StartupInput in = inputFor(program.path(), data.path());
    // Passing a data file as an argument is what makes startup refuse to run.
    in.arguments = {QStringLiteral("x.gsp")};
    MainWindow w(in);
    w.show();
    EXPECT_TRUE(w.startup()->state().startFailed);
    EXPECT_EQ(answered.messages, QStringList{QStringLiteral("データファイルからは起動できません。")});
    // The failed start leaves the window to be closed by the first timer tick, triggered here by
    // hand.
    w.startup()->onTimerTick();
    EXPECT_FALSE(w.isVisible());
    // The data root stays empty, so a refused start creates no settings file or folders.
    EXPECT_TRUE(QDir(data.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(MainWindow, FirstRunChoosesASampleAndEndsOnTheFirstTick)
{
    QTemporaryDir program, data;
    // A marker file with a version line in the program folder makes this start count as a first
    // run, as the newSetup check confirms.
    QFile marker(QDir(program.path()).filePath(QStringLiteral("instDmy.txt")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("3.03\n");
    marker.close();
    // The program's sample folder holds the ledger the first run opens.
    QDir().mkpath(QDir(program.path()).filePath(QStringLiteral("samples")));
    GspBook sample = newLedger(NewLedgerOptions{});
    ASSERT_FALSE(writeGspFile(QDir(program.path()).filePath(QStringLiteral("samples/一般用(A4タテ)月締.gsp")), sample,
                              GspWriteContext{})
                     .failed);
    // The root is a subfolder that does not exist yet, so the first run has to create it.
    const QString root = data.filePath(QStringLiteral("Cash7Kiv"));
    Answered answered;
    com() = ComSettings();
    MainWindow w(inputFor(program.path(), root));
    // A zero-delay timer accepts whichever modal dialog is open once the event loop runs; Answered
    // covers only message boxes, not the dialog opened during setup.
    QTimer::singleShot(0, [] {
        if (QWidget *dlg = QApplication::activeModalWidget())
            QMetaObject::invokeMethod(dlg, "accept");
    });
    w.show();
    EXPECT_TRUE(w.startup()->state().newSetup);
    EXPECT_FALSE(w.book().readError());
    // The chosen sample must have been copied into the new CashBox folder.
    EXPECT_TRUE(QFile::exists(QDir(root).filePath(QStringLiteral("CashBox/一般用(A4タテ)月締.gsp"))));
    w.startup()->onTimerTick();
    EXPECT_EQ(answered.messages.last(), QStringLiteral("新規インストールは終了しました。一旦、終了します。"));
    EXPECT_FALSE(w.isVisible());
    const QStringList ini = readCp932Lines(QDir(root).filePath(QStringLiteral("ZodeVod.ini")))->lines;
    // The fifteenth line of the CP932 settings file holds the path of the ledger to reopen.
    EXPECT_EQ(ini.at(14), QDir(root).filePath(QStringLiteral("CashBox/一般用(A4タテ)月締.gsp")));

    // The next start is a normal one.
    com() = ComSettings();
    // A second window on the same root, with fresh settings, must start normally; this shows the
    // first run left consistent settings behind.
    MainWindow again(inputFor(program.path(), root));
    EXPECT_FALSE(again.startup()->state().versionUpdate);
    EXPECT_FALSE(again.startup()->state().startFailed);
}

// A first run on a data root where a folder it needs is a plain file: the
// window says so, writes nothing and closes on the first tick.
TEST(MainWindow, FirstRunWithAFileInPlaceOfAFolderStopsBeforeWritingSettings)
{
    QTemporaryDir program, data;
    QFile marker(QDir(program.path()).filePath(QStringLiteral("instDmy.txt")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.write("3.03\n");
    marker.close();
    const QString root = data.filePath(QStringLiteral("Cash7Kiv"));
    QDir().mkpath(root);
    // A plain file named CashBox occupies the name of the folder that setup needs.
    QFile blocker(QDir(root).filePath(QStringLiteral("CashBox")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    Answered answered;
    com() = ComSettings();
    MainWindow w(inputFor(program.path(), root));
    w.show();
    EXPECT_TRUE(w.startup()->state().startFailed);
    ASSERT_FALSE(answered.messages.isEmpty());
    EXPECT_TRUE(answered.messages.first().contains(QStringLiteral("CashBox"))) << qPrintable(answered.messages.first());
    w.startup()->onTimerTick();
    EXPECT_FALSE(w.isVisible());
    // Only the blocking file remains, so the settings file was never written.
    EXPECT_EQ(QDir(root).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("CashBox")});
    EXPECT_EQ(*readWholeFile(QDir(root).filePath(QStringLiteral("CashBox"))), QByteArray("not a folder"));
}

// Typing a date and amounts into the window's grid runs the date grammar and
// the balance calculation, down to the totals bar.
TEST(MainWindow, TypedEntriesAreDatedAndBalanced)
{
    QTemporaryDir program, data;
    QDir().mkpath(data.filePath(QStringLiteral("CashBox")));
    Answered answered;
    com() = ComSettings();
    MainWindow w(inputFor(program.path(), data.path()));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    LedgerGrid *grid = w.grid();
    grid->setFocus();
    // Each character goes in as its own key press carrying text, and Return commits the edit, as
    // typing in the grid would.
    auto type = [&](int col, int row, const QString &text) {
        grid->setCurrentCell(col, row);
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(grid, &press);
        }
        QTest::keyClick(grid, Qt::Key_Return);
    };
    // ColumnMap turns the column names into indices, so the checks below don't depend on fixed
    // column positions.
    const ColumnMap cols(QStringList{"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"});
    type(cols.wmd(), 1, QStringLiteral("081201")); // 令和8 = 2026
    type(cols.wnk(), 1, QStringLiteral("100000"));
    // A four-digit date takes its year from the year box, which is why the row's key becomes
    // 20261205.
    type(cols.wmd(), 2, QStringLiteral("1205"));   // the year of the year box
    type(cols.wsk(), 2, QStringLiteral("2500"));
    const LedgerTable &t = w.book().table();
    EXPECT_EQ(t.cell(cols.wmd(), 1), QStringLiteral("08.12.01"));
    EXPECT_EQ(t.cell(cols.wym(), 1), QStringLiteral("20261201"));
    EXPECT_EQ(t.cell(cols.wym(), 2), QStringLiteral("20261205"));
    EXPECT_EQ(t.cell(cols.wnk(), 1), QStringLiteral("100,000"));
    // Row 2's balance carries row 1 forward: 100,000 − 2,500 = 97,500, and the totals bar shows
    // the same figure.
    EXPECT_EQ(t.cell(cols.wzk(), 2), QStringLiteral("97,500"));
    EXPECT_EQ(t.cell(cols.wmk(), t.rowCount() - 1), QStringLiteral("NGK"));
    EXPECT_EQ(w.book().totals().cell(cols.wzk(), 1), QStringLiteral("97,500"));
    EXPECT_TRUE(w.book().isModified());
    EXPECT_EQ(answered.messages, QStringList{QStringLiteral("ファイルを新規に作成します。")});
}

// A display scale change while a modified ledger is shown: the program says
// so and closes without writing anything.
TEST(MainWindow, ScaleChangeClosesWithoutSaving)
{
    QTemporaryDir program, data;
    QDir().mkpath(data.filePath(QStringLiteral("CashBox")));
    Answered answered;
    com() = ComSettings();
    MainWindow w(inputFor(program.path(), data.path()));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Pending events are processed so the window's first activation happens before any editing
    // starts.
    QApplication::processEvents(); // first activation
    LedgerGrid *grid = w.grid();
    grid->setCurrentCell(5, 2);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(grid, &press);
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(w.book().isModified());
    // The file list is snapshotted so the test can show the scale change writes nothing.
    const QStringList before = QDir(data.filePath(QStringLiteral("CashBox"))).entryList(QDir::Files);

    // Calling the handler directly stands in for the system reporting a new scale while the ledger
    // is modified.
    w.startup()->onDisplayScaleChanged(144);
    EXPECT_TRUE(w.startup()->scaleChanged());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(answered.messages.last(), QStringLiteral("Windowsのスケール（DPI）が変更されました。\r一旦終了します。"));
    EXPECT_EQ(QDir(data.filePath(QStringLiteral("CashBox"))).entryList(QDir::Files), before);
}
