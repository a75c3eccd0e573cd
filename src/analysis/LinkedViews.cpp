/*
 * Joins the cash book's view rows with the rows of chosen deposit books so that the account sort
 * and the all-account summary run over both. readBankAccountList gives the named accounts and
 * readLinkedBooks reads each chosen account's file. linkedRows then appends those rows after the
 * cash rows, moving each deposit cell to the cash column of the same key. The two view functions
 * pass the joined rows on with the cash key map.
 */
#include "analysis/LinkedViews.h"

#include "analysis/SortViews.h"
#include "ledger/DateColumn.h"
#include "settings/CommonSettings.h"
#include "util/CommaText.h"
#include "util/FileIo.h"

#include <QDir>
#include <QFileInfo>

#include <numeric>

namespace cashbook {

// The book check comes first, so on a deposit book the column-count message is never given.
std::optional<QString> linkedViewRefusal(bool cashBookShown, const QStringList &cashKeys,
                                         const QStringList &depositKeys)
{
    if (!cashBookShown)
        return kLinkedOnDepositMessage;
    if (cashKeys.size() != depositKeys.size())
        return kLinkedColumnCountMessage;
    return std::nullopt;
}

ViewRowList linkedRows(const ViewRowList &cashRows, const QStringList &cashKeys, const QStringList &depositKeys,
                       const QList<LinkedDepositBook> &books, const LinkedRowsOptions &options)
{
    ViewRowList rows = cashRows;
    rows.reserve(rows.size() + std::accumulate(books.begin(), books.end(), qsizetype(0),
                                               [](qsizetype n, const LinkedDepositBook &b) { return n + b.rows.size(); }));
    // Only the first book given is compared with the first listed account. resize(1) keeps the
    // first cash row and drops the rest.
    if (options.banksOnly && !books.isEmpty() && !options.firstListedAccount.isEmpty()
        && books.first().account == options.firstListedAccount && rows.size() > 1)
        rows.resize(1);

    // Where each cash column finds its cell in a deposit row.
    const int width = int(cashKeys.size());
    // With no cash keys there is no column to place into, so no deposit row is appended at all.
    if (width == 0)
        return rows;
    // source[col] is the deposit index of cash column col's key, or −1 when the deposit keys lack
    // it. Column 0 is skipped because the row number is copied as it is. For example, cash keys
    // {no, date, amount} and deposit keys {no, amount, date} give source {−1, 2, 1}, so sameOrder
    // turns false.
    QList<int> source(width, -1);
    bool sameOrder = cashKeys.size() == depositKeys.size();
    for (int col = 1; col < width; ++col) {
        source[col] = int(depositKeys.indexOf(cashKeys.at(col)));
        sameOrder = sameOrder && source[col] == col;
    }
    for (const LinkedDepositBook &book : books) {
        for (const QStringList &row : book.rows) {
            // In the same order a deposit row goes in unchanged. Otherwise a row of exactly width
            // cells is built, and a missing key or a cell past the row's end gives an empty text.
            if (sameOrder) {
                rows.append(row);
                continue;
            }
            QStringList placed(width);
            placed[0] = row.value(0);
            for (int col = 1; col < width; ++col)
                placed[col] = source[col] >= 0 ? row.value(source[col]) : QString();
            rows.append(placed);
        }
    }
    return rows;
}

ViewResult linkedSortByAccount(const ViewRowList &cashRows, const QStringList &cashKeys,
                               const QStringList &depositKeys, const QList<LinkedDepositBook> &books,
                               const LinkedRowsOptions &options)
{
    return sortByAccount(linkedRows(cashRows, cashKeys, depositKeys, books, options), ColumnMap(cashKeys));
}

ViewResult linkedAllAccountSummary(const ViewRowList &cashRows, const QStringList &cashKeys,
                                   const QStringList &depositKeys, const QList<LinkedDepositBook> &books,
                                   const QList<AccountEntry> &accounts, const AllAccountOptions &options,
                                   QStringList *unknown)
{
    // No options are passed here, so the banks-only cut never applies to the summary.
    return allAccountSummary(linkedRows(cashRows, cashKeys, depositKeys, books), ColumnMap(cashKeys), accounts,
                             options, unknown);
}

BankAccountListRead readBankAccountList(const QString &workingRoot, int count)
{
    BankAccountListRead r;
    const QString path = QDir(workingRoot).filePath(kBankAccountFileName);
    // A missing file is no error: the result has no accounts and an empty error.
    if (!QFileInfo::exists(path))
        return r;
    const std::optional<TextLines> file = readCp932Lines(path);
    if (!file || !file->encodingOk) {
        r.error = bankAccountOpenFailedMessage(path);
        return r;
    }
    BankAccountsParse parsed = parseBankAccountLines(file->lines, count, kProgramVersion);
    if (parsed.damaged) {
        r.error = bankAccountOpenFailedMessage(path);
        return r;
    }
    for (BankAccount &a : parsed.accounts) {
        if (a.hasName())
            r.accounts.append(std::move(a));
    }
    return r;
}

LinkedReadResult readLinkedBooks(const QList<BankAccount> &chosen, const LinkedReadContext &context)
{
    LinkedReadResult r;
    const QDir box(QDir(context.workingRoot).filePath(kBankBoxFolder));
    const int codeCol = ColumnMap(context.depositKeys).wym();
    for (const BankAccount &account : chosen) {
        const QString path = box.filePath(account.yKouzaName + QStringLiteral(".csv"));
        DepositReadContext ctx;
        ctx.keys = context.depositKeys;
        ctx.formats = context.formats;
        ctx.era = context.era;
        ctx.modes = DateModes::fromPageFlags(account.yKouzaList);
        ctx.modes.era = account.eraDates();
        // "mm.dd" dates of a Western book take the year of row 1's year code,
        // as the year box shows it when the book is opened.
        if (!ctx.modes.era && codeCol > 0) {
            // The file is read here only for its second line (row 1), then read again in full by
            // readDepositFile. An eight-character year code such as "20240401" gives "2024"; any
            // other length leaves the year box unset.
            if (const std::optional<TextLines> lines = readCp932Lines(path); lines && lines->lines.size() > 1) {
                const QStringList row1 = splitCsvLine(lines->lines.at(1), CsvQuotes::Doubled);
                if (codeCol < row1.size() && row1.at(codeCol).trimmed().size() == 8)
                    ctx.yearBox = row1.at(codeCol).trimmed().left(4);
            }
        }
        const DepositReadResult read = readDepositFile(path, ctx);
        for (const DepositMessage &m : read.messages)
            r.messages.append(m.text);
        // Reading stops at the first failing book, whose messages are already added. Books read
        // before it stay in the result, but failed is set.
        if (read.failed()) {
            r.failed = true;
            return r;
        }
        LedgerTable table = read.book->table;
        if (context.shownModes && context.shownModes->era != ctx.modes.era)
            showDateColumn(table, ColumnMap(context.depositKeys), *context.shownModes, context.era);
        r.books.append({account.yKouzaName, table.rowsFrom(1)});
    }
    return r;
}

} // namespace cashbook
