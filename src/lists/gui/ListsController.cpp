#include "lists/gui/ListsController.h"

#include "editing/gui/EditingController.h"
#include "ledger/Book.h"
#include "ledger/gui/WindowServices.h"
#include "lists/CodeList.h"
#include "lists/ListLocations.h"
#include "settings/CommonSettings.h"

namespace cashbook {

ListsController::ListsController(WindowServices &window, EditingController &editing, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_editing(editing)
{
    connect(&window.book(), &Book::bookReplaced, this, &ListsController::reloadAccounts);
}

// Quietly: a missing or damaged list is reported when its picker opens.
void ListsController::reloadAccounts()
{
    const PickerListPath where = pickerListPath(ListKind::Accounts, com().KamokuName, m_window.session().workingRoot);
    if (!where.found()) {
        m_editing.setAccountList({});
        return;
    }
    const LoadedList loaded = loadList(ListKind::Accounts, where.path);
    m_editing.setAccountList(loaded.list.offeredAccountEntries());
}

} // namespace cashbook
