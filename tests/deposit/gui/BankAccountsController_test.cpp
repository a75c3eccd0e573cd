/*
 * Drives the bank-account editor through the main window's MakeKouzaName command against a
 * temporary data root that holds one fresh cash book and a settings file pointing at it. The
 * fixture records every message box text and answers OK. runMenu hooks the controller's
 * editorOpened signal so each test can inspect or act on the editor before it is closed. The tests
 * cover a warning for an account whose stored key list has the wrong column count, saving the
 * list, and refusal on a shared folder.
 */
#include "deposit/BankAccounts.h"
#include "deposit/gui/BankAccountEditor.h"
#include "deposit/gui/BankAccountsController.h"
#include "ledger/GspFile.h"
#include "settings/CommonSettings.h"
#include "support/TestStartup.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

class BankAccountsControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = m_data.path();
        QDir().mkpath(m_root + QStringLiteral("/CashBox"));
        const QString path = m_root + QStringLiteral("/CashBox/見本.gsp");
        GspBook book = newLedger(NewLedgerOptions{});
        book.title = QStringLiteral("見本");
        ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
        const SettingsContext ctx{m_root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings settings = ComSettings::defaults(ctx);
        settings.PathName = path;
        settings.setShowFlag(ShowFlag::PrintTested, u'1');
        ASSERT_EQ(SettingsFile(m_root).write(settings), SettingsFile::WriteOutcome::Written);
        // Message boxes never block: each label is stored with CR and LF removed, so expected
        // texts are written as one line, and every box answers OK.
        setMessageBoxResponder([this](MessageDialog &d) {
            m_messages << QString(d.messageLayout().labelText).remove(u'\r').remove(u'\n');
            return msgresult::OK;
        });
        // The shared settings are reset before the window is built so nothing from an earlier test
        // carries into the new window.
        com() = ComSettings();
        m_window = std::make_unique<MainWindow>(test::startupInput(m_program.path(), m_root));
        m_window->show();
        m_controller = m_window->findChild<BankAccountsController *>();
        ASSERT_TRUE(m_controller);
        // Messages raised during startup are dropped so each test counts only its own.
        m_messages.clear();
    }

    void TearDown() override
    {
        // The window is destroyed first, while the responder is still installed, so any box raised
        // as it closes is still answered.
        m_window.reset();
        setMessageBoxResponder(nullptr);
    }

    // Runs the menu item; `whileOpen` sees the editor once it runs.
    bool runMenu(const std::function<void(BankAccountEditor &)> &whileOpen)
    {
        bool opened = false;
        QMetaObject::Connection c =
            QObject::connect(m_controller, &BankAccountsController::editorOpened, [&](BankAccountEditor *editor) {
                opened = true;
                // The callback is queued rather than run inside the slot, so it acts on the editor
                // after the open handler has returned; with the editor as context, the call is
                // dropped if the editor is destroyed first.
                QTimer::singleShot(0, editor, [editor, &whileOpen] {
                    whileOpen(*editor);
                    editor->close();
                });
            });
        QAction *item = m_window->commands().action(QStringLiteral("MakeKouzaName"));
        EXPECT_TRUE(item && item->isEnabled());
        if (item)
            item->trigger();
        // Disconnecting keeps a later runMenu from reaching this handler, whose captures belong to
        // this call.
        QObject::disconnect(c);
        // False when the command never opened the editor, as happens on a refusal.
        return opened;
    }

    QTemporaryDir m_program, m_data;
    QString m_root;
    std::unique_ptr<MainWindow> m_window;
    BankAccountsController *m_controller = nullptr;
    QStringList m_messages;
};

TEST_F(BankAccountsControllerTest, TheMenuWarnsOfAWrongColumnCountAndStillOpensTheEditor)
{
    QList<BankAccount> accounts = defaultBankAccounts(kProgramVersion);
    // Eleven keys, one more than the ten of the default list, so the second account no longer
    // matches the deposit column count.
    accounts[1].yCodeData = QStringLiteral("wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym,wbc");
    ASSERT_FALSE(writeBankAccountFile(m_root + QStringLiteral("/gKouza.txt"), accounts, kProgramVersion).failed());
    com().gKouzaCount = 3;
    QString shown;
    EXPECT_TRUE(runMenu([&](BankAccountEditor &editor) {
        // Row 1, column 2 holds the second account's name: the account with the bad count is still
        // listed.
        shown = editor.table()->item(1, 2)->text();
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("預金口座名の作成"));
    }));
    EXPECT_EQ(shown, QStringLiteral("東京下町銀行"));
    // Exactly one message, the column-count warning; on a mismatch all messages are joined into
    // the failure text.
    ASSERT_EQ(m_messages.size(), 1) << qPrintable(m_messages.join(u'|'));
    EXPECT_EQ(m_messages.first(),
              QStringLiteral("預金出納帳（東京下町銀行）の列数が異常です。「預金口座名の作成」で口座名「東京下町銀行」を削除してください。"
                             "口座名「東京下町銀行」を残しておきたい場合は「表示．．．預金出納帳」を行って下さい。"));
}

TEST_F(BankAccountsControllerTest, SavingTheListIsAnnouncedWithTheToolbarContents)
{
    QSignalSpy saved(m_controller, &BankAccountsController::accountListSaved);
    EXPECT_TRUE(runMenu([](BankAccountEditor &editor) { editor.action(QStringLiteral("Save1"))->trigger(); }));
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("保存しました。")});
    ASSERT_EQ(saved.count(), 1);
    // Argument 1 of the signal carries the account names and argument 2 the deposit kinds, in list
    // order.
    EXPECT_EQ(saved.at(0).at(1).toStringList(), QStringList({"ＡＢＣ銀行普通", "東京下町銀行", "高ノ宮信用金庫"}));
    EXPECT_EQ(saved.at(0).at(2).toStringList(), QStringList({"普通預金", "当座預金", "定期預金"}));
    // The first books are made with the deposit columns' titles.
    EXPECT_TRUE(QFile::exists(m_root + QStringLiteral("/BankBox/東京下町銀行.csv")));
}

TEST_F(BankAccountsControllerTest, OnASharedFolderOnlyTheAdministratorOpensIt)
{
    com().setComFlag(ComFlag::NetworkSharing, u'1');
    // A server name that cannot match this computer makes the user a non-administrator.
    com().svrCompName = QStringLiteral("no-such-computer-name");
    EXPECT_FALSE(runMenu([](BankAccountEditor &) {}));
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("管理者以外は使用できません。")});
}

} // namespace
