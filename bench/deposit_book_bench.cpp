/*
 * Times a deposit book of 9,999 rows: read, recalculate and write together, then read alone and
 * write alone. depositFile builds the book in memory and serialises it once with the program's
 * writer, and every benchmark starts from those bytes. Each benchmark fills its read context the
 * same way: the keys first, then the default number switches for the columns those keys name.
 * Reading yields a new book, which is recalculated with a fresh state and written back to bytes.
 */
#include "ledger/BalanceCalculation.h"
#include "ledger/ColumnKeys.h"
#include "ledger/ColumnLists.h"
#include "ledger/DepositFile.h"
#include "settings/CommonSettings.h"

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

const QStringList kKeys = kDefaultKeyList.split(QLatin1Char(','));

// A deposit book of `rows` rows as the program writes it: a carried balance,
// deposits and withdrawals with descriptions, the grand total row.
QByteArray depositFile(int rows)
{
    DepositBook book;
    book.keys = kKeys;
    LedgerTable &t = book.table;
    t.setColumnCount(int(kKeys.size()));
    t.setRowCount(rows + 1);
    // The title row is written as literal texts in the file's own headings, not the keys.
    t.setRow(0, {"No", "年月日", "Kｺｰﾄﾞ", "科目", "摘　要", "預入金額", "払戻金額", "差引残高", "ﾏｰｸ", "西暦符号"});
    t.setRow(1, {"1", "2026.04.01", "", "", "繰越残高", "1,000,000", "", "1,000,000", "NKR", "20260401"});
    for (int r = 2; r < rows; ++r) {
        // Every fourth row is a deposit of 12,000; the others withdraw "1," plus r % 1000 padded
        // to three digits, e.g. r = 7 gives "1,007" and r = 1234 gives "1,234".
        const bool in = r % 4 == 0;
        // The description holds a comma, so reading and writing have to handle a comma inside a
        // field.
        t.setRow(r, {QString::number(r), QStringLiteral("2026.04.15"), QStringLiteral("131"), QStringLiteral("普通預金"),
                     QStringLiteral("振込 %1, 月末").arg(r), in ? QStringLiteral("12,000") : QString(),
                     in ? QString() : QStringLiteral("1,%1").arg(r % 1000, 3, 10, QLatin1Char('0')), QString(), QString(),
                     QStringLiteral("20260415")});
    }
    // Row `rows` is the grand total, so the table has rows + 1 rows with the title.
    t.setRow(rows, {"", "", "", "", "***** 合   計 *****", "", "", "", "NGK", ""});
    QList<DepositMessage> messages;
    return depositBytes(book, {QStringLiteral("3.03")}, QStringLiteral("bench.csv"), messages).value();
}

// Opening, recalculating and saving a deposit book, as switching to it and
// saving it does.
void BM_DepositReadRecalcWrite(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QByteArray file = depositFile(rows);
    DepositReadContext ctx;
    ctx.keys = kKeys;
    // Set before any read, since the reader formats amount cells by these switches.
    setDefaultNumberSwitches(ctx.formats, ColumnIndex(kKeys));
    const ColumnMap columns(kKeys);
    const QString page = kNewLedgerPageList;
    const QString com = QString::fromLatin1(kDefaultComList);
    const BalanceFormats formats = BalanceFormats::forPageList(page);
    for (auto _ : state) {
        DepositReadResult read = readDepositBytes(file, ctx);
        // A fresh state for each iteration, because each read produces a new book with no earlier
        // calculation.
        CalculationState keep;
        const CalculationResult r = recalculate(read.book->table, columns, formats, page, com, {}, keep);
        QList<DepositMessage> messages;
        const std::optional<QByteArray> out = depositBytes(*read.book, {QStringLiteral("3.03")}, QString(), messages);
        benchmark::DoNotOptimize(r.barBalance);
        benchmark::DoNotOptimize(out->size());
    }
}

} // namespace

BENCHMARK(BM_DepositReadRecalcWrite)->Arg(9999)->Unit(benchmark::kMillisecond);

namespace {

void BM_DepositRead(benchmark::State &state)
{
    const QByteArray file = depositFile(int(state.range(0)));
    DepositReadContext ctx;
    ctx.keys = kKeys;
    setDefaultNumberSwitches(ctx.formats, ColumnIndex(kKeys));
    for (auto _ : state) {
        DepositReadResult read = readDepositBytes(file, ctx);
        benchmark::DoNotOptimize(read.linesRead);
    }
}

void BM_DepositWrite(benchmark::State &state)
{
    const QByteArray file = depositFile(int(state.range(0)));
    DepositReadContext ctx;
    ctx.keys = kKeys;
    setDefaultNumberSwitches(ctx.formats, ColumnIndex(kKeys));
    // Read once before the loop, so only writing is timed.
    const DepositReadResult read = readDepositBytes(file, ctx);
    for (auto _ : state) {
        QList<DepositMessage> messages;
        const std::optional<QByteArray> out = depositBytes(*read.book, {QStringLiteral("3.03")}, QString(), messages);
        benchmark::DoNotOptimize(out->size());
    }
}

} // namespace

BENCHMARK(BM_DepositRead)->Arg(9999)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DepositWrite)->Arg(9999)->Unit(benchmark::kMillisecond);
