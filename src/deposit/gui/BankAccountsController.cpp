/*
 * Opens the bank account editor modally from the EditBankAccounts command and supplies everything
 * it needs from the window. openEditor refuses non-administrators, then reads the bank account
 * list once to bring the stored account count up to date and to warn of a column-count mismatch.
 * It then fills a BankAccountEditorSetup from page and common flags, the main window's font and
 * row height, and the account master list. The setup's callbacks lead back into this controller:
 * pickAccount reloads the account list and runs the picker, and saveContext builds the save
 * context from depositColumns. While the editor runs, m_editor points at it, and its listSaved and
 * tableReplaced signals are passed on as this controller's own.
 */
#include "deposit/gui/BankAccountsController.h"

#include "deposit/gui/BankAccountEditor.h"
#include "ledger/Book.h"
#include "ledger/ColumnKeys.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/WindowServices.h"
#include "lists/gui/ListPickerDialog.h"
#include "settings/CommonSettings.h"
#include "settings/Sharing.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

namespace cashbook {

namespace {

bool networkSharing()
{
    // True only when the common NetworkSharing flag is the character '1'.
    return com().comFlag(ComFlag::NetworkSharing) == u'1';
}

const QString kAdministratorOnlyMessage = QStringLiteral("管理者以外は使用できません。");

} // namespace

BankAccountsController::BankAccountsController(WindowServices &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    // The command's string argument is ignored; every trigger goes to openEditor.
    window.commands().bind(Command::EditBankAccounts, [this](const QString &) { openEditor(); });
}

ColumnLists BankAccountsController::depositColumns() const
{
    // An injected source set by setDepositColumns wins. Otherwise the deposit column file is used
    // only if it exists and reads as Loaded. Anything else falls back to the default deposit
    // columns, built from all keys of kDefaultKeyList, with western dates when the book's EraDates
    // flag is '0'.
    if (m_depositColumns)
        return m_depositColumns();
    const Session &session = m_window.session();
    const ColumnSettingsFiles files(session.workingRoot);
    ColumnLists lists;
    // Only an existing file is read: reading a missing one would write it.
    if (QFileInfo::exists(files.path(LedgerKind::Deposit))) {
        ColumnFileContext ctx;
        ctx.dpiScale = session.dpiScale;
        const ColumnReadResult read = files.readDeposit(lists, nullptr, ctx);
        if (read.outcome == ColumnReadResult::Outcome::Loaded)
            return lists;
    }
    const QStringList keys = kDefaultKeyList.split(u',');
    return defaultDepositColumns(keys, int(keys.size()), session.dpiScale,
                                 m_window.book().pageFlag(PageFlag::EraDates) == u'0');
}

// Gathers what the editor's save needs: the working root, the deposit column keys and titles, the
// book's calendar and the program version. cashFirstDate is set only when the shown book is the
// cash book, has a date column and has a row 1 below its row 0; otherwise it keeps its default.
BankListSaveContext BankAccountsController::saveContext() const
{
    const ColumnLists columns = depositColumns();
    Book &book = m_window.book();
    BankListSaveContext ctx;
    ctx.workingRoot = m_window.session().workingRoot;
    ctx.depositKeys = columns.codeList;
    ctx.depositTitles = columns.itemList;
    ctx.eraDates = book.pageFlag(PageFlag::EraDates) != u'0';
    // A new account's book starts on the cash book's first date.
    if (book.kind() == LedgerKind::Cash && book.columns().wmd() >= 0 && book.table().rowCount() > 1)
        ctx.cashFirstDate = book.table().cell(book.columns().wmd(), 1);
    ctx.version = kProgramVersion;
    ctx.versionText = QString::fromLatin1(kProgramVersionText);
    return ctx;
}

void BankAccountsController::openEditor()
{
    // A second request while the editor runs does nothing, because m_editor stays set for the
    // whole of exec.
    if (m_editor)
        return;
    // A non-administrator gets an information message and nothing opens.
    if (refusedAsNotAdministrator(com(), localComputerName())) {
        showMessageBox(kAdministratorOnlyMessage, MsgKind::Information);
        return;
    }
    const Session &session = m_window.session();
    const QString listPath = QDir(session.workingRoot).filePath(kBankAccountFileName);
    // The column-count check warns before the editor opens; it opens anyway.
    {
        ComSettings &c = com();
        // A failed read skips both the count update and the column check, and the editor still
        // opens. A created file or a changed count copies the read account count into gKouzaCount
        // and marks the common settings as changed.
        const BankAccountsReadResult read = readBankAccountFile(listPath, c.gKouzaCount, kProgramVersion);
        if (!read.failed) {
            if (read.countChanged || read.created) {
                c.gKouzaCount = int(read.accounts.size());
                c.changed = true;
            }
            if (const std::optional<QString> mismatch =
                    depositColumnCountMismatch(read.accounts, depositColumns().codeList, ColumnCheckCaller::Editor))
                showMessageBox(*mismatch, MsgKind::Warning);
        }
    }

    Book &book = m_window.book();
    // The account master list is loaded for the K code lookup before the setup copies it; the
    // load's result is ignored here.
    const QString &root = session.workingRoot;
    (void)m_lists.load(ListKind::Accounts, com().KamokuName, root);
    BankAccountEditorSetup setup;
    setup.workingRoot = root;
    setup.version = kProgramVersion;
    setup.networkSharing = networkSharing();
    setup.ownInputMode = book.pageFlag(PageFlag::StandardEditing) == u'0';
    setup.selectAllOnEnter = book.pageFlag(PageFlag::SelectAllOnEnter) == u'1';
    setup.decimals = book.pageFlag(PageFlag::Decimals) != u'0';
    setup.doubleClickOpensPickers = com().comFlag(ComFlag::PickerOpening) == u'0';
    if (QWidget *main = m_window.dialogParent())
        setup.font = main->font();
    if (LedgerGrid *grid = m_window.grid())
        setup.rowHeight = grid->verticalHeader()->defaultSectionSize();
    setup.accounts = m_lists.list(ListKind::Accounts);
    // Each callback captures this controller. shownDepositAccount gives an empty string when no
    // source was set.
    setup.shownDepositAccount = [this] { return m_shownDepositAccount ? m_shownDepositAccount() : QString(); };
    setup.saveContext = [this] { return saveContext(); };
    setup.pickAccount = [this]() -> std::optional<ListPick> {
        // The list is reloaded on every pick rather than taken from the setup copy. When it is not
        // found, its message is shown and no pick is returned.
        const PickerListPath where = m_lists.load(ListKind::Accounts, com().KamokuName, m_window.session().workingRoot);
        if (!where.found()) {
            showMessageBox(where.message, MsgKind::Information);
            return std::nullopt;
        }
        // The picker is parented to the editor while one is open, so it appears over the editor
        // rather than over the main window.
        QWidget *parent = m_editor ? static_cast<QWidget *>(m_editor.data()) : m_window.dialogParent();
        ListPickerDialog picker(ListKind::Accounts, parent);
        picker.setList(m_lists.list(ListKind::Accounts), QFileInfo(where.path).fileName());
        if (picker.exec() != QDialog::Accepted)
            return std::nullopt;
        return picker.pick();
    };

    // The editor lives on the stack only for exec. m_editor is cleared right after exec, and as a
    // QPointer it would also clear itself when the editor is destroyed.
    BankAccountEditor editor(setup, m_window.dialogParent());
    m_editor = &editor;
    connect(&editor, &BankAccountEditor::listSaved, this, [this](const BankListSaveResult &result) {
        Q_EMIT accountListSaved(result.accounts, result.accountBox, result.kindBox);
    });
    connect(&editor, &BankAccountEditor::tableReplaced, this, &BankAccountsController::accountTableReplaced);
    // editorOpened is emitted before exec blocks, so listeners and tests can reach the editor
    // while it runs modally.
    Q_EMIT editorOpened(&editor);
    editor.exec();
    m_editor = nullptr;
    Q_EMIT editorClosed();
}

} // namespace cashbook
