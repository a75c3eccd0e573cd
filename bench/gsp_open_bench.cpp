#include "ledger/BalanceCalculation.h"
#include "ledger/GspFile.h"
#include "settings/CommonSettings.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

// A monthly-closed cash book of `rows` rows written by the program's writer.
QString writeLedger(const QTemporaryDir &dir, int rows)
{
    NewLedgerOptions options;
    options.title = QStringLiteral("現金出納帳");
    GspBook book = newLedger(options);
    book.appendRow({{key::wmd, QStringLiteral("08.04.01")}, {key::wtn, QStringLiteral("前月繰越")},
                    {key::wnk, QStringLiteral("1,000,000")}, {key::wmk, rowkind::TKR}, {key::wym, QStringLiteral("20260401")}});
    int inMonth = 0;
    while (book.table.rowCount() - 1 < rows) {
        if (inMonth == 40) {
            book.appendRow({{key::wmd, QStringLiteral("08.04.30")}, {key::wtn, QStringLiteral("*** 月次計   ***")},
                            {key::wmk, rowkind::TGK}, {key::wym, QStringLiteral("20260430")}});
            book.appendRow({{key::wmd, QStringLiteral("08.04.30")}, {key::wtn, QStringLiteral("*** 月次累計 ***")},
                            {key::wmk, rowkind::TRK}, {key::wym, QStringLiteral("20260430")}});
            book.appendRow({{key::wmd, QStringLiteral("08.05.01")}, {key::wtn, QStringLiteral("前月繰越")},
                            {key::wmk, rowkind::TKR}, {key::wym, QStringLiteral("20260501")}});
            inMonth = 0;
            continue;
        }
        const int n = book.table.rowCount();
        book.appendRow({{key::wmd, QStringLiteral("08.04.15")}, {key::wkc, QStringLiteral("831")},
                        {key::wkm, QStringLiteral("消耗品費")}, {key::wtn, QStringLiteral("事務用品 %1").arg(n)},
                        {key::wsk, QStringLiteral("1,%1").arg(n % 1000, 3, 10, QLatin1Char('0'))},
                        {key::wym, QStringLiteral("20260415")}});
        ++inMonth;
    }
    const QString path = dir.filePath(QStringLiteral("big.gsp"));
    if (writeGspFile(path, book, GspWriteContext{}).failed)
        return QString();
    return path;
}

void BM_OpenAndRecalculate(benchmark::State &state)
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
    }
}
BENCHMARK(BM_OpenAndRecalculate)->Arg(2500)->Arg(9999)->Unit(benchmark::kMillisecond);

} // namespace
