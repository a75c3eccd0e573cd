/*
 * Maps ledger column keys to the list a picker shows, writes a picked row into the ledger table,
 * and builds the messages of the list pickers and editors. Column positions come from the
 * ColumnMap. A position not above 0 is skipped by put, so a pick fills only the columns the ledger
 * has.
 */
#include "lists/ListPicks.h"

#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"
#include "ledger/LedgerFileRules.h"

namespace cashbook {

namespace {

void put(LedgerTable &table, int col, int row, const QString &text)
{
    if (col > 0)
        table.setCell(col, row, text);
}

} // namespace

std::optional<ListKind> pickerForColumnKey(const QString &key)
{
    if (key == key::wkc || key == key::wkm || key == key::skc || key == key::skm)
        return ListKind::Accounts;
    if (key == key::wtc || key == key::wtn)
        return ListKind::Descriptions;
    if (key == key::wcc || key == key::wcn)
        return ListKind::Clients;
    return std::nullopt;
}

void writeAccountPick(LedgerTable &table, const ColumnMap &columns, int row, const ListPick &pick,
                      bool subAccountsInUse)
{
    // A pick without a name writes nothing, not even its code.
    if (pick.name.isEmpty())
        return;
    put(table, columns.wkc(), row, pick.code);
    put(table, columns.wkm(), row, pick.name);
    // Sub-account parts are written only when sub-accounts are in use, and each only when the pick
    // has it, so an empty part leaves the cell's text as it was.
    if (!subAccountsInUse)
        return;
    if (!pick.subCode.isEmpty())
        put(table, columns.skc(), row, pick.subCode);
    if (!pick.subName.isEmpty())
        put(table, columns.skm(), row, pick.subName);
}

void writeDescriptionPick(LedgerTable &table, const ColumnMap &columns, int row, const ListPick &pick,
                          const CodeList &accounts)
{
    put(table, columns.wtc(), row, pick.code);
    put(table, columns.wtn(), row, pick.name);
    // The detail is the account name the description implies. When it is found in the account
    // list, that account's name is written, and its code too if it has one. An unknown name leaves
    // the account columns untouched.
    if (pick.detail.isEmpty())
        return;
    const std::optional<qsizetype> account = accounts.findName(pick.detail);
    if (!account)
        return;
    const ListRow &a = accounts.at(*account);
    if (!a.code.isEmpty())
        put(table, columns.wkc(), row, a.code);
    put(table, columns.wkm(), row, a.name);
}

void writeClientPick(LedgerTable &table, const ColumnMap &columns, int row, const ListPick &pick)
{
    put(table, columns.wcc(), row, pick.code);
    put(table, columns.wcn(), row, pick.name);
}

QString pickerReadFailedMessage(ListKind kind, const QString &detail)
{
    QString head;
    if (kind == ListKind::Accounts || kind == ListKind::SubAccounts)
        head = QStringLiteral("科目ファイルの読み込みに失敗したました。");
    else if (kind == ListKind::Descriptions)
        head = QStringLiteral("摘要ファイルの読み込みに失敗したました。");
    // Clients get no heading and see the detail alone. Otherwise a CR joins heading and detail.
    if (head.isEmpty())
        return detail;
    return detail.isEmpty() ? head : head + u'\r' + detail;
}

QString subAccountMissingMessage(const QString &accountName, const QString &subAccountTitle)
{
    return accountName + QStringLiteral("の") + subAccountTitle.trimmed() + QStringLiteral("は未登録です。");
}

std::optional<QString> listEditorRefusal(EditedList list, const ListEditorEntry &entry)
{
    const QString name = list == EditedList::Accounts       ? QStringLiteral("科目リスト")
                         : list == EditedList::Descriptions ? QStringLiteral("摘要リスト")
                                                            : QStringLiteral("顧客リスト");
    // Only the first matching refusal is given, so a modified ledger shown as a copy gets the copy
    // message.
    if (entry.depositShown)
        return kHistoryDepositRefusal;
    if (entry.copyOrView)
        return QStringLiteral("画面の出納帳では") + name
               + QStringLiteral("は編集できません。正規の出納帳に戻してから行って下さい。");
    if (entry.ledgerModified)
        return QStringLiteral("出納帳が変更されております。画面内容を保存してから「") + name
               + QStringLiteral("の作成」を行って下さい。");
    if (entry.notAdministrator)
        return kAdministratorOnlyMessage;
    return std::nullopt;
}

QString addToListQuestion(const QString &text, ListKind kind)
{
    return QStringLiteral("「") + text + QStringLiteral("」")
           + (kind == ListKind::Clients ? QStringLiteral(" を顧客リストに登録します。")
                                        : QStringLiteral(" を摘要リストに登録します。"));
}

} // namespace cashbook
