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
    ctx.version = 303;
    ctx.versionText = QStringLiteral("3.03");
    ctx.backupCopy = true;
    const DepositSaveResult saved =
        saveDepositBook(dir.filePath(QStringLiteral("BankBox/口座.gsp")), smallBook(), accounts, ctx);
    ASSERT_FALSE(saved.failed);
    EXPECT_EQ(saved.writtenPath, dir.filePath(QStringLiteral("BankBox/口座.csv")));
    EXPECT_EQ(saved.backupPath, dir.filePath(QStringLiteral("BankBox/口座.cs~")));
    const QByteArray book = readWholeFile(saved.writtenPath).value();
    EXPECT_EQ(readWholeFile(saved.backupPath).value(), book);
    EXPECT_TRUE(book.endsWith(QByteArray("3.03,,,,,1000,,1000,NGK,,\r\n")));

    // Only the shown account takes the keys and the title.
    EXPECT_EQ(accounts.at(1).yCodeData, kDefaultKeyList);
    EXPECT_EQ(accounts.at(1).yDepoTitle, ctx.title);
    EXPECT_EQ(accounts.at(0).yCodeData, QStringLiteral("wno,wmd"));
    const BankAccountsReadResult list = readBankAccountFile(dir.filePath(kBankAccountFileName), 2, 303);
    ASSERT_FALSE(list.failed);
    EXPECT_EQ(list.accounts.at(1).yDepoTitle, ctx.title);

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
    bad.table.setCell(4, 1, QStringLiteral("a\nb"));
    QList<BankAccount> accounts = {account("口座")};
    DepositSaveContext ctx;
    ctx.workingRoot = dir.path();
    ctx.backupCopy = true;
    const DepositSaveResult saved = saveDepositBook(dir.filePath(QStringLiteral("BankBox/口座.csv")), bad, accounts, ctx);
    EXPECT_TRUE(saved.failed);
    EXPECT_FALSE(saved.messages.isEmpty());
    EXPECT_EQ(QDir(dir.filePath(kBankBoxFolder)).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(QFile::exists(dir.filePath(kBankAccountFileName)));
    EXPECT_EQ(accounts.at(0).yCodeData, QStringLiteral("wno,wmd"));
}
