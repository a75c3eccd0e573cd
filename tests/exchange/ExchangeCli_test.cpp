/*
 * Runs the export and import commands through test::runCli against files on disk and compares
 * their output bytes or lines. SetUp writes a data root holding the small book as CashBox/小.gsp,
 * an account list under CashCode and a settings file whose KamokuName names that list. Export
 * given --root therefore finds cash as code 100, while export without it falls back to 111. The
 * fixture's temporary folder holds both the root and every output file. A separate deposit-book
 * test builds its own folder, checks the csv and bugyo output and imports the CSV back into a
 * byte-identical deposit file.
 */
#include "exchange/SmallBook.h"

#include "ledger/ColumnLists.h"
#include "ledger/DepositFile.h"
#include "ledger/GspFile.h"
#include "lists/ListFile.h"
#include "settings/CommonSettings.h"
#include "support/CliRunner.h"
#include "util/FileIo.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Reads an expected file from the test data's exchange folder. A file that can't be read yields
// the text missing, so an absent golden file compares unequal even to an empty output.
QByteArray golden(const char *name)
{
    return readWholeFile(QStringLiteral(CASHBOOK_TEST_DATA "/exchange/") + QLatin1String(name)).value_or("missing");
}

// The small book as a cash book file in a data root whose account list
// names 現金 as code 100.
class ExchangeCliTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        root = dir.path();
        QDir().mkpath(root + QStringLiteral("/CashBox"));
        QDir().mkpath(root + QStringLiteral("/CashCode"));
        const LedgerTable small = test::smallBook();
        ColumnLists lists;
        // One column list entry per key, its title taken from the small book's title row 0.
        for (int col = 0; col < test::kSmallBookKeys.size(); ++col)
            lists.append(80, test::kSmallBookKeys[col], small.cell(col, 0));
        NewLedgerOptions o;
        o.westernDates = true;
        GspBook book = newLedger(o);
        book.setColumns(lists);
        // The number switches are set for the same key order the column lists were just given in.
        setDefaultNumberSwitches(book.formats, ColumnIndex(test::kSmallBookKeys));
        // The row count is set first so that each setRow has a row to fill. Row 0, the titles, is
        // copied too.
        book.table.setRowCount(small.rowCount());
        for (int r = 0; r < small.rowCount(); ++r)
            book.table.setRow(r, small.row(r));
        ledger = root + QStringLiteral("/CashBox/小.gsp");
        // A fatal assertion in SetUp ends the set-up, and gtest then skips the test body.
        ASSERT_FALSE(writeGspFile(ledger, book, GspWriteContext{}).failed);
        const QString accounts = root + QStringLiteral("/CashCode/科目.kmd");
        // 現金 is code 100 here, listed after 売上高 511. The exports below that pass --root take their
        // cash code from this list.
        ASSERT_TRUE(writeListFile(accounts, {ListRow{1, "511", "売上高", "1", {}}, ListRow{2, "100", "現金", "1", {}}}));
        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        // The settings point at the list, which is how the data root leads an export to it.
        c.KamokuName = accounts;
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);
    }

    QTemporaryDir dir;
    QString root, ledger;
};

TEST_F(ExchangeCliTest, ExportsMatchTheGoldenFiles)
{
    // Bytes of the source book before any export, used to prove that none of the three exports
    // writes to it.
    const QByteArray before = readWholeFile(ledger).value_or(QByteArray());
    // Each form is paired with its golden file. The bugyo and yayoi names are the ones the
    // JournalExport test compares against too.
    for (const auto &[form, name] : {std::pair{"csv", "small-book.csv"}, std::pair{"bugyo", "small-book-bugyo.txt"},
                                     std::pair{"yayoi", "small-book-yayoi.txt"}}) {
        SCOPED_TRACE(form);
        const QString out = dir.filePath(QLatin1String(name));
        // The form comes first, then --root with the data root, the source book and the output
        // path.
        const test::CliRun run = test::runCli({"export", form, "--root", root, ledger, out});
        // stderr goes into the failure message, so a failing command shows its own error text.
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(readWholeFile(out).value_or(QByteArray()), golden(name));
    }
    EXPECT_EQ(readWholeFile(ledger).value_or(QByteArray()), before);
}

// Without the data root there is no account list: the default cash account
// and the message that says so.
TEST_F(ExchangeCliTest, ExportWithoutRootUsesTheDefaultCashAccount)
{
    const QString out = dir.filePath(QStringLiteral("b.txt"));
    const test::CliRun run = test::runCli({"export", "bugyo", ledger, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("現金コードを「111」に設定しました。")));
    const std::optional<TextLines> lines = readCp932Lines(out);
    ASSERT_TRUE(lines);
    // The small book has three entries: the receipt, the taxed payment and the plain payment. The
    // carry-forward, subtotal and totals rows give no journal line.
    ASSERT_EQ(lines->lines.size(), 3);
    // Field 5 of the first line, the receipt's debit, holds the cash code right-aligned in four
    // characters.
    EXPECT_EQ(lines->lines[0].split(u',').at(5), QStringLiteral(" 111"));
}

// Export, then import new into the same book: the rows come back; FILE is
// never changed, OUT is a cash book.
TEST_F(ExchangeCliTest, ImportRoundTrip)
{
    const QString csv = dir.filePath(QStringLiteral("rt.csv"));
    // The CSV export needs no --root.
    ASSERT_EQ(test::runCli({"export", "csv", ledger, csv}).exitCode, 0);
    const QByteArray before = readWholeFile(ledger).value_or(QByteArray());
    const QString out = dir.filePath(QStringLiteral("rt.gsp"));
    // The arguments are the source book, the CSV to read and OUT, in that order.
    const test::CliRun run = test::runCli({"import", "new", ledger, csv, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readWholeFile(ledger).value_or(QByteArray()), before);
    const GspReadResult read = readGspFile(out, GspReadContext{});
    ASSERT_TRUE(read.book);
    const LedgerTable small = test::smallBook();
    const ColumnMap c(test::kSmallBookKeys);
    ASSERT_EQ(read.book->table.rowCount(), small.rowCount());
    // Row 0, the titles, is skipped. Every other row is compared cell by cell under the small
    // book's keys.
    for (int r = 1; r < small.rowCount(); ++r) {
        for (const QString &key : test::kSmallBookKeys) {
            // The calculation writes the balances of the subtotal and totals
            // rows in its own way; the entries' balances are the file's.
            if (key == QLatin1String("wzk") && r > 4)
                continue;
            EXPECT_EQ(read.book->table.cell(c.col(key), r), small.cell(c.col(key), r)) << r << key.toStdString();
        }
    }

    // A refused file writes nothing.
    const QString bad = dir.filePath(QStringLiteral("bad.csv"));
    // writeCp932Lines returns a value only on failure. The row's 入金 cell holds x1, which is not an
    // amount.
    ASSERT_FALSE(writeCp932Lines(bad, {QStringLiteral("No,入金,"), QStringLiteral("1,x1,")}).has_value());
    const QString none = dir.filePath(QStringLiteral("none.gsp"));
    const test::CliRun refused = test::runCli({"import", "add", ledger, bad, none});
    // Exit code 1 and the read-error text at the start of stderr mark the refusal.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("ファイル読込時にエラーが発生しました。")));
    EXPECT_FALSE(QFile::exists(none));
}

// A deposit book (default deposit columns, era dates) through the same
// commands: the cells as the window shows them; importing the export gives
// the book's file again byte for byte.
TEST(ExchangeCliDeposit, ExportAndImportADepositBook)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("BankBox")));
    const QString book = dir.filePath(QStringLiteral("BankBox/テスト銀行.csv"));
    // Ten columns in kDefaultKeyList order and five rows: titles, carry-forward, two entries and
    // the totals row.
    const QStringList keys = kDefaultKeyList.split(u',');
    LedgerTable t(10, 5);
    t.setRow(0, {"kiv", "年月日", "ｺｰﾄﾞ", "科目", "摘要", "預入", "引出", "残高", "ﾏｰｸ", "西暦"});
    t.setRow(1, {"1", "08.12.01", "", "", "前月繰越", "100,000", "", "100,000", "TKR", "20261201"});
    // The description holds a comma, which the CSV must quote.
    t.setRow(2, {"2", "08.12.02", "", "", "利息, 普通", "12", "", "100,012", "", "20261202"});
    t.setRow(3, {"3", "08.12.03", "741", "支払手数料", "振込手数料", "", "440", "99,572", "", "20261203"});
    t.setRow(4, {"", "", "", "", "***** 合   計 *****", "100,012", "440", "99,572", "NGK", ""});
    ASSERT_FALSE(writeDepositFile(book, DepositBook{keys, t}, DepositWriteContext{"3.03"}).failed);
    const QByteArray before = readWholeFile(book).value_or(QByteArray());

    const QString csv = dir.filePath(QStringLiteral("d.csv"));
    test::CliRun run = test::runCli({"export", "csv", book, csv});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::optional<TextLines> lines = readCp932Lines(csv);
    ASSERT_TRUE(lines);
    // The CSV drops the thousands separators and puts No in place of the kiv title. It quotes the
    // comma-holding description and ends every line with a comma.
    EXPECT_EQ(lines->lines, QStringList({"No,年月日,ｺｰﾄﾞ,科目,摘要,預入,引出,残高,ﾏｰｸ,西暦,",
                                         "1,08.12.01,,,前月繰越,100000,,100000,TKR,20261201,",
                                         "2,08.12.02,,,\"利息, 普通\",12,,100012,,20261202,",
                                         "3,08.12.03,741,支払手数料,振込手数料,,440,99572,,20261203,",
                                         ",,,,***** 合   計 *****,100012,440,99572,NGK,,"}))
        << lines->lines.join(u'\n').toStdString();

    const QString bugyo = dir.filePath(QStringLiteral("d.txt"));
    run = test::runCli({"export", "bugyo", book, bugyo});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::optional<TextLines> journal = readCp932Lines(bugyo);
    ASSERT_TRUE(journal);
    // Only the two entries become journal lines. Dates come from the 西暦 column as yymmdd, so
    // 20261202 becomes 261202. With no --root the cash code is 111: the debit on the interest
    // receipt and the credit on the fee payment.
    EXPECT_EQ(journal->lines,
              QStringList({"*, ,261202,      ,    , 111,    ,         12,          , ,  , ,    ,    ,    ,         12,"
                           "          , ,  , ,\"利息, 普通\"",
                           "*, ,261203,      ,    , 741,    ,        440,          , ,  , ,    , 111,    ,        440,"
                           "          , ,  , ,振込手数料"}))
        << journal->lines.join(u'\n').toStdString();

    // The copy is written into BankBox beside the original. The original and the copy must both
    // equal the bytes written before the export.
    const QString out = dir.filePath(QStringLiteral("BankBox/写し.csv"));
    run = test::runCli({"import", "new", book, csv, out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(readWholeFile(book).value_or(QByteArray()), before);
    EXPECT_EQ(readWholeFile(out).value_or(QByteArray()), before);
}

} // namespace
