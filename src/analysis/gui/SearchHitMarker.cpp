/*
 * Draws the current search hit again on an aqua band, in a see-through layer that covers the
 * grid's viewport. mark records the cell and text, shows the layer only when there is something to
 * mark, and repaints it. paintEvent asks band for the hit's place, which it works out from the
 * cell's rectangle and the grid font. An event filter on the viewport keeps the layer the same
 * size as the viewport.
 */
#include "analysis/gui/SearchHitMarker.h"

#include "ledger/LedgerTable.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"

#include <QEvent>
#include <QPainter>

namespace cashbook {

namespace {

constexpr int kTextIndent = 6;     // where the grid starts a cell's text
constexpr int kNumberRightGap = 6; // and where it ends a number

} // namespace

// As a child of the viewport, the layer lets mouse events through to the grid and paints only the
// band. It stays hidden until something is marked.
SearchHitMarker::SearchHitMarker(LedgerGrid *grid)
    : QWidget(grid->viewport())
    , m_grid(grid)
{
    setObjectName(QStringLiteral("SearchHitMarker"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(grid->viewport()->rect());
    grid->viewport()->installEventFilter(this);
    hide();
}

void SearchHitMarker::mark(int col, int row, const QString &text)
{
    m_col = col;
    m_row = row;
    // Column 0 is never marked; its text is dropped, so the layer hides.
    m_text = col >= 1 ? text : QString();
    setVisible(!m_text.isEmpty());
    // The layer is raised each time so that it stays above the grid's other viewport children.
    raise();
    update();
}

QRect SearchHitMarker::band() const
{
    if (m_text.isEmpty() || !m_grid->table())
        return {};
    const QString cell = m_grid->table()->cell(m_col, m_row);
    // Only the first occurrence in the cell is marked. Text that is no longer in the cell marks
    // nothing.
    const qsizetype at = cell.indexOf(m_text);
    if (at < 0)
        return {};
    const auto *model = qobject_cast<const LedgerTableModel *>(m_grid->model());
    if (!model)
        return {};
    const QRect r = m_grid->visualRect(model->indexOf(m_col, m_row));
    if (!r.isValid())
        return {};
    const QFontMetrics fm(m_grid->font());
    // Number columns are right-aligned, so their text starts at the right edge minus the gap minus
    // the whole text's width. Other columns start at the left edge plus the indent.
    const int x0 = m_grid->isNumberColumn(m_col) ? r.right() - kNumberRightGap - fm.horizontalAdvance(cell)
                                                 : r.left() + kTextIndent;
    // The band starts after the width of the text before the hit: for "12,345" with hit "345", it
    // starts after "12,". It is inset one pixel at the top and bottom and clipped to the cell.
    return QRect(x0 + fm.horizontalAdvance(cell.left(at)), r.top() + 1, fm.horizontalAdvance(m_text), r.height() - 2)
        .intersected(r);
}

void SearchHitMarker::paintEvent(QPaintEvent *)
{
    const QRect b = band();
    if (b.isEmpty())
        return;
    QPainter painter(this);
    painter.fillRect(b, QColor(0, 255, 255));
    painter.setPen(Qt::black);
    painter.setFont(m_grid->font());
    painter.drawText(b, Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

bool SearchHitMarker::eventFilter(QObject *watched, QEvent *event)
{
    // The layer follows the viewport's resizes so it keeps covering every visible cell.
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        setGeometry(m_grid->viewport()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace cashbook
