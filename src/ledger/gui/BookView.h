#pragma once

#include <QObject>

class QLabel;

namespace cashbook {

class Book;
class LedgerGrid;
class TotalsBar;

// Keeps the grid, the totals bar and the row count label in step with the
// open book: formats and widths when its columns change, the caption column of
// the totals, the "Max:" count when its rows change, the screen colours when
// its page record or columns change. The grid and the totals
// bar show the book's tables directly; this carries what is not a cell.
class BookView final : public QObject
{
    Q_OBJECT
public:
    BookView(Book &book, LedgerGrid *grid, TotalsBar *totals, QLabel *rowCountLabel, QObject *parent = nullptr);

private:
    void applyColumns();
    void applyFormats();
    void applyShading();
    void showRowCount(int rows);

    Book &m_book;
    LedgerGrid *m_grid;
    TotalsBar *m_totals;
    QLabel *m_rowCountLabel;
};

} // namespace cashbook
