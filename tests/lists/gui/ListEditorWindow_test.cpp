/*
 * Drives ListEditorWindow with real key presses, mouse clicks and menu actions, and checks the
 * table, the model, the written list files and the messages shown. The fixture writes a three-row
 * account list under CashCode, points the shared settings at it, and replaces the message box with
 * a responder. That responder records each text and answers from m_answers, or OK when the queue
 * is empty; tests replace file dialogs as they need. open() builds the window from a
 * ListEditorSetup whose callbacks count saves, record the list chosen for use and hand back
 * m_pickedAccount. TearDown destroys the window before it clears the responders.
 */
#include "lists/ListFile.h"
#include "lists/ListEditorModel.h"
#include "lists/gui/ListEditorWindow.h"
#include "settings/CommonSettings.h"
#include "util/TextCodec.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace cashbook;

namespace cashbook {
// Lets gtest print a ListRow in a failure as its five fields joined by commas.
void PrintTo(const ListRow &row, std::ostream *out)
{
    *out << row.number << "," << row.code.toStdString() << "," << row.name.toStdString() << ","
         << row.detail.toStdString() << "," << row.usage.toStdString();
}
} // namespace cashbook

namespace {

class ListEditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir root(m_root.path());
        root.mkpath(QStringLiteral("CashCode"));
        m_accounts = root.filePath(QStringLiteral("CashCode/kamoku3.kmd"));
        // Row 2 carries a usage count of 6, so tests can check that the editor keeps a count it
        // never shows.
        ASSERT_TRUE(writeListFile(m_accounts, {ListRow{1, QStringLiteral("111"), QStringLiteral("現金"), QStringLiteral("1"), {}},
                                               ListRow{2, QStringLiteral("821"), QStringLiteral("旅費交通費"), QStringLiteral("1"), QStringLiteral("6")},
                                               ListRow{3, {}, QStringLiteral("雑費"), QStringLiteral("1"), {}}}));
        // Resets the shared settings so one test's paths and changed flag do not reach the next.
        com() = ComSettings();
        com().KamokuName = m_accounts;
        com().CodeDir = root.filePath(QStringLiteral("CashCode"));
        // Records each message's label text and answers with the next queued answer, or OK when
        // none is queued, so no dialog waits for a user.
        setMessageBoxResponder([this](MessageDialog &d) {
            m_messages.append(d.messageLayout().labelText);
            return m_answers.isEmpty() ? msgresult::OK : m_answers.takeFirst();
        });
    }

    void TearDown() override
    {
        // Hides and destroys the window first, then clears both responders so none carries into
        // the next test.
        if (m_editor) {
            m_editor->hide();
            m_editor.reset();
        }
        setMessageBoxResponder(nullptr);
        setFileDialogResponder(nullptr);
    }

    ListEditorWindow &open(ListKind kind = ListKind::Accounts, bool subAccounts = false)
    {
        ListEditorSetup setup;
        setup.kind = kind;
        setup.root = m_root.path();
        setup.titleBox = QStringLiteral("現金出納帳");
        setup.subAccountsInUse = subAccounts;
        // The accounts handed to the editor are read from the same file it edits.
        setup.accounts = CodeList(ListKind::Accounts, readListFile(m_accounts).rows);
        setup.listSaved = [this] { ++m_saves; };
        setup.useList = [this](ListKind, const QString &path) { m_used = path; };
        setup.pickAccount = [this]() -> std::optional<QString> { return m_pickedAccount; };
        setup.selectAllOnEntry = m_selectAllOnEntry;
        m_editor = std::make_unique<ListEditorWindow>(setup);
        m_editor->show();
        m_editor->activateWindow();
        // type() finds the cell editor through QApplication::focusWidget, which needs the window
        // to be active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_editor.get()));
        return *m_editor;
    }

    QTableWidget *table() { return m_editor->table(); }

    // Types into a cell through its in-place editor and presses Enter.
    void type(int row, int col, const QString &text)
    {
        table()->setFocus();
        table()->setCurrentCell(row, col);
        // F2 opens the in-place editor of the current cell, which takes the focus.
        QTest::keyClick(table(), Qt::Key_F2);
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(line) << "no cell editor";
        // Selecting all makes the typed text replace the cell whatever the select-all-on-entry
        // option does.
        line->selectAll();
        // Key by key, with the text each key brings (any script).
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::keyClick(line, Qt::Key_Return);
    }

    // Sends one key to the table itself, not to an open cell editor.
    void key(int k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(table(), Qt::Key(k), modifiers); }

    QTemporaryDir m_root;
    QString m_accounts;
    std::unique_ptr<ListEditorWindow> m_editor;
    QStringList m_messages;
    // Handed out in order, one per message box; once empty, each box gets OK.
    QList<int> m_answers;
    int m_saves = 0;
    QString m_used;
    std::optional<QString> m_pickedAccount;
    // open() copies this into the setup, so set it before calling open().
    bool m_selectAllOnEntry = true;
};

TEST_F(ListEditorWindowTest, OpensTheCurrentListAndShowsItsRows)
{
    ListEditorWindow &w = open();
    // The title shows the path with native separators inside full-width parentheses.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("科目リストの作成（") + QDir::toNativeSeparators(m_accounts) + QStringLiteral("）"));
    ASSERT_EQ(table()->rowCount(), 3);
    EXPECT_EQ(table()->item(1, 1)->text(), QStringLiteral("旅費交通費"));
    EXPECT_TRUE(table()->isColumnHidden(3)) << "the usage count is never shown";
    EXPECT_EQ(table()->horizontalHeaderItem(0)->text(), QStringLiteral(" Kｺｰﾄﾞ"));
    // The list print comes later: its entries are there and disabled.
    EXPECT_FALSE(w.action(QStringLiteral("PrintPreview"))->isEnabled());
    EXPECT_FALSE(w.action(QStringLiteral("PrintList"))->isEnabled());
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(ListEditorWindowTest, TypedRowsAreSavedWithCtrlSInTheEditorsForm)
{
    open();
    // Enter moves right from the code to the name and the flag, then to the next row's code.
    type(2, 0, QStringLiteral("123456789012"));
    EXPECT_EQ(table()->currentColumn(), 1);
    type(2, 2, QStringLiteral("9"));
    EXPECT_EQ(table()->currentRow(), 3) << "Enter on the last row adds a row";
    EXPECT_EQ(table()->currentColumn(), 0);
    type(3, 1, QStringLiteral("特定口座"));
    type(3, 2, QStringLiteral("0"));
    EXPECT_TRUE(m_editor->model().isModified());
    // Ctrl+S saves into the open file and calls listSaved once.
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(m_messages.isEmpty()) << qPrintable(m_messages.join(u'|'));
    EXPECT_FALSE(m_editor->model().isModified());
    EXPECT_EQ(m_saves, 1);
    const QList<ListRow> rows = readListFile(m_accounts).rows;
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows.at(1).usage, QStringLiteral("6")) << "usage counts survive the editor";
    // The saved rows hold 1 where 9 was typed in the third column and 2 where 0 was typed.
    EXPECT_EQ(rows.at(2), (ListRow{3, QStringLiteral("1234567890"), QStringLiteral("雑費"), QStringLiteral("1"), {}}));
    EXPECT_EQ(rows.at(3), (ListRow{4, {}, QStringLiteral("特定口座"), QStringLiteral("2"), {}}));
}

TEST_F(ListEditorWindowTest, InsertKeyTogglesOverwriteInTheOwnEntryMode)
{
    ListEditorWindow &w = open();
    // The indicator starts in insert mode, and Insert switches it to overwrite.
    EXPECT_EQ(w.insertIndicator()->text(), QStringLiteral("挿入"));
    table()->setFocus();
    table()->setCurrentCell(0, 0);
    key(Qt::Key_Insert);
    EXPECT_EQ(w.insertIndicator()->text(), QStringLiteral("上書"));
    QTest::keyClick(table(), Qt::Key_F2);
    auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(line);
    // In overwrite mode the 2 typed at position 0 replaces the first character of 111, giving 211.
    line->setCursorPosition(0);
    QTest::keyClicks(line, QStringLiteral("2"));
    QTest::keyClick(line, Qt::Key_Return);
    // Model columns sit one to the right of table columns: table column 0 is model column 1.
    EXPECT_EQ(w.model().cell(0, 1), QStringLiteral("211"));
}

TEST_F(ListEditorWindowTest, DuplicateNamesRefuseTheSave)
{
    open();
    QFile before(m_accounts);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    // Row 3 has no code, so the expected message shows a blank where the code would be. The save
    // is refused, the bytes stay and the model stays modified.
    type(2, 1, QStringLiteral("現金"));
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("[ 現金]　科目名が重複しています。修正して下さい。")});
    QFile after(m_accounts);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_TRUE(m_editor->model().isModified());
}

TEST_F(ListEditorWindowTest, InsertAddAndUndoByKeys)
{
    open();
    table()->setCurrentCell(1, 0);
    key(Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(table()->rowCount(), 4);
    EXPECT_EQ(table()->item(1, 1)->text(), QString());
    EXPECT_EQ(table()->item(2, 1)->text(), QStringLiteral("旅費交通費"));
    EXPECT_EQ(table()->verticalHeaderItem(3)->text(), QStringLiteral("4"));
    EXPECT_TRUE(m_editor->action(QStringLiteral("EditUndo1"))->isEnabled());
    // The first Ctrl+Z undoes the insertion, and the second brings it back, so one undo step
    // toggles.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table()->rowCount(), 3);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(table()->rowCount(), 4);
    // Ctrl+A adds a row at the end.
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(table()->rowCount(), 5);
    // Down on the last row adds one; Shift+Down there does nothing.
    table()->setCurrentCell(4, 0);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(table()->rowCount(), 5);
    key(Qt::Key_Down);
    EXPECT_EQ(table()->rowCount(), 6);
    EXPECT_EQ(table()->currentRow(), 5);
}

TEST_F(ListEditorWindowTest, NineHundredNinetyNineRowsAreTheLimit)
{
    // 999 rows with only the third field set, the most the editor holds.
    ASSERT_TRUE(writeListFile(m_accounts, QList<ListRow>(999, ListRow{0, {}, {}, QStringLiteral("1"), {}})));
    open();
    ASSERT_EQ(table()->rowCount(), 999);
    table()->setCurrentCell(998, 2);
    // Enter on the last column of the last row would add a row; at 999 nothing is added and no
    // message is shown for it.
    key(Qt::Key_Return);
    EXPECT_EQ(table()->rowCount(), 999);
    EXPECT_EQ(table()->currentRow(), 998);
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("999行に達しました。これ以上行を増やせません。")});
    EXPECT_EQ(table()->rowCount(), 999);
    // Down on the last row, an automatic addition, stops with the same message.
    key(Qt::Key_Down);
    EXPECT_EQ(m_messages.size(), 2);
    EXPECT_EQ(m_messages.value(1), QStringLiteral("999行に達しました。これ以上行を増やせません。"));
    EXPECT_EQ(table()->rowCount(), 999);
}

TEST_F(ListEditorWindowTest, WholeRowsAreCopiedAndInsertedAgain)
{
    open();
    table()->setFocus();
    // A press on the row number selects the whole row.
    QHeaderView *numbers = table()->verticalHeader();
    // Clicks the middle of row 1's header section to select that whole row.
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {},
                      QPoint(numbers->width() / 2, numbers->sectionViewportPosition(1) + numbers->sectionSize(1) / 2));
    key(Qt::Key_C, Qt::ControlModifier);
    // A copied row holds all four columns, the hidden usage count too, separated by tabs and ended
    // by CR LF.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("821\t旅費交通費\t1\t6\r\n"));
    table()->setCurrentCell(0, 1);
    key(Qt::Key_V, Qt::ControlModifier);
    // A whole row is pasted only while a cell of the code column is current; elsewhere a message
    // asks for one.
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("「Kｺｰﾄﾞ」のセルを指定して下さい。")});
    table()->setCurrentCell(0, 0);
    // The paste inserts the copied row above row 0 instead of overwriting it.
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(table()->rowCount(), 4);
    EXPECT_EQ(table()->item(0, 1)->text(), QStringLiteral("旅費交通費"));
    EXPECT_EQ(table()->item(1, 1)->text(), QStringLiteral("現金"));
}

TEST_F(ListEditorWindowTest, SubAccountsOfAnAccountAreEditedInTheirOwnFile)
{
    ListEditorWindow &w = open(ListKind::Accounts, true);
    const QString sub = QDir(m_root.path()).filePath(QStringLiteral("CashCode/min821.txt"));
    // A row without a code has no sub-accounts.
    table()->setCurrentCell(2, 0);
    // F6 opens the current account's sub-accounts; row 3 (雑費) has no code, so it is refused.
    key(Qt::Key_F6);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("小科目コードが無い場合補助科目は作成できません。")});
    EXPECT_FALSE(w.showsSubAccounts());
    m_messages.clear();
    // In and out without typing leaves no file behind.
    table()->setCurrentCell(1, 0);
    key(Qt::Key_F6);
    ASSERT_TRUE(w.showsSubAccounts());
    // min821.txt does not exist, yet the sub-account list shows five rows, with its own code
    // header, and FileSave1 disabled.
    EXPECT_EQ(table()->rowCount(), 5);
    EXPECT_EQ(table()->horizontalHeaderItem(0)->text(), QStringLiteral(" Sｺｰﾄﾞ"));
    EXPECT_FALSE(w.action(QStringLiteral("FileSave1"))->isEnabled());
    EXPECT_EQ(w.accountPanel()->text(), QStringLiteral("821 旅費交通費"));
    // F5 goes back to the accounts; with nothing typed no min821.txt is created and the account
    // row stays current.
    key(Qt::Key_F5);
    EXPECT_FALSE(w.showsSubAccounts());
    EXPECT_FALSE(QFile::exists(sub));
    EXPECT_EQ(table()->currentRow(), 1);
    // Typed sub-accounts are written when going back.
    key(Qt::Key_F6);
    type(0, 0, QStringLiteral("01"));
    type(0, 1, QStringLiteral("電車"));
    type(0, 2, QStringLiteral("1"));
    // Closing while sub-account edits are pending is refused with a message; F5 then writes the
    // file and reloads the account list.
    w.close();
    EXPECT_TRUE(w.isVisible()) << "a sub-account list with edits does not close";
    EXPECT_EQ(m_messages, QStringList{kSubAccountCloseMessage});
    key(Qt::Key_F5);
    const QList<ListRow> rows = readListFile(sub).rows;
    ASSERT_FALSE(rows.isEmpty());
    // The first row of min821.txt holds the typed code, name and flag, numbered 1.
    EXPECT_EQ(rows.first(), (ListRow{1, QStringLiteral("01"), QStringLiteral("電車"), QStringLiteral("1"), {}}));
    EXPECT_EQ(table()->item(1, 1)->text(), QStringLiteral("旅費交通費"));
}

TEST_F(ListEditorWindowTest, CloseQuestionChecksCodesAndSaves)
{
    ListEditorWindow &w = open();
    // Row 3 now has code 111, which row 1 already has.
    type(2, 0, QStringLiteral("111"));
    m_answers = {msgresult::Yes};
    w.close();
    EXPECT_TRUE(w.isVisible());
    // Yes to the save question runs the code check, which refuses the save and keeps the window
    // open.
    EXPECT_EQ(m_messages, (QStringList{kSaveChangesQuestion, QStringLiteral("1行と3行のコードが重複しています。")}));
    m_messages.clear();
    // Equal names only warn when the save comes from the close question.
    type(2, 0, QStringLiteral("112"));
    type(2, 1, QStringLiteral("現金"));
    m_answers = {msgresult::Yes};
    w.close();
    // After the warning the window closes and the row is saved with its duplicate name.
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(m_messages, (QStringList{kSaveChangesQuestion, QStringLiteral("[112 現金]　科目名が重複しています。修正して下さい。")}));
    EXPECT_EQ(readListFile(m_accounts).rows.at(2).name, QStringLiteral("現金"));
}

TEST_F(ListEditorWindowTest, AnsweringNoClosesWithoutSaving)
{
    ListEditorWindow &w = open();
    QFile before(m_accounts);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    type(0, 1, QStringLiteral("小口現金"));
    m_answers = {msgresult::No};
    // Escape on the table goes through the same close question.
    QTest::keyClick(table(), Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(m_messages, QStringList{kSaveChangesQuestion}) << "asked once";
    QFile after(m_accounts);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);

    // The same through the window's close.
    open();
    m_messages.clear();
    type(0, 1, QStringLiteral("小口現金"));
    m_answers = {msgresult::No};
    m_editor->close();
    EXPECT_FALSE(m_editor->isVisible());
    EXPECT_EQ(m_messages, QStringList{kSaveChangesQuestion});
}

TEST_F(ListEditorWindowTest, NewListIsSavedUnderANameInTheListFolderOnly)
{
    ListEditorWindow &w = open();
    // Ctrl+N starts a list of kNewListRows rows named NewFile.kmd and clears KamokuName in the
    // settings.
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("科目リストの作成（NewFile.kmd)"));
    EXPECT_EQ(table()->rowCount(), ListEditorModel::kNewListRows);
    EXPECT_TRUE(com().KamokuName.isEmpty());
    // この科目リストを使う is refused until the list has a name.
    w.action(QStringLiteral("ChengeList"))->trigger();
    EXPECT_EQ(m_messages, QStringList{kNotSavedYetMessage});
    m_messages.clear();
    type(0, 1, QStringLiteral("売上"));
    QDir(m_root.path()).mkpath(QStringLiteral("Other"));
    const QString outside = QDir(m_root.path()).filePath(QStringLiteral("Other/new.kmd"));
    const QString inside = QDir(m_root.path()).filePath(QStringLiteral("CashCode/new.kmd"));
    // The file dialog answers first with a path outside CashCode, which is refused, then with one
    // inside it.
    QStringList answers = {outside, inside};
    FileDialogRequest asked;
    setFileDialogResponder([&](const FileDialogRequest &request) {
        asked = request;
        return answers.takeFirst();
    });
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(asked.proposedName, QStringLiteral("NewFile.kmd"));
    // The filter label comes from the titleBox set in open().
    EXPECT_EQ(asked.filter, QStringLiteral("現金出納帳(*.kmd);;すべてのﾌｧｲﾙ(*.*)"));
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().startsWith(QStringLiteral("ホルダを変更して保存することはできません。")));
    EXPECT_FALSE(QFile::exists(outside));
    key(Qt::Key_S, Qt::ControlModifier);
    // The second save writes the file, points KamokuName at it and puts the bare file name in the
    // title.
    EXPECT_TRUE(QFile::exists(inside));
    EXPECT_EQ(com().KamokuName, inside);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("科目リストの作成（new.kmd）"));
    m_messages.clear();
    // With a saved name the action hands the path to useList and shows a message.
    w.action(QStringLiteral("ChengeList"))->trigger();
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("現在の出納帳は常にこの科目リストを使用します。")});
    EXPECT_EQ(m_used, inside);
}

TEST_F(ListEditorWindowTest, SetupDataListsAreNotOverwritten)
{
    QDir(m_root.path()).mkpath(QStringLiteral("SetupData"));
    const QString setup = QDir(m_root.path()).filePath(QStringLiteral("SetupData/kamoku3.kmd"));
    ASSERT_TRUE(QFile::copy(m_accounts, setup));
    com().KamokuName = setup;
    ListEditorWindow &w = open();
    type(0, 1, QStringLiteral("小口現金"));
    key(Qt::Key_S, Qt::ControlModifier);
    // Saving into SetupData is refused with kSetupDataOverwriteMessage, and the file keeps its
    // first name.
    EXPECT_EQ(m_messages, QStringList{kSetupDataOverwriteMessage});
    EXPECT_EQ(readListFile(setup).rows.first().name, QStringLiteral("現金"));
    m_messages.clear();
    // For such a list the action shows nothing and never calls useList.
    w.action(QStringLiteral("ChengeList"))->trigger();
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_TRUE(m_used.isEmpty());
}

TEST_F(ListEditorWindowTest, DescriptionEditorChecksAccountNamesAtClose)
{
    const QString descriptions = QDir(m_root.path()).filePath(QStringLiteral("CashCode/tekiyou.tkd"));
    // A description row keeps its account name in the third field, which the editor checks against
    // the accounts given in the setup.
    ASSERT_TRUE(writeListFile(descriptions, {ListRow{1, QStringLiteral("01"), QStringLiteral("電車代"), QStringLiteral("旅費交通費"), {}}}));
    com().TekiyouName = descriptions;
    ListEditorWindow &w = open(ListKind::Descriptions);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("摘要リストの作成（") + QDir::toNativeSeparators(descriptions) + QStringLiteral("）"));
    EXPECT_EQ(table()->horizontalHeaderItem(0)->text(), QStringLiteral("Tｺｰﾄﾞ"));
    // Enter on the 科目名 column wraps to the next row.
    type(0, 2, QStringLiteral("交通費"));
    EXPECT_EQ(table()->currentRow(), 1);
    // At close the check finds 交通費 missing from the accounts. It shows a message naming row 1 and
    // puts the cursor on the bad cell, with no save question.
    w.close();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.first().startsWith(QStringLiteral("1 行目の［科目名］交通費　が間違っています。\r")));
    EXPECT_EQ(table()->currentRow(), 0);
    EXPECT_EQ(table()->currentColumn(), 2);
    m_messages.clear();
    // With a known name the save question follows, and Yes writes the file.
    type(0, 2, QStringLiteral("旅費交通費"));
    m_answers = {msgresult::Yes};
    w.close();
    EXPECT_FALSE(w.isVisible());
    const QList<ListRow> rows = readListFile(descriptions).rows;
    EXPECT_EQ(rows.first().accountName(), QStringLiteral("旅費交通費"));
}

TEST_F(ListEditorWindowTest, DoubleClickInTheAccountColumnTakesThePickersAccount)
{
    const QString descriptions = QDir(m_root.path()).filePath(QStringLiteral("CashCode/tekiyou.tkd"));
    ASSERT_TRUE(writeListFile(descriptions, {ListRow{1, QStringLiteral("01"), QStringLiteral("電車代"), {}, {}}}));
    com().TekiyouName = descriptions;
    open(ListKind::Descriptions);
    m_pickedAccount = QStringLiteral("旅費交通費");
    const QRect account = table()->visualItemRect(table()->item(0, 2));
    // Double-clicks table column 2 of row 0; the setup's pickAccount hands back m_pickedAccount.
    QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, account.center());
    EXPECT_EQ(m_editor->model().cell(0, 3), QStringLiteral("旅費交通費"));
    EXPECT_TRUE(m_editor->model().isModified());
    // The same through the 表示 menu.
    m_pickedAccount = QStringLiteral("通信費");
    table()->setCurrentCell(0, 0);
    // ShowKamoku runs the same pick for the current row, here with its code cell current.
    m_editor->action(QStringLiteral("ShowKamoku"))->trigger();
    EXPECT_EQ(m_editor->model().cell(0, 3), QStringLiteral("通信費"));
}

TEST_F(ListEditorWindowTest, ClientEditorCreatesItsMissingList)
{
    // kokyaku.cld does not exist under CashCode; opening the client editor writes it and stores
    // its path in the settings.
    ListEditorWindow &w = open(ListKind::Clients);
    const QString clients = QDir(m_root.path()).filePath(QStringLiteral("CashCode/kokyaku.cld"));
    EXPECT_TRUE(QFile::exists(clients));
    EXPECT_EQ(w.currentPath(), clients);
    // The settings follow, so the picker and the next opening use the same file.
    EXPECT_EQ(com().ClientPath, clients);
    EXPECT_TRUE(com().changed);
    // The client list hides the third table column.
    EXPECT_TRUE(table()->isColumnHidden(2));
    EXPECT_EQ(w.action(QStringLiteral("ChengeList"))->text(), QStringLiteral("この顧客リストを使う(&U)"));
}

} // namespace

namespace {

// A save that does not happen (its dialog cancelled) never lets the edits go:
// not by 新規作成, not by switching to the sub-accounts, which reloads the
// account list from its file on the way back.
TEST_F(ListEditorWindowTest, EditsStayWhenTheirSaveDoesNotHappen)
{
    ListEditorWindow &w = open(ListKind::Accounts, true);
    key(Qt::Key_N, Qt::ControlModifier); // a new list: saving it needs a name
    type(0, 0, QStringLiteral("101"));
    type(0, 1, QStringLiteral("売上"));
    setFileDialogResponder([](const FileDialogRequest &) { return QString(); }); // the user cancels

    // Yes to the save question Ctrl+N raises; the cancelled dialog stops the new list, so the
    // typed rows remain.
    m_answers = {msgresult::Yes};
    key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(table()->item(0, 1)->text(), QStringLiteral("売上"));

    table()->setCurrentCell(0, 0);
    // With no answers left, any question gets OK. The save still does not happen, so the accounts
    // stay on screen and no min101.txt is written.
    key(Qt::Key_F6);
    EXPECT_FALSE(w.showsSubAccounts());
    EXPECT_EQ(table()->item(0, 1)->text(), QStringLiteral("売上"));
    EXPECT_FALSE(QFile::exists(QDir(m_root.path()).filePath(QStringLiteral("CashCode/min101.txt"))));
}

// A sub-account file read only partly is never written over: the rows after
// the damaged line stay in the file.
TEST_F(ListEditorWindowTest, APartlyReadSubAccountFileIsNeverWritten)
{
    const QString sub = QDir(m_root.path()).filePath(QStringLiteral("CashCode/min821.txt"));
    const QByteArray damaged = QByteArray("1,01,") + encodeCp932(QStringLiteral("電車")).value()
        + QByteArray(",1,\r\n2,02,\"open,1,\r\n3,03,bus,1,\r\n");
    {
        QFile f(sub);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    ListEditorWindow &w = open(ListKind::Accounts, true);
    table()->setCurrentCell(1, 0);
    key(Qt::Key_F6);
    ASSERT_TRUE(w.showsSubAccounts());
    // The edit falls in the part that was read; going back refuses to write and shows
    // kPartlyReadSubAccountsMessage.
    type(0, 1, QStringLiteral("地下鉄"));
    m_messages.clear();
    key(Qt::Key_F5);
    EXPECT_FALSE(w.showsSubAccounts());
    EXPECT_EQ(m_messages, QStringList{kPartlyReadSubAccountsMessage});
    QFile f(sub);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), damaged);
}

} // namespace

namespace {

// A code typed with a trailing blank names the same sub-account file as the
// saved list's code, so the picker finds it.
TEST_F(ListEditorWindowTest, ASubAccountFileIsNamedByTheCodeAsSaved)
{
    ListEditorWindow &w = open(ListKind::Accounts, true);
    // The code is typed with a trailing blank, and Yes answers the question F6 raises. The code is
    // saved as 111, so the file is min111.txt.
    type(0, 0, QStringLiteral("111 "));
    m_answers = {msgresult::Yes};
    table()->setCurrentCell(0, 0);
    key(Qt::Key_F6);
    ASSERT_TRUE(w.showsSubAccounts());
    type(0, 1, QStringLiteral("手元"));
    key(Qt::Key_F5);
    EXPECT_TRUE(QFile::exists(QDir(m_root.path()).filePath(QStringLiteral("CashCode/min111.txt"))));
    EXPECT_FALSE(QFile::exists(QDir(m_root.path()).filePath(QStringLiteral("CashCode/min111 .txt"))));
}

// The code names the sub-account file, so one a file name cannot hold is
// refused as it is typed; the cell keeps its code and the cursor stays.
TEST_F(ListEditorWindowTest, ACodeAFileNameCannotHoldIsRefusedWhenTyped)
{
    open(ListKind::Accounts, true);
    // A slash, a double dot, a colon and a Hangul character: each is refused with one message.
    for (const QString &bad : {QStringLiteral("1/2"), QStringLiteral("a..b"), QStringLiteral("x:y"), QStringLiteral("한1")}) {
        m_messages.clear();
        type(0, 0, bad);
        ASSERT_EQ(m_messages.size(), 1) << qPrintable(bad);
        EXPECT_EQ(m_messages.first(), QStringLiteral("科目コード「") + bad + QStringLiteral("」は補助科目のファイル名に使えません。"));
        // A refused code leaves the model's code at 111 and the cursor on the code cell, whereas a
        // good one moves the cursor on to the name column.
        EXPECT_EQ(m_editor->model().cell(0, 1), QStringLiteral("111"));
        EXPECT_EQ(table()->item(0, 0)->text(), QStringLiteral("111"));
        EXPECT_EQ(table()->currentRow(), 0);
        EXPECT_EQ(table()->currentColumn(), 0);
    }
    // A usable code goes in as ever.
    m_messages.clear();
    type(0, 0, QStringLiteral("112"));
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(m_editor->model().cell(0, 1), QStringLiteral("112"));
    EXPECT_EQ(table()->currentColumn(), 1);
}

// Account names may be longer than the 12 characters typed into a
// description's 科目名: a picked one goes in whole and passes the close check.
TEST_F(ListEditorWindowTest, APickedLongAccountNameIsKeptWhole)
{
    const QString longName = QStringLiteral("長期前払費用償却累計額以外の科目");
    ASSERT_GT(longName.size(), 12);
    ASSERT_TRUE(writeListFile(m_accounts, {ListRow{1, QStringLiteral("111"), QStringLiteral("現金"), QStringLiteral("1"), {}},
                                           ListRow{2, QStringLiteral("190"), longName, QStringLiteral("1"), {}}}));
    const QString descriptions = QDir(m_root.path()).filePath(QStringLiteral("CashCode/tekiyou.tkd"));
    ASSERT_TRUE(writeListFile(descriptions, {ListRow{1, QStringLiteral("01"), QStringLiteral("償却"), {}, {}}}));
    com().TekiyouName = descriptions;
    ListEditorWindow &w = open(ListKind::Descriptions);
    m_pickedAccount = longName;
    table()->setCurrentCell(0, 2);
    m_editor->action(QStringLiteral("ShowKamoku"))->trigger();
    EXPECT_EQ(m_editor->model().cell(0, 3), longName);
    m_answers = {msgresult::Yes};
    w.close();
    EXPECT_FALSE(w.isVisible());
    // Only the save question appears: the long name passes the close check.
    EXPECT_EQ(m_messages, QStringList{kSaveChangesQuestion});
    EXPECT_EQ(readListFile(descriptions).rows.first().accountName(), longName);
}

TEST_F(ListEditorWindowTest, LeavingTheSubAccountsRestoresTheTopRow)
{
    QList<ListRow> rows;
    for (int i = 1; i <= 80; ++i)
        rows.append(ListRow{i, QString::number(100 + i), QStringLiteral("科目") + QString::number(i), QStringLiteral("1"), {}});
    ASSERT_TRUE(writeListFile(m_accounts, rows));
    ListEditorWindow &w = open(ListKind::Accounts, true);
    table()->setCurrentCell(45, 0);
    // Row 40 sits at the top and row 45 is current. The sub-accounts open scrolled to their first
    // row, and both positions come back afterwards.
    table()->scrollToItem(table()->item(40, 0), QAbstractItemView::PositionAtTop);
    ASSERT_EQ(table()->rowAt(0), 40);
    key(Qt::Key_F6);
    ASSERT_TRUE(w.showsSubAccounts());
    EXPECT_EQ(table()->rowAt(0), 0);
    key(Qt::Key_F5);
    ASSERT_FALSE(w.showsSubAccounts());
    EXPECT_EQ(table()->currentRow(), 45);
    EXPECT_EQ(table()->rowAt(0), 40);
}

// Page flag 4: entering a cell selects its text, or puts the caret at its end.
TEST_F(ListEditorWindowTest, EnteringACellFollowsTheSelectAllOption)
{
    for (const bool selectAll : {true, false}) {
        // Each pass opens a fresh window, since open() copies the option into the setup.
        m_selectAllOnEntry = selectAll;
        open();
        table()->setFocus();
        table()->setCurrentCell(1, 1);
        QTest::keyClick(table(), Qt::Key_F2);
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(line);
        EXPECT_EQ(line->selectedText(), selectAll ? QStringLiteral("旅費交通費") : QString()) << selectAll;
        // Either way the caret stands after the fifth character, the end of 旅費交通費.
        EXPECT_EQ(line->cursorPosition(), 5) << selectAll;
        // A typed character replaces the text or is added to it.
        QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QStringLiteral("費"), Qt::NoModifier);
        QTest::keyClick(line, Qt::Key_Return);
        // With select-all the typed 費 replaces the name; without it the character is appended.
        EXPECT_EQ(m_editor->model().cell(1, 2), selectAll ? QStringLiteral("費") : QStringLiteral("旅費交通費費"));
        m_editor->hide();
        m_editor.reset();
    }
}

// 切り取り and コピー wait for a cell chosen by the mouse or the keys.
TEST_F(ListEditorWindowTest, CutAndCopyFollowACellChosenByMouseOrKeys)
{
    open();
    // At open no cell counts as chosen; a Down key chooses one.
    EXPECT_FALSE(m_editor->action(QStringLiteral("EditCut1"))->isEnabled());
    EXPECT_FALSE(m_editor->action(QStringLiteral("EditCopy1"))->isEnabled());
    key(Qt::Key_Down);
    EXPECT_TRUE(m_editor->action(QStringLiteral("EditCut1"))->isEnabled());
    EXPECT_TRUE(m_editor->action(QStringLiteral("EditCopy1"))->isEnabled());
    // A new list starts without a chosen cell; a click chooses one.
    key(Qt::Key_N, Qt::ControlModifier);
    // Ctrl+N clears the chosen cell again, and a mouse click on a cell chooses one.
    EXPECT_FALSE(m_editor->action(QStringLiteral("EditCopy1"))->isEnabled());
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualItemRect(table()->item(1, 1)).center());
    EXPECT_TRUE(m_editor->action(QStringLiteral("EditCopy1"))->isEnabled());
}

} // namespace
