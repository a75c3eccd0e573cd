/*
 * Turns committed cell text into stored values. It covers emptying zero amounts, normalizing the
 * tax-included flag, carrying row 1's receipts into the balance, whole-unit percentages and the
 * unit price × quantity formula. The quantity formula works in 128-bit integers. The price and
 * quantity are each brought to five decimal places, and the result is kept as an exact fraction
 * num / den. It is rounded only once, at the target column's decimals, and then turned back into
 * an Amount. Refused outcomes carry the user message and write nothing.
 */
#include "editing/CellCommit.h"

#include "ledger/GridNumber.h"

#include <limits>

namespace cashbook {

namespace {

// A cell's number once the thousands separators are gone; nullopt when the
// text is not a number.
std::optional<Amount> readNumber(const QString &text)
{
    return Amount::parse(removeSeparators(text));
}

using Wide = __int128;
// Keeping values at or under 2^126 leaves headroom in the 128-bit range, so the checks below can
// multiply by 10 or add two values without overflowing.
constexpr Wide kWideMax = (Wide(1) << 126);

Wide pow10(int n)
{
    Wide p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A number with up to five decimals as a count of hundred-thousandths;
// further decimals are dropped. nullopt when the text is not a number.
std::optional<Wide> readFiveDecimals(const QString &text)
{
    if (!readNumber(text))
        return std::nullopt;
    // The text is first validated by readNumber, so the digit scan below only sees a number. For
    // example, "1,234.5" gives whole "1234" and fraction "50000", which is 123450000.
    QString t = removeSeparators(text).trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.front() == u'-';
        t.remove(0, 1);
    }
    const qsizetype point = t.indexOf(u'.');
    const QString whole = point < 0 ? t : t.left(point);
    QString fraction = point < 0 ? QString() : t.mid(point + 1).left(5);
    while (fraction.size() < 5)
        fraction.append(u'0');
    Wide value = 0;
    for (QChar c : whole + fraction) {
        if (!c.isDigit())
            continue;
        value = value * 10 + c.digitValue();
        // The bound is checked after each digit, so no later `value * 10` can leave the wide
        // range.
        if (value > kWideMax / 10)
            return std::nullopt;
    }
    return negative ? -value : value;
}

// num / den rounded half away from zero; den > 0.
Wide roundedQuotient(Wide num, Wide den)
{
    // C++ division truncates toward zero, so the remainder has the sign of num. For 7/2, q is 3
    // and r is 1, and since 2 ≥ 2 the result is 4. For -7/2, q is -3 and r is -1, giving -4.
    const Wide q = num / den, r = num % den;
    if (2 * (r < 0 ? -r : r) >= den)
        return num < 0 ? q - 1 : q + 1;
    return q;
}

} // namespace

bool standardModeEmptiesCell(const QString &columnKey, const QString &text)
{
    // In the date column, a text with a "." or a literal "0", "00" or "000" is kept as typed.
    // Other zero texts, such as "0000", empty the cell.
    if (columnKey == key::wmd) {
        if (text.contains(u'.') || text == QLatin1String("0") || text == QLatin1String("00")
            || text == QLatin1String("000"))
            return false;
    } else if (columnKey != key::wnk && columnKey != key::wsk) {
        return false;
    }
    const std::optional<Amount> value = readNumber(text);
    return value && value->isZero();
}

QString taxIncludedFlagText(const QString &text, const QString &mark, const ColumnFormat &format)
{
    // A three-character mark marks a special row, whose flag cell is always emptied.
    if (mark.size() == 3)
        return QString();
    QString trimmed = text;
    while (!trimmed.isEmpty() && trimmed.front() == u' ')
        trimmed.remove(0, 1);
    const std::optional<Amount> value = readNumber(trimmed);
    // Only values strictly above 1 collapse to "1". A value such as 1, 0.5 or a negative one is
    // formatted as a number instead.
    if (value && *value > Amount::fromUnits(1))
        return QStringLiteral("1");
    bool error = false;
    const QString shown = formatNumberCell(format, trimmed, format.comma, error);
    return error ? QString() : shown;
}

bool carryTypedReceiptsToBalance(LedgerTable &table, const ColumnMap &columns, const ColumnFormat &balanceFormat)
{
    // Row 1 has to exist, so a table with fewer than two rows is left unchanged.
    if (columns.wnk() < 0 || columns.wzk() < 0 || table.rowCount() < 2)
        return false;
    const std::optional<Amount> value = readNumber(table.cell(columns.wnk(), 1));
    if (!value || value->isZero())
        return false;
    const QString text = formatAmountForColumn(balanceFormat, *value);
    // Returning false when the text is already there means the caller only sees a change when the
    // cell is really rewritten.
    if (table.cell(columns.wzk(), 1) == text)
        return false;
    table.setCell(columns.wzk(), 1, text);
    return true;
}

std::optional<Amount> wholePercentOf(Amount amount, Amount percent)
{
    // Both raw values carry Amount::kScale, so dividing by 100 × kScale² leaves whole units. The
    // integer division truncates toward zero.
    const Wide units = Wide(amount.raw()) * percent.raw() / (Wide(100) * Amount::kScale * Amount::kScale);
    // The check keeps units × Amount::kScale inside qint64's range.
    if (units > std::numeric_limits<qint64>::max() / Amount::kScale || units < std::numeric_limits<qint64>::min() / Amount::kScale)
        return std::nullopt;
    return Amount::fromUnits(qint64(units));
}

QuantityOutcome applyQuantityFormula(LedgerTable &table, const ColumnMap &columns, int row, int multiMark,
                                     int calcOutput, const GridColumnFormats &formats)
{
    QuantityOutcome out;
    const int priceCol = columns.wte(), quantityCol = columns.wsr();
    // Only calcOutput 1 writes receipts; every other value writes payments.
    const int target = calcOutput == 1 ? columns.wnk() : columns.wsk();
    if (priceCol < 0 || quantityCol < 0 || target < 0 || row < 1 || row >= table.rowCount())
        return out;
    const QString priceText = table.cell(priceCol, row), quantityText = table.cell(quantityCol, row);
    if (priceText.isEmpty() || quantityText.isEmpty())
        return out;
    // The value is num / den units.
    const Wide price = Wide(readNumber(priceText).value_or(Amount()).raw()) * 10; // five places
    // Text that does not read as a number counts as 0. A zero quantity then makes Divide refused.
    const Wide quantity = readFiveDecimals(quantityText).value_or(0);
    const Wide five = pow10(5);
    Wide num = 0, den = five;
    switch (multiMark) {
    case int(QuantityOperator::Times):
        // The guard keeps |price × quantity| within kWideMax before the multiplication is done.
        if (price != 0 && (quantity < 0 ? -quantity : quantity) > kWideMax / (price < 0 ? -price : price)) {
            out.status = QuantityOutcome::Status::Refused;
            out.message = kQuantityOverflowMessage;
            return out;
        }
        // Both factors carry five decimal places, so the product is over 10^10.
        num = price * quantity;
        den = five * five;
        break;
    case int(QuantityOperator::Divide):
        if (quantity == 0) {
            out.status = QuantityOutcome::Status::Refused;
            out.message = kZeroQuantityMessage;
            return out;
        }
        // The quantity's sign moves into num so that den stays positive, as roundedQuotient needs.
        // For price 100 and quantity 3, the value is 33.333…
        num = quantity < 0 ? -price : price;
        den = quantity < 0 ? -quantity : quantity;
        break;
    case int(QuantityOperator::Plus):
        num = price + quantity;
        break;
    case int(QuantityOperator::Minus):
        num = price - quantity;
        break;
    default:
        break;
    }
    const ColumnFormat format = formats.column(target);
    const int decimals = qBound(0, format.decimals, Amount::kMaxDecimals);
    // scaled is the result as an integer count of 10^-decimals units. Price 100 ÷ 3 gives 33 at 0
    // decimals and 3333 at 2 decimals. kWideMax marks a result too large to scale, and it is
    // refused below.
    const Wide scaled = (num < 0 ? -num : num) > kWideMax / pow10(decimals) ? kWideMax
                                                                             : roundedQuotient(num * pow10(decimals), den);
    // This brings the rounded count up to Amount's full kMaxDecimals precision, which gives the
    // Amount's raw value.
    const Wide raw = scaled * pow10(Amount::kMaxDecimals - decimals);
    if (scaled == kWideMax || raw > std::numeric_limits<qint64>::max() || raw < std::numeric_limits<qint64>::min()) {
        out.status = QuantityOutcome::Status::Refused;
        out.message = kQuantityOverflowMessage;
        return out;
    }
    out.value = Amount::fromRaw(qint64(raw));
    out.column = target;
    out.status = QuantityOutcome::Status::Written;
    table.setCell(target, row, formatAmountForColumn(format, out.value));
    return out;
}

} // namespace cashbook
