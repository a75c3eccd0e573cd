#pragma once

#include "ledger/ColumnLists.h"
#include "ledger/ColumnMapping.h"
#include "ledger/GridColumnFormats.h"
#include "util/Result.h"

#include <QByteArray>

namespace cashbook {

// What the column commands need of the deposit side: all deposit books share
// one column layout, so a change of the deposit columns is stored in every
// account's book, in cellListY.ini, cellProp.ini and the bank account list.
class DepositColumnBooks
{
public:
    virtual ~DepositColumnBooks() = default;
    // Rewrites every deposit book by `mapping` (the book on screen from
    // `shownBookBytes`) and stores the new lists, formats and keys; all or
    // nothing: on failure no file changed and the result names the book.
    virtual Result changeDepositColumns(const ColumnLists &lists, const GridColumnFormats &formats,
                                        const ColumnMapping &mapping, const QString &shownBookPath,
                                        const QByteArray &shownBookBytes) = 0;
};

} // namespace cashbook
