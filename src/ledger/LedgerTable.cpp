#include "ledger/LedgerTable.h"

namespace cashbook {

LedgerTable::LedgerTable(int columns, int rows)
{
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

const QString &LedgerTable::emptyCell()
{
    static const QString empty;
    return empty;
}

void LedgerTable::setCell(int col, int row, const QString &text)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= m_columns)
        return;
    QString &c = m_rows[row][col];
    if (c == text)
        return;
    c = text;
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
    for (int c = 0; c < m_columns; ++c)
        target[c] = c < cells.size() ? cells.at(c) : QString();
    notifyReset();
}

void LedgerTable::setRow(int r, QStringList &&cells)
{
    if (r < 0 || r >= rowCount())
        return;
    if (cells.size() != m_columns)
        cells.resize(m_columns);
    m_rows[r] = std::move(cells);
    notifyReset();
}

void LedgerTable::insertRows(int at, int count)
{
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
    m_rows.remove(at, qMin(count, rowCount() - at));
    notifyReset();
}

void LedgerTable::clearRow(int r)
{
    setRow(r, QStringList());
}

void LedgerTable::beginBulkChange()
{
    ++m_bulkDepth;
}

void LedgerTable::endBulkChange()
{
    if (m_bulkDepth > 0 && --m_bulkDepth == 0 && m_bulkDirty) {
        m_bulkDirty = false;
        if (m_observer)
            m_observer->ledgerReset();
    }
}

void LedgerTable::notifyCell(int col, int row)
{
    if (m_bulkDepth > 0) {
        m_bulkDirty = true;
        return;
    }
    if (m_observer)
        m_observer->ledgerCellChanged(col, row);
}

void LedgerTable::notifyReset()
{
    if (m_bulkDepth > 0) {
        m_bulkDirty = true;
        return;
    }
    if (m_observer)
        m_observer->ledgerReset();
}

} // namespace cashbook
