/*
 * Each データ menu command is bound through a guard that puts the menu ticks back after it runs. Each
 * command checks that the ledger itself is shown and commits any pending cell edit. It then asks
 * for its key through a list picker, dialog or message, computes rows from the book's table with
 * the analysis functions, and passes them to showView. On the first view of a series, showView
 * takes one undo snapshot of the ledger and holds undo back; every view then swaps the table rows
 * and recalculates. onUndoAvailable treats undo becoming unavailable as the return to the ledger,
 * restoring title, caption, layout titles and ticks, while refreshAvailability switches off
 * conflicting controls during a view. sortByDate differs: it rewrites the book's own rows and
 * leaves no view shown.
 */
#include "analysis/gui/ViewController.h"

#include "analysis/LinkedViews.h"
#include "analysis/SortViews.h"
#include "analysis/ViewCommands.h"
#include "analysis/gui/ViewDialogs.h"
#include "layout/FrameRecords.h"
#include "ledger/Book.h"
#include "ledger/CellShading.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/gui/LedgerFileController.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/WindowServices.h"
#include "lists/CodeList.h"
#include "lists/ListEditorRules.h"
#include "lists/ListLocations.h"
#include "lists/gui/ListsController.h"
#include "settings/CommonSettings.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QWidget>

#include <climits>

namespace cashbook {

namespace {

// Every view's own menu item; leaving a view unticks them all.
const char *const kViewItems[] = {"KamokuSort",   "hjKamokuSort", "ColumSort", "KamokuSerch", "TekiyouSerch",
                                  "ClientSerch",  "ymdSerch",     "TSerch",    "ClSerch",     "kamokuAll",
                                  "KamokuSortGY", "KamokuAllGY",  "ColumSerch"};

// Gives an empty list of the kind when no picker list path is found, so callers always receive a
// list; otherwise only the loaded list is kept and the rest of the load result is dropped.
CodeList readList(ListKind kind, const QString &path, const QString &root)
{
    const PickerListPath where = pickerListPath(kind, path, root);
    if (!where.found())
        return CodeList(kind);
    return loadList(kind, where.path).list;
}

// Warnings are shown one by one first; the failure message follows as an error only when the
// calculation failed.
void showMessages(const CalculationResult &result)
{
    for (const QString &message : result.messages)
        showMessageBox(message, MsgKind::Warning);
    if (result.failed)
        showMessageBox(result.failureMessage, MsgKind::Error);
}

// Puts the radio items back as the state says once a command is over,
// whatever the menu's own group did on the click.
class TickGuard
{
public:
    explicit TickGuard(std::function<void()> restore)
        : m_restore(std::move(restore))
    {
    }
    // The destructor runs at every scope exit of a guarded command, including each early return,
    // so the ticks are restored however the command ends.
    ~TickGuard() { m_restore(); }

private:
    std::function<void()> m_restore;
};

} // namespace

ViewController::ViewController(WindowServices &window, LedgerFileController &files, ListsController &lists,
                               QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_files(files)
    , m_lists(lists)
{
    Book &book = window.book();
    // This signal is the only way the controller learns that 元に戻す consumed the ledger snapshot;
    // see onUndoAvailable.
    connect(&book, &Book::undoAvailableChanged, this, &ViewController::onUndoAvailable);
    bindCommands();
    // refreshAvailability then runs on every registry refresh, including the one restoreTicks
    // requests.
    window.commands().addAvailabilityRefresher([this] { refreshAvailability(); });
}

void ViewController::bindCommands()
{
    CommandRegistry &c = m_window.commands();
    // Wraps any handler taking the control id so that a TickGuard lives for exactly the length of
    // the call.
    auto guarded = [this](auto f) {
        return [this, f](const QString &id) {
            TickGuard guard([this] { restoreTicks(); });
            f(id);
        };
    };
    c.bind(Command::SummariseByAccount, guarded([this](const QString &) { summariseByAccount(); }));
    c.bind(Command::SummariseByDescription, guarded([this](const QString &id) { summariseByText(id); }));
    c.bind(Command::SummariseByDate, guarded([this](const QString &) { summariseByDate(); }));
    c.bind(Command::SearchSummary, guarded([this](const QString &id) { searchSummary(id); }));
    c.bind(Command::AllAccountSummary, guarded([this](const QString &) { allAccountSummary(); }));
    // The delete command reuses the column summary with `except` set, which keeps the rows that do
    // not match the text.
    c.bind(Command::SummariseByColumn, guarded([this](const QString &) { columnSummary(false); }));
    c.bind(Command::DeleteByColumn, guarded([this](const QString &) { columnSummary(true); }));
    c.bind(Command::SortByAccount, guarded([this](const QString &) { sortByAccount(false); }));
    // linkedView(true) is the linked account sort; linkedView(false), bound just below, is the
    // linked all-account summary.
    c.bind(Command::SortByAccountLinked, guarded([this](const QString &) { linkedView(true); }));
    c.bind(Command::AllAccountSummaryLinked, guarded([this](const QString &) { linkedView(false); }));
    c.bind(Command::SortBySubAccount, guarded([this](const QString &) { sortByAccount(true); }));
    c.bind(Command::SortByColumn, guarded([this](const QString &) { sortByColumn(); }));
    c.bind(Command::SortByDate, guarded([this](const QString &) { sortByDate(); }));
}

// While a view is shown, only that view's item is ticked. On the ledger, the items "Undo3" and
// "Undo4" are ticked. The refresh at the end also re-runs refreshAvailability for the new state.
void ViewController::restoreTicks()
{
    CommandRegistry &c = m_window.commands();
    if (m_shown) {
        if (QAction *a = c.action(m_item))
            a->setChecked(true);
    } else {
        for (const char *id : {"Undo3", "Undo4"}) {
            if (QAction *a = c.action(QString::fromLatin1(id)))
                a->setChecked(true);
        }
    }
    c.refreshAvailability();
}

// While a view is shown the switches it would disturb are off; what this
// turned off comes back on when the ledger returns.
void ViewController::refreshAvailability()
{
    CommandRegistry &c = m_window.commands();
    // For each listed id, a menu action takes priority; the widget is looked up only when no
    // action has that id, and ids with neither are skipped.
    for (const BlockedControl &b : kBlockedWhileViewShown) {
        const QString id = QString::fromLatin1(b.id);
        QAction *action = c.action(id);
        QWidget *widget = action ? nullptr : c.control(id);
        if (!action && !widget)
            continue;
        const bool enabled = action ? action->isEnabled() : widget->isEnabled();
        auto set = [&](bool on) {
            if (action)
                action->setEnabled(on);
            else
                widget->setEnabled(on);
        };
        // Only controls that were enabled when the view appeared are recorded, so a control
        // already disabled beforehand stays disabled afterwards. On return, a recorded action
        // comes back only if its command is bound, while a recorded widget always comes back.
        if (m_shown) {
            if (enabled)
                m_blocked.insert(id);
            set(false);
        } else if (m_blocked.remove(id)) {
            set(c.isBound(b.command) || widget);
        }
    }
}

ViewRowList ViewController::bookRows() const
{
    // Rows from table row 1 onward, leaving out row 0, whose cells serve as column headings
    // elsewhere. Once a view is shown, these are the view's rows, not the book's.
    return const_cast<WindowServices &>(m_window).book().table().rowsFrom(1);
}

void ViewController::showView(ViewRowList rows, LedgerView view, SubtotalMode subtotals, const QString &item,
                              const QString &title)
{
    Book &book = m_window.book();
    if (!m_shown) {
        // The ledger under the views: the one snapshot that 元に戻す returns to.
        book.setUndoHeldBack(false);
        // Undo is released only long enough to take this snapshot and then held back again, so
        // later views of the same series add no snapshots and undo still lands on the ledger.
        book.takeUndoSnapshot(1);
        book.setUndoHeldBack(true);
        m_oldTitle = m_window.titleBox();
        m_path = book.path();
        // Recording which book owned the rows lets onUndoAvailable skip restoring the title when
        // another book has been loaded meanwhile.
        m_generation = book.rowsOwner().book;
    }
    m_shown = true;
    // Later views of a series change only the ticked item; the saved title, path and generation
    // stay those of the ledger.
    m_item = item;
    book.table().replaceRowsFrom(1, rows);
    // The table holds the only copy, so the calculation writes the rows
    // without copying each first.
    rows.clear();
    // Row 1 of a view carries the carry-forward code with "X", which tells a
    // view from the book's own rows.
    (void)markFirstRowCarryForward(book.table(), book.columns(), book.pageFlag(PageFlag::Closing), true);
    // The view kind and subtotal mode must be set before recalculate, which computes balances
    // according to them.
    book.setCalculationView(view, subtotals);
    Q_EMIT book.rowCountChanged(book.table().rowCount());
    showMessages(book.recalculate());
    m_window.setTitleBox(title);
    LedgerGrid *grid = m_window.grid();
    grid->setCurrentCell(1, 1);
    grid->setFocus();
}

// 元に戻す took the ledger back (or a new ledger dropped the view).
void ViewController::onUndoAvailable(bool available)
{
    // Only the loss of undo while a view is shown counts as a return to the ledger; undo becoming
    // available, or any change on the plain ledger, is ignored.
    if (available || !m_shown)
        return;
    Book &book = m_window.book();
    // Read before m_item is cleared two lines below.
    const bool accountSummary = m_item == QLatin1String("KamokuSerch");
    m_shown = false;
    m_item.clear();
    book.setUndoHeldBack(false);
    book.setCalculationView(LedgerView::Ledger);
    // If the rows now belong to a different book than the one the view was made from, the saved
    // title and path are stale and are not applied.
    if (book.rowsOwner().book == m_generation) {
        m_window.setTitleBox(m_oldTitle);
        // The account summary may have been printed with its own title: the
        // layout's title frames take the ledger's back.
        if (accountSummary) {
            FrameTable &frames = book.frames();
            for (int i = 0; i < frames.count; ++i) {
                if (frames[i].wakuKind == wakukind::Title) {
                    frames[i].MojiStr = m_oldTitle;
                    frames[i].StrRec = QStringList{m_oldTitle};
                }
            }
        }
        // The caption becomes the old title followed by the native path in full-width parentheses;
        // on Windows, a saved path "C:/books/a" appears as "C:\books\a". com().PathName receives
        // the same native form.
        if (!m_path.isEmpty()) {
            const QString native = QDir::toNativeSeparators(m_path);
            m_window.setCaption(m_oldTitle + QStringLiteral("（") + native + QStringLiteral("）"));
            com().PathName = native;
        }
    }
    // With m_shown now false, this ticks the ledger's items and hands the blocked controls back.
    restoreTicks();
}

// The selected text of the cursor cell's editor, else the whole cell.
QString ViewController::cursorText(int column) const
{
    // findChild returns the grid's first QLineEdit descendant; it counts only while visible and
    // holding a selection.
    LedgerGrid *grid = const_cast<WindowServices &>(m_window).grid();
    if (auto *editor = grid->findChild<QLineEdit *>(); editor && editor->isVisible() && editor->hasSelectedText())
        return editor->selectedText();
    const int row = grid->currentRow();
    // A current row below 1 (no cursor, or the heading row) gives an empty text.
    return row >= 1 ? m_window.book().table().cell(column, row) : QString();
}

bool ViewController::clientNamesOn()
{
    const Book &book = m_window.book();
    // Both conditions are needed: the page flag must be something other than '0', and the
    // client-name column wcn() must exist.
    if (book.pageFlag(PageFlag::ClientName) != u'0' && book.columns().wcn() > 0)
        return true;
    showMessageBox(kClientNamesOffMessage, MsgKind::Information);
    return false;
}

void ViewController::summariseByAccount()
{
    // Refused silently while a view is shown; the view commands only start from the ledger itself.
    if (!plainLedger())
        return;
    // Committing first makes bookRows include the value still being typed in the cursor cell.
    m_window.grid()->commitPendingEdit();
    // The account picker: an account, or a sub-account of one.
    const std::optional<ListPick> pick = m_lists.chooseAccount();
    if (!pick || pick->name.isEmpty())
        return;
    Book &book = m_window.book();
    const ColumnMap &c = book.columns();
    const bool keepBalance = com().comFlag(ComFlag::AccountSummaryBalance) == u'1';
    // The sub-account name is used only when one was picked and the book has a sub-account column
    // (skm() > 0); otherwise the account name is the key.
    const bool subAccount = !pick->subName.isEmpty() && c.skm() > 0;
    const QString name = subAccount ? pick->subName : pick->name;
    ViewResult r = accountSummary(bookRows(), c, name, subAccount, keepBalance);
    if (!r.ok()) {
        showMessageBox(r.refusal, MsgKind::Information);
        return;
    }
    // The title takes the account name from the account column wkm() of the view's first row.
    const QString title = r.rows.first().value(c.wkm()) + QStringLiteral("（科目別集計表）");
    showView(std::move(r.rows), LedgerView::AccountSummary, SubtotalMode::None, QStringLiteral("KamokuSerch"), title);
}

void ViewController::summariseByText(const QString &controlId)
{
    if (!plainLedger())
        return;
    m_window.grid()->commitPendingEdit();
    // The control id chooses the field: "ClientSerch" summarises by client name, and any other id
    // by description.
    const bool client = controlId == QLatin1String("ClientSerch");
    // Without client names the picker offers nothing: say why instead of
    // doing nothing.
    if (client && !clientNamesOn())
        return;
    const std::optional<ListPick> pick = m_lists.chooseEntry(client ? ListKind::Clients : ListKind::Descriptions);
    if (!pick || pick->name.isEmpty())
        return;
    Book &book = m_window.book();
    ViewResult r = textSummary(bookRows(), book.columns(), client ? TextField::Client : TextField::Description,
                                     pick->name);
    if (!r.ok()) {
        showMessageBox(r.refusal, MsgKind::Information);
        return;
    }
    showView(std::move(r.rows), client ? LedgerView::ClientSummary : LedgerView::DescriptionSummary, SubtotalMode::None,
             client ? QStringLiteral("ClientSerch") : QStringLiteral("TekiyouSerch"),
             m_window.titleBox() + QStringLiteral("（摘要別集計表）"));
}

void ViewController::summariseByDate()
{
    if (!plainLedger())
        return;
    m_window.grid()->commitPendingEdit();
    Book &book = m_window.book();
    const bool monthDay = book.pageFlag(PageFlag::MonthDayOnly) == u'1';
    DateRangeDialog dialog(monthDay, m_window.dialogParent());
    if (runViewDialog(dialog) != QDialog::Accepted)
        return;
    const EraSettings era = EraSettings::fromCom(com());
    // The session's current year goes to enteredDate together with the era settings used to read
    // both entered dates.
    const int year = m_window.session().todayOrNow().year();
    const int from = enteredDate(dialog.fromText(), era, year);
    const int to = enteredDate(dialog.toText(), era, year);
    ViewResult r = dateSummary(bookRows(), book.columns(), from, to, monthDay,
                                     BalanceFormats::forPageList(book.pageList()).balance.decimals);
    // A date that entered as 0 counts as not found even when the summary itself succeeded, and
    // every refusal here shows the same date message instead of r.refusal.
    if (!r.ok() || from == 0 || to == 0) {
        showMessageBox(kDateNotFoundMessage, MsgKind::Information);
        return;
    }
    showView(std::move(r.rows), LedgerView::DateSummary, SubtotalMode::None, QStringLiteral("ymdSerch"),
             m_window.titleBox() + QStringLiteral("（年月日別集計表）"));
}

void ViewController::searchSummary(const QString &controlId)
{
    if (!plainLedger())
        return;
    LedgerGrid *grid = m_window.grid();
    grid->commitPendingEdit();
    Book &book = m_window.book();
    const bool client = controlId == QLatin1String("ClSerch");
    if (client && !clientNamesOn())
        return;
    // Client search uses the client-name column wcn(); otherwise the description column wtn(). A
    // missing column ends the command silently.
    const int column = client ? book.columns().wcn() : book.columns().wtn();
    if (column <= 0)
        return;
    const int row = grid->currentRow();
    // The dialog opens with the cursor row's text in that column, or the last search text when
    // that cell is empty.
    const QString start = row >= 1 ? book.table().cell(column, row) : QString();
    SearchTextDialog dialog(QStringLiteral("摘要検索"), start.isEmpty() ? m_lastText : start, m_window.dialogParent());
    if (runViewDialog(dialog) != QDialog::Accepted || dialog.text().isEmpty())
        return;
    m_lastText = dialog.text();
    ViewResult r = cashbook::searchSummary(bookRows(), column, dialog.text());
    if (!r.ok()) {
        showMessageBox(r.refusal, MsgKind::Information);
        return;
    }
    showView(std::move(r.rows), LedgerView::Ledger, SubtotalMode::None, QStringLiteral("TSerch"),
             m_window.titleBox() + QStringLiteral("（摘要検索集計表）"));
}

// Unlike the other commands, this one has no plainLedger check, so on a view it summarises the
// view's rows and narrows the view further.
void ViewController::columnSummary(bool except)
{
    LedgerGrid *grid = m_window.grid();
    const int column = grid->currentCol();
    // Read before the pending edit is committed, while the cell editor may still hold a selection.
    const QString start = cursorText(column);
    grid->commitPendingEdit();
    if (column < 1)
        return;
    SearchTextDialog dialog(except ? QStringLiteral("列指定の削除") : QStringLiteral("列指定の集計"),
                            start.isEmpty() ? m_lastText : start, m_window.dialogParent());
    if (runViewDialog(dialog) != QDialog::Accepted)
        return;
    // An empty text is accepted here, unlike in searchSummary.
    m_lastText = dialog.text();
    ViewResult r = cashbook::searchSummary(bookRows(), column, dialog.text(), except);
    if (!r.ok()) {
        showMessageBox(r.refusal, MsgKind::Information);
        return;
    }
    const QString title = m_window.titleBox() + QStringLiteral("（") + dialog.text()
        + (except ? QStringLiteral("以外の集計表）") : QStringLiteral("の集計表）"));
    // On a view, its calculation kind is kept; the book's current subtotal mode is passed in
    // either case.
    const LedgerView view = m_shown ? m_window.book().calculationView() : LedgerView::Ledger;
    showView(std::move(r.rows), view, m_window.book().calculationSubtotals(), QStringLiteral("TSerch"), title);
}

void ViewController::allAccountSummary()
{
    if (!plainLedger())
        return;
    LedgerGrid *grid = m_window.grid();
    grid->commitPendingEdit();
    Book &book = m_window.book();
    ViewRowList rows = bookRows();
    // Three or more selected rows are the range; fewer mean every row.
    if (const QItemSelectionModel *selection = grid->selectionModel()) {
        // Finds the selection's top and bottom table rows. For example, selected rows 5 to 9 give
        // top 5 and bottom 9; five rows is at least three, so rows.mid(4, 5) takes table rows 5 to
        // 9, because the list starts at table row 1. Two selected rows give the whole book
        // instead.
        int top = INT_MAX, bottom = 0;
        for (const QModelIndex &i : selection->selectedIndexes()) {
            top = qMin(top, LedgerTableModel::tableRow(i));
            bottom = qMax(bottom, LedgerTableModel::tableRow(i));
        }
        // bottom >= 1 rules out an empty selection, where top would still be INT_MAX.
        if (bottom >= 1 && bottom - top + 1 >= 3)
            rows = rows.mid(top - 1, bottom - top + 1);
    }
    const QString &root = m_window.session().workingRoot;
    // Only the entries the account list offers take part, read from the list named by
    // com().KamokuName under the working root.
    const QList<AccountEntry> accounts = readList(ListKind::Accounts, com().KamokuName, root).offeredAccountEntries();
    AllAccountOptions o;
    o.westernYears = book.pageFlag(PageFlag::EraDates) == u'0';
    o.monthDayOnly = book.pageFlag(PageFlag::MonthDayOnly) == u'1';
    const BalanceFormats formats = BalanceFormats::forPageList(book.pageList());
    o.receiptsDecimals = formats.receipts.decimals;
    o.paymentsDecimals = formats.payments.decimals;
    o.era = EraSettings::fromCom(com());
    QStringList unknown;
    // Messages collected in `unknown` are shown only on refusal, each before the refusal itself.
    ViewResult r = cashbook::allAccountSummary(rows, book.columns(), accounts, o, &unknown);
    if (!r.ok()) {
        for (const QString &message : unknown)
            showMessageBox(message, MsgKind::Information);
        showMessageBox(r.refusal, MsgKind::Information);
        return;
    }
    if (r.rows.isEmpty())
        return; // no account has an amount: the ledger stays
    showView(std::move(r.rows), LedgerView::AllAccountSummary, SubtotalMode::None, QStringLiteral("kamokuAll"),
             m_window.titleBox() + QStringLiteral("（科目集計表）"));
}

void ViewController::sortByAccount(bool bySubAccount)
{
    if (!plainLedger())
        return;
    m_window.grid()->commitPendingEdit();
    Book &book = m_window.book();
    // Sorting by sub-account needs a sub-account column; without one, the command ends silently.
    if (bySubAccount && book.columns().skm() <= 0)
        return;
    // The command stops whenever settleUnsavedChanges returns false.
    if (!m_files.settleUnsavedChanges())
        return;
    ViewResult r = bySubAccount ? cashbook::sortBySubAccount(bookRows(), book.columns())
                                      : cashbook::sortByAccount(bookRows(), book.columns());
    // An empty result leaves the ledger in place and takes no snapshot.
    if (r.rows.isEmpty())
        return;
    showView(std::move(r.rows), LedgerView::AccountSort, bySubAccount ? SubtotalMode::SubAccount : SubtotalMode::Account,
             bySubAccount ? QStringLiteral("hjKamokuSort") : QStringLiteral("KamokuSort"), m_window.titleBox());
}

// The deposit key list of cellListY.ini; the default list while there is
// no readable file (reading a missing one would write it).
QStringList ViewController::depositKeys() const
{
    const Session &session = m_window.session();
    const ColumnSettingsFiles files(session.workingRoot);
    // The file is read only if it exists; otherwise the default list is returned directly.
    if (QFileInfo::exists(files.path(LedgerKind::Deposit))) {
        ColumnLists lists;
        ColumnFileContext ctx;
        ctx.dpiScale = session.dpiScale;
        // Any outcome other than Loaded falls through to the default list.
        if (files.readDeposit(lists, nullptr, ctx).outcome == ColumnReadResult::Outcome::Loaded)
            return lists.codeList;
    }
    // The default key list is a comma-separated string split into keys.
    return kDefaultKeyList.split(u',');
}

// 連結・科目別並べ替え (`sort`) and 連結・科目集計表: the cash book's rows with
// the chosen deposit books' rows after them.
void ViewController::linkedView(bool sort)
{
    if (!plainLedger())
        return;
    m_window.grid()->commitPendingEdit();
    Book &book = m_window.book();
    const QStringList keys = depositKeys();
    // Whether the shown book is the cash book is passed to linkedViewRefusal, together with both
    // key lists, to decide whether the view may be made.
    const bool cashShown = book.kind() == LedgerKind::Cash;
    if (const std::optional<QString> refusal = linkedViewRefusal(cashShown, book.columns().keys(), keys)) {
        showMessageBox(*refusal, MsgKind::Information);
        return;
    }
    // Only the linked sort asks to settle unsaved changes; the linked summary does not.
    if (sort && !m_files.settleUnsavedChanges())
        return;
    const Session &session = m_window.session();
    const BankAccountListRead list = readBankAccountList(session.workingRoot, com().gKouzaCount);
    if (!list.error.isEmpty()) {
        showMessageBox(list.error, MsgKind::Error);
        return;
    }
    QStringList names;
    for (const BankAccount &a : list.accounts)
        names.append(a.yKouzaName);
    LinkedBooksDialog dialog(names, m_window.dialogParent());
    if (runViewDialog(dialog) != QDialog::Accepted)
        return;
    const QStringList chosenNames = dialog.chosen();
    QList<BankAccount> chosen;
    // Chosen accounts keep the bank list's order and are matched by name, so accounts sharing a
    // name are chosen together.
    for (const BankAccount &a : list.accounts) {
        if (chosenNames.contains(a.yKouzaName))
            chosen.append(a);
    }
    LinkedReadContext ctx;
    ctx.workingRoot = session.workingRoot;
    ctx.depositKeys = keys;
    // Number formats start from the defaults for the deposit keys; the properties file then
    // overrides them, and its result is ignored, so the defaults remain if reading fails.
    setDefaultNumberSwitches(ctx.formats, ColumnIndex(keys));
    (void)ColumnSettingsFiles(session.workingRoot).readDepositProperties(ctx.formats, int(keys.size()));
    ctx.era = EraSettings::fromCom(com());
    ctx.shownModes = DateModes::fromPageFlags(book.pageList());
    const LinkedReadResult read = readLinkedBooks(chosen, ctx);
    for (const QString &message : read.messages)
        showMessageBox(message, read.failed ? MsgKind::Error : MsgKind::Warning);
    if (read.failed)
        return;

    const QStringList cashKeys = book.columns().keys();
    if (sort) {
        LinkedRowsOptions options;
        options.banksOnly = dialog.banksOnly();
        // The first account in the bank list, or an empty string when the list is empty.
        options.firstListedAccount = names.value(0);
        ViewResult r = linkedSortByAccount(bookRows(), cashKeys, keys, read.books, options);
        // Nothing sorted: the ledger stays as it is.
        if (r.rows.isEmpty())
            return;
        showView(std::move(r.rows), LedgerView::AccountSort, SubtotalMode::Account, QStringLiteral("KamokuSort"),
                 m_window.titleBox());
        return;
    }
    const QList<AccountEntry> accounts =
        readList(ListKind::Accounts, com().KamokuName, session.workingRoot).offeredAccountEntries();
    AllAccountOptions o;
    o.westernYears = book.pageFlag(PageFlag::EraDates) == u'0';
    o.monthDayOnly = book.pageFlag(PageFlag::MonthDayOnly) == u'1';
    const BalanceFormats formats = BalanceFormats::forPageList(book.pageList());
    o.receiptsDecimals = formats.receipts.decimals;
    o.paymentsDecimals = formats.payments.decimals;
    o.era = ctx.era;
    QStringList unknown;
    ViewResult r = linkedAllAccountSummary(bookRows(), cashKeys, keys, read.books, accounts, o, &unknown);
    if (!r.ok()) {
        for (const QString &message : unknown)
            showMessageBox(message, MsgKind::Information);
        showMessageBox(r.refusal, MsgKind::Information);
        return;
    }
    if (r.rows.isEmpty())
        return; // no row made: the ledger stays
    showView(std::move(r.rows), LedgerView::AllAccountSummary, SubtotalMode::None, QStringLiteral("kamokuAll"),
             m_window.titleBox() + QStringLiteral("（科目集計表）"));
}

void ViewController::sortByColumn()
{
    if (!plainLedger())
        return;
    LedgerGrid *grid = m_window.grid();
    grid->commitPendingEdit();
    Book &book = m_window.book();
    const int column = grid->currentCol();
    if (!columnSortAllowed(book.columns(), column)) {
        // The refusal names the column by its heading in row 0.
        showMessageBox(columnRefusedMessage(book.table().cell(column, 0)), MsgKind::Information);
        return;
    }
    if (!m_files.settleUnsavedChanges())
        return;
    ViewResult r = cashbook::sortByColumn(bookRows(), book.columns(), column);
    if (r.rows.isEmpty())
        return;
    showView(std::move(r.rows), LedgerView::Ledger, SubtotalMode::None, QStringLiteral("ColumSort"), m_window.titleBox());
}

void ViewController::sortByDate()
{
    if (!plainLedger())
        return;
    LedgerGrid *grid = m_window.grid();
    grid->commitPendingEdit();
    Book &book = m_window.book();
    // The table's last row holds the totals, so `last` is its index and data rows run from 1 to
    // last - 1.
    const int last = book.table().rowCount() - 1;
    const int row = grid->currentRow();
    // The cursor must be on a data row. For example, with 12 table rows, last is 11 and rows 1 to
    // 10 are allowed. The default range runs from the cursor row to last - 1.
    if (row < 1 || row >= last) {
        showMessageBox(kDateSortOnLastRowMessage, MsgKind::Information);
        return;
    }
    int top = row, bottom = last - 1;
    QString question = kDateSortFromCursorQuestion;
    if (const QItemSelectionModel *selection = grid->selectionModel()) {
        int t = INT_MAX, b = 0;
        for (const QModelIndex &i : selection->selectedIndexes()) {
            t = qMin(t, LedgerTableModel::tableRow(i));
            b = qMax(b, LedgerTableModel::tableRow(i));
        }
        // A selection spanning at least two rows replaces the range, clamped to the data rows; for
        // example, a selection of rows 0 to 11 with last 11 becomes 1 to 10.
        if (b > t) {
            top = qMax(1, t);
            bottom = qMin(b, last - 1);
            question = dateSortRangeQuestion(top, bottom);
        }
    }
    if (showMessageBox(question, MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel}, MsgButton::OK)
        != msgresult::OK)
        return;
    ViewRowList rows = bookRows();
    // The totals row is taken off before sorting and appended afterwards, so it stays last.
    const QStringList totals = rows.takeLast();
    const DateSortResult r = cashbook::sortByDate(rows, book.columns(), top, bottom);
    // The snapshot is taken with undo not held back and m_shown left false, so 元に戻す restores the
    // unsorted book instead of ending a view.
    book.takeUndoSnapshot(1);
    ViewRowList sorted = r.rows;
    sorted.append(totals);
    book.table().replaceRowsFrom(1, sorted);
    book.renumberRows();
    book.setModified(true);
    showMessages(book.recalculate());
    if (!r.warning.isEmpty())
        showMessageBox(r.warning, MsgKind::Information);
    // The cursor goes to the top of the sorted range, in the current column or column 1.
    grid->setCurrentCell(qMax(1, grid->currentCol()), top);
    grid->setFocus();
}

} // namespace cashbook
