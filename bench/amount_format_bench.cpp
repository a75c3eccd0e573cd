// Formatting and reading 10,000 amounts as the balance calculation of a full
// ledger does: every amount cell is read (separators removed) and written back.
#include "ledger/GridNumber.h"
#include "util/Amount.h"

#include <benchmark/benchmark.h>

#include <QStringList>

using namespace cashbook;

namespace {

// One count drives both the generator and the items-processed counter, so the reported rate is per
// amount.
constexpr int kAmounts = 10000;

QStringList plainAmounts()
{
    QStringList out;
    out.reserve(kAmounts);
    // A fixed-seed xorshift, so every run formats the same ten thousand amounts and timings stay
    // comparable.
    quint64 x = 88172645463325252ULL;
    for (int i = 0; i < kAmounts; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // Up to about a hundred billion yen, some with decimals, some negative.
        const qint64 raw = qint64(x % 1000000000000000ULL) * ((i % 7 == 0) ? -1 : 1);
        // Every third raw value is kept whole; the others are cut toward zero to a multiple of
        // Amount::kScale.
        out << Amount::fromRaw(i % 3 == 0 ? raw : raw - raw % Amount::kScale).toPlainString();
    }
    return out;
}

ColumnFormat amountColumn()
{
    ColumnFormat f;
    f.number = true;
    f.comma = true;
    f.minus = true;
    f.decimals = 2;
    return f;
}

void BM_ShowNumGrid(benchmark::State &state)
{
    const QStringList texts = plainAmounts();
    const ColumnFormat f = amountColumn();
    for (auto _ : state) {
        // The error flag is set by the formatter and not checked here.
        bool err = false;
        for (const QString &t : texts)
            benchmark::DoNotOptimize(formatNumberCell(f, t, true, err));
    }
    state.SetItemsProcessed(state.iterations() * kAmounts);
}
BENCHMARK(BM_ShowNumGrid);

void BM_CommaCutAndParse(benchmark::State &state)
{
    const ColumnFormat f = amountColumn();
    QStringList cells;
    // The formatted cells are built before the loop, so only separator removal and parsing are
    // timed.
    bool err = false;
    for (const QString &t : plainAmounts())
        cells << formatNumberCell(f, t, true, err);
    for (auto _ : state) {
        qint64 sum = 0;
        for (const QString &c : cells)
            sum += Amount::fromCellText(removeSeparators(c)).raw() % 1000;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kAmounts);
}
BENCHMARK(BM_CommaCutAndParse);

void BM_FormatAmountForColumn(benchmark::State &state)
{
    const ColumnFormat f = amountColumn();
    QList<Amount> values;
    // Parsed once outside the loop, so only formatting is timed.
    for (const QString &t : plainAmounts())
        values << Amount::fromCellText(t);
    for (auto _ : state) {
        for (Amount a : values)
            benchmark::DoNotOptimize(formatAmountForColumn(f, a));
    }
    state.SetItemsProcessed(state.iterations() * kAmounts);
}
BENCHMARK(BM_FormatAmountForColumn);

} // namespace
