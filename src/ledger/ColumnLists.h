#pragma once

#include "ledger/ColumnCatalogue.h"
#include "ledger/ColumnKeys.h"
#include "ledger/GridColumnFormats.h"
#include "util/MessageLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace cashbook {

class LedgerTable;

// A message for the caller to show through the program's message box.
struct ColumnMessage
{
    MsgKind kind = MsgKind::Warning;
    QString text;
    bool operator==(const ColumnMessage &) const = default;
};

// The six parallel lists that describe the columns of one ledger kind; entry i
// belongs to grid column i.
struct ColumnLists
{
    QStringList colList;   // width in pixels, decimal text
    QStringList codeList;  // column key
    QStringList itemList;  // title shown in row 0
    QStringList prtList;   // "1" printed, "0" not
    QStringList colorList; // "clWhite" or a decimal colour value
    QStringList dumyList2; // second colour, only kept parallel

    int count() const { return int(codeList.size()); }
    bool isEmpty() const { return codeList.isEmpty() && colList.isEmpty(); }
    bool isParallel() const;
    void clear();
    void append(int width, const QString &key, const QString &title, bool printed = true,
                const QString &color = kColorWhite, const QString &color2 = kColorWhite);
    // The six lists in file order.
    QList<QStringList> all() const;

    bool operator==(const ColumnLists &) const = default;
};

// The key lookup of the shown ledger (see ColumnMap).
using ColumnIndex = ColumnMap;

// mapColumnKeys: the key indexes of a key list. A list without the description
// column marks the ledger unreadable (`ReadError`) so that it is never saved
// over; the description index then falls back to 4.
struct [[nodiscard]] CodeToColResult
{
    ColumnIndex index;
    bool readError = false;
    std::optional<ColumnMessage> message;
};
CodeToColResult mapColumnKeys(const QStringList &keys, const QString &pathName);
QString brokenLedgerMessage(const QString &pathName);

// cellNumber: position of a key in a key list; −1 when absent or at 0.
int cellNumber(const QString &key, const QStringList &keys);

// Appends the year-code column when the key list lacks it. The grid, when
// given, gets the new column count. True when appended: the ledger is then
// modified.
bool ensureYearColumn(ColumnLists &lists, qint64 dpiScale, LedgerTable *grid = nullptr);

// Default lists; widths scaled from 96 DPI.
ColumnLists defaultCashColumns(qint64 dpiScale, bool westernDates);
// Columns of a deposit book whose rows have `columnCount` fields (clamped to
// 10..126): row number, the middle keys of `depositKeys` in their order, then
// receipts, payments, balance, mark and year code. A key list shorter than 10
// is replaced by the default list first.
ColumnLists defaultDepositColumns(const QStringList &depositKeys, int columnCount, qint64 dpiScale,
                                  bool westernDates);
int clampDepositColumnCount(int columnCount);

// Number and comma switches of receipts, payments and balance on; number
// switch of date, account title, description, mark and year code off.
void setDefaultNumberSwitches(GridColumnFormats &formats, const ColumnIndex &index);

// The text whose width column 0 takes: "5" followed by the number of rows
// below the title row.
QString rowNumberSample(int rowCount);

// What ColumChenge leaves to the grid widget: widths, capacities and the
// totals bar. Column 0 is measured by the widget as the text width of
// `rowNumberSample` in the window font; its entry here is 0.
struct ColumnGeometry
{
    int columnCount = 0;
    QList<int> widths;
    QString rowNumberSample;
    // Empty when the font width is unknown: the capacities stay as they are.
    QList<int> capacities;
    // The totals bar follows the grid only when the mark and year columns
    // exist; their columns are hidden there (width −1).
    bool totalsFollow = false;
    QList<int> totalsWidths;
};
// ColumChenge, core part: the table gets the column count of the width list
// and the titles in row 0.
ColumnGeometry layoutColumns(const ColumnLists &lists, const ColumnIndex &index, LedgerTable &table,
                           int fontWidth);
// A width entry: a fraction is rounded, unreadable text gives 0.
int columnWidthFromText(const QString &text);

// ColwidthToCollist: the width list becomes the grid's current widths.
void storeColumnWidths(ColumnLists &lists, const QList<int> &gridWidths);

} // namespace cashbook
