/*
 * Keeps the editing state of one grid cell as the text left and right of the caret plus a
 * selection anchor, and applies typed characters, deletions, caret moves and pastes to it under
 * the column's number or text rules. enter() loads the format and the starting text, and changed()
 * later compares the cell text against that starting text to set the modified flag. Number cells
 * keep their text in m_left, so their caret stays at the end and caret moves do nothing. Text
 * cells split the text at the caret and support a selection and overwrite mode. Each editing
 * method returns an Outcome, and markCommitted() makes the current text the new starting point
 * once the owner has taken it.
 */
#include "ledger/CellEditor.h"

#include "ledger/GridNumber.h"
#include "util/Amount.h"

namespace cashbook {

namespace {
// Capacity used when the column format sets none (capacity 0 or less), both for number digits and
// for the byte length of text.
constexpr int kUnlimited = 35000;

// Covers C0 control codes and DEL; typeChar swallows these so they never enter the text.
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}
} // namespace

// Number cells drop separators and surrounding blanks, keep the whole text left of the caret, and
// ignore caretChar and cellAllSelect. For text cells, a caretChar inside the text splits it there,
// while -1 or a position at or past the end leaves the caret at the end. The whole text is
// selected (anchor 0, caret at the end) only when cellAllSelect is set and nothing lies right of
// the caret; e.g. "abc" with caretChar 1 gives left "a", right "bc" and no selection.
void CellEditor::enter(const QString &cellText, const ColumnFormat &format, bool cellAllSelect, int caretChar)
{
    m_format = format;
    m_cellStr = cellText;
    m_modified = false;
    m_overCapacity = false;
    m_anchor = -1;
    m_right.clear();
    if (m_format.number) {
        m_left = removeSeparators(cellText).trimmed();
        return;
    }
    m_left = cellText;
    if (cellText.isEmpty())
        return;
    if (caretChar >= 0 && caretChar < cellText.size()) {
        m_left = cellText.left(caretChar);
        m_right = cellText.mid(caretChar);
    }
    if (cellAllSelect && m_right.isEmpty())
        m_anchor = 0;
}

void CellEditor::clear()
{
    m_left.clear();
    m_right.clear();
    m_anchor = -1;
    m_modified = false;
    m_overCapacity = false;
}

// Text cells return the joined halves. Number cells pass the painted text through formatNumberCell
// with the column format, and its error flag is discarded.
QString CellEditor::cellText() const
{
    if (!m_format.number)
        return m_left + m_right;
    bool err = false;
    return formatNumberCell(m_format, shownText(), false, err);
}

QString CellEditor::shownText() const
{
    return m_format.number ? displayNumber(m_left, m_format.comma) : m_left + m_right;
}

int CellEditor::selectionStart() const
{
    // Anchor and caret may lie in either order. Without a selection both ends fall on the caret,
    // so selectedText() is then empty.
    return hasSelection() ? qMin(m_anchor, caretPos()) : caretPos();
}

int CellEditor::selectionEnd() const
{
    return hasSelection() ? qMax(m_anchor, caretPos()) : caretPos();
}

QString CellEditor::selectedText() const
{
    const QString full = m_left + m_right;
    return full.mid(selectionStart(), selectionEnd() - selectionStart());
}

// Rebuilds both halves from the joined text, clamping pos to 0..length; e.g. pos 10 on "abc" puts
// the caret at 3. The anchor is not touched, so callers decide whether a selection survives.
void CellEditor::setCaret(int pos)
{
    const QString full = m_left + m_right;
    pos = qBound(0, pos, int(full.size()));
    m_left = full.left(pos);
    m_right = full.mid(pos);
}

// In a number cell the caret stays at the end, so only the selection is dropped.
void CellEditor::placeCaret(int pos)
{
    m_anchor = -1;
    if (!m_format.number)
        setCaret(pos);
}

// Pastes into number cells are converted character by character, stripped of separators and
// normalised before they are checked. Text that is neither empty, a lone minus nor a parseable
// amount is refused, as is a leading minus in a column that forbids negatives; a refusal leaves
// the state untouched. Accepted text replaces everything, including the text right of the caret.
CellEditor::Outcome CellEditor::setLeftText(const QString &text)
{
    if (m_cellCancel)
        return Outcome::Unchanged;
    QString next = text;
    if (m_format.number) {
        for (QChar &c : next)
            c = halfWidthNumberChar(c);
        next = normalizeNumber(removeSeparators(next).trimmed());
        if (!next.isEmpty() && next != QLatin1String("-") && !Amount::parse(next))
            return Outcome::Refused;
        if (next.startsWith(QLatin1Char('-')) && !m_format.minus)
            return Outcome::Refused;
    }
    m_anchor = -1;
    m_right.clear();
    m_left = next;
    return changed();
}

// Later calls to changed() compare against this text, so only edits made after the commit count as
// modifications.
void CellEditor::markCommitted()
{
    m_cellStr = cellText();
    m_modified = false;
}

// Cuts the text between anchor and caret and leaves the caret where the cut started. With no real
// selection (anchor unset or equal to the caret) it only clears the anchor. E.g. "hello" with
// anchor 1 and caret 4 leaves left "h" and right "o".
void CellEditor::removeSelection()
{
    if (!hasSelection()) {
        m_anchor = -1;
        return;
    }
    const int start = selectionStart();
    const int end = selectionEnd();
    const QString full = m_left + m_right;
    m_left = full.left(start);
    m_right = full.mid(end);
    m_anchor = -1;
}

// Sets the modified flag when the text differs from the starting text but never clears it, so
// editing back to the entered text still leaves the cell modified. Changed is returned even when
// the text is equal.
CellEditor::Outcome CellEditor::changed()
{
    if (cellText() != m_cellStr)
        m_modified = true;
    return Outcome::Changed;
}

// Capacity 0 or less counts as kUnlimited. One position is added in overwrite mode while text lies
// right of the caret; e.g. capacity 8 becomes 9.
int CellEditor::effectiveCapacity() const
{
    int cap = m_format.capacity > 0 ? m_format.capacity : kUnlimited;
    if (!m_insertMode && !m_right.isEmpty())
        ++cap;
    return cap;
}

// Text cells swallow characters typed with Ctrl and insert the rest. Number cells first map the
// character through halfWidthNumberChar, then send minus to toggleMinus, the point to
// insertDecimalPoint and digits to insertChar, and refuse anything else.
CellEditor::Outcome CellEditor::typeChar(QChar ch, bool ctrlHeld)
{
    if (isControl(ch) || m_cellCancel)
        return Outcome::Unchanged;
    if (!m_format.number) {
        if (ctrlHeld)
            return Outcome::Unchanged;
        return insertChar(ch);
    }
    ch = halfWidthNumberChar(ch);
    if (ch == QLatin1Char('-'))
        return toggleMinus();
    if (ch == QLatin1Char('.'))
        return insertDecimalPoint();
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
        return insertChar(ch);
    return Outcome::Refused;
}

CellEditor::Outcome CellEditor::insertChar(QChar ch)
{
    m_overCapacity = false;
    if (m_cellCancel)
        return Outcome::Unchanged;
    // A selection, if any, is removed first, so the new character replaces it.
    removeSelection();
    const int cap = effectiveCapacity();
    if (m_format.number) {
        const NumberParts p = splitNumber(m_left);
        // With decimals allowed, a digit is refused once the decimal part is full after a point,
        // or once the integer part reaches capacity before one; e.g. 2 decimals and left "12.34"
        // refuse another digit. Without decimals, a digit at capacity is still accepted but sets
        // overCapacity.
        if (m_format.decimals > 0) {
            if (p.point ? p.decimals.size() >= m_format.decimals : p.integerPart.size() >= cap)
                return Outcome::Refused;
        } else if (p.integerPart.size() >= cap) {
            m_overCapacity = true;
        }
        const QString next = normalizeNumber(m_left + ch);
        // Digits beyond what an amount can hold are refused rather than kept
        // as text that no calculation could read.
        if (!Amount::parse(next))
            return Outcome::Refused;
        m_left = next;
        return changed();
    }
    QString right = m_right;
    // In overwrite mode the character right of the caret is replaced, and a surrogate pair counts
    // as one character.
    if (!m_insertMode && !right.isEmpty())
        right.remove(0, right.at(0).isHighSurrogate() && right.size() > 1 ? 2 : 1);
    const int limit = m_format.capacity > 0 ? m_format.capacity : kUnlimited;
    // The byte length of the whole text after the change, as counted by ansiByteLength, is
    // checked; going over only sets overCapacity, and the character is still inserted.
    m_overCapacity = ansiByteLength(m_left + ch + right) > limit;
    m_left += ch;
    m_right = right;
    return changed();
}

CellEditor::Outcome CellEditor::insertDecimalPoint()
{
    if (m_cellCancel)
        return Outcome::Unchanged;
    if (!m_format.number)
        return insertChar(QLatin1Char('.'));
    // Refused when the column has no decimals or the text already holds a point.
    if (m_format.decimals <= 0 || m_left.contains(QLatin1Char('.')))
        return Outcome::Refused;
    m_left = normalizeNumber(m_left + QLatin1Char('.'));
    return changed();
}

CellEditor::Outcome CellEditor::toggleMinus()
{
    if (m_cellCancel)
        return Outcome::Unchanged;
    if (!m_format.number)
        return insertChar(QLatin1Char('-'));
    if (!m_format.minus)
        return Outcome::Refused;
    // The sign flips at the front whatever the caret position, e.g. "12" becomes "-12" and back
    // again.
    if (m_left.startsWith(QLatin1Char('-')))
        m_left.remove(0, 1);
    else
        m_left.prepend(QLatin1Char('-'));
    return changed();
}

CellEditor::Outcome CellEditor::deleteLeftChar()
{
    if (m_cellCancel)
        return Outcome::Unchanged;
    if (m_format.number) {
        m_anchor = -1;
        if (m_left.isEmpty())
            return Outcome::Unchanged;
        // A point left trailing is removed too, so "1.5" becomes "1" rather than "1.".
        m_left.chop(1);
        if (m_left.endsWith(QLatin1Char('.')))
            m_left.chop(1);
        return changed();
    }
    if (hasSelection()) {
        removeSelection();
        return changed();
    }
    m_anchor = -1;
    if (m_left.isEmpty())
        return Outcome::Unchanged;
    // The character before the caret is removed, and a surrogate pair is removed as a whole.
    m_left.chop(m_left.size() > 1 && m_left.back().isLowSurrogate() ? 2 : 1);
    return changed();
}

CellEditor::Outcome CellEditor::deleteRightChar()
{
    if (m_cellCancel)
        return Outcome::Unchanged;
    // Number cells edit at the end only, so Delete works as Backspace.
    if (m_format.number)
        return deleteLeftChar();
    // Text cells delete the selection if there is one, otherwise the character after the caret.
    if (hasSelection()) {
        removeSelection();
        return changed();
    }
    m_anchor = -1;
    if (m_right.isEmpty())
        return Outcome::Unchanged;
    m_right.remove(0, m_right.at(0).isHighSurrogate() && m_right.size() > 1 ? 2 : 1);
    return changed();
}

CellEditor::Outcome CellEditor::moveLeft(bool shift)
{
    if (m_format.number)
        return Outcome::Unchanged;
    // Shift sets the anchor on the first extending move and keeps it afterwards; a plain move
    // drops it. At the start of the text a shifted move still reports Changed.
    if (!shift)
        m_anchor = -1;
    else if (m_anchor < 0)
        m_anchor = caretPos();
    if (m_left.isEmpty())
        return shift ? Outcome::Changed : Outcome::Unchanged;
    const int step = m_left.size() > 1 && m_left.back().isLowSurrogate() ? 2 : 1;
    setCaret(caretPos() - step);
    return Outcome::Changed;
}

CellEditor::Outcome CellEditor::moveRight(bool shift)
{
    if (m_format.number)
        return Outcome::Unchanged;
    if (!shift)
        m_anchor = -1;
    else if (m_anchor < 0)
        m_anchor = caretPos();
    if (m_right.isEmpty())
        return shift ? Outcome::Changed : Outcome::Unchanged;
    const int step = m_right.at(0).isHighSurrogate() && m_right.size() > 1 ? 2 : 1;
    setCaret(caretPos() + step);
    return Outcome::Changed;
}

CellEditor::Outcome CellEditor::complete()
{
    // Only number cells with decimals take part. m_left is replaced by completeDecimals' result
    // for the column's decimal count, and Unchanged is returned when that result equals the
    // current text.
    if (!m_format.number || m_format.decimals <= 0)
        return Outcome::Unchanged;
    const QString done = completeDecimals(m_left, m_format.decimals);
    if (done == m_left)
        return Outcome::Unchanged;
    m_left = done;
    return changed();
}

} // namespace cashbook
