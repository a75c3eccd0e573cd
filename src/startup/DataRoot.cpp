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
    if (!QFileInfo(root).isDir())
        return native + QStringLiteral(" が見つかりません。") + tail;
    if (!QFileInfo(QDir(root).filePath(QStringLiteral("CashBox"))).isDir())
        return native + QDir::separator() + QStringLiteral("CashBox が見つかりません。") + tail;
    return QString();
}

FolderCreation createDataFolders(const QString &workingRoot)
{
    FolderCreation result;
    QDir root(workingRoot);
    if (!root.exists() && !QDir().mkpath(workingRoot)) {
        result.failedPath = workingRoot;
        return result;
    }
    for (const QString &name : dataFolderNames()) {
        if (root.exists(name))
            continue;
        if (!root.mkdir(name)) {
            result.failedPath = root.filePath(name);
            return result;
        }
        result.created.append(name);
    }
    return result;
}

QString locateSampleDir(const QString &programDir)
{
    const QStringList candidates = {QDir(programDir).filePath(QStringLiteral("samples")),
                                    QDir(programDir).filePath(QStringLiteral("../share/cashbook/samples"))};
    for (const QString &c : candidates) {
        if (QFileInfo(c).isDir())
            return QDir::cleanPath(c);
    }
    return QString();
}

} // namespace cashbook
