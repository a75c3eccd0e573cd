#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

namespace cashbook {

// Money and other decimal quantities: a signed 64-bit count of ten-thousandths.
class Amount final
{
public:
    static constexpr qint64 kScale = 10000;
    static constexpr int kMaxDecimals = 4;

    constexpr Amount() = default;
    static constexpr Amount fromRaw(qint64 raw) { Amount a; a.m_raw = raw; return a; }
    static constexpr Amount fromUnits(qint64 units) { return fromRaw(units * kScale); }

    constexpr qint64 raw() const { return m_raw; }
    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }
    // Whole units, truncated toward zero.
    constexpr qint64 units() const { return m_raw / kScale; }

    // Strict parse of a plain decimal number ("-12,345.67", " 12 "); blanks and
    // thousands separators are ignored, full-width digits and signs accepted.
    // nullopt when the text is empty, not a number or out of range.
    static std::optional<Amount> parse(const QString &text);
    // Cell reading: anything unreadable or empty reads as zero.
    static Amount fromCellText(const QString &text) { return parse(text).value_or(Amount()); }

    // Fixed decimals (0..4), rounded half away from zero; optional thousands separators.
    QString format(int decimals, bool thousandsSeparators) const;
    // Shortest form with no trailing fraction zeros, no separators ("12.5", "-3").
    QString toPlainString() const;

    // Rounds to the given number of decimals, half away from zero.
    Amount rounded(int decimals) const;

    // Checked arithmetic: nullopt on overflow.
    std::optional<Amount> checkedAdd(Amount other) const;
    std::optional<Amount> checkedSub(Amount other) const;

    constexpr Amount operator-() const { return fromRaw(-m_raw); }
    constexpr Amount operator+(Amount o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Amount operator-(Amount o) const { return fromRaw(m_raw - o.m_raw); }
    constexpr Amount &operator+=(Amount o) { m_raw += o.m_raw; return *this; }
    constexpr Amount &operator-=(Amount o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Amount &) const = default;

private:
    qint64 m_raw = 0;
};

} // namespace cashbook
