/*
 * Drives a main window by key presses to check code entry in the ledger grid: a code typed into a
 * code column is looked up in a list file and the matching title is written beside it, and the
 * other way round. The fixture writes the list files and a ledger into a temporary data directory
 * and opens that ledger in a MainWindow. It also records the label text of every message box and
 * answers it with `answer`. Each test types through type(), then reads the book's table and the
 * recorded messages.
 */
#include "ledger/Book.h"
#include "ledger/ColumnMapping.h"
#include "ledger/GspFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "lists/ListFile.h"
#include "support/TestStartup.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"
#include "startup/gui/StartupController.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// A ledger with sub-account and description code columns next to the account
// cells, an account list with 111 普通預金 (with two sub-accounts in
// min111.txt) and 821 旅費交通費, and a description list.
class CodeEntryTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // List files go under CashCode and the ledger under CashBox, both in the data directory
        // that the window is started with.
        QDir root(data.path());
        root.mkpath(QStringLiteral("CashBox"));
        root.mkpath(QStringLiteral("CashCode"));
        ASSERT_TRUE(writeListFile(root.filePath(QStringLiteral("CashCode/kamoku3.kmd")),
                                  {ListRow{1, QStringLiteral("111"), QStringLiteral("普通預金"), QStringLiteral("1"), {}},
                                   ListRow{2, QStringLiteral("821"), QStringLiteral("旅費交通費"), QStringLiteral("1"), {}}}));
        // min111.txt holds the sub-account list for account 111 only. Account 821 gets no such
        // file, and the last part of the first test relies on that.
        ASSERT_TRUE(writeListFile(root.filePath(QStringLiteral("CashCode/min111.txt")),
                                  {ListRow{1, QStringLiteral("1"), QStringLiteral("みずほ"), QStringLiteral("1"), {}},
                                   ListRow{2, QStringLiteral("2"), QStringLiteral("ゆうちょ"), QStringLiteral("1"), {}}}));
        // The fourth field of each description row is an account title. The Shift+Enter test uses
        // it to fill wkc and wkm for the picked description.
        ASSERT_TRUE(writeListFile(root.filePath(QStringLiteral("CashCode/tekiyou.tkd")),
                                  {ListRow{1, QStringLiteral("05"), QStringLiteral("電車代"), QStringLiteral("旅費交通費"), {}},
                                   ListRow{2, QStringLiteral("06"), QStringLiteral("バス代"), QStringLiteral("旅費交通費"), {}}}));
        GspBook book = newLedger(NewLedgerOptions{});
        ColumnLists lists = book.columnLists();
        // skc, skm and wtc go in right after wkm, in that order. `at` moves on by one each round,
        // and every parallel list gets an entry at the same index so all the lists keep the same
        // length.
        int at = int(lists.codeList.indexOf(QStringLiteral("wkm"))) + 1;
        for (const char *k : {"skc", "skm", "wtc"}) {
            lists.codeList.insert(at, QString::fromLatin1(k));
            lists.colList.insert(at, QStringLiteral("60"));
            lists.itemList.insert(at, QString::fromLatin1(k));
            lists.prtList.insert(at, QStringLiteral("1"));
            lists.colorList.insert(at, QStringLiteral("clWhite"));
            lists.dumyList2.insert(at, QStringLiteral("clWhite"));
            // The number formats move with their columns, as the column insert moves them.
            book.formats = rearrangeColumnFormats(book.formats, ColumnMapping::insertion(int(lists.codeList.size()) - 1, at));
            ++at;
        }
        book.setColumns(lists);
        // Both sub-account page flags are set to '1' in the book before it is written, so the
        // window opens with them on.
        book.board.setPageFlag(PageFlag::SubAccountTitle, u'1');
        book.board.setPageFlag(PageFlag::SubAccountCode, u'1');
        book.appendRow({{QStringLiteral("wmd"), QStringLiteral("04.01")}, {QStringLiteral("wym"), QStringLiteral("20260401")}});
        // The empty rows give the tests blank rows to type into.
        for (int i = 0; i < 4; ++i)
            book.appendRow({});
        const QString path = root.filePath(QStringLiteral("CashBox/補助.gsp"));
        ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);

        // The responder returns `answer`, so a test chooses OK or Cancel by setting it before the
        // command that asks.
        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.messageLayout().labelText);
            return answer;
        });
        // PathName is set again after the window is built, so it names this ledger whatever
        // startup left in the settings.
        com() = ComSettings();
        com().PathName = path;
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), data.path()));
        com().PathName = path;
        window->show();
        // Key events sent before the window is exposed could miss the grid.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_EQ(window->book().path(), path);
        // A positive skc index shows that the inserted columns reached the opened book.
        ASSERT_GT(cols().skc(), 0);
        // Messages raised during startup are dropped, so each test sees only its own.
        messages.clear();
    }

    void TearDown() override
    {
        // Both modified flags are cleared before closing. The responder is removed only after the
        // window is destroyed, so a message raised while closing is still answered.
        window->book().setModified(false);
        com().changed = false;
        window->startup()->closeWithoutQuestions();
        window.reset();
        setMessageBoxResponder(nullptr);
    }

    const ColumnMap &cols() const { return window->book().columns(); }
    QString cell(int col, int row) const { return window->book().table().cell(col, row); }
    // Selects the cell, types the ASCII text, then presses Return with the given modifiers. The
    // Return commits the entry, and the lookup runs on that commit.
    void type(int col, int row, const QString &text, Qt::KeyboardModifiers enterModifiers = Qt::NoModifier)
    {
        LedgerGrid *grid = window->grid();
        grid->setFocus();
        grid->setCurrentCell(col, row);
        QTest::keyClicks(grid, text);
        QTest::keyClick(grid, Qt::Key_Return, enterModifiers);
    }

    QTemporaryDir program, data;
    QStringList messages;
    int answer = msgresult::OK;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(CodeEntryTest, SubAccountCodesAreLookedUpInTheListOfTheRowsAccount)
{
    // 111 in wkc gives 普通預金 in wkm. skc is then looked up in min111.txt, the list of that row's
    // account, so 2 gives ゆうちょ. Typing 1 into an empty skm picks by number and fills both skc and
    // skm.
    type(cols().wkc(), 2, QStringLiteral("111"));
    EXPECT_EQ(cell(cols().wkm(), 2), QStringLiteral("普通預金"));
    type(cols().skc(), 2, QStringLiteral("2"));
    EXPECT_EQ(cell(cols().skm(), 2), QStringLiteral("ゆうちょ"));
    window->book().table().setCell(cols().skm(), 2, QString()); // the user clears the title first
    type(cols().skm(), 2, QStringLiteral("1"));
    EXPECT_EQ(cell(cols().skc(), 2), QStringLiteral("1"));
    EXPECT_EQ(cell(cols().skm(), 2), QStringLiteral("みずほ"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_TRUE(window->book().isModified());

    // No account code in the row: the account code column is named.
    type(cols().skc(), 3, QStringLiteral("1"));
    // The message begins with the column number of wkc, so it changes if columns are inserted
    // before wkc.
    EXPECT_EQ(messages, QStringList{QString::number(cols().wkc()) + QStringLiteral("列目の科目コードが空白です。")});
    EXPECT_EQ(cell(cols().skc(), 3), QString());
    messages.clear();

    // An account without a sub-account file.
    type(cols().wkc(), 4, QStringLiteral("821"));
    type(cols().skc(), 4, QStringLiteral("1"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("見つかりません。")});
    EXPECT_EQ(cell(cols().skc(), 4), QString());
    EXPECT_EQ(cell(cols().skm(), 4), QString());
}

TEST_F(CodeEntryTest, ShiftEnterInTheDescriptionPicksByNumberAndStays)
{
    // The 2 is taken as a row number in tekiyou.tkd, giving バス代 and code 06. The row's account
    // title 旅費交通費 is then matched in kamoku3.kmd, which fills wkc with 821.
    type(cols().wtn(), 2, QStringLiteral("2"), Qt::ShiftModifier);
    EXPECT_EQ(cell(cols().wtn(), 2), QStringLiteral("バス代"));
    EXPECT_EQ(cell(cols().wtc(), 2), QStringLiteral("06"));
    EXPECT_EQ(cell(cols().wkc(), 2), QStringLiteral("821"));
    EXPECT_EQ(cell(cols().wkm(), 2), QStringLiteral("旅費交通費"));
    // The cursor stays where Shift+Enter was pressed.
    EXPECT_EQ(window->grid()->currentCol(), cols().wtn());
    EXPECT_EQ(window->grid()->currentRow(), 2);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
}

TEST_F(CodeEntryTest, AccountCodesAreFilledFromTitlesAfterTheQuestion)
{
    LedgerTable &table = window->book().table();
    // Row 2 has only a title, and row 3 has a title with a code, 999, that does not match it.
    // Together they cover both filling an empty code and replacing a wrong one.
    table.setCell(cols().wkm(), 2, QStringLiteral("旅費交通費"));
    table.setCell(cols().wkm(), 3, QStringLiteral("普通預金"));
    table.setCell(cols().wkc(), 3, QStringLiteral("999"));
    // The flag is cleared so the Cancel step can show that nothing was changed.
    window->book().setModified(false);

    answer = msgresult::Cancel;
    window->commands().action(QStringLiteral("KamokuAuto"))->trigger();
    EXPECT_EQ(messages, QStringList{QStringLiteral("科目コードを自動入力し、正しいコードに変更します。")});
    EXPECT_EQ(cell(cols().wkc(), 2), QString());
    EXPECT_FALSE(window->book().isModified());

    // With OK, the empty code becomes 821 and 999 becomes 111, the code of the row's title.
    answer = msgresult::OK;
    window->commands().action(QStringLiteral("KamokuAuto"))->trigger();
    EXPECT_EQ(cell(cols().wkc(), 2), QStringLiteral("821"));
    EXPECT_EQ(cell(cols().wkc(), 3), QStringLiteral("111"));
    EXPECT_TRUE(window->book().isModified());
}
