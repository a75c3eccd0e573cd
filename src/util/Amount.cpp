/*
 * Parses, rounds, formats and adds money amounts held as one signed 64-bit raw count, with the
 * fraction in ten-thousandths as parse notes. parse takes Japanese full-width input through
 * toHalfWidth and gives nullopt instead of overflowing; rounded and format round half away from
 * zero, format working on the unsigned magnitude; checkedAdd and checkedSub report overflow as
 * nullopt.
 */
#include "util/Amount.h"

#include <limits>

namespace cashbook {

namespace {

// Full-width digits, signs and separators as typed with a Japanese input method.
QChar toHalfWidth(QChar c)
{
    // Full-width digits map by offset, so U+FF13 becomes '3'; the katakana long-vowel mark and
    // U+2212 are also read as a minus sign.
    const char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(u - 0xFF10 + '0');
    switch (u) {
    case 0xFF0D: case 0x2212: case 0x30FC: return QLatin1Char('-');
    case 0xFF0B: return QLatin1Char('+');
    case 0xFF0C: case 0x3001: return QLatin1Char(',');
    case 0xFF0E: case 0x3002: return QLatin1Char('.');
    case 0x3000: return QLatin1Char(' ');
    default: return c;
    }
}

bool mulAdd(quint64 &acc, unsigned digit)
{
    constexpr quint64 limit = std::numeric_limits<quint64>::max();
    // acc*10 + digit stays in range exactly when acc ≤ (limit − digit)/10, so the check runs
    // before the multiplication.
    if (acc > (limit - digit) / 10)
        return false;
    acc = acc * 10 + digit;
    return true;
}

QString groupThousands(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes before each digit with a multiple of three digits after it: "1234567" gets
        // commas at i = 1 and 4, giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

constexpr qint64 kPow10[] = {1, 10, 100, 1000, 10000};

} // namespace

std::optional<Amount> Amount::parse(const QString &text)
{
    bool negative = false;
    bool sawSign = false;
    bool sawDigit = false;
    bool inFraction = false;
    quint64 whole = 0;
    qint64 fraction = 0; // in ten-thousandths
    int fractionDigits = 0;
    bool roundUp = false;

    // Spaces, commas and tabs are skipped anywhere, so "1,2,3" parses as 123; one sign is allowed,
    // and only before any digit or point.
    for (QChar raw : text) {
        const QChar c = toHalfWidth(raw);
        if (c == QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('\t'))
            continue;
        if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            if (sawSign || sawDigit || inFraction)
                return std::nullopt;
            sawSign = true;
            negative = c == QLatin1Char('-');
            continue;
        }
        if (c == QLatin1Char('.')) {
            if (inFraction)
                return std::nullopt;
            inFraction = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const unsigned d = unsigned(c.unicode() - '0');
        sawDigit = true;
        if (!inFraction) {
            if (!mulAdd(whole, d))
                return std::nullopt;
        } else if (fractionDigits < kMaxDecimals) {
            fraction = fraction * 10 + d;
            ++fractionDigits;
        } else if (fractionDigits == kMaxDecimals) {
            roundUp = d >= 5;
            ++fractionDigits;
        }
    }
    // Empty text, a lone sign or a lone point gives nullopt.
    if (!sawDigit)
        return std::nullopt;
    // Short fractions are padded: ".5" ends as 5000 ten-thousandths.
    while (fractionDigits < kMaxDecimals) {
        fraction *= 10;
        ++fractionDigits;
    }
    // whole is checked before the multiplication by kScale, then the total again, since the
    // fraction and round-up can still pass the limit.
    constexpr quint64 maxWhole = quint64(std::numeric_limits<qint64>::max()) / kScale;
    if (whole > maxWhole)
        return std::nullopt;
    // A round-up carries on its own: 0.99995 gives 9999 + 1 ten-thousandths, which is exactly 1.
    quint64 raw = whole * kScale + quint64(fraction) + (roundUp ? 1 : 0);
    if (raw > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return fromRaw(negative ? -qint64(raw) : qint64(raw));
}

Amount Amount::rounded(int decimals) const
{
    decimals = qBound(0, decimals, kMaxDecimals);
    const qint64 step = kPow10[kMaxDecimals - decimals];
    if (step == 1)
        return *this;
    // The remainder takes the sign of m_raw, so negatives round away from zero too: 1.2345 to two
    // places keeps 1.23, and −1.2350 gives rem −50 and becomes −1.24.
    const qint64 rem = m_raw % step;
    qint64 base = m_raw - rem;
    if (rem >= step / 2 || rem <= -(step / 2)) {
        // When adding the step would overflow, the truncated value is kept.
        if (rem > 0 && base <= std::numeric_limits<qint64>::max() - step)
            base += step;
        else if (rem < 0 && base >= std::numeric_limits<qint64>::min() + step)
            base -= step;
    }
    return fromRaw(base);
}

QString Amount::format(int decimals, bool thousandsSeparators) const
{
    decimals = qBound(0, decimals, kMaxDecimals);
    const bool negative = m_raw < 0;
    // Unsigned magnitude so that rounding never overflows, even at the limits.
    quint64 mag = negative ? quint64(0) - quint64(m_raw) : quint64(m_raw);
    const quint64 step = quint64(kPow10[kMaxDecimals - decimals]);
    if (step > 1) {
        const quint64 rem = mag % step;
        mag -= rem;
        // Half up on the magnitude: −1234.5678 to two places gives 12345700, shown as "-1,234.57".
        if (rem * 2 >= step)
            mag += step;
    }
    QString whole = QString::number(mag / quint64(kScale));
    if (thousandsSeparators)
        whole = groupThousands(whole);
    QString out;
    // No minus sign when rounding brought the value to zero, so −0.004 at two places prints
    // "0.00".
    if (negative && mag != 0)
        out += QLatin1Char('-');
    out += whole;
    if (decimals > 0) {
        const quint64 frac = (mag % quint64(kScale)) / step;
        out += QLatin1Char('.');
        // rightJustified keeps leading zeros: a fraction of 5 at two places prints ".05".
        out += QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    }
    return out;
}

QString Amount::toPlainString() const
{
    // Trailing zeros and then a bare point are dropped: 1.5000 gives "1.5" and 20.0000 gives "20".
    QString s = format(kMaxDecimals, false);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

std::optional<Amount> Amount::checkedAdd(Amount other) const
{
    qint64 out;
    // __builtin_add_overflow returns true on overflow, and out is then not used.
    if (__builtin_add_overflow(m_raw, other.m_raw, &out))
        return std::nullopt;
    return fromRaw(out);
}

std::optional<Amount> Amount::checkedSub(Amount other) const
{
    qint64 out;
    if (__builtin_sub_overflow(m_raw, other.m_raw, &out))
        return std::nullopt;
    return fromRaw(out);
}

} // namespace cashbook
