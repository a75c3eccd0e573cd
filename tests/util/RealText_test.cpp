/*
 * Tests conversion between Amount and a 23-character real number text. formatReal23 writes a sign
 * or blank, fifteen significant digits and a signed four-digit exponent. parseRealToAmount reads
 * any real notation back, rounded to four decimals.
 */
#include "util/RealText.h"

#include <gtest/gtest.h>

using namespace cashbook;

TEST(RealText, WritesTheWidth23Form)
{
    struct Case { qint64 raw; const char *text; };
    const Case cases[] = {
        {153150, " 1.53150000000000E+0001"},
        {50000, " 5.00000000000000E+0000"},
        {0, " 0.00000000000000E+0000"},
        {1, " 1.00000000000000E-0004"},
        {-1234567, "-1.23456700000000E+0002"},
        {Q_INT64_C(9223372036854775807), " 9.22337203685478E+0014"},
    };
    // Raw 1 is 0.0001, hence exponent -0004; the qint64 maximum keeps only fifteen significant
    // digits and rounds its last one up.
    for (const Case &c : cases) {
        const QString text = formatReal23(Amount::fromRaw(c.raw));
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_EQ(text.size(), 23);
    }
}

TEST(RealText, ReadsAnyRealRoundedToFourDecimals)
{
    struct Case { const char *text; qint64 raw; };
    const Case cases[] = {
        {" 1.53150000000000E+0001", 153150}, {"15.315", 153150}, {"5", 50000}, {"1.23456E2", 1234560},
        {"0.00005", 1}, {"-0.00005", -1}, {"2e-3", 20}, {" 7 ", 70000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseRealToAmount(QString::fromLatin1(c.text))->raw(), c.raw) << c.text;
    // Empty text, letters, trailing junk, a missing mantissa and a missing exponent are all
    // refused.
    for (const char *bad : {"", "x", "1.5x", "E5", "1e"})
        EXPECT_FALSE(parseRealToAmount(QString::fromLatin1(bad)).has_value()) << bad;
}
