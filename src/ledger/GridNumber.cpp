/*
 * Converts number text between the stored, displayed and typed forms of grid cells. Stored amounts
 * carry no separators; displayed ones are grouped by thousands and padded to the column's
 * decimals, without rounding away decimals the value uses. The typing helpers split text into
 * sign, integer digits, point and decimals, then rebuild it normalized, grouped or padded. The
 * remaining helpers turn full-width input into half-width characters and count a text's length in
 * the Japanese code page.
 */
#include "ledger/GridNumber.h"

namespace cashbook {

QString removeSeparators(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Only leading ASCII and ideographic blanks are dropped; commas go wherever they are: " 1,234
    // " gives "1234 ".
    bool leading = true;
    for (QChar c : text) {
        if (leading && (c == QLatin1Char(' ') || c == QChar(0x3000)))
            continue;
        leading = false;
        if (c != QLatin1Char(','))
            out += c;
    }
    return out;
}

namespace {

// Decimal places the value actually uses (0..4).
int usedDecimals(Amount value)
{
    // The fractional part of the raw scaled value, with trailing zeros stripped one place at a
    // time. At four places, a fraction of 2500 loses two zeros and gives 2 places (.25).
    qint64 frac = value.raw() % Amount::kScale;
    if (frac == 0)
        return 0;
    int places = Amount::kMaxDecimals;
    while (frac % 10 == 0) {
        frac /= 10;
        --places;
    }
    return places;
}

} // namespace

QString formatAmountForColumn(const ColumnFormat &format, Amount value)
{
    if (value.isZero() && !format.showZero)
        return QString();
    // The column's places, or more when the value uses them: 1.25 in a 0-decimal column is written
    // "1.25".
    return value.format(qMax(format.decimals, usedDecimals(value)), format.comma);
}

QString formatNumberCell(const ColumnFormat &format, const QString &S, bool withSeparators, bool &Err)
{
    Err = false;
    if (S.trimmed().isEmpty())
        return QString();
    if (S == QLatin1String("-"))
        return S;
    const std::optional<Amount> value = Amount::parse(S);
    // This test runs before the comma test, so a zero in a column that hides zeros is emptied
    // without being checked further.
    if (!format.showZero && value && value->isZero())
        return QString();
    // Separators make no amount of text that is none.
    if (S.contains(QLatin1Char(',')) && !value) {
        Err = true;
        return QString();
    }
    // Text is returned as given when separators are off, even if it is no amount, and also when it
    // already holds a comma that reads as an amount.
    if (!withSeparators || S.contains(QLatin1Char(',')))
        return S;
    if (!value) {
        Err = true;
        return QString();
    }
    // "1234567" in a 0-decimal column gives "1,234,567"; "5" in a 2-decimal column gives "5.00".
    return value->format(qMax(format.decimals, usedDecimals(*value)), true);
}

QString formatNumberCell(const GridColumnFormats &formats, int ACol, const QString &S, bool withSeparators, bool &Err)
{
    return formatNumberCell(formats.column(ACol), S, withSeparators, Err);
}

NumberParts splitNumber(const QString &text)
{
    NumberParts p;
    qsizetype i = 0;
    // Only a leading "-" is a sign; any other character lands in the digits, and a second "." goes
    // into the decimals: "1.2.3" gives "1" and "2.3".
    if (text.startsWith(QLatin1Char('-'))) {
        p.negative = true;
        i = 1;
    }
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(','))
            continue;
        if (c == QLatin1Char('.') && !p.point) {
            p.point = true;
            continue;
        }
        (p.point ? p.decimals : p.integerPart) += c;
    }
    return p;
}

QString groupDigits(const QString &digits)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes before each digit whose remaining count is a multiple of three: "1234" has
        // n=4, and i=1 gives "1,234".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

QString normalizeNumber(const QString &text)
{
    NumberParts p = splitNumber(text);
    const bool hadDigits = !p.integerPart.isEmpty();
    qsizetype zeros = 0;
    while (zeros < p.integerPart.size() && p.integerPart.at(zeros) == QLatin1Char('0'))
        ++zeros;
    p.integerPart.remove(0, zeros);
    // "-007.5" gives "-7.5", "000" gives "0", ".5" gives "0.5", and "" or "-" stay as they are.
    if (p.integerPart.isEmpty() && (hadDigits || p.point))
        p.integerPart = QStringLiteral("0");
    QString out;
    if (p.negative)
        out += QLatin1Char('-');
    out += p.integerPart;
    if (p.point)
        out += QLatin1Char('.') + p.decimals;
    return out;
}

QString displayNumber(const QString &text, bool comma)
{
    const NumberParts p = splitNumber(text);
    QString out;
    if (p.negative)
        out += QLatin1Char('-');
    out += comma ? groupDigits(p.integerPart) : p.integerPart;
    if (p.point)
        out += QLatin1Char('.') + p.decimals;
    return out;
}

QString completeDecimals(const QString &text, int decimals)
{
    if (decimals <= 0)
        return text;
    const NumberParts p = splitNumber(text);
    // Texts with no digits, such as "-" or ".", are returned untouched.
    if (p.integerPart.isEmpty() && p.decimals.isEmpty())
        return text;
    QString out = text;
    if (!p.point)
        out += QLatin1Char('.');
    for (qsizetype n = p.decimals.size(); n < decimals; ++n)
        out += QLatin1Char('0');
    // normalizeNumber also drops commas, since splitNumber skips them: "1,234" with 2 places gives
    // "1234.00".
    return normalizeNumber(out);
}

QChar halfWidthNumberChar(QChar c)
{
    const char16_t u = c.unicode();
    // Full-width digits U+FF10 to U+FF19 map to "0" to "9" by offset.
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(char16_t(u - 0xFF10 + '0'));
    if (u == 0xFF0D)
        return QLatin1Char('-');
    if (u == 0xFF0E)
        return QLatin1Char('.');
    return c;
}

int ansiByteLength(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        // A surrogate pair counts as one character, and because its high surrogate is above 0x7F
        // it counts two bytes.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size())
            ++i;
        n += (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F)) ? 1 : 2;
    }
    return n;
}

} // namespace cashbook
