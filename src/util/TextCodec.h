#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

// Files are in the Windows Japanese code page; text in memory is QString.
// These are the only places that convert between the two.
struct DecodedText
{
    QString text;
    bool ok = true; // false when a byte sequence is not valid in the code page
};

DecodedText decodeCp932(const QByteArray &bytes);

struct EncodeError
{
    QChar character;   // the first character the code page cannot hold
    qsizetype position = -1;
};

// Never substitutes: a character outside the code page is an error.
std::optional<QByteArray> encodeCp932(const QString &text, EncodeError *error = nullptr);

// Lines as stored: each ended by CR LF, the last one included. Reading also
// takes bare LF so that a file edited elsewhere still opens.
QStringList splitLines(const QString &text);
QString joinLinesCrLf(const QStringList &lines);

} // namespace cashbook
