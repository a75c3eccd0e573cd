#pragma once

#include "deposit/BankAccountEditorModel.h"
#include "deposit/BankAccounts.h"
#include "lists/CodeList.h"
#include "lists/ListPicks.h"
#include "util/gui/EditingGrid.h"

#include <QFont>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QTableWidget;

namespace cashbook {

// What the bank account editor needs of the program around it.
struct BankAccountEditorSetup
{
    QString workingRoot;
    int version = 0;
    bool networkSharing = false;          // the caption shows the working data root
    bool ownInputMode = true;             // the grid's own entry mode: insert / overwrite with the Insert key
    bool selectAllOnEnter = false;        // entering a cell selects all its text
    bool decimals = true;                 // balances shown with two decimal places
    bool doubleClickOpensPickers = true;  // a double click on the K code or kind opens the account picker
    std::optional<QFont> font;            // the main window's font
    int rowHeight = 0;                    // the ledger's row height; 0 keeps the default
    CodeList accounts{ListKind::Accounts}; // for the K code lookup
    // The account picker; its pick when one was made.
    std::function<std::optional<ListPick>()> pickAccount;
    // The account whose deposit book is on screen; empty while the cash book is.
    std::function<QString()> shownDepositAccount;
    // What saving the list needs of the open book and the deposit columns.
    std::function<BankListSaveContext()> saveContext;
};

// The window "預金口座名の作成": the bank accounts as fifty rows, their
// renaming, and the list file's save, delete and reinstall.
class BankAccountEditor final : public CheckedCloseDialog
{
    Q_OBJECT
public:
    explicit BankAccountEditor(BankAccountEditorSetup setup, QWidget *parent = nullptr);

    const BankAccountEditorModel &model() const { return m_model; }
    QTableWidget *table() const { return m_table; }
    QLabel *insertIndicator() const { return m_insertLabel; }
    // The window's commands by name (Save1, KFileDelete, KouzaChenge, …), for tests.
    QAction *action(const QString &name) const;
    QString listPath() const;

    bool save(bool fromMenu);
    void deleteListFile();
    void backToInstalled();
    void cut();
    void copy();
    void paste();
    void deleteRows();
    void insertRow();
    void startRename();
    void cancelRename();
    void confirmRename();
    void showAccounts();
    void toggleInsertMode();

Q_SIGNALS:
    // The list was written: the new table and the toolbar boxes' contents.
    void listSaved(const BankListSaveResult &result);
    // The list file was deleted or reinstalled: the table now held.
    void tableReplaced(const QList<BankAccount> &accounts);

protected:
    bool closeCheck() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void readList();
    void fill(const QList<BankAccount> &accounts);
    void refill();
    void refillRow(int row);
    void updateState();
    void enterPressed();
    void onCellChanged(int row, int col);
    void onCurrentCellChanged(int row, int col);
    bool refuseConfirmedNameKey(int row, int col);
    CellBlock selection() const;
    QString shownBalance(const QString &digits) const;
    QString tidyCell(int col, const QString &text) const;
    void tidyRows();
    QString shownDepositAccount() const;
    void selectRows(int from, int to);
    // Ends an open cell editor, its text kept or dropped.
    void finishCellEditing(bool keep);

    BankAccountEditorSetup m_setup;
    BankAccountEditorModel m_model;
    QList<BankAccount> m_saved; // the list as last read or saved: its removed accounts lose their books
    QTableWidget *m_table = nullptr;
    EditingGridDelegate *m_delegate = nullptr;
    QLabel *m_insertLabel = nullptr;
    QHash<QString, QAction *> m_actions;
    bool m_filling = false;
    bool m_returning = false;
    bool m_wholeRowCopy = false;
    bool m_insertMode = true;
    int m_rowDragStart = -1;
};

} // namespace cashbook
