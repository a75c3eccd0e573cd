/*
 * Handles Enter in the account, sub-account, description and client cells of a ledger row, plus
 * the bulk fill of account codes from titles. Every lookup reads the typed text from a LedgerTable
 * cell, searches a list the caller passes in, and writes the matches back into the same row. The
 * column positions come from the ColumnMap. The code-or-number rule is shared by the account and
 * sub-account cells. The sub-account lookup first takes the row's account code and then the
 * caller's loader. Lookups that fail clear the cell that was typed into.
 */
#include "editing/AccountLookup.h"

#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"

#include <QHash>

namespace cashbook {

namespace {

// A code typed into `codeCol` is looked up exactly (not found: cleared); a
// number k typed into `nameCol` picks row k. Either column may be missing (-1).
LookupOutcome lookUpCodeOrNumber(LedgerTable &table, int codeCol, int nameCol, int col, int row,
                                 const QList<AccountEntry> &entries)
{
    // Column 0 is never looked up, and neither is any column other than the two given. A missing
    // column (-1) therefore never matches `col`.
    if (col <= 0 || (col != codeCol && col != nameCol))
        return LookupOutcome::Nothing;
    const QString text = table.cell(col, row);
    if (text.isEmpty())
        return LookupOutcome::Nothing;
    // Codes are compared exactly, and the first entry with an equal code wins. When the title
    // column is missing, the row still counts as Filled.
    if (col == codeCol) {
        for (const AccountEntry &entry : entries) {
            if (entry.code == text) {
                if (nameCol > 0)
                    table.setCell(nameCol, row, entry.name);
                return LookupOutcome::Filled;
            }
        }
        table.setCell(codeCol, row, QString());
        return LookupOutcome::NotFound;
    }
    // Title branch: only a whole number in 1..n picks an entry. For example, "3" in a five-entry
    // list takes entries.at(2), while "0", "6" or "cash" leave the cell untouched and return
    // Nothing.
    bool isNumber = false;
    const int k = text.toInt(&isNumber);
    if (!isNumber || k < 1 || k > entries.size())
        return LookupOutcome::Nothing;
    const AccountEntry &entry = entries.at(k - 1);
    if (codeCol > 0)
        table.setCell(codeCol, row, entry.code);
    table.setCell(nameCol, row, entry.name);
    return LookupOutcome::Filled;
}

// The account a description names goes into the row.
void fillAccountOfDescription(LedgerTable &table, const ColumnMap &columns, int row, const DescriptionEntry &d,
                              const QList<AccountEntry> &accounts)
{
    // The first account whose name equals the description's account name is used. An account with
    // an empty code leaves the row's code cell as it was. The title is still written.
    if (d.accountName.isEmpty())
        return;
    for (const AccountEntry &account : accounts) {
        if (account.name != d.accountName)
            continue;
        if (!account.code.isEmpty() && columns.wkc() > 0)
            table.setCell(columns.wkc(), row, account.code);
        if (columns.wkm() > 0)
            table.setCell(columns.wkm(), row, account.name);
        return;
    }
}

} // namespace

LookupOutcome lookUpAccount(LedgerTable &table, const ColumnMap &columns, int col, int row,
                            const QList<AccountEntry> &accounts)
{
    return lookUpCodeOrNumber(table, columns.wkc(), columns.wkm(), col, row, accounts);
}

SubAccountLookup lookUpSubAccount(LedgerTable &table, const ColumnMap &columns, int col, int row,
                                  const SubAccountLoader &load)
{
    const int codeCol = columns.skc(), nameCol = columns.skm();
    SubAccountLookup out;
    // With no account code column (wkc ≤ 0) there is nothing to pick a list by, so this returns
    // Nothing without a message.
    if (col <= 0 || (col != codeCol && col != nameCol) || table.cell(col, row).isEmpty() || columns.wkc() <= 0)
        return out;
    const QString accountCode = table.cell(columns.wkc(), row);
    if (accountCode.isEmpty()) {
        // The message starts with the account code column's index. Only the sub-account code is
        // cleared here; its title stays.
        out.message = QString::number(columns.wkc()) + QStringLiteral("列目の科目コードが空白です。");
        if (codeCol > 0)
            table.setCell(codeCol, row, QString());
        out.outcome = LookupOutcome::NotFound;
        return out;
    }
    // A null loader gives a default list, whose status is Unavailable. The call then ends with
    // Nothing and no message.
    const SubAccountList list = load ? load(accountCode) : SubAccountList{};
    if (list.status == SubAccountList::Status::Missing) {
        out.message = kCodeNotFoundMessage;
        if (codeCol > 0)
            table.setCell(codeCol, row, QString());
        if (nameCol > 0)
            table.setCell(nameCol, row, QString());
        out.outcome = LookupOutcome::NotFound;
        return out;
    }
    // Unavailable also returns Nothing with an empty message, so the caller shows nothing further.
    if (list.status != SubAccountList::Status::Loaded)
        return out;
    out.outcome = lookUpCodeOrNumber(table, codeCol, nameCol, col, row, list.rows);
    if (out.outcome == LookupOutcome::NotFound)
        out.message = kCodeNotFoundMessage;
    return out;
}

LookupOutcome lookUpDescriptionByNumber(LedgerTable &table, const ColumnMap &columns, int row,
                                        const QList<DescriptionEntry> &descriptions,
                                        const QList<AccountEntry> &accounts)
{
    const int textCol = columns.wtn();
    if (textCol <= 0)
        return LookupOutcome::Nothing;
    // NFKC turns full-width digits such as "１２" into "12". The text is only normalized when its
    // first character is outside ASCII.
    QString text = table.cell(textCol, row);
    // Full-width digits typed with the input method count as digits.
    if (!text.isEmpty() && text.at(0).unicode() > 0x7f)
        text = text.normalized(QString::NormalizationForm_KC);
    bool isNumber = false;
    const int k = text.trimmed().toInt(&isNumber);
    if (!isNumber || k < 1 || k > descriptions.size())
        return LookupOutcome::Nothing;
    const DescriptionEntry &d = descriptions.at(k - 1);
    // The code cell is optional, but the description cell always exists here, because textCol > 0
    // was checked above.
    if (columns.col(key::wtc) > 0)
        table.setCell(columns.col(key::wtc), row, d.code);
    table.setCell(textCol, row, d.text);
    fillAccountOfDescription(table, columns, row, d, accounts);
    return LookupOutcome::Filled;
}

int fillAccountCodesFromTitles(LedgerTable &table, const ColumnMap &columns, const QList<AccountEntry> &accounts)
{
    const int codeCol = columns.wkc(), nameCol = columns.wkm();
    if (codeCol <= 0 || nameCol <= 0)
        return 0;
    // Building a hash once makes each row a single lookup, rather than a scan of the whole account
    // list per row.
    QHash<QString, QString> codeOfName;
    // The first account of a name wins, as a search from the top finds it.
    for (const AccountEntry &account : accounts) {
        if (!codeOfName.contains(account.name))
            codeOfName.insert(account.name, account.code);
    }
    int changed = 0;
    // The writes are bracketed by beginBulkChange and endBulkChange so that the whole fill forms
    // one change of the table. Row 0 is skipped.
    table.beginBulkChange();
    for (int row = 1; row < table.rowCount(); ++row) {
        const auto it = codeOfName.constFind(table.cell(nameCol, row));
        // Rows whose title has no account are skipped, as are rows that already hold the right
        // code. Only actual rewrites are counted.
        if (it == codeOfName.constEnd() || table.cell(codeCol, row) == *it)
            continue;
        table.setCell(codeCol, row, *it);
        ++changed;
    }
    table.endBulkChange();
    return changed;
}

LookupOutcome lookUpDescription(LedgerTable &table, const ColumnMap &columns, int row,
                                const QList<DescriptionEntry> &descriptions, const QList<AccountEntry> &accounts)
{
    const int codeCol = columns.col(key::wtc);
    const QString typed = table.cell(codeCol, row);
    if (codeCol <= 0 || typed.isEmpty())
        return LookupOutcome::Nothing;
    // Description codes are matched exactly, and the first match wins. The description text is
    // written only when that column exists, and then the account the description names is filled
    // in.
    for (const DescriptionEntry &d : descriptions) {
        if (d.code != typed)
            continue;
        if (columns.wtn() > 0)
            table.setCell(columns.wtn(), row, d.text);
        fillAccountOfDescription(table, columns, row, d, accounts);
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
    // Clients are matched on exact code, and the first match wins. A found client whose name
    // column is hidden still counts as Filled.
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
