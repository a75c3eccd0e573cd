/*
 * Tests CSV export and import of ledger tables with no window. Export turns a LedgerTable into
 * lines, or into a file. Import reads a file into lines, and planCsvImport turns those lines into
 * a CsvImportResult: the rows to apply, the titles the file lacks, or a refusal, all planned
 * against a const table. Helpers build the inputs: exportOf asks for Western years, importInto
 * sets separator formats on the three amount columns, and emptyBook makes a table with only
 * titles. The tests cover a golden file, a round trip into reordered columns, quoting, title
 * matching, the New and Add modes, and refusals.
 */
#include "exchange/CsvExchange.h"
#include "exchange/SmallBook.h"

#include "editing/CursorMoves.h"
#include "util/FileIo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

QByteArray golden(const char *name)
{
    // A read failure gives "missing", so an empty export can never match an unreadable golden
    // file.
    return readWholeFile(QStringLiteral(CASHBOOK_TEST_DATA "/exchange/") + QLatin1String(name)).value_or("missing");
}

// Only the era mode is set (to false); the other modes keep their defaults, so tests turn
// monthDayOnly or era on as needed.
CsvExportInput exportOf(const LedgerTable &table, const QStringList &keys)
{
    CsvExportInput input;
    input.table = &table;
    input.columns = ColumnMap(keys);
    input.modes.era = false;
    return input;
}

// A book's number formats: separators in the three amount columns.
GridColumnFormats amountFormats(const ColumnMap &c)
{
    // These formats make import write amounts with separators: 70000 in a file comes back as
    // "70,000", and "1,234" stays as it is.
    GridColumnFormats f;
    for (int col : {c.wnk(), c.wsk(), c.wzk()}) {
        f.setNumber(col, true);
        f.setComma(col, true);
    }
    return f;
}

CsvImportInput importInto(const LedgerTable &table, const QStringList &keys, QStringList lines,
                          CsvImportMode mode = CsvImportMode::New)
{
    CsvImportInput input;
    input.mode = mode;
    input.table = &table;
    input.columns = ColumnMap(keys);
    input.formats = amountFormats(input.columns);
    input.lines = std::move(lines);
    return input;
}

// `rows` counts row 0, so emptyBook(titles, 3) has two empty rows under the titles.
LedgerTable emptyBook(const QStringList &titles, int rows)
{
    LedgerTable t(int(titles.size()), rows);
    t.setRow(0, titles);
    return t;
}

TEST(CsvExport, SmallBookMatchesTheGoldenFile)
{
    const LedgerTable book = test::smallBook();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    // An empty optional means the write succeeded; the file is then compared byte for byte.
    ASSERT_FALSE(writeCsvExport(path, exportOf(book, test::kSmallBookKeys)).has_value());
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray()), golden("small-book.csv"));
}

// Month-day mode writes the dates in full from the year codes; the book's
// own cells stay as they are.
TEST(CsvExport, MonthDayBookWritesFullDatesAndStaysAsItIs)
{
    LedgerTable book = test::smallBook();
    const ColumnMap c(test::kSmallBookKeys);
    for (int r = 1; r <= 5; ++r)
        book.setCell(c.wmd(), r, book.cell(c.wmd(), r).mid(5));
    const LedgerTable before = book;
    CsvExportInput input = exportOf(book, test::kSmallBookKeys);
    input.modes.monthDayOnly = true;
    const QStringList lines = csvExportLines(input);
    EXPECT_EQ(book, before);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[1], QStringLiteral("1,2026.04.01,,,,,,前月繰越,,,50000,TKR,20260401,"));
    EXPECT_EQ(lines[4], QStringLiteral("4,2026.04.05,741,旅費交通費,,,,電車代,,480,60420,,20260405,"));
    // Era years in full: 令和8年.
    input.modes.era = true;
    EXPECT_EQ(csvExportLines(input)[2].section(u',', 1, 1), QStringLiteral("08.04.02"));
}

// Export, then 新規読込 into an empty book whose columns stand in another
// order: every cell comes back under its title.
TEST(CsvImport, RoundTripIntoAnotherColumnOrder)
{
    const LedgerTable book = test::smallBook();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    ASSERT_FALSE(writeCsvExport(path, exportOf(book, test::kSmallBookKeys)).has_value());
    QString refusal;
    const std::optional<QStringList> lines = readCsvImportFile(path, &refusal);
    ASSERT_TRUE(lines) << refusal.toStdString();

    // The same keys as the small book, in a different order; each title is taken from the source
    // book's row 0 by key, so it sits over its own key's column.
    const QStringList otherKeys = {"wno", "wmd", "wtn", "wnk", "wsk", "wzk", "wkm", "wkc", "skm", "skc", "wsz", "wmk", "wym"};
    const ColumnMap from(test::kSmallBookKeys), to(otherKeys);
    QStringList titles;
    for (const QString &key : otherKeys)
        titles.append(book.cell(from.col(key), 0));
    // The target has only two data rows, yet the plan holds one row per file line, so plan size
    // follows the file and not the target.
    const LedgerTable target = emptyBook(titles, 3);
    const CsvImportResult plan = planCsvImport(importInto(target, otherKeys, *lines));
    ASSERT_TRUE(plan.ok()) << plan.refusal.toStdString();
    EXPECT_TRUE(plan.missingTitles.isEmpty());
    ASSERT_EQ(plan.rows.size(), book.rowCount() - 1);
    for (int r = 1; r < book.rowCount(); ++r) {
        for (const QString &key : otherKeys)
            EXPECT_EQ(plan.rows[r - 1].value(to.col(key)), book.cell(from.col(key), r))
                << "row " << r << " " << key.toStdString();
    }
}

TEST(CsvImport, QuotesAndCommasComeBackAsOneField)
{
    LedgerTable book = test::smallBook();
    const ColumnMap c(test::kSmallBookKeys);
    // Leading quotes, a lone quote, and commas mixed with quotes; each must survive export and
    // then import unchanged.
    const QStringList texts = {"\"見積\", 2件", "a\"b", "\"", "x,\"y\",z"};
    for (int i = 0; i < texts.size(); ++i)
        book.setCell(c.wtn(), 1 + i, texts[i]);
    const QStringList lines = csvExportLines(exportOf(book, test::kSmallBookKeys));
    const CsvImportResult plan = planCsvImport(importInto(emptyBook(book.row(0), 2), test::kSmallBookKeys, lines));
    ASSERT_TRUE(plan.ok());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(plan.rows[i].value(c.wtn()), texts[i]);
    // Lines without quotes inside a field are in the plain form.
    EXPECT_EQ(lines[5], QStringLiteral("5,2026.04.30,,,,,,*** 小計 ***,12000,1580,60420,SK,20260430,"));
}

TEST(CsvImport, TitlesMatchWithoutCaseAndMissingOnesAreNamedOnce)
{
    const QStringList keys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
    // The file's titles differ in case, and 摘要 is padded with full-width spaces, yet they still
    // match. The file's column order differs from the target's.
    const LedgerTable target = emptyBook({"No", "Date", "科目コード", "科目", "摘要", "入金", "出金", "残高", "区分", "西暦"}, 4);
    const QStringList lines = {"NO,DATE,　摘要　,入金,出金,科目コード,",
                               "1,2026.04.02,売上,\"1,234\",,511,",
                               "2,2026.04.03,文具,,500,831,"};
    const CsvImportResult plan = planCsvImport(importInto(target, keys, lines));
    ASSERT_TRUE(plan.ok());
    // 残高 is recalculated anyway but still has no title in the file; the
    // mark and year code columns are never named.
    EXPECT_EQ(plan.missingTitles, QStringList({"科目", "残高"}));
    ASSERT_EQ(plan.rows.size(), 3);
    // plan.rows[i] is table row i + 1: row 1 keeps the target's own cells, and the two file lines
    // land in rows 2 and 3.
    EXPECT_EQ(plan.rows[0], target.row(1)); // no carry-forward line: row 1 stays
    // Values go to the column of their title: 511 from the file's last field lands in the 科目コード
    // column, and the quoted "1,234" stays one amount.
    EXPECT_EQ(plan.rows[1], QStringList({"1", "2026.04.02", "511", "", "売上", "1,234", "", "", "", ""}));
    EXPECT_EQ(plan.rows[2], QStringList({"2", "2026.04.03", "831", "", "文具", "", "500", "", "", ""}));
    EXPECT_EQ(csvMissingColumnMessage(QStringLiteral("科目")),
              QStringLiteral("「科目」という項目がＣＳＶファイルにはありません。\r\r画面の項目とＣＳＶの項目を同じくして下さい。\r\rこの列は空白で処理します。"));
}

TEST(CsvImport, NewReplacesRowOneOnlyWithACarryForwardLine)
{
    const LedgerTable book = test::smallBook();
    const QStringList keys = test::kSmallBookKeys;
    const QString title = csvExportLines(exportOf(book, keys)).first();
    const QStringList carry = {title, "1,2026.05.01,,,,,,前月繰越,,,70000,TKR,20260501,", "2,2026.05.02,,,,,,x,5,,,,20260502,"};
    // The file's first data line is a carry-forward line, so it replaces row 1. 70000 comes back
    // as "70,000" through the amount formats.
    CsvImportResult plan = planCsvImport(importInto(book, keys, carry));
    ASSERT_TRUE(plan.ok());
    ASSERT_EQ(plan.rows.size(), 2);
    EXPECT_EQ(plan.rows[0].value(7), QStringLiteral("前月繰越"));
    EXPECT_EQ(plan.rows[0].value(10), QStringLiteral("70,000"));

    const QStringList plain = {title, "2,2026.05.02,,,,,,x,5,,,,20260502,"};
    // Without a carry-forward line, row 1 stays as the book had it and the file starts at row 2.
    plan = planCsvImport(importInto(book, keys, plain));
    ASSERT_EQ(plan.rows.size(), 2);
    EXPECT_EQ(plan.rows[0], book.row(1));
    EXPECT_EQ(plan.rows[1].value(1), QStringLiteral("2026.05.02"));
}

// 32 rows a page, the last dated row 20: the file starts the next page at
// row 33; its carry-forward line is skipped and the old totals row emptied.
TEST(CsvImport, AddStartsOnTheNextPage)
{
    const QStringList keys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
    LedgerTable book = emptyBook({"No", "年月日", "ｺｰﾄﾞ", "科目", "摘要", "入金", "出金", "残高", "区分", "西暦"}, 23);
    for (int r = 1; r <= 20; ++r)
        book.setRow(r, {QString::number(r), "2026.04.01", "", "", "e", "", "10", "", "", "20260401"});
    book.setRow(22, {"22", "", "", "", "***** 合   計 *****", "", "200", "", "NGK", ""});
    struct Case
    {
        int rowsPerPage;
        int firstRow;
    } cases[] = {{32, 33}, {20, 21}, {19, 38}, {0, 21}, {1, 21}};
    // In Add mode the TKR line is skipped, so only "new" is placed, at firstRow; plan.rows then
    // runs from row 1 to firstRow.
    const QStringList lines = {"No,年月日,摘要,出金,区分,", "1,2026.05.01,前月繰越,,TKR,", "2,2026.05.02,new,7,,"};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.rowsPerPage);
        CsvImportInput input = importInto(book, keys, lines, CsvImportMode::Add);
        input.rowsPerPage = k.rowsPerPage;
        EXPECT_EQ(csvAppendStartRow(book, ColumnMap(keys), k.rowsPerPage), k.firstRow);
        const CsvImportResult plan = planCsvImport(input);
        ASSERT_TRUE(plan.ok());
        ASSERT_EQ(plan.rows.size(), k.firstRow);
        EXPECT_EQ(plan.rows[k.firstRow - 1].value(4), QStringLiteral("new"));
        EXPECT_EQ(plan.rows[19], book.row(20));
        if (k.firstRow > 22) {
            // Only a start row past 22 leaves the old NGK row before the new data, so only then
            // must it be emptied.
            EXPECT_TRUE(plan.rows[21].join(QString()).isEmpty()); // the old totals row
        }
    }
    // Nothing dated after row 1: the file goes from row 2.
    const LedgerTable fresh = emptyBook(book.row(0), 4);
    CsvImportInput input = importInto(fresh, keys, lines, CsvImportMode::Add);
    input.rowsPerPage = 32;
    const CsvImportResult plan = planCsvImport(input);
    ASSERT_EQ(plan.rows.size(), 2);
    EXPECT_EQ(plan.rows[1].value(4), QStringLiteral("new"));
}

TEST(CsvImport, RefusalsLeaveNothingToApply)
{
    const QStringList keys = test::kSmallBookKeys;
    const LedgerTable book = test::smallBook();
    const QString title = csvExportLines(exportOf(book, keys)).first();
    struct Case
    {
        const char *name;
        QStringList lines;
        QString startsWith;
    } cases[] = {
        {"letters in an amount", {title, "1,2026.04.02,,,,,,x,12a00,,,,20260402,"}, kCsvImportFailedMessage},
        {"two amounts in one", {title, "1,2026.04.02,,,,,,x,,\"1,0.0.0\",,,20260402,"}, kCsvImportFailedMessage},
        {"empty file", {}, kCsvImportFailedMessage},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Each refused plan carries the failed message at the start of its text and no rows, so
        // nothing can be applied by mistake.
        const CsvImportResult plan = planCsvImport(importInto(book, keys, k.lines));
        EXPECT_FALSE(plan.ok());
        EXPECT_TRUE(plan.refusal.startsWith(k.startsWith)) << plan.refusal.toStdString();
        EXPECT_TRUE(plan.rows.isEmpty());
    }
    // The row limit counts the totals row the calculation adds.
    QStringList many = {title};
    // Row 1, these kMaxLedgerRows − 2 lines and the totals row make exactly kMaxLedgerRows rows,
    // which is accepted; the one extra line below goes over and is refused with kRowLimitMessage.
    for (int i = 0; i < kMaxLedgerRows - 2; ++i)
        many.append(QStringLiteral("%1,2026.04.02,,,,,,x,1,,,,20260402,").arg(i));
    EXPECT_TRUE(planCsvImport(importInto(book, keys, many)).ok()); // row 1 + 9,997 + totals
    many.append(QStringLiteral("x,2026.04.02,,,,,,x,1,,,,20260402,"));
    EXPECT_EQ(planCsvImport(importInto(book, keys, many)).refusal, kRowLimitMessage);

    // A file with bytes the code page does not know is refused as a whole.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.csv"));
    ASSERT_FALSE(writeFileAtomically(path, QByteArray("No,\r\n1,\x81\x7f,\r\n")).has_value());
    QString refusal;
    // The read returns no lines and fills `refusal`, so a bad file never reaches planCsvImport.
    EXPECT_FALSE(readCsvImportFile(path, &refusal).has_value());
    EXPECT_TRUE(refusal.startsWith(kCsvImportFailedMessage));
}

} // namespace
