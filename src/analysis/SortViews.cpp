/*
 * Sorts the rows shown in a view by account, by account and sub-account, by a chosen column with
 * subtotal rows between groups, or by date over a range of rows. The account and column sorts
 * first take the grand total (NGK) row out with dataRows and append it again at the end. In
 * between, stableSortBy turns each of up to three text keys into an integer rank through keyRanks
 * and sorts those ranks stably. The date sort calls keyRanks directly on the grid's rows. The
 * column and date sorts renumber column 0 at the end.
 */
#include "analysis/SortViews.h"

#include "analysis/ViewColumns.h"
#include "ledger/RowKinds.h"
#include "ledger/BalanceCalculation.h"

#include <QHash>

#include <algorithm>
#include <functional>

namespace cashbook {

namespace {

const QString &cellOf(const QStringList &row, int col)
{
    // A reference to a static empty string, rather than a temporary, lets callers keep a
    // QStringView of the result; column 0, negative columns and columns past the row's end all
    // read as empty.
    static const QString empty;
    return col > 0 && col < row.size() ? row.at(col) : empty;
}

// Column 0 from 1; a row whose number stands already is not touched, so it
// stays shared with the rows it came from.
void renumber(ViewRowList &rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        // An empty row has no column 0 to write, so it is skipped.
        if (rows.at(i).isEmpty())
            continue;
        // Digits go right to left into a fixed buffer: for i = 41, v = 42 puts '2' in slot 11 and
        // '4' in slot 10, so the view reads "42". Comparing a view avoids building a QString for
        // rows already numbered right.
        char16_t digits[12];
        int n = 0;
        for (int v = i + 1; v > 0; v /= 10)
            digits[11 - n++] = char16_t(u'0' + v % 10);
        const QStringView number(digits + 12 - n, n);
        if (rows.at(i).at(0) != number)
            rows[i][0] = number.toString();
    }
}

ViewRowList dataRows(const ViewRowList &rows, const ViewColumns &c, QStringList *totals = nullptr)
{
    // When several rows carry the NGK mark, each one overwrites `totals`, so the last of them
    // comes back. Without a mark column (wmk() <= 0) no row counts as a total.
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
    // Counts the run of leading rows with an empty account name. With keepSubtotals, an SK row
    // ends the run. Example: three empty rows before the first account remove all three; a single
    // empty row stays.
    int n = 0;
    while (n < rows.size() && cellOf(rows[n], c.wkm()).isEmpty()
           && !(keepSubtotals && cellOf(rows[n], c.wmk()) == rowkind::SK))
        ++n;
    if (n >= 2)
        rows.remove(0, n);
}

// Text order by code units; an empty key first.
int compareText(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *p = a.utf16();
    const char16_t *q = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != q[i])
            return p[i] < q[i] ? -1 : 1;
    }
    // When one key is a prefix of the other, the shorter one sorts first, so "A" comes before "AB"
    // and an empty key before any other.
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// One row's keys; the views point into the rows, which outlive the sort.
struct SortItem
{
    QStringView first, second, third;
    int index;
};

// Replaces each key by its rank among the distinct keys in text order, so
// that the sort compares integers. Books have few distinct accounts, dates
// and column values compared with their rows.
std::vector<int> keyRanks(const std::vector<SortItem> &items, QStringView SortItem::*key)
{
    // ids numbers the distinct keys in order of first appearance. For keys "B","A","B", the ids
    // are 0,1,0; sorting the distinct keys gives order [1,0], so rank[1]=0 and rank[0]=1, and the
    // rows get 1,0,1. QHash compares the text, so equal texts from different rows share an id.
    QHash<QStringView, int> ids;
    std::vector<QStringView> distinct;
    std::vector<int> rowIds;
    rowIds.reserve(items.size());
    QStringView previous;
    int previousId = -1;
    for (const SortItem &item : items) {
        const QStringView k = item.*key;
        // previousId < 0 forces a lookup for the first item; the initial null `previous` would
        // otherwise equal an empty key. Later, runs of equal keys skip the hash lookup.
        if (previousId < 0 || k != previous) {
            auto it = ids.constFind(k);
            if (it == ids.cend()) {
                it = ids.insert(k, int(distinct.size()));
                distinct.push_back(k);
            }
            previous = k;
            previousId = it.value();
        }
        rowIds.push_back(previousId);
    }
    std::vector<int> order(distinct.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return compareText(distinct[std::size_t(a)], distinct[std::size_t(b)]) < 0; });
    std::vector<int> rank(distinct.size());
    for (std::size_t r = 0; r < order.size(); ++r)
        rank[std::size_t(order[r])] = int(r);
    for (int &id : rowIds)
        id = rank[std::size_t(id)];
    return rowIds;
}

// Stable, so equal keys keep the book's order.
void stableSortBy(ViewRowList &rows, const std::function<SortItem(const QStringList &)> &key)
{
    std::vector<SortItem> items;
    items.reserve(std::size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        SortItem item = key(rows.at(i));
        item.index = i;
        items.push_back(item);
    }
    // Ranks keep compareText order and give equal texts equal values, so comparing the three ints
    // in turn orders rows as comparing the texts would.
    const std::vector<int> first = keyRanks(items, &SortItem::first);
    const std::vector<int> second = keyRanks(items, &SortItem::second);
    const std::vector<int> third = keyRanks(items, &SortItem::third);
    struct Ranked
    {
        int first, second, third, index;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        ranked.push_back(Ranked{first[i], second[i], third[i], int(i)});
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second != b.second)
            return a.second < b.second;
        return a.third < b.third;
    });
    ViewRowList sorted;
    sorted.reserve(rows.size());
    for (const Ranked &r : ranked)
        sorted.append(std::move(rows[r.index]));
    rows = std::move(sorted);
}

int accountColumn(const ViewColumns &c)
{
    // The code column when the book has one, else the name column.
    return c.wkc() > 0 ? c.wkc() : c.wkm();
}

} // namespace

ViewResult sortByAccount(const ViewRowList &rows, const ColumnMap &columns)
{
    const ViewColumns c(columns);
    ViewResult r;
    QStringList totals;
    r.rows = dataRows(rows, c, &totals);
    // With no data rows the result is empty and ok(); the grand total row is not put back.
    if (r.rows.isEmpty())
        return r;
    const int key = accountColumn(c);
    stableSortBy(r.rows, [&](const QStringList &row) {
        return SortItem{cellOf(row, key), cellOf(row, c.wym()), {}, 0};
    });
    dropLeadingUnassigned(r.rows, c, false);
    appendTotals(r.rows, totals);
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
        QStringView sub = cellOf(row, subKey);
        // A row with an account name but neither a sub-account name nor a code gets "yz%" as its
        // key. Such rows form one group within their account, placed by that text's order; it
        // comes after sub-account codes made of digits, for instance.
        if (!cellOf(row, c.wkm()).isEmpty() && cellOf(row, c.skm()).isEmpty() && cellOf(row, c.skc()).isEmpty())
            sub = kSubtotalPlaceholder;
        return SortItem{cellOf(row, key), sub, cellOf(row, c.wym()), 0};
    });
    dropLeadingUnassigned(r.rows, c, false);
    appendTotals(r.rows, totals);
    return r;
}

bool columnSortAllowed(const ColumnMap &columns, int column)
{
    const ViewColumns c(columns);
    // Column 0 and roles the book lacks (index <= 0) cannot match a refused column once column <=
    // 0 has returned false.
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
    // A non-positive column gives an empty, ok() result, not a refusal.
    if (sorted.isEmpty() || column <= 0)
        return r;
    stableSortBy(sorted, [&](const QStringList &row) {
        return SortItem{cellOf(row, column), cellOf(row, c.wym()), {}, 0};
    });
    // Subtotal rows take the width of the first sorted row, and their role cells are written only
    // inside that width.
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
        // A subtotal row goes before each row whose value differs from the previous row's and is
        // not empty. For sorted keys "", "", A, A, B, subtotals go before the first A and before
        // B; none follows the last group.
        if (any && value != previous && !value.isEmpty())
            r.rows.append(subtotal());
        r.rows.append(row);
        previous = value;
        any = true;
    }
    dropLeadingUnassigned(r.rows, c, true);
    appendTotals(r.rows, totals);
    // Numbers every row, subtotal rows included; rows whose stored number already matches are left
    // alone.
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
    // The range is clamped to the grid; with no date column or an empty range the rows come back
    // unchanged and unrenumbered.
    first = qMax(1, first);
    last = qMin(last, int(rows.size()));
    if (c.wym() <= 0 || first > last)
        return r;
    // An undated row sorts just after the latest date above it.
    QString latest;
    std::vector<QString> keys;
    // The scan starts at row 1 so that `latest` also knows dates above the range. Dates 20240105,
    // "", 20240103 give keys "20240105", "20240105*", "20240103". '*' sorts after the bare date
    // and before any digit, so the order is row 3, row 1, row 2. An undated row with no date above
    // it gets "*" and sorts first.
    for (int i = 1; i <= last; ++i) {
        const QString date = cellOf(rows[i - 1], c.wym());
        if (!date.isEmpty() && latest < date)
            latest = date;
        if (i >= first)
            keys.push_back(date.isEmpty() ? latest + u'*' : date);
    }
    std::vector<SortItem> items;
    items.reserve(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k)
        items.push_back(SortItem{keys[k], {}, {}, int(k)});
    const std::vector<int> ranks = keyRanks(items, &SortItem::first);
    std::vector<int> order(keys.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = int(k);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return ranks[std::size_t(a)] < ranks[std::size_t(b)]; });
    for (std::size_t k = 0; k < order.size(); ++k) {
        // Only rows whose place changed are written; rows outside first..last keep their places.
        if (order[k] != int(k))
            r.rows[first - 1 + int(k)] = rows[first - 1 + order[k]];
    }

    // A carry-forward row of row 1's date leads.
    const QString firstDate = cellOf(r.rows[0], c.wym());
    for (int i = 1; i < r.rows.size(); ++i) {
        const QString mark = cellOf(r.rows[i], c.wmk());
        if (cellOf(r.rows[i], c.wym()) == firstDate && readRowMark(mark).carryForward) {
            std::swap(r.rows[0], r.rows[i]);
            break;
        }
    }
    renumber(r.rows);
    // The warning is set when row 1's description lacks "繰越" and its mark cell is not empty.
    if (!cellOf(r.rows[0], c.wtn()).contains(QStringLiteral("繰越")) && !cellOf(r.rows[0], c.wmk()).isEmpty())
        r.warning = kBadFirstRowMessage;
    return r;
}

} // namespace cashbook
