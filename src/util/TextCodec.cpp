#include "util/TextCodec.h"

#include <QStringEncoder>

#include <array>
#include <cstring>

namespace cashbook {

namespace {

constexpr const char *kCodePage = "windows-31j";

// The tables cover every character of the code page; the platform converter
// (much slower to start and to run) is asked only about sequences outside
// them, so that damaged input is reported exactly as before.
#include "util/Cp932Table.inc"

constexpr char16_t kNotInTable = 0xFFFF;

int leadSlot(uchar b)
{
    if (b >= 0x81 && b <= 0x9F)
        return b - 0x81;
    if (b >= 0xE0 && b <= 0xFC)
        return b - 0xE0 + 31;
    return -1;
}

// Decodes into `out` (room for bytes.size() characters); the end of what was
// written, or null at the first sequence the tables do not hold.
QChar *decodeByTable(QByteArrayView bytes, QChar *out)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = p + bytes.size();
    while (p < end) {
        const uchar b = *p;
        // Below 0x80 every byte is one character (three controls are swapped).
        if (b < 0x80) {
            *out++ = QChar(kSingleByte[b]);
            ++p;
            continue;
        }
        const int slot = leadSlot(b);
        char16_t u;
        if (slot < 0) {
            u = kSingleByte[b];
            ++p;
        } else {
            if (end - p < 2)
                return nullptr;
            u = kDoubleByte[slot * 256 + p[1]];
            p += 2;
        }
        if (u == kNotInTable)
            return nullptr;
        *out++ = QChar(u);
    }
    return out;
}

// Character -> its bytes (one byte below 0x100, else lead << 8 | trail);
// kNotInTable for characters the code page cannot hold.
const std::array<char16_t, 0x10000> &encodeTable()
{
    static const std::array<char16_t, 0x10000> table = [] {
        std::array<char16_t, 0x10000> t;
        t.fill(kNotInTable);
        for (int b = 0; b < 256; ++b) {
            if (kSingleByte[b] != kNotInTable && t[kSingleByte[b]] == kNotInTable)
                t[kSingleByte[b]] = char16_t(b);
        }
        for (int slot = 0; slot < 60; ++slot) {
            const int lead = slot < 31 ? 0x81 + slot : 0xE0 + slot - 31;
            for (int trail = 0; trail < 256; ++trail) {
                const char16_t u = kDoubleByte[slot * 256 + trail];
                if (u != kNotInTable && t[u] == kNotInTable)
                    t[u] = char16_t(lead << 8 | trail);
            }
        }
        for (const Cp932EncodeException &e : kEncodeExceptions) {
            if (e.character != kNotInTable)
                t[e.character] = e.bytes;
        }
        return t;
    }();
    return table;
}

// The whole text through the tables, or nothing at the first character
// outside them.
std::optional<QByteArray> encodeByTable(QStringView text)
{
    const std::array<char16_t, 0x10000> &table = encodeTable();
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char *o = out.data();
    for (QChar c : text) {
        const char16_t bytes = table[c.unicode()];
        if (bytes == kNotInTable)
            return std::nullopt;
        if (bytes > 0xFF)
            *o++ = char(bytes >> 8);
        *o++ = char(bytes & 0xFF);
    }
    out.truncate(o - out.data());
    return out;
}

} // namespace

DecodedText decodeCp932(QByteArrayView bytes)
{
    DecodedText out;
    out.text.resize(bytes.size());
    if (QChar *end = decodeByTable(bytes, out.text.data())) {
        out.text.truncate(end - out.text.data());
        return out;
    }
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    out.text = decoder.decode(bytes);
    out.ok = !decoder.hasError();
    return out;
}

Cp932PieceDecoder::Cp932PieceDecoder(QByteArrayView bytes, qsizetype pieceBytes)
    : m_bytes(bytes), m_pieceBytes(qMax<qsizetype>(1, pieceBytes))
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
    if (m_buffer.size() < bytes.size())
        m_buffer.resize(bytes.size());
    QChar *const begin = m_buffer.data();
    if (const QChar *last = decodeByTable(bytes, begin)) {
        piece = QStringView(begin, last - begin);
        return true;
    }
    // A piece ends after a LF, so the platform converter can take it alone.
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    const qsizetype room = decoder.requiredSpace(bytes.size());
    if (m_buffer.size() < room)
        m_buffer.resize(room);
    QChar *const start = m_buffer.data();
    const QChar *const last = decoder.appendToBuffer(start, bytes);
    m_failed = m_failed || decoder.hasError();
    piece = QStringView(start, last - start);
    return true;
}

std::optional<QByteArray> encodeCp932(const QString &text, EncodeError *error)
{
    if (std::optional<QByteArray> fast = encodeByTable(text))
        return fast;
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

QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= u' ')
        ++b;
    while (e > b && s.at(e - 1).unicode() <= u' ')
        --e;
    return (b == 0 && e == s.size()) ? s : s.mid(b, e - b);
}

} // namespace cashbook
