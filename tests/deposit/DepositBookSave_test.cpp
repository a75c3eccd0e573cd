/*
 * Tests saveDepositBook and the two helpers it relies on. A successful save writes the book as CSV
 * next to the given path, a backup copy of it, cellProp.ini, and the account list in the working
 * root. It also copies the key list and title onto the account whose name matches the book's file
 * name. A failing book write leaves the folder without files, creates no account list and leaves
 * the accounts unchanged. The last test recalculates a book changed outside the window and passes
 * its closing balance to setStoredBalance.
 */
#include "deposit/DepositBookSave.h"

#include "ledger/ColumnKeys.h"
#include "ledger/ColumnLists.h"
#include "util/FileIo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Row 0 holds the titles, row 1 the carried balance and row 2 the NGK total row. The keys come
// from the default list, so the ten cells of each row line up with them.
DepositBook smallBook()
{
    DepositBook b;
    b.keys = kDefaultKeyList.split(u',');
    b.table.setColumnCount(10);
    b.table.setRowCount(3);
    b.table.setRow(0, {"No", "年月日", "Kｺｰﾄﾞ", "科目", "摘　要", "預入金額", "払戻金額", "差引残高", "ﾏｰｸ", "西暦符号"});
    b.table.setRow(1, {"1", "2024.04.01", "", "", "繰越残高", "1,000", "", "1,000", "NKR", "20240401"});
    b.table.setRow(2, {"", "", "", "", "", "1,000", "", "1,000", "NGK", ""});
    return b;
}

// Every account gets the same code, so only the name tells them apart. yCodeData starts as
// "wno,wmd", which lets a test see whether the save replaced it with the full key list.
BankAccount account(const char *name)
{
    BankAccount a;
    a.yCode = QStringLiteral("01");
    a.yKouzaName = QString::fromUtf8(name);
    a.yCheck = kConfirmedMark;
    a.yCodeData = QStringLiteral("wno,wmd");
    a.yKouzaList = kDefaultDepositFlags;
    a.yDepoTitle = kPlaceholderDepositTitle;
    return a;
}

} // namespace

TEST(DepositBookSave, WritesTheBookTheListTheFormatsAndTheBackup)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(kBankBoxFolder)));
    QList<BankAccount> accounts = {account("他口座"), account("口座")};
    DepositSaveContext ctx;
    ctx.workingRoot = dir.path();
    ctx.title = QStringLiteral("24年度預金出納帳(口座)");
    setDefaultNumberSwitches(ctx.formats, ColumnIndex(smallBook().keys));
    // The number is checked when the account list is read back with 303. The text ends up as the
    // first cell of the written total row.
    ctx.version = 303;
    ctx.versionText = QStringLiteral("3.03");
    ctx.backupCopy = true;
    // The given path ends in .gsp, yet the book is written as .csv and the backup as .cs~ in the
    // same folder.
    const DepositSaveResult saved =
        saveDepositBook(dir.filePath(QStringLiteral("BankBox/口座.gsp")), smallBook(), accounts, ctx);
    ASSERT_FALSE(saved.failed);
    EXPECT_EQ(saved.writtenPath, dir.filePath(QStringLiteral("BankBox/口座.csv")));
    EXPECT_EQ(saved.backupPath, dir.filePath(QStringLiteral("BankBox/口座.cs~")));
    const QByteArray book = readWholeFile(saved.writtenPath).value();
    EXPECT_EQ(readWholeFile(saved.backupPath).value(), book);
    // The total row's first cell carries the version text, and its amounts lose their separators:
    // "1,000" is written as 1000. Each line ends with a comma and CRLF.
    EXPECT_TRUE(book.endsWith(QByteArray("3.03,,,,,1000,,1000,NGK,,\r\n")));

    // Only the shown account takes the keys and the title.
    EXPECT_EQ(accounts.at(1).yCodeData, kDefaultKeyList);
    EXPECT_EQ(accounts.at(1).yDepoTitle, ctx.title);
    EXPECT_EQ(accounts.at(0).yCodeData, QStringLiteral("wno,wmd"));
    // The list is read from the working root, not from BankBox, with a count of 2 and version 303.
    const BankAccountsReadResult list = readBankAccountFile(dir.filePath(kBankAccountFileName), 2, 303);
    ASSERT_FALSE(list.failed);
    EXPECT_EQ(list.accounts.at(1).yDepoTitle, ctx.title);
    // The saved book's closing balance becomes the shown account's stored balance.
    EXPECT_EQ(list.accounts.at(1).yKouzaZan, QStringLiteral("1000"));
    // The other account's balance stays empty because account() never sets one.
    EXPECT_EQ(list.accounts.at(0).yKouzaZan, QString());

    // cellProp.ini: five lines a column; the receipts column (5) has its number
    // and comma switches stored as its index.
    const std::optional<TextLines> props = readCp932Lines(dir.filePath(QStringLiteral("BankBox/cellProp.ini")));
    ASSERT_TRUE(props);
    ASSERT_EQ(props->lines.size(), 50);
    EXPECT_EQ(props->lines.at(25), QStringLiteral("5"));
    EXPECT_EQ(props->lines.at(26), QStringLiteral("5"));
}

TEST(DepositBookSave, AFailedBookWriteWritesNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(kBankBoxFolder)));
    DepositBook bad = smallBook();
    // A line break inside a cell is what makes the book write fail here.
    bad.table.setCell(4, 1, QStringLiteral("a\nb"));
    QList<BankAccount> accounts = {account("口座")};
    DepositSaveContext ctx;
    ctx.workingRoot = dir.path();
    ctx.backupCopy = true;
    const DepositSaveResult saved = saveDepositBook(dir.filePath(QStringLiteral("BankBox/口座.csv")), bad, accounts, ctx);
    EXPECT_TRUE(saved.failed);
    EXPECT_FALSE(saved.messages.isEmpty());
    // The folder holds no book, no backup and no cellProp.ini.
    EXPECT_EQ(QDir(dir.filePath(kBankBoxFolder)).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(QFile::exists(dir.filePath(kBankAccountFileName)));
    EXPECT_EQ(accounts.at(0).yCodeData, QStringLiteral("wno,wmd"));
}

// A book changed outside the window (a transfer, a carried change) is
// calculated before it is written; its closing balance is what the account
// list then stores.
TEST(DepositBookSave, ABookChangedOutsideTheWindowIsCalculatedAndItsBalanceStored)
{
    DepositBook b = smallBook();
    // Two rows without balances go in before the total row, which moves the total row to row 4.
    b.table.insertRows(2, 2);
    b.table.setRow(2, {"2", "2024.04.03", "101", "現金", "引出", "", "300", "", "", "20240403"});
    b.table.setRow(3, {"3", "2024.04.05", "511", "売上高", "入金", "2,500", "", "", "", "20240405"});
    const QString pageList = QStringLiteral("010000010000020000001000000000000000"); // Western, yearly
    // The balances run 1,000 − 300 = 700 on row 2 and 700 + 2,500 = 3,200 on row 3. The total row
    // takes the closing 3,200. A balance under four digits gets no separator.
    const Amount closing = recalculateDepositBook(b, pageList, QStringLiteral("010010000C0000000000201000000"));
    EXPECT_EQ(closing, Amount::fromCellText(QStringLiteral("3200")));
    EXPECT_EQ(b.table.cell(7, 2), QStringLiteral("700"));
    EXPECT_EQ(b.table.cell(7, 3), QStringLiteral("3,200"));
    EXPECT_EQ(b.table.cell(7, 4), QStringLiteral("3,200"));

    QList<BankAccount> accounts = {account("他口座"), account("口座")};
    // The account is matched by the file's base name, so the folder part of the path plays no
    // part. A name with no matching account returns false.
    EXPECT_TRUE(setStoredBalance(accounts, QStringLiteral("/x/BankBox/口座.csv"), closing));
    EXPECT_EQ(accounts.at(1).yKouzaZan, QStringLiteral("3200"));
    EXPECT_EQ(accounts.at(0).yKouzaZan, QString());
    EXPECT_FALSE(setStoredBalance(accounts, QStringLiteral("/x/BankBox/無い.csv"), closing));
}
