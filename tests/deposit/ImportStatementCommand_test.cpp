/*
 * Tests the import-statement command. It reads a bank statement CSV for a named account and writes
 * that account's deposit book, with the statement's new rows merged in, to a separate output path.
 * The fixture builds a data root holding column settings, cell properties, an account list with
 * one account, and that account's book. Each test runs the command and reads the output back
 * through outRows. Rows the book already holds are skipped, a balance that disagrees with the
 * statement fails with both figures shown, and column mappings come from --map or a remembered
 * per-account file. Bad input is refused without writing, and the account's own book always stays
 * byte-identical.
 */
#include "deposit/BankAccounts.h"
#include "deposit/BankStatement.h"
#include "ledger/ColumnLists.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/DepositFile.h"
#include "settings/CommonSettings.h"
#include "support/CliRunner.h"
#include "util/FileIo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;
using cashbook::test::runCli;

namespace {

const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
// kCols maps each key to its column, so the tests can address cells by key.
const ColumnMap kCols(kKeys);

QString fixturePath(const char *name)
{
    // CASHBOOK_TEST_DATA must be a string literal, because it is joined to the folder path by
    // literal concatenation.
    return QStringLiteral(CASHBOOK_TEST_DATA "/deposit/statements/") + QString::fromUtf8(name);
}

// A data root with the account テスト銀行 (Western dates) whose book holds
// the carried 100,000 on 2024-04-01 and the ATM withdrawal of 30,000 on the 5th.
class ImportStatementCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = dir.path();
        QDir(root).mkpath(QStringLiteral("BankBox"));
        book = root + QStringLiteral("/BankBox/テスト銀行.csv");
        out = root + QStringLiteral("/out.csv");
        const ColumnSettingsFiles files(root);
        // Column settings and cell properties are written first, so the command reads the book
        // with these ten columns and their number switches.
        ColumnLists lists = defaultDepositColumns(kKeys, 10, 10000, false);
        ASSERT_EQ(files.write(LedgerKind::Deposit, lists, ColumnFileContext{}).outcome,
                  ColumnWriteResult::Outcome::Written);
        GridColumnFormats formats;
        setDefaultNumberSwitches(formats, kCols);
        ASSERT_FALSE(files.writeDepositProperties(formats, 10));

        BankAccount a;
        a.yCode = QStringLiteral("1");
        a.yKouzaName = QStringLiteral("テスト銀行");
        a.yDepoCode = QStringLiteral("131");
        a.yDepoKind = QStringLiteral("普通預金");
        a.yKouzaZan = QStringLiteral("100000");
        a.yCheck = kConfirmedMark;
        a.yVersion = kProgramVersion;
        a.yCodeData = kDefaultKeyList;
        // Per the fixture's description, setting the first flag to 0 and keeping the other default
        // flags gives the account Western dates.
        a.yKouzaList = QStringLiteral("0") + kDefaultDepositFlags.mid(1);
        a.yDepoTitle = QStringLiteral("テスト銀行通帳");
        // The account list goes in the root, not in BankBox.
        ASSERT_TRUE(writeBankAccountFile(root + QStringLiteral("/gKouza.txt"), {a}, kProgramVersion));

        // Ten columns by five rows hold the titles, the carried row, the ATM row, an empty row and
        // the total row.
        LedgerTable t(10, 5);
        for (int c = 0; c < kKeys.size(); ++c)
            t.setCell(c, 0, kKeys.at(c));
        // set numbers the row in column 0 and then fills the given keys, so an empty hash leaves
        // only the number.
        const auto set = [&t](int row, const QHash<QString, QString> &cells) {
            t.setCell(0, row, QString::number(row));
            for (auto it = cells.cbegin(); it != cells.cend(); ++it)
                t.setCell(kCols.col(it.key()), row, it.value());
        };
        set(1, {{"wmd", "2024.04.01"}, {"wtn", "前月繰越"}, {"wnk", "100,000"}, {"wzk", "100,000"}, {"wmk", "TKR"}, {"wym", "20240401"}});
        set(2, {{"wmd", "2024.04.05"}, {"wtn", "ATM"}, {"wsk", "30,000"}, {"wzk", "70,000"}, {"wym", "20240405"}});
        set(3, {});
        set(4, {{"wtn", "***** 合   計 *****"}, {"wnk", "100,000"}, {"wsk", "30,000"}, {"wzk", "70,000"}, {"wmk", "NGK"}});
        // The bytes written here are kept so each test can prove the command left the book
        // unchanged.
        ASSERT_FALSE(writeDepositFile(book, DepositBook{kKeys, t}, DepositWriteContext{"3.03"}).failed);
        original = readWholeFile(book).value_or(QByteArray());
        ASSERT_FALSE(original.isEmpty());
    }

    // The rows of OUT as "date description in out balance".
    QStringList outRows() const
    {
        DepositReadContext ctx;
        ctx.keys = kKeys;
        // The output is read with the same keys and number switches, so its amounts come back with
        // separators, as the expected strings have them.
        setDefaultNumberSwitches(ctx.formats, kCols);
        const DepositReadResult read = readDepositFile(out, ctx);
        EXPECT_FALSE(read.failed());
        QStringList rows;
        if (!read.book)
            return rows;
        const LedgerTable &t = read.book->table;
        // Row 0 holds the titles and is skipped. Every other row, the total row included, gives
        // five cells joined by |.
        for (int r = 1; r < t.rowCount(); ++r) {
            QStringList cells;
            for (const int c : {kCols.wmd(), kCols.wtn(), kCols.wnk(), kCols.wsk(), kCols.wzk()})
                cells.append(t.cell(c, r));
            rows.append(cells.join(u'|'));
        }
        return rows;
    }

    QTemporaryDir dir;
    QString root;
    QString book;
    QString out;
    QByteArray original;
};

TEST_F(ImportStatementCommandTest, ImportsTheNewRowsAndSkipsTheHeldOne)
{
    // The statement's ATM row of the 5th is the book's; the balances agree.
    const test::CliRun run = runCli({"import-statement", "--root", root, "テスト銀行", fixturePath("two-columns.csv"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Three statement rows are new, and the ATM row of the 5th is counted as skipped.
    EXPECT_EQ(run.out, QStringLiteral("imported 3, skipped 1\n"));
    // The merged rows run in date order: 100,000 + 120,000 = 220,000, then − 30,000 = 190,000, +
    // 250,000 = 440,000 and − 10,000 = 430,000.
    EXPECT_EQ(outRows().mid(0, 5), (QStringList{
                                       "2024.04.01|前月繰越|100,000||100,000",
                                       "2024.04.01|振込　カ）ミナミ商事|120,000||220,000",
                                       "2024.04.05|ATM||30,000|190,000",
                                       "2024.04.25|給与|250,000||440,000",
                                       "2024.04.25|ATM||10,000|430,000",
                                   }));
    // The total row stays last after the merge.
    EXPECT_EQ(outRows().last().section(u'|', 1, 1), QStringLiteral("***** 合   計 *****"));
    EXPECT_EQ(readWholeFile(book), original);
}

TEST_F(ImportStatementCommandTest, ABalanceDifferenceShowsBothFigures)
{
    // 70,000 + 1,000 is 71,000, the statement says 72,000.
    const QString statement = root + QStringLiteral("/wrong.csv");
    QFile f(statement);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // This UTF-8 statement has a title row and puts the out column before the in column.
    f.write(QStringLiteral("日付,摘要,出金,入金,残高\r\n2024/04/06,振込,,1000,72000\r\n").toUtf8());
    f.close();
    const test::CliRun run = runCli({"import-statement", "--root", root, "テスト銀行", statement, out});
    // The one row still counts as imported, but the balance mismatch makes the exit code 1.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QStringLiteral("imported 1, skipped 0\n"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("出納帳の残高：71,000"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("明細の残高：72,000"))) << run.err.toStdString();
    EXPECT_EQ(readWholeFile(book), original);
}

TEST_F(ImportStatementCommandTest, AMappingGivenOnTheCommandLine)
{
    const test::CliRun run = runCli({"import-statement", "--root", root, "--map", "date=1,desc=2,out=3,in=4", "テスト銀行",
                                     fixturePath("quoted.csv"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("imported 3, skipped 0\n"));
    // The quoted description keeps its comma, and its doubled quotes become single ones. 100,000 −
    // 5,000 leaves 95,000.
    EXPECT_EQ(outRows().at(1), QStringLiteral("2024.04.01|カード利用, \"ABC\"ストア||5,000|95,000"));
    EXPECT_EQ(readWholeFile(book), original);
}

TEST_F(ImportStatementCommandTest, TheAccountsRememberedMappingIsUsed)
{
    // nullopt means the mapping was stored. Its file's bytes are kept to show the import only
    // reads it.
    ASSERT_EQ(rememberStatementMapping(root + QStringLiteral("/BankBox"), QStringLiteral("テスト銀行"),
                                       StatementMapping{0, 1, 3, 2, -1, 4}),
              std::nullopt);
    const QByteArray remembered = readWholeFile(root + QStringLiteral("/BankBox/statementColumns.txt")).value();
    const test::CliRun run = runCli({"import-statement", "--root", root, "テスト銀行", fixturePath("quoted.csv"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("imported 3, skipped 0\n"));
    // quoted.csv has no titles: without the remembered mapping it has no amount columns.
    EXPECT_EQ(outRows().at(1), QStringLiteral("2024.04.01|カード利用, \"ABC\"ストア||5,000|95,000"));
    // The remembered file is byte-identical after the import.
    EXPECT_EQ(readWholeFile(root + QStringLiteral("/BankBox/statementColumns.txt")), remembered);
}

TEST_F(ImportStatementCommandTest, BadInputIsRefusedAndNothingIsWritten)
{
    const struct
    {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"テスト銀行", fixturePath("binary.csv")}, "バイナリ"},
        {{"テスト銀行", fixturePath("neither.csv")}, "文字コード"},
        {{"テスト銀行", fixturePath("bad-rows.csv")}, "3行目: 金額が読めません"},
        {{"--map", "date=1,desc=2,out=3,in=4,balance=9", "テスト銀行", fixturePath("bad-rows.csv")}, "9列目はありません"},
        {{"ない銀行", fixturePath("two-columns.csv")}, "unknown account: ない銀行"},
        {{"--map", "date=1,when=2", "テスト銀行", fixturePath("two-columns.csv")}, "列の指定が読めません"},
    };
    // Each case gives the arguments between --root and the output path, plus a piece of the
    // expected error text. Every case must exit 1, create no output and leave the book as it was.
    for (const auto &c : cases) {
        // With balance=9 the missing ninth column is reported instead of the bad third row of
        // bad-rows.csv.
        QStringList args = {"import-statement", "--root", root};
        args += c.args;
        args.append(out);
        const test::CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << c.message << " got " << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.message;
        EXPECT_EQ(readWholeFile(book), original) << c.message;
    }
}

} // namespace
