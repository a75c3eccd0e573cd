/*
 * Checks how LedgerTable reports edits to its single observer. A plain edit reports one cell.
 * Edits made inside begin/endBulkChange are gathered into one rectangle, which is reported when
 * the outermost bulk change ends. Anything that changes the row count becomes one reset instead.
 * Each case builds a fresh 4×10 table, applies its change while a recording observer listens, and
 * compares the exact call list. It then runs one more bulk change to show that nothing from the
 * case carries over.
 */
#include "ledger/LedgerTable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace cashbook;

namespace {

// Records what the table told it, one line per notification.
class Recorder final : public LedgerTableObserver
{
public:
    void ledgerCellChanged(int col, int row) override { calls << QStringLiteral("cell %1,%2").arg(col).arg(row); }
    void ledgerCellsChanged(int c0, int r0, int c1, int r1) override
    {
        calls << QStringLiteral("cells %1,%2-%3,%4").arg(c0).arg(r0).arg(c1).arg(r1);
    }
    void ledgerReset() override { calls << QStringLiteral("reset"); }
    // The list is compared as a whole, so an extra or repeated notification fails a case just as a
    // wrong one does.
    QStringList calls;
};

} // namespace

TEST(LedgerTableNotifications, BulkChangesReportTheChangedRectangleOrOneReset)
{
    struct Case
    {
        const char *name;
        std::function<void(LedgerTable &)> change;
        QStringList expected;
    };
    const Case cases[] = {
        {"one cell", [](LedgerTable &t) { t.setCell(2, 3, "x"); }, {"cell 2,3"}},
        {"same text: nothing", [](LedgerTable &t) { t.setCell(2, 3, ""); }, {}},
        {"bulk cells: their rectangle",
         [](LedgerTable &t) {
             t.beginBulkChange();
             t.setCell(3, 5, "a");
             t.setCell(1, 7, "b");
             t.setCell(2, 6, "c");
             t.endBulkChange();
         },
         {"cells 1,5-3,7"}},
        {"nested bulk: one notice at the end",
         [](LedgerTable &t) {
             t.beginBulkChange();
             t.beginBulkChange();
             t.setCell(1, 1, "a");
             t.endBulkChange();
             t.setCell(1, 2, "b");
             t.endBulkChange();
         },
         {"cells 1,1-1,2"}},
        {"bulk with a row count change: one reset",
         [](LedgerTable &t) {
             t.beginBulkChange();
             t.setCell(1, 1, "a");
             t.setRowCount(12);
             t.endBulkChange();
         },
         {"reset"}},
        {"bulk without a change: nothing",
         [](LedgerTable &t) {
             t.beginBulkChange();
             t.setCell(1, 1, "");
             t.endBulkChange();
         },
         {}},
        {"a whole row", [](LedgerTable &t) { t.setRow(4, {"4", "a"}); }, {"cells 0,4-3,4"}},
        {"inserted rows reset", [](LedgerTable &t) { t.insertRows(2); }, {"reset"}},
    };
    for (const Case &c : cases) {
        // Cells of a new table start empty, which is why setting "" in the "same text" and "bulk
        // without a change" cases reports nothing.
        LedgerTable t(4, 10);
        Recorder r;
        t.setObserver(&r);
        c.change(t);
        EXPECT_EQ(r.calls, c.expected) << c.name;
        // The next bulk change starts from nothing.
        r.calls.clear();
        t.beginBulkChange();
        t.setCell(3, 9, "z");
        t.endBulkChange();
        EXPECT_EQ(r.calls, QStringList{"cells 3,9-3,9"}) << c.name;
        // r is declared after t, so it is destroyed before t; detaching first leaves the table
        // holding no pointer to a dead observer.
        t.setObserver(nullptr);
    }
}
