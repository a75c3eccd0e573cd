/*
 * Builds a CellShading snapshot from the page record, the column colour entries and the page size,
 * then answers which fill a title or data cell gets and which row numbers mark the end of a
 * printed page. Row colours come into play only when the row-colour page flag is '1'; they then
 * take precedence over column colours for marked rows and even rows. The second part writes the
 * carry-forward code for the ledger's closing period into the mark cell of the first row.
 */
#include "ledger/CellShading.h"

#include "ledger/ColumnCatalogue.h"
#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"
#include "ledger/RowKinds.h"

namespace cashbook {

namespace {

constexpr int kWhite = 0xFFFFFF;

} // namespace

// Negative numbers and text that is not a number give white (0xFFFFFF, every channel full); e.g. "
// 255 " gives 255, but "red" gives white.
int columnColourNumber(const QString &entry)
{
    if (entry == kColorWhite)
        return kNoColour;
    bool ok = false;
    const int value = entry.trimmed().toInt(&ok);
    return ok && value >= 0 ? value : kWhite;
}

CellShading CellShading::from(const PageRecord &page, const QStringList &colorList, int markColumn, int rowsPerPage)
{
    CellShading s;
    s.rowColours = page.pageFlag(PageFlag::RowColoursOnScreen) == u'1';
    s.lineColours = page.selLineColor;
    s.columnColours.reserve(colorList.size());
    for (const QString &entry : colorList)
        s.columnColours.append(columnColourNumber(entry));
    s.markColumn = markColumn;
    s.rowsPerPage = rowsPerPage;
    return s;
}

// Row 0 and column 0 are never filled. A mark whose row-colour index is above 0 picks that colour
// when it is set; otherwise even rows take the alternate colour. Columns past the end of the
// colour list give kNoColour.
int CellShading::cellFill(const LedgerTable &table, int col, int row) const
{
    if (col < 1 || row < 1)
        return kNoColour;
    if (rowColours) {
        if (markColumn >= 0) {
            const int index = rowColourIndex(table.cell(markColumn, row));
            if (index > 0 && lineColours[size_t(index)] >= 0)
                return lineColours[size_t(index)];
        }
        if (row % 2 == 0 && lineColours[kAlternateRowColourIndex] >= 0)
            return lineColours[kAlternateRowColourIndex];
    }
    return columnColours.value(col, kNoColour);
}

int CellShading::titleFill() const
{
    return rowColours ? lineColours[0] : kNoColour;
}

// With 5 rows per page, rows 5, 9, 13 and so on qualify, since row − 1 must be a multiple of 4.
bool CellShading::isPageEndRow(int row) const
{
    if (rowsPerPage < 2 || row < rowsPerPage)
        return false;
    return (row - 1) % (rowsPerPage - 1) == 0;
}

} // namespace cashbook

namespace cashbook {

// Closing period '1' selects TKR, '2' selects HKR, and any other value selects NKR. Nothing is
// written when the description or mark column is missing or at column 0, when the table has no row
// below the title, or when row 1's description is empty.
bool markFirstRowCarryForward(LedgerTable &table, const ColumnMap &columns, QChar closingPeriod, bool sortedView)
{
    const int wtn = columns.wtn(), wmk = columns.wmk();
    if (wtn < 1 || wmk < 1 || table.rowCount() < 2 || table.cell(wtn, 1).isEmpty())
        return false;
    const QString code = closingPeriod == u'1' ? rowkind::TKR : closingPeriod == u'2' ? rowkind::HKR : rowkind::NKR;
    if (table.cell(wmk, 1).contains(code))
        return false;
    table.setCell(wmk, 1, sortedView ? code + QLatin1Char('X') : code);
    return true;
}

} // namespace cashbook
