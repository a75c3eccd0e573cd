/*
 * Drives a shown MainWindow through its view commands and checks each view's rows, title, command
 * ticks and messages, and that leaving a view gives back the opened ledger exactly. The views
 * covered are account, description, text search, date range, all-account and account sort, plus
 * the date order. SetUp writes a ledger, two list files and a settings file into a temporary data
 * folder, then opens the window on them. No modal dialog blocks a test: message boxes go through a
 * responder that records their text and returns `answer`, and view dialogs through answerDialog.
 * List pickers are answered by the polling timer from answerPicker, which must be armed before the
 * command that opens the picker.
 */
#include "analysis/gui/ViewDialogs.h"
#include "layout/FrameRecords.h"
#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "lists/ListFile.h"
#include "lists/gui/ListPickerDialog.h"
#include "support/TestStartup.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// The ten column keys, handed to ColumnMap so that `cols` turns a key such as wtn into the column
// index the table uses.
const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
// Description text of the totals row that ends the table in each expected list below, in both the
// ledger and every view.
const QString kTotal = QStringLiteral("***** 合   計 *****");

// A Western-dated cash book with a carry-forward row, three entries of two
// accounts out of date order, two empty rows and an account list.
class ViewControllerTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Every file goes under the fresh temporary data folder, so each test starts from the same
        // book and lists and leaves nothing behind.
        const QString root = data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        QDir().mkpath(root + QStringLiteral("/CashCode"));
        const QString ledgerPath = root + QStringLiteral("/CashBox/集計.gsp");
        NewLedgerOptions o;
        o.westernDates = true;
        GspBook book = newLedger(o);
        book.title = QStringLiteral("現金出納帳");
        book.board.setPageFlag(PageFlag::Closing, u'1');
        // The carry-forward row has a balance in wzk and the TKR mark in wmk but no account code,
        // so the account views leave it out.
        book.appendRow({{"wmd", "2026.03.01"}, {"wtn", "前月繰越"}, {"wzk", "50,000"}, {"wmk", "TKR"}, {"wym", "20260301"}});
        book.appendRow({{"wmd", "2026.03.02"}, {"wkc", "101"}, {"wkm", "売上"}, {"wtn", "商品売上"}, {"wnk", "1,000"}, {"wym", "20260302"}});
        // This entry (03.05) comes before the 03.03 entry below; the date-order test depends on
        // this row being out of order.
        book.appendRow({{"wmd", "2026.03.05"}, {"wkc", "201"}, {"wkm", "旅費"}, {"wtn", "電車代"}, {"wsk", "300"}, {"wym", "20260305"}});
        book.appendRow({{"wmd", "2026.03.03"}, {"wkc", "101"}, {"wkm", "売上"}, {"wtn", "売上値引"}, {"wsk", "200"}, {"wym", "20260303"}});
        // The two empty rows appear as "" in the expected description lists, just before the
        // totals row.
        book.appendRow({});
        book.appendRow({});
        ASSERT_FALSE(writeGspFile(ledgerPath, book, GspWriteContext{}).failed);
        const QString accounts = root + QStringLiteral("/CashCode/科目.kmd");
        // Account 301 is listed but no ledger row uses it, which AnAccountNoRowUsesIsRefused
        // depends on.
        ASSERT_TRUE(writeListFile(accounts, {ListRow{1, "101", "売上", "1", {}}, ListRow{2, "201", "旅費", "1", {}},
                                             ListRow{3, "301", "交際費", "1", {}}}));
        accountsFile = accounts;
        const QString descriptions = root + QStringLiteral("/CashCode/tekiyou.tkd");
        // The description list's second row is named 売上; the description picker test chooses it
        // and then expects that row's usage to change.
        ASSERT_TRUE(writeListFile(descriptions, {ListRow{1, "1", "電車代", "旅費", {}}, ListRow{2, "2", "売上", "売上", {}}}));
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = ledgerPath;
        c.KamokuName = accounts;
        c.TekiyouName = descriptions;
        // The settings file points the program at this ledger and the two list files; the test
        // stops if it is not written.
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);

        // Installed before the window exists, so messages raised while it opens are caught too.
        // Line breaks are stripped so each expected message is one line. The returned `answer`
        // decides the button the code sees.
        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.labelText().remove(u'\r').remove(u'\n'));
            return answer;
        });
        // Clears the shared settings an earlier test may have left, before the window loads its
        // own from the data folder.
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        window->activateWindow();
        // Ctrl shortcuts only reach an active window, so the tests cannot start until the window
        // is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_FALSE(window->book().readError());
        // Startup messages are dropped so each test sees only the messages its own commands raise.
        messages.clear();
        grid()->setFocus();
        // Snapshot of the table and title as opened; expectLedgerBack compares against these after
        // a view is left.
        opened = table();
        openedTitle = window->titleBox();
    }

    void TearDown() override
    {
        // A poll timer whose picker never opened is still running and captures `this`. It is
        // deleted here so it cannot answer a later test's picker through a dead fixture.
        for (QTimer *poll : qApp->findChildren<QTimer *>(QStringLiteral("pickerPoll")))
            delete poll;
        // The window goes first, while the responders are still set, so any dialog it raises on
        // closing is still answered.
        window.reset();
        setMessageBoxResponder(nullptr);
        setViewDialogResponder(nullptr);
    }

    LedgerGrid *grid() const { return window->grid(); }
    const LedgerTable &table() const { return window->book().table(); }
    QAction *action(const char *id) const { return window->commands().action(QString::fromLatin1(id)); }
    void press(Qt::Key key)
    {
        // Shortcuts reach the window once it is active again after a picker.
        if (!window->isActiveWindow()) {
            window->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }
        // The Ctrl+key click goes to the grid, the widget the window's shortcuts are tested
        // through.
        QTest::keyClick(grid(), key, Qt::ControlModifier);
    }

    QStringList column(int col) const
    {
        QStringList out;
        // Row 0 holds the column headings (the column-sort test reads a heading from it), so the
        // values start at row 1 and include the totals row.
        for (int r = 1; r < table().rowCount(); ++r)
            out << table().cell(col, r);
        return out;
    }
    QStringList descriptions() const { return column(cols.wtn()); }

    // The next dialog of a view gets `texts` (a text, or two dates) and OK.
    void answerDialog(QStringList texts)
    {
        // The responder stays installed for every later view dialog until it is replaced. It
        // returns the dialog's own result, so a dialog that turns down accept() reports Rejected.
        setViewDialogResponder([texts, this](QDialog &d) {
            dialogTitle = d.windowTitle();
            if (auto *search = qobject_cast<SearchTextDialog *>(&d))
                search->setText(texts.value(0));
            else if (auto *dates = qobject_cast<DateRangeDialog *>(&d))
                dates->setTexts(texts.value(0), texts.value(1));
            d.accept();
            return d.result();
        });
    }

    // The next picker that opens gets the row named `name` chosen by Enter
    // (or is cancelled by Escape when no row has it).
    void answerPicker(const QString &name)
    {
        pickerTitle.clear();
        // The picker's modal loop blocks trigger(), so the test can only act from a timer firing
        // inside that loop. It is parented to qApp so TearDown can find any timer left over.
        auto *poll = new QTimer(qApp);
        poll->setObjectName(QStringLiteral("pickerPoll"));
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, name, this] {
            // Until a picker is the active modal widget, each 10 ms tick does nothing and the
            // timer keeps polling.
            auto *picker = qobject_cast<ListPickerDialog *>(QApplication::activeModalWidget());
            if (!picker)
                return;
            // Stopped and deleted on the first picker, so one armed timer answers one picker only.
            poll->stop();
            poll->deleteLater();
            pickerTitle = picker->windowTitle();
            QTableWidget *list = picker->table();
            list->setFocus();
            for (int r = 0; r < list->rowCount(); ++r) {
                // Column 2 holds the row's name. The item can be missing, so it is checked before
                // its text is read. The match becomes the current row and Enter chooses it.
                if (list->item(r, 2) && list->item(r, 2)->text() == name) {
                    list->setCurrentCell(r, 1);
                    QTest::keyClick(list, Qt::Key_Return);
                    return;
                }
            }
            // No row has the name, so Escape closes the picker without a choice.
            QTest::keyClick(list, Qt::Key_Escape);
        });
        poll->start();
    }

    // Leaving the view returns exactly the opened ledger, title and ticks.
    void expectLedgerBack()
    {
        // Compares the whole table, cells and row count, with the snapshot taken in SetUp.
        EXPECT_TRUE(table() == opened);
        EXPECT_EQ(window->titleBox(), openedTitle);
        // In the plain ledger Undo3 and Undo4 are both ticked, and neither UndoButton nor Undo4 is
        // enabled; in a view the tests expect the opposite for Undo4.
        EXPECT_TRUE(action("Undo3")->isChecked());
        EXPECT_TRUE(action("Undo4")->isChecked());
        EXPECT_FALSE(action("UndoButton")->isEnabled());
        EXPECT_FALSE(action("Undo4")->isEnabled());
    }

    QTemporaryDir program, data;
    QStringList messages;
    QString dialogTitle;
    QString pickerTitle;
    QString accountsFile;
    // Returned by the message responder; the save helper resets it to OK before each save.
    int answer = msgresult::OK;
    std::unique_ptr<MainWindow> window;
    const ColumnMap cols{kKeys};
    LedgerTable opened;
    QString openedTitle;
};

TEST_F(ViewControllerTest, AccountSummaryShowsItsRowsAndUndoReturnsTheLedger)
{
    // The ledger as opened, in file order, with the two empty rows and the totals row.
    ASSERT_EQ(descriptions(), (QStringList{"前月繰越", "商品売上", "電車代", "売上値引", "", "", kTotal}));
    // A list editor that runs stays off while a view is shown.
    window->commands().bind(Command::EditAccountList, [](const QString &) {});
    QAction *listEditor = action("MakeKamoku");
    ASSERT_TRUE(listEditor->isEnabled());

    // Armed before the trigger because the picker opens inside trigger() and blocks it.
    answerPicker(QStringLiteral("売上"));
    action("KamokuSerch")->trigger();
    EXPECT_TRUE(pickerTitle.startsWith(QStringLiteral("科目リスト"))) << qPrintable(pickerTitle);
    // Only the two rows with account 101 remain, followed by a fresh totals row.
    EXPECT_EQ(descriptions(), (QStringList{"商品売上", "売上値引", kTotal}));
    // The kept rows are numbered again from 1 in column 0.
    EXPECT_EQ(column(0).mid(0, 2), (QStringList{"1", "2"}));
    EXPECT_EQ(window->titleBox(), QStringLiteral("売上（科目別集計表）"));
    EXPECT_TRUE(action("KamokuSerch")->isChecked());
    EXPECT_FALSE(action("Undo4")->isChecked());
    EXPECT_TRUE(action("Undo4")->isEnabled());
    EXPECT_TRUE(action("UndoButton")->isEnabled());
    EXPECT_FALSE(listEditor->isEnabled());
    // Balances are hidden in this view; the totals row sums the kept rows.
    EXPECT_EQ(table().cell(cols.wnk(), 3), QStringLiteral("1,000"));
    EXPECT_EQ(table().cell(cols.wsk(), 3), QStringLiteral("200"));
    EXPECT_TRUE(messages.isEmpty());
    // The pick counts a use of the chosen account in the list file on disk.
    EXPECT_EQ(readListFile(accountsFile).rows.at(0).usage, QStringLiteral("1"));

    // Another view only starts from the ledger.
    answerDialog({"代"});
    // Ctrl+F is ignored while a view is shown: the rows and the account view's tick stay as they
    // were.
    press(Qt::Key_F);
    EXPECT_EQ(descriptions(), (QStringList{"商品売上", "売上値引", kTotal}));
    EXPECT_TRUE(action("KamokuSerch")->isChecked());

    // Puts the view title into the title frame, adding a frame if the table has none, so the undo
    // can be seen restoring the frame text as well.
    FrameTable &frames = window->book().frames();
    int titleFrame = -1;
    for (int i = 0; i < frames.count && titleFrame < 0; ++i) {
        if (frames[i].wakuKind == wakukind::Title)
            titleFrame = i;
    }
    if (titleFrame < 0) {
        titleFrame = frames.count++;
        frames[titleFrame].wakuKind = wakukind::Title;
    }
    frames[titleFrame].MojiStr = QStringLiteral("売上（科目別集計表）");

    // Ctrl+Z leaves the view and gives back the ledger, the frame text and the list editor.
    press(Qt::Key_Z);
    expectLedgerBack();
    EXPECT_EQ(frames[titleFrame].MojiStr, openedTitle);
    EXPECT_TRUE(listEditor->isEnabled());
    EXPECT_FALSE(action("KamokuSerch")->isChecked());
}

TEST_F(ViewControllerTest, DescriptionSummaryChoosesInThePickerAndCountsTheUse)
{
    answerPicker(QStringLiteral("売上"));
    action("TekiyouSerch")->trigger();
    EXPECT_TRUE(pickerTitle.startsWith(QStringLiteral("摘要リスト"))) << qPrintable(pickerTitle);
    EXPECT_EQ(descriptions(), (QStringList{"商品売上", "売上値引", kTotal}));
    // The description view appends its suffix to the opened title rather than naming the chosen
    // row.
    EXPECT_EQ(window->titleBox(), openedTitle + QStringLiteral("（摘要別集計表）"));
    EXPECT_TRUE(action("TekiyouSerch")->isChecked());
    // The pick counts like any other pick of the picker.
    const ListReadResult read = readListFile(com().TekiyouName);
    ASSERT_EQ(read.rows.size(), 2);
    EXPECT_EQ(read.rows.at(1).usage, QStringLiteral("1"));
    EXPECT_EQ(read.rows.at(0).usage, QString());
    press(Qt::Key_Z);
    expectLedgerBack();

    // Closing the picker without a choice does nothing.
    answerPicker(QStringLiteral("no such row"));
    action("TekiyouSerch")->trigger();
    // The picker did open; only its cancellation left the ledger and ticks unchanged, with no
    // message.
    EXPECT_FALSE(pickerTitle.isEmpty());
    EXPECT_TRUE(table() == opened);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_TRUE(action("Undo4")->isChecked());
    EXPECT_FALSE(action("TekiyouSerch")->isChecked());
}

TEST_F(ViewControllerTest, AnAccountNoRowUsesIsRefused)
{
    // 交際費 is in the account list, but no ledger row uses it, so the view is refused with a message
    // naming it.
    answerPicker(QStringLiteral("交際費"));
    action("KamokuSerch")->trigger();
    EXPECT_EQ(messages, QStringList{"指定された「交際費」はデータ内に存在しません。別な科目を指定して下さい。"});
    EXPECT_TRUE(table() == opened);
    EXPECT_TRUE(action("Undo4")->isChecked());
    EXPECT_FALSE(action("KamokuSerch")->isChecked());
    EXPECT_FALSE(action("UndoButton")->isEnabled());
}

// The book keeps no client names (page flag 27 '0', no client column): both
// client views say where to switch them on instead of doing nothing.
TEST_F(ViewControllerTest, ClientViewsWithoutClientNamesSayWhy)
{
    const QString why = QStringLiteral("《設定．．．詳細設定．．．画面と印刷．．．顧客名を使用する》　にチェックを入れて下さい。");
    // Both client commands are expected to show the same message and leave the ledger and ticks
    // untouched.
    for (const char *id : {"ClientSerch", "ClSerch"}) {
        SCOPED_TRACE(id);
        messages.clear();
        action(id)->trigger();
        EXPECT_EQ(messages, QStringList{why});
        EXPECT_TRUE(table() == opened);
        EXPECT_FALSE(action(id)->isChecked());
        EXPECT_TRUE(action("Undo4")->isChecked());
    }
}

TEST_F(ViewControllerTest, SearchSummaryByCtrlFLeftByTheDataMenu)
{
    // The cursor sits on row 3's description, 電車代, which the search dialog takes as its starting
    // text.
    grid()->setCurrentCell(cols.wtn(), 3);
    setViewDialogResponder([this](QDialog &d) {
        auto *search = qobject_cast<SearchTextDialog *>(&d);
        EXPECT_TRUE(search);
        EXPECT_EQ(search->text(), QStringLiteral("電車代")); // starts from the cursor row's description
        EXPECT_EQ(search->prompt(), QStringLiteral("検索したい文字を入力して下さい。"));
        search->setText(QStringLiteral("代"));
        d.accept();
        return d.result();
    });
    press(Qt::Key_F);
    // Only the row whose description contains 代 is kept, with its own totals row.
    EXPECT_EQ(descriptions(), (QStringList{"電車代", kTotal}));
    EXPECT_EQ(window->titleBox(), openedTitle + QStringLiteral("（摘要検索集計表）"));
    EXPECT_TRUE(action("TSerch")->isChecked());

    // The column commands narrow the view further; one undo returns the ledger.
    grid()->setCurrentCell(cols.wkm(), 1);
    answerDialog({"旅費"});
    action("ColumDelete")->trigger();
    // A search for 旅費 with ColumDelete finds nothing and says so.
    EXPECT_EQ(messages, QStringList{"見つかりませんでした。"});
    answerDialog({"旅"});
    action("ColumSerch")->trigger();
    EXPECT_EQ(descriptions(), (QStringList{"電車代", kTotal}));
    // Each narrowing step appends its own suffix to the title.
    EXPECT_EQ(window->titleBox(), openedTitle + QStringLiteral("（摘要検索集計表）（旅の集計表）"));

    // One Undo4 leaves both narrowing steps and the search view together.
    action("Undo4")->trigger();
    expectLedgerBack();
}

TEST_F(ViewControllerTest, DateSummaryAsksUntilBothDatesAreLongEnough)
{
    int asked = 0;
    // Captured by reference so the test can count calls. The dialog is shown once but accepted
    // three times: the first two accepts are turned down with a message and the dialog stays open.
    setViewDialogResponder([&](QDialog &d) {
        auto *dates = qobject_cast<DateRangeDialog *>(&d);
        EXPECT_TRUE(dates);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("年月日別集計"));
        dates->setTexts(QStringLiteral("2026"), QStringLiteral("20260303"));
        d.accept();
        ++asked;
        // The too-short start date keeps the dialog open, so its result is still Rejected.
        EXPECT_EQ(d.result(), QDialog::Rejected); // still open
        dates->setTexts(QString(), QStringLiteral("20260303"));
        d.accept();
        dates->setTexts(QStringLiteral("20260302"), QStringLiteral("20260303"));
        d.accept();
        return d.result();
    });
    action("ymdSerch")->trigger();
    // One call shows that the dialog kept asking inside a single showing instead of being opened
    // again.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(messages, (QStringList{"開始年月日の文字数が不足しています（６文字入力）", "開始年月日が空白です。"}));
    // The range 20260302 to 20260303 keeps the 03.02 and 03.03 entries and drops those of 03.01
    // and 03.05.
    EXPECT_EQ(descriptions(), (QStringList{"商品売上", "売上値引", kTotal}));
    EXPECT_EQ(window->titleBox(), openedTitle + QStringLiteral("（年月日別集計表）"));
    EXPECT_TRUE(action("ymdSerch")->isChecked());
    action("UndoButton")->trigger();
    expectLedgerBack();
}

TEST_F(ViewControllerTest, EnterInTheFirstDateBoxMovesToTheSecond)
{
    bool shown = false;
    setViewDialogResponder([&](QDialog &d) {
        auto *from = d.findChild<QLineEdit *>(QStringLiteral("FromEdit"));
        auto *to = d.findChild<QLineEdit *>(QStringLiteral("ToEdit"));
        auto *ok = d.findChild<QPushButton *>(QStringLiteral("OkButton"));
        EXPECT_TRUE(from && to && ok);
        if (!from || !to || !ok)
            return int(QDialog::Rejected);
        // The dialog is really shown so that real key clicks go through its focus handling.
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        shown = true;
        from->setFocus();
        // While the first box has the focus, OK is not the default button.
        EXPECT_FALSE(ok->isDefault());
        QTest::keyClicks(from, QStringLiteral("20260302"));
        // Enter in the first box only moves the focus to the second box; it neither closes the
        // dialog nor raises a message.
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
        EXPECT_EQ(d.focusWidget(), to);
        QTest::keyClicks(to, QStringLiteral("20260303"));
        // Enter in the second box accepts the dialog.
        QTest::keyClick(to, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        return d.result();
    });
    action("ymdSerch")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(descriptions(), (QStringList{"商品売上", "売上値引", kTotal}));
    action("UndoButton")->trigger();
    expectLedgerBack();
}

TEST_F(ViewControllerTest, AllAccountSummaryOneRowPerAccount)
{
    action("kamokuAll")->trigger();
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    // One row for each account used, 売上 then 旅費, and a totals row with no account.
    EXPECT_EQ(column(cols.wkm()), (QStringList{"売上", "旅費", ""}));
    // Each account row is dated 2026.03.31 in this month's view.
    EXPECT_EQ(column(cols.wmd()).mid(0, 2), (QStringList{"2026.03.31", "2026.03.31"}));
    // Income: 売上 1,000, 旅費 none, total 1,000. Payments below: 200 + 300 = 500.
    EXPECT_EQ(column(cols.wnk()), (QStringList{"1,000", "", "1,000"}));
    EXPECT_EQ(column(cols.wsk()), (QStringList{"200", "300", "500"}));
    EXPECT_EQ(window->titleBox(), openedTitle + QStringLiteral("（科目集計表）"));
    press(Qt::Key_Z);
    expectLedgerBack();
}

TEST_F(ViewControllerTest, AccountSortByCtrlLWithSubtotals)
{
    // Ctrl+L sorts by account and puts a subtotal row after each account's entries.
    press(Qt::Key_L);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    // The carry-forward and the two empty rows had no account: three leave the view.
    EXPECT_EQ(descriptions(),
              (QStringList{"商品売上", "売上値引", "*** 小計 ***", "電車代", "*** 小計 ***", kTotal}));
    EXPECT_EQ(table().cell(cols.wnk(), 3), QStringLiteral("1,000"));
    EXPECT_EQ(table().cell(cols.wsk(), 3), QStringLiteral("200"));
    // The subtotal row after account 101 carries the KSK mark and the sums of its two rows.
    EXPECT_EQ(table().cell(cols.wmk(), 3), QStringLiteral("KSK"));
    // The balance cell of the first row is empty in this view.
    EXPECT_TRUE(table().cell(cols.wzk(), 1).isEmpty());
    // Row 1 of the view carries the monthly carry-forward code marked as a view.
    EXPECT_EQ(table().cell(cols.wmk(), 1), QStringLiteral("TKRX"));
    EXPECT_TRUE(action("KamokuSort")->isChecked());
    // Undo3 is enabled in the sort view and takes it back on its own.
    EXPECT_TRUE(action("Undo3")->isEnabled());
    action("Undo3")->trigger();
    expectLedgerBack();
}

TEST_F(ViewControllerTest, ColumnSortRefusesTheDescriptionColumn)
{
    // The cursor is on the description column, which the column sort refuses.
    grid()->setCurrentCell(cols.wtn(), 2);
    action("ColumSort")->trigger();
    ASSERT_EQ(messages.size(), 1);
    // The message quotes the column heading, read from row 0 of the table.
    EXPECT_EQ(messages[0], QStringLiteral("「") + table().cell(cols.wtn(), 0) + QStringLiteral("」では使用できません。"));
    EXPECT_TRUE(table() == opened);
    EXPECT_TRUE(action("Undo3")->isChecked());
}

TEST_F(ViewControllerTest, DateOrderChangesTheBookAndOneUndoTakesItBack)
{
    // The last row is the totals row; the sort refuses to start there.
    grid()->setCurrentCell(1, table().rowCount() - 1);
    press(Qt::Key_M);
    EXPECT_EQ(messages, QStringList{"カーソルが最下行では並べ替えができません。カーソルを開始位置まで移動してください。"});
    EXPECT_TRUE(table() == opened);

    messages.clear();
    // Cleared first, so that isModified below shows that the sort itself changed the book.
    window->book().setModified(false);
    grid()->setCurrentCell(1, 1);
    press(Qt::Key_M);
    EXPECT_EQ(messages, QStringList{"カーソル点滅行から下を並べ替えます。"});
    // Rows from the cursor down are ordered by date, so 売上値引 (03.03) now comes before 電車代 (03.05).
    EXPECT_EQ(descriptions(), (QStringList{"前月繰越", "商品売上", "売上値引", "電車代", "", "", kTotal}));
    // The balance is worked out again in the new order: 50,000 + 1,000 − 200 − 300 = 50,500 on row
    // 4.
    EXPECT_EQ(table().cell(cols.wzk(), 4), QStringLiteral("50,500"));
    EXPECT_TRUE(window->book().isModified());
    EXPECT_TRUE(action("Undo3")->isChecked());
    EXPECT_FALSE(action("ymdSort")->isChecked());
    // The date order is the book's own: row 1 gets no view mark.
    EXPECT_EQ(table().cell(cols.wmk(), 1), QStringLiteral("TKR"));
    // Ctrl+Z gives back the order as opened.
    press(Qt::Key_Z);
    EXPECT_TRUE(table() == opened);
}

// Leaving every kind of view gives the same saved file as before it.
TEST_F(ViewControllerTest, LeavingAViewSavesTheBookByteForByte)
{
    // Saves through the file menu with OK as every message answer, then returns the bytes of the
    // book's file on disk.
    auto saved = [this] {
        answer = msgresult::OK;
        action("FileSaveItem")->trigger();
        QFile f(window->book().path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray before = saved();
    // A save that wrote nothing would make the comparisons below prove nothing.
    ASSERT_FALSE(before.isEmpty());
    const struct
    {
        const char *item;
        QStringList texts;
    } views[] = {
        {"KamokuSerch", {"旅費"}}, {"TekiyouSerch", {"売上"}}, {"TSerch", {"代"}},
        {"ymdSerch", {"20260301", "20260331"}}, {"kamokuAll", {}}, {"KamokuSort", {}},
    };
    for (const auto &v : views) {
        answerDialog(v.texts);
        // Only the account and description views open a picker; TSerch and ymdSerch take their
        // texts from the view dialog.
        if (QByteArray(v.item).endsWith("Serch") && QByteArray(v.item) != "ymdSerch"
            && QByteArray(v.item) != "TSerch")
            answerPicker(v.texts.value(0));
        action(v.item)->trigger();
        // While any of these views is shown, Undo3 and Undo4 are not both ticked, so the view
        // really took over.
        EXPECT_FALSE(action("Undo4")->isChecked() && action("Undo3")->isChecked()) << v.item;
        press(Qt::Key_Z);
        // After each view is left the saved file must match the first save byte for byte.
        EXPECT_EQ(saved(), before) << v.item;
    }
}

} // namespace
