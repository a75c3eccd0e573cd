#pragma once

#include <QObject>
#include <QString>

namespace cashbook {

class Book;
class LedgerGrid;

// Makes typing undoable: the first change of a cell takes the undo snapshot
// of the book, with that cell's text as it was before the typing. Typing on
// in the same cell keeps that snapshot until another command replaces it.
class TypedEditUndo final : public QObject
{
    Q_OBJECT
public:
    TypedEditUndo(Book &book, LedgerGrid *grid, QObject *parent = nullptr);

private:
    void followCell(int col, int row);
    void noteCellText();
    void onCellChanged(int col, int row);

    Book &m_book;
    LedgerGrid *m_grid;
    int m_col = -1;
    int m_row = -1;
    QString m_known;    // the current cell's text as last seen
    QString m_previous; // its text before the last write
    bool m_taken = false;
    quint64 m_serial = 0;
};

} // namespace cashbook
