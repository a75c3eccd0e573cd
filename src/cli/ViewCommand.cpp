/*
 * Registers the view command, which prints what the ledger window would show for one view of a
 * cash or deposit book: a title line followed by tab-separated rows. runView reads the ledger,
 * requires the wnk, wsk and wmk columns, and hands matrix straight to printMatrix. Every other
 * kind first recalculates the ledger, then makeView builds the view's rows. Those rows replace the
 * table from row 1, the first row is marked as carry-forward unless the view keeps the book's date
 * order, and the ledger is recalculated with the view and subtotal mode. linkedBooks adds deposit
 * books named by --with to the all-accounts and sort-account views.
 */
#include "cli/CliCommand.h"
#include "cli/DepositCli.h"
#include "cli/GspCli.h"
#include "cli/LedgerFileReaders.h"

#include "analysis/AccountMatrix.h"
#include "analysis/LinkedViews.h"
#include "analysis/SortViews.h"
#include "analysis/SummaryViews.h"
#include "ledger/BalanceCalculation.h"
#include "ledger/CellShading.h"
#include "ledger/ColumnLists.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/TsvLedger.h"
#include "lists/CodeList.h"
#include "lists/ListLocations.h"
#include "settings/CommonSettings.h"

#include <QDate>
#include <QFileInfo>

namespace cashbook::cli {

namespace {

// This text is thrown for any malformed view arguments, so it lists every kind with its arguments.
const QString kUsage = QStringLiteral(
    "usage: view [--root DIR] FILE KIND [ARGS]; KIND: account NAME, sub-account NAME, description TEXT, "
    "client TEXT, dates FROM TO, search TEXT, client-search TEXT, column KEY TEXT, column-except KEY TEXT, "
    "all-accounts [--with ACCOUNT[,ACCOUNT]]..., sort-account [--with ACCOUNT[,ACCOUNT]]... [--banks-only], "
    "sort-sub-account, sort-date, sort-column KEY, matrix [FROM TO]");



// Without a root, or when no list file is found, the view gets a CodeList built from the kind
// alone rather than failing.
CodeList readList(ListKind kind, const QString &root)
{
    if (root.isEmpty())
        return CodeList(kind);
    const PickerListPath where = pickerListPath(kind, QString(), root);
    if (!where.found())
        return CodeList(kind);
    return loadList(kind, where.path).list;
}

// A period of the matrix as typed: Western "yyyy.mm.dd".
QDate matrixDate(const QString &text)
{
    MatrixDateForm form;
    return matrixBoxDate(text, form, QString());
}

// The account matrix as the window shows it: the column titles, then each
// row, tab-separated. Without FROM TO, the period the dialog opens with.
int printMatrix(const CliLedger &ledger, const QString &root, const QStringList &args)
{
    const ColumnMap c(ledger.keys);
    // Only zero or two arguments are accepted; a single date is refused with the usage.
    if (args.size() != 0 && args.size() != 2)
        throw CliError{kUsage};
    MatrixInput input;
    // Row 0 holds the column titles, so the data starts at row 1.
    input.rows = ledger.table.rowsFrom(1);
    input.columns = c;
    input.accounts = readList(ListKind::Accounts, root).offeredAccountEntries();
    if (args.size() == 2) {
        input.period = MatrixPeriod{matrixDate(args.at(0)), matrixDate(args.at(1))};
    } else {
        // Without dates, the period is derived from the wym cell of the first data row; when none
        // can be derived, the command stops with the start-date message.
        const std::optional<MatrixPeriod> period = defaultMatrixPeriod(ledger.table.cell(c.wym(), 1));
        if (!period)
            throw CliError{kMatrixStartDateMessage};
        input.period = *period;
    }
    if (const std::optional<QString> refusal = matrixPeriodRefusal(input.period))
        throw CliError{oneLine(*refusal)};
    // A title is taken from row 0 only when its column exists beyond column 0; otherwise the input
    // keeps its own title.
    if (c.wnk() > 0)
        input.receiptsTitle = ledger.table.cell(c.wnk(), 0);
    if (c.wsk() > 0)
        input.paymentsTitle = ledger.table.cell(c.wsk(), 0);
    // An empty page list falls back to kNewLedgerPageList, as it does throughout this command.
    const QString pageList = ledger.pageList.isEmpty() ? kNewLedgerPageList : ledger.pageList;
    const BalanceFormats formats = BalanceFormats::forPageList(pageList);
    // The matrix uses the larger of the two decimal counts; for example, 0 for receipts and 2 for
    // payments gives 2.
    input.decimals = std::max(formats.receipts.decimals, formats.payments.decimals);
    const MatrixBuild built = buildAccountMatrix(input);
    for (const QString &message : built.messages)
        printError(oneLine(message));
    for (const QString &line : matrixTsvLines(built.matrix))
        printLine(line);
    // A matrix of three rows or fewer is still printed, but it is followed by the empty-matrix
    // warning on the error output.
    if (built.matrix.rows.size() <= 3)
        printError(oneLine(kMatrixEmptyMessage));
    return 0;
}

// One view's outcome for runView: its title, the rows that replace the table from row 1, and the
// view and subtotal mode that the second recalculation uses.
struct ViewShown
{
    QString title;
    ViewRowList rows;
    LedgerView view = LedgerView::Ledger;
    SubtotalMode subtotals = SubtotalMode::None;
    bool bookOrder = false; // the date order: the book's own rows, not a view
};

// The deposit books named by --with (repeated, or comma-separated), read in
// the order of the bank account list; nothing when none is named.
struct Linked
{
    // Set as soon as any --with name is given; views then use their linked versions.
    bool used = false;
    QStringList depositKeys;
    QList<LinkedDepositBook> books;
    // The first account of the whole bank account list, not the first chosen one; sort-account
    // passes it on in its options.
    QString firstListedAccount;
};

// Takes every --with option out of args, splitting each on commas and dropping empty names. Every
// name must exist in the bank account list, otherwise it throws. Books are chosen in list order,
// so an account named several times is taken once.
Linked linkedBooks(QStringList &args, const CliLedger &ledger, bool cashBook, const QString &root)
{
    QStringList names;
    // The loop ends at the first empty result from takeOption.
    for (QString with = takeOption(args, QStringLiteral("--with")); !with.isEmpty();
         with = takeOption(args, QStringLiteral("--with"))) {
        for (const QString &name : with.split(u','))
            if (!name.isEmpty())
                names.append(name);
    }
    Linked l;
    if (names.isEmpty())
        return l;
    l.used = true;
    if (root.isEmpty())
        throw CliError{QStringLiteral("--with needs --root (the bank accounts and the deposit columns)")};
    const ColumnSettingsFiles files(root);
    ColumnLists lists;
    // The deposit column settings must exist and load completely; their code list becomes the
    // deposit books' column keys.
    if (!QFileInfo::exists(files.path(LedgerKind::Deposit)))
        throw CliError{QStringLiteral("no deposit column settings: %1").arg(files.path(LedgerKind::Deposit))};
    if (files.readDeposit(lists, nullptr, ColumnFileContext{}).outcome != ColumnReadResult::Outcome::Loaded)
        throw CliError{QStringLiteral("damaged deposit column settings: %1").arg(files.path(LedgerKind::Deposit))};
    l.depositKeys = lists.codeList;
    // The ledger's keys, the deposit keys and whether this is a cash book decide whether a linked
    // view may be built at all.
    if (const std::optional<QString> refusal = linkedViewRefusal(cashBook, ledger.keys, l.depositKeys))
        throw CliError{*refusal};
    const BankAccountListRead list = readBankAccountList(root, kMaxBankAccounts);
    if (!list.error.isEmpty())
        throw CliError{oneLine(list.error)};
    QList<BankAccount> chosen;
    for (const QString &name : names) {
        if (std::none_of(list.accounts.begin(), list.accounts.end(),
                         [&](const BankAccount &a) { return a.yKouzaName == name; }))
            throw CliError{QStringLiteral("no bank account %1 in %2").arg(name, kBankAccountFileName)};
    }
    for (const BankAccount &a : list.accounts) {
        if (names.contains(a.yKouzaName))
            chosen.append(a);
    }
    if (!list.accounts.isEmpty())
        l.firstListedAccount = list.accounts.first().yKouzaName;
    LinkedReadContext ctx;
    ctx.workingRoot = root;
    // Date modes follow the shown ledger's page list, falling back to kNewLedgerPageList when it
    // is empty.
    ctx.shownModes = DateModes::fromPageFlags(ledger.pageList.isEmpty() ? kNewLedgerPageList : ledger.pageList);
    ctx.depositKeys = l.depositKeys;
    // Number switches start at their defaults for the deposit columns and are then overlaid from
    // the property file; a damaged property file only prints a warning.
    setDefaultNumberSwitches(ctx.formats, ColumnIndex(ctx.depositKeys));
    if (files.readDepositProperties(ctx.formats, int(ctx.depositKeys.size())).damaged)
        printError(QStringLiteral("damaged number formats: %1").arg(files.propertyPath()));
    LinkedReadResult read = readLinkedBooks(chosen, ctx);
    // A failed read joins its messages into one error; otherwise the same messages are only
    // warnings.
    if (read.failed) {
        QStringList texts;
        for (const QString &m : read.messages)
            texts.append(oneLine(m));
        throw CliError{texts.join(u' ')};
    }
    for (const QString &m : read.messages)
        printError(oneLine(m));
    l.books = std::move(read.books);
    return l;
}

// What the window would show for one view of the ledger; a refusal throws
// its message.
ViewShown makeView(const CliLedger &ledger, const QString &title, const QString &root, bool cashBook, QStringList args)
{
    const ColumnMap c(ledger.keys);
    const ViewRowList rows = ledger.table.rowsFrom(1);
    // args begins with the kind; each branch removes its own options first, then arg(n) insists
    // that exactly n arguments remain.
    const QString kind = args.takeFirst();
    // arg(0) is called only for its check, so any stray or unsupported option left in args is
    // refused with the usage.
    auto arg = [&](int count) {
        if (args.size() != count)
            throw CliError{kUsage};
        return args;
    };
    // Both a missing key and column 0 give an index of zero or less and are refused.
    auto columnOf = [&](const QString &key) {
        const int col = c.col(key);
        if (col <= 0)
            throw CliError{QStringLiteral("the ledger has no column %1").arg(key)};
        return col;
    };
    auto check = [](const ViewResult &r) {
        if (!r.ok())
            throw CliError{r.refusal};
        return r.rows;
    };
    const QString pageList = ledger.pageList.isEmpty() ? kNewLedgerPageList : ledger.pageList;
    const PageFlags flags(pageList);
    ViewShown v;
    if (kind == QLatin1String("account") || kind == QLatin1String("sub-account")) {
        const QString name = arg(1).at(0);
        v.rows = check(accountSummary(rows, c, name, kind != QLatin1String("account")));
        // Unlike the other views, the title comes from the wkm cell of the summary's first row,
        // not from the book's title.
        v.title = v.rows.first().value(c.wkm()) + QStringLiteral("（科目別集計表）");
        v.view = LedgerView::AccountSummary;
    } else if (kind == QLatin1String("description") || kind == QLatin1String("client")) {
        const bool client = kind == QLatin1String("client");
        v.rows = check(textSummary(rows, c, client ? TextField::Client : TextField::Description, arg(1).at(0)));
        v.title = title + QStringLiteral("（摘要別集計表）");
        v.view = client ? LedgerView::ClientSummary : LedgerView::DescriptionSummary;
    } else if (kind == QLatin1String("dates")) {
        const QStringList range = arg(2);
        // With month-day-only dates each end needs at least four typed characters, otherwise six;
        // for example "0401" passes the first check but fails the second.
        const bool monthDay = flags.is(PageFlag::MonthDayOnly, u'1');
        const int least = monthDay ? 4 : 6;
        for (const QString &typed : range) {
            if (typed.size() < least)
                throw CliError{QStringLiteral("開始年月日の文字数が不足しています") + (monthDay ? QStringLiteral("（４文字入力）") : QStringLiteral("（６文字入力）"))};
        }
        // A default EraSettings and the current year are passed to enteredDate; a zero result for
        // either end stops the view with the date-not-found message.
        const EraSettings era;
        const int year = QDate::currentDate().year();
        const int from = enteredDate(range.at(0), era, year), to = enteredDate(range.at(1), era, year);
        if (!from || !to)
            throw CliError{kDateNotFoundMessage};
        v.rows = check(dateSummary(rows, c, from, to, monthDay,
                                   BalanceFormats::forPageList(pageList).balance.decimals));
        v.title = title + QStringLiteral("（年月日別集計表）");
        v.view = LedgerView::DateSummary;
    } else if (kind == QLatin1String("search") || kind == QLatin1String("client-search")) {
        // search looks in the wtn column and client-search in the wcn column, and either must
        // exist.
        const int col = columnOf(kind == QLatin1String("search") ? key::wtn : key::wcn);
        const QString text = arg(1).at(0);
        if (text.isEmpty())
            throw CliError{kSearchNotFoundMessage};
        v.rows = check(searchSummary(rows, col, text));
        v.title = title + QStringLiteral("（摘要検索集計表）");
    } else if (kind == QLatin1String("column") || kind == QLatin1String("column-except")) {
        const QStringList a = arg(2);
        const bool except = kind == QLatin1String("column-except");
        v.rows = check(searchSummary(rows, columnOf(a.at(0)), a.at(1), except));
        // For column abc with text X, the title ends in "（Xの集計表）", or in "（X以外の集計表）" for
        // column-except.
        v.title = title + QStringLiteral("（") + a.at(1) + (except ? QStringLiteral("以外の集計表）") : QStringLiteral("の集計表）"));
    } else if (kind == QLatin1String("all-accounts")) {
        // linkedBooks runs before arg(0), so the --with options are already removed when the check
        // for leftover arguments runs.
        const Linked linked = linkedBooks(args, ledger, cashBook, root);
        arg(0);
        AllAccountOptions o;
        // Western years apply when the era-date flag is '0', and month-day-only applies when its
        // flag is '1'.
        o.westernYears = flags.is(PageFlag::EraDates, u'0');
        o.monthDayOnly = flags.is(PageFlag::MonthDayOnly, u'1');
        const BalanceFormats formats = BalanceFormats::forPageList(pageList);
        o.receiptsDecimals = formats.receipts.decimals;
        o.paymentsDecimals = formats.payments.decimals;
        QStringList unknown;
        const QList<AccountEntry> accounts = readList(ListKind::Accounts, root).offeredAccountEntries();
        const ViewResult r = linked.used
            ? linkedAllAccountSummary(rows, ledger.keys, linked.depositKeys, linked.books, accounts, o, &unknown)
            : allAccountSummary(rows, c, accounts, o, &unknown);
        // Names the summary could not place are printed as warnings before a refusal is checked.
        for (const QString &message : unknown)
            printError(message);
        v.rows = check(r);
        if (v.rows.isEmpty())
            throw CliError{kSearchNotFoundMessage};
        v.title = title + QStringLiteral("（科目集計表）");
        v.view = LedgerView::AllAccountSummary;
    } else if (kind == QLatin1String("sort-account") || kind == QLatin1String("sort-sub-account")) {
        const bool sub = kind == QLatin1String("sort-sub-account");
        LinkedRowsOptions options;
        // --banks-only is taken only for sort-account; for sort-sub-account it stays in args and
        // arg(0) refuses it.
        options.banksOnly = !sub && takeFlag(args, QStringLiteral("--banks-only"));
        // sort-sub-account gets an empty Linked, so a --with given to it is also left in args and
        // refused.
        const Linked linked = sub ? Linked{} : linkedBooks(args, ledger, cashBook, root);
        arg(0);
        if (sub && c.skm() <= 0)
            throw CliError{QStringLiteral("the ledger has no column skm")};
        options.firstListedAccount = linked.firstListedAccount;
        if (linked.used) {
            v.rows = linkedSortByAccount(rows, ledger.keys, linked.depositKeys, linked.books, options).rows;
            // Nothing sorted: the ledger comes back at once.
            if (v.rows.isEmpty())
                throw CliError{kSearchNotFoundMessage};
        } else {
            v.rows = (sub ? sortBySubAccount(rows, c) : sortByAccount(rows, c)).rows;
        }
        v.title = title;
        v.view = LedgerView::AccountSort;
        v.subtotals = sub ? SubtotalMode::SubAccount : SubtotalMode::Account;
    } else if (kind == QLatin1String("sort-column")) {
        const int col = columnOf(arg(1).at(0));
        // The refusal message names the column by its title in row 0.
        if (!columnSortAllowed(c, col))
            throw CliError{columnRefusedMessage(ledger.table.cell(col, 0))};
        v.rows = sortByColumn(rows, c, col).rows;
        v.title = title;
    } else if (kind == QLatin1String("sort-date")) {
        arg(0);
        ViewRowList data = rows;
        QStringList totals;
        // A final totals row, marked NGK in wmk, is held out of the date sort and appended again
        // afterwards.
        if (!data.isEmpty() && c.wmk() > 0 && data.last().value(c.wmk()) == rowkind::NGK)
            totals = data.takeLast();
        const DateSortResult r = sortByDate(data, c, 1, int(data.size()));
        if (!r.warning.isEmpty())
            printError(r.warning);
        v.rows = r.rows;
        if (!totals.isEmpty())
            v.rows.append(totals);
        v.title = title;
        // bookOrder makes runView skip the carry-forward mark on row 1.
        v.bookOrder = true;
    } else {
        throw CliError{kUsage};
    }
    return v;
}

int runView(const QStringList &arguments)
{
    QStringList args = arguments;
    const QString root = takeOption(args, QStringLiteral("--root"));
    if (args.size() < 2)
        throw CliError{kUsage};
    const QString file = args.takeFirst();
    CliLedger ledger = readLedgerFile(file);
    QString title;
    const bool cashBook = !isDepositBookName(file);
    // Only a .gsp file supplies a title, by reading it again with no options; other books start
    // from an empty title.
    if (QFileInfo(file).suffix().compare(QLatin1String("gsp"), Qt::CaseInsensitive) == 0) {
        QStringList noOptions;
        title = readGspForCli(noOptions, file).title;
    }
    const ColumnMap columns(ledger.keys);
    if (columns.wnk() < 0 || columns.wsk() < 0 || columns.wmk() < 0)
        throw CliError{QStringLiteral("the ledger needs the columns wnk, wsk and wmk")};
    const QString pageList = ledger.pageList.isEmpty() ? kNewLedgerPageList : ledger.pageList;
    // The matrix works on the ledger as read, without either recalculation.
    if (args.first() == QLatin1String("matrix")) {
        args.removeFirst();
        return printMatrix(ledger, root, args);
    }

    // The window shows the view of the calculated ledger.
    CalculationState state;
    // Views are built from the calculated ledger; this state is separate from the one used by the
    // view's own calculation.
    const CalculationResult first = recalculate(ledger.table, columns, BalanceFormats::forPageList(pageList), pageList,
                                                QString::fromLatin1(kDefaultComList), CalculationOptions{}, state);
    if (first.failed)
        throw CliError{first.failureMessage};
    const ViewShown v = makeView(ledger, title, root, cashBook, args);

    // Row 0 keeps the column titles; the view's rows replace everything after it.
    ledger.table.replaceRowsFrom(1, v.rows);
    // As in the window, row 1 of a view carries the carry-forward code with "X".
    if (!v.bookOrder)
        (void)markFirstRowCarryForward(ledger.table, columns, PageFlags(pageList).at(PageFlag::Closing), true);
    CalculationOptions options;
    options.view = v.view;
    options.subtotals = v.subtotals;
    CalculationState viewState;
    const CalculationResult result = recalculate(ledger.table, columns, BalanceFormats::forPageList(pageList), pageList,
                                                 QString::fromLatin1(kDefaultComList), options, viewState);
    // Messages are printed as warnings before a failure is checked.
    for (const QString &message : result.messages)
        printError(message);
    if (result.failed)
        throw CliError{result.failureMessage};
    printLine(v.title);
    // The title line comes first, then the keys and the table, written as UTF-8 through printUtf8.
    writeTsvLedgerUtf8(ledger.keys, ledger.table, &printUtf8);
    return 0;
}

const bool registered = registerCommand({QStringLiteral("view"), QStringLiteral("view [--root DIR] FILE KIND [ARGS]"), &runView});

} // namespace

} // namespace cashbook::cli
