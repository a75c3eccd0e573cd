/*
 * Tests drive the main window's row commands (insert, add, delete, subtotal, copy, cut, paste,
 * undo, continuous column copy, return to the opened rows, the update menu and new-page rows)
 * through their keys, actions and pop-up entries. The fixture writes a ledger file and the
 * settings that name it, installs a responder that records every message and answers with
 * `answer`, then builds the window and waits until it is active. Each test moves the current cell,
 * sends keys to the grid and reads back cell texts, the row-count label and the enabled state of
 * actions. One test builds its own book with a sample layout to check the grey row numbers that
 * end printed pages.
 */
#include "editing/RowOperations.h"
#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "ledger/SampleLayouts.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "support/TestStartup.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Given to ColumnMap, so cols.wtn() and the other calls return the column of that key in this
// order; the page test builds its own ColumnMap from the same list.
const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};

// A monthly-closed cash book in Western dates: the carry-forward row, three
// March entries and four empty rows, opened by the window at start; messages
// are recorded and answered with `answer`.
class RowCommandsTest : public ::testing::Test
{
public:
    // Order matters: the book and the settings naming it by PathName must be on disk before the
    // window is built, because the window opens that book while it is being constructed.
    void SetUp() override
    {
        const QString root = data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        const QString ledgerPath = root + QStringLiteral("/CashBox/行.gsp");
        NewLedgerOptions o;
        o.westernDates = true;
        GspBook book = newLedger(o);
        book.title = QStringLiteral("現金出納帳");
        book.board.setPageFlag(PageFlag::Closing, u'1');
        // Row 1 holds the carry-forward balance 50,000. The amounts below are added when in the
        // wnk column and subtracted when in the wsk column, as the balance check in the copy test
        // shows.
        book.appendRow({{"wmd", "2026.03.01"}, {"wtn", "前月繰越"}, {"wzk", "50,000"}, {"wmk", "TKR"}, {"wym", "20260301"}});
        // A description with a comma and quotes, so the clipboard test can show it copied as
        // stored, without CSV quoting.
        book.appendRow({{"wmd", "2026.03.02"}, {"wtn", "a,b \"c\""}, {"wnk", "1,000"}, {"wym", "20260302"}});
        book.appendRow({{"wmd", "2026.03.03"}, {"wtn", "全角　摘要"}, {"wsk", "300"}, {"wym", "20260303"}});
        book.appendRow({{"wmd", "2026.03.04"}, {"wtn", "d"}, {"wsk", "200"}, {"wym", "20260304"}});
        // Four data rows and four empty rows. The window adds the grand total row, so the opened
        // book has rows 1–9 and the label reads "Max:9".
        for (int i = 0; i < 4; ++i)
            book.appendRow({});
        ASSERT_FALSE(writeGspFile(ledgerPath, book, GspWriteContext{}).failed);
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = ledgerPath;
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);

        // Removing both \r and \n lets a message laid out over several lines be compared with one
        // joined string, as with the row 1 refusal in the first test.
        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.labelText().remove(u'\r').remove(u'\n'));
            return answer;
        });
        // Resets the shared settings returned by com(), so the window does not start from a value
        // left there by an earlier test.
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_FALSE(window->book().readError());
        // Confirms the file was read back with its rows in order before any test relies on row
        // numbers.
        ASSERT_EQ(table().cell(cols.wtn(), 4), QStringLiteral("d"));
        // Messages raised while opening are dropped, so each test sees only its own.
        messages.clear();
        grid()->setFocus();
    }

    void TearDown() override
    {
        window.reset();
        setMessageBoxResponder(nullptr);
    }

    LedgerGrid *grid() const { return window->grid(); }
    const LedgerTable &table() const { return window->book().table(); }
    // Looks up an action by its registry id; tests trigger it or read its enabled and checked
    // state.
    QAction *action(const char *id) const { return window->commands().action(QString::fromLatin1(id)); }
    QString rowCountLabel() const
    {
        // The LineText control shows "Max:" followed by the row count. The cast assumes that
        // control is a QLabel.
        return qobject_cast<QLabel *>(window->commands().control(QStringLiteral("LineText")))->text();
    }

    // Defaults to Ctrl, so press(Qt::Key_Z) is Ctrl+Z; plain keys go to QTest::keyClick with
    // Qt::NoModifier.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(grid(), key, modifiers);
    }

    void at(int col, int row) { grid()->setCurrentCell(col, row); }

    // Selects from column 1 to the last column over rows top..bottom, replacing any earlier
    // selection.
    void selectRows(int top, int bottom)
    {
        QItemSelectionModel *s = grid()->selectionModel();
        const QModelIndex tl = grid()->ledgerModel()->indexOf(1, top);
        const QModelIndex br = grid()->ledgerModel()->indexOf(table().columnCount() - 1, bottom);
        s->select(QItemSelection(tl, br), QItemSelectionModel::ClearAndSelect);
    }

    // Starts at row 1 and runs to the last row, so the list has rowCount − 1 entries and ends with
    // the grand total text.
    QStringList descriptions() const
    {
        QStringList out;
        for (int r = 1; r < table().rowCount(); ++r)
            out << table().cell(cols.wtn(), r);
        return out;
    }

    QTemporaryDir program, data;
    QStringList messages;
    // Returned by the responder for every message; the save-question test sets it to No.
    int answer = msgresult::OK;
    std::unique_ptr<MainWindow> window;
    const ColumnMap cols{kKeys};
};

// Text of the grand total row, which stays the last row; the add test shows that row marked NGK.
const QString kTotal = QStringLiteral("***** 合   計 *****");

} // namespace

TEST_F(RowCommandsTest, InsertAddDeleteAndSubtotalByTheirKeysWithUndo)
{
    // Baseline that each command must come back to after one undo.
    const QStringList opened = descriptions();
    ASSERT_EQ(opened, (QStringList{"前月繰越", "a,b \"c\"", "全角　摘要", "d", "", "", "", "", kTotal}));
    EXPECT_EQ(rowCountLabel(), "Max:9");
    EXPECT_FALSE(action("UndoButton")->isEnabled());

    struct Case
    {
        const char *name;
        Qt::Key key;
        int row;
        QStringList after;
        QString label;
    };
    const QList<Case> cases = {
        {"Ctrl+I", Qt::Key_I, 3, {"前月繰越", "a,b \"c\"", "", "全角　摘要", "d", "", "", "", "", kTotal}, "Max:10"},
        {"Ctrl+D", Qt::Key_D, 2, {"前月繰越", "全角　摘要", "d", "", "", "", "", kTotal}, "Max:8"},
        {"Ctrl+E", Qt::Key_E, 4, {"前月繰越", "a,b \"c\"", "全角　摘要", "*** 小計 ***", "d", "", "", "", "", kTotal},
         "Max:10"},
    };
    for (const Case &c : cases) {
        at(cols.wtn(), c.row);
        press(c.key);
        EXPECT_EQ(descriptions(), c.after) << c.name;
        EXPECT_EQ(rowCountLabel(), c.label) << c.name;
        EXPECT_TRUE(action("UndoButton")->isEnabled()) << c.name;
        // A single Ctrl+Z restores the opened rows and disables the undo button; the second Ctrl+Z
        // must then leave the rows unchanged.
        press(Qt::Key_Z);
        EXPECT_EQ(descriptions(), opened) << c.name;
        EXPECT_EQ(rowCountLabel(), "Max:9") << c.name;
        EXPECT_FALSE(action("UndoButton")->isEnabled()) << c.name;
        press(Qt::Key_Z); // nothing left to undo
        EXPECT_EQ(descriptions(), opened) << c.name;
    }
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));

    // Ctrl+A adds a row before the grand total row.
    at(cols.wtn(), 2);
    // The cursor is on row 2, yet the new row lands at the end. mid(7) reads rows 8–10: rows 8 and
    // 9 are empty and row 10 is the total, which keeps its NGK mark.
    press(Qt::Key_A);
    EXPECT_EQ(descriptions().mid(7), (QStringList{"", "", kTotal}));
    EXPECT_EQ(table().cell(cols.wmk(), table().rowCount() - 1), "NGK");
    EXPECT_EQ(rowCountLabel(), "Max:10");

    // Row 1 carries the previous month forward: it is never deleted.
    at(cols.wtn(), 1);
    // Row 1 is refused with a message and keeps its text.
    press(Qt::Key_D);
    EXPECT_EQ(messages, QStringList{"１行目の繰越行を削除すると計算不良となります。削除できません。"
                                    "真っ白な出納帳を作るには《ファイル．．．新規作成》を選んで下さい。"});
    EXPECT_EQ(table().cell(cols.wtn(), 1), "前月繰越");
}

TEST_F(RowCommandsTest, CopyAndPasteWholeRowsThroughTheClipboard)
{
    // Selecting again after at() keeps rows 2–3 selected for the copy, however setCurrentCell
    // treats the selection.
    selectRows(2, 3);
    at(cols.wmd(), 2);
    selectRows(2, 3);
    press(Qt::Key_C);
    const QString text = QGuiApplication::clipboard()->text();
    // One CRLF-ended line per row, with nine tab-separated fields from wmd to wym. The balances
    // are 50,000 + 1,000 = 51,000 and 51,000 − 300 = 50,700.
    EXPECT_EQ(text, "2026.03.02\t\t\ta,b \"c\"\t1,000\t\t51,000\t\t20260302\r\n"
                    "2026.03.03\t\t\t全角　摘要\t\t300\t50,700\t\t20260303\r\n");

    at(cols.wmd(), 5);
    // Pasting at row 5 inserts the two rows rather than overwriting: rows 5 and 6 hold them and
    // the count goes from 9 to 11. Row 5's balance is 50,500 + 1,000 = 51,500, so row 6's is
    // 51,200.
    press(Qt::Key_V);
    EXPECT_EQ(descriptions().mid(0, 8),
              (QStringList{"前月繰越", "a,b \"c\"", "全角　摘要", "d", "a,b \"c\"", "全角　摘要", "", ""}));
    EXPECT_EQ(table().cell(cols.wnk(), 5), "1,000");
    EXPECT_EQ(rowCountLabel(), "Max:11");
    // The balances follow: 50,000 + 1,000 − 300 − 200 + 1,000 − 300.
    EXPECT_EQ(table().cell(cols.wzk(), 6), "51,200");

    // Undo after a paste.
    press(Qt::Key_Z);
    EXPECT_EQ(descriptions().mid(0, 5), (QStringList{"前月繰越", "a,b \"c\"", "全角　摘要", "d", ""}));
    EXPECT_EQ(rowCountLabel(), "Max:9");

    // Rows from elsewhere come in as cell values: one spreadsheet cell over three selected rows.
    QGuiApplication::clipboard()->setText(QStringLiteral("2,500\n"));
    // With one value on the clipboard, the three selected cells in the wnk column (rows 5–7) are
    // filled and row 8 is left as it was, so the selection limits the fill.
    at(cols.wnk(), 5);
    grid()->selectionModel()->select(
        QItemSelection(grid()->ledgerModel()->indexOf(cols.wnk(), 5), grid()->ledgerModel()->indexOf(cols.wnk(), 7)),
        QItemSelectionModel::ClearAndSelect);
    press(Qt::Key_V);
    EXPECT_EQ(table().cell(cols.wnk(), 5), "2,500");
    EXPECT_EQ(table().cell(cols.wnk(), 7), "2,500");
    EXPECT_EQ(table().cell(cols.wnk(), 8), "");
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));

    // A word among the amounts: refused whole.
    QGuiApplication::clipboard()->setText(QStringLiteral("10\r\nten\r\n"));
    at(cols.wsk(), 5);
    grid()->clearSelection();
    press(Qt::Key_V);
    EXPECT_EQ(messages, QStringList{"数字以外の文字が貼り付けられました。"});
    EXPECT_EQ(table().cell(cols.wsk(), 5), "");
}

TEST_F(RowCommandsTest, CutEmptiesTheCellsAndTypingIsUndoneLikeACommand)
{
    at(cols.wtn(), 4);
    // Cutting a single cell puts its text with a CRLF on the clipboard and empties the cell;
    // Ctrl+Z puts it back.
    press(Qt::Key_X);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "d\r\n");
    EXPECT_EQ(table().cell(cols.wtn(), 4), "");
    press(Qt::Key_Z);
    EXPECT_EQ(table().cell(cols.wtn(), 4), "d");

    // Typed text, committed by Enter, comes back out with one undo.
    at(cols.wtn(), 5);
    for (const char *c : {"x", "y", "z"})
        QTest::keyClick(grid(), c[0]);
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(table().cell(cols.wtn(), 5), "xyz");
    at(cols.wnk(), 5);
    QTest::keyClicks(grid(), QStringLiteral("70"));
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(table().cell(cols.wnk(), 5), "70");
    // Each Enter commit is its own undo step: one Ctrl+Z takes back only the later wnk entry and
    // leaves "xyz".
    press(Qt::Key_Z);
    EXPECT_EQ(table().cell(cols.wnk(), 5), "");
    EXPECT_EQ(table().cell(cols.wtn(), 5), "xyz");
}

TEST_F(RowCommandsTest, ContinuousColumnCopyRunsUntilEsc)
{
    QLabel *label = window->findChild<QLabel *>(QStringLiteral("ColCopyText"));
    ASSERT_NE(label, nullptr);
    at(cols.wtn(), 4);
    // Ctrl+W checks the ColCopy action and shows the mode label. Each Down then copies the cell
    // into the row below: row 4's "d" goes to rows 5 and 6.
    press(Qt::Key_W);
    EXPECT_TRUE(action("ColCopy")->isChecked());
    EXPECT_EQ(label->text(), "【列の連続複写】");
    QTest::keyClick(grid(), Qt::Key_Down, Qt::NoModifier);
    QTest::keyClick(grid(), Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(table().cell(cols.wtn(), 5), "d");
    EXPECT_EQ(table().cell(cols.wtn(), 6), "d");
    QTest::keyClick(grid(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(action("ColCopy")->isChecked());
    EXPECT_EQ(label->text(), "");
    // After Esc, Down only moves the cursor, so row 7 stays empty.
    QTest::keyClick(grid(), Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(table().cell(cols.wtn(), 7), "");
    // One undo takes the whole run back.
    press(Qt::Key_Z);
    EXPECT_EQ(table().cell(cols.wtn(), 5), "");
    EXPECT_EQ(table().cell(cols.wtn(), 6), "");
}

TEST_F(RowCommandsTest, BackToTheOpenedRowsAfterTheSaveQuestion)
{
    at(cols.wtn(), 2);
    // Two deletes at row 2 remove rows 2 and 3, so row 2 now holds "d".
    press(Qt::Key_D);
    press(Qt::Key_D);
    ASSERT_EQ(descriptions().mid(0, 2), (QStringList{"前月繰越", "d"}));
    answer = msgresult::No;
    // Ctrl+B asks the save question. Answered No, the window shows the rows as they were opened,
    // with nothing saved.
    press(Qt::Key_B);
    EXPECT_EQ(messages, QStringList{"現金出納帳の内容が変更されています。保存しますか？"});
    EXPECT_EQ(descriptions(), (QStringList{"前月繰越", "a,b \"c\"", "全角　摘要", "d", "", "", "", "", kTotal}));
    EXPECT_EQ(rowCountLabel(), "Max:9");
    // The file may hold edits saved since the opening: the screen counts as unsaved.
    EXPECT_TRUE(window->book().isModified());
}

// The row-number column widens with the row count ("5" and the count).
TEST_F(RowCommandsTest, TheRowNumberColumnWidensWithTheRowCount)
{
    const int before = window->grid()->columnWidthAt(0);
    // The row count is set on the table directly, so the signal is emitted by hand for the grid to
    // resize.
    window->book().table().setRowCount(1001);
    Q_EMIT window->book().rowCountChanged(1001);
    const QFontMetrics fm = window->grid()->fontMetrics();
    // For 1001 table rows the measured text is "51000", and the expected width is its advance plus
    // 8 pixels.
    EXPECT_EQ(window->grid()->columnWidthAt(0), fm.horizontalAdvance(QStringLiteral("51000")) + 8);
    EXPECT_GT(window->grid()->columnWidthAt(0), before);
}

TEST_F(RowCommandsTest, TheUpdateMenuFollowsTheClosingPeriodAndMakesPeriodRows)
{
    QMenu *update = window->commandSurface()->menu(QStringLiteral("UpdateMenu"));
    // Emitting aboutToShow runs the menu's enabling step without opening the menu. With the
    // Closing flag at '1', the monthly items are on and nKurikosi and hiGoukei are off.
    Q_EMIT update->aboutToShow();
    EXPECT_TRUE(action("tukiGoukei")->isEnabled());
    EXPECT_TRUE(action("mTransfer")->isEnabled());
    EXPECT_TRUE(action("MakeNewpage")->isEnabled());
    EXPECT_FALSE(action("nKurikosi")->isEnabled());
    EXPECT_FALSE(action("hiGoukei")->isEnabled());

    at(cols.wtn(), 5);
    // Run at row 5, the first empty row, tukiGoukei marks row 5 TGK, dated the last day of March,
    // and row 6 TRK.
    action("tukiGoukei")->trigger();
    EXPECT_EQ(table().cell(cols.wmk(), 5), "TGK");
    EXPECT_EQ(table().cell(cols.wmd(), 5), "2026.03.31");
    EXPECT_EQ(table().cell(cols.wmk(), 6), "TRK");
    // Row 1's empty receipts take its balance, so the month's receipts count it.
    EXPECT_EQ(messages, QStringList{"１行目の収入金額 を自動作成しました。これが無いと月次累計が正しく計算されません。"});
    EXPECT_EQ(table().cell(cols.wnk(), 1), "50,000");
    // Row 5 totals the month: receipts 50,000 (now in row 1) + 1,000 = 51,000, and payments 300 +
    // 200 = 500.
    EXPECT_EQ(table().cell(cols.wnk(), 5), "51,000");
    EXPECT_EQ(table().cell(cols.wsk(), 5), "500");
    press(Qt::Key_Z);
    EXPECT_EQ(table().cell(cols.wmk(), 5), "");

    // With the flag at '0', the enabled items swap: nKurikosi turns on and the monthly items turn
    // off.
    window->book().setPageFlag(PageFlag::Closing, u'0');
    Q_EMIT update->aboutToShow();
    EXPECT_TRUE(action("nKurikosi")->isEnabled());
    EXPECT_FALSE(action("tukiGoukei")->isEnabled());
    EXPECT_FALSE(action("MakeNewpage")->isEnabled());
}

TEST_F(RowCommandsTest, ThePopUpAndTheToolbarButtonShareTheCommands)
{
    at(cols.wtn(), 3);
    action("PopInsertLine")->trigger();
    EXPECT_EQ(table().cell(cols.wtn(), 3), "");
    EXPECT_EQ(rowCountLabel(), "Max:10");
    // Undo is possible, but the データ menu's items belong to the sorted and summary views.
    window->commands().refreshAvailability();
    EXPECT_TRUE(action("Undo1")->isEnabled());
    EXPECT_TRUE(action("PopUndo")->isEnabled());
    EXPECT_FALSE(action("Undo3")->isEnabled());
    EXPECT_FALSE(action("Undo4")->isEnabled());
    // The toolbar button undoes the pop-up insert and then turns Undo1 off again.
    action("UndoButton")->trigger();
    EXPECT_EQ(table().cell(cols.wtn(), 3), "全角　摘要");
    EXPECT_EQ(rowCountLabel(), "Max:9");
    EXPECT_FALSE(action("Undo1")->isEnabled());

    // The pop-up add works like Ctrl+A: one more row, with the NGK total row still last.
    action("PopAddLine")->trigger();
    EXPECT_EQ(rowCountLabel(), "Max:10");
    EXPECT_EQ(table().cell(cols.wmk(), table().rowCount() - 1), "NGK");
}

TEST_F(RowCommandsTest, TypingInTheStandardEditorIsUndoneToo)
{
    // In standard mode the first key opens a line editor inside the viewport. The loop below takes
    // the last visible one to type the rest.
    grid()->setInputMode(GridInputMode::StandardMode);
    at(cols.wtn(), 4);
    QTest::keyClick(grid(), 'q');
    QLineEdit *edit = nullptr;
    for (QLineEdit *e : grid()->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            edit = e;
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("rs"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter commits "qrs" as a single step, so one Ctrl+Z restores "d".
    ASSERT_EQ(table().cell(cols.wtn(), 4), "qrs");
    press(Qt::Key_Z);
    EXPECT_EQ(table().cell(cols.wtn(), 4), "d");
}

// 次月の新ページを作成 takes the rows per page from the layout's main table when
// the book has none stored: the grey row numbers that end printed pages
// follow at once, not only after the book is opened again.
TEST(RowCommandsPages, TheGreyPageEndRowNumbersFollowANewRowsPerPage)
{
    QTemporaryDir program, data;
    const QString root = data.path();
    QDir().mkpath(root + QStringLiteral("/CashBox"));
    const QString ledgerPath = root + QStringLiteral("/CashBox/頁.gsp");
    NewLedgerOptions o;
    o.westernDates = true;
    GspBook book = newLedger(o);
    book.title = QStringLiteral("現金出納帳");
    book.board.setPageFlag(PageFlag::Closing, u'1');
    // Zero means the book has no rows per page stored, so no grey rows are expected until
    // MakeNewpage takes the value from the layout's main frame.
    book.board.pageRowMax = 0;
    // Adds a layout whose main frame supplies the rows per page; the assertion below checks that a
    // main frame exists.
    addSampleLayout(book.frames, book.title, 794, 1123, SampleLayoutStyle::Plain);
    ASSERT_GE(book.frames.mainFrame, 0);
    book.appendRow({{"wmd", "2026.03.01"}, {"wtn", "前月繰越"}, {"wzk", "50,000"}, {"wmk", "TKR"}, {"wym", "20260301"}});
    book.appendRow({{"wmd", "2026.03.02"}, {"wtn", "売上"}, {"wnk", "1,000"}, {"wym", "20260302"}});
    for (int i = 0; i < 3; ++i)
        book.appendRow({});
    ASSERT_FALSE(writeGspFile(ledgerPath, book, GspWriteContext{}).failed);
    const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
    ComSettings c = ComSettings::defaults(ctx);
    c.PathName = ledgerPath;
    ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);
    setMessageBoxResponder([](MessageDialog &) { return msgresult::OK; });
    com() = ComSettings();
    auto window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
    window->show();
    ASSERT_FALSE(window->book().readError());
    LedgerTableModel *model = window->grid()->ledgerModel();
    // Collects the table rows whose vertical header background is gray, turning each model row
    // into a table row.
    const auto greyRows = [&] {
        QList<int> rows;
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->headerData(r, Qt::Vertical, Qt::BackgroundRole).value<QColor>() == QColor(Qt::gray))
                rows.append(LedgerTableModel::toTableRow(r));
        return rows;
    };
    EXPECT_TRUE(greyRows().isEmpty());

    window->grid()->setCurrentCell(ColumnMap(kKeys).wtn(), 3);
    window->commands().action(QStringLiteral("MakeNewpage"))->trigger();
    const int perPage = window->book().page().pageRowMax;
    ASSERT_GE(perPage, 2);
    // The page's last row repeats as the next page's first: rows N, 2N-1, ...
    QList<int> expected;
    // For example, with 30 rows a page the expected grey rows would be 30, 59, 88, and so on, up
    // to the row count.
    for (int r = perPage; r < window->book().table().rowCount(); r += perPage - 1)
        expected.append(r);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(greyRows(), expected);
    // Cleared so that destroying the window finds no unsaved changes; the responder is then
    // removed like in the fixture's TearDown.
    window->book().setModified(false);
    setMessageBoxResponder(nullptr);
}
