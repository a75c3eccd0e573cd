/*
 * Times the whole-ledger balance recalculation that follows one amount edit, for ledgers of 2,500,
 * 5,000 and 9,999 rows. monthlyLedger builds a cash book closed each month. A first recalculation
 * before the loop fills the kept state, and then each iteration changes one payment and
 * recalculates again. The row counts are reported to the library so it can fit a complexity curve.
 */
#include "ledger/BalanceCalculation.h"
#include "ledger/LedgerTable.h"
#include "settings/CommonSettings.h"

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

const QStringList kKeys = kDefaultKeyList.split(QLatin1Char(','));

// A monthly-closed cash book: a carry-forward in row 1, then each month a
// run of entries closed by its period total and cumulative rows and the
// next month's carry-forward; the grand total row last.
LedgerTable monthlyLedger(int rows)
{
    const ColumnMap m(kKeys);
    // rows + 1 rows, since row 0 holds the keys as titles.
    LedgerTable t(int(kKeys.size()), rows + 1);
    t.setRow(0, kKeys);
    // Writes one whole row; every row gets the same date and year code.
    auto put = [&](int r, const QString &title, const QString &text, const QString &in, const QString &out,
                   const QString &mark) {
        t.setCell(m.wno(), r, QString::number(r));
        t.setCell(m.wmd(), r, QStringLiteral("06.04.01"));
        t.setCell(m.wkm(), r, title);
        t.setCell(m.wtn(), r, text);
        t.setCell(m.wnk(), r, in);
        t.setCell(m.wsk(), r, out);
        t.setCell(m.wmk(), r, mark);
        t.setCell(m.wym(), r, QStringLiteral("20240401"));
    };
    put(1, QString(), QStringLiteral("前月繰越"), QStringLiteral("1,000,000"), QString(), rowkind::TKR);
    int r = 2;
    int inMonth = 0;
    while (r < rows) {
        // A closing block is inserted only if its three rows still fit before the grand total row
        // at `rows`.
        if (inMonth == 40 && r + 3 < rows) {
            put(r++, QString(), QStringLiteral("*** 月次計   ***"), QString(), QString(), rowkind::TGK);
            put(r++, QString(), QStringLiteral("*** 月次累計 ***"), QString(), QString(), rowkind::TRK);
            put(r++, QString(), QStringLiteral("前月繰越"), QString(), QString(), rowkind::TKR);
            inMonth = 0;
            continue;
        }
        // Every third row is a receipt; the rest are payments of 1500 + r % 700.
        const bool receipt = r % 3 == 0;
        put(r, receipt ? QStringLiteral("売上") : QStringLiteral("消耗品"), QStringLiteral("摘要"),
            receipt ? QString::number(12000 + r) : QString(), receipt ? QString() : QString::number(1500 + r % 700),
            QString());
        ++r;
        ++inMonth;
    }
    // The grand total always takes the last row, overwriting nothing, because the loop stops
    // before `rows`.
    put(rows, QString(), QStringLiteral("***** 合   計 *****"), QString(), QString(), rowkind::NGK);
    return t;
}

// The recalculation after an edit: the ledger was calculated before, one
// amount changed, the whole ledger is walked again.
void BM_FullRecalculation(benchmark::State &state)
{
    const int rows = int(state.range(0));
    LedgerTable table = monthlyLedger(rows);
    const ColumnMap columns(kKeys);
    const QString page = kNewLedgerPageList;
    const QString com = QString::fromLatin1(kDefaultComList);
    const BalanceFormats formats = BalanceFormats::forPageList(page);
    CalculationState keep;
    (void)recalculate(table, columns, formats, page, com, {}, keep);
    int edited = rows / 2;
    // Walks forward from the middle to the first row with no mark, so the edit hits an entry
    // rather than a closing row.
    while (!table.cell(columns.wmk(), edited).isEmpty())
        ++edited;
    int flip = 0;
    for (auto _ : state) {
        // Alternates 1000 and 1001, so every iteration really changes the amount.
        table.setCell(columns.wsk(), edited, QString::number(1000 + (flip++ & 1)));
        const CalculationResult r = recalculate(table, columns, formats, page, com, {}, keep);
        benchmark::DoNotOptimize(r.barBalance);
    }
    // Used by Complexity() to fit time against the three row counts.
    state.SetComplexityN(rows);
}

} // namespace

BENCHMARK(BM_FullRecalculation)->Arg(2500)->Arg(5000)->Arg(9999)->Unit(benchmark::kMicrosecond)->Complexity();
