/*
 * Converts fixed-point amounts to and from the settings file's real-number text without going
 * through double. Formatting works on the decimal digits of the raw scaled integer. Parsing
 * collects the digit string, shifts the decimal point by the exponent, and builds the raw value
 * one digit at a time, rounding on the next digit.
 */
#include "util/RealText.h"

#include <limits>

namespace cashbook {

QString formatReal23(Amount value)
{
    const bool negative = value.raw() < 0;
    const quint64 mag = negative ? quint64(0) - quint64(value.raw()) : quint64(value.raw());
    QString digits = QString::number(mag); // value = digits × 10^-4
    int exponent;
    if (mag == 0) {
        exponent = 0;
        digits = QStringLiteral("0");
    } else {
        // The raw digits sit kMaxDecimals places right of the point. With four decimals, raw
        // 153150 gives "153150" and exponent 6 − 1 − 4 = 1, printed as " 1.53150000000000E+0001".
        exponent = int(digits.size()) - 1 - Amount::kMaxDecimals;
    }
    // Fifteen significant digits; a 64-bit magnitude can have up to twenty.
    if (digits.size() > 15) {
        const bool up = digits.at(15) >= u'5';
        digits.truncate(15);
        if (up) {
            int i = 14;
            while (i >= 0 && digits.at(i) == u'9') {
                digits[i] = u'0';
                --i;
            }
            // A carry through all nines, such as sixteen 9s, turns the kept digits into zeros. A
            // leading 1 is added and the exponent rises by one, giving 1.00000000000000 one power
            // up.
            if (i < 0) {
                digits.prepend(u'1');
                digits.truncate(15);
                ++exponent;
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
            }
        }
    }
    digits = digits.leftJustified(15, u'0');
    QString out;
    // Positive values put a blank in the sign place, so every result is 23 characters wide.
    out += negative ? u'-' : u' ';
    out += digits.at(0);
    out += u'.';
    out += QStringView(digits).mid(1);
    out += u'E';
    out += exponent < 0 ? u'-' : u'+';
    out += QString::number(qAbs(exponent)).rightJustified(4, u'0');
    return out;
}

std::optional<Amount> parseRealToAmount(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype p = 0;
    bool negative = false;
    if (p < t.size() && (t.at(p) == u'+' || t.at(p) == u'-')) {
        negative = t.at(p) == u'-';
        ++p;
    }
    QString digits;
    int pointPos = -1;
    bool any = false;
    for (; p < t.size(); ++p) {
        const QChar c = t.at(p);
        if (c.isDigit() && c.unicode() < 128) {
            digits += c;
            any = true;
        } else if (c == u'.' && pointPos < 0) {
            pointPos = int(digits.size());
        } else {
            break;
        }
    }
    if (!any)
        return std::nullopt;
    if (pointPos < 0)
        pointPos = int(digits.size());
    int exponent = 0;
    if (p < t.size() && (t.at(p) == u'E' || t.at(p) == u'e')) {
        ++p;
        bool expNeg = false;
        if (p < t.size() && (t.at(p) == u'+' || t.at(p) == u'-')) {
            expNeg = t.at(p) == u'-';
            ++p;
        }
        bool expAny = false;
        long long e = 0;
        for (; p < t.size() && t.at(p).isDigit() && t.at(p).unicode() < 128; ++p) {
            // Capping at 100000 keeps e from overflowing. An exponent that large either overflows
            // the accumulator below or yields zero.
            e = qMin<long long>(e * 10 + (t.at(p).unicode() - '0'), 100000);
            expAny = true;
        }
        if (!expAny)
            return std::nullopt;
        exponent = int(expNeg ? -e : e);
    }
    if (p != t.size())
        return std::nullopt;
    // Decimal point position after the exponent shift; keep four fraction digits
    // and one more for rounding.
    const long long point = (long long)pointPos + exponent;
    // Example: "1.5315E+0001" has digits "15315" and point 1 + 1 = 2, so want is 6. acc reads 1,
    // 5, 3, 1, 5 and then a padding 0, giving 153150, and there is no digit at index 6 to round
    // on.
    const long long want = point + Amount::kMaxDecimals; // digits kept for the scaled integer
    quint64 acc = 0;
    for (long long i = 0; i < want; ++i) {
        const unsigned d = (i >= 0 && i < digits.size()) ? unsigned(digits.at(i).unicode() - '0') : 0u;
        if (acc > (std::numeric_limits<quint64>::max() - d) / 10)
            return std::nullopt;
        acc = acc * 10 + d;
    }
    const unsigned next = (want >= 0 && want < digits.size()) ? unsigned(digits.at(want).unicode() - '0') : 0u;
    // When want is negative, the value is below 0.00001 and becomes zero. When want is 0, as in
    // "5e-5", only the rounding digit counts, giving raw 1.
    if (want < 0)
        acc = 0;
    else if (next >= 5)
        ++acc;
    if (acc > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return Amount::fromRaw(negative ? -qint64(acc) : qint64(acc));
}

} // namespace cashbook
