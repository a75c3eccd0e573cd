/*
 * Runs the command-line program through runCli and checks its exit code, stdout and stderr. init
 * must build a data root with its folders, the sample cash books and a settings file. settings
 * prints each settings line as a name, a tab and the value, and writes a missing file first. Every
 * failure must give a non-zero exit and exactly one line on stderr, and a blocked init must leave
 * the root untouched.
 */
#include "settings/CommonSettings.h"
#include "support/CliRunner.h"
#include "util/FileIo.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

using cashbook::test::CliRun;
using cashbook::test::runCli;

TEST(CliInit, SetsUpADataRootAsAFirstRunDoes)
{
    QTemporaryDir dir;
    // If init fails on the empty temporary root, its stderr is printed with the failure.
    const CliRun r = runCli({QStringLiteral("init"), QStringLiteral("--root"), dir.path()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char *f : {"BankBox", "ImageBox", "CashCode", "CashBox"})
        EXPECT_TRUE(QFileInfo(QDir(dir.path()).filePath(QString::fromLatin1(f))).isDir()) << f;
    // The sample cash books beside the program are installed.
    for (const char *f : {"一般用(A4タテ)月締.gsp", "法人用(A4ヨコ)年締.gsp"})
        EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("CashBox/") + QString::fromUtf8(f)))) << f;
    const CliRun s = runCli({QStringLiteral("settings"), QStringLiteral("--root"), dir.path()});
    ASSERT_EQ(s.exitCode, 0);
    // Splitting on newlines gives one name/value pair per settings line, in file order.
    const QStringList lines = s.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), kSettingsLineCount);
    EXPECT_EQ(lines[0], QStringLiteral("ymdWd\t76"));
    // After init, ComList differs from the default in the character at index 15, and PathName
    // points at the first sample book.
    EXPECT_EQ(lines[12], QStringLiteral("ComList\t010010000C0000100000201000000"));
    EXPECT_EQ(lines[14], QStringLiteral("PathName\t") + dir.path() + QStringLiteral("/CashBox/一般用(A4タテ)月締.gsp"));
    EXPECT_EQ(lines[21], QStringLiteral("BfileName[1]\t"));
    EXPECT_EQ(lines[103], QStringLiteral("kabuSzei\t 1.53150000000000E+0001"));
    EXPECT_EQ(lines.last(), QStringLiteral("PrintKamokuHeight\t800"));
}

// A plain file where a data folder belongs: the command stops with one line
// on stderr and leaves every entry of the root as it was, whether or not the
// root already holds settings.
TEST(CliInit, FileInAFoldersPlaceFailsAndTouchesNothing)
{
    struct Case { const char *name; const char *blocked; bool withSettings; };
    const Case cases[] = {
        {"CashBox, fresh root", "CashBox", false},
        {"CashBox, settings present", "CashBox", true},
        {"ImageBox, fresh root", "ImageBox", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QDir root(dir.path());
        auto put = [&](const QString &name, const QByteArray &bytes) {
            QFile f(root.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        const QString blocked = QString::fromLatin1(c.blocked);
        // The explicit size of 14 (12 text characters plus the NUL and the 0xFF byte) keeps the
        // embedded NUL in the file.
        put(blocked, QByteArray("plain file\r\n\x00\xff", 14));
        put(QStringLiteral("memo.txt"), "kept");
        if (c.withSettings)
            put(QStringLiteral("ZodeVod.ini"), "76\r\n");
        // Every entry's name and bytes are recorded before the run, so the later comparison
        // catches any entry that was created, removed or changed.
        QMap<QString, QByteArray> before;
        for (const QFileInfo &info : root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            before.insert(info.fileName(), readWholeFile(info.filePath()).value());

        const CliRun r = runCli({QStringLiteral("init"), QStringLiteral("--root"), dir.path()});
        EXPECT_NE(r.exitCode, 0);
        EXPECT_EQ(r.err, root.filePath(blocked)
                             + QStringLiteral(" はフォルダではなくファイルです。フォルダを作成できないため終了します。\n"));
        QMap<QString, QByteArray> after;
        for (const QFileInfo &info : root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            EXPECT_FALSE(info.isDir()) << info.fileName().toStdString();
            // value_or keeps an entry that cannot be read afterwards from aborting the test; it
            // shows up as a mismatch instead.
            after.insert(info.fileName(), readWholeFile(info.filePath()).value_or("<unreadable>"));
        }
        EXPECT_EQ(after, before);
    }
}

TEST(CliSettings, WritesAMissingFileFirst)
{
    QTemporaryDir dir;
    const CliRun s = runCli({QStringLiteral("settings"), QStringLiteral("--root"), dir.path()});
    ASSERT_EQ(s.exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("ZodeVod.ini"))));
    EXPECT_TRUE(s.out.startsWith(QStringLiteral("ymdWd\t76\n")));
}

TEST(CliErrors, OneLineOnStderrAndNonZeroExit)
{
    QTemporaryDir dir;
    QFile bad(QDir(dir.path()).filePath(QStringLiteral("ZodeVod.ini")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The second line is not a number, so reading this settings file reports an error.
    bad.write("76\r\nabc\r\n");
    bad.close();
    // Each case must fail the same way: a missing root for either command, a file with an
    // unreadable value, settings without --root, and an unknown command.
    const QList<QStringList> cases = {
        {QStringLiteral("init"), QStringLiteral("--root"), dir.filePath(QStringLiteral("missing"))},
        {QStringLiteral("settings"), QStringLiteral("--root"), dir.filePath(QStringLiteral("missing"))},
        {QStringLiteral("settings"), QStringLiteral("--root"), dir.path()}, // unreadable value
        {QStringLiteral("settings")},
        {QStringLiteral("nonsense")},
    };
    for (const QStringList &args : cases) {
        const CliRun r = runCli(args);
        EXPECT_NE(r.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString();
        // Counting newline characters checks that stderr holds exactly one line.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    }
}
