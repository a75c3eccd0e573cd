#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QStyledItemDelegate>

#include <functional>

class QAction;
class QKeyEvent;
class QMenu;
class QTableWidget;

namespace cashbook {

// The in-place editor of the program's small editing grids (list and account
// editors): Enter commits the text and hands the cursor move to the window,
// Insert switches between insert and overwrite, a typed character replaces
// the one after the caret while overwriting, and entering a cell either
// selects its text or puts the caret at its end.
class EditingGridDelegate final : public QStyledItemDelegate
{
public:
    struct Hooks
    {
        std::function<void()> enterPressed;
        std::function<void()> toggleInsert; // empty: the Insert key is left to the editor
        std::function<bool()> overwrite;    // overwrite mode is on
        // Whether a cell opens an editor; empty: every cell.
        std::function<bool(const QModelIndex &)> editable;
        // Whether a column takes a typed character; empty: every character.
        std::function<bool(int column, QChar c)> accepts;
        // The longest text of a column; 0 for no limit.
        std::function<int(int column)> maxLength;
        int inputMethodColumn = -1; // the column typed with the input method
        bool selectAllOnEntry = true;
    };

    explicit EditingGridDelegate(Hooks hooks, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setSelectAllOnEntry(bool on) { m_hooks.selectAllOnEntry = on; }
    // The same keys pressed on the grid while no cell is being edited:
    // Insert and Enter; true when the key was taken.
    bool handleGridKey(const QKeyEvent &key) const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    Hooks m_hooks;
};

// A window that checks before it closes, by the close box, Esc or a menu
// command alike; it stays open when the check says so.
class CheckedCloseDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    // Asks and saves as the window needs; false keeps it open.
    virtual bool closeCheck() = 0;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
};

// A menu command of a window: named, with its keys working anywhere in the
// window. The caller connects it.
QAction *addWindowCommand(QWidget *window, QMenu *menu, const QString &name, const QString &text,
                          const QKeySequence &keys = {});

// The selected block of a grid, or the current cell when nothing is selected.
struct CellBlock
{
    int top = -1;
    int left = -1;
    int bottom = -1;
    int right = -1;
};
CellBlock selectedBlock(const QTableWidget *table);

} // namespace cashbook
