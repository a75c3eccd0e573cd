/*
 * Shows a LedgerTable through a LedgerTableModel as an editable grid with two input modes. In the
 * own mode a CellEditor (m_editor) holds the current cell's text, receives keys and input-method
 * text, and writes each change straight into the table through writeCell. In the standard mode
 * Qt's in-place line editor is used, and its text reaches the table only through
 * commitStandardEdit. m_formats decides column widths and which columns hold amounts. Cursor keys
 * are first offered to the m_cursorKeys callback, and m_resetCell carries the current cell across
 * a model reset so that editing can go on.
 */
#include "ledger/gui/LedgerGrid.h"

#include "ledger/GridNumber.h"
#include "ledger/gui/LedgerTableModel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyledItemDelegate>

namespace cashbook {

namespace {
// Text of an edited text cell starts this far inside the cell.
constexpr int kTextIndent = 6;
// Amounts keep this much room at the right edge of the cell.
constexpr int kNumberRightGap = 6;
} // namespace

// Paints amounts right-aligned and, in the own input mode, the edited cell
// with its caret; in standard mode it provides the in-place editor.
class LedgerGridDelegate final : public QStyledItemDelegate
{
public:
    // The delegate is parented to the grid, so it lives exactly as long as the grid does, and it
    // reads the grid's private state through m_grid.
    explicit LedgerGridDelegate(LedgerGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // There are three cases. In the own mode the current cell is painted from the editor's text
    // rather than the model's. Non-amount columns get default painting. Amount columns are painted
    // right-aligned by hand.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (m_grid->m_mode == GridInputMode::OwnMode && index == m_grid->currentIndex()) {
            paintEditedCell(painter, option, index);
            return;
        }
        if (!m_grid->isNumberColumn(LedgerTableModel::tableColumn(index))) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The text is cleared so the style draws only the background, selection and focus frame,
        // and the amount is then drawn separately with a gap of kNumberRightGap at the right edge.
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        painter->save();
        const bool selected = opt.state & QStyle::State_Selected;
        // Selected cells use the highlighted text colour so the amount stays readable on the
        // selection band.
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        painter->drawText(opt.rect.adjusted(0, 0, -kNumberRightGap, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        painter->restore();
    }

    // Line editors in amount columns are right-aligned to match how amounts are painted outside
    // the editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && m_grid->isNumberColumn(LedgerTableModel::tableColumn(index)))
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return w;
    }

    // Text from a line editor goes through commitStandardEdit, which normalises amounts and may
    // refuse them. Any other editor type falls back to the default model write.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            m_grid->commitStandardEdit(index, edit->text());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    // Enter in the in-place editor commits the text at once and then takes
    // the same path as Enter in the own input mode.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            auto *edit = qobject_cast<QLineEdit *>(object);
            if (edit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                m_grid->enterInStandardEditor(edit, static_cast<QKeyEvent *>(event)->modifiers());
                return true;
            }
            // Tab is consumed here only when a cursor-key callback is set; otherwise the default
            // filter handles it.
            if (edit && key == Qt::Key_Tab && m_grid->m_cursorKeys) {
                m_grid->tabInStandardEditor(edit, static_cast<QKeyEvent *>(event));
                return true;
            }
            // Down on the last row adds a row, also from the open editor.
            if (edit && key == Qt::Key_Down && m_grid->m_cursorKeys
                && m_grid->currentRow() == m_grid->table()->rowCount() - 1) {
                m_grid->tabInStandardEditor(edit, static_cast<QKeyEvent *>(event));
                return true;
            }
        }
        // Every other key, and Enter for non-line-edit editors, takes the delegate's default
        // handling.
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Draws the edited cell from the editor's shown text: the background, the text, any selection
    // band, and a caret while the grid has focus.
    void paintEditedCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        const CellEditor &e = m_grid->m_editor;
        const QRect r = option.rect;
        const QFontMetrics fm(m_grid->font());
        // The edited cell keeps the colour of its row.
        const QVariant rowColour = index.data(Qt::BackgroundRole);
        // The row's model colour wins. With no model colour, a grid colour of pure white is
        // replaced by the palette's Base colour, and any other grid colour is used as it is.
        const QColor normal = rowColour.isValid()                           ? rowColour.value<QColor>()
            : m_grid->m_normalColor == QColor(255, 255, 255) ? option.palette.color(QPalette::Base)
                                                              : m_grid->m_normalColor;
        painter->save();
        painter->setClipRect(r);
        painter->fillRect(r, normal);
        painter->setFont(m_grid->font());
        // Centres the text vertically. For example, a rect top of 100, height 24, font height 16
        // and ascent 13 gives a baseline of 100 + 4 + 13 = 117.
        const int baseline = r.top() + (r.height() - fm.height()) / 2 + fm.ascent();
        const QString show = e.shownText();
        const QColor textColor = option.palette.color(QPalette::Text);
        const QColor hiBack = option.palette.color(QPalette::Highlight);
        const QColor hiText = option.palette.color(QPalette::HighlightedText);
        // Amounts end one pixel left of the right edge and never show a selection band.
        if (e.isNumberCell()) {
            const int x = r.right() - 1 - fm.horizontalAdvance(show);
            painter->setPen(textColor);
            painter->drawText(x, baseline, show);
        } else {
            const int x0 = r.left() + kTextIndent;
            painter->setPen(textColor);
            painter->drawText(x0, baseline, show);
            if (e.hasSelection()) {
                // The band starts after the width of the text that lies before the selection. The
                // selected part is then drawn again in the highlighted colour on top of the band.
                const int xs = x0 + fm.horizontalAdvance(show.left(e.selectionStart()));
                const QString sel = e.selectedText();
                const QRect band(xs, r.top() + 1, fm.horizontalAdvance(sel), r.height() - 2);
                painter->fillRect(band, hiBack);
                painter->setPen(hiText);
                painter->drawText(xs, baseline, sel);
            }
        }
        // The caret is a filled one-pixel-wide rect, drawn only while the grid has focus;
        // focusIn/focusOut repaint the cell so it appears and disappears.
        if (m_grid->hasFocus())
            painter->fillRect(m_grid->caretRect(), textColor);
        painter->restore();
    }

    LedgerGrid *m_grid;
};

LedgerGrid::LedgerGrid(LedgerTable *table, QWidget *parent)
    : QTableView(parent)
{
    m_model = new LedgerTableModel(table, this);
    setModel(m_model);
    setItemDelegate(new LedgerGridDelegate(this));
    // A block of cells or whole rows (by the row numbers) is selected for
    // cut, copy and paste.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // No in-place editor opens here; setInputMode turns the edit triggers on only for the standard
    // mode.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Without this attribute composed text would not reach inputMethodEvent.
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    // Rows are never measured: a long ledger stays as fast as a short one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    resize(300, 120);

    recomputeMeasures();
    // Rows are the font height plus 6 pixels.
    setRowHeight(QFontMetrics(font()).height() + 6);
    // The row-number column (table column 0) is made wide enough for five digits plus the margin.
    setColumnWidthAt(0, measureText(QStringLiteral("00000")) + measures().margin());

    // Header sections are reported in table column numbers, not model columns.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        Q_EMIT columnWidthChanged(LedgerTableModel::toTableColumn(logical), size);
    });
    // Saves the current cell in table coordinates before the reset. The value is (-1, -1) when
    // there is no current cell.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_resetCell = QPoint(currentCol(), currentRow());
    });
    // Restores the saved cell after the reset, clamped to the new size. For example, saved row 40
    // with a table whose last row is 30 lands on row 30. setCurrentIndex runs while m_resetCell is
    // still set, so currentChanged sees a restore. Only afterwards is it cleared to (-1, -1).
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        const QPoint cell = m_resetCell;
        if (cell.x() >= 1 && cell.y() >= 1 && m_model->rowCount() > 0 && m_model->columnCount() > 0) {
            const int col = qMin(cell.x(), LedgerTableModel::toTableColumn(m_model->columnCount() - 1));
            const int row = qMin(cell.y(), LedgerTableModel::toTableRow(m_model->rowCount() - 1));
            setCurrentIndex(m_model->indexOf(col, row));
        }
        m_resetCell = QPoint(-1, -1);
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &tl, const QModelIndex &br) {
        // The owner rewrote the cell being edited (a date turned into its
        // full form, say): edit from the new text.
        const QModelIndex cur = currentIndex();
        // m_writing is true during the grid's own writeCell, so the grid's own writes never
        // trigger this re-entry.
        if (m_writing || m_mode != GridInputMode::OwnMode || !cur.isValid())
            return;
        if (cur.row() >= tl.row() && cur.row() <= br.row() && cur.column() >= tl.column() && cur.column() <= br.column()
            && m_model->data(cur).toString() != m_editor.cellText()) {
            const int col = LedgerTableModel::tableColumn(cur);
            // Re-entry uses false for the third argument, where enterCell passes m_cellAllSelect.
            m_editor.enter(this->table()->cell(col, LedgerTableModel::tableRow(cur)), m_formats.column(col), false);
            updateCurrentCell();
        }
    });
}

LedgerGrid::~LedgerGrid() = default;

LedgerTable *LedgerGrid::table() const
{
    return m_model->table();
}

void LedgerGrid::setTable(LedgerTable *table)
{
    // The editor is cleared first so no text from the old table survives into the new one.
    m_editor.clear();
    m_model->setTable(table);
}

// Replaces all formats, recomputes widths, and reloads the current cell in the own mode so the
// editor uses the new format.
void LedgerGrid::setColumnFormats(const GridColumnFormats &formats)
{
    m_formats = formats;
    applyColumnLengths();
    updateCell();
    viewport()->update();
    Q_EMIT columnFormatsChanged();
}

void LedgerGrid::setColLenList(const QString &list)
{
    // When m_formats reports false, nothing is recomputed, repainted or emitted.
    if (!m_formats.setColLenList(list))
        return;
    applyColumnLengths();
    updateCell();
    Q_EMIT columnFormatsChanged();
}

void LedgerGrid::setColNumList(const QString &list)
{
    if (!m_formats.setColNumList(list))
        return;
    applyColumnLengths();
    updateCell();
    viewport()->update();
    Q_EMIT columnFormatsChanged();
}

// The setters generated here skip applyColumnLengths: they repaint and reload the edited cell but
// keep the widths.
#define CASHBOOK_GRID_LIST_SETTER(Name)                                                                                \
    void LedgerGrid::set##Name(const QString &list)                                                                      \
    {                                                                                                                  \
        if (!m_formats.set##Name(list))                                                                                \
            return;                                                                                                    \
        updateCell();                                                                                                  \
        viewport()->update();                                                                                          \
        Q_EMIT columnFormatsChanged();                                                                                 \
    }
CASHBOOK_GRID_LIST_SETTER(ColDotList)
CASHBOOK_GRID_LIST_SETTER(ColMinusList)
CASHBOOK_GRID_LIST_SETTER(ColCommaList)
CASHBOOK_GRID_LIST_SETTER(ColShowZero)
#undef CASHBOOK_GRID_LIST_SETTER

void LedgerGrid::setInputMode(GridInputMode mode)
{
    // Switching to the same mode does nothing.
    if (mode == m_mode)
        return;
    if (mode == GridInputMode::StandardMode) {
        // finishEdit must run before m_mode changes, because it returns early unless the mode is
        // the own mode. Otherwise the pending own edit would be lost.
        finishEdit(currentIndex(), false);
        m_editor.clear();
        m_mode = mode;
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                        | QAbstractItemView::AnyKeyPressed);
    } else {
        // Any open line editor commits its text before the switch; enterCell then loads the
        // current cell into the own editor.
        closeOpenEditor();
        m_mode = mode;
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        enterCell(currentIndex(), -1);
    }
    viewport()->update();
}

void LedgerGrid::setInsertMode(bool insert)
{
    // insertModeChanged is emitted only on a real change.
    if (insert == m_editor.insertMode())
        return;
    m_editor.setInsertMode(insert);
    Q_EMIT insertModeChanged(insert);
}

int LedgerGrid::currentCol() const
{
    const QModelIndex cur = currentIndex();
    // -1 means there is no current cell.
    return cur.isValid() ? LedgerTableModel::tableColumn(cur) : -1;
}

int LedgerGrid::currentRow() const
{
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? LedgerTableModel::tableRow(cur) : -1;
}

void LedgerGrid::setCurrentCell(int col, int row)
{
    const QModelIndex i = m_model->indexOf(col, row);
    if (i.isValid())
        setCurrentIndex(i);
}

int LedgerGrid::columnWidthAt(int col) const
{
    // Column 0 is the vertical header. Its width is read from maximumWidth, which setFixedWidth
    // sets, and it is 0 while the header is hidden.
    if (col == 0)
        return verticalHeader()->isHidden() ? 0 : verticalHeader()->maximumWidth();
    return columnWidth(LedgerTableModel::toModelColumn(col));
}

void LedgerGrid::setColumnWidthAt(int col, int width)
{
    width = qMax(0, width);
    if (col == 0) {
        verticalHeader()->setFixedWidth(width);
        updateGeometries();
        Q_EMIT columnWidthChanged(0, width);
        return;
    }
    if (col > 0)
        setColumnWidth(LedgerTableModel::toModelColumn(col), width);
}

void LedgerGrid::setRowHeight(int pixels)
{
    // The minimum section size is lowered when needed so the default size can be smaller than it;
    // the height is at least 1 pixel.
    pixels = qMax(1, pixels);
    verticalHeader()->setMinimumSectionSize(qMin(pixels, verticalHeader()->minimumSectionSize()));
    verticalHeader()->setDefaultSectionSize(pixels);
}

int LedgerGrid::rowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void LedgerGrid::setPerInch(int dpi)
{
    // Zero, negative or unchanged resolutions are ignored.
    if (dpi <= 0 || dpi == m_perInch)
        return;
    m_perInch = dpi;
    applyColumnLengths();
}

GridMeasures LedgerGrid::measures() const
{
    GridMeasures m;
    m.fontWidth = m_fontWidth;
    m.perInch = m_perInch;
    m.spaceWidth = m_spaceWidth;
    // The closure captures this, so the returned measures are only usable while the grid lives.
    m.textWidth = [this](const QString &s) { return measureText(s); };
    return m;
}

int LedgerGrid::measureText(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    // Text width plus 2 pixels; empty text measures 0.
    return QFontMetrics(font()).horizontalAdvance(text) + 2;
}

QString LedgerGrid::formatNumberCell(int ACol, const QString &S, bool withSeparators, bool &Err) const
{
    return cashbook::formatNumberCell(m_formats, ACol, S, withSeparators, Err);
}

QString LedgerGrid::removeSeparators(const QString &text)
{
    return cashbook::removeSeparators(text);
}

QString LedgerGrid::fitTitleWidth(int ACol, const QString &trg) const
{
    return cashbook::fitTitleWidth(columnWidthAt(ACol), trg, measures());
}

// Returns 0 without change for columns out of range or hidden. Only uCol's entry of the width list
// is filled, and the new width is applied only when the helper returns more than 0.
int LedgerGrid::changeWidthSize(int uCol)
{
    if (uCol < 0 || !table() || uCol >= table()->columnCount())
        return 0;
    if (uCol > 0 && isColumnHidden(LedgerTableModel::toModelColumn(uCol)))
        return 0;
    QList<int> widths(table()->columnCount());
    widths[uCol] = columnWidthAt(uCol);
    const int n = cashbook::changeWidthSize(m_formats, widths, uCol, measures());
    if (n > 0)
        setColumnWidthAt(uCol, widths.at(uCol));
    return n;
}

// Gathers every current width, lets the formats compute new ones, and applies only the columns
// from 1 upward whose width changed. Column 0 is never set here.
void LedgerGrid::applyColumnLengths()
{
    if (!table())
        return;
    const int n = table()->columnCount();
    QList<int> widths(n);
    for (int c = 0; c < n; ++c)
        widths[c] = columnWidthAt(c);
    const QList<int> before = widths;
    cashbook::applyColumnLengths(m_formats, widths, measures());
    for (int c = 1; c < n; ++c)
        if (widths.at(c) != before.at(c))
            setColumnWidthAt(c, widths.at(c));
}

void LedgerGrid::clearCell()
{
    const QModelIndex cur = currentIndex();
    // The editor is emptied as well as the cell; writeCell does nothing when the cell was already
    // empty.
    m_editor.clear();
    if (cur.isValid())
        writeCell(cur, QString());
    updateCurrentCell();
}

void LedgerGrid::updateCell()
{
    // Reloads the editor from the table in the own mode. The caret index passed is -1.
    if (m_mode == GridInputMode::OwnMode)
        enterCell(currentIndex(), -1);
}

void LedgerGrid::pasteText(const QString &S)
{
    if (m_mode != GridInputMode::OwnMode || !currentIndex().isValid() || S.isEmpty())
        return;
    // Pastes only in the own mode with a current cell and non-empty text, and goes through apply
    // like typing does.
    apply(m_editor.setLeftText(S));
}

void LedgerGrid::recomputeMeasures()
{
    const QFontMetrics fm(font());
    // m_fontWidth is one digit's width times 10000. For example, ten digits of 70 pixels give 70 *
    // 10000 / 10 = 70000, which is 7 pixels.
    m_fontWidth = qint64(fm.horizontalAdvance(QStringLiteral("1234567890"))) * 10000 / 10;
    m_fontHeight = fm.height();
    m_spaceWidth = fm.horizontalAdvance(QLatin1Char(' '));
}

void LedgerGrid::enterCell(const QModelIndex &index, int caretChar)
{
    // With no cell or no table the editor is emptied instead of loaded.
    if (!index.isValid() || !table()) {
        m_editor.clear();
        return;
    }
    const int col = LedgerTableModel::tableColumn(index);
    const QString text = table()->cell(col, LedgerTableModel::tableRow(index));
    // A click position reaches the editor only while m_caretTakePos is set; otherwise -1 is
    // passed.
    m_editor.enter(text, m_formats.column(col), m_cellAllSelect, m_caretTakePos ? caretChar : -1);
    viewport()->update(visualRect(index));
}

void LedgerGrid::finishEdit(const QModelIndex &index, bool enterKey)
{
    if (m_mode != GridInputMode::OwnMode || !index.isValid())
        return;
    const int col = LedgerTableModel::tableColumn(index);
    const int row = LedgerTableModel::tableRow(index);
    // Leaving a changed amount completes its decimals as Enter does, so that
    // no cell is left as "15.".
    if ((enterKey || m_editor.isModified()) && m_editor.complete() == CellEditor::Outcome::Changed) {
        writeCell(index, m_editor.cellText());
        Q_EMIT cellChanged(col, row);
    }
    if (m_editor.isModified()) {
        m_editor.markCommitted();
        Q_EMIT cellCommitted(col, row);
    }
}

bool LedgerGrid::writeCell(const QModelIndex &index, const QString &text)
{
    if (!table())
        return false;
    const int col = LedgerTableModel::tableColumn(index);
    const int row = LedgerTableModel::tableRow(index);
    // Equal text is not written, so no dataChanged or cellChanged follows.
    if (table()->cell(col, row) == text)
        return false;
    // The flag around setCell makes the dataChanged handler skip this write.
    m_writing = true;
    table()->setCell(col, row, text);
    m_writing = false;
    return true;
}

void LedgerGrid::apply(CellEditor::Outcome result)
{
    // A refused key beeps, and an unchanged outcome neither writes nor repaints.
    if (result == CellEditor::Outcome::Refused) {
        QApplication::beep();
        return;
    }
    if (result == CellEditor::Outcome::Unchanged)
        return;
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    const bool changed = writeCell(cur, m_editor.cellText());
    widenForEditText();
    updateCurrentCell();
    // cellChanged is emitted only when the table text really changed.
    if (changed)
        Q_EMIT cellChanged(LedgerTableModel::tableColumn(cur), LedgerTableModel::tableRow(cur));
}

void LedgerGrid::widenForEditText()
{
    const int col = currentCol();
    if (col < 1)
        return;
    const GridMeasures m = measures();
    // Room for the text plus one digit's width plus the margin. For example, 50 + 7 + 4 gives 61.
    // The column only grows here, never shrinks.
    const int need = measureText(m_editor.shownText()) + int(m_fontWidth / 10000) + m.margin();
    if (need > columnWidthAt(col))
        setColumnWidthAt(col, need);
}

int LedgerGrid::charAtX(const QModelIndex &index, int x) const
{
    // Returns -1 for amount columns or when there is no table; amounts keep the caret at their
    // right end.
    if (!table() || isNumberColumn(LedgerTableModel::tableColumn(index)))
        return -1;
    const QString text = table()->cell(LedgerTableModel::tableColumn(index), LedgerTableModel::tableRow(index));
    const QFontMetrics fm(font());
    const int rel = x - visualRect(index).left() - kTextIndent;
    int left = 0;
    for (int i = 0; i < text.size(); ++i) {
        const int w = fm.horizontalAdvance(text.at(i));
        // A click left of a character's midpoint lands before it. With 8-pixel characters and rel
        // 13, index 0 fails (13 < 4), index 1 fails (13 < 12), and index 2 is returned (13 < 20).
        // A click past the end returns the text length.
        if (rel < left + w / 2)
            return i;
        left += w;
    }
    return int(text.size());
}

void LedgerGrid::updateCurrentCell()
{
    const QModelIndex cur = currentIndex();
    if (cur.isValid())
        viewport()->update(visualRect(cur));
}

QRect LedgerGrid::caretRect() const
{
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return QRect();
    const QRect r = visualRect(cur);
    const QFontMetrics fm(font());
    const int y = r.top() + (r.height() - fm.height()) / 2;
    // The caret sits at the right edge in amount cells, and after the text left of the caret in
    // text cells. It is clamped to the cell's right edge.
    const int x = m_editor.isNumberCell() ? r.right() - 1
                                          : r.left() + kTextIndent + fm.horizontalAdvance(m_editor.leftText());
    return QRect(qMin(x, r.right()), y, 1, fm.height());
}

void LedgerGrid::commitStandardEdit(const QModelIndex &index, const QString &text)
{
    if (!index.isValid() || !table())
        return;
    const int col = LedgerTableModel::tableColumn(index);
    const int row = LedgerTableModel::tableRow(index);
    QString out = text;
    if (isNumberColumn(col)) {
        const ColumnFormat fmt = m_formats.column(col);
        QString t = text;
        // Each character is passed through halfWidthNumberChar, then separators and surrounding
        // spaces are removed.
        for (QChar &c : t)
            c = halfWidthNumberChar(c);
        t = cashbook::removeSeparators(t).trimmed();
        if (t.isEmpty()) {
            // Blank input clears the cell.
            out.clear();
        } else {
            const auto value = Amount::parse(t);
            // Unparseable input, or a minus in a column whose format has no minus, beeps and
            // leaves the cell as it was.
            if (!value || (value->isNegative() && !fmt.minus)) {
                QApplication::beep();
                return;
            }
            out = formatAmountForColumn(fmt, *value);
        }
    }
    // Unchanged text emits neither signal.
    if (!writeCell(index, out))
        return;
    Q_EMIT cellChanged(col, row);
    Q_EMIT cellCommitted(col, row);
}

void LedgerGrid::enterInStandardEditor(QWidget *editor, Qt::KeyboardModifiers modifiers)
{
    // The index is taken before the editor closes. NoHint keeps the view from moving on by itself,
    // so the Enter signals decide what happens next.
    const QModelIndex cur = currentIndex();
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (cur.isValid())
        emitEnter(cur, modifiers);
}

void LedgerGrid::emitEnter(const QModelIndex &cur, Qt::KeyboardModifiers modifiers)
{
    const int col = LedgerTableModel::tableColumn(cur), row = LedgerTableModel::tableRow(cur);
    if (modifiers & Qt::ShiftModifier)
        Q_EMIT shiftEnterPressed(col, row);
    else
        Q_EMIT enterPressed(col, row);
}

void LedgerGrid::tabInStandardEditor(QWidget *editor, QKeyEvent *event)
{
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    offerCursorKey(event);
}

bool LedgerGrid::offerCursorKey(const QKeyEvent *event)
{
    // True only when a callback is set and it takes the key.
    return m_cursorKeys && m_cursorKeys(event->key(), event->modifiers());
}

void LedgerGrid::commitPendingEdit()
{
    finishEdit(currentIndex(), false);
}

void LedgerGrid::closeOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    // The open editor is found as the focus widget inside the viewport. An editor without focus is
    // not committed.
    QWidget *w = QApplication::focusWidget();
    if (w && viewport()->isAncestorOf(w)) {
        commitData(w);
        closeEditor(w, QAbstractItemDelegate::NoHint);
    }
}

// The headers carry the style: flat bevels, the platform's look, or a
// stronger gradient of the same look. Row colours from the model still show.
void LedgerGrid::setDrawingStyle(GridDrawingStyle drawing)
{
    m_drawingStyle = drawing;
    QStyle *headerStyle = style();
    // The classic style is created once and parented to the grid. When the style cannot be
    // created, the headers keep the grid's own style.
    if (drawing == GridDrawingStyle::Classic) {
        if (!m_classicStyle) {
            m_classicStyle = QStyleFactory::create(QStringLiteral("Windows"));
            if (m_classicStyle)
                m_classicStyle->setParent(this);
        }
        if (m_classicStyle)
            headerStyle = m_classicStyle;
    }
    QPalette palette = this->palette();
    if (drawing == GridDrawingStyle::Gradient)
        palette.setColor(QPalette::Button, QColor(0xC8, 0xD8, 0xF0));
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setStyle(headerStyle);
        header->setPalette(palette);
        header->viewport()->update();
    }
}

void LedgerGrid::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex cur = currentIndex();
    // In the standard mode with no editor open, Enter becomes the same signals as in the own mode.
    if (m_mode == GridInputMode::StandardMode && cur.isValid() && state() != QAbstractItemView::EditingState
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        emitEnter(cur, event->modifiers());
        return;
    }
    if (m_mode == GridInputMode::StandardMode && cur.isValid() && state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // Tab, Left, Right and Down go to the cursor-key callback first; Up and the others
            // keep the view's navigation.
            if (offerCursorKey(event))
                return;
            break;
        default:
            break;
        }
    }
    if (m_mode != GridInputMode::OwnMode || !cur.isValid()) {
        QTableView::keyPressEvent(event);
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Insert:
        // Only a bare Insert toggles the mode; Insert with modifiers falls through to the view.
        if (event->modifiers() != Qt::NoModifier)
            break;
        setInsertMode(!m_editor.insertMode());
        updateCurrentCell();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The edit is completed before the signal, so receivers already see the finished text.
        finishEdit(cur, true);
        emitEnter(cur, event->modifiers());
        return;
    case Qt::Key_Backspace:
        apply(m_editor.deleteLeftChar());
        return;
    case Qt::Key_Delete:
        apply(m_editor.deleteRightChar());
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // In text cells without Ctrl the arrows move the caret. With Shift the key is consumed
        // even when the caret did not move.
        if (!m_editor.isNumberCell() && !ctrl) {
            const bool left = event->key() == Qt::Key_Left;
            const CellEditor::Outcome r = left ? m_editor.moveLeft(shift) : m_editor.moveRight(shift);
            if (r == CellEditor::Outcome::Changed || shift) {
                updateCurrentCell();
                return;
            }
        }
        m_editor.clearSelection();
        if (offerCursorKey(event))
            return;
        break; // at the end of the text the cursor moves on to the next cell
    case Qt::Key_Down:
    case Qt::Key_Tab:
        m_editor.clearSelection();
        if (offerCursorKey(event))
            return;
        break;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backtab:
        // The selection is dropped and the view moves the current cell.
        m_editor.clearSelection();
        break;
    default:
        if (!event->text().isEmpty()) {
            bool any = false;
            for (QChar c : event->text()) {
                // Each character goes through apply, so refused characters beep one by one.
                const CellEditor::Outcome r = m_editor.typeChar(c, ctrl);
                any = any || r != CellEditor::Outcome::Unchanged;
                apply(r);
            }
            if (!any)
                event->ignore(); // shortcuts with Ctrl belong to the window
            return;
        }
        break;
    }
    QTableView::keyPressEvent(event);
}

void LedgerGrid::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_mode != GridInputMode::OwnMode || !currentIndex().isValid()) {
        QTableView::inputMethodEvent(event);
        return;
    }
    // Only the committed string is handled and typed character by character; this method draws no
    // preedit text.
    for (QChar c : event->commitString())
        apply(m_editor.typeChar(c));
    event->accept();
}

QVariant LedgerGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (m_mode == GridInputMode::OwnMode) {
        if (query == Qt::ImEnabled)
            return true;
        if (query == Qt::ImCursorRectangle)
            return caretRect().translated(viewport()->pos());
    }
    return QTableView::inputMethodQuery(query);
}

void LedgerGrid::mousePressEvent(QMouseEvent *event)
{
    if (m_mode == GridInputMode::OwnMode && m_caretTakePos && event->button() == Qt::LeftButton) {
        const QModelIndex idx = indexAt(event->position().toPoint());
        if (idx.isValid()) {
            const int ch = charAtX(idx, event->position().toPoint().x());
            // A click on the current cell moves the caret after the view's own handling, so
            // nothing re-enters the cell.
            if (idx == currentIndex()) {
                QTableView::mousePressEvent(event);
                if (ch >= 0)
                    m_editor.placeCaret(ch);
                updateCurrentCell();
                return;
            }
            // A click on another cell stores the character for currentChanged, which the base
            // handler triggers and which passes it to enterCell.
            m_clickChar = ch;
        }
    }
    QTableView::mousePressEvent(event);
    // Reset so that later keyboard moves do not reuse the click position.
    m_clickChar = -1;
}

void LedgerGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Measures must be recomputed before widths, because applyColumnLengths reads them.
    if (event->type() == QEvent::FontChange) {
        recomputeMeasures();
        applyColumnLengths();
        viewport()->update();
    }
}

void LedgerGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    updateCurrentCell();
}

void LedgerGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    updateCurrentCell();
}

void LedgerGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // True only between modelAboutToBeReset and the end of modelReset.
    const bool restoring = m_resetCell.x() >= 0;
    if (m_mode == GridInputMode::OwnMode) {
        // Leaving a cell commits its edit before the new cell is loaded.
        if (previous.isValid() && previous != current)
            finishEdit(previous, false);
        // After a reset of the table the same cell comes back: keep editing it
        // when its text is what the editor holds.
        const bool keep = restoring && current.isValid() && m_resetCell == QPoint(LedgerTableModel::tableColumn(current), LedgerTableModel::tableRow(current))
            && m_model->data(current).toString() == m_editor.cellText();
        if (!keep)
            enterCell(current, m_clickChar);
    }
    if (current.isValid())
        Q_EMIT currentCellChanged(LedgerTableModel::tableColumn(current), LedgerTableModel::tableRow(current));
}

void LedgerGrid::setLedgerColumnHidden(int col, bool hidden)
{
    // Column 0, the row numbers, cannot be hidden here; negative columns are ignored too.
    if (col > 0)
        setColumnHidden(LedgerTableModel::toModelColumn(col), hidden);
}

} // namespace cashbook
