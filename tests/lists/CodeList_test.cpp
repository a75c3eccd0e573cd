/*
 * Checks CodeList, the in-memory form of the account, description, client and sub-account list
 * files, and the free functions around it. Lists are built from comma-separated text through
 * parseListText into rows of number, code, name, a detail field (the display flag for accounts)
 * and a usage count. The tests cover which rows are offered to pickers and found by code or name,
 * use counting and its reset past a limit, and usage order against file order. They also cover the
 * page-flag switches, appending names, the account save form, and loading and saving cp932 files,
 * where a partly read list stays read-only.
 */
#include "lists/CodeList.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// The parse result is checked with EXPECT rather than ASSERT, so a failed parse still yields a
// list for the calling test.
CodeList listOf(ListKind kind, const char *text)
{
    const ListReadResult read = parseListText(QString::fromUtf8(text));
    EXPECT_TRUE(read.ok());
    return CodeList(kind, read.rows);
}

QStringList names(const CodeList &list)
{
    QStringList out;
    for (const ListRow &r : list.rows())
        out.append(r.name);
    return out;
}

// The fourth field is the display flag: "1" and "2" rows are offered, "0" and empty ones are not.
// Code 131 appears twice, so lookup and counting must pick a particular row. Row 6 already has a
// usage of 2.
const char *const kAccounts =
    "1,101,現金,1,\r\n"
    "2,131,普通預金,1,4\r\n"
    "3,135,証券口座,2,\r\n"
    "4,140,仮払金,0,9\r\n"
    "5,150,立替金,,\r\n"
    "6,131,普通預金(旧),1,2\r\n"
    "7,701,旅費交通費,1,4\r\n";

} // namespace

// Offered indexes are 0-based positions, so rows 1, 2, 3, 6 and 7 with flags 1, 1, 2, 1, 1 give
// {0, 1, 2, 5, 6}. Both description rows are offered even though the second has an empty fourth
// field and "0" as its last field.
TEST(CodeList, PickersOfferAccountsWithFlagOneOrAbove)
{
    const CodeList accounts = listOf(ListKind::Accounts, kAccounts);
    EXPECT_EQ(accounts.offeredIndexes(), (QList<qsizetype>{0, 1, 2, 5, 6})); // "0" and empty left out
    EXPECT_TRUE(accounts.offersSecuritiesAccount());
    const CodeList descriptions = listOf(ListKind::Descriptions, "1,1,電車代,旅費交通費,\r\n2,2,切手代,,0\r\n");
    EXPECT_EQ(descriptions.offeredIndexes(), (QList<qsizetype>{0, 1}));
    EXPECT_FALSE(descriptions.offersSecuritiesAccount());
}

TEST(CodeList, OfferedAccountsAsTheDividendRulesReadThem)
{
    const CodeList accounts = listOf(ListKind::Accounts, kAccounts);
    // The entries keep the order of the offered rows, so entries[2] is the third file row, code
    // 135 with flag "2".
    const QList<AccountEntry> entries = accounts.offeredAccountEntries();
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries[2].code, QStringLiteral("135"));
    EXPECT_EQ(entries[2].name, QStringLiteral("証券口座"));
    EXPECT_EQ(entries[2].displayFlag, QStringLiteral("2"));
    // A securities account that is not offered does not count.
    EXPECT_FALSE(listOf(ListKind::Accounts, "1,101,現金,1,\r\n2,135,証券口座,,\r\n").offersSecuritiesAccount());
}

TEST(CodeList, SubAccountsAreInUseWhenEitherPageFlagIsOn)
{
    // Positions 25 (sub-account title) and 26 (sub-account code).
    EXPECT_FALSE(subAccountsInUse(QStringLiteral("00000000000000000000000000000")));
    EXPECT_TRUE(subAccountsInUse(QStringLiteral("00000000000000000000000010000")));
    EXPECT_TRUE(subAccountsInUse(QStringLiteral("00000000000000000000000001000")));
    // With every position set except 25 and 26 the result is false, so no other position counts.
    EXPECT_FALSE(subAccountsInUse(QStringLiteral("11111111111111111111111100111")));
}

// The duplicate code 131 resolves to the first offered row, index 1. Codes and names of rows that
// are not offered are not found, just like unknown ones.
TEST(CodeList, CodeLookupFindsOfferedRowsOnly)
{
    const CodeList accounts = listOf(ListKind::Accounts, kAccounts);
    EXPECT_EQ(accounts.findCode(QStringLiteral("131")), 1);
    EXPECT_EQ(accounts.findCode(QStringLiteral("135")), 2);
    EXPECT_FALSE(accounts.findCode(QStringLiteral("140"))); // flag "0": not offered, not found
    EXPECT_FALSE(accounts.findCode(QStringLiteral("150"))); // empty flag
    EXPECT_FALSE(accounts.findCode(QStringLiteral("999")));
    EXPECT_EQ(accounts.findName(QStringLiteral("旅費交通費")), 6);
    EXPECT_FALSE(accounts.findName(QStringLiteral("仮払金")));
}

TEST(CodeList, UseIsCountedOnThePickedRowAndHiddenRowsKeepTheirCounts)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kamoku.kmd"));
    // An empty result from writeFileAtomically means the write succeeded.
    ASSERT_FALSE(writeFileAtomically(path, *encodeCp932(QString::fromUtf8(kAccounts))));
    LoadedList loaded = loadList(ListKind::Accounts, path);
    ASSERT_FALSE(loaded.readOnly);
    // The second row with code 131 is picked, not the first.
    ASSERT_TRUE(loaded.list.countUse(5).counted);
    ASSERT_TRUE(loaded.list.countUse(0).counted);
    ASSERT_TRUE(saveList(path, loaded));
    const QString expected = QStringLiteral(
        "1,101,現金,1,1\r\n"
        "2,131,普通預金,1,4\r\n"
        "3,135,証券口座,2,\r\n"
        "4,140,仮払金,0,9\r\n"
        "5,150,立替金,,\r\n"
        "6,131,普通預金(旧),1,3\r\n"
        "7,701,旅費交通費,1,4\r\n");
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray()), *encodeCp932(expected));
}

// Counting row 3 from 2147483000 gives 2147483001 without a restart. Counting row 1, already at
// 2147483001, goes over the limit: every usage in the list is emptied and countsRestarted is set.
// Index 3 is past the three rows, so it is not counted.
TEST(CodeList, CountPastTheLimitEmptiesEveryCount)
{
    CodeList list = listOf(ListKind::Clients, "1,K1,青葉商会,,2147483001\r\n2,K2,緑川工務店,,17\r\n3,K3,白石書店,,2147483000\r\n");
    CodeList::UseOutcome atLimit = list.countUse(2); // 2147483000 is not above the limit
    EXPECT_FALSE(atLimit.countsRestarted);
    EXPECT_EQ(list.at(2).usage, QStringLiteral("2147483001"));
    CodeList::UseOutcome over = list.countUse(0);
    EXPECT_TRUE(over.counted);
    EXPECT_TRUE(over.countsRestarted);
    for (const ListRow &r : list.rows())
        EXPECT_TRUE(r.usage.isEmpty()) << r.name.toStdString();
    EXPECT_FALSE(list.countUse(3).counted);
}

// Usages 10, 7, 3, 3 come first, and the two 3s keep their file order. The empty usage and the
// non-numeric "x" follow, also in file order.
TEST(CodeList, UsageOrderLargestFirstEqualCountsInFileOrder)
{
    CodeList list = listOf(ListKind::Descriptions,
                           "1,1,電車代,旅費交通費,3\r\n2,2,切手代,通信費,\r\n3,3,コピー用紙,消耗品費,7\r\n"
                           "4,4,タクシー代,旅費交通費,3\r\n5,5,新聞代,新聞図書費,x\r\n6,6,電話代,通信費,10\r\n");
    list.orderByUsage();
    EXPECT_EQ(names(list), (QStringList{QStringLiteral("電話代"), QStringLiteral("コピー用紙"), QStringLiteral("電車代"),
                                        QStringLiteral("タクシー代"), QStringLiteral("切手代"), QStringLiteral("新聞代")}));
    // A pick in the usage order counts on the row picked and the file keeps file order.
    ASSERT_TRUE(list.countUse(3).counted); // タクシー代
    EXPECT_EQ(list.rowsInFileOrder().at(3).usage, QStringLiteral("4"));
    EXPECT_EQ(list.rowsInFileOrder().at(0).usage, QStringLiteral("3"));
    list.orderByFile();
    EXPECT_EQ(list.at(0).name, QStringLiteral("電車代"));
    EXPECT_EQ(list.at(5).name, QStringLiteral("電話代"));
}

TEST(CodeList, UsageOrderSwitchIsReadByFlagName)
{
    // Page flag position 20 for accounts, ShowList position 4 for descriptions and clients.
    const QString pageOn = QStringLiteral("0000000000000000000100000000000000");
    const QString pageOff = QStringLiteral("1111111111111111111011111111111111");
    EXPECT_TRUE(CodeList::ordersByUsage(ListKind::Accounts, pageOn, QStringLiteral("0000")));
    EXPECT_FALSE(CodeList::ordersByUsage(ListKind::Accounts, pageOff, QStringLiteral("1111")));
    EXPECT_TRUE(CodeList::ordersByUsage(ListKind::Descriptions, pageOff, QStringLiteral("0001")));
    EXPECT_TRUE(CodeList::ordersByUsage(ListKind::Clients, pageOff, QStringLiteral("0001")));
    EXPECT_FALSE(CodeList::ordersByUsage(ListKind::Clients, pageOn, QStringLiteral("1110")));
    EXPECT_FALSE(CodeList::ordersByUsage(ListKind::Descriptions, pageOn, QString()));
}

// A name already in the list is refused. A new name gets the next number, an empty code, the given
// account and an empty usage.
TEST(CodeList, AppendingAnExistingNameIsRefused)
{
    CodeList list = listOf(ListKind::Descriptions, "1,1,電車代,旅費交通費,3\r\n");
    EXPECT_FALSE(list.appendName(QStringLiteral("電車代")));
    EXPECT_TRUE(list.appendName(QStringLiteral("電車"), QStringLiteral("旅費交通費")));
    EXPECT_EQ(listFileLines(list.rowsInFileOrder()),
              (QStringList{QStringLiteral("1,1,電車代,旅費交通費,3"), QStringLiteral("2,,電車,旅費交通費,")}));
}

// The unquoted blank inside "切手 代" makes the second line unreadable, so only the first row is
// loaded and the list is read-only. Counting still works in memory, but the save fails and the
// damaged file keeps its bytes.
TEST(CodeList, PartlyReadListIsNotSaved)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("tekiyou.tkd"));
    const QByteArray damaged = *encodeCp932(QStringLiteral("1,1,電車代,旅費交通費,3\r\n2,2,切手 代,通信費,\r\n"));
    ASSERT_FALSE(writeFileAtomically(path, damaged));
    LoadedList loaded = loadList(ListKind::Descriptions, path);
    EXPECT_TRUE(loaded.readOnly);
    EXPECT_EQ(loaded.list.size(), 1);
    ASSERT_TRUE(loaded.list.countUse(0).counted);
    EXPECT_TRUE(saveList(path, loaded).failed());
    EXPECT_EQ(readWholeFile(path).value_or(QByteArray()), damaged);
}

// The cases show the rules. Flag 9 becomes 1, and 特定口座, NISA口座 and 一般口座 get 2 whatever their flag.
// Other flags, empty included, are kept. A full-width blank inside a name becomes two half-width
// blanks, and trailing blanks of either width are dropped.
TEST(AccountEditorSave, FlagsAndBlanksAsSaved)
{
    struct Case { const char *name; const char *flag; const char *savedName; const char *savedFlag; };
    const Case cases[] = {
        {"現金", "9", "現金", "1"},
        {"立替金", "", "立替金", ""},
        {"特定口座", "0", "特定口座", "2"},
        {"NISA口座", "", "NISA口座", "2"},
        {"一般口座", "1", "一般口座", "2"},
        {"普通　預金", "1", "普通  預金", "1"},
        {"定期預金　　", "1", "定期預金", "1"},
        {"当座 ", "0", "当座", "0"},
    };
    QList<ListRow> rows;
    for (const Case &c : cases) {
        ListRow r;
        r.name = QString::fromUtf8(c.name);
        r.detail = QString::fromUtf8(c.flag);
        rows.append(r);
    }
    const QList<ListRow> saved = accountRowsForEditorSave(rows);
    for (qsizetype i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(saved[i].name, QString::fromUtf8(cases[i].savedName)) << cases[i].name;
        EXPECT_EQ(saved[i].detail, QString::fromUtf8(cases[i].savedFlag)) << cases[i].name;
    }
}
