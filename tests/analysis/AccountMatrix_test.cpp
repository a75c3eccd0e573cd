/*
 * Tests the account matrix at two levels. Pure functions are checked directly: the default and
 * allowed periods, the month column titles, date text in era and Western form, completion of typed
 * dates, building from rows, and recalculation after edits. A fixture writes an account list and
 * an era-dated cash book that crosses a year end and the change of era, then runs the command-line
 * "view … matrix" over it, comparing the tab-separated output and the error text.
 */
#include "analysis/AccountMatrix.h"
#include "ledger/GspFile.h"
#include "lists/ListFile.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

TEST(AccountMatrixPeriod, DefaultIsOneYearLessADayFromRowOne)
{
    // Each year code is an eight-digit year, month and day; the period runs from that date to the
    // same date a year later, less one day.
    const struct
    {
        const char *yearCode;
        QDate from, to;
    } cases[] = {
        {"20230401", d(2023, 4, 1), d(2024, 3, 31)},
        {"20181001", d(2018, 10, 1), d(2019, 9, 30)},
        // A leap year's start after February: one year less a day, not 365
        // days (which would reach 2025.04.01, a thirteenth month).
        {"20240401", d(2024, 4, 1), d(2025, 3, 31)},
        // The leap day of the next year is inside the year (364 days would
        // stop at 2024.02.28).
        {"20230301", d(2023, 3, 1), d(2024, 2, 29)},
        {"20240101", d(2024, 1, 1), d(2024, 12, 31)},
        {"20240229", d(2024, 2, 29), d(2025, 2, 27)},
    };
    for (const auto &c : cases) {
        const std::optional<MatrixPeriod> p = defaultMatrixPeriod(QString::fromLatin1(c.yearCode));
        ASSERT_TRUE(p) << c.yearCode;
        EXPECT_EQ(p->from, c.from) << c.yearCode;
        EXPECT_EQ(p->to, c.to) << c.yearCode;
        EXPECT_FALSE(matrixPeriodRefusal(*p)) << c.yearCode;
    }
    // An empty code, a seven-digit code and a month of 13 give no period at all.
    EXPECT_FALSE(defaultMatrixPeriod(QStringLiteral("")));
    EXPECT_FALSE(defaultMatrixPeriod(QStringLiteral("2023040")));
    EXPECT_FALSE(defaultMatrixPeriod(QStringLiteral("20231301")));
}

TEST(AccountMatrixPeriod, LongerThanTwelveMonthsOrReversedIsRefused)
{
    const struct
    {
        QDate from, to;
        std::optional<QString> refusal;
    } cases[] = {
        {d(2023, 4, 1), d(2024, 3, 31), std::nullopt},
        {d(2023, 4, 1), d(2023, 4, 1), std::nullopt},
        {d(2023, 4, 1), d(2024, 4, 1), kMatrixPeriodTooLongMessage},
        {d(2023, 4, 15), d(2024, 4, 14), std::nullopt},
        {d(2023, 4, 15), d(2024, 4, 15), kMatrixPeriodTooLongMessage},
        {d(2023, 4, 1), d(2023, 3, 31), kMatrixPeriodReversedMessage},
        {QDate(), d(2023, 3, 31), kMatrixStartDateMessage},
        {d(2023, 4, 1), QDate(), kMatrixEndDateMessage},
    };
    // No refusal means the period is accepted. A period ending on the same date a year later is
    // refused (2023.04.15 to 2024.04.15), but one ending a day earlier passes. A missing start or
    // end date has its own message.
    for (const auto &c : cases)
        EXPECT_EQ(matrixPeriodRefusal({c.from, c.to}), c.refusal) << qPrintable(c.from.toString(Qt::ISODate));
}

TEST(AccountMatrixPeriod, ColumnTitlesWrapFromTheStartMonth)
{
    // The titles have 16 entries: an empty label column, six months, a first-half subtotal, six
    // more months, a second-half subtotal, then the grand total. Starting in January, the first
    // half runs from January to June.
    EXPECT_EQ(matrixColumnTitles(d(2023, 4, 1)),
              (QStringList{"", "4月", "5月", "6月", "7月", "8月", "9月", "前期計", "10月", "11月", "12月", "1月", "2月",
                           "3月", "後期計", "合計"}));
    EXPECT_EQ(matrixColumnTitles(d(2023, 1, 1)).mid(1, 7),
              (QStringList{"1月", "2月", "3月", "4月", "5月", "6月", "前期計"}));
}

TEST(AccountMatrixPeriod, DateBoxesInEraAndWesternForm)
{
    MatrixDateForm era;
    era.era = true;
    MatrixDateForm western;
    QString name;
    // Era form uses two-digit era years: 2019.04.30 is the 31st year of the first era and
    // 2019.05.01 is year 01 of the next. The era name is written through the pointer.
    EXPECT_EQ(matrixDateText(d(2019, 4, 30), era, &name), "31.04.30");
    EXPECT_EQ(name, kHeiseiName);
    EXPECT_EQ(matrixDateText(d(2019, 5, 1), era, &name), "01.05.01");
    EXPECT_EQ(name, kReiwaName);
    EXPECT_EQ(matrixDateText(d(2019, 5, 1), western), "2019.05.01");
    EXPECT_EQ(matrixBoxDate("31.04.30", era, kHeiseiName), d(2019, 4, 30));
    EXPECT_EQ(matrixBoxDate("05.04.01", era, kReiwaName), d(2023, 4, 1));
    EXPECT_EQ(matrixBoxDate("2023.04.01", western, {}), d(2023, 4, 1));
    // The Western form needs a four-digit year and a real date, so "23.04.01" and February 30 both
    // give an invalid date.
    EXPECT_FALSE(matrixBoxDate("23.04.01", western, {}).isValid());
    EXPECT_FALSE(matrixBoxDate("2023.02.30", western, {}).isValid());

    // The typed entries are completed against 2023.06.15. In era form "0401" takes this year (05)
    // and "7" takes this month too. In Western form "20" gives 2023.06.20 and the six-digit
    // "230401" gives 2023. "0432" and "123" are refused.
    const QDate today = d(2023, 6, 15);
    const struct
    {
        const char *typed;
        bool eraForm;
        const char *text;
        bool refused;
    } entries[] = {
        {"050401", true, "05.04.01", false}, {"0401", true, "05.04.01", false}, {"7", true, "05.06.07", false},
        {"20", false, "2023.06.20", false},  {"230401", false, "2023.04.01", false},
        {"20230401", false, "2023.04.01", false}, {"0432", true, "", true},   {"123", true, "", true},
    };
    for (const auto &e : entries) {
        const MatrixDateEntry r = completeMatrixDate(QString::fromLatin1(e.typed), e.eraForm ? era : western, today);
        // A refusal is judged by a non-empty message; the completed text is checked only for
        // accepted entries.
        EXPECT_EQ(!r.message.isEmpty(), e.refused) << e.typed;
        if (!e.refused) {
            EXPECT_EQ(r.text, QString::fromLatin1(e.text)) << e.typed;
        }
    }
}

// A cash book in era dates from 平成30年10月 to 令和元年10月: the period
// crosses a year end and the change of era.
class MatrixCliTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        QDir().mkpath(dir.filePath(QStringLiteral("CashCode")));
        ASSERT_TRUE(writeListFile(dir.filePath(QStringLiteral("CashCode/kamoku3.kmd")),
                                  {ListRow{1, "101", "売上", "1", {}}, ListRow{2, "201", "旅費", "1", {}},
                                   ListRow{3, "301", "消耗品費", "1", {}}, ListRow{4, "401", "雑収入", "1", {}}}));
        NewLedgerOptions o;
        GspBook book = newLedger(o);
        book.title = QStringLiteral("現金出納帳");
        auto row = [&](const char *date, const char *code, const char *name, const char *in, const char *out,
                       const char *yearCode) {
            book.appendRow({{"wmd", date}, {"wkc", code}, {"wkm", name}, {"wtn", "x"}, {"wnk", in}, {"wsk", out},
                            {"wym", yearCode}});
        };
        // The carry-forward row (NKR) is not counted: 売上's first half below is 5,000 + 3,000 +
        // 2,500 = 10,500, without the 10,000.
        book.appendRow({{"wmd", "30.10.01"}, {"wtn", "前年より繰越"}, {"wnk", "10,000"}, {"wmk", "NKR"}, {"wym", "20181001"}});
        row("30.10.15", "101", "売上", "5,000", "", "20181015");
        row("30.11.20", "201", "旅費", "", "1,200", "20181120");
        row("30.12.31", "101", "売上", "3,000", "", "20181231");
        row("31.01.05", "101", "売上", "2,500", "", "20190105");
        // A payment under an income account shows up in the payment section, as 売上 200 in March.
        row("31.03.01", "101", "売上", "", "200", "20190301");
        row("31.04.30", "201", "旅費", "", "800", "20190430");
        // Both sides in one row: each counts in its own section.
        row("01.05.01", "201", "旅費", "300", "1,000", "20190501");
        row("01.06.15", "102", "売上", "700", "", "20190615"); // another code: left out
        row("01.09.30", "301", "消耗品費", "", "4,400", "20190930");
        row("01.10.01", "101", "売上", "9,999", "", "20191001"); // after the period
        path = dir.filePath(QStringLiteral("book.gsp"));
        ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
    }

    // Runs the command-line view over the fixture's book, keeps the trimmed error output in err,
    // and returns the non-empty output lines.
    QStringList matrix(const QStringList &period, int expectExit = 0)
    {
        const test::CliRun r = test::runCli(QStringList{"view", "--root", dir.path(), path, "matrix"} + period);
        EXPECT_EQ(r.exitCode, expectExit) << qPrintable(r.err);
        err = r.err.trimmed();
        return r.out.split(u'\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QString path, err;
};

TEST_F(MatrixCliTest, AcrossYearEndAndEraChange)
{
    // The expected lines are the title line, the income accounts, (A), the payment accounts, (B)
    // and (A-B). For the first half, (A) is 10,500 and (B) is 1,400, giving 9,100. Over the whole
    // year, 10,800 − 7,600 = 3,200.
    const QStringList expected = {
        "\t10月\t11月\t12月\t1月\t2月\t3月\t前期計\t4月\t5月\t6月\t7月\t8月\t9月\t後期計\t合計",
        "売上\t5,000\t0\t3,000\t2,500\t0\t0\t10,500\t0\t0\t0\t0\t0\t0\t0\t10,500",
        "旅費\t0\t0\t0\t0\t0\t0\t0\t0\t300\t0\t0\t0\t0\t300\t300",
        "(A)収入金額計\t5,000\t0\t3,000\t2,500\t0\t0\t10,500\t0\t300\t0\t0\t0\t0\t300\t10,800",
        "売上\t0\t0\t0\t0\t0\t200\t200\t0\t0\t0\t0\t0\t0\t0\t200",
        "旅費\t0\t1,200\t0\t0\t0\t0\t1,200\t800\t1,000\t0\t0\t0\t0\t1,800\t3,000",
        "消耗品費\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t4,400\t4,400\t4,400",
        "(B)支出金額計\t0\t1,200\t0\t0\t0\t200\t1,400\t800\t1,000\t0\t0\t0\t4,400\t6,200\t7,600",
        "(A-B)合計\t5,000\t-1,200\t3,000\t2,500\t0\t-200\t9,100\t-800\t-700\t0\t0\t0\t-4,400\t-5,900\t3,200",
    };
    // Without a period: row 1's date to one year later less a day.
    EXPECT_EQ(matrix({}), expected);
    // Row 1 is dated 2018.10.01, so the default period equals this explicit one and the output is
    // the same.
    EXPECT_EQ(matrix({"2018.10.01", "2019.09.30"}), expected);
}

TEST_F(MatrixCliTest, AShorterPeriodAndRefusals)
{
    const QStringList lines = matrix({"2019.04.01", "2019.05.31"});
    // Only 旅費 has amounts from April to May, so there are six lines: the titles, one income row,
    // (A), one payment row, (B) and (A-B). The columns start at April.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0].split(u'\t').mid(1, 3), (QStringList{"4月", "5月", "6月"}));
    EXPECT_EQ(lines[1], "旅費\t0\t300\t0\t0\t0\t0\t300\t0\t0\t0\t0\t0\t0\t0\t300");
    EXPECT_EQ(lines[3], "旅費\t800\t1,000\t0\t0\t0\t0\t1,800\t0\t0\t0\t0\t0\t0\t0\t1,800");

    // Thirteen months would add 2018's October into 2019's October column.
    matrix({"2018.10.01", "2019.10.01"}, 1);
    // The expected text is the message with each carriage return replaced by the two characters
    // backslash and r, the form in which err is compared.
    EXPECT_EQ(err, QString(kMatrixPeriodTooLongMessage).replace(u'\r', QStringLiteral("\\r")));
    matrix({"2019.10.01", "2018.10.01"}, 1);
    EXPECT_EQ(err, kMatrixPeriodReversedMessage);

    // A period without data: only the label rows, and the window's warning.
    const QStringList empty = matrix({"2020.01.01", "2020.12.31"});
    // With no data the run still succeeds: the title line and the three total rows, with the
    // warning on the error output.
    ASSERT_EQ(empty.size(), 4);
    EXPECT_TRUE(empty[1].startsWith("(A)収入金額計\t0"));
    EXPECT_TRUE(empty[3].startsWith("(A-B)合計\t0"));
    EXPECT_TRUE(err.startsWith("開始・終了年月日が間違っていませんか？"));
}

TEST(AccountMatrixBuild, DuplicateNamesAndBrokenYearCodesAreToldAndBuildingGoesOn)
{
    MatrixInput in;
    in.columns = ColumnMap(QStringList{"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"});
    // The two accounts share a name under different codes, which gives the first message, and each
    // still gets its own row.
    in.accounts = {{"101", "売上", "1"}, {"102", "売上", "1"}};
    in.period = {d(2023, 4, 1), d(2024, 3, 31)};
    in.rows = {
        {"1", "05.04.02", "101", "売上", "", "1,000", "", "", "", "20230402"},
        {"2", "05.04.03", "102", "売上", "", "50.5", "", "", "", "2023x403"},
        {"3", "05.05.03", "102", "売上", "", "2,000", "", "", "", "20230503"},
        {"4", "", "101", "売上", "", "7", "", "", "", "20230503"}, // no date: not counted
    };
    in.decimals = 0;
    const MatrixBuild b = buildAccountMatrix(in);
    // Row 2's year code "2023x403" is reported by its row number and its amount is left out (102's
    // April is 0). Building continues, and 102's May 2,000 and 101's April 1,000 give (A) a total
    // of 3,000 in column 15.
    ASSERT_EQ(b.messages.size(), 2);
    EXPECT_TRUE(b.messages[0].startsWith(QStringLiteral("[102 売上]　科目名が重複しているため")));
    EXPECT_EQ(b.messages[1], QStringLiteral("2行目の西暦符号が間違っています。"));
    const QList<QStringList> t = b.matrix.texts();
    // Five rows: the two 売上 accounts, (A), (B) and (A-B).
    ASSERT_EQ(t.size(), 5);
    EXPECT_EQ(t[0].mid(0, 3), (QStringList{"売上", "1,000", "0"}));
    EXPECT_EQ(t[1].mid(0, 3), (QStringList{"売上", "0", "2,000"}));
    EXPECT_EQ(t[2].value(15), "3,000");
}

TEST(AccountMatrixBuild, RecalculateAfterEditsKeepsTheSections)
{
    // The window's texts after an account's cell was typed over.
    QList<QStringList> rows = {
        {"売上", "100", "200", "0", "0", "0", "0", "999", "50", "0", "0", "0", "0", "0", "0", "0"},
        {"(A)収入金額計", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
        {"旅費", "1,000.5", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
        {"(B)支出金額計", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
        {"(A-B)合計", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
    };
    // With one decimal, the 999 typed over the subtotal is replaced by 100 + 200 = 300.0, and the
    // total becomes 300 + 50 = 350.0. (A) takes the sum of the income rows and (B) the 1,000.5.
    // (A-B) is 100 − 1,000.5 = −900.5 in column 1 and 350 − 1,000.5 = −650.5 overall.
    recalculateMatrixTexts(rows, 1);
    EXPECT_EQ(rows[0].value(7), "300.0");
    EXPECT_EQ(rows[0].value(15), "350.0");
    EXPECT_EQ(rows[1].value(15), "350.0");
    EXPECT_EQ(rows[3].value(1), "1,000.5");
    EXPECT_EQ(rows[4].value(1), "-900.5");
    EXPECT_EQ(rows[4].value(15), "-650.5");
    // The total rows are locked against editing, and an account row is not.
    EXPECT_TRUE(matrixRowLocked(rows[1][0]));
    EXPECT_TRUE(matrixRowLocked(rows[4][0]));
    EXPECT_FALSE(matrixRowLocked(rows[2][0]));
}

} // namespace
