#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace cashbook {

// Files are in the Windows Japanese code page; text in memory is QString.
// These are the only places that convert between the two.
struct DecodedText
{
    QString text;
    bool ok = true; // false when a byte sequence is not valid in the code page
};

DecodedText decodeCp932(QByteArrayView bytes);

// Text in the code page decoded a piece at a time, so that a large text is
// never held decoded all at once: each piece is whole lines, ending just
// after a LF byte (which is never part of a two-byte character) or at the
// end, and is decoded into a buffer that the next piece reuses. The pieces
// joined are decodeCp932's text.
class Cp932PieceDecoder final
{
public:
    // `bytes` must outlive the decoder.
    explicit Cp932PieceDecoder(QByteArrayView bytes, qsizetype pieceBytes = 64 * 1024);

    // The next piece; false after the last one. The view stays valid until
    // the next call.
    bool next(QStringView &piece);
    // False once a byte sequence was not valid in the code page.
    bool ok() const { return !m_failed; }

private:
    QByteArrayView m_bytes;
    qsizetype m_pieceBytes;
    qsizetype m_pos = 0;
    QString m_buffer;
    bool m_failed = false;
};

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
// The same lines as views of `text`, which must outlive them.
QList<QStringView> splitLineViews(QStringView text);
QString joinLinesCrLf(const QStringList &lines);

// Blanks and control characters trimmed at both ends, as the stored files
// were always trimmed; a full-width blank is text and stays.
QString trimBlanks(const QString &s);

} // namespace cashbook
