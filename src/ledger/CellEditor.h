#pragma once

#include "ledger/GridColumnFormats.h"

#include <QString>

namespace cashbook {

// The editing state of the grid's own input mode for the current cell: the
// text left and right of the caret, the selection, insert or overwrite, and
// the number and text cell rules. Widget-free so that it can be tested alone;
// the grid writes cellText() into the cell after every change.
class CellEditor final
{
public:
    enum class Outcome {
        Unchanged, // nothing happened (swallowed key)
        Changed,   // the cell text or the caret changed
        Refused,   // not allowed here: the grid beeps
    };

    // Moves the editor onto a cell. caretChar >= 0 places the caret before that
    // character of a text cell (a click); -1 puts it at the end.
    void enter(const QString &cellText, const ColumnFormat &format, bool cellAllSelect, int caretChar = -1);
    // Empties the cell and the editing state.
    void clear();

    // A typed character (already taken from the key or the input method).
    Outcome typeChar(QChar ch, bool ctrlHeld = false);
    Outcome insertChar(QChar ch);
    Outcome insertDecimalPoint();
    Outcome toggleMinus();
    // Backspace.
    Outcome deleteLeftChar();
    // Delete.
    Outcome deleteRightChar();
    // Left/Right: text cells move the caret (shift extends the selection).
    // Unchanged when the caret is already at that end, so the grid may move on.
    Outcome moveLeft(bool shift);
    Outcome moveRight(bool shift);
    void clearSelection() { m_anchor = -1; }
    // A click inside the text cell being edited: caret before that character.
    void placeCaret(int pos);
    // Replaces the edited text (paste); the caret goes to its end.
    Outcome setLeftText(const QString &text);
    // The cell was handed to the owner: its text is the new starting point.
    void markCommitted();
    // Enter: completes the decimals of a number cell.
    Outcome complete();

    void toggleInsertMode() { m_insertMode = !m_insertMode; }
    bool insertMode() const { return m_insertMode; }
    void setInsertMode(bool on) { m_insertMode = on; }
    // While set, typing and deleting are ignored (rows the owner protects).
    void setCellCancel(bool on) { m_cellCancel = on; }
    bool cellCancel() const { return m_cellCancel; }

    bool isNumberCell() const { return m_format.number; }
    const ColumnFormat &format() const { return m_format; }
    const QString &leftText() const { return m_left; }
    const QString &rightText() const { return m_right; }
    // What the cell holds now.
    QString cellText() const;
    // What is painted in the cell while it is edited.
    QString shownText() const;
    // The cell text when it was entered.
    const QString &enteredText() const { return m_cellStr; }
    bool isModified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }
    int caretPos() const { return int(m_left.size()); }
    bool hasSelection() const { return m_anchor >= 0 && m_anchor != caretPos(); }
    int selectionStart() const;
    int selectionEnd() const;
    QString selectedText() const;
    // The last insert went beyond the column's capacity: the grid widens the column.
    bool overCapacity() const { return m_overCapacity; }

private:
    void removeSelection();
    void setCaret(int pos);
    Outcome changed();
    int effectiveCapacity() const;

    ColumnFormat m_format;
    QString m_left;
    QString m_right;
    QString m_cellStr;
    int m_anchor = -1;
    bool m_insertMode = true;
    bool m_modified = false;
    bool m_cellCancel = false;
    bool m_overCapacity = false;
};

} // namespace cashbook
