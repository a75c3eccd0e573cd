/*
 * Exercises the start-up path without a window: choosing the data root from an override, a
 * portable marker or the documents folder; naming a missing root or CashBox; the window-creation
 * sequence; and the first-run setup. The window-creation sequence refuses file arguments, creates
 * folders on a first run and reads the settings file. The first-run setup installs samples and
 * takes over an earlier data folder. Each test builds its own program and data folders in
 * temporary directories, and runWindowCreation reports through a sink that Messages records, so a
 * test checks both the returned StartupState and the exact texts shown. Several tests snapshot a
 * folder before and after to prove that a failing step leaves nothing behind.
 */
#include "startup/DataRoot.h"
#include "settings/DpiScale.h"
#include "startup/FirstRun.h"
#include "startup/StartupSequence.h"
#include "util/FileIo.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/TestStartup.h"

using namespace cashbook;

namespace {

// Creates any missing parent folders, then writes the content. A failed open ends only this helper
// through the fatal assertion: the test is marked failed, but the caller goes on.
void touch(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Collects every text sent to the start-up sink, in order, and ignores its kind. The sink captures
// this, so the Messages object must outlive every call that uses its sink.
struct Messages
{
    QStringList texts;
    StartupMessageSink sink()
    {
        return [this](const QString &m, MsgKind) { texts.append(m); };
    }
};

// Shortens test::startupInput so each test names only the program folder and the data root it runs
// against.
StartupInput inputFor(const QString &programDir, const QString &root)
{
    return test::startupInput(programDir, root);
}

} // namespace

// The scale is the DPI relative to 96 in ten-thousandths, so 144 gives 15000, 120 gives 12500 and
// 100 gives 10417. Scaled pixels round a half to the even neighbour: 41 at 1.5 is 61.5 and becomes
// 62, 43 gives 64.5 and becomes 64, and 76 at 100 DPI is about 79.17 and becomes 79.
TEST(DpiScale, RoundsHalfToEven)
{
    struct Case { int dpi; qint64 scale; int v; int scaled; };
    const Case cases[] = {
        {96, 10000, 41, 41}, {144, 15000, 41, 62}, {144, 15000, 43, 64}, // 61.5 → 62, 64.5 → 64
        {120, 12500, 90, 112},                                          // 112.5 → 112
        {100, 10417, 76, 79},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dpiScaleFor(c.dpi), c.scale);
        EXPECT_EQ(scaledPixels(c.scale, c.v), c.scaled) << c.dpi << " " << c.v;
    }
}

// With no override and no portable.txt, the root is a Cash7Kiv folder under Documents that must
// already exist. A portable.txt in the program folder makes the program folder itself the root,
// with no need for it to exist beforehand. An override wins over both and loses its trailing
// slash.
TEST(DataRoot, ChoosesOverridePortableOrDocuments)
{
    QTemporaryDir program;
    StartupEnvironment env{program.path(), QStringLiteral("/home/u/Documents"), QString()};
    EXPECT_EQ(chooseDataRoot(env).root, QStringLiteral("/home/u/Documents/Cash7Kiv"));
    EXPECT_TRUE(chooseDataRoot(env).mustExist);
    touch(QDir(program.path()).filePath(QStringLiteral("portable.txt")));
    EXPECT_EQ(chooseDataRoot(env).root, program.path());
    EXPECT_FALSE(chooseDataRoot(env).mustExist);
    env.rootOverride = QStringLiteral("/t/root/");
    EXPECT_EQ(chooseDataRoot(env).root, QStringLiteral("/t/root"));
}

// The message names the first thing missing: the root itself, then its CashBox once the root
// exists. It is empty when both are present.
TEST(DataRoot, MissingRootOrCashBoxIsNamed)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("Cash7Kiv"));
    EXPECT_EQ(missingRootMessage(root),
              root + QStringLiteral(" が見つかりません。\rWindowsごみ箱内の探索、またはエクスプローラーでフォルダを捜して下さい。"));
    QDir().mkpath(root);
    EXPECT_EQ(missingRootMessage(root),
              root + QStringLiteral("/CashBox が見つかりません。\rWindowsごみ箱内の探索、またはエクスプローラーでフォルダを捜して下さい。"));
    QDir().mkpath(root + QStringLiteral("/CashBox"));
    EXPECT_TRUE(missingRootMessage(root).isEmpty());
}

// A file argument stops the start with exactly one message, before the data root is ever created.
TEST(StartupSequence, ArgumentsAreRefusedAndNothingIsTouched)
{
    QTemporaryDir program, data;
    StartupInput in = inputFor(program.path(), data.filePath(QStringLiteral("root")));
    in.arguments = {QStringLiteral("a.gsp")};
    Messages m;
    ComSettings c;
    const StartupState st = runWindowCreation(in, c, m.sink());
    EXPECT_TRUE(st.startFailed);
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("データファイルからは起動できません。")});
    EXPECT_FALSE(QFileInfo::exists(data.filePath(QStringLiteral("root"))));
}

// Without instDmy.txt in the program folder, a missing root stops the start. With it, the same
// call creates the root, every data folder and ZodeVod.ini, and reports both a version update and
// a new setup without any message.
TEST(StartupSequence, MissingRootStopsUnlessFirstRun)
{
    QTemporaryDir program, data;
    const QString root = data.filePath(QStringLiteral("root"));
    Messages m;
    ComSettings c;
    EXPECT_TRUE(runWindowCreation(inputFor(program.path(), root), c, m.sink()).startFailed);
    ASSERT_EQ(m.texts.size(), 1);
    EXPECT_TRUE(m.texts[0].contains(QStringLiteral(" が見つかりません。")));

    // With the first-run marker the root and its folders are created.
    touch(QDir(program.path()).filePath(QStringLiteral("instDmy.txt")), "3.03\n");
    m.texts.clear();
    // m.texts was cleared just before, so only this run's messages are checked; the later runs
    // below are not checked for messages at all.
    const StartupState st = runWindowCreation(inputFor(program.path(), root), c, m.sink());
    EXPECT_FALSE(st.startFailed);
    EXPECT_TRUE(st.versionUpdate);
    EXPECT_TRUE(st.newSetup);
    EXPECT_TRUE(m.texts.isEmpty()) << m.texts.join(QLatin1Char('|')).toStdString();
    for (const QString &f : dataFolderNames())
        EXPECT_TRUE(QFileInfo(QDir(root).filePath(f)).isDir()) << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(root).filePath(QStringLiteral("ZodeVod.ini"))));

    // Once the marker is recorded as taken the next start is a normal one.
    ASSERT_TRUE(recordMarkerTaken(root, st.markerText));
    const StartupState again = runWindowCreation(inputFor(program.path(), root), c, m.sink());
    EXPECT_FALSE(again.versionUpdate);
    // A marker of a new version is a version-up.
    touch(QDir(program.path()).filePath(QStringLiteral("instDmy.txt")), "3.04\n");
    EXPECT_TRUE(runWindowCreation(inputFor(program.path(), root), c, m.sink()).versionUpdate);
}

// Both settings files keep the era 平成. With year 1988 the reading corrects it to 令和 and no message
// appears. With year 1989 the start still succeeds but shows exactly the one new-era reminder.
TEST(StartupSequence, NewEraReminderWhileStillHeisei)
{
    QTemporaryDir program, data;
    const QString root = data.path();
    QDir().mkpath(root + QStringLiteral("/CashBox"));
    ComSettings c = ComSettings::defaults({root, QStringLiteral("IPAGothic"), 10, 10000});
    c.jpNengou = QStringLiteral("平成");
    c.jpSeireki = 1988;  // read back as 令和 and 2018 by the correction
    ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);
    Messages m;
    ComSettings read;
    EXPECT_FALSE(runWindowCreation(inputFor(program.path(), root), read, m.sink()).startFailed);
    EXPECT_EQ(read.jpNengou, QStringLiteral("令和"));
    EXPECT_TRUE(m.texts.isEmpty());

    c.jpSeireki = 1989;
    ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);
    EXPECT_FALSE(runWindowCreation(inputFor(program.path(), root), read, m.sink()).startFailed);
    EXPECT_EQ(m.texts, QStringList{QStringLiteral("新元号が始まりました。「設定．．．詳細設定」で和暦元号を書き換えて下さい。")});
}

// Only the first 12 lines the writer would produce are written. ymdWd, set to 120, is read back
// from them, while every later field comes out as a default rather than empty, even though the
// record starts default-constructed.
TEST(StartupSequence, ShortSettingsFileLeavesDefaultsInTheMissingFields)
{
    QTemporaryDir program, data;
    const QString root = data.path();
    QDir().mkpath(root + QStringLiteral("/CashBox"));
    const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
    ComSettings written = ComSettings::defaults(ctx);
    written.ymdWd = 120;
    // writeCp932Lines returns an optional error, so an empty optional means the lines were
    // written.
    ASSERT_FALSE(writeCp932Lines(QDir(root).filePath(QStringLiteral("ZodeVod.ini")),
                                 settingsFileLines(written).mid(0, 12)).has_value());
    Messages m;
    ComSettings read; // as the program-wide record is before the first read
    const StartupState st = runWindowCreation(inputFor(program.path(), root), read, m.sink());
    EXPECT_FALSE(st.startFailed);
    EXPECT_EQ(read.ymdWd, 120);
    EXPECT_EQ(read.ComList, QString::fromLatin1(kDefaultComList));
    EXPECT_EQ(read.FoName, QStringLiteral("IPAGothic"));
    EXPECT_EQ(read.kamokuWidth, 412);
    EXPECT_EQ(read.UserColor[0], QStringLiteral("ColorA=FFFFFF"));
}

// The samples are installed by a policy that differs per file. In this call, the existing general
// sample and the account list keep their own content, while the corporate sample is overwritten.
// The image goes to ImageBox and Readme.txt to the root. The final count shows all five sources
// still in the samples folder, so the files were copied, not moved.
TEST(FirstRun, InstallsSamplesByPolicyAndNeverTouchesTheProgramFolder)
{
    QTemporaryDir program, data;
    const QString samples = QDir(program.path()).filePath(QStringLiteral("samples"));
    touch(samples + QStringLiteral("/一般用(A4タテ)月締.gsp"), "new");
    touch(samples + QStringLiteral("/法人用(A4ヨコ)年締.gsp"), "new");
    touch(samples + QStringLiteral("/kamoku3.kmd"), "new");
    touch(samples + QStringLiteral("/dalvoSample1.jpg"), "new");
    touch(samples + QStringLiteral("/Readme.txt"), "new");
    const QString root = data.path();
    touch(root + QStringLiteral("/CashBox/一般用(A4タテ)月締.gsp"), "mine");
    touch(root + QStringLiteral("/CashBox/法人用(A4ヨコ)年締.gsp"), "mine");
    touch(root + QStringLiteral("/CashCode/kamoku3.kmd"), "mine");

    const SampleInstallReport r = installSampleFiles(samples, root, false);
    auto content = [](const QString &p) { return *readWholeFile(p); };
    EXPECT_EQ(content(root + QStringLiteral("/CashBox/一般用(A4タテ)月締.gsp")), QByteArray("mine")); // kept
    EXPECT_EQ(content(root + QStringLiteral("/CashBox/法人用(A4ヨコ)年締.gsp")), QByteArray("new"));  // overwritten
    EXPECT_EQ(content(root + QStringLiteral("/CashCode/kamoku3.kmd")), QByteArray("mine"));
    EXPECT_EQ(content(root + QStringLiteral("/ImageBox/dalvoSample1.jpg")), QByteArray("new"));
    EXPECT_EQ(content(root + QStringLiteral("/Readme.txt")), QByteArray("new"));
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_EQ(QDir(samples).entryList(QDir::Files).size(), 5);
}

// Choice 2 selects the corporate sample. The settings then point the ledger, account list and
// description list into the new root, and the window is stored as maximised. A CellList.ini lying
// at the root is moved into CashBox.
TEST(FirstRun, NewSetupRemembersTheChosenSample)
{
    QTemporaryDir data;
    const QString root = data.path();
    const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
    ComSettings c = ComSettings::defaults(ctx);
    FirstRunInput in;
    in.versionUpdate = true;
    in.newSetup = true;
    in.choice = 2;
    in.root = root;
    touch(root + QStringLiteral("/CellList.ini"), "cols");
    const FirstRunOutcome out = runFirstRunSetup(c, SettingsFile(root), ctx, in);
    EXPECT_TRUE(out.newSetup);
    EXPECT_EQ(out.saveName, QStringLiteral("法人用(A4ヨコ)年締.gsp"));
    EXPECT_EQ(out.sampleClosing, u'0');
    EXPECT_EQ(c.PathName, root + QStringLiteral("/CashBox/法人用(A4ヨコ)年締.gsp"));
    EXPECT_EQ(c.KamokuName, root + QStringLiteral("/CashCode/kamoku3.kmd"));
    EXPECT_EQ(c.TekiyouName, root + QStringLiteral("/CashCode/tekiyou.tkd"));
    EXPECT_EQ(c.saveYear, QStringLiteral("22"));
    EXPECT_EQ(c.comFlag(ComFlag::WindowMaximised), u'1');
    // The loose column file moved into CashBox.
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/CellList.ini")));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/CashBox/CellList.ini")));

    // Without the marker nothing happens.
    ComSettings untouched = ComSettings::defaults(ctx);
    FirstRunInput none;
    none.root = root;
    EXPECT_FALSE(runFirstRunSetup(untouched, SettingsFile(root), ctx, none).failed());
    EXPECT_TRUE(untouched.PathName.isEmpty());
}

// earlierDataFolder finds the older cashKiv folder beside Cash7Kiv. Taking it over copies its
// ledger into the new root, rewrites the ledger path to match, and turns the run from a new setup
// into a takeover. It also leaves copyend.txt in the old folder, so a second takeover reports
// AlreadyTaken.
TEST(FirstRun, EarlierDataFolderIsTakenOverOnce)
{
    QTemporaryDir data;
    const QString root = data.filePath(QStringLiteral("Cash7Kiv"));
    const QString old = data.filePath(QStringLiteral("cashKiv"));
    QDir().mkpath(root);
    const SettingsContext oldCtx{old, QStringLiteral("IPAGothic"), 10, 10000};
    ComSettings oldSettings = ComSettings::defaults(oldCtx);
    oldSettings.PathName = old + QStringLiteral("/CashBox/帳簿.gsp");
    QDir().mkpath(old);
    ASSERT_EQ(SettingsFile(old).write(oldSettings), SettingsFile::WriteOutcome::Written);
    touch(old + QStringLiteral("/CashBox/帳簿.gsp"), "ledger");

    EXPECT_EQ(earlierDataFolder(root), old);
    const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
    ComSettings c = ComSettings::defaults(ctx);
    FirstRunInput in;
    in.versionUpdate = in.newSetup = true;
    in.root = root;
    const FirstRunOutcome out = runFirstRunSetup(c, SettingsFile(root), ctx, in);
    EXPECT_TRUE(out.oldDataTaken);
    EXPECT_FALSE(out.newSetup);
    EXPECT_EQ(c.PathName, root + QStringLiteral("/CashBox/帳簿.gsp"));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/CashBox/帳簿.gsp")));
    EXPECT_TRUE(QFileInfo::exists(old + QStringLiteral("/copyend.txt")));
    EXPECT_EQ(takeOverEarlierData(root), EarlierDataResult::AlreadyTaken);
}

namespace {

// The names of a folder's entries with their bytes (folders as "<dir>").
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    const QDir dir(folder);
    // Hidden entries are included so a stray settings or marker file is noticed. Only the top
    // level is read, so a subfolder compares by its name alone.
    for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        entries.insert(info.fileName(), info.isDir() ? QByteArray("<dir>") : readWholeFile(info.filePath()).value());
    return entries;
}

} // namespace

// Each data folder name is tried in turn with a file at its place. The failure names that file and
// lists nothing as created, and the folder stays exactly as before, so every place is checked
// before any folder is made.
TEST(DataRoot, AFileInAFoldersPlaceStopsTheCreationBeforeAnyFolderIsMade)
{
    for (const QString &name : dataFolderNames()) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        const QString blocked = QDir(dir.path()).filePath(name);
        touch(blocked, "not a folder");
        const auto before = snapshot(dir.path());
        const FolderCreation r = createDataFolders(dir.path());
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.failedPath, blocked);
        EXPECT_EQ(r.message, blocked + QStringLiteral(" はフォルダではなくファイルです。フォルダを作成できないため終了します。"));
        EXPECT_TRUE(r.created.isEmpty());
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// On a first run the same blocked CashBox stops the sequence. The failure text is both returned in
// the state and sent once to the sink, and no local root is kept.
TEST(StartupSequence, FirstRunWithAFileInAFoldersPlaceStopsBeforeTheSettings)
{
    QTemporaryDir program, data;
    touch(QDir(program.path()).filePath(QStringLiteral("instDmy.txt")), "3.03\n");
    const QString root = data.path();
    touch(root + QStringLiteral("/CashBox"), "mine");
    const auto before = snapshot(root);
    Messages m;
    ComSettings c;
    const StartupState st = runWindowCreation(inputFor(program.path(), root), c, m.sink());
    EXPECT_TRUE(st.versionUpdate);
    EXPECT_TRUE(st.startFailed);
    const QString expected = root + QStringLiteral("/CashBox はフォルダではなくファイルです。フォルダを作成できないため終了します。");
    EXPECT_EQ(st.failure, expected);
    EXPECT_EQ(m.texts, QStringList{expected});
    EXPECT_TRUE(st.localRoot.isEmpty()); // no settings file to write to
    EXPECT_EQ(snapshot(root), before);   // no ZodeVod.ini, no folders
}

// A file where CashCode belongs fails the whole setup. The failure is returned rather than sent as
// a message, the settings stay as they were and are not marked changed, and neither the samples
// nor CellList.ini reach their places.
TEST(FirstRun, AFileInAFoldersPlaceFailsTheSetUpAndLeavesEverything)
{
    QTemporaryDir program, data;
    const QString samples = QDir(program.path()).filePath(QStringLiteral("samples"));
    touch(samples + QStringLiteral("/一般用(A4タテ)月締.gsp"), "new");
    touch(samples + QStringLiteral("/kamoku3.kmd"), "new");
    const QString root = data.path();
    touch(root + QStringLiteral("/CashCode"), "mine");
    touch(root + QStringLiteral("/CellList.ini"), "cols");
    const auto before = snapshot(root);
    const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
    ComSettings c = ComSettings::defaults(ctx);
    const ComSettings untouched = c;
    FirstRunInput in;
    in.versionUpdate = in.newSetup = true;
    in.root = root;
    in.sampleDir = samples;
    const FirstRunOutcome out = runFirstRunSetup(c, SettingsFile(root), ctx, in);
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(out.failure, root + QStringLiteral("/CashCode はフォルダではなくファイルです。フォルダを作成できないため終了します。"));
    EXPECT_TRUE(out.messages.isEmpty());
    EXPECT_FALSE(c.changed);
    EXPECT_TRUE(c.PathName.isEmpty());
    EXPECT_EQ(c.KamokuName, untouched.KamokuName);
    EXPECT_EQ(c.saveYear, untouched.saveYear);
    EXPECT_EQ(snapshot(root), before);
}
