#pragma once

#include "editing/AccountLookup.h"
#include "lists/ListPicks.h"
#include "lists/MasterLists.h"
#include "util/PrintableList.h"

#include <QObject>
#include <QRect>

#include <optional>

namespace cashbook {

class EditingController;
class LedgerFileController;
class ListPickerDialog;
class WindowServices;

// The master lists of the running program and their windows: the lists named
// by the settings are read when a book is put on screen and handed to the
// ledger editing; the pickers write their pick into the cursor row; the list
// editors are opened from the settings menu; descriptions and clients are
// added from the ledger.
class ListsController final : public QObject
{
    Q_OBJECT
public:
    ListsController(WindowServices &window, EditingController &editing, LedgerFileController &files,
                    QObject *parent = nullptr);

    void reloadLists();
    const MasterLists &lists() const { return m_lists; }

    // The pickers, as the menus and a double click open them: the pick is
    // written into the cursor row.
    void pickAccount();
    void pickDescription(ListKind kind);
    // A pick from the account picker with its full set-up (usage order,
    // sub-accounts, placement) and finish (the usage count), for callers
    // that use the pick themselves. `subAccountsOf` opens straight on that
    // account's sub-accounts.
    std::optional<ListPick> chooseAccount(const QString &subAccountsOf = {});
    // The same for the description or client picker.
    std::optional<ListPick> chooseEntry(ListKind kind);
    void addFromLedger(const QString &controlId);
    void editList(ListKind kind);
    // Where the list editors' 印刷 and 印刷プレビュー go.
    void setListPrinter(ListPrintHandler printer) { m_listPrinter = std::move(printer); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindCommands();
    // A double click on a list column opens its picker (when the settings
    // say pickers open on a double click); true when one opened.
    bool onGridDoubleClicked(const QPoint &at);
    // Shows a picker modally at its stored place; the pick when one was made.
    std::optional<ListPick> runPicker(ListPickerDialog &picker, ListKind kind);
    void finishPick(ListKind kind, const ListPickerDialog &picker);
    QString subAccountFolder() const;
    bool subAccountsInUse() const;
    QRect defaultPlace(ListKind kind, const QSize &size) const;
    SubAccountList loadSubAccounts(const QString &accountCode) const;

    WindowServices &m_window;
    EditingController &m_editing;
    LedgerFileController &m_files;
    MasterLists m_lists;
    ListPrintHandler m_listPrinter;
    int m_cursorRows[4] = {0, 0, 0, 0};
};

} // namespace cashbook
