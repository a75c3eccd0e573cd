#pragma once

#include <QWidget>

namespace cashbook {

class LedgerGrid;

// The mark of the current search hit: the search text drawn again on aqua
// over where its cell shows it. A see-through layer over the grid's cells,
// so the grid itself knows nothing of searches.
class SearchHitMarker final : public QWidget
{
    Q_OBJECT
public:
    explicit SearchHitMarker(LedgerGrid *grid);

    // Marks `text` in the cell; column 0 or an empty text marks nothing.
    void mark(int col, int row, const QString &text);
    void clear() { mark(0, 0, QString()); }
    int row() const { return m_row; }
    int col() const { return m_col; }
    // The marked band in the grid's viewport; empty when nothing is marked.
    QRect band() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LedgerGrid *m_grid;
    int m_col = 0, m_row = 0;
    QString m_text;
};

} // namespace cashbook
