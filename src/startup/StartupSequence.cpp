#include "startup/StartupSequence.h"

#include "settings/DpiScale.h"

#include <QDir>
#include <QFileInfo>

namespace cashbook {

SettingsContext StartupState::settingsContext() const
{
    SettingsContext ctx;
    ctx.root = workingRoot;
    ctx.dpiScale = dpiScale;
    return ctx;
}

StartupState runWindowCreation(const StartupInput &input, ComSettings &settings, const StartupMessageSink &sink)
{
    StartupState st;
    st.dpiScale = dpiScaleFor(input.sysDpi);
    auto stop = [&](const QString &message, MsgKind kind) {
        sink(message, kind);
        st.startFailed = true;
        st.failure = message;
        return st;
    };

    if (!input.arguments.isEmpty())
        return stop(QStringLiteral("データファイルからは起動できません。"), MsgKind::Warning);

    const DataRootChoice choice = chooseDataRoot(input.env);
    const QString root = choice.root;
    const auto marker = pendingFirstRunMarker(input.env.programDir, root);
    st.versionUpdate = marker.has_value();
    st.markerText = marker.value_or(QString());

    if (choice.mustExist && !st.versionUpdate) {
        const QString missing = missingRootMessage(root);
        if (!missing.isEmpty())
            return stop(missing, MsgKind::Error);
    }
    if (!QFileInfo(root).isDir() && !QDir().mkpath(root))
        return stop(QDir::toNativeSeparators(root) + QStringLiteral(" が見つかりません。"), MsgKind::Error);
    // A file where a data folder belongs would be met only after the settings
    // were read (and, on a first run, written): it stops the start here.
    const QString blocked = blockedDataFolder(root);
    if (!blocked.isEmpty())
        return stop(folderBlockedMessage(blocked), MsgKind::Error);
    st.localRoot = root;
    st.workingRoot = root;

    SettingsContext ctx = st.settingsContext();
    ctx.windowFontName = input.windowFontName;
    ctx.windowFontSize = input.windowFontSize;
    // The record starts from the defaults, so that a short or damaged file
    // leaves defaults, never zeros or empty texts, in the fields it lacks.
    settings = ComSettings::defaults(ctx);
    const SettingsFile file(st.localRoot);
    const SettingsReadResult read = file.read(settings, ctx);
    if (read.error)
        sink(*read.error, MsgKind::Error);
    if (st.versionUpdate && settings.PathName.isEmpty())
        st.newSetup = true;

    // Network sharing (the shared folder as working root) is not built yet:
    // without it the working root stays the local one and sharing is off.
    settings.setComFlag(ComFlag::NetworkSharing, u'0');
    settings.LanPath = QDir::toNativeSeparators(st.workingRoot);

    st.previousVersion = settings.gVersion;
    const FolderCreation folders = createDataFolders(st.workingRoot);
    if (!folders.ok())
        return stop(folders.message, MsgKind::Error);
    if (folders.created.contains(QStringLiteral("CashBox")))
        settings.DataDir = QDir::toNativeSeparators(QDir(st.workingRoot).filePath(QStringLiteral("CashBox")));

    bool ok = false;
    const int firstYear = QString::number(settings.jpToday).left(4).toInt(&ok);
    st.newEraStartYear = (ok ? firstYear : 2019) - 1;
    const int todayCode = input.today.year() * 10000 + input.today.month() * 100 + input.today.day();
    if (settings.jpNengou == QStringLiteral("平成") && todayCode >= settings.jpToday)
        sink(QStringLiteral("新元号が始まりました。「設定．．．詳細設定」で和暦元号を書き換えて下さい。"), MsgKind::Information);
    return st;
}

QString initialYearBoxText(const ComSettings &settings, bool eraYears, const QDate &today)
{
    if (!settings.saveYear.isEmpty())
        return settings.saveYear;
    if (eraYears)
        return QString::number(today.year() - settings.jpSeireki);
    return QString::number(today.year());
}

} // namespace cashbook
