#pragma once

#include "deposit/BankAccounts.h"
#include "ledger/ColumnLists.h"
#include "ledger/ColumnMapping.h"
#include "ledger/DepositColumnRewrite.h"
#include "ledger/GridColumnFormats.h"
#include "util/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace cashbook {

// What a change of the deposit columns writes besides the lists in memory.
struct DepositColumnChangeContext
{
    QString workingRoot;
    int version = 0;      // written into gKouza.txt
    qint64 dpiScale = 10000;
    // The book on screen, whose rows already have the new columns: its
    // path and new bytes. Empty path: no deposit book is on screen.
    QString shownBookPath;
    QByteArray shownBookBytes;
    DepositRewriteIo io = DepositRewriteIo::standard();
};

// Applies a change of the deposit columns (insert, delete, a new key order
// by ColumnMapping::byKey) to everything stored: every account's book is
// rewritten all or nothing, then cellListY.ini takes `lists`, cellProp.ini
// takes `formats` and every account in `accounts` takes the new key list
// (gKouza.txt written). When a book cannot be rewritten nothing at all is
// written and the result's message names that book.
Result changeDepositColumns(const ColumnLists &lists, const GridColumnFormats &formats, const ColumnMapping &mapping,
                            QList<BankAccount> &accounts, const DepositColumnChangeContext &ctx);

// BankBox/<name>.csv of every named account.
QStringList depositBookPaths(const QString &workingRoot, const QList<BankAccount> &accounts);

} // namespace cashbook
