/*
 * Times importing a bank statement into a deposit book. bookOf builds a dated book and statementOf
 * a CP932 statement whose even lines repeat rows of that book. BM_StatementImport times the whole
 * path: decode, parse, turn into statement rows, place them in a copy of the book, recalculate
 * balances and check the balance. BM_StatementRead and BM_StatementPlace time the two halves
 * apart. Every iteration copies the prebuilt book, so each run starts from the same table, and the
 * size comes from the benchmark argument.
 */
#include "deposit/BankStatement.h"
#include "ledger/BalanceCalculation.h"
#include "ledger/ColumnKeys.h"
#include "settings/CommonSettings.h"
#include "util/TextCodec.h"

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

// Its count sets the table's column count, and the same list builds each ColumnMap.
const QStringList kKeys = kDefaultKeyList.split(QLatin1Char(','));

// A deposit book of `rows` dated rows over a year: a carried balance,
// deposits and withdrawals, the grand total row.
LedgerTable bookOf(int rows)
{
    // Row 0 is the title row, row 1 the carried balance, rows 2 to `rows` the entries and row rows
    // + 1 the total, hence rows + 2.
    LedgerTable t(int(kKeys.size()), rows + 2);
    t.setRow(0, {"No", "年月日", "Kｺｰﾄﾞ", "科目", "摘　要", "預入金額", "払戻金額", "差引残高", "ﾏｰｸ", "西暦符号"});
    t.setRow(1, {"1", "2024.01.01", "", "", "繰越残高", "10,000,000", "", "10,000,000", "NKR", "20240101"});
    for (int r = 2; r <= rows; ++r) {
        // The month step r * 12 / rows runs from 0 to 12. For rows = 5000 and r = 2500 it gives
        // 20240101 + 600 + 8 = 20240709. At r = rows it would reach month 13, which the std::min
        // below caps at 20241228.
        const int day = 20240101 + (r * 12 / rows) * 100 + r % 28;
        // Every fourth row is a deposit of 12,000; the rest are withdrawals of 1,200.
        const bool in = r % 4 == 0;
        // The date field is left empty, so only the last field carries the yyyymmdd code.
        t.setRow(r, {QString::number(r), QString(), "131", "普通預金", QStringLiteral("振込 %1").arg(r),
                     in ? QStringLiteral("12,000") : QString(), in ? QString() : QStringLiteral("1,200"), QString(),
                     QString(), QString::number(std::min(day, 20241228))});
    }
    // The total row is last and carries the NGK mark.
    t.setRow(rows + 1, {"", "", "", "", "***** 合   計 *****", "", "", "", "NGK", ""});
    return t;
}

// A bank's statement of `lines` rows in CP932 with headings and notes; half
// of its rows are in the book already.
QByteArray statementOf(int lines, int bookRows)
{
    // A title line and a heading line come before the data, and a closing line follows it, so the
    // parser has to pass over lines that are not entries.
    QString text = QStringLiteral("入出金明細\r\n日付,摘要,お引出し,お預り,残高\r\n");
    for (int i = 0; i < lines; ++i) {
        // With an even i whose book row exists, r = i + 2, so the line repeats that row of bookOf.
        // Otherwise r = 100000 + i, a number no book row has. For example, i = 0 gives 2 and i = 1
        // gives 100001.
        const int r = i % 2 == 0 && i + 2 <= bookRows ? i + 2 : 100000 + i;
        // Matched lines use bookOf's date formula and cap. Unmatched lines step by i, whose month
        // step stays at 11 or below, e.g. i = 4999 of 5000 gives 20241216.
        const int day = r < 100000 ? std::min(20240101 + (r * 12 / bookRows) * 100 + r % 28, 20241228)
                                   : 20240101 + (i * 12 / lines) * 100 + i % 28;
        // Formats the code as yyyy/mm/dd; 20240709 becomes "2024/07/09".
        const QString date = QStringLiteral("%1/%2/%3").arg(day / 10000).arg(day / 100 % 100, 2, 10, QLatin1Char('0')).arg(day % 100, 2, 10, QLatin1Char('0'));
        // For unmatched lines r is 100000 + i, so the deposit/withdrawal choice follows i. The
        // amounts are quoted because they contain commas. The withdrawal field comes before the
        // deposit field, and the balance field is left empty.
        const bool in = r % 4 == 0;
        text += date + QStringLiteral(",振込 %1,").arg(r) + (in ? QString() : QStringLiteral("\"1,200\""))
                + u',' + (in ? QStringLiteral("\"12,000\"") : QString()) + QStringLiteral(",\r\n");
    }
    text += QStringLiteral("以上\r\n");
    // Encoding here means each timed run has CP932 bytes to decode.
    return encodeCp932(text).value();
}

// Reading a 5,000-line statement and importing it into a 5,000-row book,
// as the command does between opening the book and writing it.
void BM_StatementImport(benchmark::State &state)
{
    const int size = int(state.range(0));
    const LedgerTable book = bookOf(size);
    const QByteArray bytes = statementOf(size, size);
    const ColumnMap columns(kKeys);
    const EraSettings era;
    const QString page = kNewLedgerPageList;
    const QString com = QString::fromLatin1(kDefaultComList);
    for (auto _ : state) {
        LedgerTable table = book;
        const std::optional<QString> text = decodeStatementBytes(bytes, nullptr);
        const BankStatement statement = parseStatementText(*text, era);
        const QList<StatementRow> rows = statementRows(statement, statement.guessed, era);
        StatementImportInput input;
        // input keeps only a pointer, so rows must outlive placeStatementRows; both live in this
        // iteration.
        input.rows = &rows;
        StatementImportResult result = placeStatementRows(table, columns, input);
        // A fresh calculation state each run keeps runs independent.
        CalculationState keep;
        const CalculationResult calc =
            recalculate(table, columns, BalanceFormats::forPageList(page), page, com, {}, keep);
        checkStatementBalance(result, table, columns);
        // Half of the lines repeat existing rows, so the check asks only that imported and skipped
        // together account for every line.
        if (result.imported + result.skipped != size)
            state.SkipWithError("not every row was read");
        benchmark::DoNotOptimize(calc.barBalance);
    }
}
// Arg(5000) becomes state.range(0), the row count of the book and the line count of the statement.
BENCHMARK(BM_StatementImport)->Arg(5000)->Unit(benchmark::kMillisecond);

// The parts: reading the file, and placing its rows in the book.
void BM_StatementRead(benchmark::State &state)
{
    const QByteArray bytes = statementOf(int(state.range(0)), int(state.range(0)));
    const EraSettings era;
    for (auto _ : state) {
        const std::optional<QString> text = decodeStatementBytes(bytes, nullptr);
        const BankStatement statement = parseStatementText(*text, era);
        const QList<StatementRow> rows = statementRows(statement, statement.guessed, era);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_StatementRead)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_StatementPlace(benchmark::State &state)
{
    const int size = int(state.range(0));
    const LedgerTable book = bookOf(size);
    const EraSettings era;
    // The statement is read once, before the loop, so only the placement is timed.
    const BankStatement statement = parseStatementText(*decodeStatementBytes(statementOf(size, size), nullptr), era);
    const QList<StatementRow> rows = statementRows(statement, statement.guessed, era);
    const ColumnMap columns(kKeys);
    for (auto _ : state) {
        LedgerTable table = book;
        StatementImportInput input;
        input.rows = &rows;
        const StatementImportResult result = placeStatementRows(table, columns, input);
        benchmark::DoNotOptimize(result.imported);
    }
}
BENCHMARK(BM_StatementPlace)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
