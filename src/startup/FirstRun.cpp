/*
 * Performs the first-run set-up after a version update. It makes the data folders, takes over the
 * earlier edition's data folder once, copies the delivered samples into the data root, and fills
 * in the settings paths. runFirstRunSetup drives these steps in that order. takeOverEarlierData
 * and installSampleFiles both copy through copyReplacing, so each target is first written under a
 * .part name. The sample choice table is shared with the install dialog, whose checked index picks
 * the save name, closing type and date style.
 */
#include "startup/FirstRun.h"

#include "startup/DataRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace cashbook {

const QList<SampleChoice> &sampleChoices()
{
    // Fields in order: radio text, description, picture, caption, save name, closing type, date
    // style. The table order gives the dialog's button ids.
    static const QList<SampleChoice> choices = {
        {QStringLiteral("一般用（A４タテ）月締"), QStringLiteral("【月締め】どなたでも使える一般的なＡ４タテ用紙サンプルです。"),
         QStringLiteral("kivA4tate.jpg"), QStringLiteral("Ａ４タテ【月締】の印刷帳票"),
         QStringLiteral("一般用(A4タテ)月締.gsp"), u'1', u'1'},
        {QStringLiteral("一般用（A４タテ）年締"),
         QStringLiteral("【年締め】どなたでも使える一般的なＡ４タテ用紙サンプルで項目がカラー印刷されます。"),
         QStringLiteral("kivA4color.jpg"), QStringLiteral("Ａ４タテカラー【年締】の印刷帳票"),
         QStringLiteral("一般用カラー(A4タテ)年締.gsp"), u'0', u'0'},
        {QStringLiteral("法人用（A４ヨコ）年締"),
         QStringLiteral("【年締め】法人を対象としたＡ４ヨコ用紙サンプルで補助コードと部門コードが利用できます。"),
         QStringLiteral("kivA4houj.jpg"), QStringLiteral("Ａ４ヨコ法人【年締】の印刷帳票"),
         QStringLiteral("法人用(A4ヨコ)年締.gsp"), u'0', u'0'},
        {QStringLiteral("グラフィック（A４ヨコ）月締"),
         QStringLiteral("【月締め】Ａ４ヨコ用紙サンプルで図形・画像・グラデーションが使われています。"),
         QStringLiteral("kivA4grph.jpg"), QStringLiteral("グラフィックＡ４ヨコ【月締】の印刷帳票"),
         QStringLiteral("グラフィック(A4ヨコ)月締.gsp"), u'1', u'1'},
    };
    return choices;
}

namespace {

struct SampleRule
{
    const char16_t *name;
    const char16_t *folder; // empty: the data root itself
    bool overwrite;
};

// Entries marked overwrite are refreshed from the samples folder on every install. The others are
// copied only when the destination is absent, so existing copies of those files are kept.
const SampleRule kSampleRules[] = {
    {u"dalvoSample1.jpg", u"ImageBox", true},
    {u"dalvoSample2.jpg", u"ImageBox", true},
    {u"一般用カラー(A4タテ)年締.gsp", u"CashBox", true},
    {u"グラフィック(A4ヨコ)月締.gsp", u"CashBox", true},
    {u"法人用(A4ヨコ)年締.gsp", u"CashBox", true},
    {u"一般用(A4タテ)月締.gsp", u"CashBox", false},
    {u"ＡＢＣ銀行普通.csv", u"BankBox", false},
    {u"高ノ宮信用金庫.csv", u"BankBox", false},
    {u"東京下町銀行.csv", u"BankBox", false},
    {u"cellListY.ini", u"BankBox", false},
    {u"cellProp.ini", u"BankBox", false},
    {u"kamoku3.kmd", u"CashCode", false},
    {u"kamoku4.kmd", u"CashCode", false},
    {u"tekiyou.tkd", u"CashCode", false},
    {u"kokyaku.cld", u"CashCode", false},
    {u"min821.txt", u"CashCode", false},
    {u"min831.txt", u"CashCode", false},
};

// Copy through a temporary name so that an interrupted copy never leaves a
// half file under the real name.
bool copyReplacing(const QString &from, const QString &to)
{
    // A leftover .part file is removed first because QFile::copy does not overwrite an existing
    // file.
    const QString tmp = to + QStringLiteral(".part");
    QFile::remove(tmp);
    if (!QFile::copy(from, tmp))
        return false;
    // QFile::rename does not replace an existing file, so the old target is removed first. The
    // result is the rename's success.
    QFile::remove(to);
    return QFile::rename(tmp, to);
}

int copyTree(const QString &from, const QString &to)
{
    int files = 0;
    // Walks every file in all subfolders, hidden ones included. Each target keeps its path
    // relative to the source, and its folders are made on the way. Only successful copies are
    // counted, and a failed copy does not stop the walk.
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (copyReplacing(path, target))
            ++files;
    }
    return files;
}

} // namespace

SampleInstallReport installSampleFiles(const QString &sampleDir, const QString &root, bool programDirIsRoot)
{
    SampleInstallReport report;
    // Without a sample folder nothing is copied and the report stays empty.
    if (sampleDir.isEmpty())
        return report;
    const QDir samples(sampleDir);
    QDir().mkpath(QDir(root).filePath(QStringLiteral("CashCode")));
    for (const SampleRule &rule : kSampleRules) {
        const QString name = QString::fromUtf16(rule.name);
        const QString from = samples.filePath(name);
        if (!QFileInfo::exists(from))
            continue;
        const QString folder = QString::fromUtf16(rule.folder);
        QDir().mkpath(QDir(root).filePath(folder));
        const QString to = QDir(QDir(root).filePath(folder)).filePath(name);
        // A keep-policy file that is already present goes to kept without any copy.
        if (!rule.overwrite && QFileInfo::exists(to)) {
            report.kept.append(name);
            continue;
        }
        (copyReplacing(from, to) ? report.copied : report.failed).append(name);
    }
    const QString readme = samples.filePath(QStringLiteral("Readme.txt"));
    // The readme is copied only when the data root is not the program folder, and it always
    // replaces an existing one.
    if (!programDirIsRoot && QFileInfo::exists(readme)) {
        const QString to = QDir(root).filePath(QStringLiteral("Readme.txt"));
        (copyReplacing(readme, to) ? report.copied : report.failed).append(QStringLiteral("Readme.txt"));
    }
    return report;
}

QString earlierDataFolder(const QString &root)
{
    // Replaces the first case-insensitive occurrence of the eight characters anywhere in the path,
    // so Documents/Cash7Kiv becomes Documents/cashKiv. A root without the name has no earlier
    // folder.
    const qsizetype at = root.indexOf(QString::fromLatin1("Cash7Kiv"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    QString old = root;
    old.replace(at, 8, QStringLiteral("cashKiv"));
    return old;
}

EarlierDataResult takeOverEarlierData(const QString &root)
{
    const QString old = earlierDataFolder(root);
    // Comparing canonical paths keeps a folder that resolves to the root itself, through a link
    // for example, from being copied onto itself.
    if (old.isEmpty() || !QFileInfo(old).isDir() || QFileInfo(old).canonicalFilePath() == QFileInfo(root).canonicalFilePath())
        return EarlierDataResult::NotPresent;
    const QString doneMarker = QDir(old).filePath(QStringLiteral("copyend.txt"));
    if (QFileInfo::exists(doneMarker))
        return EarlierDataResult::AlreadyTaken;
    // A tree with no file copied, whether empty or failing on every file, counts as failed and
    // leaves no done marker, so a later call tries again.
    if (copyTree(old, root) == 0)
        return EarlierDataResult::CopyFailed;
    // The settings file is copied once more on its own, and the result of that copy is not
    // checked.
    copyReplacing(QDir(old).filePath(QString::fromLatin1(kSettingsFileName)),
                  QDir(root).filePath(QString::fromLatin1(kSettingsFileName)));
    // The empty copyend.txt written into the old folder makes later calls return AlreadyTaken.
    QFile marker(doneMarker);
    if (marker.open(QIODevice::WriteOnly))
        marker.close();
    return EarlierDataResult::Copied;
}

FirstRunOutcome runFirstRunSetup(ComSettings &settings, const SettingsFile &file, const SettingsContext &ctx,
                                 const FirstRunInput &input)
{
    FirstRunOutcome out;
    out.newSetup = input.newSetup;
    // Without a pending marker nothing runs, and only newSetup is handed back.
    if (!input.versionUpdate)
        return out;
    const QString root = input.root;
    // Everything below copies into the data folders: a folder that cannot be
    // made ends the set-up before anything is copied or changed.
    const FolderCreation folders = createDataFolders(root);
    if (!folders.ok()) {
        out.failure = folders.message;
        return out;
    }
    const QString sep = QDir::separator();
    const QString nativeRoot = QDir::toNativeSeparators(root);
    if (input.newSetup) {
        const QList<SampleChoice> &choices = sampleChoices();
        // The choice is clamped into the table, so an index of -1 picks the first sample and an
        // index of 9 picks the last.
        const SampleChoice &c = choices.at(qBound(0, input.choice, int(choices.size()) - 1));
        out.saveName = c.saveName;
        out.sampleClosing = c.closeType;
        out.sampleMonthDay = c.dateStyle;
    }

    const EarlierDataResult earlier = takeOverEarlierData(root);
    // A failed take-over is only reported, and the set-up goes on.
    if (earlier == EarlierDataResult::CopyFailed)
        out.messages.append(QStringLiteral("旧ファイルのコピーに失敗しました。"));
    out.oldDataTaken = earlier == EarlierDataResult::Copied;

    // The install report is not looked at, so a failed sample copy does not stop the set-up.
    installSampleFiles(input.sampleDir, root, input.programDirIsRoot);
    QDir().mkpath(QDir(root).filePath(QStringLiteral("CashCode")));
    settings.CodeDir = nativeRoot + sep + QStringLiteral("CashCode");
    if (settings.KamokuName.isEmpty())
        settings.KamokuName = settings.CodeDir + sep + QStringLiteral("kamoku3.kmd");
    if (settings.TekiyouName.isEmpty())
        settings.TekiyouName = settings.CodeDir + sep + QStringLiteral("tekiyou.tkd");
    // Set on every version update, so initialYearBoxText shows 22 as the year box text at start.
    settings.saveYear = QStringLiteral("22");

    if (input.newSetup) {
        // With old data taken over, the settings are read again from the copied file. The old
        // folder name in the three paths is rewritten to the new one, and the run no longer counts
        // as a new set-up.
        if (out.oldDataTaken) {
            settings.changed = false;
            if (const SettingsReadResult read = file.read(settings, ctx); read.error)
                out.messages.append(*read.error);
            for (QString *path : {&settings.PathName, &settings.KamokuName, &settings.TekiyouName})
                path->replace(QStringLiteral("cashKiv"), QStringLiteral("Cash7Kiv"));
            settings.DataDir = nativeRoot + sep + QStringLiteral("CashBox");
            settings.BankDir = nativeRoot + sep + QStringLiteral("BankBox");
            settings.changed = true;
            out.newSetup = false;
        } else {
            // A fresh set-up points the ledger at the chosen sample's save name in CashBox and
            // starts the window maximised.
            settings.DataDir = nativeRoot + sep + QStringLiteral("CashBox");
            settings.PathName = settings.DataDir + sep + out.saveName;
            settings.LanPath = nativeRoot;
            settings.miniKamokuDir = settings.CodeDir;
            settings.setComFlag(ComFlag::WindowMaximised, u'1');
            settings.changed = true;
            out.newSetup = true;
        }
    } else if (settings.gVersion < 200) {
        settings.KamokuName.clear();
        settings.TekiyouName.clear();
        settings.changed = true;
    }

    // A column file left directly in the data root by an earlier edition.
    const QString looseColumns = QDir(root).filePath(QStringLiteral("CellList.ini"));
    // The loose file is removed from the root only after the copy into CashBox succeeded, and that
    // copy replaces any existing CashBox one.
    if (QFileInfo::exists(looseColumns)) {
        const QString cashBox = QDir(root).filePath(QStringLiteral("CashBox"));
        QDir().mkpath(cashBox);
        const QString target = QDir(cashBox).filePath(QStringLiteral("CellList.ini"));
        if (copyReplacing(looseColumns, target))
            QFile::remove(looseColumns);
    }
    return out;
}

} // namespace cashbook
