/*
 * Checks the built-in sample lists through the command-line runner and defaultLists(). The samples
 * command writes four files whose first lines match and whose row counts reach a minimum. Every
 * default list has non-empty, unique codes, and each description names an offered account of the
 * first list. init installs each default list under CashCode with the same rows.
 */
#include "lists/CodeList.h"
#include "lists/DefaultLists.h"
#include "support/CliRunner.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

using cashbook::test::CliRun;
using cashbook::test::runCli;

TEST(DefaultLists, SamplesCommandWritesTheListsTheFirstRunInstalls)
{
    QTemporaryDir dir;
    const CliRun r = runCli({QStringLiteral("samples"), dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QDir out(dir.path());
    // The first lines as the list writer puts them.
    const struct { const char *file; const char *firstLines; int minRows; } cases[] = {
        {"kamoku3.kmd", "1,100,現金,1,\r\n2,121,当座預金,1,\r\n", 21},
        {"kamoku4.kmd", "1,1111,現金,1,\r\n2,1121,当座預金,1,\r\n", 21},
        {"tekiyou.tkd", "1,1,電車代,旅費交通費,\r\n2,2,バス代,旅費交通費,\r\n", 21},
        {"kokyaku.cld", "1,C01,有限会社みどり文具店,,\r\n2,C02,株式会社北斗運輸,,\r\n", 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = readWholeFile(out.filePath(QString::fromUtf8(c.file))).value_or(QByteArray());
        EXPECT_TRUE(bytes.startsWith(*encodeCp932(QString::fromUtf8(c.firstLines))));
        const ListReadResult read = parseListBytes(bytes);
        EXPECT_TRUE(read.ok()) << read.message.toStdString();
        EXPECT_GE(read.rows.size(), c.minRows);
    }
}

TEST(DefaultLists, CodesAreUniqueAndDescriptionsNameOfferedAccounts)
{
    const QList<DefaultList> lists = defaultLists();
    ASSERT_EQ(lists.size(), 6); // and the two sub-account files of the corporate sample
    for (const DefaultList &list : lists) {
        QSet<QString> codes;
        for (const ListRow &row : list.rows) {
            EXPECT_FALSE(row.code.isEmpty()) << list.fileName.toStdString();
            EXPECT_FALSE(codes.contains(row.code)) << row.code.toStdString();
            codes.insert(row.code);
        }
    }
    // The test relies on the order of defaultLists(): index 0 is taken as the general account list
    // and index 2 as the descriptions.
    const CodeList general(ListKind::Accounts, lists[0].rows);
    // The dividend-tax entry needs a securities account in the current list.
    EXPECT_TRUE(general.offersSecuritiesAccount());
    for (const ListRow &row : lists[2].rows)
        EXPECT_TRUE(general.findName(row.accountName())) << row.name.toStdString();
}

TEST(DefaultLists, InitInstallsTheListsIntoCashCode)
{
    QTemporaryDir dir;
    // With --root the lists are installed into a CashCode folder under the given directory. Each
    // file is read back and compared row for row with the built-in rows.
    const CliRun r = runCli({QStringLiteral("init"), QStringLiteral("--root"), dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QDir codes(QDir(dir.path()).filePath(QStringLiteral("CashCode")));
    for (const DefaultList &list : defaultLists()) {
        SCOPED_TRACE(list.fileName.toStdString());
        const ListReadResult read = readListFile(codes.filePath(list.fileName));
        ASSERT_TRUE(read.ok()) << read.message.toStdString();
        EXPECT_EQ(read.rows, list.rows);
    }
}
