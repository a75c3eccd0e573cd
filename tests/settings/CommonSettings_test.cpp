/*
 * Checks the settings record against its text file. The default record and file are compared with
 * a fixed list of lines, and other records are written, read back and compared through
 * settingsFileLines. Most tests build a record with ComSettings::defaults from a SettingsContext,
 * change a few fields or raw lines, and hand it to SettingsFile for write, read or
 * resetToDefaults. They then check the fields, the bytes on disk and the outcome or message.
 * Damaged, short and mis-encoded files are made by editing the line list or by writing bytes
 * straight into the settings file in a temporary folder.
 */
#include "settings/CommonSettings.h"
#include "util/FileIo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Builds the context that every read and every default needs. A dpiScale of 10000 gives the 96 DPI
// defaults, and other values scale the default widths, as 15000 does for 144 DPI in the scaling
// test.
SettingsContext context(const QString &root, qint64 dpiScale = 10000)
{
    SettingsContext ctx;
    ctx.root = root;
    ctx.windowFontName = QStringLiteral("IPAGothic");
    ctx.windowFontSize = 10;
    ctx.dpiScale = dpiScale;
    return ctx;
}

// The default file at 96 DPI for the data root /r, line by line.
QStringList goldenDefaultLines()
{
    // Each entry is one line of the file, in file order. The whole list must hold exactly
    // kSettingsLineCount entries, which the first test asserts before it compares anything.
    QStringList l = {"76", "91", "210", "90", "90", "90", "1", "276", "41", "41", "3", "11",
                     "010010000C0000000000201000000", "00000000000000000000000000000",
                     "", "/r/CashBox", "/r/CashCode", "", "", "", "普通預金", "", "", "", "",
                     "24", "IPAGothic", "10", "0", "0", "20", "", "/r/BankBox", "", "", "", "",
                     "現金", "現金出納帳より", "現金", "現金出納帳へ", "0", "0", "1", "0", "15", "41", "41",
                     "IPAGothic", "91", "", "-1", "-1", "0", "0"};
    // Sixteen colour lines, ColorA through ColorP, each with the value FFFFFF.
    for (char c = 'A'; c <= 'P'; ++c)
        l.append(QStringLiteral("Color%1=FFFFFF").arg(QLatin1Char(c)));
    l += QStringList{"16297130", "令和", "2018", "0", "0", "0", "0", "0", "0", "0", "0", "91",
                     "111", "現金", "", "", "0", "0", QString::fromUtf8(kNoAdministratorName), "/r", "", "",
                     "0", "0", "0", "0", "10", "1", "00.00.00", "00.00.00", "12", "20190501",
                     " 1.53150000000000E+0001", " 5.00000000000000E+0000", "412", "524",
                     "1", "1", "980", "800", "980", "800", "1", "1", "980", "800"};
    return l;
}

QString settingsPath(const QTemporaryDir &dir) { return dir.filePath(QStringLiteral("ZodeVod.ini")); }

void writeLines(const QString &path, const QStringList &lines)
{
    // ASSERT_FALSE only returns from this helper, so a failed write marks the test as failed but
    // the calling test keeps running.
    ASSERT_FALSE(writeCp932Lines(path, lines).has_value());
}

} // namespace

TEST(CommonSettings, DefaultFileHasGoldenBytes)
{
    const QStringList golden = goldenDefaultLines();
    ASSERT_EQ(golden.size(), kSettingsLineCount);
    const ComSettings c = ComSettings::defaults(context(QStringLiteral("/r")));
    EXPECT_EQ(settingsFileLines(c), golden);

    QTemporaryDir dir;
    ComSettings read;
    // Reading from an empty folder creates the file from the defaults, reports created and returns
    // no error.
    const SettingsReadResult r = SettingsFile(dir.path()).read(read, context(QStringLiteral("/r")));
    EXPECT_TRUE(r.created);
    EXPECT_FALSE(r.error.has_value());
    const QByteArray bytes = *readWholeFile(settingsPath(dir));
    // The file must equal the golden lines encoded in the code page, with every line ending in
    // CRLF, the last one included.
    EXPECT_EQ(bytes, *encodeCp932(golden.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    EXPECT_TRUE(bytes.endsWith("800\r\n"));
}

TEST(CommonSettings, DefaultsScaleWithTheDisplay)
{
    // 144 DPI: dpiScale 15000; 41 × 1.5 = 61.5 rounds to the even 62.
    const ComSettings c = ComSettings::defaults(context(QStringLiteral("/r"), 15000));
    // At scale 1.5 these values are exact: 76 × 1.5 = 114 and 980 × 1.5 = 1470. The kcodeWd case
    // is the one that shows how a half is rounded.
    EXPECT_EQ(c.ymdWd, 114);
    EXPECT_EQ(c.kcodeWd, 62);
    EXPECT_EQ(c.PrintFormWidth, 1470);
}

TEST(CommonSettings, RoundTripKeepsEveryField)
{
    QTemporaryDir dir;
    ComSettings c = ComSettings::defaults(context(dir.path()));
    c.PathName = QStringLiteral("/r/CashBox/現金出納帳.gsp");
    c.kabuSzei = Amount::fromRaw(204200);
    c.BfileName[3] = QStringLiteral("～－");
    // A negative teikaWd of -7 must come back unchanged, so the read does not correct this field.
    c.teikaWd = -7;
    c.ComList = QStringLiteral("110010000C00000000002010000001"); // 30 characters are kept
    // Written is returned only when the file was stored. The comparison then runs on whole line
    // lists, so any field that fails to round-trip shows up.
    ASSERT_EQ(SettingsFile(dir.path()).write(c), SettingsFile::WriteOutcome::Written);
    ComSettings back;
    const SettingsReadResult r = SettingsFile(dir.path()).read(back, context(dir.path()));
    EXPECT_FALSE(r.error.has_value());
    EXPECT_EQ(settingsFileLines(back), settingsFileLines(c));
}

TEST(CommonSettings, ReadCorrections)
{
    // line is the 1-based line number in the file, value is the raw text put on that line, field
    // is the name reported by settingsFields, and expected is that field's text after the read.
    struct Case { int line; const char *value; const char *field; const char *expected; };
    const Case cases[] = {
        {74, "1988", "jpNengou", "令和"},
        {74, "1988", "jpSeireki", "2018"},
        {46, "3", "hintTime", "15"},
        {46, "5", "hintTime", "5"},
        {116, "50", "PrintKamokuLeft", "50"},
        {110, "50", "PrintFormLeft", "50"},
        {110, "50", "PrintFormWidth", "980"},
        {110, "50", "PrintFormHeight", "800"},
        {112, "99", "LayoutFormHeight", "800"},
        {106, "49", "kamokuHeight", "524"},
        {12, "0", "foSizeJDL", "11"},
        {11, "0", "gKouzaCount", "50"},
        {98, "0", "szType", "1"},
        {100, "", "MatrixYmd2", "00.00.00"},
        {102, "0", "foSize773", "12"},
        {103, "0", "jpToday", "20190501"},
        {104, "0", "kabuJzei", " 5.00000000000000E+0000"},
        {104, "15.5", "kabuSzei", " 1.55000000000000E+0001"},
        {13, "1", "ComList", "110010000C0000000000201000000"},     // short: defaults fill the rest
        {14, "0123", "ShowList", "01230000000000000000000000000"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ComSettings base = ComSettings::defaults(context(dir.path()));
        // The base record moves four fields off their defaults, so an expected value such as
        // szType 1 instead of the base 2, or kabuJzei 5 instead of the base 3, can only come from
        // the read's correction.
        base.szType = 2;
        base.MatrixYmd2 = QStringLiteral("05.01.01");
        base.kabuJzei = Amount::fromUnits(3);
        base.kamokuHeight = 600;
        QStringList lines = settingsFileLines(base);
        lines[c.line - 1] = QString::fromUtf8(c.value);
        writeLines(settingsPath(dir), lines);
        ComSettings read;
        const SettingsReadResult r = SettingsFile(dir.path()).read(read, context(dir.path()));
        EXPECT_FALSE(r.error.has_value());
        QString got;
        // The field is found by name in the name/value list. A name that is not there leaves got
        // empty, and the check then fails.
        for (const SettingsField &f : settingsFields(read)) {
            if (f.name == QLatin1String(c.field))
                got = f.value;
        }
        EXPECT_EQ(got, QString::fromUtf8(c.expected)) << "line " << c.line << " = " << c.value;
    }
}

TEST(CommonSettings, EarlierVersionSkipsTheObsoleteLine)
{
    QTemporaryDir dir;
    ComSettings base = ComSettings::defaults(context(dir.path()));
    // gVersion 120 stands for the earlier layout, which carries one extra line. The read must drop
    // that line so every later line, up to PrintKamokuHeight at the very end, lands in its own
    // field.
    base.gVersion = 120;
    base.PathName = QStringLiteral("/old/帳簿.gsp");
    base.PrintKamokuHeight = 777;
    QStringList lines = settingsFileLines(base);
    lines.insert(12, QStringLiteral(" 1.00000000000000E+0000"));
    writeLines(settingsPath(dir), lines);
    ComSettings read;
    EXPECT_FALSE(SettingsFile(dir.path()).read(read, context(dir.path())).error.has_value());
    EXPECT_EQ(read.gVersion, 120);
    EXPECT_EQ(read.ComList, QString::fromLatin1(kDefaultComList));
    EXPECT_EQ(read.PathName, QStringLiteral("/old/帳簿.gsp"));
    EXPECT_EQ(read.PrintKamokuHeight, 777);
}

TEST(CommonSettings, DamagedFileKeepsWhatCouldBeRead)
{
    QTemporaryDir dir;
    ComSettings base = ComSettings::defaults(context(dir.path()));
    base.PathName = QStringLiteral("/x/帳簿.gsp");
    base.bakTime = 99;
    base.pUserName = QStringLiteral("株式会社テスト");
    base.jpToday = 20300101;
    QStringList lines = settingsFileLines(base);
    lines[30] = QStringLiteral("not a number"); // line 31: bakTime
    writeLines(settingsPath(dir), lines);
    // read starts from the defaults, and its pUserName from a different value. This shows which
    // fields the damaged file overwrote: bakTime stays at the default 20, while pUserName takes
    // the file's value.
    ComSettings read = ComSettings::defaults(context(dir.path()));
    read.pUserName = QStringLiteral("前の値");
    const SettingsReadResult r = SettingsFile(dir.path()).read(read, context(dir.path()));
    ASSERT_TRUE(r.error.has_value());
    // The error is the fixed message for a file that cannot be opened, with the file name placed
    // between the corner brackets.
    EXPECT_TRUE(r.error->startsWith(QStringLiteral("重大エラー！　コマンドファイル「")));
    EXPECT_TRUE(r.error->contains(QStringLiteral("」がオープンできません。\r〔ファイル．．．インストール時に戻す〕を行って下さい。")));
    EXPECT_EQ(read.PathName, QStringLiteral("/x/帳簿.gsp"));        // read before the bad line
    EXPECT_EQ(read.bakTime, 20);                                     // the bad line: previous value
    EXPECT_EQ(read.pUserName, QStringLiteral("株式会社テスト"));      // every line after it is still read
    EXPECT_EQ(read.jpToday, 20300101);

    // A short file: the missing lines keep their values, no crash, no message.
    writeLines(settingsPath(dir), settingsFileLines(base).mid(0, 20));
    // Only the first 20 lines exist, so jpToday, which lies far beyond them, keeps its default
    // 20190501 and no error is returned.
    ComSettings shortRead = ComSettings::defaults(context(dir.path()));
    EXPECT_FALSE(SettingsFile(dir.path()).read(shortRead, context(dir.path())).error.has_value());
    EXPECT_EQ(shortRead.PathName, base.PathName);
    EXPECT_EQ(shortRead.jpToday, 20190501);

    // Bytes that are not in the code page: reported; that line's field keeps its
    // value, the other lines are read.
    QFile f(settingsPath(dir));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("77\r\n\x81\r\n300\r\n");
    f.close();
    ComSettings bad = ComSettings::defaults(context(dir.path()));
    EXPECT_TRUE(SettingsFile(dir.path()).read(bad, context(dir.path())).error.has_value());
    EXPECT_EQ(bad.ymdWd, 77);
    EXPECT_EQ(bad.kamokuWd, 91);
    EXPECT_EQ(bad.tekiyouWd, 300);

    // A string line with a damaged byte never brings a character into the
    // record that could not be written back.
    QStringList withBadName = settingsFileLines(base);
    QByteArray damaged = encodeCp932(joinLinesCrLf(withBadName)).value();
    // Changing /x/ in the PathName line damages only that line. The field keeps its previous
    // value, and the later write must succeed, which shows that no unencodable character was
    // stored.
    damaged.replace(QByteArray("/x/"), QByteArray("/\x81/"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(damaged);
    f.close();
    ComSettings badName = ComSettings::defaults(context(dir.path()));
    badName.PathName = QStringLiteral("前の値");
    EXPECT_TRUE(SettingsFile(dir.path()).read(badName, context(dir.path())).error.has_value());
    EXPECT_EQ(badName.PathName, QStringLiteral("前の値"));
    EXPECT_EQ(badName.pUserName, QStringLiteral("株式会社テスト"));
    EXPECT_EQ(SettingsFile(dir.path()).write(badName), SettingsFile::WriteOutcome::Written);
}

TEST(CommonSettings, WriteIsRefusedWhileABackupIsOpen)
{
    QTemporaryDir dir;
    // A PathName ending in .gs~ or .old makes the write refuse. No file is created, and the
    // changed mark stays set.
    for (const char *path : {"/r/CashBox/a.gs~", "/r/CashBox/a.old"}) {
        ComSettings c = ComSettings::defaults(context(dir.path()));
        c.PathName = QString::fromUtf8(path);
        c.changed = true;
        EXPECT_EQ(SettingsFile(dir.path()).write(c), SettingsFile::WriteOutcome::RefusedBackupOpen);
        EXPECT_FALSE(QFile::exists(settingsPath(dir)));
        EXPECT_TRUE(c.changed);
    }
}

TEST(CommonSettings, WriteFailureIsReportedAndKeepsTheChangedMark)
{
    ComSettings c = ComSettings::defaults(context(QStringLiteral("/r")));
    c.changed = true;
    QString why;
    // A folder that does not exist makes the write fail. The reason is put into why, and changed
    // stays true.
    EXPECT_EQ(SettingsFile(QStringLiteral("/nonexistent/folder")).write(c, &why), SettingsFile::WriteOutcome::Failed);
    EXPECT_TRUE(why.contains(QStringLiteral("」が書き込みできません。")));
    EXPECT_TRUE(c.changed);

    // A character the code page cannot hold fails the write, never turns into "?".
    QTemporaryDir dir;
    // pUserName gets a character outside the code page. The write fails before any settings file
    // appears in the fresh folder.
    c.pUserName = QString::fromUtf8("\xf0\x9f\x98\x80");
    EXPECT_EQ(SettingsFile(dir.path()).write(c, &why), SettingsFile::WriteOutcome::Failed);
    EXPECT_FALSE(QFile::exists(settingsPath(dir)));
}

TEST(CommonSettings, ChangedRecordIsWrittenBeforeReading)
{
    QTemporaryDir dir;
    ComSettings c = ComSettings::defaults(context(dir.path()));
    ASSERT_EQ(SettingsFile(dir.path()).write(c), SettingsFile::WriteOutcome::Written);
    c.pUserName = QStringLiteral("株式会社テスト");
    c.changed = true;
    (void)SettingsFile(dir.path()).read(c, context(dir.path()));
    EXPECT_EQ(c.pUserName, QStringLiteral("株式会社テスト"));
    EXPECT_FALSE(c.changed);
}

TEST(CommonSettings, ResetToDefaultsKeepsTheNamedValues)
{
    QTemporaryDir dir;
    const SettingsContext ctx = context(dir.path());
    ComSettings c = ComSettings::defaults(ctx);
    c.PathName = QStringLiteral("/r/CashBox/帳簿.gsp");
    c.BankPathName = QStringLiteral("/r/BankBox/銀行.csv");
    c.KamokuName = QStringLiteral("/r/CashCode/k.kmd");
    c.TekiyouName = QStringLiteral("/r/CashCode/t.tkd");
    c.pUserName = QStringLiteral("株式会社テスト");
    c.pSectCode = QStringLiteral("12");
    c.pSectionName = QStringLiteral("営業部");
    // The four paths, the three p fields and the PrintTested flag are the values expected to
    // survive the reset. Everything set below must return to its default.
    c.setShowFlag(ShowFlag::PrintTested, u'1');
    // Not kept: reset to their defaults.
    c.pUserCode = QStringLiteral("999");
    c.bakTime = 300;
    c.setComFlag(ComFlag::BackupOnSave, u'0');
    c.setShowFlag(ShowFlag::StartGuide, u'2');
    c.FoName = QStringLiteral("壊れた");
    ASSERT_EQ(SettingsFile(dir.path()).write(c), SettingsFile::WriteOutcome::Written);
    c.changed = true; // a pending change must not be written over the defaults

    // The values to keep are taken from c and passed in together with c. A true ok with no
    // messages means the file was replaced without a problem.
    const SettingsResetResult r = SettingsFile(dir.path()).resetToDefaults(c, ctx, KeptSettings::from(c));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.messages.isEmpty()) << r.messages.join(u'|').toStdString();

    ComSettings expected = ComSettings::defaults(ctx);
    expected.PathName = QStringLiteral("/r/CashBox/帳簿.gsp");
    expected.BankPathName = QStringLiteral("/r/BankBox/銀行.csv");
    expected.KamokuName = QStringLiteral("/r/CashCode/k.kmd");
    expected.TekiyouName = QStringLiteral("/r/CashCode/t.tkd");
    expected.pUserName = QStringLiteral("株式会社テスト");
    expected.pSectCode = QStringLiteral("12");
    expected.pSectionName = QStringLiteral("営業部");
    expected.setShowFlag(ShowFlag::PrintTested, u'1');
    // c itself now holds the defaults plus the kept values, line for line.
    EXPECT_EQ(settingsFileLines(c), settingsFileLines(expected));
    // The file holds the same: the kept values are stored at once.
    ComSettings reread = ComSettings::defaults(ctx);
    EXPECT_FALSE(SettingsFile(dir.path()).read(reread, ctx).error.has_value());
    EXPECT_EQ(settingsFileLines(reread), settingsFileLines(expected));
}

TEST(CommonSettings, ResetStopsWhenTheFileCannotBeDeleted)
{
    QTemporaryDir dir;
    const SettingsContext ctx = context(dir.path());
    // A folder in the file's place cannot be removed as a file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ZodeVod.ini")));
    ComSettings c = ComSettings::defaults(ctx);
    c.bakTime = 300;
    // The deletion fails, so the reset stops with exactly one message that names the file with
    // native separators. c still has bakTime 300.
    const SettingsResetResult r = SettingsFile(dir.path()).resetToDefaults(c, ctx, KeptSettings::from(c));
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_EQ(r.messages[0], QDir::toNativeSeparators(settingsPath(dir))
                                 + QStringLiteral("の削除に失敗しました。エクスプローラで削除して下さい。"));
    EXPECT_EQ(c.bakTime, 300);
}

TEST(CommonSettings, ResetMessages)
{
    // columns is the ledger's column count. For the cash ledger, 10 gives the one-line
    // confirmation, while 11 adds a second line warning that added columns are removed.
    struct Case { SettingsResetKind kind; int columns; const char *unsaved; const char *confirm; const char *done; };
    const Case cases[] = {
        {SettingsResetKind::System, 20, "保存してから【システムファイルの初期化】を行って下さい。",
         "システムファイルを初期化します。この機能はＰＣ異常の場合にご利用下さい。",
         "システムファイルを初期化しました。一旦、終了します。"},
        {SettingsResetKind::CashLedger, 10, "保存してから【初期設定に戻す】を行って下さい。",
         "現金出納帳を初期設定に戻してよろしいですか？", "初期設定に戻りました。一旦、終了します。"},
        {SettingsResetKind::CashLedger, 11, "保存してから【初期設定に戻す】を行って下さい。",
         "現金出納帳を初期設定に戻してよろしいですか？\r表に追加された列は消えます。",
         "初期設定に戻りました。一旦、終了します。"},
        {SettingsResetKind::DepositLedger, 12, "保存してから【初期設定に戻す】を行って下さい。",
         "預金出納帳を初期設定に戻してよろしいですか？\r表に追加された列は消えます。",
         "初期設定に戻りました。一旦、終了します。"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(settingsResetUnsavedMessage(c.kind), QString::fromUtf8(c.unsaved));
        EXPECT_EQ(settingsResetConfirmation(c.kind, c.columns), QString::fromUtf8(c.confirm));
        EXPECT_EQ(settingsResetDoneMessage(c.kind), QString::fromUtf8(c.done));
    }
}
