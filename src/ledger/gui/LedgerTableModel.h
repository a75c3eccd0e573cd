#pragma once

#include "ledger/CellShading.h"
#include "ledger/LedgerTable.h"

#include <QAbstractTableModel>

namespace cashbook {

// Shows a LedgerTable to Qt views. The ledger keeps its titles in row 0 and its
// row numbers in column 0; views show those as the horizontal and vertical
// headers, so model index (r, c) is ledger cell (c + 1, r + 1). These four
// functions are the only place that knows it.
class LedgerTableModel final : public QAbstractTableModel, public LedgerTableObserver
{
    Q_OBJECT
public:
    explicit LedgerTableModel(LedgerTable *table, QObject *parent = nullptr);
    ~LedgerTableModel() override;

    static int toModelRow(int tableRow) { return tableRow - 1; }
    static int toModelColumn(int tableCol) { return tableCol - 1; }
    static int toTableRow(int modelRow) { return modelRow + 1; }
    static int toTableColumn(int modelColumn) { return modelColumn + 1; }

    // Invalid for the title row, the row-number column and cells outside.
    QModelIndex indexOf(int tableCol, int tableRow) const;
    static int tableColumn(const QModelIndex &index) { return toTableColumn(index.column()); }
    static int tableRow(const QModelIndex &index) { return toTableRow(index.row()); }

    LedgerTable *table() const { return m_table; }
    // Switches to another ledger (cash book or deposit book); may be null.
    void setTable(LedgerTable *table);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The screen colours of cells, the title row and the row numbers.
    void setShading(const CellShading &shading);
    const CellShading &shading() const { return m_shading; }
    // A colour number (red in the low byte) as a QColor; none for kNoColour.
    static QVariant colourOf(int colourNumber);

    // How often the view asked for cells or headers; lets tests prove that a
    // long ledger is not walked row by row.
    qint64 requestCount() const { return m_requests; }

Q_SIGNALS:
    // Another listener for the table's changes: the table has room for one observer.
    void ledgerCellWritten(int tableCol, int tableRow);

private:
    void ledgerCellChanged(int col, int row) override;
    void ledgerCellsChanged(int firstCol, int firstRow, int lastCol, int lastRow) override;
    void ledgerReset() override;

    LedgerTable *m_table = nullptr;
    CellShading m_shading;
    mutable qint64 m_requests = 0;
};

} // namespace cashbook
