/*
 * Reads and writes whole files, with a CP932 text layer on top. Every write goes through
 * writeFileAtomically, and writeCp932Lines encodes the full text before touching the disk, so an
 * unencodable character leaves the file as it was. Reads return nullopt on failure and fill the
 * FileError only when one is passed; text that decodes imperfectly is still returned, flagged by
 * encodingOk.
 */
#include "util/FileIo.h"

#include <QFile>
#include <QSaveFile>

namespace cashbook {

std::optional<FileError> writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileError{FileError::Kind::CannotOpen, path, file.errorString()};
    if (file.write(bytes) != bytes.size()) {
        // The reason is taken first, as cancelWriting sets an error of its own; the temporary file
        // is then dropped and the target is untouched.
        const QString why = file.errorString();
        file.cancelWriting();
        return FileError{FileError::Kind::CannotWrite, path, why};
    }
    // commit renames the temporary file onto the target; when it fails the old file stays.
    if (!file.commit())
        return FileError{FileError::Kind::CannotWrite, path, file.errorString()};
    return std::nullopt;
}

std::optional<QByteArray> readWholeFile(const QString &path, FileError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = FileError{FileError::Kind::CannotOpen, path, file.errorString()};
        return std::nullopt;
    }
    // Read a regular file in one piece of its own size: readAll() grows its
    // buffer to the next power of two, and every page of a buffer is touched.
    const qint64 size = file.isSequential() ? 0 : file.size();
    // Sequential devices and files reporting a size of zero fall back to readAll.
    if (size <= 0)
        return file.readAll();
    QByteArray bytes(size, Qt::Uninitialized);
    const qint64 got = file.read(bytes.data(), size);
    if (got < 0) {
        if (error)
            *error = FileError{FileError::Kind::CannotRead, path, file.errorString()};
        return std::nullopt;
    }
    // A short read keeps only what arrived.
    bytes.truncate(got);
    if (got == size)
        bytes += file.readAll(); // the file grew while being read
    return bytes;
}

std::optional<TextLines> readCp932Lines(const QString &path, FileError *error)
{
    const auto bytes = readWholeFile(path, error);
    if (!bytes)
        return std::nullopt;
    const DecodedText decoded = decodeCp932(*bytes);
    // Lines come back even when decoding hit a problem; decoded.ok only sets encodingOk.
    return TextLines{splitLines(decoded.text), decoded.ok};
}

std::optional<FileError> writeCp932Lines(const QString &path, const QStringList &lines)
{
    EncodeError why;
    const auto bytes = encodeCp932(joinLinesCrLf(lines), &why);
    // The detail names the first unencodable character as four or more uppercase hex digits: code
    // 0xe9 gives "U+00E9".
    if (!bytes)
        return FileError{FileError::Kind::Unencodable, path,
                         QStringLiteral("U+%1").arg(why.character.unicode(), 4, 16, QLatin1Char('0')).toUpper()};
    return writeFileAtomically(path, *bytes);
}

} // namespace cashbook
