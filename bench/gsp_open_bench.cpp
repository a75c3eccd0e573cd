/*
 * Times opening a large cash book from disk. writeLedger writes a bigLedger to a temporary .gsp
 * file with the program's writer. The benchmarks then read it alone, read and recalculate it, or
 * read, recalculate and print it as tab-separated UTF-8. Saving is timed as serialisation to bytes
 * only, so no disk write is measured.
 */
#include "BigLedger.h"

#include "ledger/BalanceCalculation.h"
#include "ledger/GspFile.h"
#include "ledger/TsvLedger.h"
#include "settings/CommonSettings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

// Returns an empty string when writing fails.
QString writeLedger(const QTemporaryDir &dir, int rows)
{
    GspBook book = bench::bigLedger(rows);
    const QString path = dir.filePath(QStringLiteral("big.gsp"));
    if (writeGspFile(path, book, GspWriteContext{}).failed)
        return QString();
    return path;
}

void BM_OpenAndRecalculate(benchmark::State &state)
{
    // The directory and its file are removed when this goes out of scope, at the end of the
    // benchmark.
    QTemporaryDir dir;
    const QString path = writeLedger(dir, int(state.range(0)));
    for (auto _ : state) {
        GspReadResult read = readGspFile(path, GspReadContext{});
        // A failed read stops the run on the first iteration instead of timing errors.
        if (read.failed()) {
            state.SkipWithError("read failed");
            break;
        }
        GspBook &book = *read.book;
        // A fresh state, since the book was just read and carries no earlier calculation.
        CalculationState calc;
        // The formats and page list come from the book's own board, so the calculation runs as the
        // saved ledger asks.
        const CalculationResult r = recalculate(book.table, ColumnMap(book.keys), BalanceFormats::forPageList(book.board.pageList),
                                              book.board.pageList, QString::fromLatin1(kDefaultComList),
                                              CalculationOptions{}, calc);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_OpenAndRecalculate)->Arg(2500)->Arg(9999)->Unit(benchmark::kMillisecond);

// What the command line's recalc does after process start: open, recalculate,
// print the ledger as tab-separated UTF-8.
void BM_OpenRecalculateAndPrint(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeLedger(dir, int(state.range(0)));
    for (auto _ : state) {
        GspReadResult read = readGspFile(path, GspReadContext{});
        if (read.failed()) {
            state.SkipWithError("read failed");
            break;
        }
        GspBook &book = *read.book;
        CalculationState calc;
        const CalculationResult r = recalculate(book.table, ColumnMap(book.keys), BalanceFormats::forPageList(book.board.pageList),
                                              book.board.pageList, QString::fromLatin1(kDefaultComList),
                                              CalculationOptions{}, calc);
        benchmark::DoNotOptimize(r);
        // Printed after recalculation, so the output carries the computed balances.
        const QByteArray printed = formatTsvLedgerUtf8(book.keys, book.table);
        benchmark::DoNotOptimize(printed.constData());
    }
}
BENCHMARK(BM_OpenRecalculateAndPrint)->Arg(9999)->Unit(benchmark::kMillisecond);

// Reading alone, and writing alone, of the same ledger.
void BM_Open(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeLedger(dir, int(state.range(0)));
    for (auto _ : state) {
        GspReadResult read = readGspFile(path, GspReadContext{});
        benchmark::DoNotOptimize(read.book);
    }
}
BENCHMARK(BM_Open)->Arg(9999)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    // The book is built once; each iteration serialises the same in-memory book.
    GspBook book = bench::bigLedger(int(state.range(0)));
    QList<GspMessage> messages;
    for (auto _ : state) {
        const std::optional<QByteArray> bytes = gspBytes(book, GspWriteContext{}, messages);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Save)->Arg(9999)->Unit(benchmark::kMillisecond);

} // namespace
