#pragma once

#include "ledger/PageProperties.h"

#include <QList>
#include <QStringList>

#include <array>

namespace cashbook {

class LedgerTable;

// Colours are stored as colour numbers with red in the low byte (0x00BBGGRR);
// kNoColour means "not set".
inline constexpr int kNoColour = -1;
// Index of the alternate-row colour in the page record's row colours.
inline constexpr int kAlternateRowColourIndex = 11;

// What the screen colours of a ledger depend on: the page record's row
// colours (used only while page flag 23 is on), the shown ledger's column
// colours, the mark column and the rows of one printed page.
struct CellShading
{
    bool rowColours = false;
    std::array<int, kSelLineColorCount> lineColours{};
    QList<int> columnColours; // per grid column, kNoColour for "clWhite"
    int markColumn = -1;
    int rowsPerPage = 0;

    static CellShading from(const PageRecord &page, const QStringList &colorList, int markColumn, int rowsPerPage);

    // Fill of a data cell (col ≥ 1, row ≥ 1): the kind colour of the row's
    // mark, else the alternate-row colour of an even row, else the column's
    // colour; kNoColour when none applies.
    int cellFill(const LedgerTable &table, int col, int row) const;
    // Fill of the title row: row colour 0.
    int titleFill() const;
    // Whether the row number of `row` is painted grey: the last row of each
    // printed page, k·(N − 1) + 1 for k ≥ 1.
    bool isPageEndRow(int row) const;

    bool operator==(const CellShading &) const = default;
};

// The column colour entry as a colour number: "clWhite" is none, any other
// text that is not a number is white.
int columnColourNumber(const QString &entry);

} // namespace cashbook

namespace cashbook {

class ColumnMap;

// Row 1 with a description carries the carry-forward code of the closing
// period (NKR yearly, TKR monthly, HKR daily; "X" appended in a sorted view)
// unless its mark already contains that code. Returns whether it wrote.
bool markFirstRowCarryForward(LedgerTable &table, const ColumnMap &columns, QChar closingPeriod, bool sortedView);

} // namespace cashbook
