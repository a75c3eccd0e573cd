/*
 * Drives the main window's list pickers and list editors end to end, through a real MainWindow
 * opened on a temporary data root. The fixture writes the account, description, client and one
 * sub-account list, plus a cash book with the extra list columns, and opens that book. It also
 * records every message box instead of showing it. A command that opens a modal window does not
 * return until the window closes, so each test arms whenModalOpens before the command. The poll
 * then runs inside the modal loop, drives the picker and closes it, after which the test checks
 * ledger cells, the modified flag and the list files on disk.
 */
#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "lists/ListFile.h"
#include "lists/ListPicks.h"
#include "lists/MasterLists.h"
#include "lists/gui/ListEditorWindow.h"
#include "lists/gui/ListPickerDialog.h"
#include "settings/CommonSettings.h"
#include "startup/gui/StartupController.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "support/TestStartup.h"

using namespace cashbook;

namespace {

// Four accounts whose fourth field is the display flag. Code 135 has flag "0" and usage "9", so
// tests can check that a hidden row is neither offered nor recounted. Code 821 has usage "4", so
// one pick of it must leave "5".
const QList<ListRow> kAccounts = {
    ListRow{1, QStringLiteral("111"), QStringLiteral("現金"), QStringLiteral("1"), {}},
    ListRow{2, QStringLiteral("135"), QStringLiteral("休眠口座"), QStringLiteral("0"), QStringLiteral("9")},
    ListRow{3, QStringLiteral("821"), QStringLiteral("旅費交通費"), QStringLiteral("1"), QStringLiteral("4")},
    ListRow{4, QStringLiteral("830"), QStringLiteral("通信費"), QStringLiteral("1"), {}},
};

// Runs `drive` on the modal window the next command opens, and closes it if
// it is still open afterwards, so that no test waits on a modal loop.
void whenModalOpens(std::function<void(QWidget *)> drive, bool *opened)
{
    // Parented to qApp rather than to a test object, so it survives until it fires or TearDown
    // finds it by the object name set below.
    auto *poll = new QTimer(qApp);
    poll->setObjectName(QStringLiteral("modalPoll"));
    // Polls every 10 ms, and gives up after 300 empty polls, which is roughly three seconds.
    poll->setInterval(10);
    // The lambda is not mutable, so the count lives behind a shared pointer that the const copy
    // can still increment.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, drive = std::move(drive), opened] {
        // Null means the command has not opened its window yet, or opens none at all.
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            // After 300 empty polls the timer deletes itself and leaves opened false. Refusal
            // tests do not wait that long: they check opened at once, and TearDown or the test
            // deletes the poll.
            if (++*tries > 300)
                poll->deleteLater(); // the command opened nothing
            return;
        }
        // Stopped before drive runs, because the clicks and message boxes inside drive spin nested
        // event loops that would otherwise fire this timeout again and drive the same window
        // twice.
        poll->stop();
        poll->deleteLater();
        *opened = true;
        drive(modal);
        // Only a QDialog that is still visible is rejected here; the editor tests close their
        // ListEditorWindow inside drive themselves.
        if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
    // Started before the caller triggers the command, so the first timeout is delivered inside
    // that command's modal loop.
    poll->start();
}

// A data root with the lists and a cash book with every list column.
class ListPickersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir root(m_data.path());
        root.mkpath(QStringLiteral("CashBox"));
        root.mkpath(QStringLiteral("CashCode"));
        // The pickers and editors read these fixed names in CashCode; the account picker shows its
        // file name, kamoku3.kmd, in its title.
        m_accountsFile = root.filePath(QStringLiteral("CashCode/kamoku3.kmd"));
        m_descriptionsFile = root.filePath(QStringLiteral("CashCode/tekiyou.tkd"));
        m_clientsFile = root.filePath(QStringLiteral("CashCode/kokyaku.cld"));
        ASSERT_TRUE(writeListFile(m_accountsFile, kAccounts));
        ASSERT_TRUE(writeListFile(m_descriptionsFile,
                                  {ListRow{1, QStringLiteral("01"), QStringLiteral("切手代"), QStringLiteral("通信費"), {}},
                                   ListRow{2, QStringLiteral("02"), QStringLiteral("電車代"), QStringLiteral("旅費交通費"), {}},
                                   ListRow{3, QStringLiteral("03"), QStringLiteral("雑品"), QStringLiteral("消耗品"), {}}}));
        ASSERT_TRUE(writeListFile(m_clientsFile,
                                  {ListRow{1, QStringLiteral("C1"), QStringLiteral("山川商店"), {}, {}},
                                   ListRow{2, QStringLiteral("C2"), QStringLiteral("海野工務店"), {}, {}}}));
        // The sub-account list of account 821: the sub-account tests open it from a row holding
        // 821 and pick its second row, code 02.
        ASSERT_TRUE(writeListFile(root.filePath(QStringLiteral("CashCode/min821.txt")),
                                  {ListRow{1, QStringLiteral("01"), QStringLiteral("電車"), QStringLiteral("1"), {}},
                                   ListRow{2, QStringLiteral("02"), QStringLiteral("バス"), QStringLiteral("1"), {}}}));

        // Starts from a new ledger's default columns and adds the sub-account, client and
        // description-code columns that the pickers fill.
        GspBook book = newLedger(NewLedgerOptions{});
        ColumnLists lists = book.columnLists();
        // Inserts one column into all six parallel lists at the same index, so the entries stay
        // aligned. If after is missing, indexOf gives -1 and the column goes first; for example,
        // wkm at index 5 puts the key at 6.
        auto insertAfter = [&lists](const QString &after, const QString &key, const QString &title) {
            const int at = int(lists.codeList.indexOf(after)) + 1;
            lists.codeList.insert(at, key);
            lists.colList.insert(at, QStringLiteral("60"));
            lists.itemList.insert(at, title);
            lists.prtList.insert(at, QStringLiteral("1"));
            lists.colorList.insert(at, QStringLiteral("clWhite"));
            lists.dumyList2.insert(at, QStringLiteral("clWhite"));
        };
        // Each call inserts after the previous key, so the order becomes wkm, skc, skm, wcc, wcn,
        // wtc.
        insertAfter(QStringLiteral("wkm"), QStringLiteral("skc"), QStringLiteral("補助ｺｰﾄﾞ"));
        insertAfter(QStringLiteral("skc"), QStringLiteral("skm"), QStringLiteral(" 補助科目 "));
        insertAfter(QStringLiteral("skm"), QStringLiteral("wcc"), QStringLiteral("客ｺｰﾄﾞ"));
        insertAfter(QStringLiteral("wcc"), QStringLiteral("wcn"), QStringLiteral("顧客名"));
        insertAfter(QStringLiteral("wcn"), QStringLiteral("wtc"), QStringLiteral("Tｺｰﾄﾞ"));
        book.setColumns(lists);
        book.board.setPageFlag(PageFlag::SubAccountTitle, u'1');
        book.board.setPageFlag(PageFlag::ClientName, u'1');
        // The four rows become ledger rows 1 to 4, and the tests address them by these numbers.
        // Row 2 holds account 821, row 3 holds account 830 with the description バス代, and row 4 is
        // empty.
        book.appendRow({{QStringLiteral("wmd"), QStringLiteral("04.01")}, {QStringLiteral("wym"), QStringLiteral("20260401")}});
        book.appendRow({{QStringLiteral("wkc"), QStringLiteral("821")}, {QStringLiteral("wkm"), QStringLiteral("旅費交通費")}});
        book.appendRow({{QStringLiteral("wkc"), QStringLiteral("830")}, {QStringLiteral("wkm"), QStringLiteral("通信費")},
                        {QStringLiteral("wtn"), QStringLiteral("バス代")}});
        book.appendRow({});
        m_ledger = root.filePath(QStringLiteral("CashBox/帳簿.gsp"));
        // The book must be on disk before the window is built, since the window opens it from
        // m_ledger.
        ASSERT_FALSE(writeGspFile(m_ledger, book, GspWriteContext{}).failed);

        // Records each message's label text and answers with m_answer, so no message box ever
        // waits for a click.
        setMessageBoxResponder([this](MessageDialog &d) {
            m_messages.append(d.messageLayout().labelText);
            return m_answer;
        });
        // Fresh settings with PathName pointing at the ledger. The value is set again after
        // construction, and the ASSERT then checks that this ledger is the one that opened.
        com() = ComSettings();
        com().PathName = m_ledger;
        m_window = std::make_unique<MainWindow>(test::startupInput(m_program.path(), m_data.path()));
        com().PathName = m_ledger;
        m_window->show();
        ASSERT_EQ(m_window->book().path(), m_ledger);
        // Messages shown while the window started up are no concern of the tests.
        m_messages.clear();
    }

    void TearDown() override
    {
        // A poll whose window never opened must not drive the next test's.
        for (QTimer *poll : qApp->findChildren<QTimer *>(QStringLiteral("modalPoll")))
            delete poll;
        // Both flags are cleared so that the close has no pending book or settings changes left to
        // handle.
        m_window->book().setModified(false);
        com().changed = false;
        m_window->startup()->closeWithoutQuestions();
        m_window.reset();
        // Reset only after the window is gone, because closing may still show messages.
        setMessageBoxResponder(nullptr);
    }

    Book &book() { return m_window->book(); }
    const ColumnMap &columns() { return m_window->book().columns(); }
    // Reads the book's table directly, not what the grid displays.
    QString cell(int col, int row) { return book().table().cell(col, row); }
    void cursorTo(int col, int row)
    {
        // Focus comes first so that key clicks and commands act on the grid's current cell.
        m_window->grid()->setFocus();
        m_window->grid()->setCurrentCell(col, row);
    }
    // The id must name an existing command action; the result of action() is used without a check.
    void trigger(const char *id) { m_window->commandSurface()->action(QLatin1String(id))->trigger(); }

    QTemporaryDir m_program, m_data;
    QString m_accountsFile, m_descriptionsFile, m_clientsFile, m_ledger;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_messages;
    int m_answer = msgresult::OK;
};

TEST_F(ListPickersTest, CtrlKPicksAnOfferedAccountIntoTheCursorRowAndCountsItsUse)
{
    cursorTo(columns().wkc(), 4);
    bool opened = false;
    QStringList shown;
    whenModalOpens([&shown](QWidget *w) {
        auto *picker = qobject_cast<ListPickerDialog *>(w);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("科目リスト（kamoku3.kmd）"));
        QTableWidget *table = picker->table();
        for (int r = 0; r < table->rowCount(); ++r)
            shown.append(table->item(r, 2)->text());
        table->setFocus();
        // Row 0 is 現金. Down moves to row 1, 旅費交通費 with code 821, because the hidden code 135 has
        // no row in the table.
        table->setCurrentCell(0, 1);
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Return);
    }, &opened);
    // The Ctrl+K key click goes to the grid, so the main window must be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    // Returns only after the modal picker closes, by which time drive has already run.
    QTest::keyClick(m_window->grid(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(opened);
    // The account with display flag 0 is not offered.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("現金"), QStringLiteral("旅費交通費"), QStringLiteral("通信費")}));
    EXPECT_EQ(cell(columns().wkc(), 4), QStringLiteral("821"));
    EXPECT_EQ(cell(columns().wkm(), 4), QStringLiteral("旅費交通費"));
    EXPECT_TRUE(book().isModified());
    EXPECT_TRUE(m_messages.isEmpty()) << qPrintable(m_messages.join(u'|'));
    // The picked row counts one more use; the hidden row keeps its count.
    const ListReadResult read = readListFile(m_accountsFile);
    ASSERT_EQ(read.rows.size(), 4);
    EXPECT_EQ(read.rows.at(2).usage, QStringLiteral("5"));
    EXPECT_EQ(read.rows.at(1).usage, QStringLiteral("9"));
    // The placement is kept in the settings.
    EXPECT_GT(com().kmkWidth, 0);
}

TEST_F(ListPickersTest, UsageOrderIsThePageFlagOfTheBook)
{
    bool opened = false;
    QStringList shown;
    whenModalOpens([&shown](QWidget *w) {
        auto *picker = qobject_cast<ListPickerDialog *>(w);
        ASSERT_TRUE(picker);
        // x = 5 hits the check box near its left edge. Ordering by usage puts 旅費交通費 (usage 4)
        // first, while 現金 and 通信費, which have no count, keep their list order.
        QTest::mouseClick(picker->usageBox(), Qt::LeftButton, {}, QPoint(5, picker->usageBox()->height() / 2));
        for (int r = 0; r < picker->table()->rowCount(); ++r)
            shown.append(picker->table()->item(r, 2)->text());
    }, &opened);
    trigger("Kamoku");
    ASSERT_TRUE(opened);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("旅費交通費"), QStringLiteral("現金"), QStringLiteral("通信費")}));
    EXPECT_EQ(book().pageFlag(PageFlag::PickerByFrequency), u'1');
}

TEST_F(ListPickersTest, SubAccountCellOpensTheAccountsSubAccountsAndFillsAllFourCells)
{
    // Ledger row 2 holds account 821, so its sub-account cell opens the sub-accounts of 821.
    cursorTo(columns().skm(), 2);
    bool opened = false;
    whenModalOpens([](QWidget *w) {
        auto *picker = qobject_cast<ListPickerDialog *>(w);
        ASSERT_TRUE(picker);
        EXPECT_TRUE(picker->showsSubAccounts());
        EXPECT_TRUE(picker->backButton()->isVisibleTo(picker));
        // Row 1 of the sub-account list is バス with code 02, which the checks below expect in skc
        // and skm.
        picker->table()->setCurrentCell(1, 1);
        QTest::mouseClick(picker->okButton(), Qt::LeftButton);
    }, &opened);
    trigger("Kamoku");
    ASSERT_TRUE(opened);
    EXPECT_EQ(cell(columns().wkc(), 2), QStringLiteral("821"));
    EXPECT_EQ(cell(columns().wkm(), 2), QStringLiteral("旅費交通費"));
    EXPECT_EQ(cell(columns().skc(), 2), QStringLiteral("02"));
    EXPECT_EQ(cell(columns().skm(), 2), QStringLiteral("バス"));
    // The use is counted on the account.
    EXPECT_EQ(readListFile(m_accountsFile).rows.at(2).usage, QStringLiteral("5"));
}

TEST_F(ListPickersTest, SubAccountCellOfAnAccountWithoutSubAccountsIsRefused)
{
    // Row 3 holds account 830, which has no sub-account list in the data root.
    cursorTo(columns().skc(), 3);
    bool opened = false;
    whenModalOpens([](QWidget *) {}, &opened);
    trigger("Kamoku");
    // Gives any window the command might have queued a chance to show before opened is checked.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("通信費の補助科目は未登録です。")});
}

TEST_F(ListPickersTest, RightClickShowsSubAccountsAndAnAccountAloneKeepsTheSubAccountCells)
{
    // A sub-account code set in advance shows that choosing an account alone leaves skc as it was.
    book().table().setCell(columns().skc(), 2, QStringLiteral("09"));
    cursorTo(columns().wkm(), 2);
    bool opened = false;
    whenModalOpens([](QWidget *w) {
        auto *picker = qobject_cast<ListPickerDialog *>(w);
        ASSERT_TRUE(picker);
        QTableWidget *table = picker->table();
        // Row 1 of the account table is 旅費交通費; right-clicking it switches the table to that
        // account's sub-accounts.
        const QRect travel = table->visualItemRect(table->item(1, 2));
        QTest::mouseClick(table->viewport(), Qt::RightButton, {}, travel.center());
        EXPECT_TRUE(picker->showsSubAccounts());
        EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Hｺｰﾄﾞ"));
        QTest::mouseClick(picker->backButton(), Qt::LeftButton);
        EXPECT_FALSE(picker->showsSubAccounts());
        // A left click on the account chooses it.
        const QRect cash = table->visualItemRect(table->item(0, 2));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cash.center());
    }, &opened);
    trigger("Kamoku");
    ASSERT_TRUE(opened);
    EXPECT_EQ(cell(columns().wkc(), 2), QStringLiteral("111"));
    EXPECT_EQ(cell(columns().wkm(), 2), QStringLiteral("現金"));
    EXPECT_EQ(cell(columns().skc(), 2), QStringLiteral("09"));
}

TEST_F(ListPickersTest, DescriptionPickFillsTheDescriptionAndTheAccountItNames)
{
    struct Case { int ledgerRow; int row; const char16_t *code; const char16_t *text; const char16_t *kc; const char16_t *km; };
    // The second description names an account of the list; the third one
    // that is not in it, so the account cells stay as they were.
    const Case cases[] = {{3, 1, u"02", u"電車代", u"821", u"旅費交通費"}, {4, 2, u"03", u"雑品", u"", u""}};
    for (const Case &c : cases) {
        const int ledgerRow = c.ledgerRow;
        cursorTo(columns().wtn(), ledgerRow);
        bool opened = false;
        whenModalOpens([&c](QWidget *w) {
            auto *picker = qobject_cast<ListPickerDialog *>(w);
            ASSERT_TRUE(picker);
            EXPECT_EQ(picker->windowTitle(), QStringLiteral("摘要リスト"));
            QTableWidget *table = picker->table();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(c.row, 2)).center());
        }, &opened);
        // Row 3 is reached through Ctrl+T and row 4 through the menu command, so both routes to
        // the picker are covered.
        if (ledgerRow == 3) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
            QTest::keyClick(m_window->grid(), Qt::Key_T, Qt::ControlModifier);
        } else {
            trigger("Tekiyou");
        }
        ASSERT_TRUE(opened);
        EXPECT_EQ(cell(columns().wtc(), ledgerRow), QString::fromUtf16(c.code));
        EXPECT_EQ(cell(columns().wtn(), ledgerRow), QString::fromUtf16(c.text));
        EXPECT_EQ(cell(columns().wkc(), ledgerRow), QString::fromUtf16(c.kc));
        EXPECT_EQ(cell(columns().wkm(), ledgerRow), QString::fromUtf16(c.km));
    }
    // Both picked descriptions had no usage count, so one pick each leaves "1".
    const ListReadResult read = readListFile(m_descriptionsFile);
    EXPECT_EQ(read.rows.at(1).usage, QStringLiteral("1"));
    EXPECT_EQ(read.rows.at(2).usage, QStringLiteral("1"));
}

TEST_F(ListPickersTest, DoubleClickOnAClientCellPicksAClient)
{
    // With this flag set to '0', a double click on a client cell opens the picker.
    com().setComFlag(ComFlag::PickerOpening, u'0');
    LedgerGrid *grid = m_window->grid();
    const QModelIndex index = grid->ledgerModel()->indexOf(columns().wcn(), 2);
    grid->scrollTo(index);
    bool opened = false;
    whenModalOpens([](QWidget *w) {
        auto *picker = qobject_cast<ListPickerDialog *>(w);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("顧客リスト"));
        // Row 1 is 海野工務店 with code C2.
        picker->table()->setCurrentCell(1, 1);
        QTest::keyClick(picker->table(), Qt::Key_Return);
    }, &opened);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    ASSERT_TRUE(opened);
    EXPECT_EQ(cell(columns().wcc(), 2), QStringLiteral("C2"));
    EXPECT_EQ(cell(columns().wcn(), 2), QStringLiteral("海野工務店"));
    // The client picker writes its row numbers in five places.
    QFile f(m_clientsFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("\"    1\",C1,"));
}

TEST_F(ListPickersTest, EscapeChoosesNothing)
{
    cursorTo(columns().wkc(), 4);
    bool opened = false;
    whenModalOpens([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); }, &opened);
    trigger("Kamoku");
    ASSERT_TRUE(opened);
    // Nothing chosen: the cell stays empty, the book stays unmodified, and the usage of 821 stays
    // "4".
    EXPECT_EQ(cell(columns().wkc(), 4), QString());
    EXPECT_FALSE(book().isModified());
    EXPECT_EQ(readListFile(m_accountsFile).rows.at(2).usage, QStringLiteral("4"));
}

TEST_F(ListPickersTest, AddingADescriptionFromTheLedger)
{
    cursorTo(columns().wtn(), 3);
    // Row 3's description is バス代 and its account is 通信費. The new row takes number 4, no code, and
    // that account name.
    trigger("AddTekiyou");
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("「バス代」 を摘要リストに登録します。")});
    const ListReadResult read = readListFile(m_descriptionsFile);
    ASSERT_EQ(read.rows.size(), 4);
    EXPECT_EQ(read.rows.at(3), (ListRow{4, {}, QStringLiteral("バス代"), QStringLiteral("通信費"), {}}));
    m_messages.clear();
    // The confirmation is answered OK again, and the same name is then refused as a duplicate.
    trigger("AddTekiyou");
    EXPECT_EQ(m_messages, (QStringList{QStringLiteral("「バス代」 を摘要リストに登録します。"),
                                       QStringLiteral("同じものが登録されております。追加できません。")}));
    m_messages.clear();
    // Row 4 has no description, so only the empty-cell message appears.
    cursorTo(columns().wtn(), 4);
    trigger("AddTekiyou");
    EXPECT_EQ(m_messages, QStringList{kAddEmptyMessage});
}

TEST_F(ListPickersTest, AddingRegistersOnlyTheSelectedPartOfTheCell)
{
    // Without select-all on entry, Shift+Left from the editing position selects only the last
    // character, 代.
    m_window->grid()->setSelectsAllOnEntry(false);
    cursorTo(columns().wtn(), 3);
    QTest::keyClick(m_window->grid(), Qt::Key_Left, Qt::ShiftModifier);
    trigger("AddTekiyou");
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("「代」 を摘要リストに登録します。")});
    const ListReadResult read = readListFile(m_descriptionsFile);
    ASSERT_EQ(read.rows.size(), 4);
    EXPECT_EQ(read.rows.at(3).name, QStringLiteral("代"));
}

// A list read only partly is offered as far as it was read and is never
// written back by a pick.
TEST_F(ListPickersTest, APartlyReadListIsPickedFromButNotRewritten)
{
    QFile damaged(m_descriptionsFile);
    ASSERT_TRUE(damaged.open(QIODevice::Append));
    damaged.write(QByteArray("4,04,x\0y,,\r\n5,05,z,,\r\n", 22));
    damaged.close();
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    // A snapshot of the damaged file, compared after the pick to show that nothing rewrote it.
    const QByteArray bytes = damaged.readAll();
    damaged.close();
    cursorTo(columns().wtn(), 4);
    bool opened = false;
    int rows = 0;
    whenModalOpens([&rows](QWidget *w) {
        auto *picker = qobject_cast<ListPickerDialog *>(w);
        ASSERT_TRUE(picker);
        rows = picker->table()->rowCount();
        picker->table()->setCurrentCell(0, 1);
        QTest::keyClick(picker->table(), Qt::Key_Return);
    }, &opened);
    trigger("Tekiyou");
    ASSERT_TRUE(opened);
    // Only the three rows before the damaged line are offered; the well-formed row 5 after it is
    // not.
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cell(columns().wtn(), 4), QStringLiteral("切手代"));
    ASSERT_EQ(m_messages.size(), 2);
    EXPECT_TRUE(m_messages.at(0).startsWith(QStringLiteral("摘要ファイルの読み込みに失敗したました。")));
    // The message window wraps long lines.
    EXPECT_EQ(QString(m_messages.at(1)).remove(u'\r').remove(u'\n'), kReadOnlyListMessage);
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), bytes);
}

// The account list editor from the settings menu: この科目リストを使う records
// the list in the book and saves the book.
TEST_F(ListPickersTest, AccountListEditorMakesItsListTheBooks)
{
    bool opened = false;
    QString title;
    whenModalOpens([&title](QWidget *w) {
        auto *editor = qobject_cast<ListEditorWindow *>(w);
        ASSERT_TRUE(editor);
        title = editor->windowTitle();
        // The editor is not closed by the poll, so drive closes it after triggering ChengeList.
        editor->action(QStringLiteral("ChengeList"))->trigger();
        editor->close();
    }, &opened);
    trigger("MakeKamoku");
    ASSERT_TRUE(opened);
    EXPECT_TRUE(title.startsWith(QStringLiteral("科目リストの作成（")));
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("現在の出納帳は常にこの科目リストを使用します。")});
    EXPECT_EQ(book().accountListPath(), m_accountsFile);
    EXPECT_EQ(com().KamokuName, m_accountsFile);
    EXPECT_FALSE(book().isModified()) << "the book was saved";
    // The ledger file is read back to show that the list path was saved into the book file, not
    // only kept in memory.
    GspReadContext ctx;
    ctx.workingRoot = m_data.path();
    const GspReadResult read = readGspFile(m_ledger, ctx);
    ASSERT_FALSE(read.failed());
    EXPECT_EQ(read.book->accountListPath, m_accountsFile);
}

TEST_F(ListPickersTest, ListEditorsAreRefusedWhileTheLedgerHasChanges)
{
    // Each editor command must refuse while the book has unsaved changes.
    book().setModified(true);
    const struct { const char *id; const char16_t *message; } cases[] = {
        {"MakeKamoku", u"出納帳が変更されております。画面内容を保存してから「科目リストの作成」を行って下さい。"},
        {"MakeTekiyou", u"出納帳が変更されております。画面内容を保存してから「摘要リストの作成」を行って下さい。"},
        {"MakeClient", u"出納帳が変更されております。画面内容を保存してから「顧客リストの作成」を行って下さい。"},
    };
    for (const auto &c : cases) {
        m_messages.clear();
        bool opened = false;
        whenModalOpens([](QWidget *) {}, &opened);
        trigger(c.id);
        QApplication::processEvents();
        EXPECT_FALSE(opened) << c.id;
        EXPECT_EQ(m_messages, QStringList{QString::fromUtf16(c.message)}) << c.id;
        // The poll of a refused case is still waiting for a window, and would otherwise catch the
        // next case's window.
        for (QTimer *poll : qApp->findChildren<QTimer *>(QStringLiteral("modalPoll")))
            delete poll;
    }
}

// The client editor from the menu ticks its menu item while it is open.
TEST_F(ListPickersTest, ClientEditorTicksItsMenuItem)
{
    bool opened = false;
    bool ticked = false;
    QAction *item = m_window->commandSurface()->action(QStringLiteral("MakeClient"));
    whenModalOpens([&ticked, item](QWidget *w) {
        auto *editor = qobject_cast<ListEditorWindow *>(w);
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->windowTitle().startsWith(QStringLiteral("顧客リストの作成（")));
        // Read while the editor is open; after the command returns, the item must be unticked
        // again.
        ticked = item->isChecked();
        editor->close();
    }, &opened);
    trigger("MakeClient");
    ASSERT_TRUE(opened);
    EXPECT_TRUE(ticked);
    EXPECT_FALSE(item->isChecked());
}

} // namespace
