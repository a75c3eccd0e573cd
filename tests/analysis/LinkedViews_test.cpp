#include "analysis/LinkedViews.h"
#include "analysis/SortViews.h"
#include "deposit/BankAccounts.h"
#include "ledger/ColumnKeys.h"
#include "ledger/ColumnLists.h"
#include "ledger/DepositFile.h"
#include "settings/CommonSettings.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

const QStringList kKeys = kDefaultKeyList.split(u','); // wno wmd wkc wkm wtn wnk wsk wzk wmk wym
constexpr int WTN = 4, WMK = 8;
const QString kTotal = QStringLiteral("***** 合   計 *****");

QStringList row(const char *csv)
{
    QStringList cells = QString::fromUtf8(csv).split(u',');
    cells.resize(kKeys.size());
    return cells;
}

// A cash book and two bank books (A first in the bank account list), each
// with its carry-forward row and its grand total row.
ViewRowList cash()
{
    return {row("1,2026.04.01,,,前月繰越,,,10000,TKR,20260401"),
            row("2,2026.04.03,101,売上,商品売上,5000,,,,20260403"),
            row("3,2026.04.10,201,旅費,電車代,,300,,,20260410"),
            row("4,,,,***** 合   計 *****,5000,300,14700,NGK,")};
}

LinkedDepositBook bankA()
{
    return {QStringLiteral("A銀行"),
            {row("1,2026.04.01,,,前月繰越,,,20000,TKR,20260401"), row("2,2026.04.05,201,旅費,航空券,,8000,,,20260405"),
             row("3,2026.04.02,101,売上,振込入金,2000,,,,20260402"),
             row("4,,,,***** 合   計 *****,2000,8000,14000,NGK,")}};
}

LinkedDepositBook bankB()
{
    return {QStringLiteral("B銀行"),
            {row("1,2026.04.01,,,前月繰越,,,5000,TKR,20260401"), row("2,2026.04.08,301,交際費,贈答品,,1500,,,20260408"),
             row("3,,,,***** 合   計 *****,,1500,3500,NGK,")}};
}

QStringList descriptions(const ViewRowList &rows)
{
    QStringList out;
    for (const QStringList &r : rows)
        out.append(r.value(WTN));
    return out;
}

// One row of the account table (dated the month end of April 2026).
QStringList sumRow(int n, const char *code, const char *name, const char *in, const char *out)
{
    QStringList r(kKeys.size());
    r[0] = QString::number(n);
    r[1] = QStringLiteral("2026.04.30");
    r[2] = QString::fromUtf8(code);
    r[3] = QString::fromUtf8(name);
    r[5] = QString::fromUtf8(in);
    r[6] = QString::fromUtf8(out);
    r[9] = QStringLiteral("20260430");
    return r;
}

QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(u'|');
}

TEST(LinkedViews, RefusalsComeInTheirOrder)
{
    const QStringList eleven = kKeys + QStringList{QStringLiteral("wcn")};
    struct Case
    {
        bool cashShown;
        QStringList cashKeys, depositKeys;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {true, kKeys, kKeys, std::nullopt},
        {false, kKeys, kKeys, kLinkedOnDepositMessage},
        {true, kKeys, eleven, kLinkedColumnCountMessage},
        {true, eleven, kKeys, kLinkedColumnCountMessage},
        {false, kKeys, eleven, kLinkedOnDepositMessage},
    };
    for (const Case &c : cases)
        EXPECT_EQ(linkedViewRefusal(c.cashShown, c.cashKeys, c.depositKeys), c.refusal);
    EXPECT_EQ(kLinkedOnDepositMessage,
              QStringLiteral("預金出納帳では利用できません。現金出納帳画面に変更してからご利用下さい。"));
    EXPECT_EQ(kLinkedColumnCountMessage, QStringLiteral("現金出納帳と預金出納帳の列数が一致しないので使用できません。"));
}

TEST(LinkedViews, DepositRowsFollowTheCashRowsInListOrder)
{
    const ViewRowList rows = linkedRows(cash(), kKeys, kKeys, {bankA(), bankB()});
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(descriptions(rows), words("前月繰越|商品売上|電車代|" "***** 合   計 *****|前月繰越|航空券|振込入金|"
                                        "***** 合   計 *****|前月繰越|贈答品|***** 合   計 *****"));
    EXPECT_EQ(rows[5], row("2,2026.04.05,201,旅費,航空券,,8000,,,20260405"));
}

TEST(LinkedViews, DepositCellsArePlacedByTheirKeys)
{
    // The deposit book keeps payments before receipts.
    const QStringList depositKeys = QStringLiteral("wno,wmd,wkc,wkm,wtn,wsk,wnk,wzk,wmk,wym").split(u',');
    LinkedDepositBook b{QStringLiteral("A銀行"), {row("1,2026.04.05,201,旅費,航空券,8000,,,,20260405")}};
    const ViewRowList rows = linkedRows({cash().first()}, kKeys, depositKeys, {b});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], row("1,2026.04.05,201,旅費,航空券,,8000,,,20260405"));
}

struct SortCase
{
    const char *name;
    QList<LinkedDepositBook> books;
    bool banksOnly;
    const char *order; // descriptions after sorting, the grand total row last
};

TEST(LinkedViews, SortByAccountOverAllBooks)
{
    const SortCase cases[] = {
        // The three carry-forward rows lead without an account and leave;
        // within an account the dates decide, whichever book a row is from.
        {"both", {bankA(), bankB()}, false, "振込入金|商品売上|航空券|電車代|贈答品|***** 合   計 *****"},
        // The first listed bank is chosen: the cash book's entries drop out.
        {"banksOnly", {bankA(), bankB()}, true, "振込入金|航空券|贈答品|***** 合   計 *****"},
        // The first listed bank is not chosen: the tick changes nothing.
        {"banksOnlyWithoutFirst", {bankB()}, true, "商品売上|電車代|贈答品|***** 合   計 *****"},
        // No book chosen: the plain account order of the cash book; a single
        // row without an account stays at the top.
        {"none", {}, false, "前月繰越|商品売上|電車代|***** 合   計 *****"},
    };
    LinkedRowsOptions options;
    options.firstListedAccount = QStringLiteral("A銀行");
    for (const SortCase &c : cases) {
        options.banksOnly = c.banksOnly;
        const ViewResult r = linkedSortByAccount(cash(), kKeys, kKeys, c.books, options);
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(descriptions(r.rows), words(c.order)) << c.name;
        EXPECT_EQ(r.rows.last().value(WMK), QStringLiteral("NGK")) << c.name;
    }
}

const QList<AccountEntry> kAccounts = {{QStringLiteral("101"), QStringLiteral("売上"), {}},
                                       {QStringLiteral("201"), QStringLiteral("旅費"), {}},
                                       {QStringLiteral("301"), QStringLiteral("交際費"), {}},
                                       {QStringLiteral("401"), QStringLiteral("雑費"), {}}};

TEST(LinkedViews, AllAccountTableSumsTheCashBookAndTheChosenBooks)
{
    AllAccountOptions o;
    struct Case
    {
        const char *name;
        QList<LinkedDepositBook> books;
        ViewRowList expected;
    };
    const Case cases[] = {
        // 売上 5,000 + 2,000; 旅費 300 + 8,000; 交際費 only in bank B; 雑費
        // has no amount. The date is the month end of the last dated row.
        {"both",
         {bankA(), bankB()},
         {sumRow(1, "101", "売上", "7,000", ""), sumRow(2, "201", "旅費", "", "8,300"),
          sumRow(3, "301", "交際費", "", "1,500")}},
        {"bankB",
         {bankB()},
         {sumRow(1, "101", "売上", "5,000", ""), sumRow(2, "201", "旅費", "", "300"),
          sumRow(3, "301", "交際費", "", "1,500")}},
        {"none", {}, {sumRow(1, "101", "売上", "5,000", ""), sumRow(2, "201", "旅費", "", "300")}},
    };
    for (const Case &c : cases) {
        const ViewResult r = linkedAllAccountSummary(cash(), kKeys, kKeys, c.books, kAccounts, o);
        ASSERT_TRUE(r.ok()) << c.name;
        EXPECT_EQ(r.rows, c.expected) << c.name;
    }
}

TEST(LinkedViews, AnAccountOnlyABankBookNamesStopsTheTable)
{
    QStringList unknown;
    const ViewResult r =
        linkedAllAccountSummary(cash(), kKeys, kKeys, {bankA(), bankB()}, kAccounts.mid(0, 2), {}, &unknown);
    EXPECT_EQ(r.refusal, kWrongAccountMessage);
    // Row 10 of the linked rows: four cash rows, four of bank A, then bank B.
    EXPECT_EQ(unknown, QStringList{QStringLiteral("10行目の交際費は科目リストにありません。")});
}

// Files: the bank account list and the deposit books, written by the
// program's own writers.
class LinkedFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QList<BankAccount> accounts = defaultBankAccounts(kProgramVersion);
        accounts.resize(3);
        accounts[0].yKouzaName = QStringLiteral("A銀行");
        accounts[1].yKouzaName = QStringLiteral("B銀行");
        accounts[2].yKouzaName = QStringLiteral("C銀行");
        accounts[1].yKouzaList[0] = u'0'; // Western dates
        ASSERT_TRUE(writeBankAccountFile(QDir(dir.path()).filePath(kBankAccountFileName), accounts, kProgramVersion).succeeded());
        QDir(dir.path()).mkpath(kBankBoxFolder);
        write(QStringLiteral("A銀行"), bankA().rows);
        write(QStringLiteral("B銀行"), bankB().rows);
        ctx.workingRoot = dir.path();
        ctx.depositKeys = kKeys;
        setDefaultNumberSwitches(ctx.formats, ColumnMap(kKeys));
    }

    void write(const QString &name, const ViewRowList &rows)
    {
        DepositBook book{kKeys, LedgerTable(int(kKeys.size()), int(rows.size()) + 1)};
        for (int c = 0; c < kKeys.size(); ++c)
            book.table.setCell(c, 0, c == 0 ? QStringLiteral("No") : kKeys[c]);
        for (int r = 0; r < rows.size(); ++r)
            book.table.setRow(r + 1, rows[r]);
        const QString path = QDir(dir.path()).filePath(kBankBoxFolder + u'/' + name + QStringLiteral(".csv"));
        ASSERT_FALSE(writeDepositFile(path, book, DepositWriteContext{QStringLiteral("3.03")}).failed);
    }

    QTemporaryDir dir;
    LinkedReadContext ctx;
};

TEST_F(LinkedFiles, TheListGivesTheNamedAccountsInOrder)
{
    const BankAccountListRead list = readBankAccountList(dir.path(), 3);
    EXPECT_TRUE(list.error.isEmpty());
    QStringList names;
    for (const BankAccount &a : list.accounts)
        names.append(a.yKouzaName);
    EXPECT_EQ(names, words("A銀行|B銀行|C銀行"));
    QTemporaryDir empty;
    const BankAccountListRead none = readBankAccountList(empty.path(), 3);
    EXPECT_TRUE(none.accounts.isEmpty());
    EXPECT_TRUE(none.error.isEmpty());
    // Only read: a missing list is not written.
    EXPECT_FALSE(QFileInfo::exists(QDir(empty.path()).filePath(kBankAccountFileName)));
}

TEST_F(LinkedFiles, BooksAreReadWithTheirDataRows)
{
    const BankAccountListRead list = readBankAccountList(dir.path(), 3);
    const LinkedReadResult read = readLinkedBooks(list.accounts.mid(0, 2), ctx);
    ASSERT_FALSE(read.failed) << read.messages.join(u' ').toStdString();
    ASSERT_EQ(read.books.size(), 2);
    EXPECT_EQ(read.books[0].account, QStringLiteral("A銀行"));
    EXPECT_EQ(descriptions(read.books[0].rows), words("前月繰越|航空券|振込入金|***** 合   計 *****"));
    EXPECT_EQ(descriptions(read.books[1].rows), words("前月繰越|贈答品|***** 合   計 *****"));
    EXPECT_EQ(read.books[1].rows[1].value(6), QStringLiteral("1,500"));
    const ViewResult r = linkedAllAccountSummary(cash(), kKeys, kKeys, read.books, kAccounts, {});
    ASSERT_EQ(r.rows.size(), 3);
    EXPECT_EQ(r.rows[1], sumRow(2, "201", "旅費", "", "8,300"));
}

TEST_F(LinkedFiles, ABookInTheOtherCalendarShowsTheCashBooksDates)
{
    const BankAccountListRead list = readBankAccountList(dir.path(), 3);
    DateModes era;
    era.era = true;
    ctx.shownModes = era;
    // B銀行 keeps Western dates; an era-dated cash book shows them as 令和.
    const LinkedReadResult read = readLinkedBooks(list.accounts.mid(1, 1), ctx);
    ASSERT_FALSE(read.failed);
    ASSERT_EQ(read.books.size(), 1);
    EXPECT_EQ(read.books[0].rows[1].value(1), QStringLiteral("08.04.08"));
    EXPECT_EQ(read.books[0].rows[1].value(9), QStringLiteral("20260408"));
    // A Western cash book leaves them as they are.
    ctx.shownModes = DateModes{};
    const LinkedReadResult western = readLinkedBooks(list.accounts.mid(1, 1), ctx);
    EXPECT_EQ(western.books.value(0).rows.value(1).value(1), QStringLiteral("2026.04.08"));
}

TEST_F(LinkedFiles, AMissingBookFailsTheWholeRead)
{
    const BankAccountListRead list = readBankAccountList(dir.path(), 3);
    const LinkedReadResult read = readLinkedBooks(list.accounts, ctx); // C銀行 has no book
    EXPECT_TRUE(read.failed);
    EXPECT_FALSE(read.messages.isEmpty());
}

} // namespace
