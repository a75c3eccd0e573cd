/*
 * Checks three controller paths that read the data root's own lists through a real MainWindow
 * started with a new ledger. These are the dividend switch, which needs an account whose display
 * flag is "2"; a typed account code, which is looked up in the account list; and a typed
 * description code, which brings its text and its account. Each test builds its own temporary
 * program and data roots, records message boxes through the responder, and resets the book and
 * settings flags before closing the window without questions.
 */
#include "editing/DividendTax.h"
#include "ledger/Book.h"
#include "ledger/gui/LedgerGrid.h"
#include "editing/AccountLookup.h"
#include "lists/ListFile.h"
#include "ledger/GspFile.h"
#include "settings/CommonSettings.h"
#include "startup/gui/StartupController.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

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
    // The first case has a securities account and turns the Dividends page flag to '1' silently.
    // The second has none, leaves the flag at '0' and shows the no-securities message.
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
        // Each case gets fresh folders and its own window, so the account list written below is
        // the only one the switch can read.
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
        // Settings are reset so that a previous case or test leaves no PathName behind; the window
        // then starts with a new ledger.
        com() = ComSettings();
        MainWindow w(test::startupInput(program.path(), data.path()));
        w.show();
        messages.clear(); // the start's own messages (a new ledger is made)
        w.commandSurface()->action(QStringLiteral("kubHaitou"))->trigger();
        EXPECT_EQ(w.book().pageFlag(PageFlag::Dividends), c.flag) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
        // Clearing both flags before closing leaves the close with no pending changes; the
        // responder is then removed for the next case.
        w.book().setModified(false);
        com().changed = false;
        w.startup()->closeWithoutQuestions();
        setMessageBoxResponder(nullptr);
    }
}

} // namespace

namespace {

// A code typed into the ledger finds its title in the data root's account list.
TEST(ListsController, TypedAccountCodeFindsItsTitle)
{
    QTemporaryDir program, data;
    QDir root(data.path());
    root.mkpath(QStringLiteral("CashBox"));
    root.mkpath(QStringLiteral("CashCode"));
    // Code 822 has display flag "0", which the second case shows also hides it from typed lookup.
    const QList<ListRow> accounts = {ListRow{1, QStringLiteral("821"), QStringLiteral("旅費交通費"), QStringLiteral("1"), {}},
                                     ListRow{2, QStringLiteral("822"), QStringLiteral("通信費"), QStringLiteral("0"), {}}};
    ASSERT_TRUE(writeListFile(root.filePath(QStringLiteral("CashCode/kamoku3.kmd")), accounts));
    QStringList messages;
    setMessageBoxResponder([&messages](MessageDialog &d) {
        messages.append(d.messageLayout().labelText);
        return msgresult::OK;
    });
    com() = ComSettings();
    MainWindow w(test::startupInput(program.path(), data.path()));
    w.show();
    messages.clear();
    LedgerGrid *grid = w.grid();
    const int code = w.book().columns().wkc(), name = w.book().columns().wkm();
    struct Case { const char *typed; const char16_t *code; const char16_t *name; QStringList messages; };
    const Case cases[] = {
        {"821", u"821", u"旅費交通費", {}},
        // 822 is hidden from the picker (display flag 0), so it is not found.
        {"822", u"", u"", {kCodeNotFoundMessage}},
    };
    // Each case types into its own ledger row, starting at row 2, so the second case does not see
    // the first case's cells.
    int row = 2;
    for (const Case &c : cases) {
        grid->setFocus();
        grid->setCurrentCell(code, row);
        // The keys are typed into the current cell, and Return commits the edit, which triggers
        // the lookup.
        QTest::keyClicks(grid, QLatin1String(c.typed));
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(w.book().table().cell(code, row), QString::fromUtf16(c.code)) << c.typed;
        EXPECT_EQ(w.book().table().cell(name, row), QString::fromUtf16(c.name)) << c.typed;
        EXPECT_EQ(messages, c.messages) << c.typed;
        // The book counts as modified even when the code is not found and both cells end up empty.
        EXPECT_TRUE(w.book().isModified());
        messages.clear();
        ++row;
    }
    w.book().setModified(false);
    com().changed = false;
    w.startup()->closeWithoutQuestions();
    setMessageBoxResponder(nullptr);
}

} // namespace

namespace {

// A description code typed into the ledger (a ledger with a description code
// column) brings its text and the account it implies.
TEST(ListsController, TypedDescriptionCodeBringsItsTextAndAccount)
{
    QTemporaryDir program, data;
    QDir root(data.path());
    root.mkpath(QStringLiteral("CashBox"));
    root.mkpath(QStringLiteral("CashCode"));
    ASSERT_TRUE(writeListFile(root.filePath(QStringLiteral("CashCode/kamoku3.kmd")),
                              {ListRow{1, QStringLiteral("821"), QStringLiteral("旅費交通費"), QStringLiteral("1"), {}}}));
    // The description's fourth field names the account 旅費交通費, which the account list above maps to
    // code 821.
    ASSERT_TRUE(writeListFile(root.filePath(QStringLiteral("CashCode/tekiyou.tkd")),
                              {ListRow{1, QStringLiteral("05"), QStringLiteral("電車代"), QStringLiteral("旅費交通費"), {}}}));
    // A ledger with the description code column.
    GspBook book = newLedger(NewLedgerOptions{});
    ColumnLists lists = book.columnLists();
    // Puts the description code column right after the account title column, 40 wide, keeping the
    // six parallel lists aligned.
    const int after = int(lists.codeList.indexOf(QStringLiteral("wkm"))) + 1;
    lists.codeList.insert(after, QStringLiteral("wtc"));
    lists.colList.insert(after, QStringLiteral("40"));
    lists.itemList.insert(after, QStringLiteral("Tｺｰﾄﾞ"));
    lists.prtList.insert(after, QStringLiteral("1"));
    lists.colorList.insert(after, QStringLiteral("clWhite"));
    lists.dumyList2.insert(after, QStringLiteral("clWhite"));
    book.setColumns(lists);
    book.appendRow({{QStringLiteral("wmd"), QStringLiteral("04.01")}, {QStringLiteral("wym"), QStringLiteral("20260401")}});
    book.appendRow({});
    book.appendRow({});
    const QString path = root.filePath(QStringLiteral("CashBox/帳簿.gsp"));
    ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);

    QStringList messages;
    setMessageBoxResponder([&messages](MessageDialog &d) {
        messages.append(d.messageLayout().labelText);
        return msgresult::OK;
    });
    com() = ComSettings();
    // Set before and again after construction; the ASSERT below checks that this ledger is the one
    // that opened.
    com().PathName = path;
    MainWindow w(test::startupInput(program.path(), data.path()));
    com().PathName = path;
    w.show();
    ASSERT_EQ(w.book().path(), path);
    messages.clear();
    const ColumnMap &columns = w.book().columns();
    // The test needs the inserted column to exist in the opened book's column map.
    ASSERT_GT(columns.wtc(), 0);
    LedgerGrid *grid = w.grid();
    grid->setFocus();
    grid->setCurrentCell(columns.wtc(), 2);
    QTest::keyClicks(grid, QStringLiteral("05"));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(w.book().table().cell(columns.wtn(), 2), QStringLiteral("電車代"));
    EXPECT_EQ(w.book().table().cell(columns.wkc(), 2), QStringLiteral("821"));
    EXPECT_EQ(w.book().table().cell(columns.wkm(), 2), QStringLiteral("旅費交通費"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    w.book().setModified(false);
    com().changed = false;
    w.startup()->closeWithoutQuestions();
    setMessageBoxResponder(nullptr);
}

} // namespace
