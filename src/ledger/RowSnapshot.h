#pragma once

#include "ledger/ColumnCatalogue.h"
#include "ledger/LedgerTable.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace cashbook {

// Which ledger a set of rows belongs to: rows are only ever put back into the
// book and the column layout they were taken from.
struct RowsOwner
{
    quint64 book = 0; // the book's generation: a new one with every opened or new ledger
    LedgerKind kind = LedgerKind::Cash;
    QStringList columnKeys;

    bool operator==(const RowsOwner &) const = default;
};

// Rows of a ledger kept for a later return: the rows from one row to the end
// and the row count at the time. Taking it costs one reference per row: the
// cells are shared with the ledger until one side writes them.
class RowSnapshot final
{
public:
    bool isEmpty() const { return !m_held; }
    int firstRow() const { return m_firstRow; }
    // The ledger's row count (title row included) when it was taken.
    int rowCount() const { return m_firstRow + int(m_rows.size()); }
    const RowsOwner &owner() const { return m_owner; }
    const QString &path() const { return m_path; }
    const QList<QStringList> &rows() const { return m_rows; }

    // Keeps rows `fromRow` (at least 1) to the last.
    void take(const LedgerTable &table, int fromRow, const RowsOwner &owner, const QString &path);
    void clear();
    // Replaces one kept cell; cells outside the kept rows are ignored.
    void setCell(int col, int row, const QString &text);
    // Writes column 0 of every kept row with its row number.
    void renumber();
    // Puts the kept rows back from the first kept row on; the row count
    // becomes the kept one.
    void restore(LedgerTable &table) const;

private:
    bool m_held = false;
    int m_firstRow = 1;
    QList<QStringList> m_rows;
    RowsOwner m_owner;
    QString m_path;
};

} // namespace cashbook
