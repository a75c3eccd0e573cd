/*
 * Drives the main window's help and tool commands end to end on a fresh data root: the
 * denomination count sheet, the about box, and backing the data folder up to a medium and
 * restoring it. The fixture writes default settings and installs a message-box responder that
 * records each text without line breaks and answers from the answers queue. It then opens
 * MainWindow. Modal windows are reached through run, which arms a zero-delay timer before
 * triggering the menu action. The timer fires inside the modal window's own event loop and hands
 * that window to the test's drive function.
 */
#include "ledger/Book.h"
#include "support/TestStartup.h"
#include "util/FileIo.h"
#include "util/gui/AboutBox.h"
#include "util/gui/DenominationWindow.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// The window started on a fresh data root; messages are recorded and
// answered by `answers` in turn (OK when they run out).
class HelpToolsTest : public ::testing::Test
{
public:
    // Settings are written before the window is built so it starts on this root. com() is reset to
    // a default ComSettings so nothing from an earlier test carries in, and the messages from
    // start-up are cleared so each test sees only its own.
    void SetUp() override
    {
        root = data.filePath(QStringLiteral("Cash7Kiv"));
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);
        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.labelText().remove(u'\r').remove(u'\n'));
            return answers.isEmpty() ? msgresult::OK : answers.takeFirst();
        });
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        messages.clear();
    }

    // The window is destroyed while both responders are still installed, and only then are they
    // removed, so no later test inherits them.
    void TearDown() override
    {
        window.reset();
        setMessageBoxResponder(nullptr);
        setFileDialogResponder(nullptr);
    }

    // Triggers a menu item whose window is modal; `drive` runs on that window.
    template<typename Window>
    void run(const char *item, const std::function<void(Window &)> &drive)
    {
        // action->trigger blocks while the modal window runs, so the timer queued just before it
        // fires inside that window's event loop. If the active modal widget is not a Window, drive
        // never runs and opened stays false, which fails the test.
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<Window *>(QApplication::activeModalWidget());
            if (!w)
                return;
            opened = true;
            drive(*w);
        });
        QAction *action = window->commandSurface()->action(QString::fromLatin1(item));
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
        EXPECT_TRUE(opened) << item;
    }

    QTemporaryDir program, data;
    QString root;
    QStringList messages;
    QList<int> answers;
    std::unique_ptr<MainWindow> window;
};

// Returns empty text for a cell that has no item, so the checks need no null test.
QString cellText(QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

// sheetRow counts from 1 while the table counts from 0, so sheet row 5 is table row 4; Enter then
// moves the current row to 5.
void typeCount(QTableWidget *table, int sheetRow, const char *digits)
{
    // What the cell's editor commits, then Enter on the grid.
    table->setCurrentCell(sheetRow - 1, DenominationSheet::Count);
    table->item(sheetRow - 1, DenominationSheet::Count)->setText(QString::fromLatin1(digits));
    QTest::keyClick(table, Qt::Key_Return);
}

} // namespace

// A count of 3 at 10,000 gives 30,000 in the first row, and 2 in sheet row 5 gives 1,000. Row 10
// therefore totals 5 pieces and 31,000.
TEST_F(HelpToolsTest, DenominationCountFromTheDataMenu)
{
    const QString file = QDir(root).filePath(QStringLiteral("MoneyKind.csv"));
    run<DenominationWindow>("MoneyCount", [&](DenominationWindow &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("金種計算"));
        QTableWidget *table = w.table();
        EXPECT_EQ(cellText(table, 0, DenominationSheet::Denomination), QStringLiteral("10,000"));
        typeCount(table, 1, "3");
        typeCount(table, 5, "2");
        EXPECT_EQ(cellText(table, 0, DenominationSheet::Subtotal), QStringLiteral("30,000"));
        EXPECT_EQ(cellText(table, 4, DenominationSheet::Subtotal), QStringLiteral("1,000"));
        EXPECT_EQ(cellText(table, 0, DenominationSheet::Date), QStringLiteral(" 08.12.14")); // era dates, 令和8年
        EXPECT_EQ(cellText(table, 10, DenominationSheet::Count), QStringLiteral("5"));
        EXPECT_EQ(cellText(table, 10, DenominationSheet::Subtotal), QStringLiteral("31,000"));
        // Enter moved on to the next row.
        EXPECT_EQ(table->currentRow(), 5);
        // The save's completion message finds the answers queue empty and takes the default OK.
        // The two answers set next confirm the clear and refuse saving on close, so the file keeps
        // what Save wrote.
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("SaveButton")), Qt::LeftButton);
        // Cleared and closed without saving: the file keeps the counts.
        answers = {msgresult::OK, msgresult::No};
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("ClearButton")), Qt::LeftButton);
        EXPECT_TRUE(cellText(table, 0, DenominationSheet::Count).isEmpty());
        EXPECT_TRUE(cellText(table, 10, DenominationSheet::Subtotal).isEmpty());
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("CloseButton")), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    // The three texts are, in order: the save completion with the native path, the clear
    // confirmation, and the unsaved-changes prompt.
    EXPECT_EQ(messages, (QStringList{QStringLiteral("保存完了しました。（") + QDir::toNativeSeparators(file) + QStringLiteral("）"),
                                     QStringLiteral("枚数や小計を空白とします。よろしいですか？"),
                                     QStringLiteral("内容が変更されています。保存しますか？")}));
    const auto lines = readCp932Lines(file);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->lines.size(), 12);
    EXPECT_TRUE(lines->lines.at(1).startsWith(QStringLiteral("1,\"10,000\",3,\"30,000\",")));
    EXPECT_TRUE(lines->lines.at(11).startsWith(QStringLiteral("\" 合計\",,5,\"31,000\"")))
        << lines->lines.at(11).toStdString(); // a 10-point grid font: the caption has its blank

    // Opened again, the saved counts are back.
    run<DenominationWindow>("MoneyCount", [&](DenominationWindow &w) {
        EXPECT_EQ(cellText(w.table(), 0, DenominationSheet::Count), QStringLiteral("3"));
        EXPECT_EQ(cellText(w.table(), 10, DenominationSheet::Subtotal), QStringLiteral("31,000"));
        w.close();
    });
}

// Checks the title, the program and date labels and a minimum size, and that Escape closes the
// box.
TEST_F(HelpToolsTest, AboutBoxFromTheHelpMenu)
{
    run<AboutBox>("HelpAboutItem", [&](AboutBox &box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("バージョン情報"));
        QStringList texts;
        for (const QLabel *label : box.findChildren<QLabel *>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(QStringLiteral("現金出納帳(64bit) Ver 3.03"))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("作成日 2024.05.28")));
        EXPECT_GE(box.width(), 465);
        EXPECT_GE(box.height(), 330);
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_FALSE(box.isVisible());
    });
}

// The folder dialog is answered with the medium, and OK and Yes answer the first two prompts while
// the third takes the default. The whole root then sits under medium/Cash7Kiv.
TEST_F(HelpToolsTest, DataFolderToAMediumAndBack)
{
    const QString medium = data.filePath(QStringLiteral("media/stick"));
    QDir().mkpath(medium);
    {
        QFile book(root + QStringLiteral("/CashBox/印.gsp"));
        ASSERT_TRUE(book.open(QIODevice::WriteOnly));
        book.write("v1");
    }
    setFileDialogResponder([&](const FileDialogRequest &request) {
        EXPECT_EQ(request.mode, FileDialogRequest::Mode::Folder);
        return medium;
    });
    answers = {msgresult::OK, msgresult::Yes};
    window->commandSurface()->action(QStringLiteral("DataBackupKiv"))->trigger();
    ASSERT_EQ(messages.size(), 3) << messages.join(u'|').toStdString();
    EXPECT_TRUE(messages.at(0).startsWith(QStringLiteral("使用中の全データを外部メディアに保存します。")));
    EXPECT_EQ(messages.at(1), QDir::toNativeSeparators(medium) + QStringLiteral(" に保存してよろしいですか？"));
    EXPECT_TRUE(messages.at(2).startsWith(QStringLiteral("出納帳データは ") + QDir::toNativeSeparators(medium)));
    QFile copy(medium + QStringLiteral("/Cash7Kiv/CashBox/印.gsp"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "v1");
    copy.close();

    // The copy on the medium changes; restoring brings it back and closes
    // the program without writing its own state over it.
    {
        QFile changed(medium + QStringLiteral("/Cash7Kiv/CashBox/印.gsp"));
        ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
        changed.write("v2");
    }
    const QByteArray settingsOnMedium = [&] {
        QFile f(medium + QStringLiteral("/Cash7Kiv/ZodeVod.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(settingsOnMedium.isEmpty());
    // The book is marked unmodified before restoring, so the window holds no unsaved changes when
    // the restore closes it.
    window->book().setModified(false);
    messages.clear();
    answers = {msgresult::OK, msgresult::OK, msgresult::OK};
    window->commandSurface()->action(QStringLiteral("DataRestorKiv"))->trigger();
    ASSERT_EQ(messages.size(), 3) << messages.join(u'|').toStdString();
    EXPECT_TRUE(messages.at(2).startsWith(QStringLiteral("出納帳データは ") + QDir::toNativeSeparators(root)
                                          + QStringLiteral(" に戻されました。")));
    // After the restore the window is closed, the ledger holds the medium's v2, and ZodeVod.ini
    // equals the medium's copy byte for byte.
    EXPECT_FALSE(window->isVisible());
    QFile restored(root + QStringLiteral("/CashBox/印.gsp"));
    ASSERT_TRUE(restored.open(QIODevice::ReadOnly));
    EXPECT_EQ(restored.readAll(), "v2");
    QFile settings(root + QStringLiteral("/ZodeVod.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_EQ(settings.readAll(), settingsOnMedium);
}
