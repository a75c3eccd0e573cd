/*
 * Exercises Book's single-level undo. A snapshot taken before a change lets undo() restore the
 * table once, and a newer snapshot replaces an older one unless undo is held back. Opening another
 * ledger or changing the column keys drops the snapshot. Other tests check that
 * undoAvailableChanged fires only when availability changes, and that restoreOpenedRows() brings
 * back the rows as they were at open. SmallBook builds the starting book in memory; writeLedger
 * builds it as a .gsp file.
 */
#include "ledger/Book.h"

#include "ledger/ColumnKeys.h"
#include "ledger/GspFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace cashbook;

namespace {

// A book with the default columns and rows 1..n holding "r<n>" descriptions.
struct SmallBook
{
    Book book;
    // showEmpty() sets up the default columns first, so wtn() and wnk() resolve before rows are
    // filled. Row r gets "r<r>" and r × 100; row 3 holds "r3" and 300.
    SmallBook(int rows = 6)
    {
        book.showEmpty(10000, 8);
        LedgerTable &t = book.table();
        t.setRowCount(rows + 1);
        for (int r = 1; r <= rows; ++r) {
            t.setCell(0, r, QString::number(r));
            t.setCell(book.columns().wtn(), r, QStringLiteral("r%1").arg(r));
            t.setCell(book.columns().wnk(), r, QString::number(r * 100));
        }
    }
    // Reads the description of rows 1..n, so a test can tell which state undo restored.
    QStringList descriptions() const
    {
        QStringList out;
        for (int r = 1; r < book.table().rowCount(); ++r)
            out << book.table().cell(book.columns().wtn(), r);
        return out;
    }
};

// The file is named after the description, so calls in one directory need distinct descriptions; a
// write failure is recorded without stopping the caller.
QString writeLedger(const QTemporaryDir &dir, const QString &description)
{
    NewLedgerOptions o;
    o.westernDates = true;
    GspBook b = newLedger(o);
    b.appendRow({{key::wmd, "2024.04.01"}, {key::wtn, description}, {key::wym, "20240401"}});
    const QString path = dir.filePath(description + QStringLiteral(".gsp"));
    EXPECT_FALSE(writeGspFile(path, b, GspWriteContext{}).failed);
    return path;
}

} // namespace

// For each command, the snapshot is taken from c.from and the table must differ after the change.
// One undo must bring back the exact table, leave the book modified and use up the snapshot. A
// second undo must fail with an empty message.
TEST(BookUndo, EachCommandIsUndoneOnceAndExactly)
{
    struct Case
    {
        const char *name;
        int from;
        std::function<void(LedgerTable &)> change;
    };
    const QList<Case> cases = {
        {"two rows inserted at 3", 3, [](LedgerTable &t) { t.insertRows(3, 2); }},
        {"rows 2..4 deleted", 2, [](LedgerTable &t) { t.removeRows(2, 3); }},
        {"cells typed over", 4, [](LedgerTable &t) { t.setCell(4, 5, "x"); t.setCell(5, 6, "9"); }},
        {"every row replaced by a summary", 1,
         [](LedgerTable &t) {
             LedgerTable summary(t.columnCount(), 3);
             summary.setRow(0, t.row(0));
             summary.setCell(4, 1, "集計");
             summary.setCell(4, 2, "***** 合   計 *****");
             t.replaceContents(std::move(summary));
         }},
        {"rows appended by a long summary", 1, [](LedgerTable &t) { t.setRowCount(40); t.setCell(4, 39, "y"); }},
    };
    for (const Case &c : cases) {
        SmallBook b;
        const LedgerTable before = b.book.table();
        b.book.takeUndoSnapshot(c.from);
        ASSERT_TRUE(b.book.canUndo()) << c.name;
        c.change(b.book.table());
        ASSERT_NE(b.book.table(), before) << c.name;
        const Result first = b.book.undo();
        EXPECT_TRUE(first.succeeded()) << c.name;
        EXPECT_EQ(b.book.table(), before) << c.name;
        EXPECT_TRUE(b.book.isModified()) << c.name;
        EXPECT_FALSE(b.book.canUndo()) << c.name;
        // The second undo has nothing left and changes nothing.
        b.book.table().setCell(4, 1, "after");
        const LedgerTable afterFirst = b.book.table();
        const Result second = b.book.undo();
        EXPECT_TRUE(second.failed()) << c.name;
        EXPECT_TRUE(second.message().isEmpty()) << c.name;
        EXPECT_EQ(b.book.table(), afterFirst) << c.name;
    }
}

// Only the newest snapshot counts: undo returns to the state with "first" typed in row 1, not to
// the original "r1".
TEST(BookUndo, ANewSnapshotReplacesTheOldOneUnlessHeldBack)
{
    SmallBook b;
    b.book.takeUndoSnapshot(1);
    b.book.table().setCell(4, 1, "first");
    b.book.takeUndoSnapshot(1);
    b.book.table().setCell(4, 2, "second");
    ASSERT_TRUE(b.book.undo().succeeded());
    EXPECT_EQ(b.descriptions().mid(0, 2), (QStringList{"first", "r2"}));

    // A view holds the ledger under it: later snapshots do not replace it.
    b.book.takeUndoSnapshot(1);
    // While held back, the snapshot taken just before survives the later takeUndoSnapshot. Undo
    // therefore brings back all six rows despite the cut to one row, and it also releases the
    // hold.
    b.book.setUndoHeldBack(true);
    b.book.table().setRowCount(2);
    b.book.takeUndoSnapshot(1);
    b.book.table().setCell(4, 1, "view");
    ASSERT_TRUE(b.book.undo().succeeded());
    EXPECT_EQ(b.descriptions(), (QStringList{"first", "r2", "r3", "r4", "r5", "r6"}));
    EXPECT_FALSE(b.book.undoHeldBack());
}

TEST(BookUndo, TellsWhenUndoBecomesPossibleOrNot)
{
    SmallBook b;
    QList<bool> told;
    // Notices are recorded in the order they are emitted.
    QObject::connect(&b.book, &Book::undoAvailableChanged, [&told](bool on) { told << on; });
    b.book.takeUndoSnapshot(1);
    b.book.takeUndoSnapshot(2); // still possible: nothing new to tell
    (void)b.book.undo();
    // Only two notices are expected: the first snapshot turns undo on, and it goes off once. The
    // second snapshot and the extra clearUndo add nothing.
    b.book.clearUndo();
    EXPECT_EQ(told, (QList<bool>{true, false}));
}

TEST(BookUndo, ARefusedOpenKeepsTheSnapshotAndAnOpenedLedgerDropsIt)
{
    QTemporaryDir dir;
    SmallBook b;
    const LedgerTable before = b.book.table();
    b.book.takeUndoSnapshot(1);
    b.book.table().removeRows(1, 3);

    // A damaged file is refused: the book and its snapshot stay.
    const QString damaged = dir.filePath(QStringLiteral("damaged.gsp"));
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a cash book\r\n");
    f.close();
    BookOpenDetails details;
    // The refused open leaves the table with three rows removed and keeps the snapshot, so undo
    // still returns all six rows.
    EXPECT_TRUE(b.book.open(damaged, GspReadContext{}, details).failed());
    EXPECT_TRUE(b.book.canUndo());
    ASSERT_TRUE(b.book.undo().succeeded());
    EXPECT_EQ(b.book.table(), before);

    // Another ledger on screen: rows of the previous one are never put into it.
    b.book.takeUndoSnapshot(1);
    ASSERT_TRUE(b.book.open(writeLedger(dir, QStringLiteral("other")), GspReadContext{}, details).succeeded());
    EXPECT_FALSE(b.book.canUndo());
    const LedgerTable opened = b.book.table();
    EXPECT_TRUE(b.book.undo().failed());
    EXPECT_EQ(b.book.table(), opened);
}

TEST(BookUndo, ChangedColumnKeysDropTheSnapshotAndOtherLayoutsKeepIt)
{
    SmallBook b;
    b.book.takeUndoSnapshot(1);
    // Passing back the same keys with the same second argument keeps the snapshot.
    b.book.setColumnLists(b.book.columnLists(), 8); // same keys
    EXPECT_TRUE(b.book.canUndo());
    ColumnLists lists = b.book.columnLists();
    // Index 2 is removed from every parallel list so they stay aligned. replaceColumnsByKey then
    // sees changed keys and drops the snapshot.
    for (QStringList *list : {&lists.colList, &lists.codeList, &lists.itemList, &lists.prtList, &lists.colorList,
                              &lists.dumyList2})
        list->removeAt(2); // the account code goes
    b.book.replaceColumnsByKey(lists, 8);
    EXPECT_FALSE(b.book.canUndo());
}

TEST(BookUndo, TheOpenedRowsComeBackRenumbered)
{
    QTemporaryDir dir;
    Book book;
    book.showEmpty(10000, 8);
    EXPECT_FALSE(book.hasOpenedRows());
    BookOpenDetails details;
    ASSERT_TRUE(book.open(writeLedger(dir, QStringLiteral("opened")), GspReadContext{}, details).succeeded());
    ASSERT_TRUE(book.hasOpenedRows());
    const int wtn = book.columns().wtn();
    // The row count at open is the reference: after three rows are inserted and row 1 is edited,
    // restore must return to this count and to "opened" in row 1, numbered 1..n.
    const int rowsAtOpen = book.table().rowCount();
    book.table().insertRows(1, 3);
    book.table().setCell(wtn, 1, "later");
    ASSERT_TRUE(book.restoreOpenedRows().succeeded());
    EXPECT_EQ(book.table().rowCount(), rowsAtOpen);
    EXPECT_EQ(book.table().cell(wtn, 1), "opened");
    for (int r = 1; r < book.table().rowCount(); ++r)
        EXPECT_EQ(book.table().cell(0, r), QString::number(r));

    // A new ledger has no opened state to return to.
    NewBookOptions o;
    (void)book.startNew(o, 8);
    EXPECT_FALSE(book.hasOpenedRows());
}
