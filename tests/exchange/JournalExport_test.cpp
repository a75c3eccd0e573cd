/*
 * Checks journal generation for the Bugyo and Yayoi formats straight through journalLines, writing
 * files only for the golden comparison. The Journal helper holds the small book and a JournalInput
 * whose table pointer aims at it. Each test edits cells or settings on that helper and reads the
 * lines back. Further tests cover the integer rounding of taxExclusivePart, the choice of cash
 * account from an account list, and the notice and question texts shown before an export.
 */
#include "exchange/JournalExport.h"
#include "exchange/SmallBook.h"

#include "util/FileIo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

QByteArray golden(const char *name)
{
    return readWholeFile(QStringLiteral(CASHBOOK_TEST_DATA "/exchange/") + QLatin1String(name)).value_or("missing");
}

// input.table points at this object's own table, so a Journal is used where it is built. A copy's
// input would still point at the original's table.
struct Journal
{
    LedgerTable table = test::smallBook();
    JournalInput input;
    Journal()
    {
        input.table = &table;
        input.columns = ColumnMap(test::kSmallBookKeys);
        // Tests below change settings.rounding and settings.taxRate on this value.
        input.settings = JournalSettings{QString(), QString(), QString(), 10, 1};
        // This is the same list the command-line test's data root holds, so both tests compare
        // against the same golden files.
        input.cash = findCashAccount({ListRow{1, "100", "現金", "1", {}}, ListRow{2, "511", "売上高", "1", {}}});
    }
    // Drops cuts and stopMessage. Tests that check those call journalLines directly.
    QStringList lines(JournalKind kind) const { return journalLines(kind, input).lines; }
};

TEST(JournalExport, SmallBookMatchesTheGoldenFiles)
{
    const Journal j;
    QTemporaryDir dir;
    for (const auto &[kind, name] : {std::pair{JournalKind::Bugyo, "small-book-bugyo.txt"},
                                     std::pair{JournalKind::Yayoi, "small-book-yayoi.txt"}}) {
        SCOPED_TRACE(name);
        // The unedited small book cuts no code and gives no stop message.
        const JournalOutput out = journalLines(kind, j.input);
        EXPECT_EQ(out.cuts, 0);
        EXPECT_TRUE(out.stopMessage.isEmpty());
        const QString path = dir.filePath(QLatin1String(name));
        // writeJournalFile returns a value only on failure.
        ASSERT_FALSE(writeJournalFile(path, out.lines).has_value());
        EXPECT_EQ(readWholeFile(path).value_or(QByteArray()), golden(name));
    }
}

// 1,100 at 10 % is 1,000 in every rounding; 1,099 gives 999.09...
TEST(JournalExport, TaxExclusivePartInIntegers)
{
    // Each case is amount, rate in percent, rounding mode and expected part. For 1,099 at 10 %
    // (999.09...) mode 0 gives 1,000 while modes 1 and 2 give 999. For 1 (0.909...) mode 0 gives 1
    // and mode 2 gives 0. For -1,099, mode 0 gives -1,000 and mode 2 gives -999. For 1,105
    // (1,004.54...), mode 1 gives 1,005.
    struct Case
    {
        qint64 amount;
        int rate, rounding;
        qint64 part;
    } cases[] = {
        {1100, 10, 0, 1000}, {1100, 10, 1, 1000}, {1100, 10, 2, 1000}, {1099, 10, 2, 999},
        {1099, 10, 0, 1000}, {1099, 10, 1, 999},  {1105, 10, 1, 1005}, {1104, 10, 1, 1004},
        {1080, 8, 1, 1000},  {1, 10, 0, 1},       {1, 10, 2, 0},       {0, 10, 0, 0},
        {-1099, 10, 0, -1000}, {-1099, 10, 2, -999},
        // Far beyond what a double holds exactly.
        {900719925474099LL, 10, 2, 818836295885544},
    };
    // In the last case ten times the amount is 9,007,199,254,740,990, two below 2^53. Divided by
    // 11 it leaves remainder 6, and mode 2 keeps 818,836,295,885,544.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        // Amount::fromUnits builds a whole-unit amount, and the part is compared as an integer.
        EXPECT_EQ(taxExclusivePart(Amount::fromUnits(c.amount), c.rate, c.rounding), c.part);
    }
    // Decimals: 1,100.55 / 1.1 = 1,000.5 rounds half away from zero.
    EXPECT_EQ(taxExclusivePart(*Amount::parse(QStringLiteral("1100.55")), 10, 1), 1001);
}

// The example of a payment of 1,100 with the tax flag: the amounts carry the
// row's 1,100, the tax amount 100; a receipt with the flag carries the tax on
// the credit side.
TEST(JournalExport, YayoiIncludedTaxKeepsTheRowAmount)
{
    Journal j;
    // Row 2 is the receipt to 売上高. Flagging it and setting 1,099 gives a flagged receipt beside
    // row 3's flagged payment of 1,100.
    const int wsz = j.input.columns.wsz();
    j.table.setCell(wsz, 2, QStringLiteral("1"));
    j.table.setCell(j.input.columns.wnk(), 2, QStringLiteral("1,099"));
    // In mode 2, 1,099 / 1.1 = 999.09... gives a part of 999, so the tax is 1,099 − 999 = 100.
    j.input.settings.rounding = 2;
    const QStringList lines = j.lines(JournalKind::Yayoi);
    ASSERT_EQ(lines.size(), 3);
    // Both sides carry the row's 1,099, and the tax 100 follows the credit amount only.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral(
        "\"2000\",0,\"\",\"260402\",\"現金\",\"\",\"\",\"内税\",1099,,\"売上高\",\"\",\"\",\"内税\",1099,100,")))
        << lines[0].toStdString();
    // Row 3 is the payment: the debit side carries 1,100 with tax 100 (1,100 / 1.1 = 1,000
    // exactly), and the cash credit is 対象外 with no tax.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("\"内税\",1100,100,\"現金\",\"\",\"\",\"対象外\",1100,,")));

    // Rounding up takes 1,000 as the part: 99 of tax.
    j.input.settings.rounding = 0;
    EXPECT_TRUE(j.lines(JournalKind::Yayoi)[0].contains(QStringLiteral("\"内税\",1099,99,")));
    // No rate: no tax amount.
    j.input.settings.taxRate = 0;
    EXPECT_TRUE(j.lines(JournalKind::Yayoi)[0].contains(QStringLiteral("\"内税\",1099,,")));
}

TEST(JournalExport, RowsLeftOut)
{
    Journal j;
    const ColumnMap &c = j.input.columns;
    // A sorted view marks its carry-forward row with X; rows without a year
    // code are no entries either.
    j.table.setCell(c.wmk(), 1, QStringLiteral("TKRX"));
    j.table.setCell(c.wnk(), 1, QStringLiteral("50,000"));
    j.table.setCell(c.wym(), 4, QString());
    // The row inserted at 5 holds 480 and a year code under the mark SSK, yet must give no line.
    j.table.insertRows(5);
    j.table.setRow(5, {"", "2026.04.30", "", "", "", "", "", "*** 細計 ***", "", "480", "", "SSK", "20260430"});
    const QStringList lines = j.lines(JournalKind::Bugyo);
    // Of all rows only row 2 and row 3 remain, dated 260402 and 260403.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("260402")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("260403")));
}

TEST(JournalExport, SelectionLimitsTheRows)
{
    Journal j;
    // firstRow and lastRow are both included, so rows 3 and 4 give the lines dated 260403 and
    // 260405.
    j.input.firstRow = 3;
    j.input.lastRow = 4;
    const QStringList lines = j.lines(JournalKind::Yayoi);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("260403")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("260405")));
}

TEST(JournalExport, BugyoCutsAndAlignment)
{
    Journal j;
    const ColumnMap &c = j.input.columns;
    // A six-character code is cut to four and counted; an empty code on a
    // receipt is four blanks; "-" stays as it is.
    j.table.setCell(c.wkc(), 3, QStringLiteral("831001"));
    j.table.setCell(c.wkc(), 2, QString());
    j.table.setCell(c.wkc(), 4, QStringLiteral("-"));
    // cuts counts the codes that were shortened, and only row 3's six-character code is.
    const JournalOutput out = journalLines(JournalKind::Bugyo, j.input);
    ASSERT_EQ(out.lines.size(), 3);
    EXPECT_EQ(out.cuts, 1);
    // Field 13 is the credit code. A receipt credits the row's account, which is empty here.
    EXPECT_EQ(out.lines[0].split(u',').at(13), QStringLiteral("    "));
    // Field 5 is the debit code. The payment debits its account, cut to its first four characters.
    EXPECT_EQ(out.lines[1].split(u',').at(5), QStringLiteral("8310"));
    EXPECT_EQ(out.lines[2].split(u',').at(5), QStringLiteral("-"));
}

TEST(JournalExport, TextWithCommasAndQuotesNeverShiftsTheFields)
{
    Journal j;
    const ColumnMap &c = j.input.columns;
    j.table.setCell(c.wtn(), 3, QStringLiteral("用紙 \"A4\", 5冊"));
    j.table.setCell(c.wkm(), 3, QStringLiteral("消耗\"品\"費"));
    const QStringList bugyo = j.lines(JournalKind::Bugyo);
    // Inner quotes are doubled and the whole text is quoted, so splitting on unquoted commas keeps
    // the field count.
    EXPECT_TRUE(bugyo[1].endsWith(QStringLiteral(",\"用紙 \"\"A4\"\", 5冊\"")));
    const QStringList yayoi = j.lines(JournalKind::Yayoi);
    EXPECT_TRUE(yayoi[1].contains(QStringLiteral(",\"消耗\"\"品\"\"費\",")));
    EXPECT_TRUE(yayoi[1].contains(QStringLiteral(",\"用紙 \"\"A4\"\", 5冊\",\"\",")));
}

TEST(JournalExport, CashAccountAndNotices)
{
    // The 小口現金 entry, padded with full-width spaces and listed before 現金 (111), is the one chosen.
    EXPECT_EQ(findCashAccount({ListRow{1, "101", "売上", "1", {}}, ListRow{2, "112", "　小口現金　", "1", {}},
                               ListRow{3, "111", "現金", "1", {}}})
                  .code,
              QStringLiteral("112"));
    // With no cash row, found is false and the code and name fall back to 111 and 現金.
    const CashAccount none = findCashAccount({ListRow{1, "101", "売上", "1", {}}});
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.code, QStringLiteral("111"));
    EXPECT_EQ(none.name, QStringLiteral("現金"));

    // This layout has no skc, skm or wsz, so there is neither a sub-account code nor a tax-flag
    // column, and the notices report both.
    const ColumnMap plain(QStringList{"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"});
    const QStringList yayoi = journalNotices(JournalKind::Yayoi, plain, JournalSettings{}, none, QStringLiteral("科目.kmd"));
    ASSERT_EQ(yayoi.size(), 3);
    EXPECT_EQ(yayoi[0], QStringLiteral("科目リスト「科目.kmd」には現金の科目が見つかりません。\r勘定科目を「現金」に設定しました。"));
    EXPECT_EQ(yayoi[1], QStringLiteral("補助科目コード未表示のため補助コードは作成されません。"));
    EXPECT_EQ(yayoi[2], QStringLiteral("消費税区分セルが無いため税金額は作成されません。"));
    // Bugyo reports the fallback as a code and Yayoi as an account name. The list name appears as
    // given.
    EXPECT_EQ(journalNotices(JournalKind::Bugyo, plain, JournalSettings{}, none, QStringLiteral("k"))[0],
              QStringLiteral("科目リスト「k」には現金の科目が見つかりません。\r現金コードを「111」に設定しました。"));
    // The row range goes into the question text. Equal first and last rows give the all-rows
    // wording.
    EXPECT_EQ(journalQuestion(JournalKind::Bugyo, 3, 7), QStringLiteral("3から 7行目まで勘定奉行汎用データとして保存します。"));
    EXPECT_EQ(journalQuestion(JournalKind::Yayoi, 3, 3), QStringLiteral("全ての行を弥生会計仕訳データとして保存します。"));
}

} // namespace
