#pragma once

#include "util/Result.h"

#include <QString>

#include <optional>

namespace cashbook {

// LanPath.txt in the local data root: each computer's own record of whether
// it shares the data folder and where the shared folder is. Line 1 is the
// settings' first flag string, line 2 the shared folder; code page, CR LF.
inline constexpr char kLanPathFileName[] = "LanPath.txt";
QString lanPathFilePath(const QString &localRoot);

struct LanPathRecord
{
    QString comList;
    QString lanPath;
};

// Reads the file: line 1 is read back as at most 30 characters. nullopt with
// `message` when the file is there but cannot be read; a missing file is
// reported as nullopt with an empty message.
std::optional<LanPathRecord> readLanPathFile(const QString &localRoot, QString *message = nullptr);

// Writes the file; a failure carries "ネットワークパスファイル「…」が書き込みできません。".
Result writeLanPathFile(const QString &localRoot, const LanPathRecord &record);

} // namespace cashbook
