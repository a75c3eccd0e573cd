#pragma once

#include "calendar/DateEntry.h"

#include <QString>

namespace cashbook {

class LedgerTable;
class ColumnMap;

// The same on a ledger row: reads the date cell, writes the date cell and
// the year-code cell, and updates `boxes`.
DateCommit enterDateCell(LedgerTable &table, const ColumnMap &columns, int row, YearEraBoxes &boxes,
                        const DateContext &ctx, int key);

// Builds the year code of a ledger row from its date cell (used after other
// commands write dates). False when it cannot be built: the caller shows
// kYearCodeFailedMessage and blocks editing; the year code is then untouched.
[[nodiscard]] bool rebuildRowYearCode(LedgerTable &table, const ColumnMap &columns, int row, const QString &entryYear,
                     const DateModes &modes, EraBox eraBox, const EraSettings &era);

// A date chosen in the calendar picker: `pickedText` is the typed form
// (yyyymmdd Western, eemmdd era), `pickedYearCode` the year code.
DateCommit commitCalendarPick(LedgerTable &table, const ColumnMap &columns, int row, const QString &pickedText,
                              const QString &pickedYearCode, YearEraBoxes &boxes, const DateContext &ctx);

// Rewrites the date column from the year codes in the era form ("ee.mm.dd",
// or "mm.dd" in month-day-only mode). Rows without a date are left empty.
void showEraDates(LedgerTable &table, const ColumnMap &columns, const DateModes &modes, const EraSettings &era);

// The same in the Western form ("yyyy.mm.dd" or "mm.dd").
void showWesternDates(LedgerTable &table, const ColumnMap &columns, const DateModes &modes);

// Redisplays the date column in the calendar of `modes`.
void showDateColumn(LedgerTable &table, const ColumnMap &columns, const DateModes &modes, const EraSettings &era);

// Rows to rebuild: the selection when it covers more than one row, else from
// the current row to the last row.
struct RowRange
{
    int first = 1;
    int last = 0;
};
RowRange rebuildRowRange(int selectionTop, int selectionBottom, int currentRow, int rowCount);

// The confirmation asked before rebuilding the year codes.
QString rebuildConfirmationText(const LedgerTable &table, const ColumnMap &columns, const DateModes &modes,
                                const YearEraBoxes &boxes, const RowRange &rows);

// Rebuilds the year codes of rows first..last from their date cells
// ("西暦符号を作り直す"). "mm.dd" rows take the year box's year and move into
// the next year when their date goes back; full era dates take the era of
// row 1 (the era box's, or 平成 when row 1's year code is a 平成 date) and
// move from 平成 into the new era when their text sorts before row 1's. False (nothing changed) when a Western "mm.dd" row meets a year box
// that is no year.
[[nodiscard]] bool rebuildYearCodes(LedgerTable &table, const ColumnMap &columns, const DateModes &modes,
                      const YearEraBoxes &boxes, const EraSettings &era, const RowRange &rows);

// The year box and era box for an opened ledger or after the calendar
// options changed.
struct YearBoxView
{
    YearEraBoxes boxes;
    int maxLength = 4;
    bool eraBoxVisible = false;
};
YearBoxView yearBoxForLedger(const LedgerTable &table, const ColumnMap &columns, const DateModes &modes,
                             const YearEraBoxes &current, const EraSettings &era, const PickerDate &today);

} // namespace cashbook
