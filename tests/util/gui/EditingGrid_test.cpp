/*
 * Tests the grid editing delegate and the selected-block helper on a real QTableWidget. Grid
 * connects each delegate hook either to a counter or flag owned by the test or to a fixed rule per
 * column. It fills a 2×3 table with "abc" and opens an editor with F2, so tests can type into the
 * focused QLineEdit. The last test checks that selectedBlock gives the selected range, or the
 * current cell as a one-cell block when nothing is selected.
 */
#include "util/gui/EditingGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

struct Grid
{
    QTableWidget table{2, 3};
    bool overwrite = false;
    int enters = 0;
    int toggles = 0;

    explicit Grid(bool selectAll = true)
    {
        EditingGridDelegate::Hooks hooks;
        hooks.enterPressed = [this] { ++enters; };
        hooks.toggleInsert = [this] { ++toggles; };
        // The hook reads the field on each call, so setting g.overwrite partway through a test
        // affects only later keystrokes.
        hooks.overwrite = [this] { return overwrite; };
        // Column 2 gets no editor, column 1 takes only digits, and column 0 is cut to 4
        // characters; column 1 later holds "abc12", so its 0 does not cap it at 4.
        hooks.editable = [](const QModelIndex &index) { return index.column() != 2; };
        hooks.accepts = [](int column, QChar c) { return column != 1 || c.isDigit(); };
        hooks.maxLength = [](int column) { return column == 0 ? 4 : 0; };
        hooks.selectAllOnEntry = selectAll;
        table.setItemDelegate(new EditingGridDelegate(hooks, &table));
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                table.setItem(r, c, new QTableWidgetItem(QStringLiteral("abc")));
        table.show();
        table.activateWindow();
        // The window must be active so that F2 and typed keys reach the focus widget.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&table));
    }

    QLineEdit *edit(int row, int col)
    {
        table.setFocus();
        table.setCurrentCell(row, col);
        QTest::keyClick(&table, Qt::Key_F2);
        // Gives null when F2 opens no editor, as for column 2 in the third test.
        return qobject_cast<QLineEdit *>(QApplication::focusWidget());
    }
    void typeKeys(QLineEdit *line, const QString &text)
    {
        // Each character goes as its own key event that carries only text, so the column's
        // character rule judges it one at a time.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
};

TEST(EditingGrid, EnterCommitsAndHandsTheMoveToTheWindow)
{
    Grid g;
    QLineEdit *line = g.edit(0, 0);
    ASSERT_TRUE(line);
    // Selecting all makes the typing replace "abc"; of the six digits typed, column 0 keeps
    // "1234".
    line->selectAll();
    g.typeKeys(line, QStringLiteral("123456"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(g.table.item(0, 0)->text(), QStringLiteral("1234")) << "the column's length";
    EXPECT_EQ(g.enters, 1);
}

TEST(EditingGrid, OverwriteReplacesTheCharacterAfterTheCaret)
{
    Grid g;
    QLineEdit *line = g.edit(1, 0);
    ASSERT_TRUE(line);
    // Insert only bumps the toggle counter; the overwrite state the delegate reads is the test's
    // own field, set on the next line.
    QTest::keyClick(line, Qt::Key_Insert);
    EXPECT_EQ(g.toggles, 1);
    g.overwrite = true;
    // The caret sits after 'a' in "abc", so overwrite replaces 'b' and gives "aXc".
    line->setCursorPosition(1);
    g.typeKeys(line, QStringLiteral("X"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(g.table.item(1, 0)->text(), QStringLiteral("aXc"));
}

TEST(EditingGrid, ColumnsRefuseCharactersAndEditingAsTold)
{
    // With selectAllOnEntry off, the caret opens at the end and typed text is appended.
    Grid g(false);
    QLineEdit *line = g.edit(0, 1);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->hasSelectedText()) << "the caret goes to the end";
    // Column 1 drops 'x', so "1" and "2" are appended, giving "abc12".
    g.typeKeys(line, QStringLiteral("1x2"));
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(g.table.item(0, 1)->text(), QStringLiteral("abc12"));
    EXPECT_EQ(g.edit(0, 2), nullptr) << "a cell without an editor";
}

TEST(EditingGrid, TheSelectedBlockOrTheCurrentCell)
{
    QTableWidget table(5, 4);
    table.setCurrentCell(2, 1);
    // The current cell stays at (2,1) with nothing selected, which is the one-cell fallback case.
    table.clearSelection();
    const CellBlock cell = selectedBlock(&table);
    EXPECT_EQ((std::array{cell.top, cell.left, cell.bottom, cell.right}), (std::array{2, 1, 2, 1}));
    table.setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, 2), true);
    const CellBlock block = selectedBlock(&table);
    EXPECT_EQ((std::array{block.top, block.left, block.bottom, block.right}), (std::array{1, 0, 3, 2}));
}

} // namespace
