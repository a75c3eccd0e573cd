#include "util/TextCodec.h"

#include <QStringEncoder>

#include <cstring>

namespace cashbook {

namespace {

constexpr const char *kCodePage = "windows-31j";

} // namespace

DecodedText decodeCp932(QByteArrayView bytes)
{
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    DecodedText out;
    out.text = decoder.decode(bytes);
    out.ok = !decoder.hasError();
    return out;
}

Cp932PieceDecoder::Cp932PieceDecoder(QByteArrayView bytes, qsizetype pieceBytes)
    : m_decoder(kCodePage, QStringConverter::Flag::Stateless), m_bytes(bytes), m_pieceBytes(qMax<qsizetype>(1, pieceBytes))
{
}

bool Cp932PieceDecoder::next(QStringView &piece)
{
    const qsizetype size = m_bytes.size();
    if (m_pos >= size)
        return false;
    qsizetype end = size;
    if (size - m_pos > m_pieceBytes) {
        const qsizetype from = m_pos + m_pieceBytes - 1;
        const void *lf = std::memchr(m_bytes.data() + from, '\n', size_t(size - from));
        if (lf)
            end = static_cast<const char *>(lf) - m_bytes.data() + 1;
    }
    const QByteArrayView bytes = m_bytes.sliced(m_pos, end - m_pos);
    m_pos = end;
    const qsizetype room = m_decoder.requiredSpace(bytes.size());
    if (m_buffer.size() < room)
        m_buffer.resize(room);
    QChar *const begin = m_buffer.data();
    const QChar *const last = m_decoder.appendToBuffer(begin, bytes);
    piece = QStringView(begin, last - begin);
    return true;
}

std::optional<QByteArray> encodeCp932(const QString &text, EncodeError *error)
{
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    if (error) {
        // Find the first offending character by encoding one code point at a time.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
            QStringEncoder one(kCodePage, QStringConverter::Flag::Stateless);
            const QByteArray piece = one.encode(text.mid(i, len));
            Q_UNUSED(piece);
            if (one.hasError()) {
                error->character = text.at(i);
                error->position = i;
                break;
            }
            i += len - 1;
        }
    }
    return std::nullopt;
}

QList<QStringView> splitLineViews(QStringView text)
{
    QList<QStringView> lines;
    lines.reserve(text.count(u'\n') + 1);
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) {
            // The final line ending leaves one empty piece behind.
            if (start < text.size())
                lines.append(text.sliced(start));
            break;
        }
        lines.append(text.sliced(start, end - start));
        start = end + 1;
    }
    for (QStringView &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

QStringList splitLines(const QString &text)
{
    const QList<QStringView> views = splitLineViews(text);
    QStringList lines;
    lines.reserve(views.size());
    for (QStringView line : views)
        lines.append(line.toString());
    return lines;
}

QString joinLinesCrLf(const QStringList &lines)
{
    QString out;
    qsizetype size = 0;
    for (const QString &l : lines)
        size += l.size() + 2;
    out.reserve(size);
    for (const QString &l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

} // namespace cashbook
