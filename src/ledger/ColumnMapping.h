#pragma once

#include "ledger/ColumnLists.h"
#include "ledger/GridColumnFormats.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace cashbook {

class LedgerTable;

// How a column change rebuilds a ledger's columns: new column i takes what
// old column sources[i] had; −1 is a new, empty column. Every column change
// (insert, delete, move, a new key order) is one of these, so the lists, the
// number formats, the input-method switches, the cells and the deposit book
// files all move by the same column indices, never by a title.
struct ColumnMapping
{
    QList<int> sources;

    int newCount() const { return int(sources.size()); }
    // A new column at `at` of a ledger with `count` columns.
    static ColumnMapping insertion(int count, int at);
    // Column `at` removed.
    static ColumnMapping deletion(int count, int at);
    // Column `from` taken out and put back so that it ends at index `to`.
    static ColumnMapping move(int count, int from, int to);
    // New key order by key: each new key takes the old column of the same key
    // (the first when a key occurs twice), −1 for a key the old list lacks.
    static ColumnMapping byKey(const QStringList &oldKeys, const QStringList &newKeys);

    bool operator==(const ColumnMapping &) const = default;
};

// The entries a new column gets in the six lists.
struct ColumnEntry
{
    int width = 60;
    QString key;
    QString title;
    bool printed = true;
    QString color = kColorWhite;
    QString color2 = kColorWhite;
};

ColumnLists rearrangeColumnLists(const ColumnLists &lists, const ColumnMapping &mapping, const ColumnEntry &fresh);
// A new column is a text column with no settings; the others keep theirs.
GridColumnFormats rearrangeColumnFormats(const GridColumnFormats &formats, const ColumnMapping &mapping);
// The input-method switches ('1' full-width) per column; the string keeps at
// least its stored length, padded with '0'.
QString rearrangeByte2Cell(const QString &byte2Cell, const ColumnMapping &mapping);
// One row's fields: a new column gets `fresh`, a missing source field is empty.
QStringList rearrangeFields(const QStringList &fields, const ColumnMapping &mapping, const QString &fresh = {});
// Every row of the table, row 0 included; new columns are empty.
void rearrangeTableColumns(LedgerTable &table, const ColumnMapping &mapping);

} // namespace cashbook
