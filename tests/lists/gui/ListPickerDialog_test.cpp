/*
 * These GoogleTest cases drive a ListPickerDialog through real widget events. Each case builds a
 * CodeList and passes it to setList, calling setSubAccounts first when sub-accounts are in play.
 * It then shows the dialog and waits for it to be exposed before it reads geometry or sends QTest
 * mouse and key events. The checks cover which columns and buttons are visible, which clicks
 * choose a row, what pick() and pickedRowNumber() report, and whether the dialog stays on its
 * screen without a horizontal scroll. Sub-account lists are written with writeListFile into a
 * temporary folder, with each file named after its parent account code.
 */
#include "lists/ListFile.h"
#include "lists/gui/ListPickerDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Three rows with codes 111, 821 and 830. The tests rely on table row 1 being code 821, the only
// account given a sub-account file.
CodeList accounts()
{
    return CodeList(ListKind::Accounts, {ListRow{1, QStringLiteral("111"), QStringLiteral("現金"), QStringLiteral("1"), {}},
                                         ListRow{2, QStringLiteral("821"), QStringLiteral("旅費交通費"), QStringLiteral("1"), {}},
                                         ListRow{3, QStringLiteral("830"), QStringLiteral("通信費"), QStringLiteral("2"), {}}});
}

// With sub-accounts in use, the 細科目を表示 button shows only on an account
// that has a sub-account file, and the cursor follows the mouse.
TEST(ListPickerDialog, SubAccountButtonAndTheCursorFollowingTheMouse)
{
    QTemporaryDir folder;
    // The name min821.txt ties this one-row list to account code 821. The write must succeed
    // before the folder is handed to the picker.
    ASSERT_TRUE(writeListFile(QDir(folder.path()).filePath(QStringLiteral("min821.txt")),
                              {ListRow{1, QStringLiteral("01"), QStringLiteral("電車"), QStringLiteral("1"), {}}}));
    ListPickerDialog picker(ListKind::Accounts);
    picker.setSubAccounts(true, folder.path());
    picker.setList(accounts(), QStringLiteral("kamoku3.kmd"));
    picker.show();
    // Geometry from visualItemRect and the isVisible checks only mean something once the window is
    // really on screen, so every test waits for exposure first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTableWidget *table = picker.table();
    EXPECT_FALSE(table->isColumnHidden(3)) << "the display flag shows with sub-accounts";
    // Row 0 is code 111, which has no sub-account file, so the button must stay hidden there.
    picker.setCursorRow(0);
    EXPECT_FALSE(picker.subAccountButton()->isVisible());
    QTest::mouseMove(table->viewport(), table->visualItemRect(table->item(1, 1)).center());
    EXPECT_EQ(table->currentRow(), 1);
    EXPECT_TRUE(picker.subAccountButton()->isVisible());
    QTest::mouseMove(table->viewport(), table->visualItemRect(table->item(2, 1)).center());
    EXPECT_EQ(table->currentRow(), 2);
    // Moving onto the header leaves the rows. The cursor is expected back on row 1, so the button
    // click that follows opens the sub-accounts of 821.
    QTest::mouseMove(table->horizontalHeader()->viewport(), QPoint(10, 5));
    EXPECT_EQ(table->currentRow(), 1);
    QTest::mouseClick(picker.subAccountButton(), Qt::LeftButton);
    ASSERT_TRUE(picker.showsSubAccounts());
    // The table now holds only the single row from min821.txt. Return picks it, and pick() keeps
    // the parent code 821 with the sub-name. pickedRowNumber() gives 2, the number field of the
    // 821 row.
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_FALSE(picker.usageBox()->isVisible());
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(picker.pick());
    EXPECT_EQ(picker.pick()->code, QStringLiteral("821"));
    EXPECT_EQ(picker.pick()->subName, QStringLiteral("電車"));
    EXPECT_EQ(picker.pickedRowNumber(), 2);
}

// With no setSubAccounts call, column 3 stays hidden even on row 1, which is account 821.
TEST(ListPickerDialog, WithoutSubAccountsTheFlagColumnIsHiddenAndNoButtonShows)
{
    ListPickerDialog picker(ListKind::Accounts);
    picker.setList(accounts(), QStringLiteral("kamoku3.kmd"));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_TRUE(picker.table()->isColumnHidden(3));
    picker.setCursorRow(1);
    EXPECT_FALSE(picker.subAccountButton()->isVisible());
    EXPECT_EQ(picker.table()->horizontalHeaderItem(1)->text(), QStringLiteral("Kｺｰﾄﾞ"));
}

} // namespace

namespace {

// In the description picker a right click chooses as a left click does; in
// the account picker only the left button chooses.
TEST(ListPickerDialog, WhichClicksChooseTable)
{
    // One case per picker kind and mouse button, with whether the click should produce a pick.
    struct Case
    {
        ListKind kind;
        Qt::MouseButton button;
        bool chosen;
    };
    const Case cases[] = {
        {ListKind::Descriptions, Qt::LeftButton, true},
        {ListKind::Descriptions, Qt::RightButton, true},
        {ListKind::Accounts, Qt::LeftButton, true},
        {ListKind::Accounts, Qt::RightButton, false},
    };
    for (const Case &c : cases) {
        ListPickerDialog picker(c.kind);
        // The description list has two rows, so row 1 (code 02) exists as the click target for
        // both kinds, just as 821 does for accounts.
        picker.setList(c.kind == ListKind::Accounts
                           ? accounts()
                           : CodeList(ListKind::Descriptions,
                                      {ListRow{1, QStringLiteral("01"), QStringLiteral("電車代"), {}, {}},
                                       ListRow{2, QStringLiteral("02"), QStringLiteral("切手代"), {}, {}}}),
                       QStringLiteral("list"));
        picker.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        QTableWidget *table = picker.table();
        QTest::mouseClick(table->viewport(), c.button, Qt::NoModifier, table->visualItemRect(table->item(1, 1)).center());
        EXPECT_EQ(picker.pick().has_value(), c.chosen) << int(c.kind) << " " << int(c.button);
        // Checking pick() again avoids dereferencing an empty optional when the expectation above
        // has already failed.
        if (c.chosen && picker.pick()) {
            EXPECT_EQ(picker.pick()->code, c.kind == ListKind::Accounts ? QStringLiteral("821") : QStringLiteral("02"));
        }
    }
}

} // namespace

namespace {

// The description picker shows every column, 科目名 included, without a
// horizontal scroll, even for a long description.
TEST(ListPickerDialog, TheDescriptionPickerShowsTheAccountColumnWithoutScrolling)
{
    ListPickerDialog picker(ListKind::Descriptions);
    picker.setList(CodeList(ListKind::Descriptions,
                            {ListRow{1, QStringLiteral("1"), QStringLiteral("電車代"), QStringLiteral("旅費交通費"), {}},
                             ListRow{2, QStringLiteral("2"),
                                     QStringLiteral("インターネット料金　光回線とプロバイダ　年間契約分"),
                                     QStringLiteral("通信費"), {}}}),
                   QString());
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // A short extra wait lets the layout settle before widths and the scroll range are read.
    QTest::qWait(20);
    QTableWidget *table = picker.table();
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << picker.width() << " " << table->viewport()->width();
    EXPECT_FALSE(table->isColumnHidden(3));
    // The right edge of column 3 in viewport coordinates must fit inside the viewport.
    const int right = table->columnViewportPosition(3) + table->columnWidth(3);
    EXPECT_LE(right, table->viewport()->width());
    // The cast reaches QAbstractItemView's public sizeHintForColumn, because QTableView's override
    // is protected. Column 3 must be at least as wide as its content hint, and the check below
    // does the same for column 2.
    EXPECT_GE(table->columnWidth(3), static_cast<QAbstractItemView *>(table)->sizeHintForColumn(3));
    EXPECT_GE(table->columnWidth(2), static_cast<QAbstractItemView *>(table)->sizeHintForColumn(2));
}

// A picker placed against the screen's right edge stays wholly on the
// screen, also when the sub-accounts and their buttons widen it.
TEST(ListPickerDialog, APickerStaysOnTheScreenWhenItWidens)
{
    QTemporaryDir folder;
    ASSERT_TRUE(writeListFile(QDir(folder.path()).filePath(QStringLiteral("min821.txt")),
                              {ListRow{1, QStringLiteral("01"), QStringLiteral("電車賃　定期券　通勤用　半年分"), QStringLiteral("1"), {}}}));
    ListPickerDialog picker(ListKind::Accounts);
    picker.setSubAccounts(true, folder.path());
    picker.setList(accounts(), QStringLiteral("kamoku3.kmd"));
    const QRect room = picker.screen()->availableGeometry();
    picker.resize(300, 300);
    // Only 60 pixels are left to the right edge, so a 300-wide dialog would overhang unless the
    // picker moves itself back on show.
    picker.move(room.right() - 60, room.top() + 10);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_TRUE(room.contains(picker.frameGeometry())) << picker.frameGeometry().x() << "," << picker.frameGeometry().width();
    picker.setCursorRow(1);
    ASSERT_TRUE(picker.subAccountButton()->isVisible());
    // Opening the sub-accounts with a long sub-name widens the picker, so containment and the lack
    // of a horizontal scroll are checked again.
    QTest::mouseClick(picker.subAccountButton(), Qt::LeftButton);
    ASSERT_TRUE(picker.showsSubAccounts());
    EXPECT_TRUE(room.contains(picker.frameGeometry())) << picker.frameGeometry().x() << "," << picker.frameGeometry().width();
    EXPECT_EQ(picker.table()->horizontalScrollBar()->maximum(), 0);
    // Wider than the screen: as wide as the screen.
    picker.resize(room.width() + 200, 300);
    // A width beyond the screen is expected to be cut down to fit within the available area.
    EXPECT_TRUE(room.contains(picker.frameGeometry())) << picker.frameGeometry().width();
}

} // namespace
