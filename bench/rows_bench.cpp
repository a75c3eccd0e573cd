#include "BigLedger.h"

#include "editing/RowOperations.h"
#include "ledger/Book.h"

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

// An open book holding `rows` rows of the big ledger after its title row.
void fill(Book &book, int rows)
{
    book.showEmpty(10000, 8);
    GspBook big = bench::bigLedger(rows);
    big.table.setRowCount(rows + 1);
    book.table().replaceContents(std::move(big.table));
}

// 1,000 whole rows copied in this window and pasted near the top of a book
// of 9,000 grid rows, which then holds the most a ledger may: the undo
// snapshot, the check of every cell and the insertion.
void BM_PasteThousandWholeRows(benchmark::State &state)
{
    Book source;
    fill(source, 1001);
    const ClipboardCopy copy = copyCells(source.table(), CellRange{1, 1, source.table().columnCount() - 1, 1000});
    Book book;
    fill(book, 8999);
    const LedgerTable original = book.table();
    for (auto _ : state) {
        PasteRequest request;
        request.text = copy.text;
        request.selection = CellRange{1, 10, 1, 10};
        request.wholeRows = copy.wholeRows;
        request.fromThisWindow = true;
        request.beforeChange = [&book] { book.takeUndoSnapshot(10); };
        const PasteOutcome out = pasteText(book.table(), book.columns(), book.formats(), request);
        if (out.kind != PasteOutcome::Kind::Rows || book.table().rowCount() != 10000) {
            state.SkipWithError("paste did not insert the rows");
            break;
        }
        state.PauseTiming();
        LedgerTable again = original;
        book.table().replaceContents(std::move(again));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteThousandWholeRows)->Unit(benchmark::kMillisecond);

// The undo snapshot of a 9,999-row book taken and, after rows were inserted
// at the top, put back.
void BM_UndoSnapshotTakeAndRestore(benchmark::State &state)
{
    Book book;
    fill(book, 9999);
    for (auto _ : state) {
        book.takeUndoSnapshot(1);
        state.PauseTiming();
        book.table().removeRows(1, 5);
        book.table().setCell(4, 1, QStringLiteral("changed"));
        state.ResumeTiming();
        const Result undone = book.undo();
        if (!undone || book.table().rowCount() != 10000) {
            state.SkipWithError("undo did not restore the rows");
            break;
        }
    }
}
BENCHMARK(BM_UndoSnapshotTakeAndRestore)->Unit(benchmark::kMillisecond);

} // namespace
