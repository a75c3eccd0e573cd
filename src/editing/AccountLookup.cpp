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

} // namespace cashbook
