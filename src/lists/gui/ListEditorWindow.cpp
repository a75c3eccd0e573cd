/*
 * A dialog that edits one account, description or client list, or one account's sub-account list,
 * in a table mirroring a ListEditorModel whose column 0 is the row number, so table column c shows
 * model column c + 1. refill and refillRow copy the model into the table under m_filling, and
 * onItemChanged copies typed text back. Saving, opening and choosing a list write the per-kind
 * path and folders into the shared com() settings and set their changed flag. Switching to
 * sub-accounts saves the account list, swaps the model's kind and rows, and switching back reloads
 * the account list from its file. The close checks offer a save and remember the cursor per kind
 * for the rest of the run.
 */
#include "lists/gui/ListEditorWindow.h"

#include "lists/ListEditorRules.h"
#include "lists/ListPrintRows.h"
#include "lists/gui/ListPickerDialog.h"
#include "settings/CommonSettings.h"
#include "settings/FlagStrings.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace cashbook {

namespace {

// An information box with the text alone.
void inform(const QString &text)
{
    showMessageBox(text, MsgKind::Information);
}

// Model columns 1..4 are table columns 0..3.
constexpr int kTableColumns = ListEditorModel::kColumns;

// Sub-accounts share the account editor's caption.
QString editorCaption(ListKind kind)
{
    switch (kind) {
    case ListKind::Descriptions:
        return QStringLiteral("摘要リストの作成");
    case ListKind::Clients:
        return QStringLiteral("顧客リストの作成");
    case ListKind::Accounts:
    case ListKind::SubAccounts:
        break;
    }
    return QStringLiteral("科目リストの作成");
}

// Returns a reference into the shared settings, so assigning to it changes the stored path for
// that kind; sub-accounts share the account entry.
QString &settingsPath(ListKind kind)
{
    ComSettings &c = com();
    switch (kind) {
    case ListKind::Descriptions:
        return c.TekiyouName;
    case ListKind::Clients:
        return c.ClientPath;
    case ListKind::Accounts:
    case ListKind::SubAccounts:
        break;
    }
    return c.KamokuName;
}

// Where each editor's cursor stood when it last closed during this run.
struct Remembered
{
    // The current row at the last close; clamped to the row count when the editor opens again.
    int row = 0;
    // The first visible row at the last close; the editor scrolls it back to the top.
    int top = 0;
};
// One static entry per kind, indexed by the kind's integer value; the entries last only until the
// program ends.
Remembered &remembered(ListKind kind)
{
    static Remembered places[4];
    return places[int(kind)];
}

} // namespace

// The in-place editor: the length of the column, and Enter hands the move to
// the window once the text is committed.
class ListEditorDelegate final : public QStyledItemDelegate
{
public:
    // Parented to the window, which therefore deletes it; the window pointer gives access to its
    // model kind, setup and insert mode.
    explicit ListEditorDelegate(ListEditorWindow *window) : QStyledItemDelegate(window), m_window(window) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // The lengths come from the model's current kind, so the limits change when the
            // account editor switches to sub-accounts.
            const QList<int> lengths = listEditorColumnLengths(m_window->m_model.kind());
            // A code may be typed longer; it keeps the first characters.
            if (index.column() >= 1 && index.column() < lengths.size())
                line->setMaxLength(lengths.at(index.column()));
            // The input method only where names are typed.
            line->setAttribute(Qt::WA_InputMethodEnabled, index.column() == 1);
        }
        return editor;
    }

protected:
    // Watches each open line editor: on focus it places the caret, and on a key press it handles
    // Insert, overwrite typing and Enter.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        // The view selects the whole text when it opens the editor; without
        // that option the caret goes to the end instead.
        if (event->type() == QEvent::FocusIn && !m_window->m_setup.selectAllOnEntry) {
            if (auto *line = qobject_cast<QLineEdit *>(object)) {
                line->deselect();
                line->end(false);
            }
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Insert is consumed only when the window runs its own insert/overwrite mode;
            // otherwise the line editor gets it.
            if (key->key() == Qt::Key_Insert && m_window->m_setup.ownInputMode) {
                m_window->toggleInsertMode();
                return true;
            }
            // Overwrite: a typed character replaces the one after the caret.
            auto *line = qobject_cast<QLineEdit *>(object);
            // Selecting the next character makes the typed one replace it, e.g. "abc" with the
            // caret at 1 and x typed gives "axc"; at the end of the text nothing is selected, so
            // typing appends.
            if (line && !m_window->m_insertMode && !key->text().isEmpty() && key->text().at(0).isPrint()
                && !line->hasSelectedText() && line->cursorPosition() < line->text().size())
                line->setSelection(line->cursorPosition(), 1);
            // Commit comes before close so that onItemChanged has stored the text when
            // enterPressed moves the cursor; returning true keeps the view from handling Enter
            // itself.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                auto *editor = qobject_cast<QWidget *>(object);
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_window->enterPressed();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    ListEditorWindow *m_window;
};

// Builds the table and menus, sets the sub-account folder to the code folder, sizes the window,
// picks a default file when the settings give none, loads it and restores this kind's remembered
// cursor. m_opening stays true until the end, so the title shows the full path and resizeEvent
// does not record the constructor's resize.
ListEditorWindow::ListEditorWindow(ListEditorSetup setup, QWidget *parent)
    : QDialog(parent)
    , m_setup(std::move(setup))
    , m_model(m_setup.kind)
{
    // Accounts take the object name Form2, the other kinds Form3.
    setObjectName(isAccountEditor() ? QStringLiteral("Form2") : QStringLiteral("Form3"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(this);
    m_table->setColumnCount(kTableColumns);
    m_table->setItemDelegate(new ListEditorDelegate(this));
    // AnyKeyPressed opens the editor on the first typed key, so the delegate's filter sees that
    // key.
    m_table->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                             | QAbstractItemView::EditKeyPressed);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The window sees the table's keys and the mouse events of the cell area and the row header;
    // see eventFilter.
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    m_table->verticalHeader()->viewport()->installEventFilter(this);
    // buildMenus calls layout(), so it must run after the layout has been set on the dialog.
    buildMenus();
    // Above the table: the current account's name in account mode, or the account code and name
    // while its sub-accounts are edited; hidden until updateState or showSubAccounts shows it.
    m_accountPanel = new QLabel(this);
    m_accountPanel->setVisible(false);
    layout->addWidget(m_accountPanel);
    layout->addWidget(m_table);
    auto *status = new QHBoxLayout;
    m_rowsLabel = new QLabel(this);
    m_insertLabel = new QLabel(QStringLiteral("挿入"), this);
    // Shown only where the window handles Insert itself.
    m_insertLabel->setVisible(m_setup.ownInputMode);
    status->addWidget(m_rowsLabel);
    status->addWidget(m_insertLabel);
    status->addStretch();
    layout->addLayout(status);
    connect(m_table, &QTableWidget::cellChanged, this, &ListEditorWindow::onItemChanged);
    // Moving to another cell clears a pending refusal, so the next Enter moves again.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this] {
        m_entryRefused = false;
        updateState();
    });
    // Keeps the paste action's enabled state in step with the clipboard.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { updateState(); });

    // The sub-account files live beside the list last saved or made current.
    ComSettings &c = com();
    if (isAccountEditor() && c.miniKamokuDir != c.CodeDir) {
        c.miniKamokuDir = c.CodeDir;
        c.changed = true;
    }
    // Only the account editor restores a saved size, and only it records one in resizeEvent.
    if (isAccountEditor() && c.kamokuWidth > 0 && c.kamokuHeight > 0)
        resize(c.kamokuWidth, c.kamokuHeight);
    else
        resize(520, 560);

    // A copy: the defaults below change the settings only where they assign to them.
    QString path = settingsPath(m_setup.kind);
    const QString codeFolder = QDir(m_setup.root).filePath(QStringLiteral("CashCode"));
    // Accounts and descriptions fall back to a default only when the setting is empty, clients
    // also when it names no existing file. The account default is written to the settings without
    // setting the changed flag; the description default is not written; only the client branch
    // sets the flag.
    if (isAccountEditor() && path.isEmpty()) {
        path = QDir(codeFolder).filePath(QStringLiteral("kamoku3.kmd"));
        c.KamokuName = path;
    } else if (m_setup.kind == ListKind::Descriptions && path.isEmpty()) {
        path = QDir(codeFolder).filePath(QStringLiteral("tekiyou.tkd"));
    } else if (m_setup.kind == ListKind::Clients && !QFileInfo(path).isFile()) {
        path = QDir(codeFolder).filePath(QStringLiteral("kokyaku.cld"));
        if (!QFileInfo::exists(path))
            (void)writeListFile(path, {});
        c.ClientPath = path;
        c.changed = true;
    }
    m_path = path;
    if (m_setup.kind == ListKind::Clients && !m_setup.clientNamesOn)
        inform(QStringLiteral("《設定．．．詳細設定．．．画面と印刷．．．顧客名を使用する》　にチェックを入れて下さい。"));
    // A missing file is reported and leaves the model as constructed; load creates no file.
    load(m_path);
    const Remembered &at = remembered(m_setup.kind);
    // Both remembered places are clamped to the last row, so a list shorter than at the last close
    // still gets a valid cursor; an empty list gets none.
    if (m_model.rowCount() > 0) {
        if (QTableWidgetItem *top = m_table->item(qMin(at.top, m_model.rowCount() - 1), 0))
            m_table->scrollToItem(top, QAbstractItemView::PositionAtTop);
        m_table->setCurrentCell(qMin(at.row, m_model.rowCount() - 1), 0);
    }
    updateTitle();
    m_opening = false;
}

// Null for a name buildMenus did not register.
QAction *ListEditorWindow::action(const QString &name) const
{
    return m_actions.value(name);
}

// Each action gets an object name, which is also its key in m_actions, and a window-wide shortcut.
// It is added to the dialog as well, so the shortcut works while the table has focus. The print
// actions stay disabled without a print callback, and the account-mode actions are hidden when
// sub-accounts are not in use.
void ListEditorWindow::buildMenus()
{
    auto *bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    // The slot is generic, so it takes member function pointers and lambdas alike.
    auto add = [this](QMenu *menu, const QString &name, const QString &text, const QKeySequence &keys,
                      auto slot) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        m_actions.insert(name, a);
        addAction(a);
        return a;
    };
    const QString kind = pickerCaption(m_setup.kind);
    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    add(file, QStringLiteral("FileNew1"), QStringLiteral("新規作成(&N)"), QKeySequence(QStringLiteral("Ctrl+N")),
        &ListEditorWindow::newList);
    add(file, QStringLiteral("FileOpen1"), QStringLiteral("開く(&O)"), QKeySequence(QStringLiteral("Ctrl+O")),
        &ListEditorWindow::openList);
    add(file, QStringLiteral("FileSave1"), QStringLiteral("上書き保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S")),
        [this] { (void)save(SaveRequest::Overwrite); });
    add(file, QStringLiteral("FileSaveAs1"), QStringLiteral("名前を付けて保存(&A)"), {},
        [this] { (void)save(SaveRequest::SaveAs); });
    file->addSeparator();
    add(file, QStringLiteral("PrintPreview"), QStringLiteral("印刷プレビュー(&R)"), {}, [this] { printShownList(true); })
        ->setEnabled(bool(m_setup.printList));
    add(file, QStringLiteral("PrintList"), QStringLiteral("印刷(&P)"), {}, [this] { printShownList(false); })
        ->setEnabled(bool(m_setup.printList));
    file->addSeparator();
    add(file, QStringLiteral("ChengeList"), QStringLiteral("この") + kind + QStringLiteral("を使う(&U)"), {},
        &ListEditorWindow::useThisList);
    file->addSeparator();
    add(file, QStringLiteral("FileExit1"), QStringLiteral("閉じる(&X)"), {}, [this] { close(); });

    QMenu *edit = bar->addMenu(QStringLiteral("編集(&E)"));
    add(edit, QStringLiteral("EditUndo1"), QStringLiteral("元に戻す(&U)"), QKeySequence(QStringLiteral("Ctrl+Z")),
        &ListEditorWindow::undo);
    edit->addSeparator();
    add(edit, QStringLiteral("EditCut1"), QStringLiteral("切り取り(&T)"), QKeySequence(QStringLiteral("Ctrl+X")),
        &ListEditorWindow::cut);
    add(edit, QStringLiteral("EditCopy1"), QStringLiteral("コピー(&C)"), QKeySequence(QStringLiteral("Ctrl+C")),
        &ListEditorWindow::copy);
    add(edit, QStringLiteral("EditPaste1"), QStringLiteral("貼り付け(&P)"), QKeySequence(QStringLiteral("Ctrl+V")),
        &ListEditorWindow::paste);
    edit->addSeparator();
    add(edit, QStringLiteral("InsertLine"), QStringLiteral("行の挿入"), QKeySequence(QStringLiteral("Ctrl+I")),
        &ListEditorWindow::insertRow);
    add(edit, QStringLiteral("AddLine"), QStringLiteral("行の追加"), QKeySequence(QStringLiteral("Ctrl+A")),
        &ListEditorWindow::addRow);

    // Added to the layout before the constructor adds the panel, table and status row, so the
    // toolbar sits above them.
    auto *tools = new QToolBar(this);
    layout()->addWidget(tools);
    if (isAccountEditor()) {
        QMenu *mode = bar->addMenu(QStringLiteral("科目切替"));
        // Exclusive group: checking one mode unchecks the other, so the code below rechecks the
        // right action whenever a switch is refused.
        auto *group = new QActionGroup(this);
        QAction *small = add(mode, QStringLiteral("smKamoku"), QStringLiteral("小科目の入力"),
                             QKeySequence(Qt::Key_F5), &ListEditorWindow::showAccounts);
        QAction *mini = add(mode, QStringLiteral("miniKamoku"), QStringLiteral("細科目の入力"),
                            QKeySequence(Qt::Key_F6), &ListEditorWindow::showSubAccounts);
        small->setCheckable(true);
        mini->setCheckable(true);
        small->setChecked(true);
        group->addAction(small);
        group->addAction(mini);
        tools->addAction(small);
        tools->addAction(mini);
        mode->menuAction()->setVisible(m_setup.subAccountsInUse);
        small->setVisible(m_setup.subAccountsInUse);
        mini->setVisible(m_setup.subAccountsInUse);
        tools->addSeparator();
    }
    if (isDescriptionEditor()) {
        QMenu *view = bar->addMenu(QStringLiteral("表示(&V)"));
        add(view, QStringLiteral("ShowKamoku"), QStringLiteral("科目の表示"), {}, &ListEditorWindow::chooseAccountName);
    }
    // The three Enter moves are exclusive, with Right checked at the start; triggering one sets
    // m_enter.
    auto *enterGroup = new QActionGroup(this);
    const std::pair<const char16_t *, EnterMode> moves[] = {{u"Enterで右移動", EnterMode::Right},
                                                            {u"Enterで下移動", EnterMode::Down},
                                                            {u"Enterで移動しない", EnterMode::Stay}};
    int i = 0;
    for (const auto &[text, mode] : moves) {
        QAction *a = tools->addAction(QString::fromUtf16(text));
        // Pre-increment gives EnterMove1, EnterMove2 and EnterMove3.
        a->setObjectName(QStringLiteral("EnterMove%1").arg(++i));
        a->setCheckable(true);
        a->setChecked(mode == EnterMode::Right);
        enterGroup->addAction(a);
        m_actions.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, m = mode] { m_enter = m; });
    }
}

// With network sharing, the whole path in native separators; otherwise only the file name.
QString ListEditorWindow::shownPath(const QString &path) const
{
    return m_setup.networkSharing ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
}

// The settings' code folder when it names an existing folder, else CashCode under the root.
QString ListEditorWindow::listFolder() const
{
    const QString folder = com().CodeDir;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir(m_setup.root).filePath(QStringLiteral("CashCode"));
}

// Same fallback as listFolder, but starting from the sub-account folder setting.
QString ListEditorWindow::subAccountFolder() const
{
    const QString folder = com().miniKamokuDir;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QDir(m_setup.root).filePath(QStringLiteral("CashCode"));
}

// A new list shows NewFile with the kind's suffix; while the window opens, the full native path is
// shown whatever the sharing setting.
void ListEditorWindow::updateTitle()
{
    if (m_new) {
        setWindowTitle(editorCaption(m_setup.kind) + QStringLiteral("（NewFile.") + listSuffix(m_setup.kind)
                       + QStringLiteral(")"));
        return;
    }
    setWindowTitle(editorCaption(m_setup.kind) + QStringLiteral("（")
                   + (m_opening ? QDir::toNativeSeparators(m_path) : shownPath(m_path)) + QStringLiteral("）"));
}

// Reads a list file into the model. A partly read list is still shown; its read-only flag later
// makes save ask for a new name. A missing file leaves the model, m_new and m_readOnly as they
// were.
void ListEditorWindow::load(const QString &path)
{
    const ListKind kind = m_model.kind();
    if (!QFileInfo(path).isFile()) {
        inform(listMissingAtOpenMessage(kind, path));
        return;
    }
    LoadedList loaded = loadList(kind, path);
    m_readOnly = loaded.readOnly;
    if (loaded.readOnly && !loaded.message.isEmpty())
        inform(loaded.message);
    m_model.setRows(loaded.list.rowsInFileOrder());
    m_new = false;
    m_cellChosen = false;
    refill();
}

// Rebuilds the whole table from the model: row count, headers, each cell's text and the row
// numbers 1..n in the vertical header. m_filling keeps onItemChanged from writing these texts
// back.
void ListEditorWindow::refill()
{
    m_filling = true;
    const QStringList titles = listEditorColumnTitles(m_model.kind());
    m_table->setRowCount(m_model.rowCount());
    // mid(1) drops the row-number title so the titles match the table's columns.
    m_table->setHorizontalHeaderLabels(titles.mid(1));
    QStringList numbers;
    for (int r = 0; r < m_model.rowCount(); ++r) {
        numbers.append(QString::number(r + 1));
        for (int c = 0; c < kTableColumns; ++c) {
            QTableWidgetItem *item = m_table->item(r, c);
            if (!item) {
                // Only rows the table has just gained need new items; existing items get new text.
                item = new QTableWidgetItem;
                m_table->setItem(r, c, item);
            }
            item->setText(m_model.cell(r, c + 1));
        }
    }
    m_table->setVerticalHeaderLabels(numbers);
    // Table column 3 (model column 4) is always hidden, and clients also hide column 2.
    m_table->setColumnHidden(3, true);
    m_table->setColumnHidden(2, m_model.kind() == ListKind::Clients);
    m_filling = false;
    updateState();
}

// Redraws one row from the model after a refused or changed entry; unlike refill, it does not call
// updateState.
void ListEditorWindow::refillRow(int row)
{
    m_filling = true;
    for (int c = 0; c < kTableColumns; ++c) {
        if (QTableWidgetItem *item = m_table->item(row, c))
            item->setText(m_model.cell(row, c + 1));
    }
    m_filling = false;
}

// Refreshes the row count, the enabled state of undo, cut, copy and paste, and, in account mode
// with sub-accounts in use, the panel showing the current row's account name.
void ListEditorWindow::updateState()
{
    m_rowsLabel->setText(QString::number(m_model.rowCount()));
    if (QAction *undo = action(QStringLiteral("EditUndo1")))
        undo->setEnabled(m_model.canUndo());
    for (const char *name : {"EditCut1", "EditCopy1"}) {
        if (QAction *a = action(QLatin1String(name)))
            a->setEnabled(m_cellChosen);
    }
    if (QAction *pasteAction = action(QStringLiteral("EditPaste1")))
        pasteAction->setEnabled(!QApplication::clipboard()->text().isEmpty());
    if (isAccountEditor() && m_setup.subAccountsInUse && !showsSubAccounts()) {
        const int r = m_table->currentRow();
        m_accountPanel->setVisible(true);
        m_accountPanel->setText(m_model.cell(r, 2));
    }
}

// Copies an edited cell into the model. An account code refused by accountCodeEntryRefusal is put
// back from the model, and m_entryRefused is set so the Enter that committed it does not move the
// cursor.
void ListEditorWindow::onItemChanged(int row, int col)
{
    if (m_filling)
        return;
    const QString typed = m_table->item(row, col)->text();
    // The account code names the sub-account file: one a file name cannot
    // hold is refused here rather than when the sub-accounts are opened.
    if (m_model.kind() == ListKind::Accounts && col == 0) {
        if (const std::optional<QString> refusal = accountCodeEntryRefusal(typed)) {
            m_entryRefused = true;
            refillRow(row);
            inform(*refusal);
            return;
        }
    }
    m_model.setCell(row, col + 1, typed);
    // When the model keeps something other than the typed text, the row is redrawn to show what
    // was kept.
    if (m_model.cell(row, col + 1) != typed)
        refillRow(row);
    // Any edit marks the list modified, also one back to the same text.
    m_model.setModified(true);
    updateState();
}

// Appends at most one row, which is enough because callers pass at most rowCount. Returns true
// when the row already exists or was appended, false at kMaxRows.
bool ListEditorWindow::addRowsUpTo(int row)
{
    if (row < m_model.rowCount())
        return true;
    if (m_model.rowCount() >= ListEditorModel::kMaxRows)
        return false;
    (void)m_model.appendRow();
    refill();
    return true;
}

void ListEditorWindow::enterPressed()
{
    // A refused entry swallows exactly one Enter; std::exchange clears the flag as it reads it.
    if (std::exchange(m_entryRefused, false))
        return;
    const int row = m_table->currentRow();
    const int col = m_table->currentColumn();
    if (row < 0)
        return;
    moveAfterEdit(row, col);
}

// Right mode steps along the row and wraps to column 0 of the next row after the last visible
// column; Down mode keeps the column. For example, in Right mode on a description row, column 1
// goes to 2 and column 2 goes to the next row's column 0. Clients stop at column 1 because column
// 2 is hidden.
void ListEditorWindow::moveAfterEdit(int row, int col)
{
    if (m_enter == EnterMode::Stay)
        return;
    const int lastCol = m_model.kind() == ListKind::Clients ? 1 : 2;
    int nextRow = row;
    int nextCol = col;
    if (m_enter == EnterMode::Down || col >= lastCol) {
        nextRow = row + 1;
        if (m_enter == EnterMode::Right)
            nextCol = 0;
    } else {
        nextCol = col + 1;
    }
    // Past the last row a new row is appended; at the row limit the cursor stays where it is.
    if (nextRow >= m_model.rowCount() && !addRowsUpTo(nextRow))
        return;
    m_table->setCurrentCell(nextRow, nextCol);
}

// Uses only the first selection range, or the current cell when nothing is selected. The columns
// come back as model columns; top is -1 when there is neither a selection nor a current cell.
void ListEditorWindow::selectionBounds(int &top, int &left, int &bottom, int &right) const
{
    const QList<QTableWidgetSelectionRange> ranges = m_table->selectedRanges();
    if (ranges.isEmpty()) {
        top = bottom = m_table->currentRow();
        left = right = m_table->currentColumn();
    } else {
        top = ranges.first().topRow();
        bottom = ranges.first().bottomRow();
        left = ranges.first().leftColumn();
        right = ranges.first().rightColumn();
    }
    // Table columns to model columns.
    ++left;
    ++right;
}

void ListEditorWindow::copy()
{
    int top, left, bottom, right;
    selectionBounds(top, left, bottom, right);
    if (top < 0)
        return;
    m_model.takeBeforeSnapshot();
    // Remembers whether whole rows were copied, so a later paste places the text as rows.
    m_wholeRowCopy = ListEditorModel::isWholeRowBlock(left, right);
    QApplication::clipboard()->setText(m_model.copyText(top, left, bottom, right));
    updateState();
}

// Does nothing while the list has one row or fewer.
void ListEditorWindow::cut()
{
    int top, left, bottom, right;
    selectionBounds(top, left, bottom, right);
    if (top < 0 || m_model.rowCount() <= 1)
        return;
    m_wholeRowCopy = ListEditorModel::isWholeRowBlock(left, right);
    QApplication::clipboard()->setText(m_model.copyText(top, left, bottom, right));
    (void)m_model.cutRows(top, bottom);
    refill();
    // The cursor goes to where the first cut row stood, or to the last row when the cut reached
    // the end.
    m_table->setCurrentCell(qMin(top, m_model.rowCount() - 1), 0);
}

// Pastes at the current cell in model columns, using the whole-row flag from the last copy or cut.
// The model's message is shown even when the paste went ahead.
void ListEditorWindow::paste()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const int row = m_table->currentRow();
    const int col = m_table->currentColumn() + 1;
    const ListEditorModel::Outcome outcome = m_model.paste(text, row, col, m_wholeRowCopy);
    if (!outcome.message.isEmpty())
        inform(outcome.message);
    if (outcome.done)
        refill();
}

// Inserts at the current row, or at row 0 without one, and keeps the current column.
void ListEditorWindow::insertRow()
{
    const int row = qMax(0, m_table->currentRow());
    const ListEditorModel::Outcome outcome = m_model.insertRow(row);
    if (!outcome.done) {
        inform(outcome.message);
        return;
    }
    refill();
    m_table->setCurrentCell(row, qMax(0, m_table->currentColumn()));
}

void ListEditorWindow::addRow()
{
    const ListEditorModel::Outcome outcome = m_model.appendRow();
    if (!outcome.done) {
        inform(outcome.message);
        return;
    }
    refill();
}

void ListEditorWindow::undo()
{
    if (!m_model.canUndo())
        return;
    m_model.undo();
    refill();
}

// Asks for a save target in the list folder with the kind's suffix. Returns nothing when the
// dialog is cancelled, the folder is refused or an existing file is not confirmed; the dialog's
// own overwrite question is off because this one asks instead.
std::optional<QString> ListEditorWindow::chooseSaveFile()
{
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("名前を付けて保存");
    request.folder = listFolder();
    request.confirmOverwrite = false; // the editor asks "同じ名前のファイルがあります。…" itself
    const QString suffix = listSuffix(m_setup.kind);
    request.defaultSuffix = suffix;
    request.filter = m_setup.titleBox + QStringLiteral("(*.") + suffix + QStringLiteral(");;すべてのﾌｧｲﾙ(*.*)");
    // A new or pathless list proposes NewFile.<suffix>; otherwise the current file name.
    request.proposedName = m_new || m_path.isEmpty() ? QStringLiteral("NewFile.") + suffix : QFileInfo(m_path).fileName();
    const QString chosen = chooseFile(this, request);
    if (chosen.isEmpty())
        return std::nullopt;
    if (const std::optional<QString> refusal = saveFolderRefusal(chosen, m_setup.root, m_setup.userChoosesFolder)) {
        inform(*refusal);
        return std::nullopt;
    }
    if (QFileInfo::exists(chosen)
        && showMessageBox(kSameFileQuestion, MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No}, MsgButton::Yes)
               != msgresult::Yes)
        return std::nullopt;
    return chosen;
}

// Saves the shown rows. Sub-account rows are saved only through FromQuestion and never when their
// file was read partly. Setup data cannot be overwritten in place. Duplicate account names refuse
// a menu save but only warn on FromQuestion. Save As, a new list, a partly read list or a missing
// path asks for a file, which then becomes this kind's list in the settings.
bool ListEditorWindow::save(SaveRequest request)
{
    const bool sub = showsSubAccounts();
    if (sub && request != SaveRequest::FromQuestion)
        return false;
    const bool accounts = isAccountEditor();
    if (accounts && !sub && request == SaveRequest::Overwrite && isSetupDataPath(m_path)) {
        inform(kSetupDataOverwriteMessage);
        return false;
    }
    if (accounts) {
        if (const std::optional<QString> duplicate = duplicateNameMessage(m_model.rows())) {
            inform(*duplicate);
            if (request != SaveRequest::FromQuestion)
                return false;
        }
    }
    if (sub && m_subReadOnly)
        return false;
    QString target = sub ? m_subPath : m_path;
    if (!sub && (request == SaveRequest::SaveAs || m_new || m_readOnly || target.isEmpty())) {
        const std::optional<QString> chosen = chooseSaveFile();
        if (!chosen)
            return false;
        target = *chosen;
        ComSettings &c = com();
        settingsPath(m_setup.kind) = target;
        // CodeDir follows the saved file, so listFolder and later file dialogs start there.
        c.CodeDir = QFileInfo(target).absolutePath();
        c.changed = true;
        m_path = target;
        m_new = false;
        m_readOnly = false;
        updateTitle();
    }
    // The modified flag clears and listSaved runs only after a successful write.
    const Result written = writeListFile(target, m_model.rowsForSave());
    if (!written) {
        showMessageBox(written.message(), MsgKind::Error);
        return false;
    }
    m_model.setModified(false);
    if (m_setup.listSaved)
        m_setup.listSaved();
    return true;
}

// True when nothing changed or the user declines; after Yes, whether the save happened, so callers
// stop on a cancelled or failed save.
bool ListEditorWindow::offerSave()
{
    if (!m_model.isModified())
        return true;
    if (showMessageBox(kSaveChangesQuestion, MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No}, MsgButton::Yes)
        == msgresult::Yes)
        return save(SaveRequest::FromQuestion); // a save not made keeps the edits on screen
    return true;
}

// Also clears this kind's path in the settings, so no list is named there until the new one is
// saved; m_new makes the title show NewFile and save ask for a name.
void ListEditorWindow::newList()
{
    if (showsSubAccounts())
        return;
    if (!offerSave())
        return;
    m_new = true;
    m_readOnly = false;
    m_path.clear();
    settingsPath(m_setup.kind).clear();
    com().changed = true;
    m_model.startNew();
    m_cellChosen = false;
    refill();
    m_table->setCurrentCell(0, 0);
    updateTitle();
}

// The file is chosen before the save question, so cancelling the dialog asks nothing. The suffix
// check only tests that the path contains ".<suffix>". After loading, useThisList asks whether to
// make the list the standard one.
void ListEditorWindow::openList()
{
    if (showsSubAccounts())
        return;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.title = QStringLiteral("開く");
    request.folder = listFolder();
    const QString suffix = listSuffix(m_setup.kind);
    request.filter = m_setup.titleBox + QStringLiteral("(*.") + suffix + QStringLiteral(")");
    request.defaultSuffix = suffix;
    const QString chosen = chooseFile(this, request);
    if (chosen.isEmpty())
        return;
    if (!offerSave())
        return;
    if (!chosen.contains(QStringLiteral(".") + suffix)) {
        inform(isAccountEditor() ? QStringLiteral("科目ファイル以外が指定されました。")
                                 : m_setup.titleBox + QStringLiteral("以外が指定されました。"));
        return;
    }
    m_path = chosen;
    // The settings path is set here already, before useThisList asks; declining there does not
    // undo it.
    settingsPath(m_setup.kind) = chosen;
    com().changed = true;
    load(chosen);
    updateTitle();
    useThisList();
}

// Refused with a message for an unsaved list; for an account list on the setup data path it
// returns silently. After OK, the settings path (and for accounts CodeDir) is set and the useList
// callback is called.
void ListEditorWindow::useThisList()
{
    if (showsSubAccounts())
        return;
    if (m_new || m_path.isEmpty()) {
        showMessageBox(kNotSavedYetMessage, MsgKind::Confirmation);
        return;
    }
    if (isAccountEditor() && isSetupDataPath(m_path))
        return;
    const QString question = isAccountEditor() ? QStringLiteral("現在の出納帳は常にこの科目リストを使用します。")
                             : isDescriptionEditor() ? QStringLiteral("この摘要リストを標準摘要リストとします。")
                                                     : QStringLiteral("この顧客リストを標準顧客リストとします。");
    if (showMessageBox(question, MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel}, MsgButton::OK)
        != msgresult::OK)
        return;
    ComSettings &c = com();
    settingsPath(m_setup.kind) = m_path;
    if (isAccountEditor())
        c.CodeDir = QFileInfo(m_path).absolutePath();
    c.changed = true;
    if (m_setup.useList)
        m_setup.useList(m_setup.kind, m_path);
}

// Switches the account editor to the current account's sub-account list. Each refusal rechecks the
// account action, because the exclusive group has already checked the sub-account one.
void ListEditorWindow::showSubAccounts()
{
    if (!isAccountEditor())
        return;
    // Already showing sub-accounts: the action stays checked and the app beeps.
    if (showsSubAccounts()) {
        action(QStringLiteral("miniKamoku"))->setChecked(true);
        QApplication::beep();
        return;
    }
    const int row = qMax(0, m_table->currentRow());
    // The code as the list file stores it (trailing blanks go on save), so
    // that the picker finds the same sub-account file.
    const QString code = accountRowsForEditorSave({ListRow{0, m_model.cell(row, 1), {}, {}, {}}}).first().code;
    const QString accountName = m_model.cell(row, 2);
    if (code.isEmpty()) {
        action(QStringLiteral("smKamoku"))->setChecked(true);
        inform(kNoCodeForSubAccountsMessage);
        return;
    }
    const SubAccountPath where = subAccountFilePath(subAccountFolder(), code);
    if (!where.ok()) {
        action(QStringLiteral("smKamoku"))->setChecked(true);
        inform(where.message);
        return;
    }
    // Kept so that showAccounts can restore the cursor row and the first visible row.
    m_accountRow = row;
    m_accountTop = m_table->rowAt(0);
    // The account list is reloaded from its file on the way back: unsaved
    // edits would be lost, so the switch waits for the save.
    if (m_model.isModified() && !save(SaveRequest::FromQuestion)) {
        action(QStringLiteral("smKamoku"))->setChecked(true);
        return;
    }
    action(QStringLiteral("miniKamoku"))->setChecked(true);
    // The file actions work on the account list, so they are off while sub-accounts are shown;
    // showAccounts turns them back on.
    for (const char *name : {"FileNew1", "FileOpen1", "FileSave1", "FileSaveAs1", "ChengeList"})
        action(QLatin1String(name))->setEnabled(false);
    m_subPath = where.path;
    m_model.setKind(ListKind::SubAccounts);
    QList<ListRow> rows;
    if (!QFileInfo::exists(m_subPath)) {
        // An empty file: the user starts the account's sub-account list.
        (void)writeListFile(m_subPath, {});
    } else {
        LoadedList loaded = loadList(ListKind::SubAccounts, m_subPath);
        if (loaded.readOnly && !loaded.message.isEmpty())
            inform(loaded.message);
        // Stays false when a new empty file was written instead.
        m_subReadOnly = loaded.readOnly;
        rows = loaded.list.rowsInFileOrder();
    }
    // Pads with empty rows to at least five, so a new list has rows to type into.
    while (rows.size() < 5)
        rows.append(ListRow{});
    // A first row without a name loses its code too.
    if (rows.first().name.isEmpty())
        rows.first().code.clear();
    m_model.setRows(rows);
    m_cellChosen = false;
    m_accountPanel->setVisible(true);
    m_accountPanel->setText(code + QStringLiteral(" ") + accountName);
    refill();
    m_table->setCurrentCell(0, 0);
}

// Returns to the account list. An empty sub-account file is deleted first; then changes are saved,
// unless the file was read partly, in which case they are dropped with a message. A failed save
// keeps the sub-account mode.
void ListEditorWindow::showAccounts()
{
    if (!isAccountEditor())
        return;
    if (!showsSubAccounts()) {
        action(QStringLiteral("smKamoku"))->setChecked(true);
        QApplication::beep();
        return;
    }
    for (const char *name : {"FileNew1", "FileOpen1", "FileSave1", "FileSaveAs1", "ChengeList"})
        action(QLatin1String(name))->setEnabled(true);
    action(QStringLiteral("smKamoku"))->setChecked(true);
    // Entering and leaving without typing leaves no empty file behind.
    if (QFileInfo(m_subPath).isFile() && QFileInfo(m_subPath).size() == 0)
        QFile::remove(m_subPath);
    if (m_model.isModified()) {
        if (m_subReadOnly) {
            // The file was read only partly: writing the rows read would
            // drop the rest of it.
            inform(kPartlyReadSubAccountsMessage);
        } else if (!save(SaveRequest::FromQuestion)) {
            action(QStringLiteral("miniKamoku"))->setChecked(true);
            return;
        }
    }
    m_subReadOnly = false;
    m_model.setKind(ListKind::Accounts);
    m_subPath.clear();
    // The account list is read again from its file, which is why showSubAccounts saved it first.
    load(m_path);
    m_table->setCurrentCell(qMin(m_accountRow, m_model.rowCount() - 1), 0);
    // The account rows stand as they stood when the sub-accounts were opened.
    if (QTableWidgetItem *top = m_table->item(qBound(0, m_accountTop, m_model.rowCount() - 1), 0))
        m_table->scrollToItem(top, QAbstractItemView::PositionAtTop);
    updateState();
}

// Asks the pickAccount callback for an account name and puts it into model column 3 of the current
// row (table column 2). Does nothing without a callback, a current row or a choice.
void ListEditorWindow::chooseAccountName()
{
    if (!isDescriptionEditor() || !m_setup.pickAccount)
        return;
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    const std::optional<QString> name = m_setup.pickAccount();
    if (!name)
        return;
    m_model.setChosenCell(row, 3, *name);
    refillRow(row);
}

// Checks each non-empty account name in model column 3 against the setup's account list. It stops
// at the first unknown name, shows its row number counted from 1 and puts the cursor on that cell.
bool ListEditorWindow::accountNamesCheck()
{
    for (int r = 0; r < m_model.rowCount(); ++r) {
        const QString name = m_model.cell(r, 3);
        if (name.isEmpty() || m_setup.accounts.findName(name))
            continue;
        inform(QString::number(r + 1) + QStringLiteral(" 行目の［科目名］") + name + QStringLiteral("　が間違っています。\r")
               + QStringLiteral("科目名を正しく入力するには［科目名セル］をダブルクリックすると")
               + QStringLiteral("科目リストが表示されますからマウスで指定して下さい。\r")
               + QStringLiteral("または［科目名セル］を空白にするとこの警告は表示されません。"));
        m_table->setCurrentCell(r, 2);
        return false;
    }
    return true;
}

// With changes, closing is refused in sub-account mode; descriptions must also pass the
// account-name check, and trailing unnamed rows are dropped before Yes/No/Cancel, where No closes
// without saving. Without changes, a sub-account view switches back first. The cursor place is
// remembered only when closing goes ahead.
bool ListEditorWindow::closeCheck()
{
    if (m_model.isModified()) {
        if (showsSubAccounts()) {
            inform(kSubAccountCloseMessage);
            return false;
        }
        if (isDescriptionEditor() && !accountNamesCheck())
            return false;
        m_model.dropTrailingUnnamed();
        refill();
        const int answer = showMessageBox(kSaveChangesQuestion, MsgKind::Confirmation,
                                          {MsgButton::Yes, MsgButton::No, MsgButton::Cancel}, MsgButton::Yes);
        if (answer == msgresult::Cancel)
            return false;
        if (answer == msgresult::Yes) {
            // Duplicate codes are checked here; save itself checks only the account names.
            if (const std::optional<QString> duplicate = duplicateCodeMessage(m_model.rows())) {
                inform(*duplicate);
                return false;
            }
            // A save that did not happen (cancelled, refused, failed) keeps the window.
            if (!save(SaveRequest::FromQuestion))
                return false;
        }
    } else if (showsSubAccounts()) {
        showAccounts();
    }
    // The account list is shown again by now, so the remembered place is an account row.
    Remembered &at = remembered(m_setup.kind);
    at.row = qMax(0, m_table->currentRow());
    at.top = qMax(0, m_table->rowAt(0));
    return true;
}

// The close box path: done() is called directly, so reject's check does not run a second time.
void ListEditorWindow::closeEvent(QCloseEvent *event)
{
    if (!closeCheck()) {
        event->ignore();
        return;
    }
    // Not through reject(): the close check has been made once already.
    QDialog::done(QDialog::Rejected);
    event->accept();
}

// The Esc path: the dialog closes only when the check passes.
void ListEditorWindow::reject()
{
    if (closeCheck())
        QDialog::reject();
}

void ListEditorWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_table->setFocus();
}

// Records the account editor's size in the settings on each resize once it is open and visible;
// m_opening skips the constructor's resize.
void ListEditorWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!m_opening && isAccountEditor() && isVisible()) {
        com().kamokuWidth = width();
        com().kamokuHeight = height();
        com().changed = true;
    }
}

// The delegate reads m_insertMode on each key, so the switch applies to an editor already open.
void ListEditorWindow::toggleInsertMode()
{
    m_insertMode = !m_insertMode;
    m_insertLabel->setText(m_insertMode ? QStringLiteral("挿入") : QStringLiteral("上書"));
}

bool ListEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A double click in the description's 科目名 column picks the account.
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonDblClick && isDescriptionEditor()
        && m_setup.doubleClickOpensPickers) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        const int row = m_table->rowAt(at.y());
        if (row >= 0 && m_table->columnAt(at.x()) == 2) {
            m_table->setCurrentCell(row, 2);
            chooseAccountName();
            return true;
        }
    }
    // A click in the cells or on a row number counts as choosing a cell, which enables cut and
    // copy.
    if (event->type() == QEvent::MouseButtonPress
        && (watched == m_table->viewport() || watched == m_table->verticalHeader()->viewport())) {
        m_cellChosen = true;
        updateState();
    }
    // Keys reach the table only while no line editor is open. Navigation keys also count as
    // choosing a cell, and the second switch handles the keys the window takes over.
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int row = m_table->currentRow();
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_cellChosen = true;
            updateState();
            break;
        default:
            break;
        }
        switch (key->key()) {
        // Insert is always consumed; it toggles only with the window's own input mode.
        case Qt::Key_Insert:
            if (m_setup.ownInputMode)
                toggleInsertMode();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            enterPressed();
            return true;
        // Down on the last row appends a row and moves there. Shift+Down there does nothing, and
        // at the row limit the model's message is shown.
        case Qt::Key_Down:
            if (row == m_model.rowCount() - 1) {
                if (key->modifiers() & Qt::ShiftModifier)
                    return true;
                if (addRowsUpTo(row + 1))
                    m_table->setCurrentCell(row + 1, m_table->currentColumn());
                else
                    inform(m_model.rowLimitMessage());
                return true;
            }
            break;
        // Delete empties only the current cell, not the selection, and marks the list modified.
        case Qt::Key_Delete:
            if (row >= 0 && m_table->currentColumn() >= 0) {
                m_model.setCell(row, m_table->currentColumn() + 1, QString());
                m_model.setModified(true);
                refillRow(row);
            }
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ListEditorWindow::printShownList(bool preview)
{
    if (!m_setup.printList)
        return;
    PrintableList list = printableList(m_model);
    list.fontFamily = m_table->font().family();
    // 10 points when the font gives no point size.
    list.pointSize = m_table->font().pointSizeF() > 0 ? m_table->font().pointSizeF() : 10;
    list.rowHeight = m_table->verticalHeader()->defaultSectionSize();
    // Sub-accounts print with the account caption, clients with the description one.
    const bool accounts = m_model.kind() == ListKind::Accounts || m_model.kind() == ListKind::SubAccounts;
    m_setup.printList(listPrintCaption(accounts ? ListPrintKind::Accounts : ListPrintKind::Descriptions, preview), list,
                      this);
}

} // namespace cashbook
