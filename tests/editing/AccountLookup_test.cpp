/*
 * Tests the lookup helpers that run after a ledger cell is edited. Each helper matches a typed
 * code, or a number counted from 1, against a list of accounts, descriptions, clients or
 * sub-accounts, and writes the matched code and name back into the row. Each table-driven test
 * builds a fresh LedgerTable for every case, seeds row 1 and types a value into one cell. It then
 * calls a helper with a ColumnMap that finds columns by key and checks the returned LookupOutcome
 * and the cells afterwards. The outcomes are Filled when a match was written, NotFound when a
 * typed code matched nothing and was cleared, and Nothing when the cell is left as typed.
 * Sub-account lookups also take a loader callback and return a message, and
 * fillAccountCodesFromTitles reports how many codes it changed.
 */
#include "editing/AccountLookup.h"
#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Account list shared by the tests; 821 and 8210 sit together so that a prefix match instead of an
// exact one would give a wrong result.
const QList<AccountEntry> kAccounts = {
    {QStringLiteral("511"), QStringLiteral("売上高"), QStringLiteral("1")},
    {QStringLiteral("821"), QStringLiteral("旅費交通費"), QStringLiteral("1")},
    {QStringLiteral("8210"), QStringLiteral("出張旅費"), QStringLiteral("1")},
};

// The default columns: wno, wmd, wkc, wkm, wtn, wnk, wsk, wzk, wmk, wym.
const ColumnMap kColumns(QStringList{QStringLiteral("wno"), QStringLiteral("wmd"), QStringLiteral("wkc"),
                                     QStringLiteral("wkm"), QStringLiteral("wtn"), QStringLiteral("wnk"),
                                     QStringLiteral("wsk"), QStringLiteral("wzk"), QStringLiteral("wmk"),
                                     QStringLiteral("wym")});
// Zero-based indices of wkc, wkm and wtn in kColumns; the lookups find columns through the map, so
// these must move if the key list above changes.
constexpr int kCode = 2, kName = 3, kDesc = 4;

TEST(AccountLookup, CodeAndNumberEntriesTable)
{
    struct Case
    {
        const char *what;
        int col;
        const char16_t *typed;
        LookupOutcome outcome;
        const char16_t *code; // the row's cells afterwards
        const char16_t *name;
    };
    // Before each call the title cell holds 前の科目 unless the typed column is the title itself, so a
    // case expecting that text shows the title was untouched. Title numbers count from 1: with
    // three accounts, 3 picks 8210, while 0 and 4 leave the typed text with outcome Nothing rather
    // than NotFound.
    const Case cases[] = {
        {"known code fills the title", kCode, u"821", LookupOutcome::Filled, u"821", u"旅費交通費"},
        {"exact match only (821 is not 8210)", kCode, u"8210", LookupOutcome::Filled, u"8210", u"出張旅費"},
        {"unknown code is cleared", kCode, u"999", LookupOutcome::NotFound, u"", u"前の科目"},
        {"a code with a blank is not trimmed", kCode, u"821 ", LookupOutcome::NotFound, u"", u"前の科目"},
        {"empty code looks nothing up", kCode, u"", LookupOutcome::Nothing, u"", u"前の科目"},
        {"title number 1 picks the first row", kName, u"1", LookupOutcome::Filled, u"511", u"売上高"},
        {"title number n picks the last row", kName, u"3", LookupOutcome::Filled, u"8210", u"出張旅費"},
        {"title number past the list stays", kName, u"4", LookupOutcome::Nothing, u"", u"4"},
        {"title number 0 stays", kName, u"0", LookupOutcome::Nothing, u"", u"0"},
        {"a typed title stays", kName, u"雑費", LookupOutcome::Nothing, u"", u"雑費"},
        {"other columns look nothing up", kDesc, u"821", LookupOutcome::Nothing, u"", u"前の科目"},
    };
    for (const Case &c : cases) {
        // A fresh table per case keeps cells written by one case from leaking into the next.
        LedgerTable table(10, 3);
        table.setCell(kName, 1, QStringLiteral("前の科目"));
        table.setCell(c.col, 1, QString::fromUtf16(c.typed));
        // Row 1 is the edited row in every case; the outcome is checked before the cells.
        EXPECT_EQ(lookUpAccount(table, kColumns, c.col, 1, kAccounts), c.outcome) << c.what;
        EXPECT_EQ(table.cell(kCode, 1), QString::fromUtf16(c.code)) << c.what;
        EXPECT_EQ(table.cell(kName, 1), QString::fromUtf16(c.name)) << c.what;
    }
}

TEST(AccountLookup, WithoutACodeColumnANumberStillFillsTheTitle)
{
    // This map has no wkc key, so the title lands at index 2; the number 2 still resolves to the
    // second account, and only the title cell can be written.
    const ColumnMap noCode(QStringList{QStringLiteral("wno"), QStringLiteral("wmd"), QStringLiteral("wkm")});
    LedgerTable table(3, 2);
    table.setCell(2, 1, QStringLiteral("2"));
    EXPECT_EQ(lookUpAccount(table, noCode, 2, 1, kAccounts), LookupOutcome::Filled);
    EXPECT_EQ(table.cell(2, 1), QStringLiteral("旅費交通費"));
}

} // namespace

namespace {

TEST(AccountLookup, DescriptionAndClientCodesTable)
{
    // wno, wmd, wkc, wkm, wtc, wtn, wcc, wcn, wnk, wsk, wzk, wmk, wym
    const ColumnMap columns(QStringList{QStringLiteral("wno"), QStringLiteral("wmd"), QStringLiteral("wkc"),
                                        QStringLiteral("wkm"), QStringLiteral("wtc"), QStringLiteral("wtn"),
                                        QStringLiteral("wcc"), QStringLiteral("wcn"), QStringLiteral("wnk"),
                                        QStringLiteral("wsk"), QStringLiteral("wzk"), QStringLiteral("wmk"),
                                        QStringLiteral("wym")});
    // The third field is an account title; the row's account cells are filled only when it names
    // an entry in kAccounts, so 02 (empty) and 03 (unknown title) leave 111 and 現金 in place.
    const QList<DescriptionEntry> descriptions = {
        {QStringLiteral("01"), QStringLiteral("電車代"), QStringLiteral("旅費交通費")},
        {QStringLiteral("02"), QStringLiteral("雑談"), QString()},
        {QStringLiteral("03"), QStringLiteral("会費"), QStringLiteral("諸会費")}, // not in the account list
    };
    const QList<ClientEntry> clients = {{QStringLiteral("C1"), QStringLiteral("山田商店")}};
    struct Case
    {
        const char *what;
        bool client;
        const char16_t *typed;
        LookupOutcome outcome;
        const char16_t *code, *text, *accountCode, *accountName;
    };
    // An unknown code clears the code cell but leaves the row's account alone, and an empty client
    // code looks nothing up.
    const Case cases[] = {
        {"description with its account", false, u"01", LookupOutcome::Filled, u"01", u"電車代", u"821", u"旅費交通費"},
        {"description without an account keeps the row's", false, u"02", LookupOutcome::Filled, u"02", u"雑談", u"111", u"現金"},
        {"description whose account is unknown", false, u"03", LookupOutcome::Filled, u"03", u"会費", u"111", u"現金"},
        {"unknown description code is cleared", false, u"09", LookupOutcome::NotFound, u"", u"", u"111", u"現金"},
        {"client code", true, u"C1", LookupOutcome::Filled, u"C1", u"山田商店", u"111", u"現金"},
        {"unknown client code is cleared", true, u"C9", LookupOutcome::NotFound, u"", u"", u"111", u"現金"},
        {"empty client code", true, u"", LookupOutcome::Nothing, u"", u"", u"111", u"現金"},
    };
    // Indices of wtc, wtn, wcc and wcn in the thirteen-key map above; the account cells wkc and
    // wkm stay at 2 and 3.
    const int codeCol = 4, textCol = 5, clientCol = 6, clientName = 7;
    for (const Case &c : cases) {
        LedgerTable table(13, 3);
        // The row starts with account 111 and title 現金, so each case shows whether a description
        // overwrote them.
        table.setCell(2, 1, QStringLiteral("111"));
        table.setCell(3, 1, QStringLiteral("現金"));
        table.setCell(c.client ? clientCol : codeCol, 1, QString::fromUtf16(c.typed));
        // Clients and descriptions go through separate helpers, and only the description helper
        // takes the account list.
        const LookupOutcome got = c.client ? lookUpClient(table, columns, 1, clients)
                                           : lookUpDescription(table, columns, 1, descriptions, kAccounts);
        EXPECT_EQ(got, c.outcome) << c.what;
        EXPECT_EQ(table.cell(c.client ? clientCol : codeCol, 1), QString::fromUtf16(c.code)) << c.what;
        // The text and client-name cells start empty, so an empty expectation after an unknown
        // code shows only that nothing was written there.
        EXPECT_EQ(table.cell(c.client ? clientName : textCol, 1), QString::fromUtf16(c.text)) << c.what;
        EXPECT_EQ(table.cell(2, 1), QString::fromUtf16(c.accountCode)) << c.what;
        EXPECT_EQ(table.cell(3, 1), QString::fromUtf16(c.accountName)) << c.what;
    }
}

} // namespace

namespace {

// wno, wmd, wkc, wkm, skc, skm, wtc, wtn, wnk, wsk, wzk, wmk, wym
const ColumnMap kSubColumns(QStringList{QStringLiteral("wno"), QStringLiteral("wmd"), QStringLiteral("wkc"),
                                        QStringLiteral("wkm"), QStringLiteral("skc"), QStringLiteral("skm"),
                                        QStringLiteral("wtc"), QStringLiteral("wtn"), QStringLiteral("wnk"),
                                        QStringLiteral("wsk"), QStringLiteral("wzk"), QStringLiteral("wmk"),
                                        QStringLiteral("wym")});
// Indices in kSubColumns; skc and skm at 4 and 5 push the description columns to 6 and 7.
constexpr int kAccCode = 2, kAccName = 3, kSubCode = 4, kSubName = 5, kDescCode = 6, kDescText = 7;

// Account 111 has sub-accounts, 112 has no file, 113's file cannot be read.
SubAccountList loadSubAccountsOf(const QString &code)
{
    // Loader passed to lookUpSubAccount, keyed by the row's account code; 111 returns Loaded with
    // two entries numbered 1 and 2.
    if (code == QLatin1String("111"))
        return {SubAccountList::Status::Loaded,
                {{QStringLiteral("1"), QStringLiteral("みずほ"), QStringLiteral("1")},
                 {QStringLiteral("2"), QStringLiteral("ゆうちょ"), QStringLiteral("1")}}};
    if (code == QLatin1String("112"))
        return {SubAccountList::Status::Missing, {}};
    // Every other code, 113 included, reports Unavailable with no entries.
    return {SubAccountList::Status::Unavailable, {}};
}

TEST(AccountLookup, SubAccountCellsTable)
{
    struct Case
    {
        const char *what;
        const char16_t *accountCode;
        int col;
        const char16_t *typed;
        LookupOutcome outcome;
        const char16_t *message;
        const char16_t *subCode, *subName; // afterwards
    };
    // With a Loaded list a code or number behaves like the account lookup, and an unknown code
    // adds a not-found message. A Missing list gives NotFound with that message and clears both
    // sub cells. An Unavailable list gives Nothing with no message and keeps the typed code. An
    // empty account code gives NotFound and a message naming column 2. From the name cell the
    // typed number stays while the code is cleared.
    const Case cases[] = {
        {"code found fills the name", u"111", kSubCode, u"2", LookupOutcome::Filled, u"", u"2", u"ゆうちょ"},
        {"code not in the list is cleared", u"111", kSubCode, u"9", LookupOutcome::NotFound, u"見つかりません。",
         u"", u"前の補助"},
        {"number picks the row", u"111", kSubName, u"1", LookupOutcome::Filled, u"", u"1", u"みずほ"},
        {"number past the list stays", u"111", kSubName, u"3", LookupOutcome::Nothing, u"", u"", u"3"},
        {"no account code: column 2 named, code cleared", u"", kSubCode, u"1", LookupOutcome::NotFound,
         u"2列目の科目コードが空白です。", u"", u"前の補助"},
        {"no account code from the name cell", u"", kSubName, u"1", LookupOutcome::NotFound,
         u"2列目の科目コードが空白です。", u"", u"1"},
        {"account without sub-accounts clears both", u"112", kSubName, u"1", LookupOutcome::NotFound,
         u"見つかりません。", u"", u""},
        {"an unreadable list stops quietly", u"113", kSubCode, u"1", LookupOutcome::Nothing, u"", u"1", u"前の補助"},
        {"an empty cell looks nothing up", u"111", kSubCode, u"", LookupOutcome::Nothing, u"", u"", u"前の補助"},
    };
    for (const Case &c : cases) {
        LedgerTable table(13, 3);
        table.setCell(kAccCode, 1, QString::fromUtf16(c.accountCode));
        // The previous sub-account name is seeded so that cases which leave it untouched expect
        // 前の補助.
        table.setCell(kSubName, 1, QStringLiteral("前の補助"));
        table.setCell(c.col, 1, QString::fromUtf16(c.typed));
        // The loader is passed as a plain function; the helper hands it the row's account code.
        const SubAccountLookup got = lookUpSubAccount(table, kSubColumns, c.col, 1, loadSubAccountsOf);
        EXPECT_EQ(got.outcome, c.outcome) << c.what;
        EXPECT_EQ(got.message, QString::fromUtf16(c.message)) << c.what;
        EXPECT_EQ(table.cell(kSubCode, 1), QString::fromUtf16(c.subCode)) << c.what;
        EXPECT_EQ(table.cell(kSubName, 1), QString::fromUtf16(c.subName)) << c.what;
        // The account code cell keeps its seeded value in every case, so a sub-account lookup
        // never writes it here.
        EXPECT_EQ(table.cell(kAccCode, 1), QString::fromUtf16(c.accountCode)) << c.what;
    }
}

TEST(AccountLookup, DescriptionByNumberTable)
{
    // Description 02's account title is not in kAccounts, so picking it leaves the account cells
    // at their fresh empty values.
    const QList<DescriptionEntry> descriptions = {
        {QStringLiteral("01"), QStringLiteral("電車代"), QStringLiteral("旅費交通費")},
        {QStringLiteral("02"), QStringLiteral("切手代"), QStringLiteral("通信費")}, // not in the account list
    };
    struct Case
    {
        const char *what;
        const char16_t *typed;
        LookupOutcome outcome;
        const char16_t *code, *text, *accountCode, *accountName;
    };
    // Numbers count from 1, and a full-width digit is read like an ASCII one. 0, a number past the
    // two entries, or plain text leave the typed value with outcome Nothing.
    const Case cases[] = {
        {"1 picks the first with its account", u"1", LookupOutcome::Filled, u"01", u"電車代", u"821", u"旅費交通費"},
        {"full-width 2 is read as 2", u"２", LookupOutcome::Filled, u"02", u"切手代", u"", u""},
        {"0 stays", u"0", LookupOutcome::Nothing, u"", u"0", u"", u""},
        {"past the list stays", u"3", LookupOutcome::Nothing, u"", u"3", u"", u""},
        {"text stays", u"雑費", LookupOutcome::Nothing, u"", u"雑費", u"", u""},
    };
    for (const Case &c : cases) {
        LedgerTable table(13, 3);
        // The number is typed into the description text cell, and on a match the helper replaces
        // it with the text and writes the code into wtc beside it.
        table.setCell(kDescText, 1, QString::fromUtf16(c.typed));
        // This uses kSubColumns, so the description cells are at 6 and 7 and the account cells at
        // 2 and 3.
        EXPECT_EQ(lookUpDescriptionByNumber(table, kSubColumns, 1, descriptions, kAccounts), c.outcome) << c.what;
        EXPECT_EQ(table.cell(kDescCode, 1), QString::fromUtf16(c.code)) << c.what;
        EXPECT_EQ(table.cell(kDescText, 1), QString::fromUtf16(c.text)) << c.what;
        EXPECT_EQ(table.cell(kAccCode, 1), QString::fromUtf16(c.accountCode)) << c.what;
        EXPECT_EQ(table.cell(kAccName, 1), QString::fromUtf16(c.accountName)) << c.what;
    }
}

TEST(AccountLookup, AccountCodesFilledFromExactTitles)
{
    // Six rows are made, and rows 1 to 5 hold the titles checked below.
    LedgerTable table(10, 6);
    const auto row = [&](int r, const char16_t *code, const char16_t *name) {
        table.setCell(kCode, r, QString::fromUtf16(code));
        table.setCell(kName, r, QString::fromUtf16(name));
    };
    row(1, u"", u"売上高");
    row(2, u"999", u"旅費交通費"); // a wrong code is corrected
    row(3, u"", u"旅費交通費 ");   // not exact: stays
    row(4, u"x", u"雑費");         // not in the list: stays
    row(5, u"8210", u"出張旅費");   // already right
    // Two codes change: row 1's empty code is filled and row 2's 999 is replaced. Row 5 already
    // holds 8210 and is not counted. Row 3's title has a trailing blank and row 4's title is
    // unknown, so both keep their codes.
    EXPECT_EQ(fillAccountCodesFromTitles(table, kColumns, kAccounts), 2);
    const QStringList codes = {table.cell(kCode, 1), table.cell(kCode, 2), table.cell(kCode, 3), table.cell(kCode, 4),
                               table.cell(kCode, 5)};
    EXPECT_EQ(codes, (QStringList{"511", "821", "", "x", "8210"}));

    const ColumnMap noCode(QStringList{QStringLiteral("wno"), QStringLiteral("wmd"), QStringLiteral("wkm")});
    // With no wkc key in the map there is nowhere to write a code, so the count is zero.
    EXPECT_EQ(fillAccountCodesFromTitles(table, noCode, kAccounts), 0);
}

} // namespace
