#include "util/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace cashbook {

namespace {
constexpr const char *kCodePage = "windows-31j";
}

DecodedText decodeCp932(const QByteArray &bytes)
{
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    DecodedText out;
    out.text = decoder.decode(bytes);
    out.ok = !decoder.hasError();
    return out;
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

QStringList splitLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // The final line ending leaves one empty piece behind.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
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
