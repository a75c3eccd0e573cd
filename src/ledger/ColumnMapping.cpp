/*
 * Builds column mappings for an insertion, a deletion, a move or a new key order, and applies one
 * mapping to each column-indexed part of a ledger: the six lists, the number formats, the
 * input-method switch string, one row's fields and a whole table. Each apply function walks
 * `sources` in order, so its output has `newCount()` entries, and a source of −1 takes a fresh
 * value. Applying the same mapping to every part keeps them on the same column indices.
 */
#include "ledger/ColumnMapping.h"

#include "ledger/LedgerTable.h"

namespace cashbook {

ColumnMapping ColumnMapping::insertion(int count, int at)
{
    ColumnMapping m;
    // An out-of-range position is clamped, so the new column cannot leave a gap: with count 5 and
    // at 9, `at` becomes 5 and the result is 0,1,2,3,4,−1.
    at = qBound(0, at, count);
    for (int i = 0; i < at; ++i)
        m.sources.append(i);
    m.sources.append(-1);
    for (int i = at; i < count; ++i)
        m.sources.append(i);
    return m;
}

ColumnMapping ColumnMapping::deletion(int count, int at)
{
    ColumnMapping m;
    // An `at` outside 0..count−1 removes nothing and gives the identity mapping.
    for (int i = 0; i < count; ++i)
        if (i != at)
            m.sources.append(i);
    return m;
}

ColumnMapping ColumnMapping::move(int count, int from, int to)
{
    ColumnMapping m;
    for (int i = 0; i < count; ++i)
        m.sources.append(i);
    // Out-of-range indices give the identity mapping. With count 4, from 1 and to 3, the list
    // 0,1,2,3 loses 1 and gets it back at index 3: 0,2,3,1.
    if (from < 0 || from >= count || to < 0 || to >= count)
        return m;
    m.sources.removeAt(from);
    m.sources.insert(to, from);
    return m;
}

ColumnMapping ColumnMapping::byKey(const QStringList &oldKeys, const QStringList &newKeys)
{
    ColumnMapping m;
    // `indexOf` gives the first match, or −1 when the old list lacks the key.
    for (const QString &k : newKeys)
        m.sources.append(int(oldKeys.indexOf(k)));
    return m;
}

namespace {

QString entryOf(const QStringList &list, int source, const QString &fresh)
{
    // A source past the end of a short list gives an empty string through `value`.
    return source < 0 ? fresh : list.value(source);
}

} // namespace

ColumnLists rearrangeColumnLists(const ColumnLists &lists, const ColumnMapping &mapping, const ColumnEntry &fresh)
{
    ColumnLists out;
    for (int s : mapping.sources) {
        out.colList.append(entryOf(lists.colList, s, QString::number(fresh.width)));
        out.codeList.append(entryOf(lists.codeList, s, fresh.key));
        out.itemList.append(entryOf(lists.itemList, s, fresh.title));
        out.prtList.append(entryOf(lists.prtList, s, fresh.printed ? QStringLiteral("1") : QStringLiteral("0")));
        out.colorList.append(entryOf(lists.colorList, s, fresh.color));
        out.dumyList2.append(entryOf(lists.dumyList2, s, fresh.color2));
    }
    return out;
}

GridColumnFormats rearrangeColumnFormats(const GridColumnFormats &formats, const ColumnMapping &mapping)
{
    GridColumnFormats out;
    // Columns beyond `kMaxColumns` are dropped. A new column (−1) is skipped and keeps the default
    // of a fresh `out`.
    for (int col = 0; col < mapping.newCount() && col < GridColumnFormats::kMaxColumns; ++col) {
        const int s = mapping.sources.at(col);
        if (s < 0)
            continue;
        const ColumnFormat f = formats.column(s);
        out.setNumber(col, f.number);
        out.setComma(col, f.comma);
        out.setMinus(col, f.minus);
        out.setShowZero(col, f.showZero);
        out.setDecimals(col, f.decimals);
        out.setCapacity(col, f.capacity);
    }
    return out;
}

QString rearrangeByte2Cell(const QString &byte2Cell, const ColumnMapping &mapping)
{
    QString out;
    for (int s : mapping.sources)
        out.append(s >= 0 && s < byte2Cell.size() ? byte2Cell.at(s) : QLatin1Char('0'));
    while (out.size() < byte2Cell.size())
        out.append(QLatin1Char('0'));
    return out;
}

QStringList rearrangeFields(const QStringList &fields, const ColumnMapping &mapping, const QString &fresh)
{
    QStringList out;
    out.reserve(mapping.newCount());
    for (int s : mapping.sources)
        out.append(s < 0 ? fresh : fields.value(s));
    return out;
}

void rearrangeTableColumns(LedgerTable &table, const ColumnMapping &mapping)
{
    table.beginBulkChange();
    const int rows = table.rowCount();
    QList<QStringList> moved;
    moved.reserve(rows);
    // Every row is rebuilt from the old layout before the column count changes, so each source
    // index still reads the old column.
    for (int r = 0; r < rows; ++r)
        moved.append(rearrangeFields(table.row(r), mapping));
    table.setColumnCount(mapping.newCount());
    for (int r = 0; r < rows; ++r)
        table.setRow(r, std::move(moved[r]));
    table.endBulkChange();
}

} // namespace cashbook
