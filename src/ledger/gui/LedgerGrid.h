#pragma once

#include "ledger/CellEditor.h"
#include "ledger/ColumnWidthRules.h"
#include "ledger/GridColumnFormats.h"
#include "ledger/LedgerTable.h"

#include <QColor>
#include <QPoint>
#include <QTableView>

#include <functional>

namespace cashbook {

class LedgerTableModel;

// The grid's own input mode ("KIV入力モード") or standard in-place editing
// ("標準入力モード").
enum class GridInputMode { OwnMode, StandardMode };

// The ledger grid: a view of a LedgerTable whose title row is the horizontal
// header and whose row-number column is the vertical header. All positions in
// this interface are ledger positions (column, row), data from (1, 1).
// How the grid's title row and row numbers are drawn: 標準タイプ, OS依存タイプ, グラデーション.
enum class GridDrawingStyle { Classic, Themed, Gradient };

class LedgerGrid : public QTableView
{
    Q_OBJECT
public:
    explicit LedgerGrid(LedgerTable *table, QWidget *parent = nullptr);
    ~LedgerGrid() override;

    LedgerTable *table() const;
    void setTable(LedgerTable *table);
    LedgerTableModel *ledgerModel() const { return m_model; }

    // Per-column number settings. The comma-list setters apply the list when it
    // differs; a new capacity or number list re-applies the column widths.
    const GridColumnFormats &columnFormats() const { return m_formats; }
    void setColumnFormats(const GridColumnFormats &formats);
    void setColLenList(const QString &list);
    void setColDotList(const QString &list);
    void setColNumList(const QString &list);
    void setColMinusList(const QString &list);
    void setColCommaList(const QString &list);
    void setColShowZero(const QString &list);
    bool isNumberColumn(int col) const { return m_formats.isNumber(col); }

    GridDrawingStyle drawingStyle() const { return m_drawingStyle; }
    void setDrawingStyle(GridDrawingStyle style);

    GridInputMode inputMode() const { return m_mode; }
    void setInputMode(GridInputMode mode);
    bool caretTakesPosition() const { return m_caretTakePos; }
    void setCaretTakePos(bool on) { m_caretTakePos = on; }
    bool selectsAllOnEntry() const { return m_cellAllSelect; }
    void setSelectsAllOnEntry(bool on) { m_cellAllSelect = on; }
    bool insertMode() const { return m_editor.insertMode(); }
    void setInsertMode(bool insert);
    // Typing and deleting are ignored while set (protected rows).
    void setCellCancel(bool on) { m_editor.setCellCancel(on); }
    // Background of the edited cell; white means the grid's own colour.
    void setNormalColor(const QColor &color) { m_normalColor = color; }

    bool isModified() const { return m_editor.isModified(); }
    QString shownText() const { return m_editor.shownText(); }
    int caretPosition() const { return m_editor.caretPos(); }
    const CellEditor &editor() const { return m_editor; }

    // The current cell; -1 when there is none.
    int currentCol() const;
    int currentRow() const;
    // Hides or shows a ledger column (column 0, the row numbers, always shows).
    void setLedgerColumnHidden(int col, bool hidden);
    void setCurrentCell(int col, int row);

    // Column widths; column 0 is the row-number header.
    int columnWidthAt(int col) const;
    void setColumnWidthAt(int col, int width);
    // Every row has this height; rows are never measured one by one.
    void setRowHeight(int pixels);
    int rowHeight() const;

    // The system DPI, for the column margin.
    void setPerInch(int dpi);
    GridMeasures measures() const;
    // Pixel width of a text in the grid's font (+2; 0 for empty).
    int measureText(const QString &text) const;

    QString formatNumberCell(int ACol, const QString &S, bool withSeparators, bool &Err) const;
    static QString removeSeparators(const QString &text);
    QString fitTitleWidth(int ACol, const QString &trg) const;
    int changeWidthSize(int uCol);
    void applyColumnLengths();

    // Empties the current cell and the editing state.
    void clearCell();
    // Reloads the editing state from the current cell.
    void updateCell();
    // Replaces the edited text of the current cell.
    void pasteText(const QString &S);
    // Commits a changed cell of the own input mode now (as leaving it would).
    void commitPendingEdit();

    // Tab, the left and right arrows (when they leave the cell) and the down
    // arrow go to this handler first, in both input modes; it returns true
    // when it moved the cursor itself.
    using CursorKeyHandler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
    void setCursorKeyHandler(CursorKeyHandler handler) { m_cursorKeys = std::move(handler); }

Q_SIGNALS:
    // After each edit of the current cell (typing, deleting).
    void cellChanged(int col, int row);
    // The user finished editing a changed cell (Enter, leaving the cell, or
    // the in-place editor's commit in standard mode).
    void cellCommitted(int col, int row);
    // Enter was pressed on a cell; the owner decides where to go next.
    void enterPressed(int col, int row);
    // Shift+Enter: the cell is committed and the cursor stays.
    void shiftEnterPressed(int col, int row);
    void insertModeChanged(bool insert);
    void currentCellChanged(int col, int row);
    void columnWidthChanged(int col, int width);
    void columnFormatsChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class LedgerGridDelegate;
    friend class TotalsBar;

    void recomputeMeasures();
    void enterCell(const QModelIndex &index, int caretChar);
    void finishEdit(const QModelIndex &index, bool enterKey);
    void apply(CellEditor::Outcome result);
    bool writeCell(const QModelIndex &index, const QString &text);
    void widenForEditText();
    int charAtX(const QModelIndex &index, int x) const;
    void updateCurrentCell();
    void commitStandardEdit(const QModelIndex &index, const QString &text);
    void enterInStandardEditor(QWidget *editor, Qt::KeyboardModifiers modifiers);
    void emitEnter(const QModelIndex &cur, Qt::KeyboardModifiers modifiers);
    void closeOpenEditor();
    bool offerCursorKey(const QKeyEvent *event);
    void tabInStandardEditor(QWidget *editor, QKeyEvent *event);
    QRect caretRect() const;

    LedgerTableModel *m_model = nullptr;
    GridColumnFormats m_formats;
    CellEditor m_editor;
    GridInputMode m_mode = GridInputMode::OwnMode;
    bool m_caretTakePos = true;
    bool m_cellAllSelect = true;
    QColor m_normalColor = QColor(255, 255, 255);
    GridDrawingStyle m_drawingStyle = GridDrawingStyle::Themed;
    QStyle *m_classicStyle = nullptr; // owned; made when first chosen
    qint64 m_fontWidth = 80000;
    int m_fontHeight = 16;
    int m_spaceWidth = 4;
    int m_perInch = 96;
    int m_clickChar = -1;
    bool m_writing = false;
    QPoint m_resetCell{-1, -1};
    CursorKeyHandler m_cursorKeys;
};

} // namespace cashbook
