/*
 * Builds the summary views. These are filters of the ledger rows by account or sub-account name,
 * by description or client text, by a searched column, or by a date range, plus a table of totals
 * per listed account. Each filter goes through keepRows, which drops grand total rows and
 * renumbers what it keeps. made then turns an empty result into its refusal message. Dates come
 * from the year-code column as eight-digit yyyymmdd numbers through yearCodeOf, and enteredDate
 * turns the digits typed in a dialog into the same form.
 */
#include "analysis/SummaryViews.h"

#include "analysis/ViewColumns.h"
#include "util/Amount.h"

#include <QDate>

namespace cashbook {

namespace {

bool isGrandTotal(const QStringList &row, const ViewColumns &c)
{
    return c.wmk() > 0 && row.value(c.wmk()) == rowkind::NGK;
}

// Keeps the rows `keep` accepts, renumbered from 1; the grand total row never.
template<typename Keep>
ViewRowList keepRows(const ViewRowList &rows, const ViewColumns &c, Keep keep)
{
    ViewRowList out;
    for (const QStringList &row : rows) {
        if (isGrandTotal(row, c) || !keep(row))
            continue;
        QStringList kept = row;
        // out.size() + 1 counts only kept rows, so keeping book rows 3 and 7 numbers them 1 and 2.
        if (!kept.isEmpty())
            kept[0] = QString::number(out.size() + 1);
        out.append(std::move(kept));
    }
    return out;
}

ViewResult made(ViewRowList rows, const QString &refusal)
{
    ViewResult r;
    // An empty filter never yields ok(): the refusal is set and the rows stay empty.
    if (rows.isEmpty())
        r.refusal = refusal;
    else
        r.rows = std::move(rows);
    return r;
}

int yearCodeOf(const QStringList &row, const ViewColumns &c)
{
    const QString code = c.wym() > 0 ? row.value(c.wym()) : QString();
    // Only an eight-character cell that parses as an int counts; any other text gives 0, which
    // callers treat as undated.
    if (code.size() != 8)
        return 0;
    bool ok = false;
    const int value = code.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

QString accountNotFoundMessage(const QString &name)
{
    return QStringLiteral("指定された「") + name + QStringLiteral("」はデータ内に存在しません。別な科目を指定して下さい。");
}

QString textNotFoundMessage(const QString &text)
{
    return QStringLiteral("指定された「") + text + QStringLiteral("」はデータ内に存在しません。別な文字で捜して下さい。");
}

QString unknownAccountMessage(int row, const QString &name)
{
    return QString::number(row) + QStringLiteral("行目の") + name + QStringLiteral("は科目リストにありません。");
}

ViewResult accountSummary(const ViewRowList &rows, const ColumnMap &columns, const QString &name, bool subAccount,
                          bool clearFirstMark)
{
    const ViewColumns c(columns);
    const int col = subAccount ? c.skm() : c.wkm();
    // A missing column or empty name refuses without scanning the rows.
    if (col <= 0 || name.isEmpty())
        return made({}, accountNotFoundMessage(name));
    ViewResult r = made(keepRows(rows, c, [&](const QStringList &row) { return row.value(col) == name; }),
                        accountNotFoundMessage(name));
    // r.ok() guarantees at least one row, so rows[0] exists.
    if (r.ok() && clearFirstMark && c.wmk() > 0)
        r.rows[0][c.wmk()].clear();
    return r;
}

ViewResult textSummary(const ViewRowList &rows, const ColumnMap &columns, TextField field, const QString &text)
{
    const ViewColumns c(columns);
    const int col = field == TextField::Description ? c.wtn() : c.wcn();
    if (col <= 0 || text.isEmpty())
        return made({}, textNotFoundMessage(text));
    return made(keepRows(rows, c, [&](const QStringList &row) { return row.value(col).contains(text); }),
                textNotFoundMessage(text));
}

ViewResult searchSummary(const ViewRowList &rows, int column, const QString &text, bool except)
{
    // The searches never look at the ledger's last row (its grand total).
    ViewRowList scanned = rows;
    // The last row is removed whatever it holds. An empty text is contained in every cell, so it
    // keeps every row, or none with `except`.
    if (!scanned.isEmpty())
        scanned.removeLast();
    if (column <= 0)
        return made({}, kSearchNotFoundMessage);
    return made(keepRows(scanned, ViewColumns(ColumnMap()),
                         [&](const QStringList &row) { return row.value(column).contains(text) != except; }),
                kSearchNotFoundMessage);
}

ViewResult dateSummary(const ViewRowList &rows, const ColumnMap &columns, int from, int to, bool monthDayOnly,
                       int balanceDecimals)
{
    const ViewColumns c(columns);
    ViewResult r = made(keepRows(rows, c,
                                 [&](const QStringList &row) {
                                     const QString mark = c.wmk() > 0 ? row.value(c.wmk()) : QString();
                                     // Rows whose mark starts with 'N' or 'T' are left out, as are
                                     // undated rows.
                                     if (mark.startsWith(u'N') || mark.startsWith(u'T'))
                                         return false;
                                     int date = yearCodeOf(row, c);
                                     if (date == 0)
                                         return false;
                                     if (monthDayOnly)
                                         date %= 10000;
                                     return date >= from && date <= to;
                                 }),
                        kDateNotFoundMessage);
    if (r.ok() && c.wzk() > 0) {
        QStringList &first = r.rows[0];
        const Amount in = Amount::fromCellText(first.value(c.wnk()));
        const Amount out = Amount::fromCellText(first.value(c.wsk()));
        // Receipts 1000 and payments 300 give 700. When the subtraction fails, a default Amount is
        // written instead.
        first[c.wzk()] = in.checkedSub(out).value_or(Amount()).format(balanceDecimals, true);
    }
    return r;
}

int enteredDate(const QString &digits, const EraSettings &era, int thisYear)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok || value < 0)
        return 0;
    // Four and eight digits pass through as mmdd and yyyymmdd. A sign, a non-digit or any other
    // length gives 0.
    switch (digits.size()) {
    case 4:
        return value;
    case 8:
        return value;
    case 6: {
        const int yy = value / 10000, mmdd = value % 10000;
        const int current = (era.newEraStartYear() + yy) * 10000 + mmdd;
        // With yy = 2 and mmdd = 315, the current era gives (start + 2)0315 only when that year is
        // at most thisYear + 1 and the date is on or after jpToday. Otherwise the result is
        // 19900315.
        if (era.newEraStartYear() + yy <= thisYear + 1 && current >= era.jpToday)
            return current;
        return (1988 + yy) * 10000 + mmdd;
    }
    default:
        return 0;
    }
}

ViewResult allAccountSummary(const ViewRowList &rows, const ColumnMap &columns, const QList<AccountEntry> &accounts,
                             const AllAccountOptions &o, QStringList *unknown)
{
    const ViewColumns c(columns);
    ViewResult r;
    const int wkm = c.wkm();
    QStringList wrong;
    int lastDate = 0;
    int rowNumber = 0;
    for (const QStringList &row : rows) {
        // Counts every row, the grand total included, so the message names the row's place in the
        // list.
        ++rowNumber;
        if (isGrandTotal(row, c))
            continue;
        const QString name = wkm > 0 ? row.value(wkm) : QString();
        if (!name.isEmpty()) {
            const bool listed = std::any_of(accounts.begin(), accounts.end(),
                                            [&](const AccountEntry &a) { return a.name == name; });
            if (!listed)
                wrong.append(unknownAccountMessage(rowNumber, name));
        }
        // lastDate is the date of the last dated row in list order, not the latest date.
        if (const int d = yearCodeOf(row, c))
            lastDate = d;
    }
    if (!wrong.isEmpty()) {
        if (unknown)
            *unknown = wrong;
        r.refusal = kWrongAccountMessage;
        return r;
    }

    // The table's date: the last day of the last dated row's month.
    QString dateText, yearCode;
    if (lastDate) {
        const QDate first(lastDate / 10000, lastDate / 100 % 100, 1);
        // 20240215 gives 20240229. A month that QDate rejects, such as 13, leaves both date texts
        // empty.
        const QDate end = first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
        if (end.isValid()) {
            yearCode = end.toString(QStringLiteral("yyyyMMdd"));
            const QString md = twoDigits(end.month()) + u'.' + twoDigits(end.day());
            if (o.monthDayOnly) {
                dateText = md;
            } else if (o.westernYears) {
                dateText = QString::number(end.year()) + u'.' + md;
            } else {
                const int code = end.year() * 10000 + end.month() * 100 + end.day();
                // The year shown is counted from the new era's start year when the month end falls
                // on or after jpToday, else from 1988; the month end of 1990-03 gives 1990 - 1988
                // = 2.
                const int base = code >= o.era.jpToday ? o.era.newEraStartYear() : 1988;
                dateText = twoDigits(end.year() - base) + u'.' + md;
            }
        }
    }

    const int width = rows.isEmpty() ? 0 : int(rows.first().size());
    for (const AccountEntry &account : accounts) {
        if (account.name.isEmpty())
            continue;
        Amount in, out;
        for (const QStringList &row : rows) {
            // Each account scans every row. A sum that would overflow keeps its previous value.
            if (isGrandTotal(row, c) || row.value(wkm) != account.name)
                continue;
            in = in.checkedAdd(Amount::fromCellText(row.value(c.wnk()))).value_or(in);
            out = out.checkedAdd(Amount::fromCellText(row.value(c.wsk()))).value_or(out);
        }
        // Unnamed entries and accounts with no receipts and no payments make no row.
        if (in.isZero() && out.isZero())
            continue;
        QStringList cells(width);
        auto put = [&](int col, const QString &text) {
            if (col > 0 && col < width)
                cells[col] = text;
        };
        cells[0] = QString::number(r.rows.size() + 1);
        put(c.wmd(), dateText);
        put(c.wkc(), account.code);
        put(wkm, account.name);
        put(c.wnk(), in.isZero() ? QString() : in.format(o.receiptsDecimals, o.separators));
        put(c.wsk(), out.isZero() ? QString() : out.format(o.paymentsDecimals, o.separators));
        put(c.wym(), yearCode);
        r.rows.append(cells);
    }
    return r;
}

} // namespace cashbook
