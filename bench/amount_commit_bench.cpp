// One amount commit in the middle of a 9,999-row cash book, measured from the
// commit to the model's change signals: the commit rules of the column, the
// balance calculation over the whole ledger and the notification of the
// grid's model (which must report the changed cells, never a reset).
#include "editing/CellCommit.h"
#include "ledger/BalanceCalculation.h"
#include "ledger/LedgerTable.h"
#include "ledger/gui/LedgerTableModel.h"
#include "settings/CommonSettings.h"

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

const QStringList kKeys = kDefaultKeyList.split(QLatin1Char(','));

// A carry-forward row, entries alternating receipts and payments, and the
// grand total row.
LedgerTable ledger(int rows)
{
    const ColumnMap m(kKeys);
    LedgerTable t(int(kKeys.size()), rows + 1);
    t.setRow(0, kKeys);
    for (int r = 1; r <= rows; ++r) {
        t.setCell(m.wno(), r, QString::number(r));
        t.setCell(m.wmd(), r, QStringLiteral("06.04.01"));
        t.setCell(m.wym(), r, QStringLiteral("20240401"));
        if (r == 1) {
            t.setCell(m.wtn(), r, QStringLiteral("前期繰越"));
            t.setCell(m.wnk(), r, QStringLiteral("1,000,000"));
            t.setCell(m.wmk(), r, rowkind::NKR);
        } else if (r == rows) {
            t.setCell(m.wtn(), r, QStringLiteral("***** 合   計 *****"));
            t.setCell(m.wmk(), r, rowkind::NGK);
        } else {
            t.setCell(m.wkm(), r, QStringLiteral("消耗品"));
            t.setCell(m.wtn(), r, QStringLiteral("摘要"));
            t.setCell(r % 3 == 0 ? m.wnk() : m.wsk(), r, QString::number(1000 + r % 700));
        }
    }
    return t;
}

void BM_AmountCommitInTheMiddle(benchmark::State &state)
{
    const int rows = int(state.range(0));
    LedgerTable table = ledger(rows);
    const ColumnMap columns(kKeys);
    const QString page = kNewLedgerPageList;
    const QString com = QString::fromLatin1(kDefaultComList);
    const BalanceFormats formats = BalanceFormats::forPageList(page);
    CalculationState keep;
    (void)recalculate(table, columns, formats, page, com, {}, keep);

    LedgerTableModel model(&table);
    qint64 changes = 0, resets = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    const int edited = rows / 2;
    int flip = 0;
    for (auto _ : state) {
        // The cell as the grid commits it, then the column's rules and the
        // recalculation from the edited row.
        table.setCell(columns.wsk(), edited, QString::number(2000 + (flip++ & 1)));
        const bool emptied = standardModeEmptiesCell(key::wsk, table.cell(columns.wsk(), edited));
        benchmark::DoNotOptimize(emptied);
        CalculationOptions options;
        options.currentRow = edited;
        const CalculationResult r = recalculate(table, columns, formats, page, com, options, keep);
        benchmark::DoNotOptimize(r.barBalance);
    }
    if (resets != 0)
        state.SkipWithError("a commit reset the model");
    state.counters["dataChanged per commit"] = double(changes) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_AmountCommitInTheMiddle)->Arg(9999)->Unit(benchmark::kMicrosecond);
