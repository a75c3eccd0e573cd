/*
 * Reads and writes this computer's two-line LAN path file in the local data root through the code
 * page line helpers. A caller tells a missing file from an unreadable one only by whether
 * `message` is left empty.
 */
#include "network/LanPathFile.h"

#include "util/FileIo.h"

#include <QDir>
#include <QFileInfo>

namespace cashbook {

namespace {

constexpr qsizetype kComListReadLength = 30;

} // namespace

QString lanPathFilePath(const QString &localRoot)
{
    return QDir(localRoot).filePath(QString::fromLatin1(kLanPathFileName));
}

std::optional<LanPathRecord> readLanPathFile(const QString &localRoot, QString *message)
{
    const QString path = lanPathFilePath(localRoot);
    // Cleared first, because a missing file returns before any message is set.
    if (message)
        message->clear();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const auto text = readCp932Lines(path);
    if (!text || !text->encodingOk) {
        if (message)
            *message = QDir::toNativeSeparators(path) + QStringLiteral("の読込に失敗しました。");
        return std::nullopt;
    }
    LanPathRecord record;
    // A file with no lines gives an empty record. A 45-character first line keeps its first 30
    // characters, and lines after the second are ignored.
    if (!text->lines.isEmpty())
        record.comList = text->lines.at(0).left(kComListReadLength);
    if (text->lines.size() > 1)
        record.lanPath = text->lines.at(1);
    return record;
}

Result writeLanPathFile(const QString &localRoot, const LanPathRecord &record)
{
    const QString path = lanPathFilePath(localRoot);
    if (writeCp932Lines(path, {record.comList, record.lanPath}))
        return Result::failure(QStringLiteral("ネットワークパスファイル「") + QDir::toNativeSeparators(path)
                                   + QStringLiteral("」が書き込みできません。"),
                               MsgKind::Information);
    return Result::success();
}

} // namespace cashbook
