/*
 * Adapts a LedgerTable to Qt's table model. The model registers itself as the table's only
 * observer, so the table's change callbacks arrive here and become dataChanged, headerDataChanged
 * or model resets for every attached view. Reads go straight to the table on each request, and no
 * cell copy is kept. Shading is held by value and supplies background colours for cells and
 * headers. Edits come back through setData and are written straight into the table, which then
 * calls back with its change notice.
 */
#include "ledger/gui/LedgerTableModel.h"

#include <QColor>

namespace cashbook {

LedgerTableModel::LedgerTableModel(LedgerTable *table, QObject *parent)
    : QAbstractTableModel(parent)
{
    // Goes through setTable so the observer hookup and the model reset happen exactly as on a
    // later switch.
    setTable(table);
}

LedgerTableModel::~LedgerTableModel()
{
    // Detaches from the table so it does not call back into a destroyed model.
    if (m_table)
        m_table->setObserver(nullptr);
}

void LedgerTableModel::setTable(LedgerTable *table)
{
    // Re-setting the same table would detach and reattach for nothing, and it would also reset
    // every view.
    if (table == m_table)
        return;
    // The old table is detached inside the reset bracket, so views never see a half-switched
    // model. A null table leaves the model with zero rows and zero columns.
    beginResetModel();
    if (m_table)
        m_table->setObserver(nullptr);
    m_table = table;
    if (m_table)
        m_table->setObserver(this);
    endResetModel();
}

QModelIndex LedgerTableModel::indexOf(int tableCol, int tableRow) const
{
    // Ledger (3, 5) becomes model row 4, column 2. Row 0 or column 0 maps to -1, and index()
    // returns an invalid index for it.
    return index(toModelRow(tableRow), toModelColumn(tableCol));
}

int LedgerTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_table)
        return 0;
    // A table of 11 rows, title row included, gives 10 model rows. A table with no rows would give
    // -1, which qMax turns into 0.
    return qMax(0, toModelRow(m_table->rowCount()));
}

int LedgerTableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_table)
        return 0;
    return qMax(0, toModelColumn(m_table->columnCount()));
}

QVariant LedgerTableModel::data(const QModelIndex &index, int role) const
{
    // Counted before the early returns, so requests for invalid indexes count as well.
    ++m_requests;
    if (!m_table || !index.isValid())
        return QVariant();
    if (role == Qt::BackgroundRole)
        return colourOf(m_shading.cellFill(*m_table, tableColumn(index), tableRow(index)));
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return m_table->cell(tableColumn(index), tableRow(index));
}

QVariant LedgerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    ++m_requests;
    if (!m_table)
        return QVariant();
    if (role == Qt::BackgroundRole) {
        if (orientation == Qt::Horizontal)
            return colourOf(m_shading.titleFill());
        // Only row numbers that the shading marks as page ends are drawn gray. Other rows return
        // no colour.
        return m_shading.isPageEndRow(toTableRow(section)) ? QVariant(QColor(Qt::gray)) : QVariant();
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return m_table->cell(toTableColumn(section), 0);
    return m_table->cell(0, toTableRow(section));
}

Qt::ItemFlags LedgerTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell can be edited. Protection is handled by the grid's cell-cancel setting, not
    // by the flags.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool LedgerTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_table || !index.isValid() || role != Qt::EditRole)
        return false;
    // Always returns true once the table exists and the index is valid. The table's own observer
    // callback then emits the change.
    m_table->setCell(tableColumn(index), tableRow(index), value.toString());
    return true;
}

void LedgerTableModel::ledgerCellChanged(int col, int row)
{
    // Row 0 is the title row, so only a header repaint is needed. Column 0 of the title row gives
    // section -1 and is skipped.
    if (row == 0) {
        const int section = toModelColumn(col);
        if (section >= 0)
            Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
    } else if (col == 0) {
        const int section = toModelRow(row);
        Q_EMIT headerDataChanged(Qt::Vertical, section, section);
    } else if (col == m_shading.markColumn && m_table && m_table->columnCount() > 1) {
        // The mark decides the colour of the whole row.
        Q_EMIT dataChanged(indexOf(1, row), indexOf(m_table->columnCount() - 1, row),
                           {Qt::DisplayRole, Qt::EditRole, Qt::BackgroundRole});
    } else {
        const QModelIndex i = indexOf(col, row);
        Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }
    // Emitted for every single-cell change, including title and row-number cells, so a second
    // listener sees each write.
    Q_EMIT ledgerCellWritten(col, row);
}

void LedgerTableModel::ledgerCellsChanged(int firstCol, int firstRow, int lastCol, int lastRow)
{
    if (!m_table)
        return;
    // Clamps the range to the table so the emitted indexes stay valid.
    lastCol = qMin(lastCol, m_table->columnCount() - 1);
    lastRow = qMin(lastRow, m_table->rowCount() - 1);
    if (firstRow == 0 && lastCol >= 1)
        Q_EMIT headerDataChanged(Qt::Horizontal, toModelColumn(qMax(1, firstCol)), toModelColumn(lastCol));
    if (firstCol == 0 && lastRow >= 1)
        Q_EMIT headerDataChanged(Qt::Vertical, toModelRow(qMax(1, firstRow)), toModelRow(lastRow));
    // A range that touches the mark column widens to every data column, because the mark sets the
    // whole row's colour.
    if (firstCol <= m_shading.markColumn && m_shading.markColumn <= lastCol) {
        firstCol = 1;
        lastCol = m_table->columnCount() - 1;
    }
    // Example: a change over (0, 0) to (5, 10) emits header sections 0..4 and 0..9, then data from
    // model (0, 0) to (9, 4).
    if (lastCol >= 1 && lastRow >= 1) {
        const QModelIndex topLeft = indexOf(qMax(1, firstCol), qMax(1, firstRow));
        const QModelIndex bottomRight = indexOf(lastCol, lastRow);
        Q_EMIT dataChanged(topLeft, bottomRight, {Qt::DisplayRole, Qt::EditRole});
    }
}

void LedgerTableModel::setShading(const CellShading &shading)
{
    // Equal shading changes nothing, so views are not repainted.
    if (shading == m_shading)
        return;
    m_shading = shading;
    // Each count is checked first so that an empty model never emits a range ending at -1.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
    if (rowCount() > 0)
        Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QVariant LedgerTableModel::colourOf(int colourNumber)
{
    if (colourNumber < 0)
        return QVariant();
    // Red is in the low byte. For example, 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    return QColor(colourNumber & 0xFF, (colourNumber >> 8) & 0xFF, (colourNumber >> 16) & 0xFF);
}

void LedgerTableModel::ledgerReset()
{
    // The table has already changed; a reset makes every view read it afresh.
    beginResetModel();
    // There is nothing between begin and end because the table has already changed when this is
    // called.
    endResetModel();
}

} // namespace cashbook
