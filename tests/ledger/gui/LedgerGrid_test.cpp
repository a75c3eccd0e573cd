/*
 * Drives a LedgerGrid over an in-memory LedgerTable with synthetic key, input-method and Return
 * events, then reads the table back to check how each column's number settings shape what is
 * typed. GridTest builds a five-entry ledger, gives the grid per-column lists for numbers, commas,
 * decimals and minus, and shows and focuses it so events reach it. Its helpers place the cursor,
 * type one character at a time and read cells. The tests cover own-mode typing, commit signals on
 * Enter and on leaving a cell, caret insert and overwrite, model resets, and standard-mode editing
 * through a QLineEdit. They also cover the header mapping, a TotalsBar that mirrors the ledger's
 * widths and column count, and a comparison of view reads for a short and a long ledger.
 */
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/TotalsBar.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace cashbook;

namespace {

// Columns: 0 No, 1 date, 2 code, 3 account, 4 description, 5 receipts
// (2 decimals), 6 payments, 7 balance (minus allowed).
constexpr int kDesc = 4, kIn = 5, kOut = 6, kBal = 7;

// Row 0 holds the column titles, so n entries need n + 1 rows; makeLedger(5) gives an 8-column,
// 6-row table. Only column 0 is filled, with the entry numbers 1..n.
std::unique_ptr<LedgerTable> makeLedger(int rows)
{
    auto t = std::make_unique<LedgerTable>(8, rows + 1);
    t->setRow(0, {QStringLiteral("No"), QStringLiteral("日付"), QStringLiteral("コード"), QStringLiteral("科目"),
                  QStringLiteral("摘要"), QStringLiteral("入金"), QStringLiteral("出金"), QStringLiteral("残高")});
    // The numbering is written inside a bulk change; TableResetKeepsTheCurrentCell relies on
    // endBulkChange resetting the model.
    t->beginBulkChange();
    for (int r = 1; r <= rows; ++r)
        t->setCell(0, r, QString::number(r));
    t->endBulkChange();
    return t;
}

class GridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table = makeLedger(5);
        grid = std::make_unique<LedgerGrid>(table.get());
        // Each list has seven entries, one per grid column, and grid column i is table column i +
        // 1. Here the fifth, sixth and seventh entries (receipts, payments, balance) are amount
        // columns. All three get commas, only receipts gets 2 decimals, and only balance accepts a
        // minus sign.
        grid->setColNumList(QStringLiteral("0,0,0,0,5,6,7"));
        grid->setColCommaList(QStringLiteral("0,0,0,0,1,1,1"));
        grid->setColDotList(QStringLiteral("0,0,0,0,2,0,0"));
        grid->setColMinusList(QStringLiteral("0,0,0,0,0,0,1"));
        // Showing, activating and focusing the grid lets sendEvent and QTest clicks land on it. It
        // also lets the standard-mode editor take focus.
        grid->resize(900, 300);
        grid->show();
        grid->activateWindow();
        grid->setFocus();
    }

    void at(int col, int row = 1) { grid->setCurrentCell(col, row); }
    // Each character goes out as a KeyPress with key code 0 and the character as its text, so the
    // grid must act on the text alone; no KeyRelease is sent.
    void type(const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(grid.get(), &press);
        }
    }
    // Named keys such as Return, arrows, Insert and Home go through QTest::keyClick, which sends a
    // press and a release.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(grid.get(), k, mods); }
    QString cell(int col, int row = 1) const { return table->cell(col, row); }

    std::unique_ptr<LedgerTable> table;
    std::unique_ptr<LedgerGrid> grid;
};

} // namespace

// Each case types into its own row, so earlier cases cannot leave text behind. For example
// "1234567" in payments becomes "1,234,567", and "15." in receipts with Enter completes to
// "15.00".
TEST_F(GridTest, OwnModeTypingTable)
{
    struct Case
    {
        int col;
        const char16_t *typed;
        bool enter;
        const char16_t *expected;
    };
    const Case cases[] = {
        {kOut, u"1234567", false, u"1,234,567"},
        {kOut, u"98765432101", false, u"98,765,432,101"}, // beyond 32 bits
        {kOut, u"０１２", false, u"12"},                   // full-width digits
        {kIn, u"15.", true, u"15.00"},
        {kIn, u"15.5", true, u"15.50"},
        {kIn, u"1..2", false, u"1.2"}, // second point refused
        {kOut, u"12-", false, u"12"},  // no minus in this column
        {kBal, u"12-", false, u"-12"},
        {kOut, u"0", false, u""},      // zero stays empty unless shown
        {kDesc, u"現金-1.5", false, u"現金-1.5"},
    };
    int row = 1;
    for (const Case &c : cases) {
        // The table starts with 6 rows and there are 10 cases, so the table is grown to hold row
        // `row` before the cursor moves there.
        table->setRowCount(row + 1);
        at(c.col, row);
        type(QString::fromUtf16(c.typed));
        // Enter is pressed only where the completed form is checked; without it "15." would stay
        // "15.", as the next test shows with "1,234.".
        if (c.enter)
            key(Qt::Key_Return);
        EXPECT_EQ(cell(c.col, row), QString::fromUtf16(c.expected)) << QString::fromUtf16(c.typed).toStdString();
        ++row;
    }
}

// While typing, the table and the shown text both follow each keystroke, e.g. "1234." shows
// "1,234.". Enter pads this to "1,234.00", emits cellCommitted once with (column, row) and emits
// enterPressed. It leaves the row unchanged, so moving on is left to the signal's receiver. A
// second Enter with nothing changed commits nothing.
TEST_F(GridTest, EnterCompletesCommitsAndLeavesMovingToOwner)
{
    at(kIn, 2);
    QSignalSpy committed(grid.get(), &LedgerGrid::cellCommitted);
    QSignalSpy entered(grid.get(), &LedgerGrid::enterPressed);
    type(QStringLiteral("1234."));
    EXPECT_EQ(cell(kIn, 2), QStringLiteral("1,234."));
    EXPECT_EQ(grid->shownText(), QStringLiteral("1,234."));
    key(Qt::Key_Return);
    EXPECT_EQ(cell(kIn, 2), QStringLiteral("1,234.00"));
    ASSERT_EQ(committed.count(), 1);
    EXPECT_EQ(committed.at(0).at(0).toInt(), kIn);
    EXPECT_EQ(committed.at(0).at(1).toInt(), 2);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(grid->currentRow(), 2); // Enter does not move by itself
    key(Qt::Key_Return);
    EXPECT_EQ(committed.count(), 1); // nothing new to commit
}

// An arrow key does move the cursor, unlike Enter, and leaving a changed receipts cell pads "7" to
// "7.00" and emits one commit.
TEST_F(GridTest, LeavingAChangedAmountCompletesAndCommits)
{
    at(kIn, 1);
    QSignalSpy committed(grid.get(), &LedgerGrid::cellCommitted);
    type(QStringLiteral("7"));
    key(Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(cell(kIn, 1), QStringLiteral("7.00"));
    EXPECT_EQ(committed.count(), 1);
}

// The caret starts at the end of "abc", so two Lefts put it after "a" and "X" gives "aXbc". Insert
// switches to overwrite and emits insertModeChanged once, so "YZ" replaces "bc". Backspace removes
// the character before the caret. Home leaves the cell for grid column 1 instead of moving the
// caret.
TEST_F(GridTest, TextCellCaretInsertAndOverwrite)
{
    table->setCell(kDesc, 1, QStringLiteral("abc"));
    at(kDesc, 1);
    QSignalSpy modes(grid.get(), &LedgerGrid::insertModeChanged);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    type(QStringLiteral("X"));
    EXPECT_EQ(cell(kDesc), QStringLiteral("aXbc"));
    key(Qt::Key_Insert);
    EXPECT_FALSE(grid->insertMode());
    EXPECT_EQ(modes.count(), 1);
    type(QStringLiteral("YZ"));
    EXPECT_EQ(cell(kDesc), QStringLiteral("aXYZ"));
    key(Qt::Key_Backspace);
    EXPECT_EQ(cell(kDesc), QStringLiteral("aXY"));
    key(Qt::Key_Home);
    EXPECT_EQ(grid->currentCol(), 1); // Home leaves the cell
}

// By default the whole text is selected when the cursor enters a cell, so the first key replaces
// it. After setSelectsAllOnEntry(false) typed text is appended instead.
TEST_F(GridTest, WholeTextSelectedOnEntryIsReplaced)
{
    table->setCell(kDesc, 1, QStringLiteral("old text"));
    at(kDesc, 1);
    type(QStringLiteral("n"));
    EXPECT_EQ(cell(kDesc), QStringLiteral("n"));
    grid->setSelectsAllOnEntry(false);
    table->setCell(kDesc, 2, QStringLiteral("keep"));
    at(kDesc, 2);
    type(QStringLiteral("!"));
    EXPECT_EQ(cell(kDesc, 2), QStringLiteral("keep!"));
}

// An input-method commit string is handled like typed text: full-width digits become ASCII and are
// grouped, giving "1,234".
TEST_F(GridTest, InputMethodCommitsFullWidthDigits)
{
    at(kOut, 1);
    QInputMethodEvent ev(QString(), {});
    ev.setCommitString(QString::fromUtf16(u"１２３４"));
    QApplication::sendEvent(grid.get(), &ev);
    EXPECT_EQ(cell(kOut), QStringLiteral("1,234"));
}

// After the width is forced down to 30, typing wider text must widen the column past the measured
// width of that text.
TEST_F(GridTest, WideTextWidensTheColumn)
{
    at(kDesc, 1);
    grid->setColumnWidthAt(kDesc, 30);
    type(QStringLiteral("a fairly long description"));
    EXPECT_GT(grid->columnWidthAt(kDesc), grid->measureText(QStringLiteral("a fairly long description")));
}

// The table is rewritten between two keystrokes. The next key edits the new "ZZ" and not the
// grid's earlier "ab", so the grid rereads the cell before each edit.
TEST_F(GridTest, OwnerRewriteOfEditedCellIsPickedUp)
{
    at(kDesc, 1);
    type(QStringLiteral("ab"));
    table->setCell(kDesc, 1, QStringLiteral("ZZ"));
    type(QStringLiteral("c"));
    EXPECT_EQ(cell(kDesc), QStringLiteral("ZZc"));
}

// A bulk change to another cell resets the model. The current cell (payments, row 3) stays put and
// the edit in progress goes on from "12" to "123". The grid still reports itself modified.
TEST_F(GridTest, TableResetKeepsTheCurrentCell)
{
    at(kOut, 3);
    type(QStringLiteral("12"));
    table->beginBulkChange();
    table->setCell(kBal, 1, QStringLiteral("5"));
    table->endBulkChange(); // resets the model
    EXPECT_EQ(grid->currentCol(), kOut);
    EXPECT_EQ(grid->currentRow(), 3);
    type(QStringLiteral("3"));
    EXPECT_EQ(cell(kOut, 3), QStringLiteral("123"));
    EXPECT_TRUE(grid->isModified());
}

// In standard mode the first key opens an in-place QLineEdit. The test replaces its text and
// presses Return. Only "1234", "2147483648" (one past the largest signed 32-bit value) and "memo"
// are accepted, hence 3 commits. A negative number or a non-number leaves "old" in place.
TEST_F(GridTest, StandardModeFormatsOnCommit)
{
    grid->setInputMode(GridInputMode::StandardMode);
    QSignalSpy committed(grid.get(), &LedgerGrid::cellCommitted);
    struct Case { int col; const char *typed; const char16_t *expected; };
    const Case cases[] = {
        {kIn, "1234", u"1,234.00"},
        {kOut, "2147483648", u"2,147,483,648"},
        {kOut, "-5", u"old"}, // negative refused: the cell keeps its text
        {kOut, "x", u"old"},
        {kDesc, "memo", u"memo"},
    };
    int row = 1;
    for (const Case &c : cases) {
        table->setCell(c.col, row, QStringLiteral("old"));
        at(c.col, row);
        // The first key opens the in-place editor with the typed character.
        QTest::keyClick(grid.get(), c.typed[0]);
        // The editor is looked up as the focus widget first. If focus did not move, it is looked
        // up as a child of the viewport.
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!edit)
            edit = grid->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr) << c.typed;
        edit->setText(QString::fromLatin1(c.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        QApplication::processEvents(); // the delegate commits on a queued call
        EXPECT_EQ(cell(c.col, row), QString::fromUtf16(c.expected)) << c.typed;
        ++row;
    }
    EXPECT_EQ(committed.count(), 3);
}

// A round trip through standard mode leaves own-mode typing working on the stored text. The digit
// is added to the digits of "1,000" and the result is regrouped as "10,005".
TEST_F(GridTest, SwitchingModesKeepsTheCell)
{
    table->setCell(kOut, 1, QStringLiteral("1,000"));
    at(kOut, 1);
    grid->setInputMode(GridInputMode::StandardMode);
    grid->setInputMode(GridInputMode::OwnMode);
    type(QStringLiteral("5"));
    EXPECT_EQ(cell(kOut), QStringLiteral("10,005"));
}

// The grid model hides table column 0 and row 0, so 8 by 6 becomes 7 by 5. Model column 0 takes
// table column 1's title, and the vertical header shows the entry numbers from table column 0.
// Table cell (5, 4) appears at model (3, 4), and the width of table column 0 is the vertical
// header's width.
TEST_F(GridTest, HeadersShowTitlesAndRowNumbers)
{
    const QAbstractItemModel *m = grid->model();
    EXPECT_EQ(m->columnCount(), 7);
    EXPECT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("日付"));
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("入金"));
    EXPECT_EQ(m->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    table->setCell(kIn, 4, QStringLiteral("9"));
    EXPECT_EQ(m->data(m->index(3, 4)).toString(), QStringLiteral("9"));
    grid->setColumnWidthAt(0, 57);
    EXPECT_EQ(grid->columnWidthAt(0), 57);
    EXPECT_EQ(grid->verticalHeader()->width(), 57);
}

// Capacities are listed per grid column, so receipts gets 10 and description 12. The receipts
// width is the measured width of 11 zeros, one more than its capacity, plus the margin from
// measures().
TEST_F(GridTest, CapacityListSetsColumnWidths)
{
    grid->setColLenList(QStringLiteral("5,4,6,12,10,10,10"));
    const GridMeasures m = grid->measures();
    EXPECT_EQ(grid->columnWidthAt(kIn), grid->measureText(QString(11, QLatin1Char('0'))) + m.margin());
    EXPECT_EQ(grid->columnFormats().capacity(kDesc), 12);
}

namespace {
// Cells and headers the view asks for while it shows a ledger, jumps to its
// last row and scrolls to the middle.
qint64 requestsToShowAndScroll(int rows)
{
    // A fresh table and grid are built each time, so requestCount holds only the reads made while
    // showing, jumping to the last row and scrolling halfway.
    auto table = makeLedger(rows);
    LedgerGrid grid(table.get());
    grid.setColNumList(QStringLiteral("0,0,0,0,5,6,7"));
    grid.resize(800, 500);
    grid.show();
    QApplication::processEvents();
    grid.scrollToBottom();
    grid.setCurrentCell(kOut, rows);
    grid.repaint();
    QApplication::processEvents();
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum() / 2);
    grid.repaint();
    QApplication::processEvents();
    return grid.ledgerModel()->requestCount();
}
} // namespace

TEST(LedgerGridPerformance, LongLedgerIsNotWalkedRowByRow)
{
    // Only the visible rows are read: a 9,999-row ledger costs about what a
    // 60-row one does.
    const qint64 shortLedger = requestsToShowAndScroll(60);
    const qint64 longLedger = requestsToShowAndScroll(9999);
    // The long ledger must cost less than 1.5 times the short one in integer arithmetic. For
    // example, if 60 rows cost 400 requests, 9,999 rows must stay under 600.
    EXPECT_LT(longLedger, shortLedger * 3 / 2) << shortLedger;
}

// The totals table has a title row and one data row, and the bar shows only that data row. Widths
// set on the ledger, column 0 included, appear on the bar. The bar's height is one row plus its
// frame on both sides. Table cell (7, 1) appears at model (0, 6).
TEST(TotalsBar, FollowsTheLedgerColumnsAndShowsOneRow)
{
    auto ledgerTable = makeLedger(3);
    LedgerTable totals(8, 2);
    LedgerGrid ledger(ledgerTable.get());
    ledger.setColNumList(QStringLiteral("0,0,0,0,5,6,7"));
    TotalsBar bar(&totals, &ledger);
    ledger.setColumnWidthAt(kIn, 123);
    ledger.setColumnWidthAt(0, 44);
    EXPECT_EQ(bar.columnWidthAt(kIn), 123);
    EXPECT_EQ(bar.columnWidthAt(0), 44);
    EXPECT_TRUE(bar.isNumberColumn(kIn));
    EXPECT_TRUE(bar.horizontalHeader()->isHidden());
    EXPECT_EQ(bar.height(), bar.rowHeight() + 2 * bar.frameWidth());
    totals.setCell(kBal, 1, QStringLiteral("1,000"));
    EXPECT_EQ(bar.model()->rowCount(), 1);
    EXPECT_EQ(bar.model()->data(bar.model()->index(0, kBal - 1)).toString(), QStringLiteral("1,000"));
}

TEST(TotalsBar, TakesTheLedgersColumnCount)
{
    // A ledger with optional columns puts its amounts beyond the totals
    // table's first columns; the bar must still have a cell under them.
    auto ledgerTable = makeLedger(3);
    LedgerTable totals(8, 2);
    LedgerGrid ledger(ledgerTable.get());
    TotalsBar bar(&totals, &ledger);
    // Changing the ledger's column count resizes the totals table in both directions, to 12 and
    // then down to 9. Table column 11 maps to bar model column 10.
    ledgerTable->setColumnCount(12);
    EXPECT_EQ(totals.columnCount(), 12);
    ledger.setColumnWidthAt(11, 77);
    EXPECT_EQ(bar.columnWidthAt(11), 77);
    totals.setCell(11, 1, QStringLiteral("2,500"));
    EXPECT_EQ(bar.model()->data(bar.model()->index(0, 10)).toString(), QStringLiteral("2,500"));
    ledgerTable->setColumnCount(9);
    EXPECT_EQ(totals.columnCount(), 9);
}
