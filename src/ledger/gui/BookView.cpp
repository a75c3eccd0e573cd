/*
 * Connects the book's change signals to slots that push its formats, column widths, shading and
 * row count onto the grid and the totals bar, and passes the grid's own format changes back to the
 * book. For a book replacement or a column change, applyShading is connected after the format or
 * column slot for the same signal, so it runs after that slot has applied the new formats.
 */
#include "ledger/gui/BookView.h"

#include "ledger/Book.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/TotalsBar.h"

#include <QLabel>

namespace cashbook {

BookView::BookView(Book &book, LedgerGrid *grid, TotalsBar *totals, QLabel *rowCountLabel, QObject *parent)
    : QObject(parent)
    , m_book(book)
    , m_grid(grid)
    , m_totals(totals)
    , m_rowCountLabel(rowCountLabel)
{
    connect(&book, &Book::bookReplaced, this, &BookView::applyFormats);
    connect(&book, &Book::bookReplaced, this, &BookView::applyShading);
    connect(&book, &Book::columnsChanged, this, &BookView::applyColumns);
    connect(&book, &Book::columnsChanged, this, &BookView::applyShading);
    connect(&book, &Book::pageChanged, this, &BookView::applyShading);
    connect(&book, &Book::rowCountChanged, this, &BookView::showRowCount);
    // The totals bar's caption column follows the book's column list whenever the totals change.
    connect(&book, &Book::totalsChanged, this, [this] { m_totals->setCaptionColumn(m_book.columns().wtn()); });
    // The grid's own changes of widths and capacities belong to the book.
    connect(grid, &LedgerGrid::columnFormatsChanged, this, [this] { m_book.setFormats(m_grid->columnFormats()); });
}

void BookView::applyFormats()
{
    m_grid->setColumnFormats(m_book.formats());
}

void BookView::applyColumns()
{
    const ColumnGeometry &geometry = m_book.columnGeometry();
    m_grid->setColumnFormats(m_book.formats());
    // Widths are applied from column 1 up to the shorter of the stored list and the table. Column
    // 0 is then sized from the row-number sample plus 8 pixels.
    for (int c = 1; c < geometry.widths.size() && c < m_book.table().columnCount(); ++c)
        m_grid->setColumnWidthAt(c, geometry.widths.at(c));
    m_grid->setColumnWidthAt(0, m_grid->fontMetrics().horizontalAdvance(geometry.rowNumberSample) + 8);
    m_totals->followLedger();
}

// Row colours, column colours and the grey row numbers that end printed pages.
void BookView::applyShading()
{
    m_grid->ledgerModel()->setShading(CellShading::from(m_book.page(), m_book.columnLists().colorList,
                                                        m_book.columns().wmk(), rowsPerPrintedPage(m_book.page())));
    CellShading band;
    const int first = m_book.columns().wtn(), last = m_book.columns().wzk();
    if (first > 0 && last >= first) {
        band.columnColours = QList<int>(last + 1, kNoColour);
        const QColor inactive = m_totals->palette().color(QPalette::Window);
        // The window colour is packed with red in the low byte, then green and blue, e.g.
        // RGB(240,240,240) gives 0xF0F0F0. Columns outside first..last keep kNoColour.
        const int colour = inactive.red() | (inactive.green() << 8) | (inactive.blue() << 16);
        for (int c = first; c <= last; ++c)
            band.columnColours[c] = colour;
    }
    m_totals->ledgerModel()->setShading(band);
}

void BookView::showRowCount(int rows)
{
    // The label shows the row count minus one, e.g. 101 rows show Max:100. Without a label the
    // text is skipped, but the row-number width is still refit.
    if (m_rowCountLabel)
        m_rowCountLabel->setText(QStringLiteral("Max:%1").arg(rows - 1));
    // The row numbers keep room for the new count, as the layout gives it.
    m_grid->setColumnWidthAt(0, m_grid->fontMetrics().horizontalAdvance(rowNumberSample(rows)) + 8);
}

} // namespace cashbook
