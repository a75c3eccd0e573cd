// The exports of the ファイル menu over a 9,999-row cash book: CSV and the
// two journal files, each from the rows to the file on disk (code page and
// the temporary file with its rename included).
#include "BigLedger.h"

#include "exchange/CsvExchange.h"
#include "exchange/JournalExport.h"
#include "ledger/BalanceCalculation.h"
#include "settings/CommonSettings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

struct Fixture
{
    GspBook book;
    ColumnMap columns;
    QTemporaryDir dir;

    Fixture()
        : book(bench::bigLedger(9999))
        , columns(book.keys)
    {
        // Every other entry a receipt, so both sides of the journal run.
        for (int r = 1; r < book.table.rowCount(); r += 2) {
            if (book.table.cell(columns.wkm(), r).isEmpty())
                continue;
            book.table.setCell(columns.wnk(), r, book.table.cell(columns.wsk(), r));
            book.table.setCell(columns.wsk(), r, QString());
            book.table.setCell(columns.wkm(), r, QStringLiteral("売上高"));
        }
        CalculationState state;
        (void)recalculate(book.table, columns, BalanceFormats::forPageList(book.board.pageList), book.board.pageList,
                          QString::fromLatin1(kDefaultComList), {}, state);
    }
};

const Fixture &fixture()
{
    static const Fixture f;
    return f;
}

void BM_ExportCsv(benchmark::State &state)
{
    const Fixture &f = fixture();
    CsvExportInput input;
    input.table = &f.book.table;
    input.columns = f.columns;
    input.modes = DateModes::fromPageFlags(f.book.board.pageList);
    // Month-day mode: the dates are redisplayed in full on the copy.
    input.modes.monthDayOnly = state.range(0) != 0;
    const QString path = f.dir.filePath(QStringLiteral("export.csv"));
    for (auto _ : state) {
        if (writeCsvExport(path, input))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * f.book.table.rowCount());
}
BENCHMARK(BM_ExportCsv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void runJournal(benchmark::State &state, JournalKind kind)
{
    const Fixture &f = fixture();
    JournalInput input;
    input.table = &f.book.table;
    input.columns = f.columns;
    input.cash = CashAccount{QStringLiteral("111"), QStringLiteral("現金"), true};
    const QString path = f.dir.filePath(QStringLiteral("journal.txt"));
    for (auto _ : state) {
        const JournalOutput out = journalLines(kind, input);
        if (writeJournalFile(path, out.lines))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * f.book.table.rowCount());
}

void BM_ExportBugyo(benchmark::State &state) { runJournal(state, JournalKind::Bugyo); }
void BM_ExportYayoi(benchmark::State &state) { runJournal(state, JournalKind::Yayoi); }
BENCHMARK(BM_ExportBugyo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportYayoi)->Unit(benchmark::kMillisecond);

} // namespace
