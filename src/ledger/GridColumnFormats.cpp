/*
 * Holds the number settings of up to 126 grid columns in fixed arrays and reads them from the
 * column settings files' comma lists. Settings can be set one switch at a time or from a list.
 * Each list setter remembers the last list text it applied and does nothing when given the same
 * text again. Items are placed from column 1 on, since column 0 holds row numbers.
 */
#include "ledger/GridColumnFormats.h"

#include "util/Amount.h"
#include "util/CommaText.h"

namespace cashbook {

ColumnFormat GridColumnFormats::column(int col) const
{
    ColumnFormat f;
    // An out-of-range column gets a format with every switch off, no decimals and no capacity
    // limit.
    if (!valid(col))
        return f;
    f.number = m_number[col];
    f.comma = m_comma[col];
    f.minus = m_minus[col];
    f.showZero = m_showZero[col];
    f.decimals = m_decimals[col];
    f.capacity = m_capacity[col];
    return f;
}

void GridColumnFormats::setNumber(int col, bool on)
{
    if (valid(col))
        m_number[col] = on && col > 0;
}

void GridColumnFormats::setComma(int col, bool on)
{
    if (valid(col))
        m_comma[col] = on;
}

void GridColumnFormats::setMinus(int col, bool on)
{
    if (valid(col))
        m_minus[col] = on;
}

void GridColumnFormats::setShowZero(int col, bool on)
{
    if (valid(col))
        m_showZero[col] = on;
}

void GridColumnFormats::setDecimals(int col, int places)
{
    if (valid(col))
        m_decimals[col] = qBound(0, places, Amount::kMaxDecimals);
}

void GridColumnFormats::setCapacity(int col, int chars)
{
    if (valid(col))
        m_capacity[col] = qMax(0, chars);
}

template <typename Fn>
bool GridColumnFormats::walk(QString &stored, const QString &list, Fn apply)
{
    // The remembered text is replaced before the items are read, so a later call with the same
    // list is a no-op.
    if (list == stored)
        return false;
    stored = list;
    const QStringList items = fromCommaText(list);
    // Item i goes to column i+1, so 125 items fill columns 1 to 125. Columns after the first empty
    // item keep their old settings rather than being reset.
    for (int i = 0; i < items.size() && i + 1 < kMaxColumns; ++i) {
        if (items.at(i).isEmpty())
            break;
        apply(i + 1, items.at(i));
    }
    return true;
}

namespace {
int numberOrZero(const QString &item)
{
    bool ok = false;
    // " 12 " gives 12, and text that is not an integer gives 0.
    const int v = item.trimmed().toInt(&ok);
    return ok ? v : 0;
}
} // namespace

bool GridColumnFormats::setColLenList(const QString &list)
{
    return walk(m_lenList, list, [this](int c, const QString &s) { setCapacity(c, numberOrZero(s)); });
}

bool GridColumnFormats::setColDotList(const QString &list)
{
    return walk(m_dotList, list, [this](int c, const QString &s) { setDecimals(c, numberOrZero(s)); });
}

bool GridColumnFormats::setColNumList(const QString &list)
{
    // This is a text comparison: "1" and "5" are on, while "0", "" and "-1" are off.
    return walk(m_numList, list, [this](int c, const QString &s) { setNumber(c, s > QLatin1String("0")); });
}

bool GridColumnFormats::setColMinusList(const QString &list)
{
    return walk(m_minusList, list, [this](int c, const QString &s) { setMinus(c, s == QLatin1String("1")); });
}

bool GridColumnFormats::setColCommaList(const QString &list)
{
    return walk(m_commaList, list, [this](int c, const QString &s) { setComma(c, s > QLatin1String("0")); });
}

bool GridColumnFormats::setColShowZero(const QString &list)
{
    return walk(m_showZeroList, list, [this](int c, const QString &s) { setShowZero(c, s == QLatin1String("1")); });
}

int storedColumnSwitch(bool on, int col)
{
    // A switch that is on in column 7 is stored as 7; column 0 always stores 0.
    return on && col > 0 ? col : 0;
}

bool indexSwitchIsOn(int stored, int col)
{
    // For column 7, stored values 7 and 1 read as on, and 3 reads as off; column 0 is always off.
    return col > 0 && (stored == col || stored == 1);
}

} // namespace cashbook
