/*
 * Keeps a ledger grid as a list of rows of strings, each row sized to the column count, and
 * reports every change to one observer. A cell write reports that cell, a row write a one-row
 * range, and any change of row or column count a reset. Between beginBulkChange and endBulkChange
 * these reports are held: ranges merge into one bounding rectangle, a reset outranks cells, and
 * only the outermost endBulkChange sends a single report.
 */
#include "ledger/LedgerTable.h"

namespace cashbook {

LedgerTable::LedgerTable(int columns, int rows)
{
    // A negative column count is taken as zero; rows are clamped the same way in setRowCount.
    m_columns = qMax(0, columns);
    setRowCount(rows);
}

void LedgerTable::setRowCount(int rows)
{
    rows = qMax(0, rows);
    if (rows == rowCount())
        return;
    if (rows < rowCount()) {
        m_rows.resize(rows);
    } else {
        // The new rows share one list of empty cells until they are written.
        const QStringList empty(m_columns);
        m_rows.insert(m_rows.size(), rows - m_rows.size(), empty);
    }
    notifyReset();
}

void LedgerTable::setColumnCount(int columns)
{
    columns = qMax(0, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QStringList &r : m_rows) {
        if (r.size() > columns)
            r.resize(columns);
        while (r.size() < columns)
            r.append(QString());
    }
    notifyReset();
}

void LedgerTable::replaceContents(LedgerTable &&other)
{
    // The source table is left with no rows and zero columns; only this table's observer hears the
    // reset.
    m_columns = other.m_columns;
    m_rows = std::move(other.m_rows);
    other.m_rows.clear();
    other.m_columns = 0;
    notifyReset();
}

const QString &LedgerTable::emptyCell()
{
    static const QString empty;
    return empty;
}

void LedgerTable::setCell(int col, int row, const QString &text)
{
    // Out-of-range coordinates are ignored without a report.
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_columns)
        return;
    // Compared before writing: an equal text never unshares the row.
    if (m_rows.at(row).at(col) == text)
        return;
    m_rows[row][col] = text;
    notifyCell(col, row);
}

QStringList LedgerTable::row(int r) const
{
    if (r < 0 || r >= rowCount())
        return QStringList();
    return m_rows.at(r);
}

void LedgerTable::setRow(int r, const QStringList &cells)
{
    if (r < 0 || r >= rowCount())
        return;
    QStringList &target = m_rows[r];
    // Extra cells are dropped and missing ones blanked, e.g. 5 columns and 3 given cells leave
    // columns 3 and 4 empty.
    for (int c = 0; c < m_columns; ++c)
        target[c] = c < cells.size() ? cells.at(c) : QString();
    if (m_columns > 0)
        notifyRange(0, r, m_columns - 1, r);
}

void LedgerTable::setRow(int r, QStringList &&cells)
{
    if (r < 0 || r >= rowCount())
        return;
    // The moved list is cut or padded to the column count so every row keeps the same width.
    if (cells.size() != m_columns)
        cells.resize(m_columns);
    m_rows[r] = std::move(cells);
    if (m_columns > 0)
        notifyRange(0, r, m_columns - 1, r);
}

void LedgerTable::insertRows(int at, int count)
{
    // at equal to rowCount appends after the last row.
    if (count <= 0 || at < 0 || at > rowCount())
        return;
    QStringList empty;
    for (int i = 0; i < m_columns; ++i)
        empty.append(QString());
    m_rows.insert(at, count, empty);
    notifyReset();
}

void LedgerTable::removeRows(int at, int count)
{
    if (count <= 0 || at < 0 || at >= rowCount())
        return;
    // The count is clipped to the rows left, e.g. 10 rows, at 8, count 5 removes 2.
    m_rows.remove(at, qMin(count, rowCount() - at));
    notifyReset();
}

void LedgerTable::insertRowList(int at, const QList<QStringList> &rows)
{
    if (rows.isEmpty() || at < 0 || at > rowCount())
        return;
    QList<QStringList> fitted;
    fitted.reserve(rows.size());
    for (const QStringList &r : rows) {
        QStringList cells = r;
        if (cells.size() != m_columns)
            cells.resize(m_columns);
        fitted.append(std::move(cells));
    }
    // Placeholder rows are inserted first, then the fitted rows are moved into them.
    m_rows.insert(at, fitted.size(), QStringList());
    std::move(fitted.begin(), fitted.end(), m_rows.begin() + at);
    notifyReset();
}

QList<QStringList> LedgerTable::rowsFrom(int first) const
{
    if (first < 0 || first >= rowCount())
        return {};
    return m_rows.mid(first);
}

void LedgerTable::replaceRowsFrom(int first, const QList<QStringList> &rows)
{
    // Every row from first on is replaced; first equal to rowCount simply appends.
    if (first < 0 || first > rowCount())
        return;
    m_rows.resize(first);
    m_rows.reserve(first + rows.size());
    for (const QStringList &r : rows) {
        if (r.size() == m_columns) {
            m_rows.append(r);
        } else {
            QStringList cells = r;
            cells.resize(m_columns);
            m_rows.append(std::move(cells));
        }
    }
    notifyReset();
}

void LedgerTable::clearRow(int r)
{
    // An empty list makes setRow blank every cell of the row.
    setRow(r, QStringList());
}

void LedgerTable::beginBulkChange()
{
    ++m_bulkDepth;
}

void LedgerTable::endBulkChange()
{
    // An unmatched end is ignored, and inner ends only lower the depth.
    if (m_bulkDepth <= 0 || --m_bulkDepth > 0)
        return;
    const bool reset = m_bulkReset;
    // A first column above the last column means no range was collected; -1 is the empty state.
    const bool cells = m_dirtyFirstCol <= m_dirtyLastCol;
    const int c0 = m_dirtyFirstCol, r0 = m_dirtyFirstRow, c1 = m_dirtyLastCol, r1 = m_dirtyLastRow;
    // The held state is cleared before the observer check, so it is dropped even when no observer
    // is set.
    m_bulkReset = false;
    m_dirtyFirstCol = m_dirtyFirstRow = 0;
    m_dirtyLastCol = m_dirtyLastRow = -1;
    if (!m_observer)
        return;
    if (reset)
        m_observer->ledgerReset();
    else if (cells)
        m_observer->ledgerCellsChanged(c0, r0, c1, r1);
}

void LedgerTable::notifyCell(int col, int row)
{
    // During a bulk change a single cell joins the range and is later reported through
    // ledgerCellsChanged.
    if (m_bulkDepth > 0) {
        notifyRange(col, row, col, row);
        return;
    }
    if (m_observer)
        m_observer->ledgerCellChanged(col, row);
}

void LedgerTable::notifyRange(int firstCol, int firstRow, int lastCol, int lastRow)
{
    if (m_bulkDepth == 0) {
        if (m_observer)
            m_observer->ledgerCellsChanged(firstCol, firstRow, lastCol, lastRow);
        return;
    }
    // The first range of a bulk change replaces the empty state instead of merging with it.
    if (m_dirtyFirstCol > m_dirtyLastCol) {
        m_dirtyFirstCol = firstCol;
        m_dirtyFirstRow = firstRow;
        m_dirtyLastCol = lastCol;
        m_dirtyLastRow = lastRow;
        return;
    }
    m_dirtyFirstCol = qMin(m_dirtyFirstCol, firstCol);
    m_dirtyFirstRow = qMin(m_dirtyFirstRow, firstRow);
    m_dirtyLastCol = qMax(m_dirtyLastCol, lastCol);
    m_dirtyLastRow = qMax(m_dirtyLastRow, lastRow);
}

void LedgerTable::notifyReset()
{
    if (m_bulkDepth > 0) {
        m_bulkReset = true;
        return;
    }
    if (m_observer)
        m_observer->ledgerReset();
}

} // namespace cashbook
