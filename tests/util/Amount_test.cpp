/*
 * Tests the fixed-point Amount type, whose raw value holds four decimal places, so 1 is raw 10000
 * as the cases show. It covers parsing cell text, including full-width digits and signs, and
 * rejecting non-numbers. It also checks formatting with rounding and separators, round trips
 * through text, and overflow-checked arithmetic.
 */
#include "util/Amount.h"

#include <gtest/gtest.h>

#include <limits>

using cashbook::Amount;

TEST(Amount, ParsesCellText)
{
    // Each text maps to raw units of 1/10000: "0.00005" rounds up to raw 1 while "0.00004" becomes
    // 0. The longest case is exactly the qint64 maximum.
    struct Case { const char *text; qint64 raw; };
    const Case cases[] = {
        {"0", 0}, {"1,234", 12340000}, {" -1,234.5 ", -12345000}, {"１２３", 1230000},
        {"－５", -50000}, {"922,337,203,685,477.5807", Q_INT64_C(9223372036854775807)},
        {"0.00005", 1}, {"0.00004", 0}, {"+7", 70000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Amount::fromCellText(QString::fromUtf8(c.text)).raw(), c.raw) << c.text;
}

TEST(Amount, RejectsWhatIsNotANumber)
{
    // parse returns an empty optional for each of these, including a value too large for the raw
    // range, while fromCellText falls back to raw 0.
    for (const char *text : {"", "  ", "abc", "1-2", "1.2.3", "--1", "99999999999999999999"})
        EXPECT_FALSE(Amount::parse(QString::fromUtf8(text)).has_value()) << text;
    EXPECT_EQ(Amount::fromCellText(QStringLiteral("abc")).raw(), 0);
}

TEST(Amount, FormatsWithDecimalsAndSeparators)
{
    struct Case { qint64 raw; int decimals; bool separators; const char *text; };
    // -12345000 is -1234.5, and -4999 is -0.4999. The qint64 minimum must round away from zero to
    // -922,337,203,685,478 at zero decimals without overflowing.
    const Case cases[] = {
        {0, 0, true, "0"},
        {12340000, 0, true, "1,234"},
        {-12345000, 1, true, "-1,234.5"},
        {-12345000, 0, false, "-1235"},          // half away from zero
        {5000, 0, true, "1"},
        {-4999, 0, true, "0"},                   // no "-0"
        {Q_INT64_C(30000000000000), 0, true, "3,000,000,000"}, // past 32 bits
        {Q_INT64_C(9223372036854775807), 4, true, "922,337,203,685,477.5807"},
        {std::numeric_limits<qint64>::min(), 4, false, "-922337203685477.5808"},
        {std::numeric_limits<qint64>::min(), 0, true, "-922,337,203,685,478"},
        {123, 2, false, "0.01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Amount::fromRaw(c.raw).format(c.decimals, c.separators), QString::fromUtf8(c.text)) << c.raw;
}

TEST(Amount, RoundTripsThroughText)
{
    // Each value is formatted with all four decimals and as plain text, and both must parse back
    // to the same raw value; 21474836470000 is past the 32-bit range.
    for (qint64 raw : {Q_INT64_C(0), Q_INT64_C(1), Q_INT64_C(-1), Q_INT64_C(21474836470000), Q_INT64_C(-987654321012345)}) {
        const Amount a = Amount::fromRaw(raw);
        EXPECT_EQ(Amount::parse(a.format(4, true))->raw(), raw);
        EXPECT_EQ(Amount::parse(a.toPlainString())->raw(), raw);
    }
}

TEST(Amount, CheckedArithmeticReportsOverflow)
{
    const Amount max = Amount::fromRaw(std::numeric_limits<qint64>::max());
    // max plus raw 1 would overflow, so checkedAdd gives no value, while subtracting stays in
    // range and gives a value.
    EXPECT_FALSE(max.checkedAdd(Amount::fromRaw(1)).has_value());
    EXPECT_EQ(max.checkedSub(Amount::fromRaw(1))->raw(), std::numeric_limits<qint64>::max() - 1);
}
