#include "editing/CellCommit.h"
#include "editing/CursorMoves.h"
#include "editing/DividendTax.h"
#include "editing/gui/EditingController.h"
#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "ledger/gui/LedgerFileController.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "lists/ListFile.h"
#include "support/TestStartup.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QLabel>
#include <QSignalSpy>
#include <QToolBar>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};

// A month-day ledger in era years: a carry-forward row of 50,000 and four
// empty rows, opened by the window at start in the own input mode (false)
// or the standard input mode (true). Messages are recorded and answered OK.
class CellEntryTest : public ::testing::TestWithParam<bool>
{
public:
    void SetUp() override
    {
        const QString root = data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        const QString ledgerPath = root + QStringLiteral("/CashBox/入力.gsp");
        GspBook book = newLedger(NewLedgerOptions{});
        book.title = QStringLiteral("現金出納帳");
        book.board.setPageFlag(PageFlag::MonthDayOnly, u'1');
        book.board.setPageFlag(PageFlag::StandardEditing, standard() ? u'1' : u'0');
        book.appendRow({{"wmd", "12.01"}, {"wtn", "前月繰越"}, {"wnk", "50,000"}, {"wzk", "50,000"}, {"wmk", "TKR"}, {"wym", "20261201"}});
        for (int i = 0; i < 4; ++i)
            book.appendRow({});
        shapeLedger(book);
        ASSERT_FALSE(writeGspFile(ledgerPath, book, GspWriteContext{}).failed);
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = ledgerPath;
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);

        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.labelText().remove(u'\r'));
            return msgresult::OK;
        });
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_FALSE(window->book().readError());
        ASSERT_EQ(grid()->inputMode(), standard() ? GridInputMode::StandardMode : GridInputMode::OwnMode);
        ASSERT_EQ(window->yearBox()->currentText(), QStringLiteral("08"));
        window->book().setModified(false);
        messages.clear();
    }

    // Lets a derived fixture change the ledger before it is written.
    virtual void shapeLedger(GspBook &) {}

    void TearDown() override
    {
        window.reset();
        setMessageBoxResponder(nullptr);
    }

    bool standard() const { return GetParam(); }
    LedgerGrid *grid() const { return window->grid(); }
    LedgerTable &table() const { return window->book().table(); }
    int lastRow() const { return table().rowCount() - 1; }
    QAction *action(const char *id) const { return window->commands().action(QLatin1String(id)); }

    void goTo(int col, int row)
    {
        grid()->setFocus();
        grid()->setCurrentCell(col, row);
    }

    // Types the text as a user would: into the grid's own editor, or into the
    // in-place editor that the first key opens. Returns that editor.
    QLineEdit *type(int col, int row, const QString &text)
    {
        goTo(col, row);
        if (!standard()) {
            // The own mode appends to an amount: the user deletes it first.
            for (qsizetype i = table().cell(col, row).size(); i > 0; --i)
                QTest::keyClick(grid(), Qt::Key_Backspace);
            for (QChar c : text) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(grid(), &press);
            }
            return nullptr;
        }
        QTest::keyClick(grid(), text.at(0).toLatin1());
        // Closed editors linger until deleted: take the one that shows.
        QLineEdit *edit = nullptr;
        for (QLineEdit *e : grid()->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                edit = e;
        if (edit)
            QTest::keyClicks(edit, text.mid(1));
        return edit;
    }

    // Presses a key where the user's typing goes.
    void press(QLineEdit *edit, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        if (edit)
            QTest::keyClick(edit, key, mods);
        else
            QTest::keyClick(grid(), key, mods);
    }

    void typeAndEnter(int col, int row, const QString &text) { press(type(col, row, text), Qt::Key_Return); }

    QPoint cursor() const { return QPoint(grid()->currentCol(), grid()->currentRow()); }

    QTemporaryDir program, data;
    QStringList messages;
    std::unique_ptr<MainWindow> window;
    const ColumnMap cols{kKeys};
};

} // namespace

// Enter runs the date grammar in both modes, then moves right; the book is
// modified.
TEST_P(CellEntryTest, EnterCommitsTheDateThroughTheGrammarAndMoves)
{
    typeAndEnter(cols.wmd(), 2, QStringLiteral("1215"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(table().cell(cols.wmd(), 2), QStringLiteral("12.15"));
    EXPECT_EQ(table().cell(cols.wym(), 2), QStringLiteral("20261215"));
    EXPECT_EQ(cursor(), QPoint(cols.wkc(), 2));
    EXPECT_TRUE(window->book().isModified());

    typeAndEnter(cols.wmd(), 3, QStringLiteral("1301"));
    EXPECT_EQ(messages, QStringList{QStringLiteral("年月日が間違っています。")});
    EXPECT_EQ(table().cell(cols.wmd(), 3), QString());
}

// Typed amounts are committed, the balances follow and the book is modified;
// in the standard mode a zero amount empties its cell, in the own mode it
// stays. Receipts typed into row 1 become its carried balance.
TEST_P(CellEntryTest, AmountCommitsRecalculateAndFollowTheMode)
{
    struct Case
    {
        const char *name;
        int col, row;
        const char *typed;
        const char *cell;
        const char *rowBalance;
    };
    const Case cases[] = {
        {"receipts", cols.wnk(), 2, "1200", "1,200", "51,200"},
        {"payments", cols.wsk(), 3, "200", "200", "51,000"},
        {"description", cols.wtn(), 4, "memo", "memo", ""},
        {"zero payments", cols.wsk(), 5, "0", standard() ? "" : "0", ""},
        {"row 1 receipts", cols.wnk(), 1, "80000", "80,000", "80,000"},
    };
    // Payments show zeros, so that only the mode's rule can empty them.
    grid()->setColShowZero(QStringLiteral("0,0,0,0,0,1"));
    for (const Case &c : cases) {
        window->book().setModified(false);
        typeAndEnter(c.col, c.row, QString::fromLatin1(c.typed));
        EXPECT_TRUE(window->book().isModified()) << c.name;
        EXPECT_EQ(table().cell(c.col, c.row), QString::fromLatin1(c.cell)) << c.name;
        EXPECT_EQ(table().cell(cols.wzk(), c.row), QString::fromLatin1(c.rowBalance)) << c.name;
    }
    // Row 1 now carries 80,000: the grand total row's balance follows it.
    EXPECT_EQ(table().cell(cols.wzk(), lastRow()), QStringLiteral("81,000"));
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
}

// Tab and the arrows: the balance column is jumped, the row's input part ends
// at the balance and wraps to column 1 of the next row.
TEST_P(CellEntryTest, TabAndArrowsMoveByTheInputCells)
{
    struct Case
    {
        const char *name;
        QPoint from;
        Qt::Key key;
        QPoint to;
    };
    const Case cases[] = {
        {"right from receipts", {cols.wnk(), 2}, Qt::Key_Right, {cols.wsk(), 2}},
        {"tab from code", {cols.wkc(), 2}, Qt::Key_Tab, {cols.wkm(), 2}},
        {"tab from payments wraps", {cols.wsk(), 2}, Qt::Key_Tab, {cols.wmd(), 3}},
        {"right from payments wraps", {cols.wsk(), 3}, Qt::Key_Right, {cols.wmd(), 4}},
        {"right from row 1 payments to its balance", {cols.wsk(), 1}, Qt::Key_Right, {cols.wzk(), 1}},
        {"left from the mark jumps the balance", {cols.wmk(), 2}, Qt::Key_Left, {cols.wsk(), 2}},
        {"left in column 1 stays", {cols.wmd(), 2}, Qt::Key_Left, {cols.wmd(), 2}},
    };
    for (const Case &c : cases) {
        goTo(c.from.x(), c.from.y());
        QTest::keyClick(grid(), c.key);
        EXPECT_EQ(cursor(), c.to) << c.name;
    }

    // Tab straight out of a typed amount commits it and moves on.
    press(type(cols.wnk(), 3, QStringLiteral("5")), Qt::Key_Tab);
    EXPECT_EQ(table().cell(cols.wnk(), 3), QStringLiteral("5"));
    EXPECT_EQ(table().cell(cols.wzk(), 3), QStringLiteral("50,005"));
    EXPECT_EQ(cursor(), QPoint(cols.wsk(), 3));
    EXPECT_TRUE(window->book().isModified());
}

// The down arrow on the last row adds an empty row before the grand total
// row; Shift+Down does not; at 9,999 rows it is refused with a message.
TEST_P(CellEntryTest, DownOnTheLastRowAddsARowUpToTheLimit)
{
    const int last = lastRow();
    ASSERT_EQ(table().cell(cols.wmk(), last), QStringLiteral("NGK"));
    goTo(cols.wtn(), last);
    QTest::keyClick(grid(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(lastRow(), last);

    goTo(cols.wtn(), last);
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(lastRow(), last + 1);
    EXPECT_EQ(table().cell(cols.wmk(), last + 1), QStringLiteral("NGK"));
    EXPECT_EQ(table().cell(cols.wtn(), last), QString());
    EXPECT_EQ(table().cell(0, last), QString::number(last));
    EXPECT_EQ(table().cell(0, last + 1), QString::number(last + 1));
    EXPECT_EQ(cursor(), QPoint(cols.wtn(), last + 1));
    EXPECT_TRUE(window->book().isModified());
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));

    table().setRowCount(kMaxLedgerRows + 1);
    table().setCell(cols.wtn(), kMaxLedgerRows, QStringLiteral("最後"));
    goTo(cols.wtn(), kMaxLedgerRows);
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(messages, QStringList{kRowLimitMessage});
    EXPECT_EQ(table().rowCount(), kMaxLedgerRows + 1);
    EXPECT_EQ(table().cell(cols.wtn(), kMaxLedgerRows), QStringLiteral("最後"));
}

// Where Enter leaves the cursor under each Enter command (F7, F8, F9 through
// their menu actions), with the mark column hidden and on the last rows.
TEST_P(CellEntryTest, EnterMovesFollowTheEnterCommand)
{
    action("markShow")->trigger(); // hides the mark column (after its advice)
    ASSERT_TRUE(grid()->isColumnHidden(LedgerTableModel::toModelColumn(cols.wmk())));
    messages.clear();
    const int last = lastRow();
    struct Case
    {
        const char *name;
        const char *command;
        QPoint from;
        QPoint to;
        int addedRows;
    };
    const Case cases[] = {
        {"right: receipts to payments", "EnterRight", {cols.wnk(), 2}, {cols.wsk(), 2}, 0},
        {"right: payments wrap", "EnterRight", {cols.wsk(), 2}, {cols.wmd(), 3}, 0},
        {"right: last row stays on it", "EnterRight", {cols.wsk(), last}, {cols.wmd(), last}, 0},
        {"down: one row", "EnterDownBtn", {cols.wtn(), 2}, {cols.wtn(), 3}, 0},
        {"stop: stays", "EnterStop", {cols.wtn(), 2}, {cols.wtn(), 2}, 0},
        {"down: last row adds a row", "EnterDown", {cols.wtn(), last}, {cols.wtn(), last + 1}, 1},
        {"right: second-to-last row adds a row", "EnterRightBtn", {cols.wsk(), last}, {cols.wmd(), last + 1}, 1},
    };
    for (const Case &c : cases) {
        const int rows = table().rowCount();
        action(c.command)->trigger();
        goTo(c.from.x(), c.from.y());
        QTest::keyClick(grid(), Qt::Key_Return);
        EXPECT_EQ(cursor(), c.to) << c.name;
        EXPECT_EQ(table().rowCount(), rows + c.addedRows) << c.name;
    }
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
}


// A committed amount redraws the changed cells without resetting the model
// (the cursor and the view's state stay).
TEST_P(CellEntryTest, ACommitSignalsChangedCellsNotAReset)
{
    QSignalSpy resets(grid()->model(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(grid()->model(), &QAbstractItemModel::dataChanged);
    typeAndEnter(cols.wnk(), 3, QStringLiteral("700"));
    ASSERT_EQ(table().cell(cols.wzk(), 3), QStringLiteral("50,700"));
    EXPECT_EQ(resets.count(), 0);
    EXPECT_GT(changes.count(), 0);
    // The balance cell of row 3 is inside one of the signalled rectangles.
    const QModelIndex balance = grid()->ledgerModel()->indexOf(cols.wzk(), 3);
    bool covered = false;
    for (const QList<QVariant> &args : changes) {
        const QModelIndex tl = args.at(0).toModelIndex(), br = args.at(1).toModelIndex();
        covered = covered || (balance.row() >= tl.row() && balance.row() <= br.row() && balance.column() >= tl.column()
                              && balance.column() <= br.column());
    }
    EXPECT_TRUE(covered);
}

// 先頭行へジャンプ and 最終行へジャンプ from the menu and the tool buttons keep
// the column; the page indicator follows the cursor row by the rows per
// printed page and never divides by zero.
TEST_P(CellEntryTest, JumpsAndThePageIndicator)
{
    auto *pageText = qobject_cast<QLabel *>(window->commands().control(QStringLiteral("PageText")));
    ASSERT_NE(pageText, nullptr);
    window->book().page().pageRowMax = 3; // page 1: rows 1-3, then two rows a page
    const int last = lastRow();
    ASSERT_EQ(last, 6);
    struct Case
    {
        const char *command;
        int row;
        const char *page;
    };
    const Case cases[] = {
        {"eeJump", last, "Page:3"}, {"ffJump", 1, "Page:1"}, {"BottomButton", last, "Page:3"}, {"TopBtn", 1, "Page:1"},
    };
    for (const Case &c : cases) {
        goTo(cols.wtn(), 3);
        action(c.command)->trigger();
        EXPECT_EQ(cursor(), QPoint(cols.wtn(), c.row)) << c.command;
        EXPECT_EQ(pageText->text(), QString::fromLatin1(c.page)) << c.command;
    }
    goTo(cols.wtn(), 4);
    EXPECT_EQ(pageText->text(), QStringLiteral("Page:2"));
    window->book().page().pageRowMax = 1;
    goTo(cols.wtn(), 5);
    EXPECT_EQ(pageText->text(), QStringLiteral("Page:1"));
    window->book().page().PaperKind = 7; // a form of 16 rows
    goTo(cols.wtn(), 6);
    EXPECT_EQ(pageText->text(), QStringLiteral("Page:1"));
}

// The grid style box stores its choice in the settings (0 classic, 1 themed,
// 2 gradient) and gives the focus back to the grid.
TEST_P(CellEntryTest, GridStyleBoxStoresTheStyle)
{
    auto *box = qobject_cast<QComboBox *>(window->commands().control(QStringLiteral("GridStyleBox")));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isEnabled());
    box->setCurrentIndex(2);
    EXPECT_EQ(grid()->drawingStyle(), GridDrawingStyle::Gradient);
    com().changed = false;
    struct Step
    {
        char stored;
        GridDrawingStyle drawn;
        const char *headerStyle;
    };
    const Step steps[] = {{'1', GridDrawingStyle::Themed, "fusion"}, {'0', GridDrawingStyle::Classic, "windows"}};
    for (const Step &step : steps) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(com().comFlag(ComFlag::GridStyle), QChar::fromLatin1(step.stored));
        EXPECT_TRUE(com().changed);
        EXPECT_TRUE(grid()->hasFocus());
        EXPECT_EQ(grid()->drawingStyle(), step.drawn);
        EXPECT_EQ(grid()->horizontalHeader()->style()->name(), QLatin1String(step.headerStyle));
    }
}

// 株式配当金を管理する needs a securities account; with it on, the 配当税
// button shows and inserts the tax rows once, recomputing them on a rerun.
TEST_P(CellEntryTest, DividendManagementAndTaxRows)
{
    const QString confirmation = QStringLiteral("カーソル位置から配当金の税金を自動挿入します。");
    QAction *menu = action("kubHaitou");
    QAction *button = action("ZeiButton");
    // The separator placed before the button follows it.
    const QList<QAction *> bar = window->toolBar2()->actions();
    const qsizetype at = bar.indexOf(button);
    ASSERT_GT(at, 0);
    QAction *separator = bar.at(at - 1);
    ASSERT_TRUE(separator->isSeparator());
    menu->trigger();
    EXPECT_EQ(messages, QStringList{QString(kNoSecuritiesAccountMessage).remove(u'\r')});
    EXPECT_EQ(window->book().pageFlag(PageFlag::Dividends), u'0');
    EXPECT_FALSE(menu->isChecked());
    EXPECT_FALSE(button->isVisible());
    EXPECT_FALSE(separator->isVisible());
    messages.clear();

    window->editing()->setAccountList({{"101", "特定口座", "2"}, {"610", "租税公課", "0"}});
    menu->trigger();
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(window->book().pageFlag(PageFlag::Dividends), u'1');
    EXPECT_TRUE(menu->isChecked());
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(separator->isVisible());

    table().setCell(cols.wkm(), 2, QStringLiteral("特定口座"));
    table().setCell(cols.wnk(), 2, QStringLiteral("10,000"));
    const int rows = table().rowCount();
    for (int run = 0; run < 2; ++run) {
        window->book().setModified(false);
        goTo(cols.wtn(), 4);
        button->trigger();
        EXPECT_EQ(messages, QStringList{confirmation}) << run;
        EXPECT_EQ(table().rowCount(), rows + 1) << run;
        EXPECT_EQ(table().cell(cols.wkc(), 3), QStringLiteral("610")) << run;
        EXPECT_EQ(table().cell(cols.wkm(), 3), QStringLiteral("租税公課")) << run;
        EXPECT_EQ(table().cell(cols.wtn(), 3), QStringLiteral("所得税・住民税")) << run;
        EXPECT_EQ(table().cell(cols.wsk(), 3), QStringLiteral("2,031")) << run;
        EXPECT_EQ(table().cell(cols.wzk(), 3), QStringLiteral("57,969")) << run;
        EXPECT_EQ(cursor(), QPoint(cols.wtn(), 4)) << run;
        EXPECT_TRUE(window->book().isModified()) << run;
        messages.clear();
    }

    menu->trigger();
    EXPECT_EQ(window->book().pageFlag(PageFlag::Dividends), u'0');
    EXPECT_FALSE(menu->isChecked());
    EXPECT_FALSE(button->isVisible());
}

namespace {

// The same ledger with unit price and quantity columns before the amounts.
class QuantityEntryTest : public CellEntryTest
{
public:
    void shapeLedger(GspBook &book) override
    {
        const QStringList keys = {"wno", "wmd", "wkm", "wtn", "wte", "wsr", "wsz", "wnk", "wsk", "wzk", "wmk", "wym"};
        const QStringList titles = {"No", "日付", "科目", "摘要", "単価", "数量", "税込", "入金", "出金", "残高", "マーク", "西暦"};
        LedgerTable rows = book.table;
        const ColumnMap oldCols(book.keys);
        ColumnLists lists;
        for (int i = 0; i < keys.size(); ++i)
            lists.append(80, keys.at(i), titles.at(i));
        book.setColumns(lists);
        const ColumnMap newCols(keys);
        for (int r = 1; r < rows.rowCount(); ++r)
            for (const QString &key : keys)
                if (oldCols.has(key))
                    book.table.setCell(newCols.col(key), r, rows.cell(oldCols.col(key), r));
        GridColumnFormats formats;
        for (const QString &key : {key::wte, key::wsr, key::wsz, key::wnk, key::wsk, key::wzk}) {
            formats.setNumber(newCols.col(key), true);
            formats.setComma(newCols.col(key), key != key::wsr && key != key::wsz);
        }
        // A typed zero quantity stays in its cell (hidden zeros would empty it).
        formats.setShowZero(newCols.wsr(), true);
        book.formats = formats;
    }

    const ColumnMap qcols{QStringList{"wno", "wmd", "wkm", "wtn", "wte", "wsr", "wsz", "wnk", "wsk", "wzk", "wmk", "wym"}};
};

} // namespace

// The tax-included flag: a value above 1 becomes 1; a special row (a mark of
// three characters) keeps the cell empty.
TEST_P(QuantityEntryTest, TaxIncludedFlagIsOneOrEmpty)
{
    struct Case
    {
        int row;
        const char *typed;
        const char *expected;
    };
    const Case cases[] = {{2, "5", "1"}, {3, "1", "1"}, {1, "1", ""}}; // row 1 is the TKR row
    for (const Case &c : cases) {
        typeAndEnter(qcols.wsz(), c.row, QString::fromLatin1(c.typed));
        EXPECT_EQ(table().cell(qcols.wsz(), c.row), QString::fromLatin1(c.expected)) << c.row;
    }
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
}

// The quantity formula after Enter or Tab in the unit price or quantity
// column (or anywhere with page flag 19 on), by the operator and target of
// the settings; a division by a zero quantity is refused with a message.
TEST_P(QuantityEntryTest, EnterOrTabRunsTheFormula)
{
    ASSERT_EQ(window->book().columns().wte(), qcols.wte());
    struct Case
    {
        const char *name;
        int op, output;
        const char *price, *quantity;
        Qt::Key lastKey;
        const char *payments, *receipts;
        bool refused;
    };
    const Case cases[] = {
        {"times into payments", 0, 0, "1200", "3", Qt::Key_Return, "3,600", "", false},
        {"plus into receipts by Tab", 2, 1, "100", "5", Qt::Key_Tab, "", "105", false},
        {"divide by zero", 1, 0, "100", "0", Qt::Key_Return, "", "", true},
    };
    int row = 2;
    for (const Case &c : cases) {
        com().multiMark = quint8(c.op);
        com().calcOutput = quint8(c.output);
        typeAndEnter(qcols.wte(), row, QString::fromLatin1(c.price));
        press(type(qcols.wsr(), row, QString::fromLatin1(c.quantity)), c.lastKey);
        EXPECT_EQ(table().cell(qcols.wsk(), row), QString::fromLatin1(c.payments)) << c.name;
        EXPECT_EQ(table().cell(qcols.wnk(), row), QString::fromLatin1(c.receipts)) << c.name;
        EXPECT_EQ(messages, c.refused ? QStringList{kZeroQuantityMessage} : QStringList()) << c.name;
        messages.clear();
        ++row;
    }
    EXPECT_EQ(table().cell(qcols.wzk(), 2), QStringLiteral("46,400"));

    // With page flag 19 on, Enter in the description recomputes the row.
    window->book().setPageFlag(PageFlag::QuantityTimesPrice, u'1');
    com().multiMark = 0;
    com().calcOutput = 0;
    table().setCell(qcols.wsr(), 2, QStringLiteral("2"));
    typeAndEnter(qcols.wtn(), 2, QStringLiteral("x"));
    EXPECT_EQ(table().cell(qcols.wsk(), 2), QStringLiteral("2,400"));
    EXPECT_EQ(table().cell(qcols.wzk(), 2), QStringLiteral("47,600"));
}

INSTANTIATE_TEST_SUITE_P(InputModes, QuantityEntryTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("Standard") : std::string("Own");
                         });

INSTANTIATE_TEST_SUITE_P(InputModes, CellEntryTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? std::string("Standard") : std::string("Own");
                         });

namespace {

// The ledger with an account list in the data root, for a day typed by keys.
class DayOfEntriesTest : public CellEntryTest
{
public:
    void shapeLedger(GspBook &) override
    {
        QDir(data.path()).mkpath(QStringLiteral("CashCode"));
        ASSERT_TRUE(writeListFile(data.path() + QStringLiteral("/CashCode/kamoku3.kmd"),
                                  {ListRow{1, QStringLiteral("511"), QStringLiteral("売上高"), QStringLiteral("1"), {}},
                                   ListRow{2, QStringLiteral("821"), QStringLiteral("旅費交通費"), QStringLiteral("1"), {}}}));
    }

    // Types at the cursor, wherever the last Enter left it, then presses Enter.
    void typeHereAndEnter(const QString &text)
    {
        const QPoint at = cursor();
        if (!standard() || text.isEmpty()) {
            for (qsizetype i = table().cell(at.x(), at.y()).size(); !standard() && !text.isEmpty() && i > 0; --i)
                QTest::keyClick(grid(), Qt::Key_Backspace);
            for (QChar c : text) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(grid(), &press);
            }
            QTest::keyClick(grid(), Qt::Key_Return);
            return;
        }
        QTest::keyClick(grid(), text.at(0).toLatin1());
        QLineEdit *edit = nullptr;
        for (QLineEdit *e : grid()->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                edit = e;
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, text.mid(1));
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

} // namespace

// A day's entries typed with keys only, Enter moving right: the date grammar,
// the account code lookup, amounts, the running balances, the totals bar and
// the modified flag.
TEST_P(DayOfEntriesTest, ADayOfEntriesTypedByKeys)
{
    goTo(cols.wmd(), 2);
    struct Step
    {
        const char *typed;
        int nextCol, nextRow; // where Enter leaves the cursor
    };
    const Step steps[] = {
        {"1202", cols.wkc(), 2}, {"821", cols.wkm(), 2}, {"", cols.wtn(), 2}, {"bus", cols.wnk(), 2},
        {"", cols.wsk(), 2},     {"1280", 1, 3},         {"1202", cols.wkc(), 3}, {"511", cols.wkm(), 3},
        {"", cols.wtn(), 3},     {"shop", cols.wnk(), 3}, {"30000", cols.wsk(), 3}, {"", 1, 4},
    };
    for (const Step &s : steps) {
        typeHereAndEnter(QString::fromLatin1(s.typed));
        EXPECT_EQ(cursor(), QPoint(s.nextCol, s.nextRow)) << s.typed;
    }
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    const auto row = [&](int r) {
        return QStringList{table().cell(cols.wmd(), r), table().cell(cols.wkc(), r), table().cell(cols.wkm(), r),
                           table().cell(cols.wtn(), r), table().cell(cols.wnk(), r), table().cell(cols.wsk(), r),
                           table().cell(cols.wzk(), r), table().cell(cols.wym(), r)};
    };
    EXPECT_EQ(row(2), (QStringList{"12.02", "821", "旅費交通費", "bus", "", "1,280", "48,720", "20261202"}));
    EXPECT_EQ(row(3), (QStringList{"12.02", "511", "売上高", "shop", "30,000", "", "78,720", "20261202"}));
    // The totals bar: the carried 50,000 plus 30,000 received, 1,280 paid.
    LedgerTable &totals = window->book().totals();
    EXPECT_EQ(totals.cell(cols.wnk(), 1), QStringLiteral("80,000"));
    EXPECT_EQ(totals.cell(cols.wsk(), 1), QStringLiteral("1,280"));
    EXPECT_EQ(totals.cell(cols.wzk(), 1), QStringLiteral("78,720"));
    EXPECT_TRUE(window->book().isModified());
}

INSTANTIATE_TEST_SUITE_P(InputModes, DayOfEntriesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Standard" : "Own"; });

// マークを表示する / 西暦符号を表示する: a column read hidden (width 0 from
// the file) comes back 100 pixels wide; saving stores a hidden column as −1.
TEST_P(CellEntryTest, HiddenColumnsComeBackWithTheirWidthAndAreStoredAsMinusOne)
{
    for (const char *id : {"markShow", "seirekiShow"}) {
        const int col = qstrcmp(id, "markShow") == 0 ? cols.wmk() : cols.wym();
        action(id)->trigger(); // off, after the advice
        EXPECT_TRUE(grid()->isColumnHidden(LedgerTableModel::toModelColumn(col))) << id;
        ASSERT_TRUE(bool(window->files()->saveLedger(LedgerFileController::SaveMode::Silent))) << id;
        const GspReadResult stored = readGspFile(window->book().path(), GspReadContext{});
        ASSERT_TRUE(stored.book.has_value()) << id;
        EXPECT_EQ(stored.book->widths.value(col), QStringLiteral("-1")) << id;

        grid()->setColumnWidthAt(col, 0); // as a ledger read with the column hidden
        action(id)->trigger();
        EXPECT_FALSE(grid()->isColumnHidden(LedgerTableModel::toModelColumn(col))) << id;
        EXPECT_EQ(grid()->columnWidthAt(col), 100) << id;
    }
}

// Down on the last row adds a row also while the user is typing there.
TEST_P(CellEntryTest, DownWhileTypingOnTheLastRowAddsARow)
{
    const int last = lastRow();
    QLineEdit *edit = type(cols.wsk(), last, QStringLiteral("1"));
    EXPECT_EQ(standard(), edit != nullptr);
    press(edit, Qt::Key_Down);
    EXPECT_EQ(lastRow(), last + 1);
    EXPECT_EQ(table().cell(cols.wmk(), last + 1), QStringLiteral("NGK"));
    EXPECT_EQ(cursor(), QPoint(cols.wsk(), last + 1));
}

// The tick of 株式配当金を管理する and the 配当税 button follow page flag 33
// however it changes.
TEST_P(CellEntryTest, DividendControlsFollowThePageFlag)
{
    window->book().setPageFlag(PageFlag::Dividends, u'1');
    EXPECT_TRUE(action("kubHaitou")->isChecked());
    EXPECT_TRUE(action("ZeiButton")->isVisible());
    window->book().setPageFlag(PageFlag::Dividends, u'0');
    EXPECT_FALSE(action("kubHaitou")->isChecked());
    EXPECT_FALSE(action("ZeiButton")->isVisible());
}
