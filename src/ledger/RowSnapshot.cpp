/*
 * Keeps the rows of a LedgerTable from one row to the end, together with the ledger that owns
 * them, and lets single cells and row numbers be edited while they are held. restore writes them
 * back through replaceRowsFrom. Until take is called, setCell and restore do nothing.
 */
#include "ledger/RowSnapshot.h"

namespace cashbook {

void RowSnapshot::take(const LedgerTable &table, int fromRow, const RowsOwner &owner, const QString &path)
{
    // Row 0, the title row, is never kept. Traced with 10 rows: fromRow 0 becomes 1, and fromRow
    // 15 becomes 10, which keeps no rows.
    m_firstRow = qBound(1, fromRow, qMax(1, table.rowCount()));
    m_rows = table.rowsFrom(m_firstRow);
    m_owner = owner;
    m_path = path;
    m_held = true;
}

void RowSnapshot::clear()
{
    m_held = false;
    m_firstRow = 1;
    m_rows.clear();
    m_owner = RowsOwner();
    m_path.clear();
}

void RowSnapshot::setCell(int col, int row, const QString &text)
{
    const int i = row - m_firstRow;
    if (!m_held || i < 0 || i >= m_rows.size() || col < 0 || col >= m_rows.at(i).size())
        return;
    m_rows[i][col] = text;
}

void RowSnapshot::renumber()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_rows.at(i).isEmpty())
            m_rows[i][0] = QString::number(m_firstRow + i);
    }
}

void RowSnapshot::restore(LedgerTable &table) const
{
    if (!m_held)
        return;
    // If the table has shrunk below the first kept row, the kept rows are appended at its current
    // end.
    table.replaceRowsFrom(qMin(m_firstRow, table.rowCount()), m_rows);
}

} // namespace cashbook
