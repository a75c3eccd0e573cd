/*
 * Tests insertDividendTaxRows, which puts a tax row under each receipts row of a securities
 * account above the NGK row and rewrites those taxes on a later run, and also tests
 * hasSecuritiesAccount. The ledger helper fills each row's number, date, year code, account,
 * receipts, payments and mark. summary flattens a row into one bar-joined string, so a whole
 * ledger can be compared as a list. Each test checks the outcome's counts, its askToCheck and
 * rowLimit flags, and the cells written.
 */
#include "editing/CursorMoves.h"
#include "editing/DividendTax.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// The payments column: a number column with or without separators.
const ColumnFormat kWithSeparators{true, true};
// The second flag turns thousands separators on or off; under it the rerun writes 4063 instead of
// 4,063.
const ColumnFormat kWithoutSeparators{true, false};

const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
const ColumnMap kCols{kKeys};

// The 610 entry supplies the code and name written into each tax row; the two accounts flagged "2"
// are the securities accounts whose receipts get a tax row.
const QList<AccountEntry> kAccounts = {
    {"100", "NISA口座", "2"}, {"101", "特定口座", "2"}, {"500", "交通費", "0"}, {"610", "租税公課", "0"}};

// Together with kResidentTax this gives the 20.315 % that the expected amounts are computed with.
const Amount kIncomeTax = Amount::fromRaw(153150); // 15.315 %
const Amount kResidentTax = Amount::fromUnits(5);

// Rows: (account, receipts, payments, mark); dates follow the row number.
LedgerTable ledger(const QList<QStringList> &rows)
{
    // Row 0 stays empty as the title row, and no grand total row is added, so each test puts NGK
    // into one of its own rows.
    LedgerTable t(int(kKeys.size()), int(rows.size()) + 1);
    for (int r = 1; r <= rows.size(); ++r) {
        const QStringList &row = rows.at(r - 1);
        t.setCell(0, r, QString::number(r));
        t.setCell(kCols.wmd(), r, QStringLiteral("06.05.%1").arg(r, 2, 10, QLatin1Char('0')));
        t.setCell(kCols.wym(), r, QStringLiteral("202405%1").arg(r, 2, 10, QLatin1Char('0')));
        t.setCell(kCols.wkm(), r, row.value(0));
        t.setCell(kCols.wnk(), r, row.value(1));
        t.setCell(kCols.wsk(), r, row.value(2));
        t.setCell(kCols.wmk(), r, row.value(3));
    }
    return t;
}

// account | description | payments | date of the row.
QString summary(const LedgerTable &t, int r)
{
    // Eight cells joined by bars: number, code, account, description, receipts, payments, date and
    // mark.
    return QStringList{t.cell(0, r), t.cell(kCols.wkc(), r), t.cell(kCols.wkm(), r), t.cell(kCols.wtn(), r),
                       t.cell(kCols.wnk(), r), t.cell(kCols.wsk(), r), t.cell(kCols.wmd(), r), t.cell(kCols.wmk(), r)}
        .join(u'|');
}

QStringList summaries(const LedgerTable &t)
{
    QStringList out;
    for (int r = 1; r < t.rowCount(); ++r)
        out << summary(t, r);
    return out;
}

} // namespace

TEST(DividendTax, TaxRowsBelowDividendRowsAndRecomputedOnARerun)
{
    LedgerTable t = ledger({{"", "1,000,000", "", "NKR"},
                            {"特定口座", "10,000", "", ""},
                            {"交通費", "", "500", ""},
                            {"NISA口座", "10000", "", ""},
                            {"特定口座", "9,999", "", ""},
                            {"", "", "", ""},
                            {"", "", "", "NGK"},
                            {"特定口座", "50,000", "", ""}}); // after the grand total: not examined
    // Rows 2, 4 and 5 each get a tax row below them, so the table grows from 9 to 12 rows; the
    // expense row gets none.
    const DividendTaxOutcome first = insertDividendTaxRows(t, kCols, kAccounts, kIncomeTax, kResidentTax, kWithSeparators);
    EXPECT_EQ(first.insertedRows, 3);
    EXPECT_EQ(first.writtenRows, 3);
    EXPECT_FALSE(first.askToCheck);
    EXPECT_FALSE(first.rowLimit);
    // Each tax row takes the date of the dividend row above it. The fraction is dropped, so
    // 2,031.5 becomes 2,031, and the NISA row's tax is 0.
    const QStringList expected = {
        "1||||1,000,000||06.05.01|NKR",
        "2||特定口座||10,000||06.05.02|",
        "3|610|租税公課|所得税・住民税||2,031|06.05.02|", // 10,000 × 20.315 % = 2,031.5
        "4||交通費|||500|06.05.03|",
        "5||NISA口座||10000||06.05.04|",
        "6|610|租税公課|所得税・住民税||0|06.05.04|",
        "7||特定口座||9,999||06.05.05|",
        "8|610|租税公課|所得税・住民税||2,031|06.05.05|", // 2,031.29...
        "9||||||06.05.06|",
        "10||||||06.05.07|NGK",
        "11||特定口座||50,000||06.05.08|",
    };
    EXPECT_EQ(summaries(t), expected);
    // The tax row also copies the year code of its dividend row.
    EXPECT_EQ(t.cell(kCols.wym(), 3), QStringLiteral("20240502"));

    // Again with a changed dividend: no second tax row, the tax follows.
    t.setCell(kCols.wnk(), 2, QStringLiteral("20,000"));
    // The existing tax rows are found and rewritten in place, so none is inserted but all three
    // are written.
    const DividendTaxOutcome second = insertDividendTaxRows(t, kCols, kAccounts, kIncomeTax, kResidentTax, kWithoutSeparators);
    EXPECT_EQ(second.insertedRows, 0);
    EXPECT_EQ(second.writtenRows, 3);
    EXPECT_EQ(t.rowCount(), 12);
    // 20,000 × 20.315 % = 4,063 exactly.
    EXPECT_EQ(t.cell(kCols.wsk(), 3), QStringLiteral("4063")); // 4,063, written without separators
    EXPECT_EQ(t.cell(kCols.wsk(), 8), QStringLiteral("2031"));
}

TEST(DividendTax, AsksToCheckWhenTheLastTitledRowIsNoDividend)
{
    struct Case
    {
        const char *name;
        QList<QStringList> rows;
        bool askToCheck;
    };
    // askToCheck is set when the last row with an account before the NGK row is not a dividend, or
    // when no row has an account.
    const Case cases[] = {
        {"last titled row is an expense", {{"特定口座", "100", "", ""}, {"交通費", "", "50", ""}, {"", "", "", "NGK"}}, true},
        {"last titled row is a dividend", {{"交通費", "", "50", ""}, {"特定口座", "100", "", ""}, {"", "", "", "NGK"}}, false},
        {"no titled row", {{"", "", "", ""}, {"", "", "", "NGK"}}, true},
    };
    for (const Case &c : cases) {
        LedgerTable t = ledger(c.rows);
        EXPECT_EQ(insertDividendTaxRows(t, kCols, kAccounts, kIncomeTax, kResidentTax, kWithSeparators).askToCheck, c.askToCheck)
            << c.name;
    }
}

TEST(DividendTax, WithoutATaxAccountOrRoomForARow)
{
    LedgerTable t = ledger({{"特定口座", "10,000", "", ""}, {"", "", "", "NGK"}});
    // Without a 610 account the tax row is still inserted with its description and amount, but its
    // code and account stay empty.
    const QList<AccountEntry> noTax = {{"101", "特定口座", "2"}};
    const DividendTaxOutcome out = insertDividendTaxRows(t, kCols, noTax, kIncomeTax, kResidentTax, kWithSeparators);
    EXPECT_EQ(out.insertedRows, 1);
    EXPECT_EQ(summary(t, 2), QStringLiteral("2|||所得税・住民税||2,031|06.05.01|"));

    // A title row plus kMaxLedgerRows rows leaves no room, so the tax row is refused, rowLimit is
    // set and row 2 stays empty.
    LedgerTable full(int(kKeys.size()), kMaxLedgerRows + 1);
    full.setCell(kCols.wkm(), 1, QStringLiteral("特定口座"));
    full.setCell(kCols.wnk(), 1, QStringLiteral("10,000"));
    const DividendTaxOutcome refused = insertDividendTaxRows(full, kCols, kAccounts, kIncomeTax, kResidentTax, kWithSeparators);
    EXPECT_TRUE(refused.rowLimit);
    EXPECT_EQ(refused.insertedRows, 0);
    EXPECT_EQ(full.rowCount(), kMaxLedgerRows + 1);
    EXPECT_EQ(full.cell(kCols.wtn(), 2), QString());
}

TEST(DividendTax, SecuritiesAccountsAreThoseWithDisplayFlagTwo)
{
    EXPECT_TRUE(hasSecuritiesAccount(kAccounts));
    // Flags "0" and "1", and an empty list, give false.
    EXPECT_FALSE(hasSecuritiesAccount({{"500", "交通費", "0"}, {"610", "租税公課", "1"}}));
    EXPECT_FALSE(hasSecuritiesAccount({}));
}

namespace {

// Amounts with two decimal places: the tax row shows them too.
TEST(DividendTax, TheTaxTakesThePaymentsColumnsDecimalPlaces)
{
    LedgerTable t = ledger({{"特定口座", "10,000.00", "", ""}, {"", "", "", "NGK"}});
    // With two decimal places on the payments format, the truncated tax 2,031 is written as
    // 2,031.00.
    ColumnFormat twoPlaces{true, true};
    twoPlaces.decimals = 2;
    (void)insertDividendTaxRows(t, kCols, kAccounts, kIncomeTax, kResidentTax, twoPlaces);
    EXPECT_EQ(t.cell(kCols.wsk(), 2), QStringLiteral("2,031.00"));
}

} // namespace
