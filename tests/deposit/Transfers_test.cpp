/*
 * Tests the helpers that link a cash book row to a deposit book row: the note code text, the link
 * number and account code read from a mark, and the next free link number across both books. It
 * also tests placing a transfer row in the deposit book, the order and undoing of a transfer's
 * file writes, carrying a changed amount over to linked rows, and finding, updating and removing
 * linked rows by their whole mark. Renewal archive names and the messages the user sees are
 * checked last. tableOf builds the ledger tables the tests use from key-to-text pairs.
 */
#include "deposit/Transfers.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
const ColumnMap kCols(kKeys);

// A table with the default columns; each row given as key → text.
LedgerTable tableOf(const QList<QList<std::pair<QString, QString>>> &rows)
{
    // There is one row more than given, for the titles, and rows are numbered from 1 in column 0.
    LedgerTable t(int(kKeys.size()), int(rows.size()) + 1);
    for (int c = 0; c < kKeys.size(); ++c)
        t.setCell(c, 0, kKeys.at(c));
    for (int r = 0; r < rows.size(); ++r) {
        t.setCell(0, r + 1, QString::number(r + 1));
        for (const auto &[key, text] : rows.at(r))
            t.setCell(kCols.col(key), r + 1, text);
    }
    return t;
}

// Values are rounded to six decimals, and trailing zeros, a bare point and a leading zero are
// dropped: 46000.1234567 gives 46000.123457, 46001.000000049 gives 46001 and 0.25 gives .25.
TEST(TransfersTest, NoteCodeIsWrittenWithAtMostSixDecimals)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {46000.5, "46000.5"},
        {46000.1234567, "46000.123457"},
        {46000.0, "46000"},
        {0.25, ".25"},
        {46001.000000049, "46001"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(noteCodeText(c.value), QString::fromUtf8(c.text)) << c.value;
}

// The number is read from the digits after the hyphen, or from the leading digits when there is no
// hyphen. A non-digit there gives 0, and at most eight digits are taken, so 123456789 gives
// 12345678.
TEST(TransfersTest, LinkNumberOfAMark)
{
    const struct
    {
        const char *mark;
        int number;
    } cases[] = {
        {"預済1-3", 3},    {"払済AB-12", 12},      {"46000.5-7", 7}, {"TKR", 0},
        {"12abc", 12},     {"", 0},                {"預済1-x", 0},   {"預済1-123456789", 12345678},
        {"NGK", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(linkNumberOfMark(QString::fromUtf8(c.mark)), c.number) << c.mark;
    // The account code is the text between the two-character prefix and the hyphen.
    EXPECT_EQ(accountCodeOfMark(QStringLiteral("預済AB-12")), QStringLiteral("AB"));
    EXPECT_TRUE(isLinkedMark(QStringLiteral("払済1-2")));
    EXPECT_FALSE(isLinkedMark(QStringLiteral("TKR")));
}

// A number never comes back while a deposit row of this cash book carries
// it, even when its cash row lost its mark.
TEST(TransfersTest, TheNextLinkNumberLooksAtBothBooks)
{
    const LedgerTable cash = tableOf({{{"wmk", "TKR"}}, {{"wmk", "預済1-3"}}, {{"wmk", "払済2-1"}}, {{"wmk", "NGK"}}});
    DepositBook deposit{kKeys, tableOf({{{"wmk", "46000.5-5"}}, {{"wmk", "47000.25-9"}}, {{"wmk", "NGK"}}})};
    // The cash marks end at 3, so without a deposit book the next number is 4. The cash marks
    // count whatever the note code is.
    EXPECT_EQ(nextLinkNumber(cash, kCols, nullptr, QStringLiteral("46000.5")), 4);
    // The deposit mark 46000.5-5 shares the note code and lifts the result to 6. 47000.25-9 has
    // another code and is ignored.
    EXPECT_EQ(nextLinkNumber(cash, kCols, &deposit, QStringLiteral("46000.5")), 6);
    // Another cash book's numbers do not count.
    EXPECT_EQ(nextLinkNumber(cash, kCols, &deposit, QStringLiteral("46001")), 4);
    const LedgerTable empty = tableOf({{{"wmk", "NGK"}}});
    // A book with no numbered marks starts at 1.
    EXPECT_EQ(nextLinkNumber(empty, kCols, nullptr, QStringLiteral("1")), 1);
}

DepositBook smallDepositBook()
{
    // Dates use the two-digit year form. Rows 3 and 4 are empty and row 5 is the total.
    return DepositBook{kKeys, tableOf({
                                  {{"wmd", "08.12.01"}, {"wtn", "前月繰越"}, {"wnk", "100,000"}, {"wzk", "100,000"}, {"wmk", "TKR"}},
                                  {{"wmd", "08.12.02"}, {"wtn", "引出"}, {"wsk", "1,000"}, {"wzk", "99,000"}},
                                  {},
                                  {},
                                  {{"wtn", "合計"}, {"wmk", "NGK"}},
                              })};
}

TEST(TransfersTest, ARowGoesAfterTheLastDatedRowAndTheAmountsTurnForAPreparedDeposit)
{
    const struct
    {
        TransferKind kind;
        const char *cashIn, *cashOut; // the cash row's receipts and payments
        const char *depIn, *depOut;   // the deposit row's
        const char *wkm, *wtn;
    } cases[] = {
        // The cash payment into the bank becomes the deposit's receipt.
        {TransferKind::PreparedDeposit, "", "10,000", "10,000", "", "現金", "現金出納帳より"},
        // A receipt deposited as it is stays a receipt, with the cash row's texts.
        {TransferKind::SelectedDeposit, "10,000", "", "10,000", "", "売上", "売上入金"},
        // A withdrawal: the cash receipt becomes the deposit's payment.
        {TransferKind::Withdrawal, "10,000", "", "", "10,000", "現金", "現金出納帳へ"},
    };
    for (const auto &c : cases) {
        DepositBook book = smallDepositBook();
        TransferRowInput in;
        in.kind = c.kind;
        in.cashKeys = kKeys;
        // cashRow follows the order of cashKeys. The deposit row takes the date, year code and
        // amount from it, and takes the link mark from linkMark.
        in.cashRow = {"5", "08.12.05", "", "売上", "売上入金", c.cashIn, c.cashOut, "90,000", "", "20261205"};
        in.depositUsesSettings = true;
        in.withdrawalDescription = true;
        in.depositTitle = QStringLiteral("現金");
        in.depositDescription = QStringLiteral("現金出納帳より");
        in.withdrawalTitle = QStringLiteral("現金");
        in.withdrawalDescriptionText = QStringLiteral("現金出納帳へ");
        in.linkMark = QStringLiteral("46000.5-4");
        const TransferPlacement placed = placeTransferRow(book, in);
        ASSERT_FALSE(placed.refusal);
        // Row 3 is the first empty row after the last dated row.
        EXPECT_EQ(placed.row, 3);
        const LedgerTable &t = book.table;
        EXPECT_EQ(t.cell(kCols.wnk(), 3), QString::fromUtf8(c.depIn)) << int(c.kind);
        EXPECT_EQ(t.cell(kCols.wsk(), 3), QString::fromUtf8(c.depOut)) << int(c.kind);
        EXPECT_EQ(t.cell(kCols.wkm(), 3), QString::fromUtf8(c.wkm));
        EXPECT_EQ(t.cell(kCols.wtn(), 3), QString::fromUtf8(c.wtn));
        EXPECT_EQ(t.cell(kCols.wmd(), 3), QStringLiteral("08.12.05"));
        EXPECT_EQ(t.cell(kCols.wym(), 3), QStringLiteral("20261205"));
        EXPECT_EQ(t.cell(kCols.wmk(), 3), QStringLiteral("46000.5-4"));
        EXPECT_TRUE(t.cell(kCols.wzk(), 3).isEmpty());
        // One empty row kept before the total row, which stays last.
        EXPECT_EQ(t.rowCount(), 7);
        EXPECT_EQ(t.cell(kCols.wmk(), 6), QStringLiteral("NGK"));
        EXPECT_EQ(t.cell(0, 5), QStringLiteral("5"));
    }
}

TEST(TransfersTest, ABookWithoutRoomGetsARowInFrontOfTheTotalAndAFullBookIsRefused)
{
    DepositBook book{kKeys, tableOf({{{"wmd", "08.12.01"}, {"wmk", "TKR"}}, {{"wmk", "NGK"}}})};
    TransferRowInput in;
    in.cashKeys = kKeys;
    in.cashRow = {"2", "08.12.05", "", "", "預入", "5,000", "", "", "", "20261205"};
    in.linkMark = QStringLiteral("1-1");
    const TransferPlacement placed = placeTransferRow(book, in);
    ASSERT_FALSE(placed.refusal);
    // With no empty row, the transfer row is inserted at row 2, in front of the total.
    EXPECT_EQ(placed.row, 2);
    EXPECT_EQ(book.table.cell(kCols.wnk(), 2), QStringLiteral("5,000"));
    EXPECT_EQ(book.table.cell(kCols.wmk(), book.table.rowCount() - 1), QStringLiteral("NGK"));

    // A table already at kMaxDepositLines rows is refused and keeps its size.
    DepositBook full{kKeys, LedgerTable(int(kKeys.size()), kMaxDepositLines)};
    const TransferPlacement refused = placeTransferRow(full, in);
    ASSERT_TRUE(refused.refusal);
    EXPECT_EQ(*refused.refusal, kDepositFullMessage);
    EXPECT_EQ(full.table.rowCount(), kMaxDepositLines);
}

// The writes of a transfer with one step failing at a time: the order is
// deposit, cash, bank list; a cash row is never left marked without its
// deposit row.
TEST(TransfersTest, AFailureAtEachWriteStepLeavesNoCashRowMarkedAlone)
{
    enum Fail { None, Deposit, Cash, CashAndRestore, Bank };
    const struct
    {
        // fail picks the failing step, calls is the expected call order, and the remaining fields
        // give the expected end state and message count.
        Fail fail;
        const char *calls;
        bool linked;
        bool marked;
        bool depositHasRow;
        int messages;
    } cases[] = {
        {None, "deposit,mark,cash,bank", true, true, true, 0},
        {Deposit, "deposit", false, false, false, 2},
        {Cash, "deposit,mark,cash,unmark,restore", false, false, false, 2},
        {CashAndRestore, "deposit,mark,cash,unmark,restore", false, false, true, 2},
        {Bank, "deposit,mark,cash,bank", true, true, true, 2},
    };
    // When saving the cash book fails, the row is unmarked before the deposit book is restored. So
    // even a failed restore, in the CashAndRestore case, leaves no marked cash row, only a deposit
    // row with no cash row. A failed bank list write keeps the link and adds two messages.
    for (const auto &c : cases) {
        QStringList calls;
        bool marked = false;
        bool depositHasRow = false;
        TransferSteps steps;
        steps.writeDepositBook = [&]() {
            calls << "deposit";
            if (c.fail == Deposit)
                return Result::failure(QStringLiteral("disk full"));
            depositHasRow = true;
            return Result::success();
        };
        steps.restoreDepositBook = [&]() {
            calls << "restore";
            if (c.fail == CashAndRestore)
                return Result::failure();
            depositHasRow = false;
            return Result::success();
        };
        // markCashRow returns nothing, so marking cannot fail, and only its last state counts.
        steps.markCashRow = [&](bool on) {
            calls << (on ? "mark" : "unmark");
            marked = on;
        };
        steps.saveCashBook = [&]() {
            calls << "cash";
            return c.fail == Cash || c.fail == CashAndRestore ? Result::failure(QStringLiteral("locked"))
                                                              : Result::success();
        };
        steps.writeBankList = [&]() {
            calls << "bank";
            return c.fail == Bank ? Result::failure(QStringLiteral("gKouza")) : Result::success();
        };
        const TransferWritesOutcome outcome = runTransferWrites(steps, QStringLiteral("B.csv"));
        EXPECT_EQ(calls.join(u','), QString::fromLatin1(c.calls)) << c.fail;
        EXPECT_EQ(outcome.linked, c.linked) << c.fail;
        EXPECT_EQ(marked, c.marked) << c.fail;
        EXPECT_EQ(depositHasRow, c.depositHasRow) << c.fail;
        EXPECT_EQ(outcome.messages.size(), c.messages) << c.fail << outcome.messages.join(u'|').toStdString();
        // A marked cash row always has its deposit row.
        EXPECT_TRUE(!marked || depositHasRow) << c.fail;
    }
}

TEST(TransfersTest, OnlyAChangedAmountThatWasThereIsCarriedOver)
{
    const struct
    {
        const char *oldIn, *oldOut, *newIn, *newOut;
        const char *carried; // nullptr: nothing
    } cases[] = {
        {"", "10,000", "", "12,000", "12,000"},
        {"10,000", "", "12,000", "", "12,000"},
        {"", "", "5,000", "", nullptr},
        {"", "5,000", "3,000", "5,000", nullptr},
        {"10,000", "", "10,000", "", nullptr},
        {"10,000", "", "", "", ""},
    };
    for (const auto &c : cases) {
        const auto carried = linkedAmountChange(QString::fromUtf8(c.oldIn), QString::fromUtf8(c.oldOut),
                                                QString::fromUtf8(c.newIn), QString::fromUtf8(c.newOut));
        if (c.carried)
            EXPECT_EQ(carried, std::optional<QString>(QString::fromUtf8(c.carried))) << c.newIn << c.newOut;
        else
            EXPECT_FALSE(carried) << c.newIn << c.newOut;
    }
}

TEST(TransfersTest, LinkedDepositRowsAreFoundByTheWholeKey)
{
    DepositBook book{kKeys, tableOf({{{"wmd", "08.12.01"}, {"wmk", "TKR"}},
                                     {{"wnk", "10,000"}, {"wmk", "46000.5-1"}},
                                     {{"wsk", "3,000"}, {"wmk", "46000.5-11"}},
                                     {{"wnk", "7,000"}, {"wmk", "46001-1"}},
                                     {{"wmk", "NGK"}}})};
    // 46000.5-1 and 46000.5-11 share a prefix, but only the whole mark matches.
    EXPECT_EQ(linkedDepositRows(book, QStringLiteral("46000.5-1")), QList<int>{2});
    // The new amount replaces the receipts that row held, and its payments side stays empty.
    EXPECT_EQ(updateLinkedDepositRows(book, QStringLiteral("46000.5-1"), QStringLiteral("12,000")), 1);
    EXPECT_EQ(book.table.cell(kCols.wnk(), 2), QStringLiteral("12,000"));
    EXPECT_TRUE(book.table.cell(kCols.wsk(), 2).isEmpty());
    EXPECT_EQ(book.table.cell(kCols.wnk(), 4), QStringLiteral("7,000"));
    EXPECT_EQ(removeLinkedDepositRows(book, QStringLiteral("46000.5-11")), 1);
    // Removing one of the six rows leaves five. The 46001-1 row moves up to row 3 and is
    // renumbered.
    EXPECT_EQ(book.table.rowCount(), 5);
    EXPECT_EQ(book.table.cell(kCols.wmk(), 3), QStringLiteral("46001-1"));
    EXPECT_EQ(book.table.cell(0, 3), QStringLiteral("3"));
    // An unknown mark removes nothing and returns 0.
    EXPECT_EQ(removeLinkedDepositRows(book, QStringLiteral("46000.5-99")), 0);
}

TEST(TransfersTest, RenewalArchiveNames)
{
    // The name is the account name plus the date as yymmdd. A two-digit year is used as it is and
    // a four-digit one is cut to its last two digits.
    EXPECT_EQ(renewalArchiveName("A銀行", "08.12.05", false, "", false), std::optional<QString>("A銀行081205.csv"));
    EXPECT_EQ(renewalArchiveName("A銀行", "2026.12.05", false, "", true), std::optional<QString>("A銀行261205.csv"));
    // A month-day date takes the given year, padded (8 becomes 08) or cut (2026 becomes 26) to two
    // digits.
    EXPECT_EQ(renewalArchiveName("A銀行", "12.05", true, "8", false), std::optional<QString>("A銀行081205.csv"));
    EXPECT_EQ(renewalArchiveName("A銀行", "12.05", true, "2026", true), std::optional<QString>("A銀行261205.csv"));
    // A blank date gives no name.
    EXPECT_FALSE(renewalArchiveName("A銀行", " ", false, "", false));
}

TEST(TransfersTest, MessagesAsTheUserSeesThem)
{
    // The row number and amounts are inserted as given, and a carriage return serves as the line
    // break inside a message.
    EXPECT_EQ(depositQuestion(5, "テスト銀行へ預入", "10,000", "テスト銀行", "普通預金"),
              QStringLiteral("5行目の【テスト銀行へ預入10,000円】を\r【テスト銀行の普通預金】へ預け入れます。"));
    EXPECT_EQ(withdrawalShortMessage("テスト銀行", "1,000"),
              QStringLiteral("テスト銀行の残高は1,000円です。\r残高不足のため中止します。この行は削除して下さい。"));
    EXPECT_EQ(preparedRowCancelledMessage(true, 4), QStringLiteral("【預金への預入】は中止されました。4行目を削除します。"));
    EXPECT_EQ(zeroReceiptsMessage("収入金額"), QStringLiteral("収入金額がゼロ円です。この行は預け入れできません。"));
}

} // namespace
