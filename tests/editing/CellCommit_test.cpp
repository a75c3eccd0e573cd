/*
 * Checks the cell-commit rules: which zero texts standard mode clears, how the tax-included flag
 * text is normalised, how receipts typed on row 1 become the balance, how the price and quantity
 * formula writes its rounded result, and the truncating whole-percent arithmetic. Each test runs a
 * case table through one free function. It checks both the returned status and the cells that were
 * written or left alone, on a small LedgerTable laid out by kKeys.
 */
#include "editing/CellCommit.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Price, quantity and the tax flag sit before the amounts.
const QStringList kKeys = {"wno", "wmd", "wkm", "wtn", "wte", "wsr", "wsz", "wnk", "wsk", "wzk", "wmk", "wym"};
// ColumnMap gives each key its index in kKeys, so here wte is 4, wsr 5, wsz 6, wnk 7, wsk 8 and
// wzk 9.
const ColumnMap kCols{kKeys};

LedgerTable smallLedger()
{
    // One column per key and four rows, with row 0 as the title row. Cells start empty, which the
    // tests rely on when they expect QString() from cells they never set.
    LedgerTable t(int(kKeys.size()), 4);
    return t;
}

// Amount columns with separators and no decimals; the quantity has 5 places.
GridColumnFormats amountFormats(int amountDecimals = 0)
{
    // The six price-to-balance columns are numbers, and all but wsz have separators. The quantity
    // keeps 5 decimals, and the three amount columns take amountDecimals, which sets how far the
    // formula rounds: 2 turns 1000 / 3 into 333.33.
    GridColumnFormats f;
    for (int col : {kCols.wte(), kCols.wsr(), kCols.wsz(), kCols.wnk(), kCols.wsk(), kCols.wzk()}) {
        f.setNumber(col, true);
        f.setComma(col, col != kCols.wsz());
    }
    f.setDecimals(kCols.wsr(), 5);
    for (int col : {kCols.wnk(), kCols.wsk(), kCols.wzk()})
        f.setDecimals(col, amountDecimals);
    return f;
}

} // namespace

TEST(StandardModeZeroRule, EmptiesZeroAmountsAndZeroDates)
{
    struct Case
    {
        const QString &key;
        const char *text;
        bool empties;
    };
    // Only the amount columns wnk and wsk clear on zero, in any spelling such as 0,000 or 000,
    // while empty or non-numeric text stays. The date column wmd clears only on 0000 or 0,0, not
    // on 0, 00, 000 or 0.0, and wtn and wzk never clear on 0.
    const Case cases[] = {
        {key::wnk, "0", true},      {key::wnk, "0,000", true}, {key::wsk, "0.00", true},
        {key::wsk, "000", true},    {key::wnk, "12", false},   {key::wnk, "", false},
        {key::wsk, "abc", false},   {key::wmd, "0", false},    {key::wmd, "00", false},
        {key::wmd, "000", false},   {key::wmd, "0000", true},  {key::wmd, "0,0", true},
        {key::wmd, "0.0", false},   {key::wmd, "1201", false}, {key::wtn, "0", false},
        {key::wzk, "0", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(standardModeEmptiesCell(c.key, QString::fromUtf8(c.text)), c.empties) << qPrintable(c.key) << " " << c.text;
}

TEST(TaxIncludedFlag, CapsAtOneAndEmptiesSpecialRows)
{
    ColumnFormat f;
    f.number = true;
    struct Case
    {
        const char *text;
        const char *mark;
        const char *expected;
    };
    // Any nonzero number becomes 1 and leading blanks are ignored, while 0 and empty text give
    // empty text. The marks TGK and NKR empty the flag whatever was typed, while the other mark
    // still gives 1.
    const Case cases[] = {
        {"5", "", "1"},   {"1", "", "1"},    {"  1", "", "1"},  {"2", "預済", "1"},
        {"0", "", ""},    {"5", "TGK", ""},  {"1", "NKR", ""},  {"", "", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(taxIncludedFlagText(QString::fromUtf8(c.text), QString::fromUtf8(c.mark), f), QString::fromUtf8(c.expected))
            << c.text << " / " << c.mark;
}

TEST(CarryTypedReceipts, RowOneReceiptsBecomeTheBalance)
{
    ColumnFormat balance;
    balance.number = true;
    balance.comma = true;
    struct Case
    {
        const char *receipts;
        const char *balanceBefore;
        const char *balanceAfter;
        bool changed;
    };
    // Typed receipts replace any earlier row 1 balance and take the balance column's separators,
    // so 1234567 becomes 1,234,567. Empty or zero receipts return false and keep the balance.
    const Case cases[] = {
        {"50,000", "", "50,000", true},
        {"1234567", "9", "1,234,567", true},
        {"", "700", "700", false},
        {"0", "700", "700", false},
    };
    for (const Case &c : cases) {
        LedgerTable t = smallLedger();
        t.setCell(kCols.wnk(), 1, QString::fromUtf8(c.receipts));
        t.setCell(kCols.wzk(), 1, QString::fromUtf8(c.balanceBefore));
        EXPECT_EQ(carryTypedReceiptsToBalance(t, kCols, balance), c.changed) << c.receipts;
        EXPECT_EQ(t.cell(kCols.wzk(), 1), QString::fromUtf8(c.balanceAfter)) << c.receipts;
        // The carry touches row 1 only, so row 2's balance stays empty.
        EXPECT_EQ(t.cell(kCols.wzk(), 2), QString()) << c.receipts;
    }
}

TEST(QuantityFormula, OperatorsTargetsAndRounding)
{
    using S = QuantityOutcome::Status;
    struct Case
    {
        const char *price;
        const char *quantity;
        int op;
        int output;
        int decimals;
        S status;
        const char *payments;
        const char *receipts;
    };
    // op 0 to 3 multiply, divide, add and subtract price and quantity. Output 0 writes payments
    // (wsk) and 1 writes receipts (wnk). The result is rounded half away from zero to the target's
    // decimals, so 1200 + 0.005 = 1200.005 gives 1,200.01. A result that rounds to zero, such as
    // 1000 × 0.00001 = 0.01, is written as empty text.
    const Case cases[] = {
        {"1,200", "3", 0, 0, 0, S::Written, "3,600", "old"},
        {"100", "1.15", 0, 0, 0, S::Written, "115", "old"},
        {"1,200", "3", 0, 1, 0, S::Written, "old", "3,600"},
        {"1000", "3", 1, 0, 0, S::Written, "333", "old"},      // 333.3333 rounds down
        {"2000", "3", 1, 0, 0, S::Written, "667", "old"},      // 666.6666 rounds up
        {"1000", "3", 1, 0, 2, S::Written, "333.33", "old"},
        {"1000", "0", 1, 0, 0, S::Refused, "old", "old"},      // division by zero
        {"1,200", "3", 2, 0, 0, S::Written, "1,203", "old"},
        {"1,200", "3", 3, 0, 0, S::Written, "1,197", "old"},
        {"1,200", "3", 7, 0, 0, S::Written, "", "old"},        // unknown operator: zero
        {"1,000", "1.23456", 0, 0, 2, S::Written, "1,234.56", "old"}, // five quantity decimals count
        {"1,000", "0.00001", 0, 0, 0, S::Written, "", "old"},         // 0.01 rounds to zero
        {"10", "0.00004", 1, 0, 0, S::Written, "250,000", "old"},
        {"1,200", "0.005", 2, 0, 2, S::Written, "1,200.01", "old"},  // half away from zero
        {"-1,200", "0.005", 3, 0, 2, S::Written, "-1,200.01", "old"},
        {"7", "-2", 1, 0, 1, S::Written, "-3.5", "old"},
        {"", "3", 0, 0, 0, S::NotApplicable, "old", "old"},
        {"1,200", "", 0, 0, 0, S::NotApplicable, "old", "old"},
    };
    for (const Case &c : cases) {
        LedgerTable t = smallLedger();
        t.setCell(kCols.wte(), 2, QString::fromUtf8(c.price));
        t.setCell(kCols.wsr(), 2, QString::fromUtf8(c.quantity));
        // Both amount columns start as old, so each case shows which one the formula overwrote and
        // that the other was kept. Refused and NotApplicable leave both as old.
        t.setCell(kCols.wsk(), 2, QStringLiteral("old"));
        t.setCell(kCols.wnk(), 2, QStringLiteral("old"));
        const QuantityOutcome out = applyQuantityFormula(t, kCols, 2, c.op, c.output, amountFormats(c.decimals));
        const QString what = QStringLiteral("%1 op%2 %3").arg(QString::fromUtf8(c.price)).arg(c.op).arg(QString::fromUtf8(c.quantity));
        EXPECT_EQ(out.status, c.status) << qPrintable(what);
        EXPECT_EQ(t.cell(kCols.wsk(), 2), QString::fromUtf8(c.payments)) << qPrintable(what);
        EXPECT_EQ(t.cell(kCols.wnk(), 2), QString::fromUtf8(c.receipts)) << qPrintable(what);
        // A message comes back exactly when the formula is refused.
        EXPECT_EQ(out.message.isEmpty(), c.status != S::Refused) << qPrintable(what);
    }
}

// Without a quantity column (wsr) the formula does not apply and payments stays empty, even with a
// price set. A product of 9e14 by 9e14, about 8.1e29, is refused and nothing is written.
TEST(QuantityFormula, NeedsBothColumnsAndRefusesOverflow)
{
    const ColumnMap noQuantity{QStringList{"wno", "wmd", "wte", "wnk", "wsk", "wzk", "wmk"}};
    LedgerTable t(7, 3);
    t.setCell(noQuantity.wte(), 1, QStringLiteral("100"));
    EXPECT_EQ(applyQuantityFormula(t, noQuantity, 1, 0, 0, GridColumnFormats()).status,
              QuantityOutcome::Status::NotApplicable);
    EXPECT_EQ(t.cell(noQuantity.wsk(), 1), QString());

    LedgerTable big = smallLedger();
    big.setCell(kCols.wte(), 1, QStringLiteral("900000000000000"));
    big.setCell(kCols.wsr(), 1, QStringLiteral("900000000000000"));
    EXPECT_EQ(applyQuantityFormula(big, kCols, 1, 0, 0, amountFormats()).status, QuantityOutcome::Status::Refused);
    EXPECT_EQ(big.cell(kCols.wsk(), 1), QString());
}

TEST(DividendTaxArithmetic, WholePercentIsTruncated)
{
    // Parses a literal and unwraps it; every literal in the table parses.
    const auto a = [](const char *s) { return Amount::parse(QString::fromLatin1(s)).value(); };
    struct Case
    {
        const char *amount;
        const char *percent;
        const char *expected;
    };
    // The result is amount × percent / 100 with the fraction dropped: 100 × 1.15 / 100 = 1.15
    // gives 1, and 123.45 × 20.315 / 100 ≈ 25.08 gives 25.
    const Case cases[] = {
        {"10000", "20.315", "2031"}, // 2,031.5
        {"100", "1.15", "1"},
        {"9999", "20.315", "2031"},   // 2,031.29685
        {"1000000", "20.315", "203150"},
        {"123.45", "20.315", "25"},   // 25.07...
        {"0", "20.315", "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wholePercentOf(a(c.amount), a(c.percent)), a(c.expected)) << c.amount;
}
