#pragma once

#include "deposit/BankAccounts.h"
#include "deposit/gui/BankAccountEditor.h"
#include "ledger/ColumnLists.h"
#include "lists/MasterLists.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace cashbook {

class WindowServices;

// Opens the bank account editor ("預金口座名の作成") from the settings menu:
// the administrator rule, the column-count warning, the account picker and
// lookups for the K code, and what the editor's save tells the rest of the
// window.
class BankAccountsController final : public QObject
{
    Q_OBJECT
public:
    BankAccountsController(WindowServices &window, QObject *parent = nullptr);

    void openEditor();
    // The open editor, if any (for tests, while it runs modally).
    BankAccountEditor *editor() const { return m_editor; }

    // The account whose deposit book is on screen; empty while the cash
    // book is (the default).
    void setShownDepositAccount(std::function<QString()> shown) { m_shownDepositAccount = std::move(shown); }
    // The current deposit columns (keys and titles); by default those of
    // BankBox/cellListY.ini, else the default deposit columns.
    void setDepositColumns(std::function<ColumnLists()> columns) { m_depositColumns = std::move(columns); }

Q_SIGNALS:
    // The editor opened (before it runs modally).
    void editorOpened(BankAccountEditor *editor);
    // The list was saved: the new table, the names for the account box and
    // the deposit kinds for the deposit-kind box (both boxes are emptied and
    // refilled from these).
    void accountListSaved(const QList<BankAccount> &accounts, const QStringList &accountBox,
                          const QStringList &kindBox);
    // The editor closed (the account box then selects the current account
    // when it has no selection).
    void editorClosed();
    // The list file was deleted or put back as installed.
    void accountTableReplaced(const QList<BankAccount> &accounts);

private:
    ColumnLists depositColumns() const;
    BankListSaveContext saveContext() const;

    WindowServices &m_window;
    MasterLists m_lists;
    QPointer<BankAccountEditor> m_editor;
    std::function<QString()> m_shownDepositAccount;
    std::function<ColumnLists()> m_depositColumns;
};

} // namespace cashbook
