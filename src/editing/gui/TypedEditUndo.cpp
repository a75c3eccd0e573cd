/*
 * Keeps the undo snapshot of typed edits in step with the grid's current cell. followCell records
 * which cell is tracked and its text, and runs when the cursor moves or the model resets. Each
 * model write that covers the tracked cell goes through noteCellText, which moves the last-seen
 * text into m_previous. The grid's cellChanged then reaches onCellChanged, which takes the book's
 * snapshot with that earlier text. The snapshot is kept while the book's undo serial is unchanged.
 */
#include "editing/gui/TypedEditUndo.h"

#include "ledger/Book.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"

namespace cashbook {

TypedEditUndo::TypedEditUndo(Book &book, LedgerGrid *grid, QObject *parent)
    : QObject(parent)
    , m_book(book)
    , m_grid(grid)
{
    connect(grid, &LedgerGrid::currentCellChanged, this, &TypedEditUndo::followCell);
    connect(grid, &LedgerGrid::cellChanged, this, &TypedEditUndo::onCellChanged);
    LedgerTableModel *model = grid->ledgerModel();
    // The grid writes each keystroke into the table before it reports the
    // change: the text before that write is kept here as it happens.
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &tl, const QModelIndex &br) {
        const int col = LedgerTableModel::tableColumn(tl), row = LedgerTableModel::tableRow(tl);
        const int lastCol = LedgerTableModel::tableColumn(br), lastRow = LedgerTableModel::tableRow(br);
        // Only writes whose range covers the tracked cell update it; writes elsewhere leave
        // m_known and m_previous alone.
        if (m_col >= col && m_col <= lastCol && m_row >= row && m_row <= lastRow)
            noteCellText();
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { followCell(m_grid->currentCol(), m_grid->currentRow()); });
    followCell(grid->currentCol(), grid->currentRow());
}

void TypedEditUndo::followCell(int col, int row)
{
    m_col = col;
    m_row = row;
    m_taken = false;
    m_known = m_book.table().cell(col, row);
    m_previous = m_known;
}

void TypedEditUndo::noteCellText()
{
    const QString &now = m_book.table().cell(m_col, m_row);
    // A write that leaves the text as it was must not overwrite m_previous, or the text before
    // typing would be lost.
    if (now == m_known)
        return;
    m_previous = m_known;
    m_known = now;
}

void TypedEditUndo::onCellChanged(int col, int row)
{
    // A change in another cell, or in row 0, restarts tracking, which clears m_taken, so a fresh
    // snapshot follows.
    if (col != m_col || row != m_row || row < 1)
        followCell(col, row);
    // A changed serial means another command replaced the snapshot, so the typing in this cell
    // takes a new one.
    if (m_taken && m_book.undoSerial() == m_serial)
        return;
    m_book.takeUndoSnapshot(row);
    m_book.setUndoCell(col, row, m_previous);
    m_serial = m_book.undoSerial();
    m_taken = true;
}

} // namespace cashbook
