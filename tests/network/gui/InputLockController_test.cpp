/*
 * Drives a shown main window through its command actions with network sharing on, checking the
 * command that clears the shared lock file and the administrator-name check. The fixture sends
 * every message box to a responder that records its label text and answers confirmations with
 * m_answer. A test therefore sets m_answer before triggering an action, then reads m_messages.
 * SetUp resets the common settings before building the window and turns sharing on only
 * afterwards. TearDown destroys the window before turning sharing off and removing the responder.
 */
#include "network/InputLock.h"
#include "settings/CommonSettings.h"
#include "settings/Sharing.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/TestStartup.h"

using namespace cashbook;

namespace {

class SharedFolderWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Single-button boxes get OK whatever m_answer holds, so only confirmations follow the
        // test's choice. Labels are appended in order, so m_messages.last() is always the newest
        // box.
        setMessageBoxResponder([this](MessageDialog &d) {
            m_messages.append(d.messageLayout().labelText);
            return d.messageLayout().buttons.size() > 1 ? m_answer : msgresult::OK;
        });
        // Resetting the global settings before the window is built keeps flags left by an earlier
        // test out of this one.
        com() = ComSettings();
        m_window = std::make_unique<MainWindow>(test::startupInput(m_program.path(), m_data.path()));
        m_window->show();
        // Sharing on, with the data root as the shared folder.
        com().setComFlag(ComFlag::NetworkSharing, u'1');
        // Drops any boxes raised while the window was built or shown, so each test counts only the
        // boxes its own actions raise.
        m_messages.clear();
    }
    void TearDown() override
    {
        // Teardown reverses SetUp: the window goes while sharing is still on and the responder is
        // still installed.
        m_window.reset();
        com().setComFlag(ComFlag::NetworkSharing, u'0');
        setMessageBoxResponder(nullptr);
    }
    // Looks an action up by its Latin-1 id on the window's command surface; callers assert the
    // pointer before triggering it.
    QAction *action(const char *id) { return m_window->commandSurface()->action(QString::fromLatin1(id)); }

    QTemporaryDir m_program, m_data;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_messages;
    int m_answer = msgresult::OK;
};

} // namespace

// 初期化 asks first; OK deletes the lock file with every computer's entries.
TEST_F(SharedFolderWindow, InitialiseClearsTheLockFile)
{
    const QString shared = m_window->session().workingRoot;
    const QString path = lockFilePath(shared);
    // A lock taken under another computer's name puts an entry in the lock file, so the checks
    // below can tell whether clearing removed it.
    ASSERT_EQ(InputLock(shared, QStringLiteral("PC7")).take(BookTag::Cash).kind, TakeOutcome::Kind::Taken);
    QAction *clear = action("InitNet");
    ASSERT_TRUE(clear);
    ASSERT_TRUE(clear->isEnabled());

    // Cancel on the confirmation must leave the file in place, with exactly one box raised, the
    // confirmation itself.
    m_answer = msgresult::Cancel;
    clear->trigger();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.at(0).startsWith(QStringLiteral("現金出納帳KIVが使用しているネットワーク一時ファイルをクリアします。")))
        << qPrintable(m_messages.at(0));
    EXPECT_TRUE(QFile::exists(path));

    m_answer = msgresult::OK;
    clear->trigger();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(m_messages.last(), QStringLiteral("初期化完了しました。"));
    // A third trigger, with the file already gone, shows a different already-done message instead
    // of the completion one.
    clear->trigger();
    EXPECT_EQ(m_messages.last(), QStringLiteral("初期化は完了しています。"));
}

// The administrator field names this computer with blanks and in capitals:
// still the administrator. Another name is refused.
TEST_F(SharedFolderWindow, AdministratorNameIsComparedTrimmedIgnoringCase)
{
    QAction *clearHistory = action("oldFileClear");
    ASSERT_TRUE(clearHistory);
    const QString refusal = QStringLiteral("管理者以外は使用できません。");

    // This computer's own name in upper case, padded with blanks on both sides, must still pass
    // the administrator check.
    com().svrCompName = QStringLiteral("  ") + localComputerName().toUpper() + QStringLiteral(" ");
    clearHistory->trigger();
    ASSERT_FALSE(m_messages.isEmpty());
    EXPECT_NE(m_messages.last(), refusal);

    // One appended character makes a different name, which must be refused.
    com().svrCompName = localComputerName() + QStringLiteral("0");
    clearHistory->trigger();
    EXPECT_EQ(m_messages.last(), refusal);

    // Sharing off: nobody is refused.
    com().setComFlag(ComFlag::NetworkSharing, u'0');
    // The same command runs again after the flag change, so only the sharing flag separates this
    // result from the refusal above.
    clearHistory->trigger();
    EXPECT_NE(m_messages.last(), refusal);
}
