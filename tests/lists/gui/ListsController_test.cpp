#include "editing/DividendTax.h"
#include "ledger/Book.h"
#include "lists/ListFile.h"
#include "settings/CommonSettings.h"
#include "startup/gui/StartupController.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/TestStartup.h"

using namespace cashbook;

namespace {

// The dividend switch reads the account list of the data root: with a
// securities account (display flag "2") it turns on, without one it says so.
TEST(ListsController, DividendSwitchReadsTheAccountListOfTheDataRoot)
{
    struct Case
    {
        const char *name;
        QList<ListRow> accounts;
        QChar flag;
        QStringList messages;
    };
    const QList<Case> cases = {
        {"securities account",
         {ListRow{1, QStringLiteral("111"), QStringLiteral("現金"), QStringLiteral("1"), {}},
          ListRow{2, QStringLiteral("135"), QStringLiteral("特定口座"), QStringLiteral("2"), {}}},
         u'1',
         {}},
        {"no securities account",
         {ListRow{1, QStringLiteral("111"), QStringLiteral("現金"), QStringLiteral("1"), {}}},
         u'0',
         {kNoSecuritiesAccountMessage}},
    };
    for (const Case &c : cases) {
        QTemporaryDir program, data;
        QDir root(data.path());
        root.mkpath(QStringLiteral("CashBox"));
        root.mkpath(QStringLiteral("CashCode"));
        ASSERT_TRUE(writeListFile(root.filePath(QStringLiteral("CashCode/kamoku3.kmd")), c.accounts)) << c.name;
        QStringList messages;
        setMessageBoxResponder([&messages](MessageDialog &d) {
            messages.append(d.messageLayout().labelText);
            return msgresult::OK;
        });
        com() = ComSettings();
        MainWindow w(test::startupInput(program.path(), data.path()));
        w.show();
        messages.clear(); // the start's own messages (a new ledger is made)
        w.commandSurface()->action(QStringLiteral("kubHaitou"))->trigger();
        EXPECT_EQ(w.book().pageFlag(PageFlag::Dividends), c.flag) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
        w.book().setModified(false);
        com().changed = false;
        w.startup()->closeWithoutQuestions();
        setMessageBoxResponder(nullptr);
    }
}

} // namespace
