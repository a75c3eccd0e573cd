/*
 * Decides whether the shared folder may be used from this computer. A blank computer name always
 * refuses, flag '0' accepts without looking at the folder, and otherwise the folder must exist, be
 * writable and hold the common settings file.
 */
#include "network/SharedFolder.h"

#include "network/InputLock.h"
#include "settings/CommonSettings.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFileInfo>

namespace cashbook {

SharedFolderCheck checkSharedFolder(const QString &lanPath, QChar driveCheckFlag, const QString &computerName)
{
    if (trimBlanks(computerName).isEmpty())
        return {false, noComputerNameMessage()};
    if (driveCheckFlag == u'0')
        return {true, {}};
    const QFileInfo folder(lanPath);
    if (!lanPath.isEmpty() && folder.isDir() && folder.isWritable()
        && QFileInfo::exists(QDir(lanPath).filePath(QString::fromLatin1(kSettingsFileName))))
        return {true, {}};
    QString message = QStringLiteral("ネットワークドライブ(") + QDir::toNativeSeparators(lanPath)
                      + QStringLiteral(")が見つかりません。\rネットワークが切断された可能性があります。マイコンピュータで確認下さい。");
    // A folder on this computer's own disk is what the hint is about.
    if (driveCheckFlag == u'1')
        message += QStringLiteral("\rまたは「データをネットワークドライブに保存する」チェックを外して下さい。");
    return {false, message};
}

} // namespace cashbook
