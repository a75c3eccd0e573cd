/*
 * Copies the data folder to a medium and back through staging folders that are checked file by
 * file with SHA-256 digests before they replace anything. filesUnder and foldersUnder list
 * relative paths without links. copyTree rebuilds those paths under a new folder, copyHolds
 * compares the digests, and freeSibling picks unused names beside a path. saveDataToMedium puts a
 * checked staging folder in place of the earlier copy. restoreDataFromMedium stages the medium's
 * files, keeps a checked copy of the current data, overlays the staged files, and rolls back from
 * the kept copy on failure.
 */
#include "exchange/MediaMove.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace cashbook {

namespace {

// Files under `folder` by relative path, links left out.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    const QDir root(folder);
    // Hidden and system files are listed too, so they are copied and checked like any other file.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // The iterator does not go into linked folders; linked files are left out too.
        if (info.isSymLink())
            continue;
        files << root.relativeFilePath(info.absoluteFilePath());
    }
    // Sorting fixes the order in which copies and hook calls go through the files.
    files.sort();
    return files;
}

QStringList foldersUnder(const QString &folder)
{
    QStringList folders;
    const QDir root(folder);
    // This list is left unsorted; mkpath creates any missing parents, so the order does not
    // matter.
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (!info.isSymLink())
            folders << root.relativeFilePath(info.absoluteFilePath());
    }
    return folders;
}

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    // An unreadable file yields an empty digest, which copyHolds rejects unless the source file
    // has no bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

// Copies the tree of `from` into the (new, empty) folder `to`.
bool copyTree(const QString &from, const QString &to, const FolderCopyHooks &hooks)
{
    // mkpath also succeeds when `to` already exists. Every caller in this file passes a name from
    // freeSibling, so the folder is new.
    if (!QDir().mkpath(to))
        return false;
    // Folders are made first, so empty folders of the source also appear in the copy.
    for (const QString &folder : foldersUnder(from)) {
        if (!QDir(to).mkpath(folder))
            return false;
    }
    for (const QString &file : filesUnder(from)) {
        // Returning false stops the copy at this file; the caller removes whatever was copied so
        // far.
        if (hooks.beforeFile && !hooks.beforeFile(file))
            return false;
        const QString target = QDir(to).filePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite an existing file, which is why the target tree must be
        // new.
        if (!QFile::copy(QDir(from).filePath(file), target))
            return false;
    }
    return true;
}

// Whether every file of `source` is in `copy` with the same bytes.
bool copyHolds(const QString &source, const QString &copy)
{
    // Only the source's files are checked; extra files in the copy are not looked at.
    const QStringList files = filesUnder(source);
    for (const QString &file : files) {
        const QByteArray a = fileDigest(QDir(source).filePath(file));
        const QByteArray b = fileDigest(QDir(copy).filePath(file));
        // Two unreadable files would both give empty digests and compare equal; this rejects that
        // case whenever the source file has bytes.
        if (a.isEmpty() && QFileInfo(QDir(source).filePath(file)).size() > 0)
            return false;
        // The exists test matters when an unreadable empty source and a missing copy both give
        // empty digests.
        if (a != b || !QFileInfo::exists(QDir(copy).filePath(file)))
            return false;
    }
    return true;
}

bool isSameOrInside(const QString &path, const QString &folder)
{
    // Both the cleaned absolute paths and, where the paths exist, their canonical forms are
    // compared, so a link or a relative path to the same place is caught.
    const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString pc = QFileInfo(p).canonicalFilePath().isEmpty() ? p : QFileInfo(p).canonicalFilePath();
    const QString fc = QFileInfo(f).canonicalFilePath().isEmpty() ? f : QFileInfo(f).canonicalFilePath();
    for (const auto &[a, b] : {std::pair{p, f}, std::pair{pc, fc}}) {
        // The added '/' keeps a sibling such as data2 from counting as inside data.
        if (a == b || a.startsWith(b + QLatin1Char('/')))
            return true;
    }
    return false;
}

// A name beside `path` that is not taken yet.
QString freeSibling(const QString &path, const QString &suffix)
{
    QString candidate = path + suffix;
    // Example: if X.copying exists, X.copying-2 is tried, then X.copying-3, and so on.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = path + suffix + QLatin1Char('-') + QString::number(n);
    return candidate;
}

// Writes every file of `from` over the same path in `to`, each through a
// temporary file beside it and a rename.
bool overlayTree(const QString &from, const QString &to, const FolderCopyHooks &hooks)
{
    for (const QString &folder : foldersUnder(from)) {
        if (!QDir(to).mkpath(folder))
            return false;
    }
    for (const QString &file : filesUnder(from)) {
        if (hooks.beforeFile && !hooks.beforeFile(file))
            return false;
        const QString target = QDir(to).filePath(file);
        // New bytes go to a sibling first, so a failed copy leaves the existing file untouched.
        const QString temporary = freeSibling(target, QStringLiteral(".restoring"));
        if (!QFile::copy(QDir(from).filePath(file), temporary))
            return false;
        // QFile::rename does not replace an existing file, so the old one is removed before the
        // rename.
        if (QFileInfo::exists(target) && !QFile::remove(target)) {
            QFile::remove(temporary);
            return false;
        }
        if (!QFile::rename(temporary, target)) {
            QFile::remove(temporary);
            return false;
        }
    }
    return true;
}

} // namespace

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QString &file : filesUnder(folder))
        bytes += QFileInfo(QDir(folder).filePath(file)).size();
    return bytes;
}

QString mediumSizeText(qint64 bytes)
{
    // Megabytes rounded to tenths, without a trailing ".0".
    const qint64 tenths = ((bytes + 100000) * 10 + 500000) / 1000000;
    return tenths % 10 == 0 ? QString::number(tenths / 10)
                            : QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10);
}

QString mediumCopyOf(const QString &mediumFolder, const QString &folderName)
{
    const QString path = QDir(mediumFolder).filePath(folderName);
    const QFileInfo info(path);
    // A link with the folder's name is not taken as a copy.
    return info.isDir() && !info.isSymLink() ? path : QString();
}

Result saveDataToMedium(const QString &dataRoot, const QString &mediumFolder, const QString &folderName,
                        const FolderCopyHooks &hooks)
{
    const QString target = QDir(mediumFolder).filePath(folderName);
    // Checked in both directions: the target may not be the data folder, lie inside it, or contain
    // it.
    if (isSameOrInside(target, dataRoot) || isSameOrInside(dataRoot, target))
        return Result::failure(kMediumInsideDataMessage, MsgKind::Warning);
    // The staging folder sits beside the target, so the final step is a rename within the same
    // folder.
    const QString staging = freeSibling(target, QStringLiteral(".copying"));
    if (!copyTree(dataRoot, staging, hooks) || !copyHolds(dataRoot, staging)) {
        QDir(staging).removeRecursively();
        return Result::failure(kMediumSaveFailedMessage, MsgKind::Warning);
    }
    // The earlier copy goes aside until the new one is in its place.
    QString previous;
    if (QFileInfo::exists(target)) {
        previous = freeSibling(target, QStringLiteral(".previous"));
        if (!QDir().rename(target, previous)) {
            QDir(staging).removeRecursively();
            return Result::failure(kMediumSaveFailedMessage, MsgKind::Warning);
        }
    }
    // If the new copy cannot take the name, the earlier copy is renamed back and the staging
    // folder is removed.
    if (!QDir().rename(staging, target)) {
        if (!previous.isEmpty())
            (void)QDir().rename(previous, target);
        QDir(staging).removeRecursively();
        return Result::failure(kMediumSaveFailedMessage, MsgKind::Warning);
    }
    // The earlier copy is deleted only once the new one holds the name.
    if (!previous.isEmpty())
        QDir(previous).removeRecursively();
    return Result::success();
}

RestoreOutcome restoreDataFromMedium(const QString &mediumCopy, const QString &dataRoot,
                                     const FolderCopyHooks &hooks)
{
    RestoreOutcome outcome;
    const auto fail = [&outcome] {
        outcome.result = Result::failure(kMediumRestoreFailedMessage, MsgKind::Warning);
        return outcome;
    };
    // An empty, missing or overlapping medium copy is refused before anything is written.
    if (mediumCopy.isEmpty() || !QFileInfo(mediumCopy).isDir() || isSameOrInside(mediumCopy, dataRoot)
        || isSameOrInside(dataRoot, mediumCopy))
        return fail();
    // A cleaned path has no trailing slash, so the names built from it land beside the data folder
    // and not inside it.
    const QString root = QDir::cleanPath(QFileInfo(dataRoot).absoluteFilePath());
    // 1. The medium's files beside the data folder, checked.
    const QString staging = freeSibling(root, QStringLiteral(".restoring"));
    if (!copyTree(mediumCopy, staging, hooks) || !copyHolds(mediumCopy, staging)) {
        QDir(staging).removeRecursively();
        return fail();
    }
    // 2. The data as it is now, kept.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString previous = freeSibling(root, QStringLiteral(".before-restore-") + stamp);
    // No hooks are passed here. beforeFile runs only for the medium's files, once while staging
    // and once during the overlay.
    if (!copyTree(root, previous, {}) || !copyHolds(root, previous)) {
        QDir(staging).removeRecursively();
        QDir(previous).removeRecursively();
        return fail();
    }
    // 3. The checked files over the data; a failure puts the kept data back.
    if (!overlayTree(staging, root, hooks)) {
        (void)overlayTree(previous, root, {});
        for (const QString &file : filesUnder(staging)) {
            if (!QFileInfo::exists(QDir(previous).filePath(file)))
                QFile::remove(QDir(root).filePath(file));
        }
        QDir(staging).removeRecursively();
        // The kept copy's path is reported even on failure, so it can still be found.
        outcome.previousDataCopy = previous;
        return fail();
    }
    QDir(staging).removeRecursively();
    outcome.previousDataCopy = previous;
    outcome.result = Result::success();
    return outcome;
}

QString mediumSaveQuestion(qint64 bytes)
{
    // \r separates the lines in these messages.
    return QStringLiteral("使用中の全データを外部メディアに保存します。\r") + mediumSizeText(bytes)
           + QStringLiteral(" メガ以上空きのある外付けメディアをセットしてください。\r　　\r"
                            "なお、このメディアは新ＰＣへの引越にも利用できます。");
}

QString mediumSavedMessage(const QString &medium, const QString &elapsed)
{
    return QStringLiteral("出納帳データは ") + medium + QStringLiteral(" に保存されました。　\r経過タイム  ") + elapsed
           + QStringLiteral("\r　　\r新ＰＣへ引越す場合は、このメディアをご利用ください。");
}

QString mediumRestoreConfirmation(const QString &medium)
{
    return medium + QStringLiteral(" の出納帳データをハードディスクに戻します。");
}

QString mediumRestoredMessage(const QString &dataRoot, const QString &elapsed, const QString &previousDataCopy)
{
    return QStringLiteral("出納帳データは ") + dataRoot + QStringLiteral(" に戻されました。\r   \r経過タイム  ") + elapsed
           + QStringLiteral("\r復元前のデータは ") + previousDataCopy + QStringLiteral(" に残してあります。");
}

QString mediumCopyMissingMessage(const QString &folderName)
{
    return folderName + QStringLiteral("フォルダのある外付けメディアが見つかりませんでした。\rもう一度やり直して下さい。");
}

} // namespace cashbook
