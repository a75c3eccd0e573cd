#include "analysis/SortViews.h"

#include "analysis/ViewColumns.h"
#include "ledger/BalanceCalculation.h"

#include <algorithm>
#include <numeric>

namespace cashbook {

namespace {

QString cellOf(const QStringList &row, int col)
{
    return col > 0 ? row.value(col) : QString();
}

void renumber(ViewRowList &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].isEmpty())
            rows[i][0] = QString::number(i + 1);
    }
}

ViewRowList dataRows(const ViewRowList &rows, const ViewColumns &c, QStringList *totals = nullptr)
{
    ViewRowList out;
    out.reserve(rows.size());
    for (const QStringList &row : rows) {
        if (c.wmk() > 0 && row.value(c.wmk()) == rowkind::NGK) {
            if (totals)
                *totals = row;
            continue;
        }
        out.append(row);
    }
    return out;
}

// The grand total row stays last: the account-sorted calculation fills it
// but makes none.
void appendTotals(ViewRowList &rows, const QStringList &totals)
{
    if (!totals.isEmpty())
        rows.append(totals);
}

// Two or more rows without an account before the first one with an account
// leave the view; one stays (usually the carry-forward row).
void dropLeadingUnassigned(ViewRowList &rows, const ViewColumns &c, bool keepSubtotals)
{
    int n = 0;
    while (n < rows.size() && cellOf(rows[n], c.wkm()).isEmpty()
           && !(keepSubtotals && cellOf(rows[n], c.wmk()) == rowkind::SK))
        ++n;
    if (n >= 2)
        rows.remove(0, n);
}

// Text order by code units; an empty key first (QString's operator< does both).
template<typename Key>
void stableSortBy(ViewRowList &rows, Key key)
{
    std::vector<int> order(std::size_t(rows.size()));
    std::iota(order.begin(), order.end(), 0);
    std::vector<decltype(key(rows.first()))> keys;
    keys.reserve(order.size());
    for (const QStringList &row : rows)
        keys.push_back(key(row));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    ViewRowList sorted;
    sorted.reserve(rows.size());
    for (int i : order)
        sorted.append(rows[i]);
    rows = std::move(sorted);
}

int accountColumn(const ViewColumns &c)
{
    return c.wkc() > 0 ? c.wkc() : c.wkm();
}

} // namespace

ViewResult sortByAccount(const ViewRowList &rows, const ColumnMap &columns)
{
    const ViewColumns c(columns);
    ViewResult r;
    QStringList totals;
    r.rows = dataRows(rows, c, &totals);
    if (r.rows.isEmpty())
        return r;
    const int key = accountColumn(c);
    stableSortBy(r.rows, [&](const QStringList &row) { return std::pair(cellOf(row, key), cellOf(row, c.wym())); });
    dropLeadingUnassigned(r.rows, c, false);
    appendTotals(r.rows, totals);
    renumber(r.rows);
    return r;
}

ViewResult sortBySubAccount(const ViewRowList &rows, const ColumnMap &columns)
{
    const ViewColumns c(columns);
    ViewResult r;
    QStringList totals;
    r.rows = dataRows(rows, c, &totals);
    if (r.rows.isEmpty())
        return r;
    const int key = accountColumn(c);
    const int subKey = c.skc() > 0 ? c.skc() : c.skm();
    stableSortBy(r.rows, [&](const QStringList &row) {
        QString sub = cellOf(row, subKey);
        if (!cellOf(row, c.wkm()).isEmpty() && cellOf(row, c.skm()).isEmpty() && cellOf(row, c.skc()).isEmpty())
            sub = kSubtotalPlaceholder;
        return std::tuple(cellOf(row, key), sub, cellOf(row, c.wym()));
    });
    dropLeadingUnassigned(r.rows, c, false);
    appendTotals(r.rows, totals);
    renumber(r.rows);
    return r;
}

bool columnSortAllowed(const ColumnMap &columns, int column)
{
    const ViewColumns c(columns);
    if (column <= 0)
        return false;
    for (int refused : {c.wmd(), c.wkc(), c.wkm(), c.wtc(), c.wtn(), c.wnk(), c.wsk(), c.wzk(), c.wmk()}) {
        if (refused == column)
            return false;
    }
    return true;
}

QString columnRefusedMessage(const QString &columnTitle)
{
    return QStringLiteral("「") + columnTitle + QStringLiteral("」では使用できません。");
}

ViewResult sortByColumn(const ViewRowList &rows, const ColumnMap &columns, int column)
{
    const ViewColumns c(columns);
    ViewResult r;
    QStringList totals;
    ViewRowList sorted = dataRows(rows, c, &totals);
    if (sorted.isEmpty() || column <= 0)
        return r;
    stableSortBy(sorted, [&](const QStringList &row) { return std::pair(cellOf(row, column), cellOf(row, c.wym())); });
    const int width = int(sorted.first().size());
    auto subtotal = [&] {
        QStringList cells(width);
        if (c.wtn() > 0 && c.wtn() < width)
            cells[c.wtn()] = kSubtotalRowText;
        if (c.wmk() > 0 && c.wmk() < width)
            cells[c.wmk()] = rowkind::SK;
        return cells;
    };
    QString previous;
    bool any = false;
    for (const QStringList &row : sorted) {
        const QString value = cellOf(row, column);
        if (any && value != previous && !value.isEmpty())
            r.rows.append(subtotal());
        r.rows.append(row);
        previous = value;
        any = true;
    }
    dropLeadingUnassigned(r.rows, c, true);
    appendTotals(r.rows, totals);
    renumber(r.rows);
    return r;
}

QString dateSortRangeQuestion(int top, int bottom)
{
    return QString::number(top) + QStringLiteral("～") + QString::number(bottom) + QStringLiteral("行目まで並べ替えます。");
}

DateSortResult sortByDate(const ViewRowList &rows, const ColumnMap &columns, int first, int last)
{
    const ViewColumns c(columns);
    DateSortResult r;
    r.rows = rows;
    first = qMax(1, first);
    last = qMin(last, int(rows.size()));
    if (c.wym() <= 0 || first > last)
        return r;
    // An undated row sorts just after the latest date above it.
    QString latest;
    std::vector<QString> keys;
    for (int i = 1; i <= last; ++i) {
        const QString date = cellOf(rows[i - 1], c.wym());
        if (!date.isEmpty() && latest < date)
            latest = date;
        if (i >= first)
            keys.push_back(date.isEmpty() ? latest + u'*' : date);
    }
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    for (std::size_t k = 0; k < order.size(); ++k)
        r.rows[first - 1 + int(k)] = rows[first - 1 + order[k]];

    // A carry-forward row of row 1's date leads.
    const QString firstDate = cellOf(r.rows[0], c.wym());
    for (int i = 1; i < r.rows.size(); ++i) {
        const QString mark = cellOf(r.rows[i], c.wmk());
        if (cellOf(r.rows[i], c.wym()) == firstDate && mark.mid(1, 2) == QLatin1String("KR")) {
            std::swap(r.rows[0], r.rows[i]);
            break;
        }
    }
    renumber(r.rows);
    if (!cellOf(r.rows[0], c.wtn()).contains(QStringLiteral("繰越")) && !cellOf(r.rows[0], c.wmk()).isEmpty())
        r.warning = kBadFirstRowMessage;
    return r;
}

} // namespace cashbook
