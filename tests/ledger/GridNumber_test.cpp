/*
 * Checks the text rules for amount cells. formatNumberCell turns typed text into a shown amount or
 * reports an error, and smaller helpers normalise, group, pad and measure number text. Most checks
 * are tables of cases run through one loop, each with its expected text and its expected error
 * flag.
 */
#include "ledger/GridNumber.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Builds a column with number, comma and minus on, so each case varies only the decimals and
// whether zeros show.
ColumnFormat amountColumn(int decimals = 0, bool showZero = false)
{
    ColumnFormat f;
    f.number = true;
    f.comma = true;
    f.minus = true;
    f.decimals = decimals;
    f.showZero = showZero;
    return f;
}

// The comma argument is passed apart from the column's own comma switch. The cases with comma
// false show that this argument, not the column, decides grouping.
QString show(const ColumnFormat &f, const char *s, bool comma, bool &err)
{
    return formatNumberCell(f, QString::fromUtf8(s), comma, err);
}

} // namespace

TEST(formatNumberCell, FormatsTable)
{
    struct Case
    {
        const char *text;
        int decimals;
        bool showZero;
        bool comma;
        const char *expected;
        bool err;
    };
    // The largest whole part accepted is 922337203685477; one more is reported. With 2 places,
    // 1234.5 becomes 1,234.50, but 1234.5678 keeps all four places. Full-width digits are read as
    // their ASCII digits.
    const Case cases[] = {
        {"1234567", 0, false, true, "1,234,567", false},
        {"1234", 2, false, true, "1,234.00", false},
        {"", 0, false, true, "", false},
        {" ", 0, false, true, "", false},
        {"-", 0, false, true, "-", false},
        {"0", 0, false, true, "", false},
        {"0", 0, false, false, "", false},
        {"0.00", 2, false, true, "", false},
        // A zero is a valid amount: a column that shows zeros shows it.
        {"0", 0, true, true, "0", false},
        {"0", 2, true, true, "0.00", false},
        {"1,23", 0, false, true, "1,23", false}, // already formatted: unchanged
        {"1234567", 0, false, false, "1234567", false},
        {"abc", 0, false, true, "", true},
        {"12-3", 0, false, true, "", true},
        {"-1234567", 0, false, true, "-1,234,567", false},
        // Beyond the 32-bit range.
        {"2147483648", 0, false, true, "2,147,483,648", false},
        {"-9876543210123", 0, false, true, "-9,876,543,210,123", false},
        {"922337203685477", 0, false, true, "922,337,203,685,477", false},
        {"922337203685478", 0, false, true, "", true}, // beyond an amount
        // Fractions: at least the column's places, never fewer than the value has.
        {"1234.5", 2, false, true, "1,234.50", false},
        {"1234.5", 0, false, true, "1,234.5", false},
        {"1234.5678", 2, false, true, "1,234.5678", false},
        {"-0.5", 1, false, true, "-0.5", false},
        {"１２３４", 0, false, true, "1,234", false},
    };
    for (const Case &c : cases) {
        // err starts opposite to the expected flag, so each case proves that formatNumberCell sets
        // it either way rather than leaving it as it was.
        bool err = !c.err;
        const QString got = show(amountColumn(c.decimals, c.showZero), c.text, c.comma, err);
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(err, c.err) << c.text;
    }
}

TEST(formatNumberCell, UsesTheColumnsSettingsByIndex)
{
    GridColumnFormats formats;
    // Items map from column 1, so columns 2 and 3 are number columns. Only column 3 has 2 decimals
    // and shows zeros.
    formats.setColNumList(QStringLiteral("0,2,3"));
    formats.setColDotList(QStringLiteral("0,0,2"));
    formats.setColShowZero(QStringLiteral("0,0,1"));
    // err starts true, so the first call must clear it.
    bool err = true;
    EXPECT_EQ(formatNumberCell(formats, 3, QStringLiteral("7"), true, err), QStringLiteral("7.00"));
    EXPECT_FALSE(err);
    // Column 2 hides a zero, because its show-zero item is 0.
    EXPECT_EQ(formatNumberCell(formats, 2, QStringLiteral("0"), true, err), QString());
    EXPECT_EQ(formatNumberCell(formats, 3, QStringLiteral("0"), true, err), QStringLiteral("0.00"));
}

TEST(removeSeparators, RemovesLeadingBlanksAndSeparators)
{
    // Leading blanks and every comma are removed; the minus and the decimal point stay.
    EXPECT_EQ(removeSeparators(QStringLiteral("  1,234,567")), QStringLiteral("1234567"));
    EXPECT_EQ(removeSeparators(QStringLiteral("-9,876,543,210,123.45")), QStringLiteral("-9876543210123.45"));
    EXPECT_EQ(removeSeparators(QString()), QString());
}

TEST(NumberText, NormalizeDisplayAndComplete)
{
    struct Case { const char *in; const char *normalized; const char *display; };
    // normalizeNumber drops leading zeros but keeps one zero before a point, so ".5" becomes "0.5"
    // and "000" becomes "0". A lone "-" is left alone. displayNumber groups only the whole part
    // and keeps a trailing point.
    const Case cases[] = {
        {"", "", ""},
        {"-", "-", "-"},
        {"000", "0", "0"},
        {"0012", "12", "12"},
        {".5", "0.5", "0.5"},
        {"-.", "-0.", "-0."},
        {"-0045.10", "-45.10", "-45.10"},
        {"1234567.", "1234567.", "1,234,567."},
        {"9876543210123", "9876543210123", "9,876,543,210,123"},
    };
    for (const Case &c : cases) {
        const QString n = normalizeNumber(QString::fromUtf8(c.in));
        EXPECT_EQ(n, QString::fromUtf8(c.normalized)) << c.in;
        EXPECT_EQ(displayNumber(n, true), QString::fromUtf8(c.display)) << c.in;
    }
    EXPECT_EQ(displayNumber(QStringLiteral("1234567"), false), QStringLiteral("1234567"));

    struct Done { const char *in; int d; const char *out; };
    // completeDecimals pads the fraction to d places and adds the point when it is missing. With d
    // = 0, an empty text or a lone minus, the text comes back unchanged.
    const Done done[] = {
        {"15", 2, "15.00"}, {"15.", 2, "15.00"}, {"15.5", 2, "15.50"}, {"15.55", 2, "15.55"},
        {"15", 1, "15.0"}, {"15.", 1, "15.0"}, {"15", 0, "15"}, {"", 2, ""}, {"-", 2, "-"},
        {"-3", 2, "-3.00"},
    };
    for (const Done &c : done)
        EXPECT_EQ(completeDecimals(QString::fromUtf8(c.in), c.d), QString::fromUtf8(c.out)) << c.in << " d=" << c.d;
}

TEST(NumberText, AnsiByteLength)
{
    // Bytes are counted per character: one for an ASCII letter or a half-width katakana, two for
    // each kanji here. So "現金" gives 4 and "ｶﾞ" gives 2.
    EXPECT_EQ(ansiByteLength(QStringLiteral("abc")), 3);
    EXPECT_EQ(ansiByteLength(QString::fromUtf8("現金")), 4);
    EXPECT_EQ(ansiByteLength(QString::fromUtf8("ｶﾞ")), 2);
}

// A separator makes no amount of text that is none: it is reported whether
// or not the column shows separators. Readable text with separators is kept.
TEST(formatNumberCell, TextWithACommaIsReadAsAnAmountOrReported)
{
    struct Case
    {
        const char *text;
        bool comma;
        const char *expected;
        bool err;
    };
    // "2.5," reads as an amount and is kept as typed, and "1,234" with comma off is kept too. Text
    // whose parts are not digits, and a lone comma, are reported.
    const Case cases[] = {
        {"x,y", true, "", true},   {"x,y", false, "", true},   {"12,a", true, "", true},
        {",", true, "", true},     {"2.5,", true, "2.5,", false}, {"1,234", false, "1,234", false},
    };
    for (const Case &c : cases) {
        bool err = !c.err;
        EXPECT_EQ(show(amountColumn(), c.text, c.comma, err), QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(err, c.err) << c.text;
    }
}
