/*
 * Tests the command-line views that join the cash book with deposit books. The fixture writes an
 * account list, a Western-dated cash book, deposit column settings equal to the cash book's
 * columns, a bank account file with two accounts, and one CSV book per bank. The tests check
 * sort-account and all-accounts with banks chosen by --with, with and without --banks-only, and
 * the messages for refused runs.
 */
#include "deposit/BankAccounts.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/DepositFile.h"
#include "ledger/GspFile.h"
#include "lists/ListFile.h"
#include "settings/CommonSettings.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

using Cells = QList<QPair<const char *, const char *>>;

// A Western-dated cash book, two bank books (A銀行 listed first) and the
// lists in a data root; the deposit books share the cash book's columns.
class LinkedViewCliTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        QDir().mkpath(dir.filePath(QStringLiteral("CashCode")));
        QDir().mkpath(dir.filePath(kBankBoxFolder));
        ASSERT_TRUE(writeListFile(dir.filePath(QStringLiteral("CashCode/kamoku3.kmd")),
                                  {ListRow{1, "101", "売上", "1", {}}, ListRow{2, "201", "旅費", "1", {}},
                                   ListRow{3, "301", "交際費", "1", {}}}));
        NewLedgerOptions o;
        o.westernDates = true;
        GspBook book = newLedger(o);
        book.title = QStringLiteral("現金出納帳");
        book.appendRow({{"wmd", "2026.04.01"}, {"wtn", "前月繰越"}, {"wzk", "10,000"}, {"wmk", "TKR"}, {"wym", "20260401"}});
        book.appendRow({{"wmd", "2026.04.03"}, {"wkc", "101"}, {"wkm", "売上"}, {"wtn", "商品売上"}, {"wnk", "5,000"}, {"wym", "20260403"}});
        book.appendRow({{"wmd", "2026.04.10"}, {"wkc", "201"}, {"wkm", "旅費"}, {"wtn", "電車代"}, {"wsk", "300"}, {"wym", "20260410"}});
        path = dir.filePath(QStringLiteral("book.gsp"));
        ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
        columns = book.columnLists();
        keys = columns.codeList;
        ColumnLists deposit = columns;
        ASSERT_EQ(ColumnSettingsFiles(dir.path()).write(LedgerKind::Deposit, deposit, ColumnFileContext{}).outcome,
                  ColumnWriteResult::Outcome::Written);

        QList<BankAccount> accounts = defaultBankAccounts(kProgramVersion);
        // Only the first two default accounts are kept, with the names the books are looked up by.
        accounts.resize(2);
        accounts[0].yKouzaName = QStringLiteral("A銀行");
        accounts[1].yKouzaName = QStringLiteral("B銀行");
        for (BankAccount &a : accounts)
            a.yKouzaList[0] = u'0';
        ASSERT_TRUE(writeBankAccountFile(dir.filePath(kBankAccountFileName), accounts, kProgramVersion).succeeded());
        // A銀行's rows are written out of date order (04.05 before 04.02); the sorted view below
        // still lists them by date.
        writeBank(QStringLiteral("A銀行"),
                  {{{"wmd", "2026.04.01"}, {"wtn", "前月繰越"}, {"wzk", "20000"}, {"wmk", "TKR"}, {"wym", "20260401"}},
                   {{"wmd", "2026.04.05"}, {"wkc", "201"}, {"wkm", "旅費"}, {"wtn", "航空券"}, {"wsk", "8000"}, {"wym", "20260405"}},
                   {{"wmd", "2026.04.02"}, {"wkc", "101"}, {"wkm", "売上"}, {"wtn", "振込入金"}, {"wnk", "2000"}, {"wym", "20260402"}}});
        writeBank(QStringLiteral("B銀行"),
                  {{{"wmd", "2026.04.01"}, {"wtn", "前月繰越"}, {"wzk", "5000"}, {"wmk", "TKR"}, {"wym", "20260401"}},
                   {{"wmd", "2026.04.08"}, {"wkc", "301"}, {"wkm", "交際費"}, {"wtn", "贈答品"}, {"wsk", "1500"}, {"wym", "20260408"}}});
    }

    // Rows by key, then the grand total row.
    void writeBank(const QString &name, const QList<Cells> &rows)
    {
        // The table has one column per key and two more rows than the data: row 0 holds "No" and
        // the keys, and the last row is the grand-total row with its description and the NGK mark.
        DepositBook book{keys, LedgerTable(int(keys.size()), int(rows.size()) + 2)};
        for (int c = 0; c < keys.size(); ++c)
            book.table.setCell(c, 0, c == 0 ? QStringLiteral("No") : keys[c]);
        for (int r = 0; r < rows.size(); ++r) {
            book.table.setCell(0, r + 1, QString::number(r + 1));
            for (const auto &[key, text] : rows[r])
                book.table.setCell(int(keys.indexOf(QString::fromLatin1(key))), r + 1, QString::fromUtf8(text));
        }
        const int last = int(rows.size()) + 1;
        book.table.setCell(0, last, QString::number(last));
        book.table.setCell(int(keys.indexOf(QStringLiteral("wtn"))), last, kDepositTotalDescription);
        book.table.setCell(int(keys.indexOf(QStringLiteral("wmk"))), last, QStringLiteral("NGK"));
        ASSERT_FALSE(writeDepositFile(dir.filePath(kBankBoxFolder + u'/' + name + QStringLiteral(".csv")), book,
                                      DepositWriteContext{QStringLiteral("3.03")})
                         .failed);
    }

    // The title line, then the description (and with `amounts` the
    // receipts / payments) of each printed row.
    QStringList view(const QString &file, const QStringList &args, int expectExit = 0, bool amounts = false)
    {
        // Returns the title line, then for each printed row either its description or
        // "account/receipts/payments". Columns are found by name in the header line, and a missing
        // cell reads as empty. Output with fewer than two lines comes back unchanged.
        const test::CliRun r = test::runCli(QStringList{"view", "--root", dir.path(), file} + args);
        EXPECT_EQ(r.exitCode, expectExit) << qPrintable(r.err);
        lastError = r.err.trimmed();
        QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        if (lines.size() < 2)
            return lines;
        QStringList out{lines.takeFirst()};
        const QStringList header = lines.takeFirst().split(u'\t');
        const qsizetype wtn = header.indexOf(QStringLiteral("wtn")), wkm = header.indexOf(QStringLiteral("wkm")),
                        wnk = header.indexOf(QStringLiteral("wnk")), wsk = header.indexOf(QStringLiteral("wsk"));
        for (const QString &line : lines) {
            const QStringList cells = line.split(u'\t');
            out.append(amounts ? cells.value(wkm) + u'/' + cells.value(wnk) + u'/' + cells.value(wsk)
                               : cells.value(wtn));
        }
        return out;
    }

    QTemporaryDir dir;
    QString path, lastError;
    ColumnLists columns;
    QStringList keys;
};

QStringList words(const char *text)
{
    // The expected lines are written as one string separated by '|'.
    return QString::fromUtf8(text).split(u'|');
}

TEST_F(LinkedViewCliTest, SortAndTableOverTheChosenBooks)
{
    const struct
    {
        QStringList args;
        bool amounts;
        const char *expected;
    } cases[] = {
        // Three leading carry-forward rows leave; each account's rows by date
        // whichever book they are from, then its subtotal.
        {{"sort-account", "--with", "B銀行,A銀行"}, false,
         "現金出納帳|振込入金|商品売上|*** 小計 ***|航空券|電車代|*** 小計 ***|贈答品|*** 小計 ***|***** 合   計 *****"},
        {{"sort-account", "--with", "A銀行", "--with", "B銀行", "--banks-only"}, false,
         "現金出納帳|振込入金|*** 小計 ***|航空券|*** 小計 ***|贈答品|*** 小計 ***|***** 合   計 *****"},
        // B銀行 is not the first listed account: the cash rows stay.
        {{"sort-account", "--with", "B銀行", "--banks-only"}, false,
         "現金出納帳|商品売上|*** 小計 ***|電車代|*** 小計 ***|贈答品|*** 小計 ***|***** 合   計 *****"},
        {{"all-accounts", "--with", "A銀行,B銀行"}, true,
         "現金出納帳（科目集計表）|売上/7,000/|旅費//8,300|交際費//1,500|/7,000/9,800"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(view(path, c.args, 0, c.amounts), words(c.expected)) << qPrintable(c.args.join(u' '));
}

TEST_F(LinkedViewCliTest, RefusalsAreTheirMessages)
{
    // A deposit book is no cash book.
    view(dir.filePath(QStringLiteral("BankBox/A銀行.csv")), {"all-accounts", "--with", "B銀行"}, 1);
    EXPECT_EQ(lastError, QStringLiteral("預金出納帳では利用できません。現金出納帳画面に変更してからご利用下さい。"));
    // An unknown bank is refused with a message that names it.
    view(path, {"sort-account", "--with", "C銀行"}, 1);
    EXPECT_TRUE(lastError.contains(QStringLiteral("C銀行"))) << qPrintable(lastError);

    // The deposit columns gain one: the column counts differ.
    ColumnLists deposit = columns;
    // After one column is added to the deposit settings, the deposit and cash column counts no
    // longer match, and the view refuses to run.
    deposit.append(60, QStringLiteral("wcn"), QStringLiteral("顧客"));
    ASSERT_EQ(ColumnSettingsFiles(dir.path()).write(LedgerKind::Deposit, deposit, ColumnFileContext{}).outcome,
              ColumnWriteResult::Outcome::Written);
    view(path, {"sort-account", "--with", "A銀行"}, 1);
    EXPECT_EQ(lastError, QStringLiteral("現金出納帳と預金出納帳の列数が一致しないので使用できません。"));
}

} // namespace
