#include "editing/AccountLookup.h"

#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"

namespace cashbook {

LookupOutcome lookUpAccount(LedgerTable &table, const ColumnMap &columns, int col, int row,
                            const QList<AccountEntry> &accounts)
{
    const int codeCol = columns.wkc();
    const int nameCol = columns.wkm();
    if (col <= 0 || (col != codeCol && col != nameCol))
        return LookupOutcome::Nothing;
    const QString text = table.cell(col, row);
    if (text.isEmpty())
        return LookupOutcome::Nothing;
    if (col == codeCol) {
        for (const AccountEntry &account : accounts) {
            if (account.code == text) {
                if (nameCol > 0)
                    table.setCell(nameCol, row, account.name);
                return LookupOutcome::Filled;
            }
        }
        table.setCell(codeCol, row, QString());
        return LookupOutcome::NotFound;
    }
    bool isNumber = false;
    const int k = text.toInt(&isNumber);
    if (!isNumber || k < 1 || k > accounts.size())
        return LookupOutcome::Nothing;
    const AccountEntry &account = accounts.at(k - 1);
    if (codeCol > 0)
        table.setCell(codeCol, row, account.code);
    table.setCell(nameCol, row, account.name);
    return LookupOutcome::Filled;
}

LookupOutcome lookUpDescription(LedgerTable &table, const ColumnMap &columns, int row,
                                const QList<DescriptionEntry> &descriptions, const QList<AccountEntry> &accounts)
{
    const int codeCol = columns.col(key::wtc);
    const QString typed = table.cell(codeCol, row);
    if (codeCol <= 0 || typed.isEmpty())
        return LookupOutcome::Nothing;
    for (const DescriptionEntry &d : descriptions) {
        if (d.code != typed)
            continue;
        if (columns.wtn() > 0)
            table.setCell(columns.wtn(), row, d.text);
        if (!d.accountName.isEmpty()) {
            for (const AccountEntry &account : accounts) {
                if (account.name != d.accountName)
                    continue;
                if (!account.code.isEmpty() && columns.wkc() > 0)
                    table.setCell(columns.wkc(), row, account.code);
                if (columns.wkm() > 0)
                    table.setCell(columns.wkm(), row, account.name);
                break;
            }
        }
        return LookupOutcome::Filled;
    }
    table.setCell(codeCol, row, QString());
    return LookupOutcome::NotFound;
}

LookupOutcome lookUpClient(LedgerTable &table, const ColumnMap &columns, int row, const QList<ClientEntry> &clients)
{
    const int codeCol = columns.col(key::wcc);
    const QString typed = table.cell(codeCol, row);
    if (codeCol <= 0 || typed.isEmpty())
        return LookupOutcome::Nothing;
    for (const ClientEntry &client : clients) {
        if (client.code == typed) {
            if (columns.col(key::wcn) > 0)
                table.setCell(columns.col(key::wcn), row, client.name);
            return LookupOutcome::Filled;
        }
    }
    table.setCell(codeCol, row, QString());
    return LookupOutcome::NotFound;
}

} // namespace cashbook
