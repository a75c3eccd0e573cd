/*
 * Drives the main window over a real ledger file to check cell backgrounds. It covers the marked
 * 預済 row, even rows, a column colour, grey row numbers at page ends and the fill of the totals
 * bar. SetUp writes the ledger, and a settings file naming it, into a temporary data root, then
 * starts MainWindow from that root, so every test sees the colours as read from disk. Table rows
 * and columns are turned into model coordinates through LedgerTableModel's static helpers before
 * any index is built.
 */
#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/TotalsBar.h"
#include "support/TestStartup.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"

#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
// Each stored value holds the QColor's red, green and blue bytes in reverse order.
const QColor kDepositedBlue(0x30, 0x60, 0xF0); // stored as 0xF06030
const QColor kEvenYellow(0xFF, 0xFF, 0xC0);    // stored as 0xC0FFFF
const QColor kWtnColumnGreen(0xC0, 0xF0, 0xC0); // stored as 0xC0F0C0 = 12644544

// A ledger with row colours on, a blue 預済 row, yellow even rows, a green
// description column and three rows per printed page.
class CellColoursTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        const QString root = data.path();
        // The ledger lives under CashBox inside the data root, and the settings written below
        // point PathName at it.
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        const QString ledgerPath = root + QStringLiteral("/CashBox/色.gsp");
        GspBook book = newLedger(NewLedgerOptions{});
        book.title = QStringLiteral("現金出納帳");
        book.board.setPageFlag(PageFlag::RowColoursOnScreen, u'1');
        book.board.selLineColor[7] = 0xF06030;
        book.board.selLineColor[11] = 0xC0FFFF;
        book.board.pageRowMax = 3;
        book.colors[4] = QString::number(0xC0F0C0);
        book.appendRow({{"wmd", "12.01"}, {"wtn", "前月繰越"}, {"wnk", "50,000"}, {"wzk", "50,000"}, {"wmk", "TKR"},
                        {"wym", "20261201"}});
        book.appendRow({{"wmd", "12.02"}, {"wtn", "預入"}, {"wsk", "10,000"}, {"wmk", "預済"}, {"wym", "20261202"}});
        book.appendRow({{"wmd", "12.03"}, {"wtn", "文具"}, {"wsk", "500"}, {"wym", "20261203"}});
        // Blank rows extend the table past the third entry, so even rows and later page ends can
        // be checked.
        for (int i = 0; i < 4; ++i)
            book.appendRow({});
        ASSERT_FALSE(writeGspFile(ledgerPath, book, GspWriteContext{}).failed);
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = ledgerPath;
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);
        // Any message box during startup is answered OK at once, so the test never waits on a
        // dialog.
        setMessageBoxResponder([](MessageDialog &) { return msgresult::OK; });
        // Clears the settings held by com(), so the window takes them from the file just written
        // and not from an earlier test.
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_FALSE(window->book().readError());
        // Entries start at table row 1, so the mark on the second appended row sits in row 2.
        ASSERT_EQ(window->book().table().cell(cols.wmk(), 2), QStringLiteral("預済"));
    }

    void TearDown() override
    {
        // The window goes first, while the responder can still answer any box it raises as it
        // closes.
        window.reset();
        setMessageBoxResponder(nullptr);
    }

    LedgerTableModel *model() const { return window->grid()->ledgerModel(); }
    QVariant background(int col, int row) const
    {
        return model()->index(LedgerTableModel::toModelRow(row), LedgerTableModel::toModelColumn(col))
            .data(Qt::BackgroundRole);
    }

    QTemporaryDir program, data;
    std::unique_ptr<MainWindow> window;
    // Built from kKeys, so the test assumes the new ledger keeps this key order.
    const ColumnMap cols{kKeys};
};

} // namespace

TEST_F(CellColoursTest, RowsAreColouredByKindEvenRowAndColumn)
{
    struct Case
    {
        const char *what;
        int col, row;
        QVariant colour;
    };
    const Case cases[] = {
        {"odd plain row: no fill", cols.wmd(), 1, QVariant()},
        {"odd plain row in the green column", cols.wtn(), 3, kWtnColumnGreen},
        {"預済 row is blue in every column", cols.wmd(), 2, kDepositedBlue},
        {"預済 row is blue over the column colour", cols.wtn(), 2, kDepositedBlue},
        {"even plain row is yellow", cols.wsk(), 4, kEvenYellow},
    };
    // An invalid QVariant means the model gives no background at all for that cell.
    for (const Case &c : cases)
        EXPECT_EQ(background(c.col, c.row), c.colour) << c.what;

    // With three rows per printed page, rows 3 and 5 end pages: their numbers are grey.
    QHeaderView *rows = window->grid()->verticalHeader();
    const auto rowNumberFill = [&](int row) {
        return model()->headerData(LedgerTableModel::toModelRow(row), Qt::Vertical, Qt::BackgroundRole);
    };
    EXPECT_EQ(rowNumberFill(3), QColor(Qt::gray));
    EXPECT_EQ(rowNumberFill(5), QColor(Qt::gray));
    EXPECT_FALSE(rowNumberFill(2).isValid());
    EXPECT_FALSE(rowNumberFill(4).isValid());
    ASSERT_NE(rows, nullptr);

    // What the user sees: the middle of the 預済 row's payments cell is blue.
    const QModelIndex cell = model()->index(LedgerTableModel::toModelRow(2), LedgerTableModel::toModelColumn(cols.wmd()));
    const QRect rect = window->grid()->visualRect(cell);
    const QImage shot = window->grid()->viewport()->grab().toImage();
    // The sample point is a few pixels in from the cell's top-right corner, inside the drawn fill.
    EXPECT_EQ(QColor(shot.pixel(rect.right() - 3, rect.top() + 2)), kDepositedBlue);
}

TEST_F(CellColoursTest, ChangingAMarkRepaintsTheWholeRowAndSwitchingTheFlagOffClearsRowColours)
{
    QSignalSpy changed(model(), &QAbstractItemModel::dataChanged);
    window->book().table().setCell(cols.wmk(), 3, QStringLiteral("預済"));
    ASSERT_FALSE(changed.isEmpty());
    // The last dataChanged runs from table column 1 to wym, so a new mark repaints every cell that
    // can take the row colour.
    const QModelIndex from = changed.last().at(0).toModelIndex(), to = changed.last().at(1).toModelIndex();
    EXPECT_EQ(LedgerTableModel::tableColumn(from), 1);
    EXPECT_EQ(LedgerTableModel::tableColumn(to), cols.wym());
    EXPECT_EQ(background(cols.wnk(), 3), kDepositedBlue);

    window->book().setPageFlag(PageFlag::RowColoursOnScreen, u'0');
    // Switching the flag off drops the row fill at once; only the column colour survives.
    EXPECT_EQ(background(cols.wnk(), 3), QVariant());
    EXPECT_EQ(background(cols.wtn(), 2), kWtnColumnGreen); // column colours stay
}

TEST_F(CellColoursTest, TheTotalsBarFillsTheDescriptionToBalanceColumns)
{
    LedgerTableModel *totals = window->totalsBar()->ledgerModel();
    // The totals bar keeps its own model, so its row 0 is checked through that model's indexes.
    const auto fill = [&](int col) { return totals->index(0, LedgerTableModel::toModelColumn(col)).data(Qt::BackgroundRole); };
    EXPECT_FALSE(fill(cols.wkm()).isValid());
    for (int col : {cols.wtn(), cols.wnk(), cols.wsk(), cols.wzk()})
        EXPECT_TRUE(fill(col).isValid()) << col;
    EXPECT_FALSE(fill(cols.wmk()).isValid());
}
