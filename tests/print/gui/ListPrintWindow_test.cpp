/*
 * Tests for the list print preview's keyboard handling: with the focus in the page's scroll area,
 * which would normally take these keys for scrolling, the page keys still change pages and the
 * left and right arrows still change parts of a wide matrix. Each test builds a printable list,
 * wraps it in a shared print job and opens a preview window on it.
 */
#include "analysis/AccountMatrix.h"
#include "print/gui/ListPrintWindow.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// An account list of `count` numbered rows in four columns, only the first right aligned; 100 rows
// are enough for the three pages the page key test asserts.
PrintableList accountRows(int count)
{
    PrintableList list;
    list.kind = ListPrintKind::Accounts;
    list.columnTitles = {"  No", " Kｺｰﾄﾞ", "        科目名", "表示"};
    list.rightAligned = {true, false, false, false};
    for (int i = 1; i <= count; ++i)
        list.rows.append({QString::number(i), QString::number(100 + i), QStringLiteral("科目%1").arg(i), "1"});
    return list;
}

// The preview shown and active, with the focus in its scroll area (where a
// click on the page puts it), which would take the page and arrow keys.
void focusScrollArea(ListPrintWindow &preview)
{
    preview.show();
    preview.activateWindow();
    // Waits for the window manager to activate the window; key clicks reach the focus widget only
    // in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    preview.scrollArea()->setFocus();
    QApplication::processEvents();
    // Confirms the scroll area really holds the focus, so the key tests run against the child that
    // would otherwise swallow the keys.
    ASSERT_EQ(QApplication::focusWidget(), preview.scrollArea());
}

} // namespace

TEST(ListPrintWindow, ThePageKeysTurnPagesWhicheverChildHasTheFocus)
{
    // The job is shared and const, so the preview can only read it.
    auto job = std::make_shared<const ListPrintJob>(accountRows(100));
    ASSERT_GE(job->pageCount(), 3);
    ListPrintWindow preview(job, QStringLiteral("科目リストプレビュー"), false);
    focusScrollArea(preview);
    QWidget *scroll = preview.scrollArea();
    QTest::keyClick(scroll, Qt::Key_PageDown);
    // Pages count from 1: PageDown from the first page gives 2.
    EXPECT_EQ(preview.currentPage(), 2);
    QTest::keyClick(scroll, Qt::Key_End);
    EXPECT_EQ(preview.currentPage(), job->pageCount());
    QTest::keyClick(scroll, Qt::Key_PageUp);
    EXPECT_EQ(preview.currentPage(), job->pageCount() - 1);
    QTest::keyClick(scroll, Qt::Key_Home);
    EXPECT_EQ(preview.currentPage(), 1);
    preview.reject();
}

TEST(ListPrintWindow, TheArrowKeysTurnTheMatrixPartsWhicheverChildHasTheFocus)
{
    QList<QStringList> rows{
        {"売上", "1,000", "0", "0", "0", "0", "0", "1,000", "0", "0", "0", "0", "0", "0", "0", "1,000"},
        {"(A)収入金額計", "1,000", "0", "0", "0", "0", "0", "1,000", "0", "0", "0", "0", "0", "0", "0", "1,000"},
    };
    PrintableList list = printableMatrix(matrixColumnTitles(QDate(2026, 4, 1)), rows);
    // Sixteen columns of 90 pixels each, wide enough for the job to split the matrix into the two
    // parts asserted next.
    list.columnWidths = QList<int>(16, 90);
    auto job = std::make_shared<const ListPrintJob>(list);
    ASSERT_EQ(job->partCount(), 2);
    ListPrintWindow preview(job, QStringLiteral("科目別マトリックス表プレビュー"), false);
    focusScrollArea(preview);
    QWidget *scroll = preview.scrollArea();
    QTest::keyClick(scroll, Qt::Key_Right);
    // Right moves to the next part and Left back to the first, even with the focus in the scroll
    // area.
    EXPECT_EQ(preview.currentPart(), 2);
    QTest::keyClick(scroll, Qt::Key_Left);
    EXPECT_EQ(preview.currentPart(), 1);
    preview.reject();
}
