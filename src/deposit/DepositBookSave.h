#pragma once

#include "deposit/BankAccounts.h"
#include "ledger/ColumnKeys.h"
#include "ledger/DepositFile.h"
#include "ledger/GridColumnFormats.h"
#include "util/Amount.h"
#include "util/Result.h"

#include <QList>
#include <QString>

namespace cashbook {

// Everything a deposit book's save writes besides the rows.
struct DepositSaveContext
{
    QString workingRoot;
    QString title;             // the ledger title on screen
    GridColumnFormats formats; // stored in cellProp.ini
    int version = 0;           // written into gKouza.txt
    QString versionText;       // ends the book's last row
    bool backupCopy = false;   // also write the .cs~ copy (common flag 2 '1')
};

struct [[nodiscard]] DepositSaveResult
{
    bool failed = false; // SaveError: the column settings are then not written
    QList<DepositMessage> messages;
    QString writtenPath; // the book's path (".gsp" given ".csv")
    QString backupPath;  // empty when no backup was written
};

// The closing balance of a deposit book as written: the balance of its last
// (grand total) row.
Amount depositClosingBalance(const LedgerTable &table, const ColumnMap &columns);

// Runs the balance calculation over a deposit book changed outside the
// window (a transfer, a carried change, a removed linked row), so that the
// file holds true balances; returns its closing balance.
Amount recalculateDepositBook(DepositBook &book, const QString &pageList, const QString &comList);

// The stored balance (`yKouzaZan`) of the account whose book is `bookPath`
// becomes `closing`; false when no account has that book.
bool setStoredBalance(QList<BankAccount> &accounts, const QString &bookPath, const Amount &closing);

// What follows a written book: the account named by the file takes `keys`,
// the title and the book's closing balance, the bank account list and
// cellProp.ini are stored.
Result storeDepositBookSettings(const QString &writtenPath, const QStringList &keys, const Amount &closing,
                                QList<BankAccount> &accounts, const DepositSaveContext &ctx);

// Saves the deposit book shown: the book's file, then the bank account entry
// whose name is the file's base name takes the key list, the title and the
// closing balance, the list and cellProp.ini are stored, and the backup copy
// follows when asked for. A failed book write stops before anything else is
// written.

DepositSaveResult saveDepositBook(const QString &path, const DepositBook &book, QList<BankAccount> &accounts,
                                  const DepositSaveContext &ctx);

} // namespace cashbook
