/*
 * Loads the account, description and client lists named by the settings into MasterLists, hands
 * them to EditingController, and opens the pickers, the sub-account lists and the list editors on
 * the current book. Pickers are opened by bound commands or by a double click on the grid
 * viewport. chooseAccount and chooseEntry load the list and set up a ListPickerDialog, and
 * runPicker shows it at its stored place, then stores its geometry and cursor row back. A made
 * pick is counted by finishPick, which reloads all lists; pickAccount or pickDescription then
 * write it into the cursor row and mark the book modified.
 */
#include "lists/gui/ListsController.h"

#include "editing/gui/EditingController.h"
#include "ledger/Book.h"
#include "ledger/LedgerFileRules.h"
#include "ledger/gui/LedgerFileController.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/WindowServices.h"
#include "lists/CodeList.h"
#include "lists/ListLocations.h"
#include "lists/gui/ListEditorWindow.h"
#include "lists/gui/ListPickerDialog.h"
#include "settings/CommonSettings.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QSysInfo>
#include <QTableWidget>

namespace cashbook {

namespace {

void inform(const QString &text)
{
    showMessageBox(text, MsgKind::Information);
}

// The network sharing flag is one character in the common settings; only '1' turns sharing on.
bool networkSharing()
{
    return com().comFlag(ComFlag::NetworkSharing) == u'1';
}

// With network sharing the picker title shows the full path with native separators, otherwise only
// the file name, so "C:/work/list.txt" becomes "list.txt".
QString shownPath(const QString &path)
{
    return networkSharing() ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
}

// Sub-accounts have no path of their own in the settings and fall through to the account list
// path, as Accounts do.
const QString &currentListPath(ListKind kind)
{
    switch (kind) {
    case ListKind::Descriptions:
        return com().TekiyouName;
    case ListKind::Clients:
        return com().ClientPath;
    case ListKind::Accounts:
    case ListKind::SubAccounts:
        break;
    }
    return com().KamokuName;
}

} // namespace

ListsController::ListsController(WindowServices &window, EditingController &editing, LedgerFileController &files,
                                 QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_editing(editing)
    , m_files(files)
{
    // Every book replacement reads all three lists again, so the editing controller never keeps
    // the entries of a previous book.
    connect(&window.book(), &Book::bookReplaced, this, &ListsController::reloadLists);
    // The grid handles presses itself, so the double click is watched on its viewport.
    if (LedgerGrid *grid = window.grid())
        grid->viewport()->installEventFilter(this);
    // The editing controller reads sub-accounts through this loader, which uses the same folder
    // rules as the pickers.
    m_editing.setSubAccountLoader([this](const QString &accountCode) { return loadSubAccounts(accountCode); });
    bindCommands();
}

// The sub-account list of one account, from the sub-account folder.
SubAccountList ListsController::loadSubAccounts(const QString &accountCode) const
{
    SubAccountList out;
    const SubAccountPath file = subAccountFilePath(subAccountFolder(), accountCode);
    // Missing covers both an account code that yields no usable file path and a path that is not
    // an existing file.
    if (!file.ok() || !QFileInfo(file.path).isFile()) {
        out.status = SubAccountList::Status::Missing;
        return out;
    }
    const LoadedList loaded = loadList(ListKind::SubAccounts, file.path);
    // A load message is shown as a warning, but the list still counts as Loaded with whatever rows
    // came back.
    if (!loaded.message.isEmpty())
        showMessageBox(loaded.message, MsgKind::Warning);
    out.status = SubAccountList::Status::Loaded;
    out.rows = loaded.list.offeredAccountEntries();
    return out;
}

void ListsController::bindCommands()
{
    CommandRegistry &c = m_window.commands();
    c.bind(Command::ShowAccountList, [this](const QString &) { pickAccount(); });
    // One command serves both pickers: the control id "showClient" selects the client list, and
    // any other id selects the description list.
    c.bind(Command::ShowDescriptionList, [this](const QString &id) {
        pickDescription(id == QLatin1String("showClient") ? ListKind::Clients : ListKind::Descriptions);
    });
    c.bind(Command::AddToDescriptionList, [this](const QString &id) { addFromLedger(id); });
    c.bind(Command::EditAccountList, [this](const QString &) { editList(ListKind::Accounts); });
    c.bind(Command::EditDescriptionList, [this](const QString &id) {
        // Likewise, "MakeClient" opens the client list editor and any other id opens the
        // description editor.
        editList(id == QLatin1String("MakeClient") ? ListKind::Clients : ListKind::Descriptions);
    });
}

void ListsController::reloadLists()
{
    const QString &root = m_window.session().workingRoot;
    // Quietly: a missing or damaged list is reported when its picker opens.
    for (ListKind kind : {ListKind::Accounts, ListKind::Descriptions, ListKind::Clients})
        (void)m_lists.load(kind, currentListPath(kind), root);
    m_editing.setAccountList(m_lists.list(ListKind::Accounts).offeredAccountEntries());
    QList<DescriptionEntry> descriptions;
    // Each description carries the account name of its row, which the editing controller receives
    // with the code and name.
    for (const ListRow &r : m_lists.list(ListKind::Descriptions).rows())
        descriptions.append({r.code, r.name, r.accountName()});
    m_editing.setDescriptionList(descriptions);
    QList<ClientEntry> clients;
    for (const ListRow &r : m_lists.list(ListKind::Clients).rows())
        clients.append({r.code, r.name});
    m_editing.setClientList(clients);
}

bool ListsController::subAccountsInUse() const
{
    return cashbook::subAccountsInUse(m_window.book().pageList());
}

// The sub-account files: the sub-account folder, else the folder of the
// account list in use, else CashCode.
QString ListsController::subAccountFolder() const
{
    const QString &folder = com().miniKamokuDir;
    // The configured folder is used only when it names an existing directory; an empty or stale
    // setting falls back to the next choice.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    const PickerListPath accounts = pickerListPath(ListKind::Accounts, com().KamokuName, m_window.session().workingRoot);
    if (accounts.found())
        return QFileInfo(accounts.path).absolutePath();
    return QDir(m_window.session().workingRoot).filePath(QStringLiteral("CashCode"));
}

QRect ListsController::defaultPlace(ListKind kind, const QSize &size) const
{
    // dpiScale is in ten-thousandths, with 10000 meaning no scaling, and px rounds to the nearest
    // pixel: with 15000, px(20) is (300000 + 5000) / 10000 = 30.
    const qint64 scale = m_window.session().dpiScale > 0 ? m_window.session().dpiScale : 10000;
    auto px = [scale](int v) { return int((scale * v + 5000) / 10000); };
    const QWidget *main = m_window.dialogParent();
    // Without a main window, the place is worked out against an 800 by 600 frame at the origin.
    const QRect frame = main ? main->frameGeometry() : QRect(0, 0, 800, 600);
    // The client picker sits at the right edge of the primary screen's available area, and the
    // others at the right edge of the main window; each keeps a px(20) gap to that edge.
    if (kind == ListKind::Clients) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        const int right = screen ? screen->availableGeometry().right() : frame.right();
        return QRect(QPoint(right - px(20) - size.width(), px(50)), size);
    }
    // The account picker starts px(20) from the top, and the description and client pickers start
    // px(50) from it.
    const int top = kind == ListKind::Accounts ? px(20) : px(50);
    return QRect(QPoint(frame.right() - px(20) - size.width(), top), size);
}

std::optional<ListPick> ListsController::runPicker(ListPickerDialog &picker, ListKind kind)
{
    ComSettings &c = com();
    const bool accounts = kind == ListKind::Accounts;
    // Accounts keep their own place and size in the settings, while descriptions and clients share
    // one set; these references receive the new geometry after exec.
    int &left = accounts ? c.kmkLeft : c.tekLeft;
    int &top = accounts ? c.kmkTop : c.tekTop;
    int &width = accounts ? c.kmkWidth : c.tekWidth;
    int &height = accounts ? c.kmkHeight : c.tekHeight;
    // A stored size is used only when both sides are positive; otherwise the dialog's own size is
    // used.
    const QSize size = width > 0 && height > 0 ? QSize(width, height) : picker.size();
    QRect place;
    // A stored left and top that are both 0 count as never placed, so the default place is used.
    if (left != 0 || top != 0) {
        // Kept on the screen: the left edge leaves it visible, the top is not above 0.
        const QScreen *screen = QGuiApplication::primaryScreen();
        // The left edge is held at least 40 pixels inside the right of the available area: with a
        // right edge at 1919, a stored left of 2500 becomes 1879.
        const int maxLeft = screen ? screen->availableGeometry().right() - 40 : left;
        place = QRect(QPoint(std::min(left, maxLeft), std::max(top, 0)), size);
    } else {
        place = defaultPlace(kind, size);
    }
    picker.resize(place.size());
    picker.move(place.topLeft());
    m_files.resetAutoSaveCount();
    const int answer = picker.exec();
    const QPoint at = picker.pos();
    // Only a moved left edge marks the settings changed, although top, width and height are stored
    // either way.
    if (at.x() != left)
        c.changed = true;
    left = at.x();
    top = at.y();
    width = picker.width();
    height = picker.height();
    // The cursor row is remembered only while the main list is shown, so a row of a sub-account
    // list never becomes the start row of the account list.
    if (!picker.showsSubAccounts())
        m_cursorRows[int(kind)] = picker.cursorRow();
    // A rejected close yields nothing, even when the dialog holds a pick.
    if (answer != QDialog::Accepted || !picker.pick())
        return std::nullopt;
    return picker.pick();
}

void ListsController::finishPick(ListKind kind, const ListPickerDialog &picker)
{
    // recordPick counts the use of the picked file row and may return messages, each shown
    // separately; the lists are then read again so that the new counts reach the editing
    // controller.
    for (const QString &message : m_lists.recordPick(kind, picker.pickedRowNumber()))
        inform(message);
    reloadLists();
}

std::optional<ListPick> ListsController::chooseAccount(const QString &subAccountsOf)
{
    Book &book = m_window.book();
    // The account list is read from its file each time the picker opens.
    const PickerListPath where = m_lists.load(ListKind::Accounts, com().KamokuName, m_window.session().workingRoot);
    if (!where.found()) {
        inform(where.message);
        return std::nullopt;
    }
    // When the list was found somewhere other than the configured path, the settings' code folder
    // is moved to that list's folder.
    if (where.fellBack)
        com().CodeDir = QFileInfo(where.path).absolutePath();
    const LoadedList &loaded = m_lists.loaded(ListKind::Accounts);
    // A list that could only be read read-only still opens, after its message is shown.
    if (loaded.readOnly)
        inform(pickerReadFailedMessage(ListKind::Accounts, loaded.message));

    ListPickerDialog picker(ListKind::Accounts, m_window.dialogParent());
    picker.setOrderedByUsage(CodeList::ordersByUsage(ListKind::Accounts, book.pageList(), com().ShowList));
    picker.setSubAccounts(subAccountsInUse(), subAccountFolder());
    picker.setList(loaded.list, shownPath(where.path));
    // Under usage order the cursor starts on row 0; otherwise it starts on the row remembered from
    // the last close.
    picker.setCursorRow(picker.isOrderedByUsage() ? 0 : m_cursorRows[int(ListKind::Accounts)]);
    // The account picker's usage tick is stored as a page flag of the book, whereas the other
    // pickers put their tick in the common settings.
    picker.onUsageOrderChanged = [&book](bool on) { book.setPageFlag(PageFlag::PickerByFrequency, on ? u'1' : u'0'); };
    // The code column is as wide as the ledger's account code column.
    const ColumnMap &columns = book.columns();
    LedgerGrid *grid = m_window.grid();
    // The width is copied only when the book has an account code column and the grid gives that
    // column a positive width.
    if (grid && columns.wkc() > 0 && grid->columnWidthAt(columns.wkc()) > 0)
        picker.table()->setColumnWidth(1, grid->columnWidthAt(columns.wkc()));
    // The sub-accounts are opened before exec, so the dialog shows them from the start; the result
    // of the opening is not checked.
    if (!subAccountsOf.isEmpty())
        picker.openSubAccountsOf(subAccountsOf);
    const std::optional<ListPick> pick = runPicker(picker, ListKind::Accounts);
    if (pick)
        finishPick(ListKind::Accounts, picker);
    return pick;
}

std::optional<ListPick> ListsController::chooseEntry(ListKind kind)
{
    Book &book = m_window.book();
    const QString &root = m_window.session().workingRoot;
    // With client names switched off on the page, the client list is still loaded, but no picker
    // opens and no message is shown.
    const bool clientsOff = kind == ListKind::Clients && book.pageFlag(PageFlag::ClientName) == u'0';
    const PickerListPath where = m_lists.load(kind, currentListPath(kind), root);
    if (!clientsOff && !where.found()) {
        inform(where.message);
        return std::nullopt;
    }
    if (clientsOff)
        return std::nullopt;
    // Only a fallback path for the description list is stored, in the book; a client list found
    // elsewhere changes no setting.
    if (where.fellBack && kind == ListKind::Descriptions)
        book.setDescriptionListPath(where.path);
    const LoadedList &loaded = m_lists.loaded(kind);
    if (loaded.readOnly)
        inform(pickerReadFailedMessage(kind, loaded.message));

    ListPickerDialog picker(kind, m_window.dialogParent());
    picker.setOrderedByUsage(CodeList::ordersByUsage(kind, book.pageList(), com().ShowList));
    picker.setList(loaded.list, shownPath(where.path));
    picker.setCursorRow(picker.isOrderedByUsage() ? 0 : m_cursorRows[int(kind)]);
    picker.onUsageOrderChanged = [](bool on) {
        com().setShowFlag(ShowFlag::PickersByUsage, on ? u'1' : u'0');
        com().changed = true;
    };
    const std::optional<ListPick> pick = runPicker(picker, kind);
    if (pick)
        finishPick(kind, picker);
    return pick;
}

void ListsController::pickAccount()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    const ColumnMap &columns = book.columns();
    const int col = grid ? grid->currentCol() : -1;
    const int row = grid ? grid->currentRow() : -1;
    // A grid without a current cell gives -1, which never counts as a sub-account cell.
    const bool onSubAccountCell = col > 0 && (col == columns.skc() || col == columns.skm());
    // The account code of the cursor row decides which sub-account file opens; a row of 0 or below
    // gives an empty code.
    const QString rowAccountCode = row > 0 ? book.table().cell(columns.wkc(), row) : QString();
    if (onSubAccountCell) {
        const SubAccountPath where = subAccountFilePath(subAccountFolder(), rowAccountCode);
        if (!where.ok() || !QFileInfo(where.path).isFile()) {
            // The message names the account from the row's account name column and uses the text
            // at row 0 of the sub-account name column.
            inform(subAccountMissingMessage(book.table().cell(columns.wkm(), row), book.table().cell(columns.skm(), 0)));
            return;
        }
    }
    // Off a sub-account cell, the account list opens at its top level.
    const std::optional<ListPick> pick = chooseAccount(onSubAccountCell ? rowAccountCode : QString());
    // chooseAccount has already counted the pick's use, even when there is no ledger row to write
    // it to.
    if (!pick || row < 1)
        return;
    writeAccountPick(book.table(), columns, row, *pick, subAccountsInUse());
    book.setModified(true);
    if (grid)
        grid->updateCell();
}

void ListsController::pickDescription(ListKind kind)
{
    const std::optional<ListPick> pick = chooseEntry(kind);
    if (!pick)
        return;
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    const int row = grid ? grid->currentRow() : -1;
    // A pick made with no data row under the cursor (row below 1) is counted but written nowhere.
    if (row < 1)
        return;
    if (kind == ListKind::Clients)
        writeClientPick(book.table(), book.columns(), row, *pick);
    else // the description's implied account, from the account list just read again
        writeDescriptionPick(book.table(), book.columns(), row, *pick, m_lists.list(ListKind::Accounts));
    book.setModified(true);
    if (grid)
        grid->updateCell();
}

bool ListsController::eventFilter(QObject *watched, QEvent *event)
{
    // Only left double clicks on the grid's viewport are considered; anything else goes on to the
    // default handling.
    if (event->type() == QEvent::MouseButtonDblClick && m_window.grid() && watched == m_window.grid()->viewport()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Returning true consumes the double click, so the grid never receives it.
        if (mouse->button() == Qt::LeftButton && onGridDoubleClicked(mouse->position().toPoint()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool ListsController::onGridDoubleClicked(const QPoint &at)
{
    // Any flag value other than '0' leaves the double click to the grid.
    if (com().comFlag(ComFlag::PickerOpening) != u'0')
        return false;
    LedgerGrid *grid = m_window.grid();
    const QModelIndex index = grid->indexAt(at);
    const int col = LedgerTableModel::tableColumn(index);
    const int row = LedgerTableModel::tableRow(index);
    // Row 0, column 0 and an invalid index never open a picker.
    if (!index.isValid() || col < 1 || row < 1)
        return false;
    const QStringList &keys = m_window.book().columns().keys();
    if (col >= keys.size())
        return false;
    // The column's key decides which picker opens; keys without a picker leave the click to the
    // grid.
    const std::optional<ListKind> kind = pickerForColumnKey(keys.at(col));
    if (!kind)
        return false;
    // The cursor is moved to the clicked cell first, because pickAccount and pickDescription read
    // the cursor to find the target row and to tell whether it is a sub-account cell.
    grid->setCurrentCell(col, row);
    if (*kind == ListKind::Accounts)
        pickAccount();
    else
        pickDescription(*kind);
    return true;
}

void ListsController::addFromLedger(const QString &controlId)
{
    Book &book = m_window.book();
    const ColumnMap &columns = book.columns();
    // Only the control id "AddClient" adds to the client list; every other id adds to the
    // description list.
    const bool client = controlId == QLatin1String("AddClient");
    const ListKind kind = client ? ListKind::Clients : ListKind::Descriptions;
    // Adding a client needs a client name column in the book.
    if (client && !columns.has(key::wcn))
        return;
    LedgerGrid *grid = m_window.grid();
    if (!grid)
        return;
    const int col = grid->currentCol();
    const int row = grid->currentRow();
    // The cursor must be on the description column or the client name column of a data row.
    if (row < 1 || col < 1 || (col != columns.wtn() && col != columns.wcn()))
        return;
    // The text comes from the chosen list's column, not from the cursor column: with the cursor on
    // the description column and "AddClient", the whole client name cell of the row is used.
    const int textCol = client ? columns.wcn() : columns.wtn();
    // The selected part of the cell being edited, else the whole cell.
    QString text;
    // A selection is looked for only when the cursor is on that same column.
    if (col == textCol) {
        // Standard editing: the in-place editor has the focus.
        if (auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget()); line && grid->isAncestorOf(line))
            text = line->selectedText();
        // If the in-place editor gave nothing, the grid's own editor selection is tried.
        if (text.isEmpty() && grid->editor().hasSelection())
            text = grid->editor().selectedText();
    }
    if (text.isEmpty())
        text = book.table().cell(textCol, row);
    if (text.isEmpty()) {
        inform(kAddEmptyMessage);
        return;
    }
    // Nothing is added unless the user confirms with OK.
    if (showMessageBox(addToListQuestion(text, kind), MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel},
                       MsgButton::OK)
        != msgresult::OK)
        return;
    // The current list is loaded again before adding; if it cannot be found, the call stops with
    // its message.
    const PickerListPath where = m_lists.load(kind, currentListPath(kind), m_window.session().workingRoot);
    if (!where.found()) {
        inform(where.message);
        return;
    }
    const MasterLists::AddResult added =
        m_lists.add(kind, text, client ? QString() : book.table().cell(columns.wkm(), row));
    if (!added.message.isEmpty())
        inform(added.message);
    reloadLists();
}

void ListsController::editList(ListKind kind)
{
    Book &book = m_window.book();
    CommandRegistry &commands = m_window.commands();
    auto ticked = [&commands](const char *id) {
        const QAction *a = commands.action(QLatin1String(id));
        return a && a->isChecked();
    };
    const QAction *ledgerShown = commands.action(QStringLiteral("Undo4"));
    ListEditorEntry entry;
    entry.depositShown = book.kind() == LedgerKind::Deposit;
    // Any of these conditions makes the entry a copy-or-view case: the cash book or the deposit
    // path is a backup or an old copy, the KamokuSort or ColumSort action is ticked, or the Undo4
    // action exists and is unticked.
    entry.copyOrView = isBackupOrOldCopy(book.path(), LedgerKind::Cash)
                       || isBackupOrOldCopy(com().BankPathName, LedgerKind::Deposit) || ticked("KamokuSort")
                       || ticked("ColumSort") || (ledgerShown && !ledgerShown->isChecked());
    entry.ledgerModified = book.isModified();
    // Under network sharing, only the computer whose host name equals the configured server name
    // counts as administrator.
    entry.notAdministrator = networkSharing() && QSysInfo::machineHostName() != com().svrCompName;
    const EditedList edited = kind == ListKind::Accounts       ? EditedList::Accounts
                              : kind == ListKind::Descriptions ? EditedList::Descriptions
                                                               : EditedList::Clients;
    // A refusal ends the call before any list is loaded for the editor.
    if (const std::optional<QString> refusal = listEditorRefusal(edited, entry)) {
        inform(*refusal);
        return;
    }
    const QString &root = m_window.session().workingRoot;
    (void)m_lists.load(ListKind::Accounts, com().KamokuName, root);

    ListEditorSetup setup;
    setup.kind = kind;
    setup.root = root;
    setup.titleBox = m_window.titleBox();
    setup.networkSharing = networkSharing();
    setup.userChoosesFolder = com().comFlag(ComFlag::ChooseSaveFolder) == u'1';
    setup.subAccountsInUse = subAccountsInUse();
    setup.clientNamesOn = book.pageFlag(PageFlag::ClientName) != u'0';
    setup.doubleClickOpensPickers = com().comFlag(ComFlag::PickerOpening) == u'0';
    setup.ownInputMode = book.pageFlag(PageFlag::StandardEditing) == u'0';
    setup.selectAllOnEntry = book.pageFlag(PageFlag::SelectAllOnEnter) != u'0';
    setup.accounts = m_lists.list(ListKind::Accounts);
    setup.listSaved = [this] { reloadLists(); };
    setup.printList = m_listPrinter;
    // Using an edited list stores its path in the book for accounts and descriptions, then saves
    // the ledger silently; a client list changes no book path and nothing is saved.
    setup.useList = [this](ListKind used, const QString &path) {
        Book &b = m_window.book();
        if (used == ListKind::Accounts)
            b.setAccountListPath(path);
        else if (used == ListKind::Descriptions)
            b.setDescriptionListPath(path);
        if (used != ListKind::Clients)
            (void)m_files.saveLedger(LedgerFileController::SaveMode::Silent);
        reloadLists();
    };
    // The editor picks an account through the full account picker, which also counts the account's
    // use; only the name is handed back.
    setup.pickAccount = [this]() -> std::optional<QString> {
        const std::optional<ListPick> pick = chooseAccount();
        if (!pick)
            return std::nullopt;
        return pick->name;
    };
    const QString menuId = kind == ListKind::Accounts       ? QStringLiteral("MakeKamoku")
                           : kind == ListKind::Descriptions ? QStringLiteral("MakeTekiyou")
                                                            : QStringLiteral("MakeClient");
    QAction *item = commands.action(menuId);
    // For descriptions and clients, the menu item is shown ticked while the editor is open, then
    // returned to unchecked and uncheckable afterwards.
    if (item && kind != ListKind::Accounts) {
        item->setCheckable(true);
        item->setChecked(true);
    }
    {
        // The enclosing block ends the editor's life before the menu item is unticked and the
        // lists are reloaded.
        ListEditorWindow editor(setup, m_window.dialogParent());
        editor.exec();
    }
    if (item && kind != ListKind::Accounts) {
        item->setChecked(false);
        item->setCheckable(false);
    }
    // The lists are reloaded after every editor session, whether or not anything was saved.
    reloadLists();
}

} // namespace cashbook
