/*
 * Runs the show and resave commands on list files written in cp932 to a temporary folder. show
 * prints the five fields of each row, separated by tabs and renumbered from 1. On a damaged file
 * it prints the rows read before the damage and fails with a message naming the line. resave
 * writes the program's own comma form, keeping the bytes of a file already in that form, and
 * writes nothing when the input is damaged.
 */
#include "support/CliRunner.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

using cashbook::test::CliRun;
using cashbook::test::runCli;

namespace {

// A write error fails the calling test but still returns the path, so the command runs and reports
// too.
QString put(const QTemporaryDir &dir, const char *name, const QString &text)
{
    const QString path = QDir(dir.path()).filePath(QString::fromUtf8(name));
    EXPECT_FALSE(writeFileAtomically(path, *encodeCp932(text)));
    return path;
}

} // namespace

TEST(CliLists, ShowPrintsTheFiveFieldsOfEachKind)
{
    struct Case { const char *file; const char *text; const char *shown; };
    // Both account rows are numbered 3 in the file but are shown as 1 and 2. A quoted name keeps
    // its blank, and the clients' padded, quoted numbers print as 1 and 2. The file name does not
    // have to end in a list extension.
    const Case cases[] = {
        {"kamoku.kmd", "3,101,現金,1,12\r\n3,131,\"普通 預金\",2,\r\n", "1\t101\t現金\t1\t12\n2\t131\t普通 預金\t2\t\n"},
        {"min131.txt", "1,01,青葉銀行,1,\r\n", "1\t01\t青葉銀行\t1\t\n"},
        {"tekiyou.tkd", "1,1,電車代,旅費交通費,3\r\n2,,切手代,,\r\n", "1\t1\t電車代\t旅費交通費\t3\n2\t\t切手代\t\t\n"},
        {"kokyaku.cld", "\"    1\",K1,青葉商会,,\r\n\"    2\",K2,緑川工務店,,4\r\n", "1\tK1\t青葉商会\t\t\n2\tK2\t緑川工務店\t\t4\n"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun r = runCli({QStringLiteral("show"), put(dir, c.file, QString::fromUtf8(c.text))});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.shown));
    }
}

TEST(CliLists, ShowOfADamagedListPrintsTheRowsReadAndFails)
{
    QTemporaryDir dir;
    const QString path = put(dir, "kamoku.kmd", QStringLiteral("1,101,現金,1,\r\n2,131,普通 預金,1,\r\n"));
    const CliRun r = runCli({QStringLiteral("show"), path});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, QStringLiteral("1\t101\t現金\t1\t\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("2 行目"))) << r.err.toStdString();
}

TEST(CliLists, ResaveWritesTheProgramsOwnForm)
{
    QTemporaryDir dir;
    // Written by the program: the same bytes again.
    const QString own = QStringLiteral("1,101,現金,1,12\r\n2,131,\"普通 預金\",2,\r\n3,,,,\r\n");
    const QString in = put(dir, "in.kmd", own);
    const QString out = QDir(dir.path()).filePath(QStringLiteral("out.kmd"));
    CliRun r = runCli({QStringLiteral("resave"), in, out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readWholeFile(out).value_or(QByteArray()), *encodeCp932(own));
    // Written elsewhere: renumbered, blanks as separators, missing fields empty.
    const QString loose = put(dir, "loose.tkd", QStringLiteral("9 1 電車代 旅費交通費\n7,,\"切手,はがき\",通信費,2\n"));
    const QString looseOut = QDir(dir.path()).filePath(QStringLiteral("loose-out.tkd"));
    r = runCli({QStringLiteral("resave"), loose, looseOut});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(readWholeFile(looseOut).value_or(QByteArray()),
              *encodeCp932(QStringLiteral("1,1,電車代,旅費交通費,\r\n2,,\"切手,はがき\",通信費,2\r\n")));
}

TEST(CliLists, ResaveOfADamagedListWritesNothing)
{
    QTemporaryDir dir;
    const QString in = QDir(dir.path()).filePath(QStringLiteral("kokyaku.cld"));
    // A byte the reader cannot accept makes the list damaged. resave must then fail, report on
    // stderr and never create the output file.
    ASSERT_FALSE(writeFileAtomically(in, QByteArray("1,K1,\x81\r\n")));
    const QString out = QDir(dir.path()).filePath(QStringLiteral("out.cld"));
    const CliRun r = runCli({QStringLiteral("resave"), in, out});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.err.isEmpty());
    EXPECT_FALSE(QFile::exists(out));
}
