#pragma once

#include "ledger/ColumnKeys.h"
#include "util/Result.h"

#include <QList>
#include <QStringList>

namespace cashbook {

// 行の削除 of rows linked to a deposit book ("預済" / "払済" in the mark)
// removes their deposit rows too. The deposit side fills this in; until it
// does, deleting such a row leaves the deposit book alone.
class LinkedRowRemover
{
public:
    virtual ~LinkedRowRemover() = default;
    // Called with the cells of the linked rows before they are deleted. A
    // failure stops the deletion (its message is shown); `removed` tells how
    // many deposit rows went, after which the cash book is saved.
    virtual Result removeLinkedRows(const QList<QStringList> &rows, const ColumnMap &columns, int &removed) = 0;
};

} // namespace cashbook
