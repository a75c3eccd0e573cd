#pragma once

#include "util/TextCodec.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace cashbook::test {

// Test-side view of a cash book file: its blocks as lines, so a fixture can
// take a file the program wrote and change one line of it.
inline QByteArray lengthPrefixed(const QByteArray &body)
{
    const quint32 n = quint32(body.size());
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char((n >> (8 * i)) & 0xFF));
    return out + body;
}

inline QByteArray gspBlock(const QStringList &lines)
{
    return lengthPrefixed(encodeCp932(joinLinesCrLf(lines)).value());
}

inline QList<QStringList> gspBlocks(const QByteArray &bytes)
{
    QList<QStringList> blocks;
    qsizetype p = 0;
    while (bytes.size() - p >= 4) {
        const auto *d = reinterpret_cast<const unsigned char *>(bytes.constData() + p);
        const qint32 n = qint32(quint32(d[0]) | quint32(d[1]) << 8 | quint32(d[2]) << 16 | quint32(d[3]) << 24);
        p += 4;
        blocks.append(splitLines(decodeCp932(bytes.mid(p, n)).text));
        p += n;
    }
    return blocks;
}

inline QByteArray gspJoin(const QList<QStringList> &blocks)
{
    QByteArray out;
    for (const QStringList &b : blocks)
        out += gspBlock(b);
    return out;
}

} // namespace cashbook::test
