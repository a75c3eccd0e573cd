/*
 * Reads and writes the number fields of stored text. parseWide does the shared integer reading
 * into a 64-bit value, and the public parsers narrow it to their own ranges. byteOr builds on
 * parseInt32, and the double helpers go through Qt's conversions.
 */
#include "util/NumberText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace cashbook {

namespace {

// Only U+0020 counts as a leading blank. Tabs, trailing blanks or any other character make the
// text unreadable, and so does a text with no digits, such as "", "-" or "$".
std::optional<qint64> parseWide(const QString &text)
{
    qsizetype p = 0;
    const qsizetype n = text.size();
    while (p < n && text.at(p) == u' ')
        ++p;
    bool negative = false;
    if (p < n && (text.at(p) == u'+' || text.at(p) == u'-')) {
        negative = text.at(p) == u'-';
        ++p;
    }
    int base = 10;
    if (p < n && text.at(p) == u'$') {
        base = 16;
        ++p;
    }
    if (p == n)
        return std::nullopt;
    qint64 value = 0;
    for (; p < n; ++p) {
        const char16_t c = text.at(p).unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        // The test runs after every digit, so before it value is at most 2^33 × 16 + 15, well
        // inside qint64.
        value = value * base + digit;
        // Anything beyond 33 bits is out of every range asked for here.
        if (value > (qint64(1) << 33))
            return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace

std::optional<qint32> parseInt32(const QString &text)
{
    const std::optional<qint64> v = parseWide(text);
    if (!v)
        return std::nullopt;
    // Hexadecimal texts name bit patterns: $FFFFFFFF is −1.
    qint64 value = *v;
    // "-$1" is negative, so it falls through to the range test as −1. "$100000000" is beyond 32
    // bits and fails both tests.
    if (text.contains(u'$') && value >= 0 && value <= qint64(0xFFFFFFFFu))
        return qint32(quint32(value));
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

std::optional<quint32> parseUInt32(const QString &text)
{
    const std::optional<qint64> v = parseWide(text);
    if (!v || *v < 0 || *v > qint64(0xFFFFFFFFu))
        return std::nullopt;
    return quint32(*v);
}

quint8 byteOr(const QString &text, quint8 fallback)
{
    const std::optional<qint32> v = parseInt32(text);
    if (!v || *v < 0 || *v > 255)
        return fallback;
    return quint8(*v);
}

QString shortestDouble(double value)
{
    // Negative zero compares equal to 0, so it also comes out as "0".
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

double doubleOr(const QString &text, double fallback)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return fallback;
    return v;
}

} // namespace cashbook
