/*
 * Lays ledger grid rows out into printed pages and works out the totals each page brings forward,
 * sums and carries on. It also supplies the row count, page number, month label and title text the
 * print uses. paginateLedger picks the rows to print, cuts them into pages by capacity and month
 * change, drops pages that hold only overflowing total rows, then fills each page's lines and
 * totals. Ledger reads cells through the column map and sums amounts with the grand total rule.
 * Row 0 holds titles, so every scan starts at row 1.
 */
#include "print/PrintPagination.h"

#include "ledger/LedgerTable.h"
#include "ledger/RowKinds.h"

#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace cashbook {

namespace {

// Strips leading whitespace only; trailing blanks stay.
QString trimmedLeft(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return text.mid(i);
}

// The month of a date cell: the first two of its last five characters, leading blanks removed.
QString monthOfDate(const QString &date)
{
    // For a trimmed date ending in " 4/05", the tail's first two characters are " 4" and the month
    // is "4"; a date shorter than five characters gives what it has.
    const QString tail = date.trimmed().right(5);
    return trimmedLeft(tail.left(2));
}

bool closesPeriods(const QString &pageList)
{
    // Closing values '1' and '2' both mean periods are closed; any other value means they are not.
    const QChar closing = flagOf(pageList, PageFlag::Closing);
    return closing == u'1' || closing == u'2';
}

// A page in row terms before its lines are laid out.
struct PageRows
{
    std::vector<int> rows;
};

// Reads one ledger table through the print source's column indices. It keeps a reference to
// *s.table, so it must not outlive that table.
class Ledger final
{
public:
    explicit Ledger(const PrintSource &s)
        : table(*s.table)
        , markCol(s.columns.wmk())
        , dateCol(s.columns.wmd())
        , receivedCol(s.columns.wnk())
        , paidCol(s.columns.wsk())
        , balanceCol(s.columns.wzk())
        , descriptionCol(s.columns.wtn())
        , autoCarry(flagOf(s.pageList, PageFlag::NoAutoCarryForward))
    {
    }

    const LedgerTable &table;
    int markCol, dateCol, receivedCol, paidCol, balanceCol, descriptionCol;
    // Passed to countsIntoGrandTotal, so page totals take or skip rows exactly as the grand total
    // row does.
    QChar autoCarry;

    RowMark mark(int row) const { return readRowMark(table.cell(markCol, row)); }
    QString date(int row) const { return table.cell(dateCol, row); }
    bool special(int row) const { return mark(row).isSpecial(); }
    // Subtotal, period total, cumulative and grand total rows.
    bool totalRow(int row) const { return mark(row).isTotal(); }
    // Anything but a total row with a date, an amount or a description.
    bool holdsEntry(int row) const
    {
        // Blank rows and total rows hold no entry; any date, non-zero amount or description makes
        // a row hold one.
        return !totalRow(row)
            && (!date(row).trimmed().isEmpty() || !received(row).isZero() || !paid(row).isZero()
                || !table.cell(descriptionCol, row).trimmed().isEmpty());
    }
    // Only these rows get running line numbers.
    bool ordinaryDated(int row) const { return !special(row) && !date(row).trimmed().isEmpty(); }
    Amount received(int row) const { return Amount::fromCellText(table.cell(receivedCol, row)); }
    Amount paid(int row) const { return Amount::fromCellText(table.cell(paidCol, row)); }
    Amount balance(int row) const { return Amount::fromCellText(table.cell(balanceCol, row)); }

    // Receipts and payments of rows first..last, added as the grand total row
    // adds them (a year carry-forward's opening amount included), so that the
    // carried totals of the last page reach the grand total; the balance of
    // the last row up to `last` with an amount (row 1's balance when there is none).
    PrintTotals totals(int first, int last) const
    {
        PrintTotals t;
        // first is raised to 1 to skip the title row, and a last beyond the table is cut off at
        // its end.
        for (int r = std::max(1, first); r <= last && r < table.rowCount(); ++r) {
            if (!countsIntoGrandTotal(mark(r), r, autoCarry))
                continue;
            t.received += received(r);
            t.paid += paid(r);
        }
        t.balance = balanceUpTo(last);
        return t;
    }

    Amount balanceUpTo(int last) const
    {
        // Walks back to the nearest row with a receipt or payment, so rows without amounts never
        // set the balance. Example: rows 3 and 4 have amounts, row 5 has none, and last is 5; the
        // result is row 4's balance.
        for (int r = std::min(last, table.rowCount() - 1); r >= 1; --r) {
            if (!received(r).isZero() || !paid(r).isZero())
                return balance(r);
        }
        return balance(1);
    }
};

// Chooses the rows that print on month-rule paper: ordinary rows with a date or a balance, and
// special rows only where they close a month.
std::vector<int> printedRowsOnMonthPaper(const Ledger &ledger, bool sorted)
{
    std::vector<int> rows;
    QString lastMonth;
    const int count = ledger.table.rowCount();
    for (int r = 1; r < count; ++r) {
        const QString month = monthOfDate(ledger.date(r));
        if (ledger.special(r)) {
            // A special row prints where it closes a month.
            if (lastMonth.isEmpty() && !sorted)
                continue;
            // Keeps a special row only when the next row's month differs from the last month seen.
            // Example: lastMonth "4" with next "5" keeps it, while next "4" drops it.
            const QString next = r + 1 < count ? monthOfDate(ledger.date(r + 1)) : QString();
            if (next == lastMonth)
                continue;
        } else if (ledger.date(r).trimmed().isEmpty() && ledger.table.cell(ledger.balanceCol, r).trimmed().isEmpty()) {
            // Undated rows without a balance do not print.
            continue;
        }
        rows.push_back(r);
        // Any row with a readable month, special or not, updates lastMonth.
        if (!month.isEmpty())
            lastMonth = month;
    }
    return rows;
}

} // namespace

int printRowsPerPage(const PageRecord &page, int tableHeight, double screenScale)
{
    // The pre-printed and OCR kinds take their fixed count from rowsPerPrintedPage, ignoring the
    // stored count and the frame height.
    if (page.PaperKind >= 4 && page.PaperKind <= 8)
        return rowsPerPrintedPage(page);
    if (page.pageRowMax > 0)
        return page.pageRowMax;
    // Example: RowPixels 20 at scale 1.5 gives 20 + trunc(6) = 26, so a 520-pixel table fits 20
    // rows.
    const int rowHeight = std::max(0, page.RowPixels) + int(std::trunc(4 * screenScale));
    // When the scale term truncates to 0 or below and the row pixels add nothing, there is no
    // height to divide by, so the result is 0 rows.
    if (rowHeight <= 0)
        return 0;
    int rows = std::max(0, tableHeight) / rowHeight;
    // Flag '0' gains the line that the bottom total row would otherwise take.
    if (page.pageFlag(PageFlag::LastPrintedRow) == u'0')
        ++rows;
    return rows;
}

PrintPagination paginateLedger(const PrintSource &source)
{
    PrintPagination out;
    out.rowsPerPage = source.rowsPerPage;
    // The row check comes before the table check, so too few rows always reports the error; a
    // missing table alone gives no pages and no error.
    if (source.rowsPerPage < 2) {
        out.error = kTooFewRowsMessage;
        return out;
    }
    if (!source.table)
        return out;
    const Ledger ledger(source);
    const int rowsPerPage = source.rowsPerPage;
    const bool monthRule = usesMonthRule(source.paperKind);
    const QChar bottomFlag = flagOf(source.pageList, PageFlag::LastPrintedRow);
    // Corporate paper never gets the extra bottom row; on other paper any flag value but '0' adds
    // it.
    out.bottomRow = source.paperKind != printpaper::Corporate && bottomFlag != u'0';
    // The bottom row shows the page subtotal only with flag '1' and closing periods; in every
    // other case it carries to the next page.
    const bool subtotalBottom = bottomFlag == u'1' && closesPeriods(source.pageList);
    // Totals run from the page's own first row on month-rule paper and with page subtotals.
    const bool perPageTotals = monthRule || bottomFlag == u'1';

    std::vector<int> printed;
    if (monthRule) {
        printed = printedRowsOnMonthPaper(ledger, source.sorted);
    } else {
        for (int r = 1; r < source.table->rowCount(); ++r)
            printed.push_back(r);
    }

    // Rows into pages: page 1 holds rowsPerPage rows and later pages one fewer
    // (their first line is the carry row); month-rule pages all hold one fewer
    // and end where the month changes.
    std::vector<PageRows> pages;
    bool startPage = true;
    for (size_t i = 0; i < printed.size(); ++i) {
        if (startPage) {
            pages.push_back({});
            startPage = false;
        }
        const int r = printed[i];
        pages.back().rows.push_back(r);
        const int capacity = (monthRule || pages.size() > 1) ? rowsPerPage - 1 : rowsPerPage;
        if (int(pages.back().rows.size()) >= capacity)
            startPage = true;
        // The month change is judged against the next grid row, not the next printed row, and only
        // when both months are readable.
        if (monthRule && r + 1 < source.table->rowCount()) {
            const QString here = monthOfDate(ledger.date(r));
            const QString next = monthOfDate(ledger.date(r + 1));
            if (!next.isEmpty() && !here.isEmpty() && next != here)
                startPage = true;
        }
    }
    while (!pages.empty() && pages.back().rows.empty())
        pages.pop_back();
    // Total rows that ran over onto a page of their own print only when page
    // flag 13 asks for them; the page before already carries the totals.
    if (flagOf(source.pageList, PageFlag::PrintOverflowTotal) != u'1') {
        // A page is overflow-only when it has at least one total row and no row holding an entry;
        // blank rows do not count either way.
        const auto overflowOnly = [&](const PageRows &page) {
            bool total = false;
            for (int r : page.rows) {
                if (ledger.totalRow(r))
                    total = true;
                else if (ledger.holdsEntry(r))
                    return false;
            }
            return total;
        };
        // Walks from the last page down to page 2, so an erase never shifts a page still to be
        // checked; page 1 is never removed.
        for (size_t p = pages.size(); p-- > 1;) {
            if (overflowOnly(pages[p]))
                pages.erase(pages.begin() + std::ptrdiff_t(p));
        }
    }

    // Line numbers run on across pages and do not restart on each page.
    int lineNumber = 0;
    const bool noCarryRow = flagOf(source.pageList, PageFlag::NoPreviousPageRow) == u'1';
    for (size_t p = 0; p < pages.size(); ++p) {
        const PageRows &rows = pages[p];
        PrintedPage page;
        page.number = int(p) + 1;
        page.firstGridRow = rows.rows.front();
        page.lastGridRow = rows.rows.back();
        // On plain paper without page subtotals, running totals start at row 1 and so cover the
        // whole ledger up to this page; otherwise they cover only this page.
        const int totalsFrom = perPageTotals ? page.firstGridRow : 1;
        page.runningTotals = ledger.totals(totalsFrom, page.lastGridRow);
        page.pageSums = ledger.totals(page.firstGridRow, page.lastGridRow);
        // The page's own balance is its receipts minus its payments, replacing the row balance
        // that totals() found.
        page.pageSums.balance = page.pageSums.received - page.pageSums.paid;
        if (p == 0) {
            // Page 1 brings forward only row 1's balance, with zero receipts and payments.
            page.broughtForward.balance = ledger.balance(1);
        } else {
            const PageRows &previous = pages[p - 1];
            const int from = perPageTotals ? previous.rows.front() : 1;
            // Later pages bring forward the previous page's running totals, recomputed over that
            // page's range.
            page.broughtForward = ledger.totals(from, previous.rows.back());
        }
        for (int r : rows.rows) {
            const QString date = ledger.date(r).trimmed();
            // The first dated row sets the month (only when it is 1–12) and the year digits, then
            // the scan stops.
            if (!date.isEmpty()) {
                bool ok = false;
                const int month = monthOfDate(date).toInt(&ok);
                if (ok && month >= 1 && month <= 12)
                    page.month = month;
                const QString lastEight = date.right(8);
                // The year digits are the first two of the date's last eight characters.
                page.yearDigits = lastEight.left(2);
                break;
            }
        }

        // Page 1 never has a carry row, and no page has one when the no-previous-page-row flag is
        // '1'.
        bool carry = p > 0 && !noCarryRow;
        if (carry && closesPeriods(source.pageList)) {
            const RowKind kind = ledger.mark(page.firstGridRow).kind;
            // With closing periods, no carry line is added when the page begins with a month or
            // day carry row.
            if (kind == RowKind::MonthCarry || kind == RowKind::DayCarry)
                carry = false;
        }
        if (carry)
            page.lines.append({PrintLineKind::Carry, -1, 0});
        for (int r : rows.rows) {
            PrintLine line{PrintLineKind::Row, r, 0};
            if (ledger.ordinaryDated(r))
                line.lineNumber = ++lineNumber;
            page.lines.append(line);
        }
        // Pads with empty lines up to rowsPerPage, so the bottom row, when there is one, lands at
        // position rowsPerPage + 1.
        while (page.lines.size() < rowsPerPage)
            page.lines.append(PrintLine{});
        if (out.bottomRow) {
            const bool last = p + 1 == pages.size();
            // In subtotal mode every page, the last one included, gets the page subtotal;
            // otherwise every page except the last gets the carry-to-next line.
            if (subtotalBottom)
                page.lines.append({PrintLineKind::PageSubtotal, -1, 0});
            else if (!last)
                page.lines.append({PrintLineKind::CarryNext, -1, 0});
            else
                page.lines.append(PrintLine{}); // nothing is carried past the last page
        }
        out.pages.append(page);
    }
    return out;
}

int printedPageNumber(int page, int firstPageNumber)
{
    // Example: page 3 with first number 5 prints as 7; first numbers below 2 leave the page number
    // as it is.
    return firstPageNumber >= 2 ? page + firstPageNumber - 1 : page;
}

QString monthCaption(int month)
{
    // The caption starts with a full-width space.
    return QStringLiteral("　%1月分").arg(month);
}

int firstPrintedMonth(const LedgerTable &table, const ColumnMap &columns)
{
    const int dateCol = columns.wmd();
    // A date column below 0 means no column is mapped, which gives 0.
    if (dateCol < 0)
        return 0;
    for (int r = 1; r < table.rowCount(); ++r) {
        const QString date = table.cell(dateCol, r).trimmed();
        if (date.isEmpty())
            continue;
        bool ok = false;
        const int month = monthOfDate(date).toInt(&ok);
        // Only the first dated row decides; an unreadable month there gives 0 without looking at
        // later rows.
        return ok && month >= 1 && month <= 12 ? month : 0;
    }
    return 0;
}

QString printTitle(const QString &frameText, const QString &ledgerTitle, const QString &pageList,
                   const QString &firstYearCode)
{
    QString own = frameText;
    while (!own.isEmpty() && own.back().isSpace())
        own.chop(1);
    own = own.trimmed();
    const QString name = ledgerTitle.trimmed();
    if (flagOf(pageList, PageFlag::PrintNameOnly) == u'1')
        return own.isEmpty() ? name : own;
    static const QRegularExpression ledYear(QStringLiteral("^(令和|平成|昭和)?[0-9０-９]+年"));
    // A name already led by an optional era and then half- or full-width digits with 年 is returned
    // unchanged.
    if (name.contains(ledYear))
        return name;
    bool ok = false;
    const int year = firstYearCode.left(4).toInt(&ok);
    // The code needs at least eight characters, with a year of 1900 or later in the first four.
    // Example: "20240401" gives year 2024 and monthDay 401.
    if (!ok || firstYearCode.size() < 8 || year < 1900)
        return name;
    const int monthDay = firstYearCode.mid(4, 4).toInt();
    if (flagOf(pageList, PageFlag::EraDates) == u'1') {
        // Year 2019 with monthDay 501 or more counts as Reiwa 2019 − 2018 = 1, printed "令和01年度";
        // monthDay 430 gives Heisei 2019 − 1988 = 31.
        const bool reiwa = year > 2019 || (year == 2019 && monthDay >= 501);
        const int eraYear = reiwa ? year - 2018 : year - 1988;
        // Years before 1989 give a Heisei year below 1, so the Western form is used instead.
        if (eraYear >= 1)
            return (reiwa ? QStringLiteral("令和") : QStringLiteral("平成")) + QStringLiteral("%1年度").arg(eraYear, 2, 10, QLatin1Char('0')) + name;
    }
    // Example: year 2024 puts "2024年度" in front of the name.
    return QStringLiteral("%1年度").arg(year) + name;
}

} // namespace cashbook
