/*
 * Converts between a column's pixel width and the number of characters it holds, using the font
 * measures in GridMeasures, and writes the results into the widths list and GridColumnFormats. A
 * width always holds the capacity plus one spare zero, plus the margin.
 */
#include "ledger/ColumnWidthRules.h"

namespace cashbook {

int GridMeasures::widthForCapacity(int n) const
{
    return textWidth(QString(qMax(0, n) + 1, QLatin1Char('0'))) + margin();
}

int GridMeasures::capacityForWidth(int width) const
{
    if (fontWidth <= 0)
        return 0;
    // The margin is not taken off here: with fontWidth 80000, a width of 80 holds 10 characters.
    return int(qint64(qMax(0, width)) * 10000 / fontWidth);
}

void applyColumnLengths(GridColumnFormats &formats, QList<int> &widths, const GridMeasures &m)
{
    const int n = qMin(int(widths.size()), GridColumnFormats::kMaxColumns);
    // Column 0 is never resized.
    for (int c = 1; c < n; ++c) {
        const int cap = formats.capacity(c);
        if (cap > 0)
            widths[c] = m.widthForCapacity(cap);
        else if (formats.isNumber(c))
            formats.setCapacity(c, m.capacityForWidth(widths.at(c)));
    }
}

int changeWidthSize(GridColumnFormats &formats, QList<int> &widths, int uCol, const GridMeasures &m)
{
    if (uCol < 0 || uCol >= widths.size() || uCol >= GridColumnFormats::kMaxColumns || widths.at(uCol) <= 0
        || m.fontWidth <= 0)
        return 0;
    // Takes off the margin and the spare zero that widthForCapacity adds. With fontWidth 80000 and
    // perInch 96 the margin is 8, so width 90 gives 82*10000/80000 - 1 = 9 characters.
    const int n = qMax(1, int(qint64(widths.at(uCol) - m.margin()) * 10000 / m.fontWidth) - 1);
    widths[uCol] = m.widthForCapacity(n);
    if (formats.capacity(uCol) > 0)
        formats.setCapacity(uCol, n);
    return n;
}

QString fitTitleWidth(int columnWidth, const QString &trg, const GridMeasures &m)
{
    const QString title = trg.trimmed();
    if (m.spaceWidth <= 0)
        return title;
    const int blanks = qMax(0, (columnWidth - m.textWidth(title)) / 2 / m.spaceWidth);
    return QString(blanks, QLatin1Char(' ')) + title;
}

} // namespace cashbook
