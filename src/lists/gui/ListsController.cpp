#include "lists/gui/ListsController.h"

#include "editing/gui/EditingController.h"
#include "ledger/Book.h"
#include "ledger/gui/WindowServices.h"
#include "lists/CodeList.h"
#include "lists/ListLocations.h"
#include "settings/CommonSettings.h"
#include "util/gui/MessageBox.h"

#include <QFileInfo>

namespace cashbook {

ListsController::ListsController(WindowServices &window, EditingController &editing, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_editing(editing)
{
    connect(&window.book(), &Book::bookReplaced, this, &ListsController::reloadLists);
    m_editing.setSubAccountLoader([this](const QString &accountCode) { return loadSubAccounts(accountCode); });
}

// The sub-account list of one account, from the folder of the account list.
SubAccountList ListsController::loadSubAccounts(const QString &accountCode) const
{
    SubAccountList out;
    const PickerListPath accounts = pickerListPath(ListKind::Accounts, com().KamokuName, m_window.session().workingRoot);
    if (!accounts.found())
        return out;
    const SubAccountPath file = subAccountFilePath(QFileInfo(accounts.path).absolutePath(), accountCode);
    if (!file.ok() || !QFileInfo(file.path).isFile()) {
        out.status = SubAccountList::Status::Missing;
        return out;
    }
    const LoadedList loaded = loadList(ListKind::SubAccounts, file.path);
    if (!loaded.message.isEmpty())
        showMessageBox(loaded.message, MsgKind::Warning);
    out.status = SubAccountList::Status::Loaded;
    out.rows = loaded.list.offeredAccountEntries();
    return out;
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
