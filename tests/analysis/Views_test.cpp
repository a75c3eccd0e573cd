/*
 * Tests the view builders on an in-memory book of twelve-column rows. The filter summaries
 * (account, text, search and dates) keep rows in book order and renumber them from 1. The
 * all-account table makes one row per listed account that has amounts. The sort views reorder rows
 * and some insert subtotal rows. The origin() and numbers() helpers reduce each result to original
 * row numbers and to column 0, so most cases compare short strings.
 */
#include "analysis/SortViews.h"
#include "analysis/SummaryViews.h"
#include "ledger/BalanceCalculation.h"
#include "ledger/LedgerTable.h"
#include "settings/CommonSettings.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// wno wmd wkc wkm skm wcn wtn wnk wsk wzk wmk wym
const QStringList kKeys = QString::fromUtf8("wno,wmd,wkc,wkm,skm,wcn,wtn,wnk,wsk,wzk,wmk,wym").split(u',');
// Indexes into kKeys, so they must follow the order of the keys above.
constexpr int WTN = 6, WNK = 7, WSK = 8, WZK = 9, WMK = 10, WYM = 11, WCN = 5;

// Pads or cuts each row to the key count, so short strings can leave trailing cells out.
QStringList row(const char *csv)
{
    QStringList cells = QString::fromUtf8(csv).split(u',');
    cells.resize(kKeys.size());
    return cells;
}

// A small book across the change from 平成 to 令和: a carry-forward row, two
// accounts (one with sub-accounts), two clients and the grand total row.
ViewRowList book()
{
    // Row 4 is dated before row 3, which lets the sorts show that they reorder by date.
    return {
        row("1,31.04.01,,,,,前年度より繰越,1000,,1000,NKR,20190401"),
        row("2,31.04.20,101,売上,,甲社,商品売上,500,,,,20190420"),
        row("3,01.05.10,201,旅費,電車,乙社,電車代,,120,,,20190510"),
        row("4,01.05.02,101,売上,,乙社,売上値引,,50,,,20190502"),
        row("5,01.06.01,201,旅費,バス,甲社,バス代,,200,,,20190601"),
        row("6,,,,,,***** 合   計 *****,1500,370,1130,NGK,"),
    };
}

// The original row numbers of the view's rows ("S" for a subtotal row made by the view).
QStringList origin(const ViewRowList &view)
{
    // A view row maps to the book row that equals it in every cell but the number, or that has the
    // same non-empty description. Each matching book row is appended, and rows marked SK give "S".
    const ViewRowList all = book();
    QStringList out;
    for (const QStringList &r : view) {
        if (r.value(WMK) == QLatin1String("SK")) {
            out.append(QStringLiteral("S"));
            continue;
        }
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].mid(1) == r.mid(1) || (all[i].value(WTN) == r.value(WTN) && !r.value(WTN).isEmpty()))
                out.append(QString::number(i + 1));
        }
    }
    return out;
}

// Column 0 holds the number each view gives its rows.
QStringList numbers(const ViewRowList &view)
{
    QStringList out;
    for (const QStringList &r : view)
        out.append(r.value(0));
    return out;
}

const ColumnMap kColumns(kKeys);

struct FilterCase
{
    const char *name;
    ViewResult (*make)();
    // Comma-joined book row numbers. No case expects row 6, so no filter view carries the grand
    // total row.
    const char *kept; // original row numbers, or empty for a refusal
    const char *refusal;
};

// Worked matches: "代" ends 電車代 and バス代 (rows 3 and 5). "売上" ends 商品売上 and begins 売上値引 (rows 2 and
// 4). Excluding clients containing "社" leaves only row 1, which has no client. The April range
// keeps row 2 but not the carry-forward row 1, although it is dated 20190401.
const FilterCase kFilters[] = {
    {"account", [] { return accountSummary(book(), kColumns, QStringLiteral("売上"), false); }, "2,4", ""},
    {"accountMissing", [] { return accountSummary(book(), kColumns, QStringLiteral("交際費"), false); }, "",
     "指定された「交際費」はデータ内に存在しません。別な科目を指定して下さい。"},
    {"subAccount", [] { return accountSummary(book(), kColumns, QStringLiteral("電車"), true); }, "3", ""},
    {"descriptionEnds", [] { return textSummary(book(), kColumns, TextField::Description, QStringLiteral("代")); },
     "3,5", ""},
    {"descriptionBeginsOrEnds",
     [] { return textSummary(book(), kColumns, TextField::Description, QStringLiteral("売上")); }, "2,4", ""},
    {"descriptionMissing",
     [] { return textSummary(book(), kColumns, TextField::Description, QStringLiteral("家賃")); }, "",
     "指定された「家賃」はデータ内に存在しません。別な文字で捜して下さい。"},
    {"client", [] { return textSummary(book(), kColumns, TextField::Client, QStringLiteral("甲社")); }, "2,5", ""},
    {"search", [] { return searchSummary(book(), WTN, QStringLiteral("繰越")); }, "1", ""},
    {"searchCaseSensitive", [] { return searchSummary(book(), WTN, QStringLiteral("ＫＲ")); }, "",
     "見つかりませんでした。"},
    {"columnExcept", [] { return searchSummary(book(), WCN, QStringLiteral("社"), true); }, "1", ""},
    {"columnExceptEverywhere", [] { return searchSummary(book(), WTN, QString(), true); }, "",
     "見つかりませんでした。"},
    {"columnEmptyTextKeepsAll", [] { return searchSummary(book(), WCN, QString()); }, "1,2,3,4,5", ""},
    {"datesOneMonthAcrossEras", [] { return dateSummary(book(), kColumns, 20190501, 20190531, false); }, "3,4", ""},
    {"datesNoCarryForward", [] { return dateSummary(book(), kColumns, 20190401, 20190430, false); }, "2", ""},
    {"datesMonthDay", [] { return dateSummary(book(), kColumns, 420, 510, true); }, "2,3,4", ""},
    {"datesNone", [] { return dateSummary(book(), kColumns, 20200101, 20201231, false); }, "",
     "集計できませんでした。指定年月日を変更して下さい。"},
};

class FilterViews : public ::testing::TestWithParam<FilterCase>
{
};

// Also checks that the kept rows are renumbered 1, 2 and so on, whatever their book numbers were.
TEST_P(FilterViews, KeepTheRowsInBookOrder)
{
    const FilterCase &c = GetParam();
    const ViewResult r = c.make();
    EXPECT_EQ(r.refusal, QString::fromUtf8(c.refusal));
    const QString kept = QString::fromUtf8(c.kept);
    EXPECT_EQ(origin(r.rows).join(u','), kept);
    QStringList expectNumbers;
    for (int i = 1; i <= r.rows.size(); ++i)
        expectNumbers.append(QString::number(i));
    EXPECT_EQ(numbers(r.rows), expectNumbers);
}

INSTANTIATE_TEST_SUITE_P(Table, FilterViews, ::testing::ValuesIn(kFilters),
                         [](const auto &info) { return std::string(info.param.name); });

// Row 3 pays 120 with no balance brought in, so the first balance is 0 - 120 = -120.
TEST(DateSummary, FirstRowBalanceStartsFromZero)
{
    const ViewResult r = dateSummary(book(), kColumns, 20190501, 20190531, false);
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].value(WZK), QStringLiteral("-120"));
}

// The fifth argument set to true clears the first kept row's mark: the X placed on book row 2 is
// empty in the view.
TEST(AccountSummary, BalanceKeptClearsTheFirstMark)
{
    ViewRowList rows = book();
    rows[1][WMK] = QStringLiteral("X");
    const ViewResult r = accountSummary(rows, kColumns, QStringLiteral("売上"), false, true);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.rows[0].value(WMK).isEmpty());
}

// Six digits are read as an era date: 31 and 30 are 平成 years (2019, 2018), while 01 and 05 are 令和
// years (2019, 2023). Eight digits are Western dates. Four digits give month and day as MMDD
// (520), and other lengths give 0.
TEST(EnteredDate, EraAndWesternForms)
{
    const EraSettings era; // 令和 from 2019-05-01
    const struct
    {
        const char *typed;
        int expected;
    } cases[] = {
        {"310420", 20190420}, {"010510", 20190510}, {"050120", 20230120}, {"300101", 20180101},
        {"20230120", 20230120}, {"0520", 520}, {"12345", 0}, {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(enteredDate(QString::fromLatin1(c.typed), era, 2026), c.expected) << c.typed;
}

const QList<AccountEntry> kAccounts = {
    {QStringLiteral("101"), QStringLiteral("売上"), {}},
    {QStringLiteral("201"), QStringLiteral("旅費"), {}},
    {QStringLiteral("301"), QStringLiteral("交際費"), {}},
};

// 売上 takes 500 in and 50 out. 旅費 takes 120 + 200 = 320 out. 交際費 has no rows, so it gets no row.
// The date is the month end of the last date, 20190601 → 20190630, shown in three forms.
TEST(AllAccountSummary, OneRowPerAccountWithAmounts)
{
    const struct
    {
        bool western, monthDay;
        const char *date;
    } cases[] = {{true, false, "2019.06.30"}, {false, false, "01.06.30"}, {false, true, "06.30"}};
    for (const auto &c : cases) {
        AllAccountOptions o;
        o.westernYears = c.western;
        o.monthDayOnly = c.monthDay;
        const ViewResult r = allAccountSummary(book(), kColumns, kAccounts, o);
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r.rows.size(), 2);
        EXPECT_EQ(r.rows[0], row(QString::fromUtf8("1,%1,101,売上,,,,500,50,,,20190630").arg(QString::fromUtf8(c.date)).toUtf8().constData()));
        EXPECT_EQ(r.rows[1], row(QString::fromUtf8("2,%1,201,旅費,,,,,320,,,20190630").arg(QString::fromUtf8(c.date)).toUtf8().constData()));
    }
}

// The inserted row is third in the list, hence "3行目". One unknown account yields the refusal and
// no rows at all.
TEST(AllAccountSummary, AnUnlistedAccountStopsTheTable)
{
    ViewRowList rows = book();
    rows.insert(2, row("3,01.05.01,999,雑費,,,,,10,,,20190501"));
    QStringList unknown;
    const ViewResult r = allAccountSummary(rows, kColumns, kAccounts, {}, &unknown);
    EXPECT_EQ(r.refusal, QStringLiteral("科目が間違っているので中止します。"));
    EXPECT_TRUE(r.rows.isEmpty());
    EXPECT_EQ(unknown, QStringList{QStringLiteral("3行目の雑費は科目リストにありません。")});
}

// Rows are grouped by account (売上 2 and 4, then 旅費 3 and 5) and by date within each group. Row 1,
// the one row without an account, stays first and the total stays last.
TEST(SortViews, AccountOrderThenDate)
{
    const ViewResult r = sortByAccount(book(), kColumns);
    EXPECT_EQ(origin(r.rows).join(u','), QStringLiteral("1,2,4,3,5,6"));
    // The subtotal calculation that shows the view numbers its rows, the
    // subtotal rows included: carry-forward, 小計, 売上 ×2, 小計, 旅費 ×2, 小計, total.
    LedgerTable table(int(kKeys.size()), 1);
    table.replaceRowsFrom(1, r.rows);
    CalculationOptions options;
    options.view = LedgerView::AccountSort;
    options.subtotals = SubtotalMode::Account;
    CalculationState state;
    (void)recalculate(table, kColumns, BalanceFormats::forPageList(kNewLedgerPageList), kNewLedgerPageList,
                      QString::fromLatin1(kDefaultComList), options, state);
    ViewRowList shown = table.rowsFrom(1);
    EXPECT_EQ(numbers(shown), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // Index 4 is the subtotal after the two 売上 rows; recalculate marks it KSK.
    EXPECT_EQ(shown.value(4).value(WMK), QStringLiteral("KSK"));
}

// With the carry-forward row and メモ both lacking an account, both leave: 4 account rows plus the
// total give 5.
TEST(SortViews, TwoLeadingRowsWithoutAccountLeave)
{
    ViewRowList rows = book();
    rows.insert(3, row("4,01.05.05,,,,,メモ,,,,,20190505"));
    const ViewResult r = sortByAccount(rows, kColumns);
    ASSERT_EQ(r.rows.size(), 5);
    EXPECT_EQ(r.rows[0].value(WTN), QStringLiteral("商品売上"));
    EXPECT_EQ(r.rows[4].value(WMK), QStringLiteral("NGK"));
}

// Book rows 3, 4 and 5 now share 20190510. 旅費 rows 3 and 5 tie, and the sort keeps their book
// order.
TEST(SortViews, EqualKeysKeepTheBookOrder)
{
    ViewRowList rows = book();
    rows[3][WYM] = rows[2][WYM] = QStringLiteral("20190510");
    // Rows 3 and 4 now share account 201/101 dates... make two 旅費 rows on one date.
    rows[4][WYM] = QStringLiteral("20190510");
    const ViewResult r = sortByAccount(rows, kColumns);
    EXPECT_EQ(origin(r.rows).join(u','), QStringLiteral("1,2,4,3,5,6"));
}

TEST(SortViews, RowsWithoutOneFormTheirOwnGroup)
{
    ViewRowList rows = book();
    rows.insert(5, row("6,01.06.02,201,旅費,,甲社,雑費旅費,,30,,,20190602"));
    const ViewResult r = sortBySubAccount(rows, kColumns);
    QStringList texts;
    for (const QStringList &x : r.rows)
        texts.append(x.value(WTN));
    // The group without a sub-account sorts as "yz%": before kana and kanji names.
    EXPECT_EQ(texts, (QStringList{"前年度より繰越", "商品売上", "売上値引", "雑費旅費", "バス代", "電車代",
                                  "***** 合   計 *****"}));
    // The placeholder only orders the rows; no row keeps it in column 4 (skm).
    for (const QStringList &x : r.rows)
        EXPECT_NE(x.value(4), QStringLiteral("yz%"));
}

// Descriptions and amounts are refused as sort columns, and the client column is allowed.
TEST(SortViews, ColumnOrderWithSubtotalRows)
{
    EXPECT_FALSE(columnSortAllowed(kColumns, WTN));
    EXPECT_FALSE(columnSortAllowed(kColumns, WNK));
    EXPECT_TRUE(columnSortAllowed(kColumns, WCN));
    EXPECT_EQ(columnRefusedMessage(QStringLiteral("摘要")), QStringLiteral("「摘要」では使用できません。"));
    const ViewResult r = sortByColumn(book(), kColumns, WCN);
    // 乙社 sorts before 甲社 and gives rows 4 then 3 by date, followed by 甲社 rows 2 and 5. A subtotal
    // row S follows the carry-forward row and the 乙社 group, and the total closes the view. Rows
    // are renumbered 1 to 8.
    EXPECT_EQ(origin(r.rows).join(u','), QStringLiteral("1,S,4,3,S,2,5,6"));
    EXPECT_EQ(r.rows[1].value(WTN), QStringLiteral("*** 小計 ***"));
    EXPECT_EQ(numbers(r.rows).join(u','), QStringLiteral("1,2,3,4,5,6,7,8"));
}

ViewRowList dated(std::initializer_list<const char *> rows)
{
    ViewRowList out;
    for (const char *r : rows)
        out.append(row(r));
    return out;
}

TEST(DateSort, UndatedRowsFollowTheirDateAndStayUndated)
{
    const ViewRowList rows = dated({
        "1,01.03,101,売上,,,c,,,,,20230103",
        "2,,201,旅費,,,u,,,,,",
        "3,01.01,101,売上,,,a,,,,,20230101",
        "4,01.02,101,売上,,,b1,,,,,20230102",
        "5,01.02,101,売上,,,b2,,,,,20230102",
    });
    // The last two arguments are the first and last row numbers of the range to sort, counted from
    // 1.
    const DateSortResult r = sortByDate(rows, kColumns, 1, 5);
    QStringList texts;
    for (const QStringList &x : r.rows)
        texts.append(x.value(WTN));
    // The undated row u followed c (20230103) and stays behind it after the sort, still with its
    // account and no date.
    EXPECT_EQ(texts, (QStringList{"a", "b1", "b2", "c", "u"}));
    EXPECT_EQ(r.rows[4].value(3), QStringLiteral("旅費"));
    EXPECT_TRUE(r.rows[4].value(WYM).isEmpty());
    EXPECT_EQ(numbers(r.rows).join(u','), QStringLiteral("1,2,3,4,5"));
    EXPECT_TRUE(r.warning.isEmpty());
}

TEST(DateSort, OnlyTheRangeMovesAndTheCarryForwardLeads)
{
    const ViewRowList rows = dated({
        "1,01.05,101,売上,,,x,,,,,20230105",
        "2,01.03,101,売上,,,y,,,,,20230103",
        "3,01.02,101,売上,,,z,,,,,20230102",
    });
    // Only rows 2 and 3 swap; row 1 stays in place although its date is later.
    const DateSortResult partial = sortByDate(rows, kColumns, 2, 3);
    EXPECT_EQ(partial.rows[0].value(WTN), QStringLiteral("x"));
    EXPECT_EQ(partial.rows[1].value(WTN), QStringLiteral("z"));

    const ViewRowList withCarry = dated({
        "1,01.01,101,売上,,,first,,,,,20230101",
        "2,01.01,,,,,前月より繰越,,,,TKR,20230101",
    });
    // The TKR carry-forward row moves to the front although it shares its date with the row above
    // it.
    const DateSortResult r = sortByDate(withCarry, kColumns, 1, 2);
    EXPECT_EQ(r.rows[0].value(WMK), QStringLiteral("TKR"));
    EXPECT_TRUE(r.warning.isEmpty());

    // A first row marked SK gives a warning rather than a refusal.
    const ViewRowList badFirst = dated({"1,01.01,101,売上,,,first,,,,SK,20230101"});
    EXPECT_EQ(sortByDate(badFirst, kColumns, 1, 1).warning, kBadFirstRowMessage);
}

} // namespace
