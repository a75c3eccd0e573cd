// Each view of the データ menu over a 9,999-row cash book: the view's rows
// and the calculation of the view, as the window does them.
#include "BigLedger.h"

#include "analysis/LinkedViews.h"
#include "analysis/SortViews.h"
#include "analysis/SummaryViews.h"
#include "ledger/BalanceCalculation.h"
#include "settings/CommonSettings.h"

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

// The shared input of every view benchmark: the big ledger with account codes and names filled in,
// recalculated once, and its rows from row 1 on copied as view input.
struct Fixture
{
    GspBook book;
    // Must stay declared after book, since the constructor builds it from book.keys and members
    // are initialised in declaration order.
    ColumnMap columns;
    ViewRowList rows;
    QList<AccountEntry> accounts;

    Fixture()
        : book(bench::bigLedger(9999))
        , columns(book.keys)
    {
        // Five accounts in turn, so that the sorts have groups to make.
        const QStringList names = {"消耗品費", "旅費交通費", "通信費", "売上高", "雑費"};
        // Codes run from 800 to 804.
        for (int i = 0; i < names.size(); ++i)
            accounts.append({QString::number(800 + i), names[i], QStringLiteral("1")});
        // Rows with an empty wkm cell keep it empty. Every other row r gets account r % 5, e.g.
        // row 7 gets the third.
        for (int r = 1; r < book.table.rowCount(); ++r) {
            if (book.table.cell(columns.wkm(), r).isEmpty())
                continue;
            const AccountEntry &a = accounts[r % accounts.size()];
            book.table.setCell(columns.wkc(), r, a.code);
            book.table.setCell(columns.wkm(), r, a.name);
        }
        // The table is calculated before its rows are copied, so the view input holds the result
        // of that calculation.
        CalculationState state;
        (void)recalculate(book.table, columns, BalanceFormats::forPageList(book.board.pageList), book.board.pageList,
                          QString::fromLatin1(kDefaultComList), {}, state);
        // Row 0, the title row, is left out.
        rows = book.table.rowsFrom(1);
    }
};

// The function-local static is built on the first call and shared by all benchmarks. Every caller
// reaches it before its timing loop, so the build is never timed.
const Fixture &fixture()
{
    static const Fixture f;
    return f;
}

// Each iteration copies the book's table and puts the view's rows in place of rows 1 on. It then
// recalculates with the given view and subtotal mode, so the timing covers the view build, the
// copy and the calculation. The RowsOnly benchmarks below time the parts.
void runView(benchmark::State &state, const std::function<ViewRowList(const Fixture &)> &make, LedgerView view,
             SubtotalMode subtotals = SubtotalMode::None)
{
    const Fixture &f = fixture();
    for (auto _ : state) {
        LedgerTable table = f.book.table;
        // make runs inside the loop, so building the view's rows is timed too.
        table.replaceRowsFrom(1, make(f));
        CalculationOptions options;
        options.view = view;
        options.subtotals = subtotals;
        // A new calculation state each time, so no run reuses another's.
        CalculationState calc;
        benchmark::DoNotOptimize(recalculate(table, f.columns, BalanceFormats::forPageList(f.book.board.pageList),
                                             f.book.board.pageList, QString::fromLatin1(kDefaultComList), options,
                                             calc));
    }
}

void AccountSummary(benchmark::State &s)
{
    runView(s, [](const Fixture &f) { return accountSummary(f.rows, f.columns, QStringLiteral("通信費"), false).rows; },
            LedgerView::AccountSummary);
}
void SearchSummary(benchmark::State &s)
{
    // Searches the wtn column for "1" and calculates the result as the plain ledger.
    runView(s, [](const Fixture &f) { return searchSummary(f.rows, f.columns.wtn(), QStringLiteral("1")).rows; },
            LedgerView::Ledger);
}
void DateSummary(benchmark::State &s)
{
    // Only the dates from 20260401 to 20260420 are taken.
    runView(s, [](const Fixture &f) { return dateSummary(f.rows, f.columns, 20260401, 20260420, false).rows; },
            LedgerView::DateSummary);
}
void AllAccountSummary(benchmark::State &s)
{
    runView(s, [](const Fixture &f) { return allAccountSummary(f.rows, f.columns, f.accounts, {}).rows; },
            LedgerView::AllAccountSummary);
}
void AccountSort(benchmark::State &s)
{
    // Sorted by account with account subtotals, as the five rotating accounts give groups.
    runView(s, [](const Fixture &f) { return sortByAccount(f.rows, f.columns).rows; }, LedgerView::AccountSort,
            SubtotalMode::Account);
}
void ColumnSort(benchmark::State &s)
{
    // Sorted on the wym column, the yyyymmdd year code.
    runView(s, [](const Fixture &f) { return sortByColumn(f.rows, f.columns, f.columns.wym()).rows; },
            LedgerView::Ledger);
}
// The linked views: the cash book with two deposit books of 5,000 rows each
// (the same column keys), 19,999 rows in all.
const QList<LinkedDepositBook> &depositBooks()
{
    // Book A takes the first 5,000 view rows, and book B every row from index 4999 on, so the row
    // at index 4999 is in both.
    static const QList<LinkedDepositBook> books = [] {
        const Fixture &f = fixture();
        return QList<LinkedDepositBook>{{QStringLiteral("A"), f.rows.mid(0, 5000)},
                                        {QStringLiteral("B"), f.rows.mid(4999)}};
    }();
    return books;
}
void LinkedAccountSort(benchmark::State &s)
{
    runView(s,
            [](const Fixture &f) {
                // The cash book's own keys serve as both key lists, as the deposit books share its
                // columns.
                return linkedSortByAccount(f.rows, f.book.keys, f.book.keys, depositBooks()).rows;
            },
            LedgerView::AccountSort, SubtotalMode::Account);
}
void LinkedAllAccountSummary(benchmark::State &s)
{
    runView(s,
            [](const Fixture &f) {
                return linkedAllAccountSummary(f.rows, f.book.keys, f.book.keys, depositBooks(), f.accounts, {}).rows;
            },
            LedgerView::AllAccountSummary);
}
void DateSort(benchmark::State &s)
{
    runView(s,
            [](const Fixture &f) {
                // The last row is taken off before sorting and appended after, so it stays at the
                // bottom. Only the rows before it are sorted, over the range 1 to their count.
                ViewRowList data = f.rows;
                const QStringList totals = data.takeLast();
                ViewRowList out = sortByDate(data, f.columns, 1, int(data.size())).rows;
                out.append(totals);
                return out;
            },
            LedgerView::Ledger);
}

// Registration order is the run order.
BENCHMARK(AccountSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(DateSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(AllAccountSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(AccountSort)->Unit(benchmark::kMillisecond);
BENCHMARK(ColumnSort)->Unit(benchmark::kMillisecond);
BENCHMARK(DateSort)->Unit(benchmark::kMillisecond);
BENCHMARK(LinkedAccountSort)->Unit(benchmark::kMillisecond);
BENCHMARK(LinkedAllAccountSummary)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
// The view functions alone, without the calculation.
void AccountSortRowsOnly(benchmark::State &s)
{
    // The fixture is fetched before the loop, so its build is not timed here either.
    const Fixture &f = fixture();
    for (auto _ : s)
        benchmark::DoNotOptimize(sortByAccount(f.rows, f.columns));
}
void DateSummaryRowsOnly(benchmark::State &s)
{
    const Fixture &f = fixture();
    for (auto _ : s)
        benchmark::DoNotOptimize(dateSummary(f.rows, f.columns, 20260401, 20260420, false));
}
void CopyAndReplaceOnly(benchmark::State &s)
{
    const Fixture &f = fixture();
    for (auto _ : s) {
        // The copy and row replacement that runView does each time, timed alone as a baseline.
        LedgerTable table = f.book.table;
        table.replaceRowsFrom(1, f.rows);
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(AccountSortRowsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(DateSummaryRowsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyAndReplaceOnly)->Unit(benchmark::kMillisecond);
} // namespace
