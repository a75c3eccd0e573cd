#pragma once

#include "editing/AccountLookup.h"

#include <QObject>

namespace cashbook {

class EditingController;
class WindowServices;

// Keeps the master lists that typing in the ledger reads in step with the
// settings: the account, description and client lists named by the settings
// are read when a book is put on screen and handed to the ledger editing.
class ListsController final : public QObject
{
    Q_OBJECT
public:
    ListsController(WindowServices &window, EditingController &editing, QObject *parent = nullptr);

    void reloadLists();

private:
    SubAccountList loadSubAccounts(const QString &accountCode) const;

    WindowServices &m_window;
    EditingController &m_editing;
};

} // namespace cashbook
