/*
 * Holds the three loaded lists and the path each was read from; sub-accounts share the account
 * slot. load fills a slot from the file pickerListPath finds, or empties it when none is found.
 * recordPick and add change a slot's list in memory and then rewrite its file, but not when the
 * list was read only partly or no path is known.
 */
#include "lists/MasterLists.h"

namespace cashbook {

namespace {

// An empty list of the kind with plain row numbers, not read-only and with no message.
LoadedList emptyList(ListKind kind)
{
    return LoadedList{CodeList(kind), RowNumberForm::Plain, false, {}};
}

} // namespace

MasterLists::MasterLists()
    : m_accounts(emptyList(ListKind::Accounts))
    , m_descriptions(emptyList(ListKind::Descriptions))
    , m_clients(emptyList(ListKind::Clients))
{
}

// SubAccounts falls through to the account slot.
LoadedList &MasterLists::slot(ListKind kind)
{
    switch (kind) {
    case ListKind::Descriptions:
        return m_descriptions;
    case ListKind::Clients:
        return m_clients;
    case ListKind::Accounts:
    case ListKind::SubAccounts:
        break;
    }
    return m_accounts;
}

QString &MasterLists::pathSlot(ListKind kind)
{
    switch (kind) {
    case ListKind::Descriptions:
        return m_descriptionsPath;
    case ListKind::Clients:
        return m_clientsPath;
    case ListKind::Accounts:
    case ListKind::SubAccounts:
        break;
    }
    return m_accountsPath;
}

const LoadedList &MasterLists::loaded(ListKind kind) const
{
    return const_cast<MasterLists *>(this)->slot(kind);
}

const QString &MasterLists::path(ListKind kind) const
{
    return const_cast<MasterLists *>(this)->pathSlot(kind);
}

PickerListPath MasterLists::load(ListKind kind, const QString &currentPath, const QString &root)
{
    const PickerListPath where = pickerListPath(kind, currentPath, root);
    // The path is stored before the found check, so path() returns whatever pickerListPath gave
    // even when no file exists.
    pathSlot(kind) = where.path;
    if (!where.found()) {
        slot(kind) = emptyList(kind);
        return where;
    }
    slot(kind) = loadList(kind, where.path);
    return where;
}

QStringList MasterLists::recordPick(ListKind kind, int rowNumber)
{
    QStringList messages;
    LoadedList &l = slot(kind);
    CodeList &list = l.list;
    // Searches by the stored row number, not by position; an unknown number changes nothing and
    // returns no messages.
    std::optional<qsizetype> index;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).number == rowNumber) {
            index = i;
            break;
        }
    }
    if (!index)
        return messages;
    const CodeList::UseOutcome use = list.countUse(*index);
    if (use.countsRestarted)
        messages.append(kUsageRestartMessage);
    // By here the usage count has already changed in memory, even when the file is not rewritten.
    if (l.readOnly || path(kind).isEmpty()) {
        if (l.readOnly)
            messages.append(kReadOnlyListMessage);
        return messages;
    }
    // The client picker writes its row numbers right-aligned in five places.
    if (kind == ListKind::Clients)
        l.rowNumberForm = RowNumberForm::PaddedToFive;
    const Result saved = saveList(path(kind), l);
    if (!saved)
        messages.append(saved.message());
    return messages;
}

MasterLists::AddResult MasterLists::add(ListKind kind, const QString &text, const QString &accountName)
{
    LoadedList &l = slot(kind);
    // With no path and a list that is not read-only, the list's own load message is returned.
    if (l.readOnly || path(kind).isEmpty())
        return {AddOutcome::Failed, l.readOnly ? kReadOnlyListMessage : l.message};
    // Only descriptions keep the account name. A false return from appendName is reported as a
    // duplicate.
    if (!l.list.appendName(text, kind == ListKind::Descriptions ? accountName : QString()))
        return {AddOutcome::Duplicate, QStringLiteral("同じものが登録されております。追加できません。")};
    const Result saved = saveList(path(kind), l);
    if (!saved)
        return {AddOutcome::Failed, saved.message()};
    return {AddOutcome::Added, {}};
}

} // namespace cashbook
