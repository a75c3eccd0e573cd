/*
 * Checks recalculate() on small ledger grids. Each fixture builds a table from bar-separated rows
 * and runs the calculation with a page list, a com list and options. It then compares the
 * rewritten rows, the reported messages and the row numbering. The same fixtures are run again to
 * show that a second run changes nothing and that an incremental run matches a full one. Further
 * tests cover the totals bar and closing balance, period-total detection, failures that must leave
 * the grid untouched, inputs with nothing to do, zero display, wide numbers and the recalc command
 * line.
 */
#include "ledger/BalanceCalculation.h"
#include "ledger/LedgerTable.h"
#include "ledger/TsvLedger.h"
#include "settings/CommonSettings.h"
#include "support/CliRunner.h"

#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Each page list is a string of one-character flags addressed by position. run() hands the same
// string to BalanceFormats::forPageList(), so one flag can change both the calculation and the
// written number format, as kDecimals does for the balance places.
const QString kMonthly = kNewLedgerPageList;                                     // closing '1', flag 5 '0'
const QString kYearly = QStringLiteral("100000010000020000001000000000000000");  // closing '0'
const QString kDecimals = QStringLiteral("110000011000020000001000000000000000"); // flag 9 '1'
const QString kAllSummaryFile = QStringLiteral("110000010000020000001000000000200000"); // flag 31 '2'
// Held as a QString so that comWith() can patch a single position of the default com list.
const QString kCom = QString::fromLatin1(kDefaultComList);

// Positions are 1-based: comWith(22, '1') changes index 21 and leaves every other flag as it is,
// so position must lie within 1..kCom.size().
QString comWith(int position, char value)
{
    QString s = kCom;
    s[position - 1] = QLatin1Char(value);
    return s;
}

// Keys of the tables below; column 0 (wno) is numbered by the helpers.
const QString kKeys = QStringLiteral("wkm wtn wnk wsk wzk wmk");
// kSubKeys puts skm after wkm, so sub-account fixtures carry one more cell per row and their total
// rows start with two empty cells instead of one.
const QString kSubKeys = QStringLiteral("wkm skm wtn wnk wsk wzk wmk");

// The column map is kept beside the table so that recalculate() can find columns by key.
struct Ledger
{
    ColumnMap map;
    LedgerTable table;
};

// Rows are written as "cell|cell|..." in key order, without the row number.
Ledger makeLedger(const QString &keys, const QStringList &rows)
{
    // wno is put first so that column 0 holds the row number and the fixture keys map to columns 1
    // onward.
    QStringList all = keys.split(QLatin1Char(' '));
    all.prepend(key::wno);
    // One row more than the fixture rows is needed because row 0 holds the keys as titles; three
    // input rows with kKeys give a table of 4 rows by 7 columns.
    Ledger l{ColumnMap(all), LedgerTable(int(all.size()), int(rows.size()) + 1)};
    l.table.setRow(0, all);
    for (int r = 0; r < rows.size(); ++r) {
        // An empty cell between two bars stays as an empty string, so "売上|A|1,200|||" yields six
        // cells, one for each key in kKeys.
        QStringList cells = rows[r].split(QLatin1Char('|'));
        // Rows are numbered 1..n here; the fixture test later checks that recalculate() renumbers
        // column 0 the same way after inserting rows.
        cells.prepend(QString::number(r + 1));
        l.table.setRow(r + 1, cells);
    }
    return l;
}

// Inverse of makeLedger: it skips the title row and drops column 0, so expected rows are written
// without numbers and inserted rows compare by content alone.
QStringList rowsOf(const LedgerTable &t)
{
    QStringList out;
    for (int r = 1; r < t.rowCount(); ++r)
        out.append(t.row(r).mid(1).join(QLatin1Char('|')));
    return out;
}

// One table-driven case: expected replaces input after recalculate(), and messages is the exact
// list the run must report. The defaults are the monthly page list, the default com list and
// default options.
struct Fixture
{
    const char *name;
    QString keys;
    QStringList input;
    QStringList expected;
    QString pageList = kMonthly;
    QString comList = kCom;
    CalculationOptions options = {};
    QStringList messages = {};
};

// Prefix of a total row in the kKeys layout: an empty account cell, the title, and the bar that
// opens the receipts cell. The appended text supplies receipts, payments, balance and the NGK
// marker.
const QString kTotal = QStringLiteral("|***** 合   計 *****|");
// In the MissingPeriodTotalIsReportedOnce input, row 3 is the first TKR row reached without a
// period total before it.
const QString kMissingRow3 = missingPeriodTotalMessage(3);

// Options for the account-sorted view with the given subtotal mode; used by the fixtures that
// insert KSK and SSK rows.
CalculationOptions accountSort(SubtotalMode mode)
{
    CalculationOptions o;
    o.subtotals = mode;
    o.view = LedgerView::AccountSort;
    return o;
}

// Among the fixtures, allShow is set only by the reformatting case, where recalculation also
// rewrites typed amounts such as 1200 into 1,200.
CalculationOptions view(LedgerView v, bool allShow = false)
{
    CalculationOptions o;
    o.view = v;
    o.allShow = allShow;
    return o;
}

// Worked example, CarryForwardShowsTotalsAboveWithoutMovingTheBalance: 10,000 + 5,000 = 15,000,
// minus 2,000 = 13,000, minus 500 = 12,500. The second TKR row has its cells replaced by the
// totals above it (15,000 receipts, 2,500 payments) and keeps the balance at 12,500. Its receipts
// are not counted again, so after the 1,000 sale the total row reads 16,000, 2,500 and 13,500.
const std::vector<Fixture> &fixtures()
{
    // Worked example, OpeningBalanceWithoutTitle: the NKR row supplies 50,000 only as a starting
    // balance, so 50,000 + 1,200 = 51,200 and 51,200 − 300 = 50,900. The total row shows 1,200,
    // 300 and their difference, 900. In the period chain, each TGK row sums its own period (1,000
    // in the second), while TRK accumulates (16,000 and 2,000). The second TKR takes the
    // cumulative figures. With com flag 22 set, TGK leaves out row 1's 10,000 and reads 5,000,
    // while TRK stays at 15,000.
    static const std::vector<Fixture> all = {
        {"OpeningBalanceWithoutTitle", kKeys,
         {"|前年度繰越|||50,000|NKR", "売上|A|1,200|||", "消耗品|B||300||"},
         {"|前年度繰越|||50,000|NKR", "売上|A|1,200||51,200|", "消耗品|B||300|50,900|",
          kTotal + "1,200|300|900|NGK"}},
        {"OpeningBalanceOnAnEntryRowStaysAsTyped", kKeys,
         {"||||50,000|", "|B||300||"},
         {"||||50,000|", "|B||300|49,700|", kTotal + "|300|-300|NGK"}},
        {"TitledRowOneStartsAtZero", kKeys,
         {"現金|開始|||50,000|", "売上|A|1,000|||"},
         {"現金|開始||||", "売上|A|1,000||1,000|", kTotal + "1,000||1,000|NGK"}},
        {"TotalRowIsAssignedNotAddedAndRowsBelowItStay", kKeys,
         {"売上|A|1,000||7|", "|***** 合   計 *****|999|999|999|NGK", "x|y|5|||"},
         {"売上|A|1,000||1,000|", kTotal + "1,000||1,000|NGK", "x|y|5|||"}},
        {"CarryForwardShowsTotalsAboveWithoutMovingTheBalance", kKeys,
         {"|前月繰越|10,000||10,000|TKR", "売上|A|5,000|||", "仕入|B||2,000||", "雑費|C||500||",
          "|前月繰越|||99|TKR", "売上|D|1,000|||"},
         {"|前月繰越|10,000||10,000|TKR", "売上|A|5,000||15,000|", "仕入|B||2,000|13,000|",
          "雑費|C||500|12,500|", "|前月繰越|15,000|2,500|12,500|TKR", "売上|D|1,000||13,500|",
          kTotal + "16,000|2,500|13,500|NGK"}},
        {"CarryForwardTypedByHandWithFlag5Off", kKeys,
         {"|前月繰越|10,000||10,000|TKR", "売上|A|5,000|||", "|前月繰越|3|1||TKR"},
         {"|前月繰越|10,000||10,000|TKR", "売上|A|5,000||5,000|", "|前月繰越|3|1|5,000|TKR",
          kTotal + "5,000||5,000|NGK"},
         QStringLiteral("110010010000020000001000000000000000")},
        {"PeriodTotalAndCumulativeChain", kKeys,
         {"|前月繰越|10,000|||TKR", "売上|A|5,000|||", "仕入|B||2,000||", "|*** 月次計   ***||||TGK",
          "|*** 月次累計 ***||||TRK", "|前月繰越|||10,000|TKR", "売上|C|1,000|||",
          "|*** 月次計   ***||||TGK", "|*** 月次累計 ***||||TRK"},
         {"|前月繰越|10,000||10,000|TKR", "売上|A|5,000||15,000|", "仕入|B||2,000|13,000|",
          "|*** 月次計   ***|15,000|2,000|13,000|TGK", "|*** 月次累計 ***|15,000|2,000|13,000|TRK",
          "|前月繰越|15,000|2,000|13,000|TKR", "売上|C|1,000||14,000|",
          "|*** 月次計   ***|1,000||14,000|TGK", "|*** 月次累計 ***|16,000|2,000|14,000|TRK",
          kTotal + "16,000|2,000|14,000|NGK"}},
        {"RowOneLeftOutOfThePeriodTotal", kKeys,
         {"|前月繰越|10,000|||TKR", "売上|A|5,000|||", "仕入|B||2,000||", "|*** 月次計   ***||||TGK",
          "|*** 月次累計 ***||||TRK"},
         {"|前月繰越|10,000||10,000|TKR", "売上|A|5,000||15,000|", "仕入|B||2,000|13,000|",
          "|*** 月次計   ***|5,000|2,000|13,000|TGK", "|*** 月次累計 ***|15,000|2,000|13,000|TRK",
          kTotal + "15,000|2,000|13,000|NGK"},
         kMonthly, comWith(22, '1')},
        {"MissingPeriodTotalIsReportedOnce", kKeys,
         {"|前月繰越|10,000||10,000|TKR", "売上|A|5,000|||", "|前月繰越||||TKR", "売上|B|1,000|||",
          "|前月繰越||||TKR", "|*** 月次計   ***||||TGK", "|*** 月次累計 ***||||TRK"},
         {"|前月繰越|10,000||10,000|TKR", "売上|A|5,000||15,000|", "|前月繰越||||TKR",
          "売上|B|1,000||16,000|", "|前月繰越||||TKR", "|*** 月次計   ***|16,000||16,000|TGK",
          "|*** 月次累計 ***|16,000||16,000|TRK", kTotal + "16,000||16,000|NGK"},
         kMonthly, kCom, {}, {kMissingRow3}},
        {"SubtotalRows", kKeys,
         {"|前年度繰越|||1,000|NKR", "売上|A|500|||", "|*** 小計 ***|9|9|9|SK", "仕入|B||200||",
          "|*** 小計 ***||||SK"},
         {"|前年度繰越|||1,000|NKR", "売上|A|500||1,500|", "|*** 小計 ***|500||1,500|SK",
          "仕入|B||200|1,300|", "|*** 小計 ***||200|1,300|SK", kTotal + "500|200|300|NGK"},
         kYearly},
        {"TwoBillionIsAccepted", kKeys,
         {"売上|A|2,000,000,000|||"},
         {"売上|A|2,000,000,000||2,000,000,000|", kTotal + "2,000,000,000||2,000,000,000|NGK"}},
        {"OneYenMoreIsWarnedAndStaysExact", kKeys,
         {"売上|A|2,000,000,000|||", "売上|B|1|||"},
         {"売上|A|2,000,000,000||2,000,000,000|", "売上|B|1||2,000,000,001|",
          kTotal + "2,000,000,001||2,000,000,001|NGK"},
         kMonthly, kCom, {}, {kOverTwoBillionMessage}},
        {"DecimalsAreKeptAndWrittenWithTheColumnsPlaces", kKeys,
         {"売上|A|1234.5|||", "雑費|B||0.25||"},
         {"売上|A|1234.5||1,234.50|", "雑費|B||0.25|1,234.25|", kTotal + "1,234.50|0.25|1,234.25|NGK"},
         kDecimals},
        {"ReformattingRewritesCountedAmounts", kKeys,
         {"売上|A|1200|||", "雑費|B|-|0.4||"},
         {"売上|A|1,200||1,200|", "雑費|B|-|||", kTotal + "1,200||1,200|NGK"},
         kMonthly, kCom, view(LedgerView::Ledger, true)},
        {"AccountSummaryHidesBalances", kKeys,
         {"A|x|100|||", "B|y||30||"},
         {"A|x|100|||", "B|y||30||", kTotal + "100|30||NGK"},
         kMonthly, kCom, view(LedgerView::AccountSummary)},
        {"AccountSummaryKeepsBalancesWhenAsked", kKeys,
         {"|繰越|||500|", "A|x|100|||", "B|y||30||"},
         {"|繰越||||", "A|x|100||100|", "B|y||30|70|", kTotal + "100|30|70|NGK"},
         kMonthly, comWith(11, '1'), view(LedgerView::AccountSummary)},
        {"SavedAllAccountSummaryKeepsBalancesWhenAsked", kKeys,
         {"A|x|100|||", "B|y||30||"},
         {"A|x|100||100|", "B|y||30|70|", kTotal + "100|30|70|NGK"},
         kAllSummaryFile, comWith(1, '1')},
        {"AccountSubtotals", kKeys,
         {"A|x|100||100|", "A|y|200|50||", "B|z|300|||", "|***** 合   計 *****||||NGK"},
         {"A|x|100|||", "A|y|200|50||", "|*** 小計 ***|300|50||KSK", "B|z|300|||", "|*** 小計 ***|300|||KSK",
          kTotal + "600|50||NGK"},
         kMonthly, kCom, accountSort(SubtotalMode::Account)},
        {"SubAccountSubtotals", kSubKeys,
         {"A|s1|a|100|||", "A|s2|b|200|||", "A||c|50|||", "B|s1|d|10|||", "||***** 合   計 *****||||NGK"},
         {"A|s1|a|100|||", "||*** 細計 ***|100|||SSK", "A|s2|b|200|||", "||*** 細計 ***|200|||SSK",
          "A||c|50|||", "||*** 細計 ***|50|||SSK", "||*** 小計 ***|350|||KSK", "B|s1|d|10|||", "||*** 細計 ***|10|||SSK",
          "||*** 小計 ***|10|||KSK", "||***** 合   計 *****|360|||NGK"},
         kMonthly, kCom, accountSort(SubtotalMode::SubAccount)},
        // A leading row without an account is in no sub-account group.
        {"SubAccountSubtotalsSkipRowsWithoutAccount", kSubKeys,
         {"||繰越|||500|", "A||c|50|||", "A||d|20|||", "||***** 合   計 *****||||NGK"},
         {"||繰越||||", "||*** 小計 ***||||KSK", "A||c|50|||", "A||d|20|||", "||*** 細計 ***|70|||SSK",
          "||*** 小計 ***|70|||KSK", "||***** 合   計 *****|70|||NGK"},
         kMonthly, kCom, accountSort(SubtotalMode::SubAccount)},
    };
    // Grouping example, SubAccountSubtotals: each run of rows with the same account and
    // sub-account gets an SSK row after it (100, 200, 50), and each account gets a KSK row (350,
    // then 10). The existing total row is recomputed to 360. Rows shift as these are inserted,
    // which is why the fixture test checks column 0 after every case. Separately, 2,000,000,000 +
    // 1 adds one message but keeps the exact sum.
    return all;
}

// Every fixture-driven call goes through here, so the formats always follow the fixture's page
// list; tests that need other formats call recalculate() directly.
CalculationResult run(Ledger &l, const Fixture &f, CalculationState &state)
{
    return recalculate(l.table, l.map, BalanceFormats::forPageList(f.pageList), f.pageList, f.comList, f.options,
                      state);
}

} // namespace

// Each fixture starts from a fresh CalculationState, so nothing carries over between cases.
TEST(BalanceCalculation, Fixtures)
{
    for (const Fixture &f : fixtures()) {
        SCOPED_TRACE(f.name);
        Ledger l = makeLedger(f.keys, f.input);
        CalculationState state;
        const CalculationResult r = run(l, f, state);
        // ran must hold before the grid is compared; NothingToDo shows that ran is false when
        // there is nothing to calculate.
        ASSERT_TRUE(r.ran);
        ASSERT_FALSE(r.failed) << r.failureMessage.toStdString();
        EXPECT_EQ(rowsOf(l.table), f.expected);
        EXPECT_EQ(r.messages, f.messages);
        // Column 0 must read 1..n after subtotal rows are inserted, not keep the numbers
        // makeLedger wrote.
        for (int row = 1; row < l.table.rowCount(); ++row)
            EXPECT_EQ(l.table.cell(0, row), QString::number(row)) << "row number " << row;
    }
}

// Feeding the output back in with the same state must reproduce it, so calculated cells such as
// carry-forward totals are not added in a second time.
TEST(BalanceCalculation, SecondRunChangesNothing)
{
    for (const Fixture &f : fixtures()) {
        SCOPED_TRACE(f.name);
        Ledger l = makeLedger(f.keys, f.input);
        CalculationState state;
        (void)run(l, f, state);
        // The copy is taken between the runs, so the comparison is against the first run's grid.
        const LedgerTable once = l.table;
        const CalculationResult second = run(l, f, state);
        EXPECT_FALSE(second.failed);
        EXPECT_EQ(rowsOf(l.table), rowsOf(once));
        EXPECT_EQ(second.messages, f.messages); // once per run, in every run
    }
}

// The incremental run has its own fresh state and must reach the same grid as a full run for every
// fixture.
TEST(BalanceCalculation, IncrementalRunGivesTheFullRunsGrid)
{
    for (const Fixture &f : fixtures()) {
        SCOPED_TRACE(f.name);
        Ledger full = makeLedger(f.keys, f.input);
        // Copied before either run, so both start from identical input.
        Ledger incremental = full;
        CalculationState s1, s2;
        (void)run(full, f, s1);
        Fixture inc = f;
        inc.options.incremental = true;
        (void)run(incremental, inc, s2);
        EXPECT_EQ(rowsOf(incremental.table), rowsOf(full.table));
    }
}

// Uses the first fixture. The bar and the closing balance carry the total row's 1,200, 300 and
// 900, while state.lastBalance is the last entry row's balance, 50,900, which includes the 50,000
// opening balance.
TEST(BalanceCalculation, TotalsBarAndClosingBalanceComeFromTheLastRow)
{
    Fixture f = fixtures().front();
    Ledger l = makeLedger(f.keys, f.input);
    CalculationState state;
    const CalculationResult r = run(l, f, state);
    EXPECT_EQ(r.barReceipts, QStringLiteral("1,200"));
    EXPECT_EQ(r.barPayments, QStringLiteral("300"));
    EXPECT_EQ(r.barBalance, QStringLiteral("900"));
    EXPECT_EQ(r.closingBalance, QStringLiteral("900"));
    EXPECT_EQ(state.lastBalance, Amount::fromUnits(50900));
}

TEST(BalanceCalculation, MeetingAPeriodTotalTurnsPeriodTotalsOn)
{
    // The named fixture must be present in fixtures(), because the search result is dereferenced
    // directly.
    const Fixture &f = *std::find_if(fixtures().begin(), fixtures().end(), [](const Fixture &x) {
        return QLatin1StringView(x.name) == QLatin1StringView("PeriodTotalAndCumulativeChain");
    });
    Ledger l = makeLedger(f.keys, f.input);
    CalculationState state;
    (void)run(l, f, state);
    EXPECT_TRUE(state.usesPeriodTotals);

    // Same rows under the yearly page list: the TGK rows are still met, but usesPeriodTotals stays
    // false, so the switch also depends on the page list.
    Fixture yearly = f;
    yearly.pageList = kYearly;
    Ledger y = makeLedger(f.keys, f.input);
    CalculationState ys;
    (void)run(y, yearly, ys);
    EXPECT_FALSE(ys.usesPeriodTotals);
}

// A failure must be all-or-nothing: the whole grid is compared against a copy taken before the
// call, and the message text is checked exactly.
TEST(BalanceCalculation, FailedRunLeavesTheGridUnchanged)
{
    struct Case { const char *name; QStringList rows; bool allShow; const char *message; };
    const Case cases[] = {
        {"unreadable amount while reformatting", {"売上|A|1,000|||", "売上|B|abc|||"}, true,
         "2 行目が異常です。計算を中止しました。"},
        {"sum past the 64-bit range", {"売上|A|900,000,000,000,000|||", "売上|B|900,000,000,000,000|||"}, false,
         "2 行目が異常です。計算を中止しました。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ledger l = makeLedger(kKeys, c.rows);
        const LedgerTable before = l.table;
        CalculationState state;
        CalculationOptions o;
        // allShow turns on the reformatting pass, which is where the "abc" amount is read; the
        // overflow case fails with it off.
        o.allShow = c.allShow;
        const CalculationResult r =
            recalculate(l.table, l.map, BalanceFormats::forPageList(kMonthly), kMonthly, kCom, o, state);
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(r.failureMessage, QString::fromUtf8(c.message));
        EXPECT_TRUE(l.table == before);
    }
}

// Two ways to have nothing to do: a table holding only the title row, and a current row equal to
// the last row. In both, ran is false and no total row is appended.
TEST(BalanceCalculation, NothingToDo)
{
    CalculationState state;
    Ledger titlesOnly = makeLedger(kKeys, {});
    EXPECT_FALSE(recalculate(titlesOnly.table, titlesOnly.map, {}, kMonthly, kCom, {}, state).ran);
    EXPECT_EQ(titlesOnly.table.rowCount(), 1);

    Ledger l = makeLedger(kKeys, {"売上|A|1,000|||", "売上|B|1,000|||"});
    const LedgerTable before = l.table;
    CalculationOptions onLastRow;
    onLastRow.currentRow = 2;
    EXPECT_FALSE(recalculate(l.table, l.map, {}, kMonthly, kCom, onLastRow, state).ran);
    EXPECT_TRUE(l.table == before);
}

// The balance format's showZero writes 0 for 3,000,000,000 − 3,000,000,000 instead of an empty
// cell. Two payment decimals apply to the written total (3,000,000,000.00), while the typed
// payment cell keeps its text.
TEST(BalanceCalculation, ShownZerosAndWideNumbers)
{
    Ledger l = makeLedger(kKeys, {"売上|A|3,000,000,000|||", "雑費|B||3,000,000,000||"});
    BalanceFormats f;
    f.balance.showZero = true;
    f.payments.decimals = 2;
    CalculationState state;
    (void)recalculate(l.table, l.map, f, kMonthly, kCom, {}, state);
    EXPECT_EQ(rowsOf(l.table), (QStringList{"売上|A|3,000,000,000||3,000,000,000|", "雑費|B||3,000,000,000|0|",
                                            kTotal + "3,000,000,000|3,000,000,000.00|0|NGK"}));
}

// Input lines end in CRLF and output lines in LF, and the total row is appended as row 3 with
// empty date cells. kDecimals gives the balance column two places, so the opening 50,000 becomes
// 50,000.00, and 50,000 + 1,234.5 = 51,234.50.
TEST(RecalcCli, PrintsTheCalculatedLedger)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.tsv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("wno\twmd\twkm\twtn\twnk\twsk\twzk\twmk\twym\r\n"
                              "1\t06.04.01\t\t前年度繰越\t\t\t50,000\tNKR\t20240401\r\n"
                              "2\t06.04.02\t売上\tA\t1234.5\t\t\t\t20240402\r\n")
                   .toUtf8());
    file.close();

    const test::CliRun r = test::runCli({QStringLiteral("recalc"), QStringLiteral("--page-flags"), kDecimals, path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("wno\twmd\twkm\twtn\twnk\twsk\twzk\twmk\twym\n"
                                    "1\t06.04.01\t\t前年度繰越\t\t\t50,000.00\tNKR\t20240401\n"
                                    "2\t06.04.02\t売上\tA\t1234.5\t\t51,234.50\t\t20240402\n"
                                    "3\t\t\t***** 合   計 *****\t1,234.50\t\t1,234.50\tNGK\t\n"));

    // Each bad invocation (a two-character page-flag string, a one-character com list, a .xyz path
    // that was never written) must exit nonzero with exactly one line on stderr.
    for (const QStringList &bad : {
             QStringList{QStringLiteral("recalc"), QStringLiteral("--page-flags"), QStringLiteral("11"), path},
             QStringList{QStringLiteral("recalc"), QStringLiteral("--comlist"), QStringLiteral("0"), path},
             QStringList{QStringLiteral("recalc"), dir.filePath(QStringLiteral("book.xyz"))},
         }) {
        const test::CliRun e = test::runCli(bad);
        EXPECT_NE(e.exitCode, 0) << bad.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(e.err.count(QLatin1Char('\n')), 1);
    }
}
