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
    connect(&window.book(), &Book::bookReplaced, this, &ListsController::reloadLists);
}

namespace {

// Quietly: a missing or damaged list is reported when its picker opens.
CodeList readList(ListKind kind, const QString &path, const QString &root)
{
    const PickerListPath where = pickerListPath(kind, path, root);
    if (!where.found())
        return CodeList(kind);
    return loadList(kind, where.path).list;
}

} // namespace

void ListsController::reloadLists()
{
    const QString &root = m_window.session().workingRoot;
    m_editing.setAccountList(readList(ListKind::Accounts, com().KamokuName, root).offeredAccountEntries());
    const CodeList descriptionList = readList(ListKind::Descriptions, com().TekiyouName, root);
    QList<DescriptionEntry> descriptions;
    for (const ListRow &r : descriptionList.rows())
        descriptions.append({r.code, r.name, r.accountName()});
    m_editing.setDescriptionList(descriptions);
    const CodeList clientList = readList(ListKind::Clients, com().ClientPath, root);
    QList<ClientEntry> clients;
    for (const ListRow &r : clientList.rows())
        clients.append({r.code, r.name});
    m_editing.setClientList(clients);
}

} // namespace cashbook
