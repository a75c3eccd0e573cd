/*
 * Checks how pickerListPath picks the file a list picker opens. A stored path that exists is kept
 * as is. A missing one falls back to the file of the same name in the CashCode folder under the
 * root, and an empty one takes the kind's default file there. When nothing is found, the result
 * carries the picker's message for that kind.
 */
#include "lists/ListLocations.h"
#include "util/FileIo.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

class PickerListPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CashCode is where fallbacks and defaults are looked for; elsewhere is a folder outside
        // it.
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("CashCode")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("elsewhere")));
    }
    QString codeFile(const char *name) const { return QDir(root.path()).filePath(QStringLiteral("CashCode/") + QString::fromUtf8(name)); }
    // Writes a one-row list; writeFileAtomically gives a false result on success.
    void touch(const QString &path) { ASSERT_FALSE(writeFileAtomically(path, QByteArray("1,1,a,1,\r\n"))); }

    QTemporaryDir root;
};

TEST_F(PickerListPathTest, ExistingPathIsKept)
{
    const QString mine = QDir(root.path()).filePath(QStringLiteral("elsewhere/mine.kmd"));
    touch(mine);
    const PickerListPath p = pickerListPath(ListKind::Accounts, mine, root.path());
    EXPECT_EQ(p.path, mine);
    EXPECT_FALSE(p.fellBack);
}

TEST_F(PickerListPathTest, MissingPathFallsBackToTheSameNameInCashCode)
{
    touch(codeFile("mine.tkd"));
    // The stored path does not exist here; only its file name is kept and looked up in CashCode.
    const PickerListPath p = pickerListPath(ListKind::Descriptions, QStringLiteral("C:\\old\\mine.tkd"), root.path());
    EXPECT_EQ(p.path, codeFile("mine.tkd"));
    EXPECT_TRUE(p.fellBack);
}

TEST_F(PickerListPathTest, EmptyPathTakesTheDefaultFile)
{
    touch(codeFile("kamoku3.kmd"));
    touch(codeFile("kokyaku.cld"));
    EXPECT_EQ(pickerListPath(ListKind::Accounts, QString(), root.path()).path, codeFile("kamoku3.kmd"));
    EXPECT_EQ(pickerListPath(ListKind::Clients, QString(), root.path()).path, codeFile("kokyaku.cld"));
}

TEST_F(PickerListPathTest, NoFileGivesThePickersMessage)
{
    const PickerListPath a = pickerListPath(ListKind::Accounts, QStringLiteral("/gone/k.kmd"), root.path());
    EXPECT_FALSE(a.found());
    // The message names the CashCode path that was tried, not the stored path, and breaks its line
    // with a bare CR.
    EXPECT_EQ(a.message, QStringLiteral("前回の科目ファイル ") + codeFile("k.kmd")
                             + QStringLiteral(" が見つかりません。\r＜設定．．．科目リストの作成＞をクリックして下さい。"));
    // With no stored path, the message names the default file for the kind, here tekiyou.tkd.
    const PickerListPath d = pickerListPath(ListKind::Descriptions, QString(), root.path());
    EXPECT_EQ(d.message, QStringLiteral("前回の摘要リスト（") + codeFile("tekiyou.tkd")
                             + QStringLiteral("）が見つかりません。\r＜設定．．．摘要リストの作成＞をクリックして下さい。"));
    const PickerListPath c = pickerListPath(ListKind::Clients, QString(), root.path());
    EXPECT_EQ(c.message, QStringLiteral("顧客リスト（") + codeFile("kokyaku.cld")
                             + QStringLiteral("）が見つかりません。\r《設定．．．顧客リストの作成》を行って下さい。"));
}
