/*
 * Gives the program's small grids their in-place editor and a close check. createEditor refuses
 * cells the editable hook rejects, caps the text length, turns on the input method for one column
 * and stores the column number on the line edit. eventFilter reads that number back, because it
 * receives only the editor object, and uses it to ask the accepts hook about each typed character.
 * handleGridKey repeats the Insert and Enter handling for a grid with no open editor, and
 * CheckedCloseDialog sends both the close box and reject through closeCheck.
 */
#include "util/gui/EditingGrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>

namespace cashbook {

namespace {
const char *const kColumnProperty = "editingGridColumn";
} // namespace

EditingGridDelegate::EditingGridDelegate(Hooks hooks, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_hooks(std::move(hooks))
{
}

QWidget *EditingGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    if (m_hooks.editable && !m_hooks.editable(index))
        return nullptr;
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // With no hook, or a hook returning 0 or less, QLineEdit keeps its own default limit.
        const int length = m_hooks.maxLength ? m_hooks.maxLength(index.column()) : 0;
        if (length > 0)
            line->setMaxLength(length);
        // inputMethodColumn defaults to -1, which no column equals, so without it the input method
        // stays off in every editor.
        line->setAttribute(Qt::WA_InputMethodEnabled, index.column() == m_hooks.inputMethodColumn);
        line->setProperty(kColumnProperty, index.column());
    }
    return editor;
}

bool EditingGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *line = qobject_cast<QLineEdit *>(object);
    // The view selects the whole text when it opens the editor; without
    // that option the caret goes to the end instead.
    if (event->type() == QEvent::FocusIn && line && !m_hooks.selectAllOnEntry) {
        line->deselect();
        line->end(false);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Insert && m_hooks.toggleInsert) {
            m_hooks.toggleInsert();
            return true;
        }
        const QString text = key->text();
        // Only a printable character typed without Ctrl counts, so shortcuts such as Ctrl+V are
        // neither filtered nor turned into overwrites.
        const bool typed = line && !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier);
        // Returning true swallows a rejected character before the line edit can insert it.
        if (typed && m_hooks.accepts && !m_hooks.accepts(line->property(kColumnProperty).toInt(), text.at(0)))
            return true;
        // Selecting the one character after the caret makes the typed one replace it: with text
        // 123, the caret at 1 and 9 typed, the result is 193. At the end of the text nothing is
        // selected, so the character is appended.
        if (typed && m_hooks.overwrite && m_hooks.overwrite() && !line->hasSelectedText()
            && line->cursorPosition() < line->text().size())
            line->setSelection(line->cursorPosition(), 1);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            auto *editor = qobject_cast<QWidget *>(object);
            // Committing before closing puts the text into the model before enterPressed moves the
            // cursor; returning true keeps the view from handling Enter a second time.
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (m_hooks.enterPressed)
                m_hooks.enterPressed();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool EditingGridDelegate::handleGridKey(const QKeyEvent &key) const
{
    // Both keys are reported as taken even when their hook is empty, so the caller never passes
    // them on; any other key gives false.
    switch (key.key()) {
    case Qt::Key_Insert:
        // Taken also without the own input mode: the grid has no insert mode of its own.
        if (m_hooks.toggleInsert)
            m_hooks.toggleInsert();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_hooks.enterPressed)
            m_hooks.enterPressed();
        return true;
    default:
        return false;
    }
}

void CheckedCloseDialog::closeEvent(QCloseEvent *event)
{
    if (!closeCheck()) {
        event->ignore();
        return;
    }
    // Not through reject(): the check has been made once already.
    QDialog::done(QDialog::Rejected);
    event->accept();
}

void CheckedCloseDialog::reject()
{
    if (closeCheck())
        QDialog::reject();
}

QAction *addWindowCommand(QWidget *window, QMenu *menu, const QString &name, const QString &text,
                          const QKeySequence &keys)
{
    // Adding the action to the window as well lets its WindowShortcut fire wherever focus is
    // inside that window.
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    window->addAction(a);
    return a;
}

CellBlock selectedBlock(const QTableWidget *table)
{
    const QList<QTableWidgetSelectionRange> ranges = table->selectedRanges();
    if (ranges.isEmpty())
        return {table->currentRow(), table->currentColumn(), table->currentRow(), table->currentColumn()};
    // When several ranges are selected, only the first is reported.
    const QTableWidgetSelectionRange &r = ranges.first();
    return {r.topRow(), r.leftColumn(), r.bottomRow(), r.rightColumn()};
}

} // namespace cashbook
