/*
 * Decides where the data root lives, tracks whether the first-run marker beside the program was
 * already taken in that root, and checks and makes the four data folders under it. The startup
 * runs chooseDataRoot first and then pendingFirstRunMarker against the chosen root.
 * blockedDataFolder and createDataFolders walk the same list from dataFolderNames, so the name the
 * check reports is the one creation would stop on. The messages built here show the paths with
 * native separators.
 */
#include "startup/DataRoot.h"

#include "util/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cashbook {

const QStringList &dataFolderNames()
{
    static const QStringList names = {QStringLiteral("BankBox"), QStringLiteral("ImageBox"),
                                       QStringLiteral("CashCode"), QStringLiteral("CashBox")};
    return names;
}

DataRootChoice chooseDataRoot(const StartupEnvironment &env)
{
    // An override wins outright and must exist. A portable marker beside the program makes the
    // program folder the root, which may be created. Otherwise the root is the named folder under
    // documents, which must exist.
    if (!env.rootOverride.isEmpty())
        return {QDir::cleanPath(env.rootOverride), true};
    if (!env.programDir.isEmpty() && QFileInfo::exists(QDir(env.programDir).filePath(QString::fromLatin1(kPortableMarker))))
        return {QDir::cleanPath(env.programDir), false};
    return {QDir::cleanPath(QDir(env.documentsDir).filePath(QString::fromLatin1(kRootFolderName))), true};
}

std::optional<QString> pendingFirstRunMarker(const QString &programDir, const QString &root)
{
    const QString markerPath = QDir(programDir).filePath(QString::fromLatin1(kFirstRunMarker));
    if (!QFileInfo::exists(markerPath))
        return std::nullopt;
    // An unreadable marker counts as empty text. The marker is pending unless the taken file holds
    // the same trimmed text, so a marker with new text makes the set-up run again.
    const QString marker = QString::fromUtf8(readWholeFile(markerPath).value_or(QByteArray())).trimmed();
    const auto taken = readWholeFile(QDir(root).filePath(QString::fromLatin1(kMarkerTakenFile)));
    if (taken && QString::fromUtf8(*taken).trimmed() == marker)
        return std::nullopt;
    return marker;
}

bool recordMarkerTaken(const QString &root, const QString &markerText)
{
    return !writeFileAtomically(QDir(root).filePath(QString::fromLatin1(kMarkerTakenFile)),
                                markerText.toUtf8() + "\n");
}

QString missingRootMessage(const QString &root)
{
    const QString native = QDir::toNativeSeparators(root);
    const QString tail = QStringLiteral("\rWindowsごみ箱内の探索、またはエクスプローラーでフォルダを捜して下さい。");
    // The root is checked before CashBox, so only the first missing one is reported. The shared
    // tail starts with a carriage return.
    if (!QFileInfo(root).isDir())
        return native + QStringLiteral(" が見つかりません。") + tail;
    if (!QFileInfo(QDir(root).filePath(QStringLiteral("CashBox"))).isDir())
        return native + QDir::separator() + QStringLiteral("CashBox が見つかりません。") + tail;
    return QString();
}

QString blockedDataFolder(const QString &workingRoot)
{
    const QDir root(workingRoot);
    for (const QString &name : dataFolderNames()) {
        const QFileInfo info(root.filePath(name));
        // A link that leads nowhere is in the way as much as a file is.
        if ((info.exists() || info.isSymLink()) && !info.isDir())
            return root.filePath(name);
    }
    return QString();
}

QString folderBlockedMessage(const QString &path)
{
    return QDir::toNativeSeparators(path)
        + QStringLiteral(" はフォルダではなくファイルです。フォルダを作成できないため終了します。");
}

QString folderNotCreatedMessage(const QString &path)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(" フォルダを作成できないため終了します。");
}

FolderCreation createDataFolders(const QString &workingRoot)
{
    FolderCreation result;
    auto fail = [&result](const QString &path, const QString &message) {
        result.failedPath = path;
        result.message = message;
        return result;
    };
    const QFileInfo rootInfo(workingRoot);
    // A file standing where the root belongs fails before anything is made. An existing root
    // folder is reused as it is.
    if (rootInfo.exists() && !rootInfo.isDir())
        return fail(workingRoot, folderBlockedMessage(workingRoot));
    if (!rootInfo.exists() && !QDir().mkpath(workingRoot))
        return fail(workingRoot, folderNotCreatedMessage(workingRoot));
    // All four names are checked before any folder is made, so a file in the way of the last name
    // leaves the first three uncreated.
    const QString blocked = blockedDataFolder(workingRoot);
    if (!blocked.isEmpty())
        return fail(blocked, folderBlockedMessage(blocked));
    QDir root(workingRoot);
    for (const QString &name : dataFolderNames()) {
        if (QFileInfo(root.filePath(name)).isDir())
            continue;
        // A refused folder stops the loop. Folders made before it stay on disk and stay listed in
        // the returned created list, since fail copies the result as it stands.
        if (!root.mkdir(name))
            return fail(root.filePath(name), folderNotCreatedMessage(root.filePath(name)));
        result.created.append(name);
    }
    return result;
}

QString locateSampleDir(const QString &programDir)
{
    // Tried in order: samples beside the program, then the share folder one level up. The first
    // directory wins, with the .. step cleaned out.
    const QStringList candidates = {QDir(programDir).filePath(QStringLiteral("samples")),
                                    QDir(programDir).filePath(QStringLiteral("../share/cashbook/samples"))};
    for (const QString &c : candidates) {
        if (QFileInfo(c).isDir())
            return QDir::cleanPath(c);
    }
    return QString();
}

} // namespace cashbook
