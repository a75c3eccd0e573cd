#pragma once

#include <QString>

#include <array>

namespace cashbook {

// How one grid column treats its cells.
struct ColumnFormat
{
    bool number = false;   // amounts: right-aligned, digits only
    bool comma = false;    // thousands separators shown
    bool minus = false;    // a minus sign may be typed
    bool showZero = false; // a zero amount is shown rather than left empty
    int decimals = 0;      // decimal places, 0..4
    int capacity = 0;      // characters (ANSI bytes for text); 0 = unlimited
};

// Per-column number settings of a grid, columns 0..125. The comma-list
// setters fill columns 1 onward, as the column settings files store them.
class GridColumnFormats final
{
public:
    static constexpr int kMaxColumns = 126;

    ColumnFormat column(int col) const;

    bool isNumber(int col) const { return valid(col) && m_number[col]; }
    bool comma(int col) const { return valid(col) && m_comma[col]; }
    bool minus(int col) const { return valid(col) && m_minus[col]; }
    bool showZero(int col) const { return valid(col) && m_showZero[col]; }
    int decimals(int col) const { return valid(col) ? m_decimals[col] : 0; }
    int capacity(int col) const { return valid(col) ? m_capacity[col] : 0; }

    // Out-of-range columns are ignored. Column 0 holds row numbers and is never
    // an input column, so it cannot become a number column.
    void setNumber(int col, bool on);
    void setComma(int col, bool on);
    void setMinus(int col, bool on);
    void setShowZero(int col, bool on);
    void setDecimals(int col, int places); // clamped to 0..4
    void setCapacity(int col, int chars);  // negative counts as 0

    // Each returns true when the list differed from the stored one and was
    // applied. Items go onto columns 1, 2, ... (at most 125); the walk stops at
    // the first empty item and leaves columns after it untouched.
    bool setColLenList(const QString &list);
    bool setColDotList(const QString &list);
    bool setColNumList(const QString &list);   // item > "0" as text: number column
    bool setColMinusList(const QString &list); // item "1": minus allowed
    bool setColCommaList(const QString &list); // item > "0" as text: separators
    bool setColShowZero(const QString &list);  // item "1": zero shown

    const QString &colLenList() const { return m_lenList; }
    const QString &colDotList() const { return m_dotList; }
    const QString &colNumList() const { return m_numList; }
    const QString &colMinusList() const { return m_minusList; }
    const QString &colCommaList() const { return m_commaList; }
    const QString &colShowZero() const { return m_showZeroList; }

private:
    static bool valid(int col) { return col >= 0 && col < kMaxColumns; }
    template <typename Fn>
    static bool walk(QString &stored, const QString &list, Fn apply);

    std::array<bool, kMaxColumns> m_number{};
    std::array<bool, kMaxColumns> m_comma{};
    std::array<bool, kMaxColumns> m_minus{};
    std::array<bool, kMaxColumns> m_showZero{};
    std::array<int, kMaxColumns> m_decimals{};
    std::array<int, kMaxColumns> m_capacity{};
    QString m_lenList, m_dotList, m_numList, m_minusList, m_commaList, m_showZeroList;
};

// The files store a column's switches as bytes: the column's own index when
// the switch is on, 0 when it is off (column 0 has no index to store, so its
// switches are stored as 0).
int storedColumnSwitch(bool on, int col);
// Reading a stored number or comma switch: the grid treats a column as a
// number column, or shows its separators, when the switch equals the column's
// index. Earlier versions of this program stored 1 for every column, so 1 is
// read as on too; 0 and any other value are off.
bool indexSwitchIsOn(int stored, int col);
// Reading a stored minus or show-zero switch: any value other than 0 is on.
inline bool flagSwitchIsOn(int stored) { return stored != 0; }

} // namespace cashbook
