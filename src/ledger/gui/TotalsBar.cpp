/*
 * A read-only, one-row grid that copies the ledger grid's layout so each total sits under its
 * ledger column. The constructor strips input, focus, scroll bars and mouse events. It then
 * connects the ledger's width, format, scroll and model-reset signals to this bar. followLedger
 * does the full copy, and setCaptionColumn re-runs it when the caption column changes.
 */
#include "ledger/gui/TotalsBar.h"

#include "ledger/gui/LedgerTableModel.h"

#include <QHeaderView>
#include <QScrollBar>

namespace cashbook {

TotalsBar::TotalsBar(LedgerTable *totals, LedgerGrid *ledger, QWidget *parent)
    : LedgerGrid(totals, parent)
    , m_ledger(ledger)
{
    setInputMode(GridInputMode::StandardMode);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    // Mouse events pass through to whatever is underneath, so the bar can never be clicked,
    // selected or scrolled on its own.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    horizontalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(ledger->horizontalScrollMode());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // A single width change is copied one column at a time, without a full followLedger.
    connect(ledger, &LedgerGrid::columnWidthChanged, this, [this](int col, int width) {
        setColumnWidthAt(col, width);
    });
    connect(ledger, &LedgerGrid::columnFormatsChanged, this, &TotalsBar::followLedger);
    // Horizontal scrolling is driven only by the ledger; this bar's scroll bar is hidden but still
    // holds the offset.
    connect(ledger->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    // A change of the column count on either side resets the widths.
    connect(ledger->ledgerModel(), &QAbstractItemModel::modelReset, this, &TotalsBar::followLedger);
    connect(ledgerModel(), &QAbstractItemModel::modelReset, this, &TotalsBar::followLedger);
    // Runs once here so the bar matches the ledger before any signal arrives.
    followLedger();
}

void TotalsBar::followLedger()
{
    // Same columns as the ledger, so that the totals sit under their amount
    // columns however many optional columns the ledger has.
    if (table() && m_ledger->table())
        table()->setColumnCount(m_ledger->table()->columnCount());
    setFont(m_ledger->font());
    GridColumnFormats formats = m_ledger->columnFormats();
    // The default -1 leaves the ledger's formats unchanged, and so does column 0, since the test
    // is greater than zero.
    if (m_captionColumn > 0)
        formats.setNumber(m_captionColumn, true);
    setColumnFormats(formats);
    const int n = table() ? table()->columnCount() : 0;
    // n is read after the column count was copied, so it normally equals the ledger's count.
    for (int c = 0; c < n; ++c)
        setColumnWidthAt(c, m_ledger->columnWidthAt(c));
    setRowHeight(m_ledger->rowHeight());
    // Must follow setRowHeight, because fitHeight reads the row height just copied.
    fitHeight();
    horizontalScrollBar()->setValue(m_ledger->horizontalScrollBar()->value());
}

void TotalsBar::setCaptionColumn(int col)
{
    if (col == m_captionColumn)
        return;
    m_captionColumn = col;
    followLedger();
}

void TotalsBar::fitHeight()
{
    // One row plus the frame above and below; for example, a row height of 20 and a frame of 1
    // give 22.
    setFixedHeight(rowHeight() + 2 * frameWidth());
}

} // namespace cashbook
