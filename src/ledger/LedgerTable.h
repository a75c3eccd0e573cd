#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace cashbook {

// Told about changes so that a view can follow the table.
class LedgerTableObserver
{
public:
    virtual ~LedgerTableObserver() = default;
    virtual void ledgerCellChanged(int col, int row) = 0;
    // Cells within the rectangle may have changed (a bulk change or a row
    // written as a whole); the row and column counts did not.
    virtual void ledgerCellsChanged(int firstCol, int firstRow, int lastCol, int lastRow)
    {
        Q_UNUSED(firstCol);
        Q_UNUSED(firstRow);
        Q_UNUSED(lastCol);
        Q_UNUSED(lastRow);
        ledgerReset();
    }
    // Row count or column count changed, or the whole table was replaced.
    virtual void ledgerReset() = 0;
};

// The cells of a ledger as the grid shows them. Row 0 holds the column titles
// and column 0 the row numbers; cells are addressed (col, row) like the grid.
class LedgerTable final
{
public:
    LedgerTable(int columns = 0, int rows = 0);

    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columns; }
    void setRowCount(int rows);
    void setColumnCount(int columns);

    // Out-of-range reads give an empty text; out-of-range writes are ignored.
    const QString &cell(int col, int row) const
    {
        if (row < 0 || row >= rowCount() || col < 0 || col >= m_columns)
            return emptyCell();
        return m_rows.at(row).at(col);
    }
    void setCell(int col, int row, const QString &text);

    QStringList row(int r) const;
    // Cells beyond the given list become empty.
    void setRow(int r, const QStringList &cells);
    void setRow(int r, QStringList &&cells);
    void insertRows(int at, int count = 1);
    void removeRows(int at, int count = 1);
    void clearRow(int r);
    // Inserts the given rows at `at` in one step (cells beyond the column
    // count are dropped, missing ones are empty).
    void insertRowList(int at, const QList<QStringList> &rows);

    // The rows from `first` to the end, sharing their cells until either side
    // is written (a snapshot costs one reference per row).
    QList<QStringList> rowsFrom(int first) const;
    // Replaces the rows from `first` to the end with `rows`: the row count
    // becomes first + rows.size(). Told to the observer as one reset.
    void replaceRowsFrom(int first, const QList<QStringList> &rows);

    // Takes the cells of `other` in one step; the observer stays and is told
    // of one reset.
    void replaceContents(LedgerTable &&other);

    // Groups many changes into one notification: a reset when the row or
    // column count changed, otherwise the rectangle of the changed cells.
    void beginBulkChange();
    void endBulkChange();

    void setObserver(LedgerTableObserver *observer) { m_observer = observer; }

    bool operator==(const LedgerTable &other) const
    {
        return m_columns == other.m_columns && m_rows == other.m_rows;
    }

private:
    static const QString &emptyCell();
    void notifyCell(int col, int row);
    void notifyRange(int firstCol, int firstRow, int lastCol, int lastRow);
    void notifyReset();

    int m_columns = 0;
    QList<QStringList> m_rows;
    LedgerTableObserver *m_observer = nullptr;
    int m_bulkDepth = 0;
    bool m_bulkReset = false;
    // Changed cells of the running bulk change; empty while firstCol > lastCol.
    int m_dirtyFirstCol = 0, m_dirtyFirstRow = 0, m_dirtyLastCol = -1, m_dirtyLastRow = -1;
};

} // namespace cashbook
