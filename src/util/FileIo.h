#pragma once

#include "util/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

struct FileError
{
    enum class Kind { CannotOpen, CannotRead, CannotWrite, Unencodable, BadEncoding };
    Kind kind = Kind::CannotOpen;
    QString path;
    QString detail;
};

// The one way the program writes a file: a temporary file beside the target,
// then a rename, so a crash or a full disk never leaves half a file behind.
std::optional<FileError> writeFileAtomically(const QString &path, const QByteArray &bytes);

std::optional<QByteArray> readWholeFile(const QString &path, FileError *error = nullptr);

struct TextLines
{
    QStringList lines;
    bool encodingOk = true;
};

std::optional<TextLines> readCp932Lines(const QString &path, FileError *error = nullptr);
std::optional<FileError> writeCp932Lines(const QString &path, const QStringList &lines);

} // namespace cashbook
