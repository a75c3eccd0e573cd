/*
 * Drives the main window through its menus to test the two linked views over the cash book and the
 * bank books: the account sort (KamokuSortGY) and the account table (KamokuAllGY). SetUp writes a
 * temporary data root and then opens the window on it. That root holds the cash ledger, the
 * deposit column settings, an account file naming three banks, their bank books, an account list
 * and the settings. Each test installs a view-dialog responder before choosing a menu item,
 * because that dialog is answered only inside the responder. Message boxes are recorded in
 * `messages` and answered with `answer`. expectLedgerBack compares the table, title and view
 * actions with the snapshot taken at the end of SetUp.
 */
#include "analysis/gui/ViewDialogs.h"
#include "deposit/BankAccounts.h"
#include "ledger/Book.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/DepositFile.h"
#include "ledger/GspFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "lists/ListFile.h"
#include "support/TestStartup.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

using Cells = QList<QPair<const char *, const char *>>;
// Description of the closing row that writeBank puts at the end of each bank book; the linked
// views also end with a row carrying it.
const QString kTotal = QStringLiteral("***** 合   計 *****");

// A Western-dated cash book with its account list, and two bank books
// (A銀行 listed first, then B銀行, then C銀行 without entries) written by the
// program's own writers.
class LinkedViewsWindowTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Every file goes under the `data` directory; the program directory is passed to the
        // window separately in startupInput.
        const QString root = data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        QDir().mkpath(root + QStringLiteral("/CashCode"));
        QDir().mkpath(root + u'/' + kBankBoxFolder);
        const QString ledgerPath = root + QStringLiteral("/CashBox/連結.gsp");
        NewLedgerOptions o;
        o.westernDates = true;
        GspBook book = newLedger(o);
        book.title = QStringLiteral("現金出納帳");
        book.appendRow({{"wmd", "2026.04.01"}, {"wtn", "前月繰越"}, {"wzk", "10,000"}, {"wmk", "TKR"}, {"wym", "20260401"}});
        book.appendRow({{"wmd", "2026.04.03"}, {"wkc", "101"}, {"wkm", "売上"}, {"wtn", "商品売上"}, {"wnk", "5,000"}, {"wym", "20260403"}});
        book.appendRow({{"wmd", "2026.04.10"}, {"wkc", "201"}, {"wkm", "旅費"}, {"wtn", "電車代"}, {"wsk", "300"}, {"wym", "20260410"}});
        ASSERT_FALSE(writeGspFile(ledgerPath, book, GspWriteContext{}).failed);
        // `keys` is the cash ledger's column code list; writeBank and column() turn key names into
        // column indexes through it. The deposit column settings are written as an unchanged copy
        // of the same lists, so both kinds have the same column count until the last-but-one test
        // appends a column.
        columns = book.columnLists();
        keys = columns.codeList;
        ColumnLists deposit = columns;
        ASSERT_EQ(ColumnSettingsFiles(root).write(LedgerKind::Deposit, deposit, ColumnFileContext{}).outcome,
                  ColumnWriteResult::Outcome::Written);

        // The default accounts are cut to three, and each gets its bank name and the ledger's
        // column keys joined by commas. Their order here is the order the file dialog lists them
        // in: A, B, C.
        QList<BankAccount> accounts = defaultBankAccounts(kProgramVersion);
        accounts.resize(3);
        const char *names[] = {"A銀行", "B銀行", "C銀行"};
        for (int i = 0; i < 3; ++i) {
            accounts[i].yKouzaName = QString::fromUtf8(names[i]);
            accounts[i].yCodeData = keys.join(u',');
            accounts[i].yKouzaList[0] = u'0';
        }
        ASSERT_TRUE(writeBankAccountFile(root + u'/' + kBankAccountFileName, accounts, kProgramVersion).succeeded());
        // A銀行's entries are out of date order (04.05 before 04.02), so the sorted view must order
        // by date: 振込入金 (04.02) comes before the cash book's 商品売上 (04.03).
        writeBank(QStringLiteral("A銀行"),
                  {{{"wmd", "2026.04.01"}, {"wtn", "前月繰越"}, {"wzk", "20000"}, {"wmk", "TKR"}, {"wym", "20260401"}},
                   {{"wmd", "2026.04.05"}, {"wkc", "201"}, {"wkm", "旅費"}, {"wtn", "航空券"}, {"wsk", "8000"}, {"wym", "20260405"}},
                   {{"wmd", "2026.04.02"}, {"wkc", "101"}, {"wkm", "売上"}, {"wtn", "振込入金"}, {"wnk", "2000"}, {"wym", "20260402"}}});
        writeBank(QStringLiteral("B銀行"),
                  {{{"wmd", "2026.04.01"}, {"wtn", "前月繰越"}, {"wzk", "5000"}, {"wmk", "TKR"}, {"wym", "20260401"}},
                   {{"wmd", "2026.04.08"}, {"wkc", "301"}, {"wkm", "交際費"}, {"wtn", "贈答品"}, {"wsk", "1500"}, {"wym", "20260408"}}});
        // C銀行 gets only a header row and a closing row; the tests list it but never choose it.
        writeBank(QStringLiteral("C銀行"), {});

        const QString accountList = root + QStringLiteral("/CashCode/科目.kmd");
        ASSERT_TRUE(writeListFile(accountList, {ListRow{1, "101", "売上", "1", {}}, ListRow{2, "201", "旅費", "1", {}},
                                                ListRow{3, "301", "交際費", "1", {}}}));
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = ledgerPath;
        c.KamokuName = accountList;
        // Three bank accounts, with A銀行 as the selected one.
        c.gKouzaCount = 3;
        c.useKouzaName = QStringLiteral("A銀行");
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);

        // Each message text is stored without CR and LF, so expectations compare single-line
        // strings. The box is answered with `answer`, which is OK unless a test changes it.
        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.labelText().remove(u'\r').remove(u'\n'));
            return answer;
        });
        // Resets the global settings before the window is built, so nothing from an earlier test's
        // window carries over.
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_FALSE(window->book().readError());
        // Drops any messages from startup, so the tests count only their own.
        messages.clear();
        window->grid()->setFocus();
        // Snapshot of the freshly opened table and title that expectLedgerBack and the refusal
        // tests compare against.
        opened = table();
        openedTitle = window->titleBox();
    }

    void TearDown() override
    {
        window.reset();
        // The responders are global, so they are cleared to make sure the next test starts without
        // this test's lambdas, which capture `this`.
        setMessageBoxResponder(nullptr);
        setViewDialogResponder(nullptr);
    }

    // Writes a bank book CSV with a header row, the entries, and a closing row. The header row
    // holds "No" in column 0 and the key names elsewhere. The entries are numbered from 1, and the
    // closing row gets the next number, kTotal and "NGK". With A銀行's three entries the table has 5
    // rows and the closing row is row 4 with number 4. With C銀行's none it has 2 rows, and the
    // closing row is row 1.
    void writeBank(const QString &name, const QList<Cells> &rows)
    {
        DepositBook book{keys, LedgerTable(int(keys.size()), int(rows.size()) + 2)};
        for (int c = 0; c < keys.size(); ++c)
            book.table.setCell(c, 0, c == 0 ? QStringLiteral("No") : keys[c]);
        for (int r = 0; r < rows.size(); ++r) {
            book.table.setCell(0, r + 1, QString::number(r + 1));
            for (const auto &[key, text] : rows[r])
                book.table.setCell(int(keys.indexOf(QString::fromLatin1(key))), r + 1, QString::fromUtf8(text));
        }
        const int last = int(rows.size()) + 1;
        book.table.setCell(0, last, QString::number(last));
        book.table.setCell(int(keys.indexOf(QStringLiteral("wtn"))), last, kTotal);
        book.table.setCell(int(keys.indexOf(QStringLiteral("wmk"))), last, QStringLiteral("NGK"));
        ASSERT_FALSE(writeDepositFile(data.path() + u'/' + kBankBoxFolder + u'/' + name + QStringLiteral(".csv"), book,
                                      DepositWriteContext{QStringLiteral("3.03")})
                         .failed);
    }

    const LedgerTable &table() const { return window->book().table(); }
    QAction *action(const char *id) const { return window->commands().action(QString::fromLatin1(id)); }
    // Cells of one column from row 1 through the last row: the header row is skipped and the
    // closing total row is kept, which is why kTotal ends the expected lists.
    QStringList column(const char *key) const
    {
        const int col = int(keys.indexOf(QString::fromLatin1(key)));
        QStringList out;
        for (int r = 1; r < table().rowCount(); ++r)
            out << table().cell(col, r);
        return out;
    }

    // Chooses the item from the データ menu with the mouse.
    void chooseFromDataMenu(const char *id)
    {
        // The item must be enabled, because a click on a disabled item would do nothing and the
        // test would then fail far from the cause. ASSERT in this void helper only leaves the
        // helper, not the test.
        QAction *item = action(id);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isEnabled()) << id;
        QMenu *menu = nullptr;
        // Finds the top-level menu that holds the action, so the click goes through the real menu
        // like a user's would.
        for (QAction *top : window->menuBar()->actions()) {
            if (top->menu() && top->menu()->actions().contains(item))
                menu = top->menu();
        }
        ASSERT_TRUE(menu) << id;
        window->menuBar()->setActiveAction(menu->menuAction());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        // Clicks the centre of the item's rectangle and then waits for the menu to close. When a
        // responder is installed, the dialog it answers has already run by the time the menu is
        // gone.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QTRY_VERIFY(!menu->isVisible());
    }

    // The next ファイル選択ダイアログ gets `accounts` clicked and, with
    // `banksOnly`, its check box ticked by the keyboard; then OK (or キャンセル).
    void answerFileDialog(QStringList accounts, bool banksOnly = false, bool ok = true)
    {
        // Captures `accounts`, `banksOnly` and `ok` by value, since the responder runs after this
        // function has returned. The responder shows the dialog itself and records the title, the
        // listed names and whether Help is enabled. It then clicks each name in the order given,
        // and returns the dialog's result set by the OK or Cancel click.
        setViewDialogResponder([=, this](QDialog &d) {
            auto *dialog = qobject_cast<LinkedBooksDialog *>(&d);
            EXPECT_TRUE(dialog);
            // Gives up with Rejected when some other dialog arrives, after the EXPECT has recorded
            // the failure.
            if (!dialog)
                return int(QDialog::Rejected);
            dialogTitle = d.windowTitle();
            d.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            QListWidget *list = dialog->list();
            listed.clear();
            for (int i = 0; i < list->count(); ++i)
                listed.append(list->item(i)->text());
            helpEnabled = d.findChild<QPushButton *>(QStringLiteral("HelpButton"))->isEnabled();
            for (const QString &name : accounts) {
                const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
                EXPECT_EQ(found.size(), 1) << qPrintable(name);
                if (!found.isEmpty())
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found[0]).center());
            }
            if (banksOnly) {
                dialog->banksOnlyBox()->setFocus();
                // The check box is focused first, because the Space key only toggles the widget
                // that has focus.
                QTest::keyClick(dialog->banksOnlyBox(), Qt::Key_Space);
            }
            QTest::mouseClick(d.findChild<QPushButton *>(ok ? QStringLiteral("OkButton") : QStringLiteral("CancelButton")),
                              Qt::LeftButton);
            return d.result();
        });
    }

    // Everything a test expects once it leaves a view: the table and title as in the snapshot,
    // Undo3 and Undo4 checked, UndoButton disabled, and neither view action checked.
    void expectLedgerBack()
    {
        EXPECT_TRUE(table() == opened);
        EXPECT_EQ(window->titleBox(), openedTitle);
        EXPECT_TRUE(action("Undo3")->isChecked());
        EXPECT_TRUE(action("Undo4")->isChecked());
        EXPECT_FALSE(action("UndoButton")->isEnabled());
        EXPECT_FALSE(action("KamokuSort")->isChecked());
        EXPECT_FALSE(action("kamokuAll")->isChecked());
    }

    QTemporaryDir program, data;
    QStringList messages, listed;
    QString dialogTitle;
    // Starts true, so EXPECT_FALSE(helpEnabled) also fails if the responder never ran.
    bool helpEnabled = true;
    // Returned for every message box; OK unless a test sets another answer.
    int answer = msgresult::OK;
    std::unique_ptr<MainWindow> window;
    ColumnLists columns;
    QStringList keys;
    LedgerTable opened;
    QString openedTitle;
};

TEST_F(LinkedViewsWindowTest, LinkedSortOverTheChosenBooksAndBack)
{
    // B銀行 is clicked before A銀行, yet the listing below stays in account-file order.
    answerFileDialog({QStringLiteral("B銀行"), QStringLiteral("A銀行")});
    chooseFromDataMenu("KamokuSortGY");
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(dialogTitle, QStringLiteral("ファイル選択ダイアログ"));
    EXPECT_EQ(listed, (QStringList{"A銀行", "B銀行", "C銀行"}));
    EXPECT_FALSE(helpEnabled);
    // The carry-forward rows of the three books leave; each account's rows by
    // date whichever book they come from.
    EXPECT_EQ(column("wtn"), (QStringList{"振込入金", "商品売上", "*** 小計 ***", "航空券", "電車代", "*** 小計 ***",
                                          "贈答品", "*** 小計 ***", kTotal}));
    // Worked subtotal for 売上: 振込入金 2000 + 商品売上 5,000 = 7,000.
    EXPECT_EQ(column("wnk").at(2), QStringLiteral("7,000"));
    // Worked subtotal for 旅費: 航空券 8000 + 電車代 300 = 8,300, on the second 小計 row at index 5.
    EXPECT_EQ(column("wsk").at(5), QStringLiteral("8,300"));
    EXPECT_EQ(column("wmk").at(2), QStringLiteral("KSK"));
    EXPECT_TRUE(action("KamokuSort")->isChecked());
    EXPECT_FALSE(action("Undo3")->isChecked());
    EXPECT_TRUE(action("UndoButton")->isEnabled());
    // The switch to the deposit books is blocked while the view shows.
    if (QAction *deposit = action("Deposit1")) {
        EXPECT_FALSE(deposit->isEnabled());
    }
    // Only from the plain ledger.
    setViewDialogResponder([](QDialog &) {
        ADD_FAILURE() << "no dialog while a view shows";
        return int(QDialog::Rejected);
    });
    action("KamokuAllGY")->trigger();
    EXPECT_TRUE(action("KamokuSort")->isChecked());
    action("Undo3")->trigger();
    expectLedgerBack();
}

TEST_F(LinkedViewsWindowTest, BanksOnlyDropsTheCashEntries)
{
    // The third argument ticks the check box with the keyboard; with it, the cash book's 商品売上 and
    // 電車代 disappear from the groups.
    answerFileDialog({QStringLiteral("A銀行"), QStringLiteral("B銀行")}, true);
    chooseFromDataMenu("KamokuSortGY");
    EXPECT_EQ(column("wtn"),
              (QStringList{"振込入金", "*** 小計 ***", "航空券", "*** 小計 ***", "贈答品", "*** 小計 ***", kTotal}));
    action("UndoButton")->trigger();
    expectLedgerBack();
}

TEST_F(LinkedViewsWindowTest, LinkedTableOverTheCashBookAndTheChosenBooks)
{
    answerFileDialog({QStringLiteral("A銀行"), QStringLiteral("B銀行")});
    chooseFromDataMenu("KamokuAllGY");
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    // One row per account with entries, then a total row with an empty account name.
    EXPECT_EQ(column("wkm"), (QStringList{"売上", "旅費", "交際費", ""}));
    EXPECT_EQ(column("wnk"), (QStringList{"7,000", "", "", "7,000"}));
    // Worked totals: 旅費 is 8000 + 300 = 8,300 and 交際費 is B銀行's 1,500, so the expense total is
    // 9,800. 売上 is 2000 + 5,000 = 7,000 on the income side.
    EXPECT_EQ(column("wsk"), (QStringList{"", "8,300", "1,500", "9,800"}));
    EXPECT_EQ(column("wmd").mid(0, 3), (QStringList{"2026.04.30", "2026.04.30", "2026.04.30"}));
    EXPECT_EQ(window->titleBox(), openedTitle + QStringLiteral("（科目集計表）"));
    EXPECT_TRUE(action("kamokuAll")->isChecked());
    // The window is active again once the dialog has gone.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Ctrl+Z goes to the grid, so the window has to hold focus again for the key to reach it.
    QTest::keyClick(window->grid(), Qt::Key_Z, Qt::ControlModifier);
    expectLedgerBack();
}

TEST_F(LinkedViewsWindowTest, CancelOrAFailedReadLeavesTheLedger)
{
    // Clicks A銀行 and then Cancel, so no view may appear and no message may show.
    answerFileDialog({QStringLiteral("A銀行")}, false, false);
    chooseFromDataMenu("KamokuAllGY");
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_TRUE(table() == opened);
    EXPECT_TRUE(action("Undo4")->isChecked());
    EXPECT_FALSE(action("kamokuAll")->isChecked());

    // A chosen book that has gone: its message, and no view of the others.
    ASSERT_TRUE(QFile::remove(data.path() + QStringLiteral("/BankBox/B銀行.csv")));
    // B銀行 is chosen even though its file was just removed.
    answerFileDialog({QStringLiteral("A銀行"), QStringLiteral("B銀行")});
    chooseFromDataMenu("KamokuSortGY");
    // Exactly one message, for the missing book, and the ledger stays as opened rather than
    // showing A銀行 alone.
    EXPECT_EQ(messages.size(), 1) << qPrintable(messages.join(u'|'));
    EXPECT_TRUE(table() == opened);
    EXPECT_TRUE(action("Undo4")->isChecked());
}

TEST_F(LinkedViewsWindowTest, TheSortOffersToSaveFirstAndTheColumnCountsMustMatch)
{
    // A modified book makes the sort ask to save first. The answer No goes on without saving, and
    // the responder then cancels the dialog without choosing anything.
    window->book().setModified(true);
    answer = msgresult::No;
    answerFileDialog({}, false, false);
    chooseFromDataMenu("KamokuSortGY");
    EXPECT_EQ(messages, QStringList{QStringLiteral("現金出納帳の内容が変更されています。保存しますか？")});
    messages.clear();
    // The table asks nothing before its dialog.
    chooseFromDataMenu("KamokuAllGY");
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));

    ColumnLists deposit = columns;
    // One extra deposit column makes the deposit column count differ from the cash book's.
    deposit.append(60, QStringLiteral("wcn"), QStringLiteral("顧客"));
    ASSERT_EQ(ColumnSettingsFiles(data.path()).write(LedgerKind::Deposit, deposit, ColumnFileContext{}).outcome,
              ColumnWriteResult::Outcome::Written);
    setViewDialogResponder([](QDialog &) {
        ADD_FAILURE() << "no dialog after a refusal";
        return int(QDialog::Rejected);
    });
    // Both commands must refuse with the same message before any dialog; the responder above fails
    // the test if one appears.
    for (const char *id : {"KamokuSortGY", "KamokuAllGY"}) {
        messages.clear();
        chooseFromDataMenu(id);
        EXPECT_EQ(messages, QStringList{QStringLiteral("現金出納帳と預金出納帳の列数が一致しないので使用できません。")})
            << id;
        EXPECT_TRUE(table() == opened);
    }
}

TEST_F(LinkedViewsWindowTest, RefusedWhileADepositBookIsShown)
{
    // Switches the window to the first deposit book; both views are then refused and that book
    // stays shown unchanged.
    action("Deposit1")->trigger();
    ASSERT_EQ(window->book().kind(), LedgerKind::Deposit);
    const LedgerTable deposit = table();
    setViewDialogResponder([](QDialog &) {
        ADD_FAILURE() << "no dialog on a deposit book";
        return int(QDialog::Rejected);
    });
    for (const char *id : {"KamokuSortGY", "KamokuAllGY"}) {
        messages.clear();
        chooseFromDataMenu(id);
        EXPECT_EQ(messages,
                  QStringList{QStringLiteral("預金出納帳では利用できません。現金出納帳画面に変更してからご利用下さい。")})
            << id;
        EXPECT_TRUE(table() == deposit);
        EXPECT_EQ(window->book().kind(), LedgerKind::Deposit);
    }
}

} // namespace
