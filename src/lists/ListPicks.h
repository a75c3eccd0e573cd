#pragma once

#include "lists/CodeList.h"

#include <QString>

#include <optional>

namespace cashbook {

class ColumnMap;
class LedgerTable;

// What a picker hands back: the chosen row's code and text, the account name
// a description implies, and for the account picker the sub-account chosen
// inside the account (empty when none was).
struct ListPick
{
    QString code = {};
    QString name = {};
    QString detail = {};
    QString subCode = {};
    QString subName = {};
};

// Which picker a double click on a ledger column opens; nothing for a column
// without one (the date column opens the calendar elsewhere).
std::optional<ListKind> pickerForColumnKey(const QString &key);

// The account pick goes to the account code and title; with sub-accounts in
// use a non-empty sub-account code and name go to their columns (an empty one
// leaves the cell). Columns the ledger lacks are skipped.
void writeAccountPick(LedgerTable &table, const ColumnMap &columns, int row, const ListPick &pick,
                      bool subAccountsInUse);
// The description's code and text; when the account it implies is one the
// account list offers, that account's code (when not empty) and title too.
void writeDescriptionPick(LedgerTable &table, const ColumnMap &columns, int row, const ListPick &pick,
                          const CodeList &accounts);
void writeClientPick(LedgerTable &table, const ColumnMap &columns, int row, const ListPick &pick);

// The refusal before the account picker opens on a sub-account cell whose
// account has no sub-account list.
QString subAccountMissingMessage(const QString &accountName, const QString &subAccountTitle);

// A picker's list could be read only partly: the picker's own words, then what
// went wrong and that the file is left as it is.
QString pickerReadFailedMessage(ListKind kind, const QString &detail);

// ------------------------------------------------------------ list editors

enum class EditedList { Accounts, Descriptions, Clients };

// What the list editors' entry checks need of the window.
struct ListEditorEntry
{
    bool depositShown = false;
    bool copyOrView = false;   // a backup or old copy, a sorted or summary view
    bool ledgerModified = false;
    bool notAdministrator = false; // sharing on and this is not the administrator
};

// The first refusal of the entry checks, in their order; nothing to go on.
std::optional<QString> listEditorRefusal(EditedList list, const ListEditorEntry &entry);

// ------------------------------------------------------------ adding from the ledger

inline const QString kAddEmptyMessage =
    QStringLiteral("空白は登録できません。正しいセル位置にカーソルを移動して下さい。");
inline const QString kAddDuplicateMessage = QStringLiteral("同じものが登録されております。追加できません。");
// OK / Cancel.
QString addToListQuestion(const QString &text, ListKind kind);

} // namespace cashbook
