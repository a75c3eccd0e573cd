#include "ledger/Book.h"
#include "ledger/GspFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "support/TestStartup.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace cashbook;

namespace {

const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};

// A month-day ledger (page flag 16 '1') in era years with one dated row and
// empty rows below, opened by the window at start; messages are recorded.
class DateEntryTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        const QString root = data.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        const QString ledgerPath = root + QStringLiteral("/CashBox/月日.gsp");
        GspBook book = newLedger(NewLedgerOptions{});
        book.title = QStringLiteral("現金出納帳");
        book.board.setPageFlag(PageFlag::MonthDayOnly, u'1');
        book.appendRow({{"wmd", "12.01"}, {"wtn", "前月繰越"}, {"wnk", "50,000"}, {"wzk", "50,000"}, {"wmk", "TKR"}, {"wym", "20261201"}});
        for (int i = 0; i < 4; ++i)
            book.appendRow({});
        ASSERT_FALSE(writeGspFile(ledgerPath, book, GspWriteContext{}).failed);
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = ledgerPath;
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);

        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.labelText().remove(u'\r')); // line breaks left out
            return msgresult::OK;
        });
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_FALSE(window->book().readError());
        ASSERT_EQ(window->book().table().cell(cols.wmd(), 1), QStringLiteral("12.01"));
        ASSERT_EQ(window->yearBox()->currentText(), QStringLiteral("08"));
        messages.clear();
    }

    void TearDown() override
    {
        window.reset();
        setMessageBoxResponder(nullptr);
    }

    LedgerGrid *grid() const { return window->grid(); }
    const LedgerTable &table() const { return window->book().table(); }

    // Types into a cell without committing it.
    void typeInto(int col, int row, const QString &text)
    {
        grid()->setFocus();
        grid()->setCurrentCell(col, row);
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(grid(), &press);
        }
    }

    QPoint cellCentre(int col, int row) const
    {
        const QModelIndex index = grid()->model()->index(LedgerTableModel::toModelRow(row),
                                                         LedgerTableModel::toModelColumn(col));
        return grid()->visualRect(index).center();
    }

    QTemporaryDir program, data;
    QStringList messages;
    std::unique_ptr<MainWindow> window;
    const ColumnMap cols{kKeys};
};

} // namespace

// Leaving a date cell by the arrow key or a mouse click keeps the typed text
// as it is, without the date grammar and without a message; Enter on it then
// runs the grammar, which refuses month 13 and empties the cell.
TEST_F(DateEntryTest, OnlyEnterCommitsADateThroughTheGrammar)
{
    struct Case
    {
        const char *name;
        std::function<void(DateEntryTest &, int row)> leave;
    };
    const Case cases[] = {
        {"right arrow", [](DateEntryTest &t, int) { QTest::keyClick(t.grid(), Qt::Key_Right); }},
        {"mouse click",
         [](DateEntryTest &t, int row) {
             QTest::mouseClick(t.grid()->viewport(), Qt::LeftButton, Qt::NoModifier, t.cellCentre(t.cols.wtn(), row));
         }},
    };
    int row = 2;
    for (const Case &c : cases) {
        typeInto(cols.wmd(), row, QStringLiteral("1301"));
        c.leave(*this, row);
        EXPECT_NE(grid()->currentCol(), cols.wmd()) << c.name;
        EXPECT_EQ(table().cell(cols.wmd(), row), QStringLiteral("1301")) << c.name;
        EXPECT_EQ(table().cell(cols.wym(), row), QString()) << c.name;
        EXPECT_TRUE(messages.isEmpty()) << c.name << qPrintable(messages.join(u'|'));

        // Back on the cell, Enter runs the grammar: 08 + 1301 is month 13.
        grid()->setCurrentCell(cols.wmd(), row);
        QTest::keyClick(grid(), Qt::Key_Return);
        EXPECT_EQ(messages, QStringList{QStringLiteral("年月日が間違っています。")}) << c.name;
        EXPECT_EQ(table().cell(cols.wmd(), row), QString()) << c.name;
        EXPECT_EQ(table().cell(cols.wym(), row), QString()) << c.name;
        messages.clear();
        ++row;
    }

    // A valid month and day with Enter becomes the month-day form with the
    // year of the year box in its year code.
    typeInto(cols.wmd(), row, QStringLiteral("1215"));
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    EXPECT_EQ(table().cell(cols.wmd(), row), QStringLiteral("12.15"));
    EXPECT_EQ(table().cell(cols.wym(), row), QStringLiteral("20261215"));
}
