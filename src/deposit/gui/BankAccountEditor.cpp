/*
 * Edits the bank-account list in a dialog whose grid has a fixed number of rows and only mirrors a
 * BankAccountEditorModel. The model holds the cells, the rename state and the modified flag, and
 * every change is written to the model first and then refilled into the table. The list is read at
 * construction, and m_saved keeps the accounts as last read or saved; each save passes m_saved and
 * the renamed rows to saveBankAccountList alongside the current rows. Changing a confirmed name is
 * a mode: while it lasts most commands are disabled and the cursor is held on that name cell.
 * Confirming moves the deposit book before the list is saved, and moves it back if the save fails.
 * Each read, save, delete or restore also updates the shared account count in the common settings
 * and flags them as changed.
 */
#include "deposit/gui/BankAccountEditor.h"

#include "ledger/GridNumber.h"
#include "settings/CommonSettings.h"
#include "util/FileIo.h"
#include "util/gui/EditingGrid.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cashbook {

namespace {

using Model = BankAccountEditorModel;

void inform(const QString &text)
{
    showMessageBox(text, MsgKind::Information);
}

// Only an OK answer counts as consent; any other result of the box is treated as a refusal.
bool confirm(const QString &text)
{
    return showMessageBox(text, MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel}, MsgButton::OK)
           == msgresult::OK;
}

const QString kCaption = QStringLiteral("預金口座名の作成");
const QString kCloseQuestion = QStringLiteral("内容が変更されています。\r\n保存しますか？");
const QString kNotFound = QStringLiteral("見つかりません。");
// Because table column 0 holds the row number, model column c appears in table column c, so one
// index serves both for columns 1 to kColumns.
constexpr int kTableColumns = Model::kColumns + 1; // the row number first

// Text that may be typed into the balance column.
bool isBalanceChar(QChar c)
{
    // Besides ASCII digits, minus, point and comma, any character that halfWidthNumberChar maps to
    // a different character is accepted.
    return c.isDigit() || c == u'-' || c == u'.' || c == u',' || halfWidthNumberChar(c) != c;
}

} // namespace

BankAccountEditor::BankAccountEditor(BankAccountEditorSetup setup, QWidget *parent)
    : CheckedCloseDialog(parent)
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("Form4"));
    // Under network sharing the title names the working root in native separators, so it is clear
    // which shared folder is being edited.
    setWindowTitle(m_setup.networkSharing ? kCaption + QStringLiteral("（") + QDir::toNativeSeparators(m_setup.workingRoot)
                                                + QStringLiteral("）")
                                          : kCaption);
    if (m_setup.font)
        setFont(*m_setup.font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The grid is created at its full size once; cut, paste and insert change the model's rows and
    // then refill the table, so the table never gains or loses rows.
    m_table = new QTableWidget(Model::kRows, kTableColumns, this);
    m_table->setObjectName(QStringLiteral("ExtGrid1"));
    EditingGridDelegate::Hooks hooks;
    hooks.enterPressed = [this] { enterPressed(); };
    // The Insert key toggles the mode only when the editor keeps its own input mode; otherwise the
    // mode stays at its initial value.
    if (m_setup.ownInputMode)
        hooks.toggleInsert = [this] { toggleInsertMode(); };
    hooks.overwrite = [this] { return !m_insertMode; };
    // The row number and the mark are the program's; a confirmed name
    // changes only through the rename.
    hooks.editable = [this](const QModelIndex &index) {
        const int col = index.column();
        if (col < Model::kCodeColumn || col > Model::kBalanceColumn)
            return false;
        return col != Model::kNameColumn || !m_model.isConfirmed(index.row()) || index.row() == m_model.renameRow();
    };
    // Typed characters are filtered only in the balance column; every other column accepts any
    // character.
    hooks.accepts = [](int column, QChar c) { return column != Model::kBalanceColumn || isBalanceChar(c); };
    hooks.inputMethodColumn = Model::kNameColumn;
    hooks.selectAllOnEntry = m_setup.selectAllOnEnter;
    m_delegate = new EditingGridDelegate(hooks, this);
    m_table->setItemDelegate(m_delegate);
    m_table->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                             | QAbstractItemView::EditKeyPressed);
    m_table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_table->verticalHeader()->setVisible(false);
    m_table->setHorizontalHeaderLabels({QStringLiteral(" No"), QStringLiteral(" Hｺｰﾄﾞ"),
                                        QStringLiteral("    預金口座名（補助名称）"), QStringLiteral(" Kｺｰﾄﾞ"),
                                        QStringLiteral(" 預金種類"), QStringLiteral("  預金残高"), QStringLiteral(" ﾏｰｸ")});
    if (m_setup.rowHeight > 0)
        m_table->verticalHeader()->setDefaultSectionSize(m_setup.rowHeight);
    const int widths[kTableColumns] = {40, 60, 220, 60, 110, 120, 50};
    for (int c = 0; c < kTableColumns; ++c)
        m_table->setColumnWidth(c, widths[c]);
    // Every cell gets an item up front, so item(row, col) in refillRow and onCellChanged always
    // finds one.
    for (int r = 0; r < Model::kRows; ++r) {
        for (int c = 0; c < kTableColumns; ++c) {
            auto *item = new QTableWidgetItem;
            if (c == 0 || c == Model::kBalanceColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(r, c, item);
        }
    }
    // The table's own filter handles keys, and the viewport's filter handles mouse clicks and
    // drags on the row numbers.
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    buildMenus();
    layout->addWidget(m_table);
    auto *status = new QHBoxLayout;
    m_insertLabel = new QLabel(QStringLiteral("挿入"), this);
    m_insertLabel->setVisible(m_setup.ownInputMode);
    status->addWidget(m_insertLabel);
    status->addStretch();
    layout->addLayout(status);
    resize(680, 560);
    // cellChanged also fires on the program's own setText calls; refillRow raises m_filling so
    // that onCellChanged ignores those.
    connect(m_table, &QTableWidget::cellChanged, this, &BankAccountEditor::onCellChanged);
    connect(m_table, &QTableWidget::currentCellChanged, this,
            [this](int row, int col, int, int) { onCurrentCellChanged(row, col); });
    // Paste is enabled only while the clipboard holds text, so every clipboard change re-runs the
    // enabling.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { updateState(); });
    // The list is read after the actions exist, because fill ends in updateState, which looks
    // every action up by name.
    readList();
    m_table->setCurrentCell(0, Model::kCodeColumn);
}

QAction *BankAccountEditor::action(const QString &name) const
{
    return m_actions.value(name);
}

QString BankAccountEditor::listPath() const
{
    return QDir(m_setup.workingRoot).filePath(kBankAccountFileName);
}

void BankAccountEditor::buildMenus()
{
    auto *bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    // Each action is stored under its name; updateState and action() find the actions only through
    // that name.
    auto add = [this](QMenu *menu, const QString &name, const QString &text, const QKeySequence &keys, auto slot) {
        QAction *a = addWindowCommand(this, menu, name, text, keys);
        connect(a, &QAction::triggered, this, slot);
        m_actions.insert(name, a);
        return a;
    };
    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    // The menu save validates the rows and reports success; other callers of save validate for
    // themselves or skip the validation.
    add(file, QStringLiteral("Save1"), QStringLiteral("上書き保存"), {}, [this] { (void)save(true); });
    file->addSeparator();
    add(file, QStringLiteral("KFileDelete"), QStringLiteral("口座名ファイルの削除"), {}, &BankAccountEditor::deleteListFile);
    add(file, QStringLiteral("BackInst"), QStringLiteral("インストール時に戻す"), {}, &BankAccountEditor::backToInstalled);
    file->addSeparator();
    add(file, QStringLiteral("FileExit1"), QStringLiteral("閉じる(&X)"), {}, [this] { close(); });

    QMenu *edit = bar->addMenu(QStringLiteral("編集(&E)"));
    add(edit, QStringLiteral("EditCut1"), QStringLiteral("切り取り(&T)"), QKeySequence(QStringLiteral("Ctrl+X")),
        &BankAccountEditor::cut);
    add(edit, QStringLiteral("EditCopy1"), QStringLiteral("コピー(&C)"), QKeySequence(QStringLiteral("Ctrl+C")),
        &BankAccountEditor::copy);
    add(edit, QStringLiteral("EditPaste1"), QStringLiteral("貼り付け"), QKeySequence(QStringLiteral("Ctrl+V")),
        &BankAccountEditor::paste);
    add(edit, QStringLiteral("EditDelete1"), QStringLiteral("削除(&D)"), QKeySequence(QStringLiteral("Ctrl+D")),
        &BankAccountEditor::deleteRows);
    add(edit, QStringLiteral("InsertLine"), QStringLiteral("行の挿入"), QKeySequence(QStringLiteral("Ctrl+I")),
        &BankAccountEditor::insertRow);
    edit->addSeparator();
    add(edit, QStringLiteral("ChengeCancel"), QStringLiteral("変更中止"), {}, &BankAccountEditor::cancelRename);
    add(edit, QStringLiteral("KouzaChenge"), QStringLiteral("口座名の変更"), {}, &BankAccountEditor::startRename);
    add(edit, QStringLiteral("KouzaOk"), QStringLiteral("口座名変更の確定"), {}, &BankAccountEditor::confirmRename);

    QMenu *view = bar->addMenu(QStringLiteral("表示(&V)"));
    add(view, QStringLiteral("showKamoku"), QStringLiteral("科目リスト表示"), {}, &BankAccountEditor::showAccounts);

    QMenu *help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    // The help file is not part of this program yet.
    add(help, QStringLiteral("KouzaHelp"), QStringLiteral("預金口座名の作成ヘルプ"), {}, [] {})->setEnabled(false);
}

// The balance uses a comma format that shows zero, with 2 decimals when the setup asks for
// decimals and 0 otherwise. A formatting error yields an empty string, which clears an unreadable
// balance.
QString BankAccountEditor::shownBalance(const QString &digits) const
{
    ColumnFormat format;
    format.number = true;
    format.comma = true;
    format.showZero = true;
    format.decimals = m_setup.decimals ? 2 : 0;
    bool err = false;
    const QString shown = formatNumberCell(format, digits, true, err);
    return err ? QString() : shown;
}

QString BankAccountEditor::tidyCell(int col, const QString &text) const
{
    // Trailing blanks go as the save drops them, so that the checks see the
    // names as they will be stored; a balance that reads as no amount is
    // cleared rather than becoming a new book's opening row.
    const QString trimmed = trimTrailingSpaces(text);
    // Separators are removed before formatting, so a balance that is already shown with separators
    // is reformatted from its plain digits.
    if (col == Model::kBalanceColumn && !trimmed.isEmpty())
        return shownBalance(removeSeparators(trimmed));
    return trimmed;
}

// After a paste, tidyCell is applied to every column from the code up to, but not including, the
// mark, and only cells whose text changes are written back.
void BankAccountEditor::tidyRows()
{
    for (int r = 0; r < Model::kRows; ++r) {
        for (int c = Model::kCodeColumn; c < Model::kMarkColumn; ++c) {
            const QString tidy = tidyCell(c, m_model.cell(r, c));
            if (tidy != m_model.cell(r, c))
                m_model.setCell(r, c, tidy);
        }
    }
}

QString BankAccountEditor::shownDepositAccount() const
{
    return m_setup.shownDepositAccount ? m_setup.shownDepositAccount() : QString();
}

void BankAccountEditor::readList()
{
    ComSettings &c = com();
    const BankAccountsReadResult read = readBankAccountFile(listPath(), c.gKouzaCount, m_setup.version);
    // After a failed read the grid is emptied and m_saved is cleared, so a later save has no
    // earlier accounts to compare against.
    if (read.failed) {
        inform(read.message + QStringLiteral("\r") + kBankAccountRecoverHint);
        fill({});
        m_saved.clear();
        return;
    }
    // The shared count is rewritten only when the reader reports a changed count or a newly
    // created file.
    if (read.countChanged || read.created) {
        c.gKouzaCount = int(read.accounts.size());
        c.changed = true;
    }
    m_saved = read.accounts;
    fill(read.accounts);
}

void BankAccountEditor::fill(const QList<BankAccount> &accounts)
{
    QList<BankAccount> shown = accounts;
    for (BankAccount &a : shown)
        a.yKouzaZan = shownBalance(a.yKouzaZan);
    m_model.setAccounts(shown);
    refill();
}

void BankAccountEditor::refill()
{
    for (int r = 0; r < Model::kRows; ++r)
        refillRow(r);
    updateState();
}

void BankAccountEditor::refillRow(int row)
{
    // The flag is saved and restored rather than simply cleared, so a refill nested inside another
    // refill does not end the outer guard too early.
    const bool wasFilling = m_filling;
    m_filling = true;
    // The row number is 1-based and carries a trailing space to sit away from the right edge of
    // its column.
    m_table->item(row, 0)->setText(QString::number(row + 1) + u' ');
    for (int c = 1; c < kTableColumns; ++c)
        m_table->item(row, c)->setText(m_model.cell(row, c));
    m_filling = wasFilling;
}

void BankAccountEditor::updateState()
{
    const bool renaming = m_model.isRenaming();
    // During a rename every file and edit command except cancel and confirm is disabled. Paste is
    // enabled again afterwards only when the clipboard has text.
    for (const char *name : {"Save1", "KFileDelete", "BackInst", "FileExit1", "EditCut1", "EditCopy1", "EditPaste1",
                             "EditDelete1", "InsertLine"})
        action(QLatin1String(name))->setEnabled(!renaming);
    if (!renaming)
        action(QStringLiteral("EditPaste1"))->setEnabled(!QApplication::clipboard()->text().isEmpty());
    const int row = m_table->currentRow();
    // A rename can start only on a row whose mark is set, and confirm is enabled only once the
    // name actually differs.
    action(QStringLiteral("KouzaChenge"))->setEnabled(!renaming && row >= 0 && !m_model.cell(row, Model::kMarkColumn).isEmpty());
    action(QStringLiteral("ChengeCancel"))->setEnabled(renaming);
    action(QStringLiteral("KouzaOk"))->setEnabled(m_model.renameChanged());
}

void BankAccountEditor::onCellChanged(int row, int col)
{
    if (m_filling || col < 1 || col > Model::kColumns)
        return;
    // A user edit is tidied into the model and marks the list as modified. The row is then
    // refilled so the grid shows the tidied text, such as a reformatted balance or trimmed
    // trailing blanks.
    m_model.setCell(row, col, tidyCell(col, m_table->item(row, col)->text()));
    m_model.setModified(true);
    refillRow(row);
    updateState();
}

void BankAccountEditor::onCurrentCellChanged(int row, int col)
{
    // While a name is being changed the cursor stays on it.
    if (m_model.isRenaming() && !m_returning && (row != m_model.renameRow() || col != Model::kNameColumn)) {
        m_returning = true;
        inform(kRenameLeaveCellMessage);
        m_table->setCurrentCell(m_model.renameRow(), Model::kNameColumn);
        m_returning = false;
    }
    updateState();
}

void BankAccountEditor::enterPressed()
{
    const int row = m_table->currentRow();
    const int col = m_table->currentColumn();
    if (row < 0)
        return;
    // Pressing Enter on a deposit code looks it up among the setup's accounts. A match fills the
    // kind column with that account's name; an unknown code is reported and cleared.
    if (col == Model::kDepositCodeColumn) {
        const QString code = m_model.cell(row, col).trimmed();
        if (!code.isEmpty()) {
            if (const std::optional<qsizetype> found = m_setup.accounts.findCode(code)) {
                m_model.setCell(row, Model::kKindColumn, m_setup.accounts.at(*found).name);
            } else {
                inform(kNotFound);
                m_model.setCell(row, col, QString());
            }
            refillRow(row);
        }
    }
    if (m_model.isRenaming())
        return;
    // Enter from the balance column or beyond goes to the next row's code column and stays put on
    // the last row. From any other column it moves one column right, so from the row number column
    // it lands on the code column.
    if (col >= Model::kBalanceColumn) {
        if (row + 1 < Model::kRows)
            m_table->setCurrentCell(row + 1, Model::kCodeColumn);
    } else {
        m_table->setCurrentCell(row, std::max(col + 1, int(Model::kCodeColumn)));
    }
}

CellBlock BankAccountEditor::selection() const
{
    // The row number column stands for the whole row.
    CellBlock block = selectedBlock(m_table);
    // Selecting the row number column counts as selecting from the code column, and the right edge
    // is capped at the last model column.
    block.left = std::max(block.left, int(Model::kCodeColumn));
    block.right = std::min(block.right, int(Model::kColumns));
    return block;
}

void BankAccountEditor::copy()
{
    const CellBlock b = selection();
    if (b.top < 0 || b.left > b.right)
        return;
    // The paste is told whether the clipboard text came from a whole-row copy; for such a copy the
    // model also records the copied rows together with the text.
    m_wholeRowCopy = Model::isWholeRowBlock(b.left, b.right);
    const QString text = m_model.copyText(b.top, b.left, b.bottom, b.right);
    if (m_wholeRowCopy)
        m_model.rememberCopiedRows(b.top, b.bottom, text);
    QApplication::clipboard()->setText(text);
    updateState();
}

void BankAccountEditor::cut()
{
    const CellBlock b = selection();
    if (b.top < 0)
        return;
    // cut copies first, so the removed rows are on the clipboard before the model drops them.
    copy();
    m_model.removeRows(b.top, b.bottom);
    refill();
    m_table->setCurrentCell(b.top, Model::kCodeColumn);
}

void BankAccountEditor::paste()
{
    const QString text = QApplication::clipboard()->text();
    const int row = m_table->currentRow();
    const CellBlock b = selection();
    if (text.isEmpty() || b.top < 0)
        return;
    const Model::Outcome outcome = m_model.paste(text, b.top, b.left, m_wholeRowCopy);
    // The model's message is shown whether or not the paste happened. Only a completed paste
    // tidies and refills every row.
    if (!outcome.message.isEmpty())
        inform(outcome.message);
    if (outcome.done) {
        tidyRows();
        refill();
    }
    m_table->setCurrentCell(std::max(row, 0), b.left);
}

void BankAccountEditor::deleteRows()
{
    // No rows can be deleted while a deposit account is shown.
    if (!shownDepositAccount().isEmpty()) {
        inform(kDeleteWhileDepositShownMessage);
        return;
    }
    const CellBlock b = selection();
    if (b.top < 0)
        return;
    // Each named row asks for consent, and any refusal abandons the whole delete before anything
    // is removed. Blank rows are removed without a question.
    for (int r = b.top; r <= b.bottom; ++r) {
        const QString name = m_model.cell(r, Model::kNameColumn);
        if (!name.isEmpty() && !confirm(deleteAccountQuestion(name)))
            return;
    }
    cut();
}

void BankAccountEditor::insertRow()
{
    const int row = std::max(0, m_table->currentRow());
    const Model::Outcome outcome = m_model.insertRow(row);
    // When the model refuses the insertion, its message is shown and the grid is left as it was.
    if (!outcome.done) {
        inform(outcome.message);
        return;
    }
    refill();
    m_table->setCurrentCell(row, std::max(1, m_table->currentColumn()));
}

void BankAccountEditor::startRename()
{
    const int row = m_table->currentRow();
    if (m_model.isRenaming() || row < 0 || m_model.cell(row, Model::kMarkColumn).isEmpty())
        return;
    // The cursor goes to the name cell before the mode starts, because from then on
    // onCurrentCellChanged pulls the cursor back to that cell.
    m_table->setCurrentCell(row, Model::kNameColumn);
    const QString oldName = m_model.cell(row, Model::kNameColumn);
    if (const std::optional<QString> refusal = renameStartRefusal(oldName, shownDepositAccount())) {
        inform(*refusal);
        return;
    }
    m_model.startRename(row);
    refillRow(row);
    updateState();
    inform(kRenameStartedMessage);
}

// An open line editor inside the grid is either committed to the model or discarded, and then
// closed; a focused widget outside the grid is left alone.
void BankAccountEditor::finishCellEditing(bool keep)
{
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!editor || !m_table->viewport()->isAncestorOf(editor))
        return;
    QAbstractItemDelegate *delegate = m_table->itemDelegate();
    if (keep)
        Q_EMIT delegate->commitData(editor);
    Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void BankAccountEditor::cancelRename()
{
    if (!m_model.isRenaming())
        return;
    // The open edit is discarded rather than committed, so text typed into the name cannot reach
    // the model after the old name has been restored.
    finishCellEditing(false);
    const int row = m_model.renameRow();
    m_model.cancelRename();
    refillRow(row);
    m_table->setCurrentCell(row, Model::kNameColumn);
    updateState();
}

void BankAccountEditor::confirmRename()
{
    finishCellEditing(true);
    if (!m_model.renameChanged())
        return;
    const int row = m_model.renameRow();
    const QString oldName = m_model.renameOldName();
    // Trailing blanks are trimmed here as the save trims them, so the validation, the book move
    // and the list all use the same name.
    const QString newName = trimTrailingSpaces(m_model.cell(row, Model::kNameColumn));
    // The list must be savable before the book moves: a moved book whose
    // list cannot be saved would be lost to the account of its old name.
    QList<BankAccount> rows = m_model.accounts();
    rows[row].yKouzaName = newName;
    if (const std::optional<QString> refusal = validateBankAccounts(rows)) {
        inform(*refusal);
        return;
    }
    if (!confirm(renameQuestion(oldName, newName)))
        return;
    const Result moved = renameDepositBook(m_setup.workingRoot, oldName, newName);
    // If the book cannot be moved, the rename is cancelled and the row shows its old name again,
    // so the list and the book still agree.
    if (moved.failed()) {
        inform(moved.message());
        m_model.cancelRename();
        refillRow(row);
        updateState();
        return;
    }
    m_model.setCell(row, Model::kNameColumn, newName);
    m_model.finishRename();
    // The moved book is the renamed account's, not a removed one's.
    for (BankAccount &a : m_saved) {
        if (a.yKouzaName == oldName)
            a.yKouzaName = newName;
    }
    refillRow(row);
    updateState();
    // The rows were already validated above, so the save runs without the menu's validation; if it
    // succeeds, the rename is complete.
    if (save(false))
        return;
    // A list file still naming the old book gets the book back, so that the
    // account and its book stay together.
    if (const std::optional<TextLines> file = readCp932Lines(listPath())) {
        // If the file on disk already names the new name, the book stays moved, because the list
        // there refers to it.
        for (const BankAccount &a : parseBankAccountLines(file->lines, kMaxBankAccounts, m_setup.version).accounts) {
            if (a.yKouzaName == newName)
                return;
        }
    }
    // If moving the book back fails, the model keeps the new name, so the grid still shows the
    // book's current name.
    if (renameDepositBook(m_setup.workingRoot, newName, oldName).failed())
        return;
    // With the book back under its old name, m_saved and the grid are reverted to match it.
    for (BankAccount &a : m_saved) {
        if (a.yKouzaName == newName)
            a.yKouzaName = oldName;
    }
    m_model.setCell(row, Model::kNameColumn, oldName);
    refillRow(row);
    updateState();
}

void BankAccountEditor::showAccounts()
{
    const int row = m_table->currentRow();
    if (row < 0 || !m_setup.pickAccount || m_model.isRenaming())
        return;
    // The picker callback supplies both the code and the name; a cancelled pick leaves the row
    // untouched.
    const std::optional<ListPick> pick = m_setup.pickAccount();
    if (!pick)
        return;
    m_model.setCell(row, Model::kDepositCodeColumn, pick->code);
    m_model.setCell(row, Model::kKindColumn, pick->name);
    refillRow(row);
}

bool BankAccountEditor::save(bool fromMenu)
{
    // Open edits are committed first, so typed text that is still in the line editor is saved as
    // well.
    finishCellEditing(true);
    if (m_model.isRenaming())
        return false;
    const QList<BankAccount> rows = m_model.accounts();
    if (fromMenu) {
        if (const std::optional<QString> refusal = validateBankAccounts(rows)) {
            inform(*refusal);
            return false;
        }
    }
    // The context comes from the setup's callback, or is empty without one; the working root and
    // version are always overwritten with the editor's own.
    BankListSaveContext ctx = m_setup.saveContext ? m_setup.saveContext() : BankListSaveContext{};
    ctx.workingRoot = m_setup.workingRoot;
    ctx.version = m_setup.version;
    const BankListSaveResult result = saveBankAccountList(rows, m_saved, m_model.renamedRows(), ctx);
    ComSettings &c = com();
    // The shared count follows result.accounts even when the save fails, so it matches whatever
    // the saver reports.
    c.gKouzaCount = int(result.accounts.size());
    c.changed = true;
    if (result.failed) {
        showMessageBox(result.message, MsgKind::Error);
        return false;
    }
    // After a successful save m_saved becomes the saved accounts, which the next save compares
    // against; the grid is refilled and the cursor kept on its cell, at least row 0 and column 1.
    m_saved = result.accounts;
    const int row = m_table->currentRow();
    const int col = m_table->currentColumn();
    fill(result.accounts);
    m_table->setCurrentCell(std::max(row, 0), std::max(col, 1));
    Q_EMIT listSaved(result);
    if (fromMenu)
        inform(kSavedMessage);
    return true;
}

void BankAccountEditor::deleteListFile()
{
    if (m_model.isRenaming() || !confirm(kDeleteBankAccountFileQuestion))
        return;
    const Result deleted = deleteBankAccountFile(listPath());
    if (deleted.failed()) {
        inform(deleted.message());
        return;
    }
    // No account is left whose book a later save could remove.
    m_saved.clear();
    fill({});
    com().gKouzaCount = 0;
    com().changed = true;
    Q_EMIT tableReplaced({});
}

void BankAccountEditor::backToInstalled()
{
    if (m_model.isRenaming() || !confirm(kBackToInstalledQuestion))
        return;
    const BankAccountsReadResult read = restoreInstalledBankAccounts(listPath(), m_setup.version);
    if (read.failed) {
        inform(read.message);
        return;
    }
    // The restored installation list replaces both m_saved and the grid, and listeners receive the
    // new accounts.
    m_saved = read.accounts;
    fill(read.accounts);
    com().gKouzaCount = int(read.accounts.size());
    com().changed = true;
    Q_EMIT tableReplaced(read.accounts);
}

// Returns whether the dialog may close. During a rename closing is refused. An unmodified list
// closes at once. Yes validates and then saves, No closes without saving, and Cancel keeps the
// dialog open.
bool BankAccountEditor::closeCheck()
{
    finishCellEditing(true);
    if (m_model.isRenaming()) {
        inform(kRenameCloseMessage);
        return false;
    }
    if (!m_model.isModified())
        return true;
    const int answer = showMessageBox(kCloseQuestion, MsgKind::Confirmation,
                                      {MsgButton::Yes, MsgButton::No, MsgButton::Cancel}, MsgButton::Yes);
    if (answer == msgresult::Cancel)
        return false;
    if (answer == msgresult::Yes) {
        if (const std::optional<QString> refusal = validateBankAccounts(m_model.accounts())) {
            inform(*refusal);
            return false;
        }
        return save(false);
    }
    return true;
}

void BankAccountEditor::toggleInsertMode()
{
    m_insertMode = !m_insertMode;
    // The overwrite hook reads m_insertMode on each keystroke, so the label and the typing
    // behaviour change together.
    m_insertLabel->setText(m_insertMode ? QStringLiteral("挿入") : QStringLiteral("上書"));
}

// Returns true when a key on a confirmed name outside a rename must be swallowed. The row is
// refilled so the grid keeps showing the model's text.
bool BankAccountEditor::refuseConfirmedNameKey(int row, int col)
{
    if (col != Model::kNameColumn || !m_model.isConfirmed(row) || row == m_model.renameRow())
        return false;
    inform(kConfirmedNameKeyMessage);
    refillRow(row);
    return true;
}

void BankAccountEditor::selectRows(int from, int to)
{
    m_table->clearSelection();
    // NoUpdate moves the current cell without replacing the selection; the range then covers every
    // column, including the row number.
    m_table->setCurrentCell(from, Model::kCodeColumn, QItemSelectionModel::NoUpdate);
    m_table->setRangeSelected(
        QTableWidgetSelectionRange(std::min(from, to), 0, std::max(from, to), kTableColumns - 1), true);
}

bool BankAccountEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        switch (event->type()) {
        case QEvent::MouseButtonDblClick: {
            const QPoint at = mouse->position().toPoint();
            const int col = m_table->columnAt(at.x());
            const int row = m_table->rowAt(at.y());
            // A double-click on the deposit code or kind column opens the account picker when the
            // setup allows it and no rename is running.
            if (row >= 0 && m_setup.doubleClickOpensPickers
                && (col == Model::kDepositCodeColumn || col == Model::kKindColumn) && !m_model.isRenaming()) {
                m_table->setCurrentCell(row, col);
                showAccounts();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress: {
            // The row number selects the row as a whole; a drag extends it over rows.
            const QPoint at = mouse->position().toPoint();
            const int row = m_table->rowAt(at.y());
            if (mouse->button() == Qt::LeftButton && row >= 0 && m_table->columnAt(at.x()) == 0
                && !m_model.isRenaming()) {
                m_rowDragStart = row;
                selectRows(row, row);
                return true;
            }
            break;
        }
        case QEvent::MouseMove:
            // While the left button stays down after a press on a row number, the selection runs
            // from the first row to the row under the pointer.
            if (m_rowDragStart >= 0 && (mouse->buttons() & Qt::LeftButton)) {
                const int row = m_table->rowAt(mouse->position().toPoint().y());
                if (row >= 0)
                    selectRows(m_rowDragStart, row);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // Releasing the button ends the row drag, and that release is consumed so the grid
            // does not react to it.
            if (m_rowDragStart >= 0) {
                m_rowDragStart = -1;
                return true;
            }
            break;
        default:
            break;
        }
    }
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int row = m_table->currentRow();
        const int col = m_table->currentColumn();
        // The delegate gets each key first, and a key it handles goes no further.
        if (m_delegate->handleGridKey(*key))
            return true;
        switch (key->key()) {
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Delete:
            // Delete clears the current cell only in the columns from code up to, but not
            // including, the mark, and not on a protected name. The key is consumed even when
            // nothing is cleared.
            if (row >= 0 && col >= 1 && col < Model::kMarkColumn && !refuseConfirmedNameKey(row, col)) {
                m_model.setCell(row, col, QString());
                refillRow(row);
                updateState();
            }
            return true;
        default: {
            const QString text = key->text();
            // A printable key without Ctrl on a protected name is swallowed before it can open an
            // editor.
            if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier)
                && refuseConfirmedNameKey(row, col))
                return true;
            break;
        }
        }
    }
    return CheckedCloseDialog::eventFilter(watched, event);
}

} // namespace cashbook
