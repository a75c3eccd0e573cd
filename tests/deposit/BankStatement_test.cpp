/*
 * Exercises the bank statement import from cell to book. readStatementDate and readStatementAmount
 * read single cells, splitStatementLine splits one line, and decodeStatementBytes turns a
 * fixture's bytes into text. parseStatementText finds the table and guesses a mapping, and
 * statementRows and readStatementRow turn its lines into rows. placeStatementRows merges those
 * rows into a LedgerTable built by bookWith. importInto recalculates before checkStatementBalance,
 * so the balance compared is the recalculated one, and the mapping's text form and per-account
 * storage come last.
 */
#include "deposit/BankStatement.h"

#include "ledger/BalanceCalculation.h"
#include "settings/CommonSettings.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Header keys written into row 0 of every book from bookWith; kCols is built from the same list
// and gives every column index used below, so header and indices stay in step.
const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
const ColumnMap kCols(kKeys);

// The one set of era settings passed to every date read and placement here; the expected codes
// below assume its defaults.
EraSettings reiwa()
{
    return EraSettings{}; // 令和 from 2019-05-01, era year 0 = 2018
}

// Reads a fixture from the deposit/statements test data folder; a failed open is reported with the
// fixture name but does not stop the test.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(CASHBOOK_TEST_DATA "/deposit/statements/") + QString::fromUtf8(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// When decoding is refused, the refusal is reported and an empty string is parsed instead, so the
// caller still gets a BankStatement and fails on its own expectations rather than on an empty
// optional.
BankStatement statementOf(const char *name)
{
    QString refusal;
    const std::optional<QString> text = decodeStatementBytes(fixture(name), &refusal);
    EXPECT_TRUE(text.has_value()) << name << " " << refusal.toStdString();
    return parseStatementText(text.value_or(QString()), reiwa());
}

// Every accepted form gives an eight-digit yyyymmdd yearCode: slash, dash, dot or no separator,
// kanji year-month-day, era letters R and H or their kanji names with 元 for year one, full-width
// digits and letters, and surrounding spaces; R6.4.1, for example, gives 20240401.
TEST(BankStatementTest, DatesInEveryFormBanksWrite)
{
    const struct
    {
        const char *text;
        int code;
    } cases[] = {
        {"2024/04/01", 20240401},      {"2024-04-01", 20240401},     {"2024.4.1", 20240401},
        {"20240401", 20240401},        {"2024年4月1日", 20240401},   {"R6.4.1", 20240401},
        {"R06/04/01", 20240401},       {"令和6年4月1日", 20240401},  {"H31.4.30", 20190430},
        {"平成31年4月30日", 20190430}, {"R1.5.1", 20190501},         {"令和元年5月1日", 20190501},
        {"２０２４／０４／０１", 20240401}, {"Ｒ６．４．１", 20240401}, {" 2024/4/1 ", 20240401},
        {"1900/01/01", 19000101},      {"2099/12/31", 20991231},     {"H1.1.8", 19890108},
        {"2024/02/29", 20240229},
    };
    for (const auto &c : cases) {
        const StatementDate d = readStatementDate(QString::fromUtf8(c.text), reiwa());
        EXPECT_EQ(d.yearCode, c.code) << c.text << " " << d.problem.toStdString();
    }
}

// Refused dates cover the 1900 to 2099 range edges, impossible days such as 2023/02/29 and
// 2024/04/31, two-digit years, nine digits, an unknown era letter and era year zero. Era dates on
// the wrong side of a change are refused too: R1.4.30 falls before Reiwa starts, H31.5.1 after
// Heisei ends, and H1.1.7 before Heisei starts.
TEST(BankStatementTest, DatesThatAreRefused)
{
    const char *cases[] = {
        "1899/12/31", "2100/01/01", "2023/02/29", "2024/13/01", "2024/04/31", "24/04/01", "R1.4.30",
        "H31.5.1",    "H1.1.7",     "R0.5.1",     "X6.4.1",     "",           "振込",     "202404011",
    };
    for (const char *text : cases)
        EXPECT_FALSE(readStatementDate(QString::fromUtf8(text), reiwa()).ok()) << text;
    // An out-of-range date carries a problem text that states the range.
    EXPECT_EQ(readStatementDate(QStringLiteral("1899/12/31"), reiwa()).problem,
              QStringLiteral("日付が1900年～2099年の外です"));
}

// Amounts take commas, full-width digits, a leading yen mark, a trailing 円, a leading minus or
// plus, and △ or ▲ as a minus; a blank or all-space cell reads as zero, not as a failure.
TEST(BankStatementTest, AmountsWithSeparatorsMarksAndSigns)
{
    const struct
    {
        const char *text;
        qint64 units;
    } cases[] = {
        {"12345", 12345},       {"12,345", 12345},        {"１２，３４５", 12345}, {"￥12,345", 12345},
        {"¥12,345", 12345},     {"12,345円", 12345},      {"-8,800", -8800},       {"-￥8,800", -8800},
        {"△220", -220},         {"▲1,000", -1000},        {"", 0},                 {"  ", 0},
        {"+500", 500},          {"2,000,000,000", 2000000000},
    };
    for (const auto &c : cases) {
        const StatementAmount a = readStatementAmount(QString::fromUtf8(c.text));
        ASSERT_TRUE(a.ok()) << c.text << " " << a.problem.toStdString();
        EXPECT_EQ(*a.value, Amount::fromUnits(c.units)) << c.text;
    }
    // A decimal part is kept: 1,234.5 reads as raw 12,345,000, so the raw value holds four decimal
    // places.
    EXPECT_EQ(*readStatementAmount(QStringLiteral("1,234.5")).value, Amount::fromRaw(12345000));
    // Letters, inner or doubled signs, a bare 円, one unit over two billion and a number too long
    // for qint64 are refused, while 2,000,000,000 itself passes.
    for (const char *bad : {"12a00", "1-2", "円", "--5", "2,000,000,001", "99999999999999999999"})
        EXPECT_FALSE(readStatementAmount(QString::fromUtf8(bad)).ok()) << bad;
    // Passing the two-billion limit has its own problem text, the same one row 3 of bad-rows.csv
    // reports.
    EXPECT_EQ(readStatementAmount(QStringLiteral("2000000001")).problem, QStringLiteral("金額が２０億を越えています"));
}

// Quotes may enclose the separator, a doubled quote inside quotes stands for one quote, spaces
// around a field are dropped, a trailing separator yields a last empty field, and a lone pair of
// quotes is one empty field.
TEST(BankStatementTest, FieldsQuotedWithSeparatorsAndDoubledQuotes)
{
    const struct
    {
        const char *line;
        char sep;
        QStringList fields;
    } cases[] = {
        {"a,b,,c", ',', {"a", "b", "", "c"}},
        {"\"1,000\",\"x\"\"y\"\"\",z", ',', {"1,000", "x\"y\"", "z"}},
        {"a\t\"b\tc\"\t", '\t', {"a", "b\tc", ""}},
        {" a , \"b\" ", ',', {"a", "b"}},
        {"\"\"", ',', {""}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitStatementLine(QString::fromUtf8(c.line), QChar::fromLatin1(c.sep)), c.fields) << c.line;
}

// A refused file returns an empty optional and writes the cause into the out parameter, so the
// refusal text is read only after a false result.
TEST(BankStatementTest, EncodingsAndFilesThatAreNoStatement)
{
    QString refusal;
    // CP932 and UTF-8 with a byte order mark give the same first title.
    EXPECT_TRUE(decodeStatementBytes(fixture("two-columns.csv"), &refusal)->startsWith(QStringLiteral("入出金明細照会")));
    EXPECT_TRUE(decodeStatementBytes(fixture("signed-era.tsv"), &refusal)->startsWith(QStringLiteral("お取引明細")));
    // quoted.csv has no title or heading, so its text begins with the first date.
    EXPECT_TRUE(decodeStatementBytes(fixture("quoted.csv"), &refusal)->startsWith(QStringLiteral("20240401")));
    EXPECT_FALSE(decodeStatementBytes(fixture("binary.csv"), &refusal));
    EXPECT_TRUE(refusal.contains(QStringLiteral("バイナリ")));
    EXPECT_FALSE(decodeStatementBytes(fixture("neither.csv"), &refusal));
    EXPECT_TRUE(refusal.contains(QStringLiteral("文字コード")));
}

TEST(BankStatementTest, TheTableIsFoundBetweenHeadingsAndNotes)
{
    const struct
    {
        const char *file;
        QChar separator;
        int width, firstData, lastData, headingLine;
        StatementMapping mapping;
        int rows;
    } cases[] = {
        {"two-columns.csv", u',', 6, 5, 8, 4, {0, 1, 3, 2, -1, 4}, 4},
        {"signed-era.tsv", u'\t', 4, 2, 4, 1, {0, 1, -1, -1, 2, 3}, 3},
        {"quoted.csv", u',', 5, 0, 2, -1, {0, -1, -1, -1, -1, -1}, 3},
        {"bad-rows.csv", u',', 5, 1, 4, 0, {0, 1, 3, 2, -1, 4}, 4},
    };
    for (const auto &c : cases) {
        const BankStatement s = statementOf(c.file);
        EXPECT_EQ(s.separator, c.separator) << c.file;
        EXPECT_EQ(s.width, c.width) << c.file;
        EXPECT_EQ(s.firstData, c.firstData) << c.file;
        EXPECT_EQ(s.lastData, c.lastData) << c.file;
        EXPECT_EQ(s.headingLine, c.headingLine) << c.file;
        // Mappings are compared through toText; quoted.csv, with no heading to guess from, gets
        // only its date column.
        EXPECT_EQ(s.guessed.toText(), c.mapping.toText()) << c.file;
        EXPECT_EQ(statementRows(s, s.guessed, reiwa()).size(), c.rows) << c.file;
    }
}

TEST(BankStatementTest, RowsReadInBothColumnShapes)
{
    const BankStatement two = statementOf("two-columns.csv");
    const QList<StatementRow> rows = statementRows(two, two.guessed, reiwa());
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0).line, 6);
    EXPECT_EQ(rows.at(0).yearCode, 20240401);
    EXPECT_EQ(rows.at(0).description, QStringLiteral("振込　カ）ミナミ商事"));
    EXPECT_EQ(rows.at(0).in, Amount::fromUnits(120000));
    EXPECT_EQ(rows.at(1).out, Amount::fromUnits(30000));
    EXPECT_EQ(rows.at(3).balance, Amount::fromUnits(430000));

    const BankStatement era = statementOf("signed-era.tsv");
    const QList<StatementRow> signedRows = statementRows(era, era.guessed, reiwa());
    ASSERT_EQ(signedRows.size(), 3);
    // A negative amount becomes out and a positive one in, each stored as a positive value.
    EXPECT_EQ(signedRows.at(0).out, Amount::fromUnits(8800));
    EXPECT_EQ(signedRows.at(1).in, Amount::fromUnits(12000));
    EXPECT_EQ(signedRows.at(2).description, QStringLiteral("手数料 \"振込\""));
    EXPECT_EQ(signedRows.at(2).out, Amount::fromUnits(220));
    EXPECT_EQ(signedRows.at(2).balance, Amount::fromUnits(102980));

    const BankStatement quoted = statementOf("quoted.csv");
    const QList<StatementRow> q =
        statementRows(quoted, *StatementMapping::fromText(QStringLiteral("date=1,desc=2,out=3,in=4,balance=5"), nullptr),
                      reiwa());
    ASSERT_EQ(q.size(), 3);
    // The quoted description keeps its inner comma and the quotes it contains.
    EXPECT_EQ(q.at(0).description, QStringLiteral("カード利用, \"ABC\"ストア"));
    EXPECT_EQ(q.at(2).yearCode, 20240403);
}

TEST(BankStatementTest, UnreadableRowsAreMarkedAndHoldTheImport)
{
    const BankStatement s = statementOf("bad-rows.csv");
    QList<StatementRow> rows = statementRows(s, s.guessed, reiwa());
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows.at(0).problem.isEmpty());
    EXPECT_EQ(rows.at(1).problem, QStringLiteral("金額が読めません"));
    EXPECT_EQ(rows.at(2).problem, QStringLiteral("日付が読めません"));
    EXPECT_EQ(rows.at(3).problem, QStringLiteral("金額が２０億を越えています"));
    EXPECT_EQ(firstUnreadableRow(rows), QStringLiteral("3行目: 金額が読めません"));

    // Fixing one row in place and excluding the others lets the import go on.
    rows[1].fields[2] = QStringLiteral("12000");
    readStatementRow(rows[1], s.guessed, reiwa());
    EXPECT_TRUE(rows.at(1).problem.isEmpty());
    // firstUnreadableRow passes over excluded rows, so an unreadable row that is excluded no
    // longer holds the import.
    rows[2].excluded = true;
    rows[3].excluded = true;
    EXPECT_EQ(firstUnreadableRow(rows), std::nullopt);
}

// The text form numbers columns from one, so date=1 is index 0 and an absent name stays -1. Zero,
// an unknown name or a non-number is refused, with the error in the out parameter.
TEST(BankStatementTest, MappingsFromTextAndTheirProblems)
{
    QString error;
    EXPECT_EQ(StatementMapping::fromText(QStringLiteral("date=1,desc=2,in=4,out=3,balance=5"), &error),
              (StatementMapping{0, 1, 3, 2, -1, 4}));
    EXPECT_FALSE(StatementMapping::fromText(QStringLiteral("date=0"), &error));
    EXPECT_FALSE(StatementMapping::fromText(QStringLiteral("when=1"), &error));
    EXPECT_FALSE(StatementMapping::fromText(QStringLiteral("date=x"), &error));
    // statementMappingProblem checks a mapping against the column count and names a column
    // one-based, so index 7 in a five-column file reports column 8.
    EXPECT_EQ(statementMappingProblem(StatementMapping{0, 1, 3, 2, -1, 4}, 5), QString());
    EXPECT_EQ(statementMappingProblem(StatementMapping{0, 1, 3, 2, -1, 7}, 5),
              QStringLiteral("明細のファイルに8列目はありません（5列です）。"));
    // A missing date column, a mapping with no amount column, and an in column mixed with a signed
    // amount column are each refused.
    EXPECT_FALSE(statementMappingProblem(StatementMapping{-1, 1, 3, 2, -1, -1}, 5).isEmpty());
    EXPECT_FALSE(statementMappingProblem(StatementMapping{0, 1, -1, -1, -1, -1}, 5).isEmpty());
    EXPECT_FALSE(statementMappingProblem(StatementMapping{0, 1, 2, -1, 3, -1}, 5).isEmpty());
}

// A deposit book: the carried balance of 100,000 on 2024-04-01, then the
// given rows (date code, description, in, out), two empty rows and the total.
LedgerTable bookWith(const QList<std::tuple<int, const char *, int, int>> &rows)
{
    // The height is the given rows plus five: the key row, the carried balance row, two empty rows
    // and the total row.
    LedgerTable t(int(kKeys.size()), int(rows.size()) + 5);
    for (int c = 0; c < kKeys.size(); ++c)
        t.setCell(c, 0, kKeys.at(c));
    t.setCell(kCols.wmd(), 1, QStringLiteral("2024.04.01"));
    t.setCell(kCols.wym(), 1, QStringLiteral("20240401"));
    t.setCell(kCols.wtn(), 1, QStringLiteral("前月繰越"));
    t.setCell(kCols.wnk(), 1, QStringLiteral("100,000"));
    t.setCell(kCols.wmk(), 1, QStringLiteral("TKR"));
    for (int i = 0; i < rows.size(); ++i) {
        const auto &[code, desc, in, out] = rows.at(i);
        const QString c = QString::number(code);
        // The eight-digit code is cut into a dotted date, 20240405 becoming 2024.04.05, while wym
        // keeps the code itself.
        t.setCell(kCols.wmd(), i + 2, c.left(4) + u'.' + c.mid(4, 2) + u'.' + c.mid(6));
        t.setCell(kCols.wym(), i + 2, c);
        t.setCell(kCols.wtn(), i + 2, QString::fromUtf8(desc));
        // A zero leaves the cell empty, so a row holds only its in or only its out, written with
        // thousands commas as in 10,000.
        if (in)
            t.setCell(kCols.wnk(), i + 2, Amount::fromUnits(in).format(0, true));
        if (out)
            t.setCell(kCols.wsk(), i + 2, Amount::fromUnits(out).format(0, true));
    }
    // The total row is marked NGK in wmk, as the carried row is marked TKR; later checks expect
    // NGK still on the last row after placement.
    const int last = t.rowCount() - 1;
    t.setCell(kCols.wtn(), last, QStringLiteral("***** 合   計 *****"));
    t.setCell(kCols.wmk(), last, QStringLiteral("NGK"));
    return t;
}

// Builds a row as if already read, with no problem. The balance is set only when given, and a list
// without balances leaves balanceChecked false.
StatementRow row(int code, const char *desc, int in, int out, std::optional<int> balance = std::nullopt)
{
    StatementRow r;
    r.yearCode = code;
    r.description = QString::fromUtf8(desc);
    r.in = Amount::fromUnits(in);
    r.out = Amount::fromUnits(out);
    if (balance)
        r.balance = Amount::fromUnits(*balance);
    return r;
}

// Places rows with western dates, recalculates the whole book, then compares balances; recalculate
// must run first so checkStatementBalance reads balances that include the placed rows.
StatementImportResult importInto(LedgerTable &t, const QList<StatementRow> &rows)
{
    StatementImportInput input;
    input.rows = &rows;
    input.modes.era = false;
    input.era = reiwa();
    StatementImportResult result = placeStatementRows(t, kCols, input);
    CalculationState state;
    const CalculationResult calc = recalculate(t, kCols, BalanceFormats::forPageList(kNewLedgerPageList),
                                               kNewLedgerPageList, QString::fromLatin1(kDefaultComList),
                                               CalculationOptions{}, state);
    EXPECT_FALSE(calc.failed);
    checkStatementBalance(result, t, kCols);
    return result;
}

// The description, in and out of rows 2 up to the total row, as "desc in out".
QStringList bodyOf(const LedgerTable &t)
{
    QStringList out;
    for (int r = 2; r < t.rowCount() - 1; ++r) {
        if (t.cell(kCols.wym(), r).isEmpty())
            continue;
        out.append(t.cell(kCols.wym(), r) + u' ' + t.cell(kCols.wtn(), r) + u' ' + t.cell(kCols.wnk(), r) + u' '
                   + t.cell(kCols.wsk(), r));
    }
    return out;
}

// Descriptions are matched as written, so full-width ＡＴＭ is a different row, and an in of 10,000
// does not match an out of 10,000.
TEST(BankStatementTest, DuplicatesAreCountedAsAMultiset)
{
    // The book holds one ATM withdrawal of 10,000 on the 5th; the statement
    // has two. One is new, the other skipped; a same-day row of another
    // amount or description is new.
    LedgerTable t = bookWith({{20240405, "ATM", 0, 10000}});
    const StatementImportResult r = importInto(t, {row(20240405, "ATM", 0, 10000), row(20240405, "ATM", 0, 10000),
                                                   row(20240405, "ATM", 0, 5000), row(20240405, "ＡＴＭ", 0, 10000),
                                                   row(20240405, "ATM", 10000, 0)});
    ASSERT_TRUE(r.ok()) << r.refusal.toStdString();
    EXPECT_EQ(r.imported, 4);
    EXPECT_EQ(r.skipped, 1);
    // The imported duplicate follows the book's existing row of the same date, and the new rows
    // keep statement order.
    EXPECT_EQ(bodyOf(t), (QStringList{"20240405 ATM  10,000", "20240405 ATM  10,000", "20240405 ATM  5,000",
                                      "20240405 ＡＴＭ  10,000", "20240405 ATM 10,000 "}));

    // Importing the same statement again adds nothing.
    const StatementImportResult again = importInto(t, {row(20240405, "ATM", 0, 10000), row(20240405, "ATM", 0, 10000)});
    EXPECT_EQ(again.imported, 0);
    EXPECT_EQ(again.skipped, 2);
}

// New rows are inserted rather than filling the blank rows, so the table grows by exactly the
// number imported. Within one date a new row follows the book's rows, as 振込 after 売上 on the 10th.
TEST(BankStatementTest, NewRowsGoInDateOrderBeforeTheTotalRow)
{
    LedgerTable t = bookWith({{20240403, "家賃", 0, 50000}, {20240410, "売上", 30000, 0}});
    const int rowsBefore = t.rowCount();
    const StatementImportResult r =
        importInto(t, {row(20240420, "電話", 0, 4000), row(20240402, "利息", 1, 0), row(20240410, "振込", 2000, 0),
                       row(20240331, "前月分", 500, 0)});
    EXPECT_EQ(r.imported, 4);
    EXPECT_EQ(t.rowCount(), rowsBefore + 4);
    // A date before the carried balance still goes after it.
    EXPECT_EQ(bodyOf(t), (QStringList{"20240331 前月分 500 ", "20240402 利息 1 ", "20240403 家賃  50,000",
                                      "20240410 売上 30,000 ", "20240410 振込 2,000 ", "20240420 電話  4,000"}));
    EXPECT_EQ(t.cell(kCols.wmk(), t.rowCount() - 1), QStringLiteral("NGK"));
    EXPECT_EQ(t.cell(kCols.wmd(), 3), QStringLiteral("2024.04.02"));
    // Column 0 is renumbered after insertion, the carried row holding 1 and each row up to the one
    // before the total holding its own index.
    for (int r2 = 1; r2 < t.rowCount() - 1; ++r2)
        EXPECT_EQ(t.cell(0, r2), QString::number(r2));
    // 100,000 + 500 + 1 − 50,000 + 30,000 + 2,000 − 4,000
    EXPECT_EQ(t.cell(kCols.wzk(), 7), QStringLiteral("78,501"));
}

// With era dates on, wmd gets the two-digit era year with month and day, 2024-04-02 becoming
// 06.04.02, while wym keeps the western code.
TEST(BankStatementTest, EraBooksGetEraDates)
{
    LedgerTable t = bookWith({});
    const QList<StatementRow> rows = {row(20240402, "利息", 1, 0)};
    StatementImportInput input;
    input.rows = &rows;
    input.modes.era = true;
    input.era = reiwa();
    ASSERT_TRUE(placeStatementRows(t, kCols, input).ok());
    EXPECT_EQ(t.cell(kCols.wmd(), 2), QStringLiteral("06.04.02"));
    EXPECT_EQ(t.cell(kCols.wym(), 2), QStringLiteral("20240402"));
}

// The last statement row's balance is compared, after recalculation, with the balance on the book
// row where that statement row ended up. A difference of 100 makes balanceDiffers true, and the
// message lists both balances separated by \r.
TEST(BankStatementTest, TheBalanceIsComparedAfterTheLastRow)
{
    const struct
    {
        int statementBalance;
        bool differs;
    } cases[] = {{95000, false}, {95100, true}};
    for (const auto &c : cases) {
        // 100,000 − 10,000 (held) + 5,000 (new) = 95,000.
        LedgerTable t = bookWith({{20240405, "ATM", 0, 10000}});
        const StatementImportResult r = importInto(
            t, {row(20240405, "ATM", 0, 10000, 90000), row(20240406, "振込", 5000, 0, c.statementBalance)});
        EXPECT_TRUE(r.balanceChecked);
        EXPECT_EQ(r.bookBalance, Amount::fromUnits(95000));
        EXPECT_EQ(r.balanceDiffers(), c.differs) << c.statementBalance;
        if (c.differs) {
            EXPECT_EQ(statementBalanceMessage(r),
                      QStringLiteral("残高が明細と合いません。\r出納帳の残高：95,000\r明細の残高：95,100"));
        }
    }
    // The last statement row is a duplicate: its book row is where the check is made.
    LedgerTable t = bookWith({{20240405, "ATM", 0, 10000}});
    // The 20240401 row is new and lands before the held ATM row, so that row's balance is 100,000
    // + 1 − 10,000 = 90,001, matching the statement.
    const StatementImportResult r = importInto(t, {row(20240401, "利息", 1, 0, 100001), row(20240405, "ATM", 0, 10000, 90001)});
    EXPECT_EQ(r.bookBalance, Amount::fromUnits(90001));
    EXPECT_FALSE(r.balanceDiffers());
    // Without a balance column nothing is compared.
    LedgerTable plain = bookWith({});
    EXPECT_FALSE(importInto(plain, {row(20240402, "利息", 1, 0)}).balanceChecked);
}

// One row with a problem refuses the whole placement before anything is written: the refusal names
// that row's line, and the table equals its copy although the first row was readable.
TEST(BankStatementTest, AnUnreadableRowLeavesTheBookAsItWas)
{
    LedgerTable t = bookWith({{20240405, "ATM", 0, 10000}});
    const LedgerTable before = t;
    StatementRow bad = row(20240406, "振込", 0, 0);
    bad.line = 7;
    bad.problem = QStringLiteral("金額が読めません");
    const QList<StatementRow> rows = {row(20240402, "利息", 1, 0), bad};
    StatementImportInput input;
    input.rows = &rows;
    const StatementImportResult r = placeStatementRows(t, kCols, input);
    EXPECT_EQ(r.refusal, QStringLiteral("7行目: 金額が読めません"));
    EXPECT_EQ(t, before);
}

// Mappings share one file in the given folder, keyed by account name. Storing again for an account
// replaces its entry and moves it to the end, an unknown account gives no mapping, and each store
// returns nullopt here.
TEST(BankStatementTest, TheMappingIsRememberedPerAccount)
{
    QTemporaryDir dir;
    const StatementMapping first{0, 1, 3, 2, -1, 4};
    const StatementMapping second{1, 2, -1, -1, 3, -1};
    EXPECT_EQ(rememberedStatementMapping(dir.path(), QStringLiteral("ＡＢＣ銀行")), std::nullopt);
    EXPECT_EQ(rememberStatementMapping(dir.path(), QStringLiteral("ＡＢＣ銀行"), first), std::nullopt);
    EXPECT_EQ(rememberStatementMapping(dir.path(), QStringLiteral("第二銀行"), second), std::nullopt);
    EXPECT_EQ(rememberStatementMapping(dir.path(), QStringLiteral("ＡＢＣ銀行"), second), std::nullopt);
    EXPECT_EQ(rememberedStatementMapping(dir.path(), QStringLiteral("ＡＢＣ銀行")), second);
    EXPECT_EQ(rememberedStatementMapping(dir.path(), QStringLiteral("第二銀行")), second);
    EXPECT_EQ(rememberedStatementMapping(dir.path(), QStringLiteral("第三銀行")), std::nullopt);
    // The file is the program's own, in the code page of its files.
    const QByteArray bytes = readWholeFile(dir.filePath(kStatementColumnsFileName)).value_or(QByteArray());
    // Each entry is the account name, a tab, and the mapping text listing only present columns
    // one-based, ending in CRLF.
    EXPECT_EQ(bytes, encodeCp932(QStringLiteral("第二銀行\tdate=2,desc=3,amount=4\r\nＡＢＣ銀行\tdate=2,desc=3,amount=4\r\n")));
}

} // namespace
