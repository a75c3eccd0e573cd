#pragma once

#include "ledger/GridColumnFormats.h"

#include <QList>
#include <QString>

#include <functional>

namespace cashbook {

// Font measures of a grid, from which column widths follow the character
// capacities. fontWidth is the average digit width times 10000.
struct GridMeasures
{
    qint64 fontWidth = 80000;
    int perInch = 96;
    int spaceWidth = 4;
    // Pixel width of a text in the grid's font (the measured width + 2; 0 for empty).
    std::function<int(const QString &)> textWidth;

    // Blank space kept beside the text of a column.
    int margin() const { return int(fontWidth * perInch / (96 * 10000)); }
    // Width that holds n characters: n + 1 zeros plus the margin.
    int widthForCapacity(int n) const;
    // Characters a width holds.
    int capacityForWidth(int width) const;
};

// Sets each column from 1 on to the width of its capacity; a column without a
// capacity keeps its width, and a number column gets the capacity its width
// holds. widths is indexed by column.
void applyColumnLengths(GridColumnFormats &formats, QList<int> &widths, const GridMeasures &m);

// Snaps one column to whole characters; returns the characters it now holds
// (0 for a column out of range or hidden). A column with a capacity gets that
// capacity, so that applying the capacities again keeps the width.
int changeWidthSize(GridColumnFormats &formats, QList<int> &widths, int uCol, const GridMeasures &m);

// A title centred with leading blanks in a column of the given width.
QString fitTitleWidth(int columnWidth, const QString &trg, const GridMeasures &m);

} // namespace cashbook
