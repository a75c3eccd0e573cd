#pragma once

#include "editing/DividendTax.h"

#include <QList>
#include <QString>

namespace cashbook {

class ColumnMap;
class LedgerTable;

inline const QString kCodeNotFoundMessage = QStringLiteral("見つかりません。");

enum class LookupOutcome {
    Nothing,  // not an account cell, or nothing typed
    Filled,   // the code and name are in the row
    NotFound, // the code is not in the list: the code cell was cleared
};

// Enter in the account code or account title cell of a row. The list is the
// account picker's, in its order. In the code cell the typed code is looked up
// (exact): found, its title goes into the title cell; not found, the code is
// cleared. In the title cell a number k picks the list's row k (1 ≤ k ≤ n): its
// code and title go into the row; any other text stays as typed. An empty cell
// looks nothing up, so Enter can pass over it.
[[nodiscard]] LookupOutcome lookUpAccount(LedgerTable &table, const ColumnMap &columns, int col, int row,
                                          const QList<AccountEntry> &accounts);

// One row of the description list: its code, text and the account title it implies.
struct DescriptionEntry
{
    QString code;
    QString text;
    QString accountName;
};

// One row of the client list.
struct ClientEntry
{
    QString code;
    QString name;
};

// Enter in the description code cell: the typed code is looked up (exact);
// found, its text goes into the description cell, and when it names an
// account title that the account list holds, that account's code and title go
// into the row; not found, the code is cleared. An empty cell looks nothing up.
[[nodiscard]] LookupOutcome lookUpDescription(LedgerTable &table, const ColumnMap &columns, int row,
                                              const QList<DescriptionEntry> &descriptions,
                                              const QList<AccountEntry> &accounts);

// Enter in the client code cell: found, the client's name goes into the client
// name cell; not found, the code is cleared.
[[nodiscard]] LookupOutcome lookUpClient(LedgerTable &table, const ColumnMap &columns, int row,
                                         const QList<ClientEntry> &clients);

} // namespace cashbook
