/*
 * Tests how a pick from a list is written into a ledger row, which columns open a picker, and the
 * texts around the list editor. It also tests how MasterLists records picks and additions in the
 * list files. writeAccountPick, writeDescriptionPick and writeClientPick write into a LedgerTable
 * by column key through a ColumnMap. MasterLists first loads a list from the CashCode folder;
 * recordPick and add then rewrite that same file unless it was read only partly.
 */
#include "lists/ListPicks.h"
#include "lists/MasterLists.h"

#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Column keys in ledger order; rowAfter fills row 1 with one value per key, so each test sees
// which cells a write changed.
const QStringList kKeys = {QStringLiteral("wno"), QStringLiteral("wmd"), QStringLiteral("wkc"), QStringLiteral("wkm"),
                           QStringLiteral("skc"), QStringLiteral("skm"), QStringLiteral("wcc"), QStringLiteral("wcn"),
                           QStringLiteral("wtc"), QStringLiteral("wtn"), QStringLiteral("wnk")};

// The table has one column per key and three rows. Only row 1 is filled, and it is returned after
// the write runs.
QStringList rowAfter(const std::function<void(LedgerTable &, const ColumnMap &)> &write)
{
    ColumnMap columns(kKeys);
    LedgerTable table(int(kKeys.size()), 3);
    table.setRow(1, {QStringLiteral("1"), QStringLiteral("04.01"), QStringLiteral("111"), QStringLiteral("現金"),
                     QStringLiteral("9"), QStringLiteral("旧"), {}, {}, {}, {}, QStringLiteral("100")});
    write(table, columns);
    return table.row(1);
}

TEST(ListPicks, AccountPickFillsAccountAndSubAccountCells)
{
    struct Case
    {
        const char *name;
        ListPick pick;
        bool subAccounts;
        QStringList row;
    };
    const QString cash = QStringLiteral("現金");
    // A pick is given as code, name, a third field (the account name in a description pick),
    // sub-account code and sub-account name.
    const QList<Case> cases = {
        {"account alone leaves the sub-account", {QStringLiteral("821"), QStringLiteral("旅費交通費")}, true,
         {"1", "04.01", "821", "旅費交通費", "9", "旧", "", "", "", "", "100"}},
        {"sub-account chosen", {"821", "旅費交通費", {}, "01", "電車"}, true,
         {"1", "04.01", "821", "旅費交通費", "01", "電車", "", "", "", "", "100"}},
        {"sub-accounts not in use", {"821", "旅費交通費", {}, "01", "電車"}, false,
         {"1", "04.01", "821", "旅費交通費", "9", "旧", "", "", "", "", "100"}},
        {"nothing chosen", {}, true, {"1", "04.01", "111", "現金", "9", "旧", "", "", "", "", "100"}},
    };
    for (const Case &c : cases) {
        const QStringList row = rowAfter([&c](LedgerTable &t, const ColumnMap &m) {
            writeAccountPick(t, m, 1, c.pick, c.subAccounts);
        });
        EXPECT_EQ(row, c.row) << c.name;
    }
}

TEST(ListPicks, DescriptionPickBringsTheAccountItNames)
{
    // Row 2 has no code, and row 3 has detail 0, which the cases show the picker does not offer.
    const CodeList accounts(ListKind::Accounts,
                            {ListRow{1, QStringLiteral("821"), QStringLiteral("旅費交通費"), QStringLiteral("1"), {}},
                             ListRow{2, {}, QStringLiteral("雑費"), QStringLiteral("1"), {}},
                             ListRow{3, QStringLiteral("830"), QStringLiteral("隠し"), QStringLiteral("0"), {}}});
    struct Case
    {
        const char *name;
        ListPick pick;
        QStringList row;
    };
    const QList<Case> cases = {
        {"known account", {"05", "電車代", "旅費交通費"}, {"1", "04.01", "821", "旅費交通費", "9", "旧", "", "", "05", "電車代", "100"}},
        {"account without code keeps the code", {"06", "文具", "雑費"}, {"1", "04.01", "111", "雑費", "9", "旧", "", "", "06", "文具", "100"}},
        {"unknown account", {"07", "切手", "通信費"}, {"1", "04.01", "111", "現金", "9", "旧", "", "", "07", "切手", "100"}},
        {"account not offered", {"08", "x", "隠し"}, {"1", "04.01", "111", "現金", "9", "旧", "", "", "08", "x", "100"}},
    };
    for (const Case &c : cases) {
        const QStringList row = rowAfter([&](LedgerTable &t, const ColumnMap &m) {
            writeDescriptionPick(t, m, 1, c.pick, accounts);
        });
        EXPECT_EQ(row, c.row) << c.name;
    }
    // A client pick writes only wcc and wcn.
    const QStringList client = rowAfter([](LedgerTable &t, const ColumnMap &m) {
        writeClientPick(t, m, 1, ListPick{QStringLiteral("C1"), QStringLiteral("山川商店")});
    });
    EXPECT_EQ(client, (QStringList{"1", "04.01", "111", "現金", "9", "旧", "C1", "山川商店", "", "", "100"}));
}

TEST(ListPicks, MissingColumnsAreSkipped)
{
    // Only three keys exist, so writes to absent columns are skipped rather than failing, and just
    // wkm receives a value.
    const QStringList keys = {QStringLiteral("wno"), QStringLiteral("wkm"), QStringLiteral("wtn")};
    ColumnMap columns(keys);
    LedgerTable table(3, 2);
    writeAccountPick(table, columns, 1, {"821", "旅費交通費", {}, "01", "電車"}, true);
    writeClientPick(table, columns, 1, {"C1", "山川"});
    EXPECT_EQ(table.row(1), (QStringList{"", "旅費交通費", ""}));
}

TEST(ListPicks, ColumnsThatOpenAPicker)
{
    struct Case { const char *key; std::optional<ListKind> kind; };
    // The code and name columns of each list open that list's picker, sub-account columns the
    // account picker; wmd and wnk open none.
    const Case cases[] = {{"wkc", ListKind::Accounts}, {"wkm", ListKind::Accounts}, {"skc", ListKind::Accounts},
                          {"skm", ListKind::Accounts}, {"wtc", ListKind::Descriptions}, {"wtn", ListKind::Descriptions},
                          {"wcc", ListKind::Clients}, {"wcn", ListKind::Clients}, {"wmd", std::nullopt},
                          {"wnk", std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(pickerForColumnKey(QLatin1String(c.key)), c.kind) << c.key;
}

TEST(ListPicks, EditorEntryChecksInTheirOrder)
{
    struct Case { EditedList list; ListEditorEntry entry; const char16_t *message; };
    // Each case clears one more flag than the one before, so the first true flag decides the
    // message; with every flag false there is no refusal.
    const Case cases[] = {
        {EditedList::Accounts, {true, true, true, true}, u"預金出納帳では使用できません。"},
        {EditedList::Accounts, {false, true, true, true},
         u"画面の出納帳では科目リストは編集できません。正規の出納帳に戻してから行って下さい。"},
        {EditedList::Clients, {false, true, false, false},
         u"画面の出納帳では顧客リストは編集できません。正規の出納帳に戻してから行って下さい。"},
        {EditedList::Accounts, {false, false, true, true},
         u"出納帳が変更されております。画面内容を保存してから「科目リストの作成」を行って下さい。"},
        {EditedList::Descriptions, {false, false, true, false},
         u"出納帳が変更されております。画面内容を保存してから「摘要リストの作成」を行って下さい。"},
        {EditedList::Descriptions, {false, false, false, true}, u"管理者以外は使用できません。"},
        {EditedList::Descriptions, {false, false, false, false}, nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<QString> refusal = listEditorRefusal(c.list, c.entry);
        if (c.message)
            EXPECT_EQ(refusal.value_or(QString()), QString::fromUtf16(c.message));
        else
            EXPECT_FALSE(refusal);
    }
    // The sub-account label is stripped of its surrounding blanks before it follows the account
    // name.
    EXPECT_EQ(subAccountMissingMessage(QStringLiteral("旅費交通費"), QStringLiteral(" 補助科目 ")),
              QStringLiteral("旅費交通費の補助科目は未登録です。"));
    EXPECT_EQ(addToListQuestion(QStringLiteral("電車代"), ListKind::Descriptions),
              QStringLiteral("「電車代」 を摘要リストに登録します。"));
    EXPECT_EQ(addToListQuestion(QStringLiteral("山川"), ListKind::Clients), QStringLiteral("「山川」 を顧客リストに登録します。"));
}

TEST(ListPicks, ReadFailureMessagesOfThePickers)
{
    // Accounts and descriptions put their own line before the detail, separated by CR, and an
    // empty detail leaves that line alone. For clients the detail alone is the message.
    EXPECT_EQ(pickerReadFailedMessage(ListKind::Accounts, QStringLiteral("3行目")),
              QStringLiteral("科目ファイルの読み込みに失敗したました。\r3行目"));
    EXPECT_EQ(pickerReadFailedMessage(ListKind::Descriptions, {}), QStringLiteral("摘要ファイルの読み込みに失敗したました。"));
    EXPECT_EQ(pickerReadFailedMessage(ListKind::Clients, QStringLiteral("3行目")), QStringLiteral("3行目"));
}

// A pick counts on the row picked, also when an earlier row has the same
// code, and the file keeps the rows a picker does not offer.
TEST(MasterLists, PickCountsOnThePickedRowAndRewritesTheFile)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("CashCode"));
    const QString file = root.path() + QStringLiteral("/CashCode/kamoku3.kmd");
    // Rows 1 and 3 share code 111, and row 2 has detail 0, so a picker would not offer it.
    ASSERT_TRUE(writeListFile(file, {ListRow{1, "111", "現金", "1", "3"}, ListRow{2, "135", "隠し", "0", "4"},
                                     ListRow{3, "111", "小口現金", "1", ""}}));
    MasterLists lists;
    const PickerListPath where = lists.load(ListKind::Accounts, {}, root.path());
    ASSERT_TRUE(where.found());
    // recordPick returns the messages to show; an empty list means the pick was counted with no
    // notice. Picking row 3 raises its empty count to 1, row 1 keeps 3, and row 2 is written back
    // with 4.
    EXPECT_TRUE(lists.recordPick(ListKind::Accounts, 3).isEmpty());
    const ListReadResult read = readListFile(file);
    ASSERT_EQ(read.rows.size(), 3);
    EXPECT_EQ(read.rows.at(0).usage, QStringLiteral("3"));
    EXPECT_EQ(read.rows.at(1).usage, QStringLiteral("4"));
    EXPECT_EQ(read.rows.at(2).usage, QStringLiteral("1"));
}

TEST(MasterLists, CountsRestartAboveTheLimit)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("CashCode"));
    const QString file = root.path() + QStringLiteral("/CashCode/tekiyou.tkd");
    // 2147483001 lies 646 below the largest 32-bit int, 2147483647. The pick gives the restart
    // message and clears every count in the file, not just the picked row's.
    ASSERT_TRUE(writeListFile(file, {ListRow{1, "", "電車代", "", "2147483001"}, ListRow{2, "", "切手", "", "5"}}));
    MasterLists lists;
    ASSERT_TRUE(lists.load(ListKind::Descriptions, {}, root.path()).found());
    EXPECT_EQ(lists.recordPick(ListKind::Descriptions, 1), QStringList{kUsageRestartMessage});
    const ListReadResult read = readListFile(file);
    ASSERT_EQ(read.rows.size(), 2);
    EXPECT_EQ(read.rows.at(0).usage, QString());
    EXPECT_EQ(read.rows.at(1).usage, QString());
}

TEST(MasterLists, ClientPicksWriteFiveCharacterRowNumbers)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("CashCode"));
    const QString file = root.path() + QStringLiteral("/CashCode/kokyaku.cld");
    // Written in the plain form; after a client pick the file comes back padded to five
    // characters.
    ASSERT_TRUE(writeListFile(file, {ListRow{1, "C1", "山川商店", "", ""}}));
    MasterLists lists;
    ASSERT_TRUE(lists.load(ListKind::Clients, {}, root.path()).found());
    EXPECT_TRUE(lists.recordPick(ListKind::Clients, 1).isEmpty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("\"    1\",C1,"));
}

TEST(MasterLists, AddingRefusesDuplicatesAndNeverWritesAPartlyReadList)
{
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("CashCode"));
    const QString file = root.path() + QStringLiteral("/CashCode/tekiyou.tkd");
    // The third field of a description row holds its account name.
    ASSERT_TRUE(writeListFile(file, {ListRow{1, "05", "電車代", "旅費交通費", ""}}));
    MasterLists lists;
    ASSERT_TRUE(lists.load(ListKind::Descriptions, {}, root.path()).found());
    // An existing name is refused. A new one is appended as row 2 with the given account name, no
    // code and no count.
    EXPECT_EQ(lists.add(ListKind::Descriptions, QStringLiteral("電車代")).outcome, MasterLists::AddOutcome::Duplicate);
    EXPECT_EQ(lists.add(ListKind::Descriptions, QStringLiteral("バス代"), QStringLiteral("旅費交通費")).outcome,
              MasterLists::AddOutcome::Added);
    const ListReadResult read = readListFile(file);
    ASSERT_EQ(read.rows.size(), 2);
    EXPECT_EQ(read.rows.at(1), (ListRow{2, {}, QStringLiteral("バス代"), QStringLiteral("旅費交通費"), {}}));

    // A damaged line: the list is read only partly and stays untouched.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(QByteArray("3,07,x\0y,,\r\n", 13));
    f.close();
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    // load still reports the file as found when it reads it only partly. The list is then
    // read-only, so add fails, recordPick answers with the read-only message, and the bytes stay
    // as they were.
    ASSERT_TRUE(lists.load(ListKind::Descriptions, {}, root.path()).found());
    ASSERT_TRUE(lists.loaded(ListKind::Descriptions).readOnly);
    EXPECT_EQ(lists.add(ListKind::Descriptions, QStringLiteral("切手")).outcome, MasterLists::AddOutcome::Failed);
    EXPECT_EQ(lists.recordPick(ListKind::Descriptions, 1), QStringList{kReadOnlyListMessage});
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
}

} // namespace
