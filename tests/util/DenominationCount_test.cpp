/*
 * Tests DenominationSheet, a grid of cash denominations with number, denomination, count,
 * subtotal, date and time columns. recalculateRow fills a row's subtotal and time stamp from its
 * count, recalculateTotals fills the total row 11, and toLines and takeLines write and read the
 * sheet as comma text lines. A table test of aboutSystemName closes the file.
 */
#include "util/DenominationCount.h"
#include "util/SystemName.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

using S = DenominationSheet;

// Sets a row's count and recalculates only that row, with a fixed date and time; totals are left
// to each test's own recalculateTotals call.
void count(DenominationSheet &sheet, int row, const char *text)
{
    sheet.setCell(S::Count, row, QString::fromUtf8(text));
    sheet.recalculateRow(row, QStringLiteral("2024.05.28"), QStringLiteral("10:00:00"));
}

} // namespace

TEST(DenominationCount, StartsWithTitlesAndDenominations)
{
    // A new sheet already holds its title line and denomination column: row 1 holds 10,000 and row
    // 10 holds 1. The total row's label gains a leading blank when the constructor gets true.
    const DenominationSheet sheet;
    EXPECT_EQ(sheet.toLines().first(), QStringLiteral("No,金種,枚数,小計,年月日,時間"));
    EXPECT_EQ(sheet.cell(S::Denomination, 1), QStringLiteral("10,000"));
    EXPECT_EQ(sheet.cell(S::Denomination, 3), QStringLiteral("2,000"));
    EXPECT_EQ(sheet.cell(S::Denomination, 10), QStringLiteral("1"));
    EXPECT_EQ(sheet.cell(S::Number, 11), QStringLiteral("合計"));
    EXPECT_EQ(DenominationSheet(true).cell(S::Number, 11), QStringLiteral(" 合計"));
}

TEST(DenominationCount, SubtotalsAndTotal)
{
    // 3 of 10,000 give 30,000, and 2 in row 5 give 1,000, so row 5 holds 500. The total row sums
    // counts to 5 and subtotals to 31,000, and the stamp is written with a leading blank.
    DenominationSheet sheet;
    count(sheet, 1, "3");
    count(sheet, 5, "2");
    sheet.recalculateTotals();
    EXPECT_EQ(sheet.cell(S::Subtotal, 1), QStringLiteral("30,000"));
    EXPECT_EQ(sheet.cell(S::Subtotal, 5), QStringLiteral("1,000"));
    EXPECT_EQ(sheet.cell(S::Date, 1), QStringLiteral(" 2024.05.28"));
    EXPECT_EQ(sheet.cell(S::Time, 5), QStringLiteral(" 10:00:00"));
    EXPECT_EQ(sheet.cell(S::Count, 11), QStringLiteral("5"));
    EXPECT_EQ(sheet.cell(S::Subtotal, 11), QStringLiteral("31,000"));
}

TEST(DenominationCount, ZeroOrLessClearsTheRowAndAnEmptyTotal)
{
    struct Case { const char *denomination; const char *count; };
    // Each case leaves row 1 worth nothing: a count of zero, empty or unreadable, a denomination
    // of zero or below, or a negative count. The row's cells are cleared, and with no other row
    // filled the total cells stay empty instead of showing zero.
    const Case cases[] = {{"10,000", "0"}, {"10,000", ""}, {"10,000", "abc"}, {"0", "4"}, {"-5", "4"}, {"5", "-4"}};
    for (const Case &c : cases) {
        DenominationSheet sheet;
        count(sheet, 1, "2");
        ASSERT_EQ(sheet.cell(S::Subtotal, 1), QStringLiteral("20,000"));
        sheet.setCell(S::Denomination, 1, QString::fromUtf8(c.denomination));
        count(sheet, 1, c.count);
        sheet.recalculateTotals();
        EXPECT_TRUE(sheet.cell(S::Count, 1).isEmpty()) << c.denomination << " " << c.count;
        EXPECT_TRUE(sheet.cell(S::Subtotal, 1).isEmpty()) << c.denomination << " " << c.count;
        EXPECT_TRUE(sheet.cell(S::Date, 1).isEmpty()) << c.denomination << " " << c.count;
        EXPECT_TRUE(sheet.cell(S::Subtotal, 11).isEmpty()) << c.denomination << " " << c.count;
        EXPECT_TRUE(sheet.cell(S::Count, 11).isEmpty()) << c.denomination << " " << c.count;
    }
}

TEST(DenominationCount, AmountsPastThirtyTwoBits)
{
    DenominationSheet sheet;
    // Row 2 holds 5,000, so 100,000 of it adds 500,000,000; the subtotals, the total and the count
    // of 600,000 must all be kept in 64 bits.
    count(sheet, 1, "500000"); // 5,000,000,000: past 32 bits
    count(sheet, 2, "100000");
    sheet.recalculateTotals();
    EXPECT_EQ(sheet.cell(S::Subtotal, 1), QStringLiteral("5,000,000,000"));
    EXPECT_EQ(sheet.cell(S::Subtotal, 11), QStringLiteral("5,500,000,000"));
    EXPECT_EQ(sheet.cell(S::Count, 11), QStringLiteral("600,000"));
}

TEST(DenominationCount, FileLinesRoundTrip)
{
    DenominationSheet sheet;
    count(sheet, 2, "7");
    sheet.recalculateTotals();
    const QStringList lines = sheet.toLines();
    ASSERT_EQ(lines.size(), 12);
    // Fields holding commas or leading blanks are quoted on the way out, and reading the lines
    // into a fresh sheet must reproduce them exactly.
    EXPECT_EQ(lines.at(2), QStringLiteral("2,\"5,000\",7,\"35,000\",\" 2024.05.28\",\" 10:00:00\""));
    DenominationSheet read;
    read.takeLines(lines);
    EXPECT_EQ(read.toLines(), lines);
    // A damaged file: short, long and unreadable lines fill what they can.
    DenominationSheet damaged;
    // The lines are a short title line, a row whose count is not a number and whose subtotal is
    // negative, and an unclosed quote. Unreadable cells stay empty, and rows the lines do not
    // reach keep their built-in denominations.
    damaged.takeLines({QStringLiteral("No"), QStringLiteral("1,\"10,000\",x,\"-5\""), QStringLiteral("\"broken")});
    EXPECT_TRUE(damaged.cell(S::Count, 1).isEmpty());
    EXPECT_TRUE(damaged.cell(S::Subtotal, 1).isEmpty());
    EXPECT_EQ(damaged.cell(S::Denomination, 3), QStringLiteral("2,000"));
}

TEST(AboutBox, SystemNames)
{
    struct Case { const char *type; const char *kernel; const char *pretty; int bits; const char *name; };
    const Case cases[] = {
        {"windows", "10.0.22631", "", 64, "Windows 11(64bit)"}, {"windows", "10.0.19045", "", 64, "Windows 10(64bit)"},
        {"windows", "6.1.7601", "", 32, "Windows 7(32bit)"},    {"windows", "3.1.0", "", 32, "不明(32bit)"},
        {"debian", "6.1.0", "Debian GNU/Linux 12 (bookworm)", 64, "Debian GNU/Linux 12 (bookworm)(64bit)"},
    };
    // aboutSystemName names Windows from the kernel version, giving 不明 for an unknown one. For
    // other systems it uses the pretty name, and it always appends the bit count in parentheses.
    for (const Case &c : cases)
        EXPECT_EQ(aboutSystemName(QString::fromUtf8(c.type), QString::fromUtf8(c.kernel), QString::fromUtf8(c.pretty),
                                  c.bits),
                  QString::fromUtf8(c.name));
}
