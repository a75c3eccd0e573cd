// The account matrix and the replace of a 9,999-row cash book, as the window
// makes them: the matrix from the ledger rows over a year of twelve months
// and five accounts; the replace of a description text in every row, and in
// every column.
#include "BigLedger.h"

#include "analysis/AccountMatrix.h"
#include "analysis/SearchReplace.h"

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

struct Fixture
{
    GspBook book;
    ColumnMap columns;
    ViewRowList rows;
    QList<AccountEntry> accounts;

    Fixture()
        : book(bench::bigLedger(9999))
        , columns(book.keys)
    {
        const QStringList names = {"消耗品費", "旅費交通費", "通信費", "売上高", "雑費"};
        for (int i = 0; i < names.size(); ++i)
            accounts.append({QString::number(800 + i), names[i], QStringLiteral("1")});
        // Every month of the year and both sides of the book.
        for (int r = 1; r < book.table.rowCount(); ++r) {
            if (book.table.cell(columns.wkm(), r).isEmpty())
                continue;
            const AccountEntry &a = accounts[r % accounts.size()];
            book.table.setCell(columns.wkc(), r, a.code);
            book.table.setCell(columns.wkm(), r, a.name);
            const int month = (r % 12 + 3) % 12 + 1; // April to March
            const int year = month >= 4 ? 2026 : 2027;
            book.table.setCell(columns.wym(), r, QStringLiteral("%1%2%3").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(15));
            if (r % 3 == 0)
                book.table.setCell(columns.wnk(), r, QStringLiteral("2,500"));
        }
        rows = book.table.rowsFrom(1);
    }
};

const Fixture &fixture()
{
    static const Fixture f;
    return f;
}

void BM_AccountMatrix(benchmark::State &state)
{
    const Fixture &f = fixture();
    MatrixInput input;
    input.rows = f.rows;
    input.columns = f.columns;
    input.accounts = f.accounts;
    input.period = {QDate(2026, 4, 1), QDate(2027, 3, 31)};
    for (auto _ : state) {
        MatrixBuild built = buildAccountMatrix(input);
        QList<QStringList> texts = built.matrix.texts();
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_AccountMatrix)->Unit(benchmark::kMillisecond);

void runReplace(benchmark::State &state, bool allColumns)
{
    const Fixture &f = fixture();
    ReplaceScope scope;
    if (allColumns) {
        for (int c = 1; c < f.book.table.columnCount(); ++c)
            scope.columns.append(c);
    } else {
        scope.columns = {f.columns.wtn()};
    }
    for (auto _ : state) {
        LedgerTable table = f.book.table;
        const int changed = replaceEverywhere(table, scope, QStringLiteral("事務用品"), QStringLiteral("事務用品費"));
        benchmark::DoNotOptimize(changed);
    }
}

void BM_ReplaceDescriptions(benchmark::State &state)
{
    runReplace(state, false);
}
BENCHMARK(BM_ReplaceDescriptions)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllColumns(benchmark::State &state)
{
    runReplace(state, true);
}
BENCHMARK(BM_ReplaceAllColumns)->Unit(benchmark::kMillisecond);

} // namespace
