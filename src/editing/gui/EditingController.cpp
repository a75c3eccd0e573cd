/*
 * Wires the ledger grid's signals and the window's command registry to the book's editing rules.
 * Commits, Enter, Shift+Enter, Tab and arrow keys come from the grid into handlers that run code
 * lookups, date commits, the quantity formula and column rules on the book's table, then mark the
 * book modified and recalculate balances, showing any messages in message boxes. m_enterMove
 * decides where Enter and Tab send the cursor, and m_calendarPick keeps the last day picked in the
 * calendar. The account, description and client lists are set from outside and read by the lookups
 * and the dividend commands. Commands are bound once during construction, and the dividend
 * controls are refreshed when the book is replaced, its page changes or command availability is
 * refreshed.
 */
#include "editing/gui/EditingController.h"

#include "calendar/CalendarPick.h"
#include "editing/CellCommit.h"
#include "editing/PageIndicator.h"
#include "editing/AccountLookup.h"
#include "ledger/Book.h"
#include "ledger/DateColumn.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/WindowServices.h"
#include "settings/CommonSettings.h"
#include "settings/DpiScale.h"
#include "settings/Session.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>

namespace cashbook {

namespace {

// Maps a control id to a move by its prefix, so a menu id and its "Btn" twin give the same move:
// "EnterDownBtn" gives Down. Any id that starts with neither prefix, including "EnterRight", gives
// Right.
EditingController::EnterMove enterMoveOf(const QString &controlId)
{
    if (controlId.startsWith(QLatin1String("EnterDown")))
        return EditingController::EnterMove::Down;
    if (controlId.startsWith(QLatin1String("EnterStop")))
        return EditingController::EnterMove::Stop;
    return EditingController::EnterMove::Right;
}

} // namespace

EditingController::EditingController(WindowServices &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    LedgerGrid *grid = window.grid();
    connect(grid, &LedgerGrid::cellCommitted, this, &EditingController::onCellCommitted);
    connect(grid, &LedgerGrid::enterPressed, this, &EditingController::onEnterPressed);
    connect(grid, &LedgerGrid::shiftEnterPressed, this, &EditingController::onShiftEnterPressed);
    // Only the row matters to the page label, so the column argument is ignored.
    connect(grid, &LedgerGrid::currentCellChanged, this, [this](int, int row) { showPageOfRow(row); });
    // The handler's return value tells the grid whether the key was consumed; false leaves the key
    // to the grid's own handling.
    grid->setCursorKeyHandler([this](int key, Qt::KeyboardModifiers modifiers) { return onCursorKey(key, modifiers); });
    connect(grid, &LedgerGrid::insertModeChanged, this, [this](bool insert) {
        m_window.insertIndicator()->setText(insert ? QStringLiteral("挿入") : QStringLiteral("上書"));
    });
    // The dividend tick and button are refreshed from three sources: a replaced book, a changed
    // page and every availability refresh.
    connect(&window.book(), &Book::bookReplaced, this, &EditingController::showDividendControls);
    connect(&window.book(), &Book::pageChanged, this, &EditingController::showDividendControls);
    window.commands().addAvailabilityRefresher([this] { showDividendControls(); });
    // The box is set from the settings at start and by the user.
    if (auto *box = qobject_cast<QComboBox *>(window.commands().control(QStringLiteral("GridStyleBox"))))
        connect(box, &QComboBox::currentIndexChanged, this, [this](int index) {
            // An index of -1 comes from a cleared box and is skipped; qBound maps any index above
            // 2 to the last style, so 5 draws as style 2.
            if (index >= 0)
                m_window.grid()->setDrawingStyle(GridDrawingStyle(qBound(0, index, 2)));
        });
    // Commands are bound before the first refresh so that the controls show the opened book's
    // state from the start.
    bindCommands();
    showDividendControls();
}

// Each command passes the id of the control that fired it. Commands that share a handler, such as
// the two column toggles or the two settings toggles, are told apart by that id.
void EditingController::bindCommands()
{
    CommandRegistry &c = m_window.commands();
    c.bind(Command::EnterMove, [this](const QString &id) { chooseEnterMove(id); });
    c.bind(Command::ToggleMarkColumn, [this](const QString &id) { toggleColumn(id); });
    c.bind(Command::ToggleYearCodeColumn, [this](const QString &id) { toggleColumn(id); });
    c.bind(Command::ToggleCursorPerAccount, [this](const QString &id) { toggleSetting(id); });
    c.bind(Command::ToggleFullDepositDates, [this](const QString &id) { toggleSetting(id); });
    c.bind(Command::RebuildYearCodes, [this](const QString &) { rebuildYearCodes(); });
    c.bind(Command::JumpToFirstRow, [this](const QString &) { jumpToRow(1); });
    // The last row index is rowCount minus 1; when that is below 1, jumpToRow does nothing.
    c.bind(Command::JumpToLastRow, [this](const QString &) { jumpToRow(m_window.book().table().rowCount() - 1); });
    c.bind(Command::SelectGridStyle, [this](const QString &) { selectGridStyle(); });
    c.bind(Command::ToggleDividends, [this](const QString &) { toggleDividends(); });
    c.bind(Command::DividendTax, [this](const QString &) { insertDividendTax(); });
    c.bind(Command::FillAccountCodes, [this](const QString &) { fillAccountCodes(); });
    // The year box's edited text is rewritten by yearBoxOnExit as soon as the edit ends.
    c.bind(Command::YearBoxEdited, [this](const QString &) {
        m_window.yearBox()->setEditText(yearBoxOnExit(m_window.yearBox()->currentText()));
    });
}

// 先頭行へジャンプ / 最終行へジャンプ: the cursor keeps its column.
void EditingController::jumpToRow(int row)
{
    LedgerGrid *grid = m_window.grid();
    // Rows below 1 are not ledger rows: a table whose last index is 0 gives no jump.
    if (row < 1)
        return;
    // When there is no current column (a value below 1), the cursor lands in column 1.
    grid->setCurrentCell(qMax(1, grid->currentCol()), row);
    grid->setFocus();
}

// The grid style box: 0 classic, 1 themed, 2 gradient, kept in the settings.
void EditingController::selectGridStyle()
{
    // The box is looked up by control id on each call; if it is missing or has no selection,
    // nothing is stored.
    auto *box = qobject_cast<QComboBox *>(m_window.commands().control(QStringLiteral("GridStyleBox")));
    if (!box || box->currentIndex() < 0)
        return;
    // The style is stored as one digit character, so index 2 is stored as '2'.
    com().setComFlag(ComFlag::GridStyle, QChar(u'0' + box->currentIndex()));
    com().changed = true;
    // The box is narrowed to fit its current text, plus 40 pixels scaled by the session's DPI.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(box->currentText())
                       + scaledPixels(m_window.session().dpiScale, 40));
    m_window.grid()->setFocus();
}

// "Page:" with the printed page of the cursor row.
void EditingController::showPageOfRow(int row)
{
    auto *label = qobject_cast<QLabel *>(m_window.commands().control(QStringLiteral("PageText")));
    if (!label)
        return;
    // The page is derived from the row and the rows per printed page of the current page's layout.
    label->setText(pageIndicatorText(row, rowsPerPrintedPage(m_window.book().page())));
    // The label is resized to its text plus a margin of 10 scaled pixels.
    label->setFixedWidth(label->fontMetrics().horizontalAdvance(label->text())
                         + scaledPixels(m_window.session().dpiScale, 10));
}

// 株式配当金を管理する: page flag 33; switching it on needs a securities
// account in the account list.
void EditingController::toggleDividends()
{
    Book &book = m_window.book();
    // Turning the flag off is always allowed. Turning it on needs at least one securities account
    // in m_accounts, otherwise only the warning appears.
    if (book.pageFlag(PageFlag::Dividends) == u'1')
        book.setPageFlag(PageFlag::Dividends, u'0');
    else if (hasSecuritiesAccount(m_accounts))
        book.setPageFlag(PageFlag::Dividends, u'1');
    else
        showMessageBox(kNoSecuritiesAccountMessage, MsgKind::Warning);
    book.setModified(true);
    showDividendControls();
}

// The menu tick and the 配当税 button follow page flag 33; a deposit book
// has no dividend rows.
void EditingController::showDividendControls()
{
    const Book &book = m_window.book();
    // In a deposit book the menu item stays ticked according to the flag but is disabled, and the
    // tax button is hidden.
    const bool deposit = book.kind() == LedgerKind::Deposit;
    const bool on = book.pageFlag(PageFlag::Dividends) == u'1';
    CommandRegistry &commands = m_window.commands();
    if (QAction *menu = commands.action(QStringLiteral("kubHaitou"))) {
        menu->setChecked(on);
        menu->setEnabled(!deposit);
    }
    commands.setControlVisible(QStringLiteral("ZeiButton"), on && !deposit);
}

// 配当税: the tax rows of the dividend receipts, then the balances.
void EditingController::insertDividendTax()
{
    // OK is the default button; any other answer leaves the book untouched.
    if (showMessageBox(QStringLiteral("カーソル位置から配当金の税金を自動挿入します。"), MsgKind::Confirmation,
                       {MsgButton::OK, MsgButton::Cancel}, MsgButton::OK)
        != msgresult::OK)
        return;
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    // The pending cell edit is written first, so the insertion reads what was typed in the cursor
    // cell.
    grid->commitPendingEdit();
    const int col = grid->currentCol(), row = grid->currentRow();
    // The row count is compared afterwards so that rowCountChanged is emitted only when rows were
    // actually added.
    const int rowsBefore = book.table().rowCount();
    // The snapshot is taken before any row changes, so one undo takes back the whole insertion.
    book.takeUndoSnapshot(1);
    // The two tax rates come from the common settings; the column format passed in shapes the
    // amounts that are written.
    const DividendTaxOutcome outcome =
        insertDividendTaxRows(book.table(), book.columns(), m_accounts, com().kabuSzei, com().kabuJzei,
                              grid->columnFormats().column(book.columns().wsk()));
    if (outcome.writtenRows > 0)
        book.setModified(true);
    if (book.table().rowCount() != rowsBefore)
        Q_EMIT book.rowCountChanged(book.table().rowCount());
    // The cursor goes back to its cell, with its row clamped to the last row in case the table
    // changed length.
    if (row >= 1)
        grid->setCurrentCell(qMax(1, col), qMin(row, book.table().rowCount() - 1));
    recalculate(grid->currentRow());
    grid->setFocus();
    // The warnings come only after the balances are recalculated and focus is back on the grid.
    if (outcome.rowLimit)
        showMessageBox(kRowLimitMessage, MsgKind::Warning);
    if (outcome.askToCheck)
        showMessageBox(kDividendCheckMessage, MsgKind::Warning);
}

DateContext EditingController::dateContext() const
{
    // WindowServices hands out the book only through a non-const accessor, so the const method
    // casts it away.
    const Book &book = const_cast<WindowServices &>(m_window).book();
    DateContext ctx;
    ctx.modes = DateModes::fromPageFlags(book.pageList());
    ctx.era = EraSettings::fromCom(com());
    const QDate picked = pickerDate();
    // The picker day is the picked calendar day, or today when no day has been picked.
    ctx.picker = PickerDate{picked.year(), picked.month(), picked.day()};
    return ctx;
}

QDate EditingController::pickerDate() const
{
    // m_calendarPick stays invalid until a calendar day is committed, so today is used until then.
    return m_calendarPick.isValid() ? m_calendarPick : m_window.session().todayOrNow();
}

void EditingController::commitCalendarPick(int row, const QDate &date)
{
    Book &book = m_window.book();
    // Rows outside 1..rowCount-1 and invalid dates are ignored without a message.
    if (row < 1 || row >= book.table().rowCount() || !date.isValid())
        return;
    // The pick is stored before the context is built, so the context's picker day is the day just
    // picked.
    m_calendarPick = date;
    const DateContext ctx = dateContext();
    const CalendarPick pick = calendarPick(date, ctx.modes.era, ctx.era);
    QComboBox *yearBox = m_window.yearBox();
    QComboBox *eraBox = m_window.eraBox();
    // The current year and era boxes go into the commit, which reads them and returns their new
    // values.
    YearEraBoxes boxes{yearBox->currentText(), eraBoxFromText(eraBox->currentText())};
    const DateCommit commit = book.commitCalendarPick(row, pick.typedText, pick.yearCode, boxes, ctx);
    // A commit that is not accepted leaves the boxes, the modified flag and the balances
    // untouched.
    if (commit.status != DateStatus::Accepted) {
        if (commit.showMessage)
            showMessageBox(commit.message, MsgKind::Warning);
        return;
    }
    yearBox->setEditText(commit.boxes.yearBox);
    // An era of Empty leaves the era box showing what it had.
    if (commit.boxes.eraBox != EraBox::Empty)
        eraBox->setCurrentText(eraBoxText(commit.boxes.eraBox));
    book.setModified(true);
    recalculate(row);
    m_window.grid()->updateCell();
}

// The book's recalculation starts at the cursor row. Each of its notes is shown as a warning, and
// a failure is shown afterwards as an error.
void EditingController::recalculate(int cursorRow)
{
    const CalculationResult result = m_window.book().recalculate(cursorRow);
    for (const QString &message : result.messages)
        showMessageBox(message, MsgKind::Warning);
    if (result.failed)
        showMessageBox(result.failureMessage, MsgKind::Error);
}

// A changed cell was left or committed: the column's rule runs, the ledger
// is modified and the balances follow. A date keeps its text until Enter
// commits it.
void EditingController::onCellCommitted(int col, int row)
{
    // Commits outside ledger rows (row below 1) change nothing.
    if (row < 1)
        return;
    applyRowRules(col, row);
    m_window.book().setModified(true);
    recalculate(row);
}

// The rules of a committed cell by its column key.
void EditingController::applyRowRules(int col, int row)
{
    Book &book = m_window.book();
    LedgerTable &table = book.table();
    const ColumnMap &cols = book.columns();
    const GridColumnFormats &formats = m_window.grid()->columnFormats();
    // keys().value gives an empty key for a column outside the map, so no key-based rule applies
    // to it.
    const QString key = cols.keys().value(col);
    // In standard input mode, some keys empty the committed cell, as decided by
    // standardModeEmptiesCell from the key and the cell text.
    if (m_window.grid()->inputMode() == GridInputMode::StandardMode && standardModeEmptiesCell(key, table.cell(col, row)))
        table.setCell(col, row, QString());
    // The cell in this column is rewritten from its own text and the mark column of the same row,
    // using its column format.
    if (col == cols.wsz())
        table.setCell(col, row, taxIncludedFlagText(table.cell(col, row), table.cell(cols.wmk(), row), formats.column(col)));
    // This rule runs only for the first ledger row, in column cols.wnk(); its return value is not
    // used.
    if (row == 1 && col == cols.wnk())
        (void)carryTypedReceiptsToBalance(table, cols, formats.column(cols.wzk()));
}

// 数量計算: with page flag 19 on, or in the unit price or quantity column.
void EditingController::runQuantityFormula(int row)
{
    Book &book = m_window.book();
    const QuantityOutcome outcome = applyQuantityFormula(book.table(), book.columns(), row, com().multiMark,
                                                         com().calcOutput, m_window.grid()->columnFormats());
    // Refused shows the outcome's message; Written marks the book and recalculates from this row;
    // any other status changes nothing.
    if (outcome.status == QuantityOutcome::Status::Refused) {
        showMessageBox(outcome.message, MsgKind::Warning);
    } else if (outcome.status == QuantityOutcome::Status::Written) {
        book.setModified(true);
        recalculate(row);
    }
}

// The code lookups of Enter: account and sub-account codes and numbers,
// description and client codes.
void EditingController::lookUpCodes(int col, int row)
{
    Book &book = m_window.book();
    const ColumnMap &cols = book.columns();
    // Rows and columns below 1 are outside the ledger, so no lookup runs.
    if (row < 1 || col < 1)
        return;
    LookupOutcome found = LookupOutcome::Nothing;
    QString message;
    // Only one lookup runs, chosen by the column; in any other column the outcome stays Nothing.
    if (col == cols.wkc() || col == cols.wkm()) {
        found = lookUpAccount(book.table(), cols, col, row, m_accounts);
    } else if (col == cols.skc() || col == cols.skm()) {
        const SubAccountLookup sub = lookUpSubAccount(book.table(), cols, col, row, m_loadSubAccounts);
        found = sub.outcome;
        message = sub.message;
    } else if (col == cols.wtc()) {
        found = lookUpDescription(book.table(), cols, row, m_descriptions, m_accounts);
    } else if (col == cols.wcc()) {
        found = lookUpClient(book.table(), cols, row, m_clients);
    }
    // The generic "not found" message is used only when the sub-account lookup did not supply its
    // own message.
    if (found == LookupOutcome::NotFound && message.isEmpty())
        message = kCodeNotFoundMessage;
    if (!message.isEmpty())
        showMessageBox(message, MsgKind::Warning);
    // Every outcome except Nothing marks the book modified, NotFound included.
    if (found != LookupOutcome::Nothing)
        book.setModified(true);
}

// Shift+Enter picks a description by its number in the description cell;
// nothing else of Enter runs.
void EditingController::onShiftEnterPressed(int col, int row)
{
    Book &book = m_window.book();
    // Shift+Enter works only in column cols.wtn(); in any other column it does nothing.
    if (row < 1 || col < 1 || col != book.columns().wtn())
        return;
    if (lookUpDescriptionByNumber(book.table(), book.columns(), row, m_descriptions, m_accounts)
        == LookupOutcome::Filled)
        book.setModified(true);
}

// 科目コード自動入力: every row's account code from its account title.
void EditingController::fillAccountCodes()
{
    Book &book = m_window.book();
    // A value below 1 means the ledger has no account-code column, so nothing can be filled.
    if (book.columns().wkc() < 1) {
        showMessageBox(kNoAccountCodeColumnMessage, MsgKind::Warning);
        return;
    }
    if (showMessageBox(kFillAccountCodesQuestion, MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel},
                       MsgButton::OK)
        != msgresult::OK)
        return;
    // The pending edit is written only after the user confirms, so a cancel leaves it still being
    // edited.
    m_window.grid()->commitPendingEdit();
    (void)fillAccountCodesFromTitles(book.table(), book.columns(), m_accounts);
    book.setModified(true);
}

void EditingController::onEnterPressed(int col, int row)
{
    // The interceptor sees Enter first; when it returns true, no lookup, date commit, formula or
    // move runs.
    if (m_enterInterceptor && m_enterInterceptor(col, row))
        return;
    Book &book = m_window.book();
    // The code lookups run on every Enter; lookUpCodes itself decides by column whether anything
    // applies.
    lookUpCodes(col, row);
    if (row >= 1 && col == book.columns().wmd() && !book.table().cell(col, row).isEmpty()) {
        // The book is marked modified and recalculated even when the date is refused.
        const bool accepted = commitDateCell(row);
        book.setModified(true);
        recalculate(row);
        // A refused date is typed again where it stands: the next keys must
        // not land in the account column.
        if (!accepted) {
            m_window.grid()->setCurrentCell(col, row);
            return;
        }
    }
    // The quantity formula runs on every column when the page flag is '1'; otherwise it runs only
    // in columns cols.wte() and cols.wsr().
    if (row >= 1 && (book.pageFlag(PageFlag::QuantityTimesPrice) == u'1' || col == book.columns().wte()
                     || col == book.columns().wsr()))
        runQuantityFormula(row);
    moveAfterEnter(col, row);
}

bool EditingController::commitDateCell(int row)
{
    QComboBox *yearBox = m_window.yearBox();
    QComboBox *eraBox = m_window.eraBox();
    YearEraBoxes boxes{yearBox->currentText(), eraBoxFromText(eraBox->currentText())};
    const DateCommit commit = m_window.book().commitDate(row, boxes, dateContext(), datekey::Enter);
    // A refusal shows its message only when the commit asks for one.
    if (commit.status == DateStatus::Refused && commit.showMessage)
        showMessageBox(commit.message, MsgKind::Warning);
    // The year and era boxes change only when the date is accepted.
    if (commit.status == DateStatus::Accepted) {
        yearBox->setEditText(commit.boxes.yearBox);
        if (commit.boxes.eraBox != EraBox::Empty)
            eraBox->setCurrentText(eraBoxText(commit.boxes.eraBox));
    }
    // Any status other than Refused counts as success, so the cursor goes on moving after it.
    return commit.status != DateStatus::Refused;
}

// Collects everything the cursor-move rules read into one value: position, table size, hidden
// columns and the per-account setting.
CursorPlace EditingController::cursorPlace(int col, int row) const
{
    // The accessors of WindowServices are non-const, so this const method casts the reference.
    const Book &book = const_cast<WindowServices &>(m_window).book();
    LedgerGrid *grid = const_cast<WindowServices &>(m_window).grid();
    CursorPlace at;
    at.col = col;
    at.row = row;
    at.columnCount = book.table().columnCount();
    at.rowCount = book.table().rowCount();
    // The lambda keeps the grid pointer and maps table columns to model columns, so it must not be
    // called after the grid is gone.
    at.hidden = [grid](int c) { return grid->isColumnHidden(LedgerTableModel::toModelColumn(c)); };
    at.cursorPerAccount = com().comFlag(ComFlag::CursorPerAccount) == u'1';
    // The cursor-per-account setting works from the text in this row's cols.wkm() cell.
    at.accountName = book.table().cell(book.columns().wkm(), row);
    return at;
}

// Adds the row the move asks for (refused at the row limit: the cursor then
// stays) and sets the cursor.
bool EditingController::moveCursor(const CursorMove &move)
{
    Book &book = m_window.book();
    // The new row goes before the last row of the table, so the row count grows by one before the
    // cursor is placed.
    if (move.addRow) {
        const Result added = addRowBeforeLast(book.table());
        if (added.failed()) {
            showMessageBox(added.message(), added.kind());
            return false;
        }
        book.setModified(true);
        Q_EMIT book.rowCountChanged(book.table().rowCount());
    }
    // The target row is clamped to the last index, so a move past the end stops on the last row.
    m_window.grid()->setCurrentCell(move.col, qMin(move.row, book.table().rowCount() - 1));
    return true;
}

// Enter moves to the next input cell, one row down, or stays.
void EditingController::moveAfterEnter(int col, int row)
{
    // Enter outside the ledger cells (row or column below 1) does not move the cursor.
    if (row < 1 || col < 1)
        return;
    switch (m_enterMove) {
    case EnterMove::Right:
        (void)moveCursor(nextInputCell(m_window.book().columns(), cursorPlace(col, row)));
        break;
    case EnterMove::Down:
        (void)moveCursor(cellBelowAfterEnter(cursorPlace(col, row)));
        break;
    case EnterMove::Stop:
        // Stop leaves the cursor on the cell where Enter was pressed.
        break;
    }
}

// Tab and the right arrow go on as Enter moving right does; the left arrow
// goes back over the balance; the down arrow on the last row adds a row.
bool EditingController::onCursorKey(int key, Qt::KeyboardModifiers modifiers)
{
    LedgerGrid *grid = m_window.grid();
    // Keys with Ctrl or Alt are always left to the grid.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool shift = modifiers & Qt::ShiftModifier;
    // Shift is let through only with Down, and Down then hands it to the grid as well. So
    // Shift+Down writes the pending edit and is then handled by the grid.
    if (shift && key != Qt::Key_Down)
        return false;
    // The pending edit is written before the cursor is read, so the formula and the moves see the
    // typed text.
    grid->commitPendingEdit();
    const int col = grid->currentCol(), row = grid->currentRow();
    if (col < 1 || row < 1)
        return false;
    Book &book = m_window.book();
    switch (key) {
    case Qt::Key_Tab:
        // Tab, like Enter, gives the interceptor the first chance at the key.
        if (m_enterInterceptor && m_enterInterceptor(col, row))
            return true;
        if (book.pageFlag(PageFlag::QuantityTimesPrice) == u'1' || col == book.columns().wte() || col == book.columns().wsr())
            runQuantityFormula(row);
        // Tab moves as Enter does, then one column on.
        if (m_enterMove == EnterMove::Right)
            (void)moveCursor(nextInputCell(book.columns(), cursorPlace(col, row)));
        else
            (void)moveCursor(tabAfterEnterMove(cursorPlace(col, row), m_enterMove == EnterMove::Down));
        return true;
    case Qt::Key_Right:
        (void)moveCursor(nextInputCell(book.columns(), cursorPlace(col, row)));
        return true;
    case Qt::Key_Left:
        (void)moveCursor(previousInputCell(book.columns(), cursorPlace(col, row)));
        return true;
    case Qt::Key_Down:
        // Down is consumed only on the last row, where the move adds a row; on any other row the
        // grid moves the cursor itself.
        if (shift || row < book.table().rowCount() - 1)
            return false;
        (void)moveCursor(cellBelowAfterEnter(cursorPlace(col, row)));
        return true;
    default:
        return false;
    }
}

void EditingController::chooseEnterMove(const QString &controlId)
{
    m_enterMove = enterMoveOf(controlId);
    CommandRegistry &commands = m_window.commands();
    // Each move has a menu item and a "Btn" button; all six ticks are set again, so only the
    // chosen pair is ticked.
    static const char *const menuIds[] = {"EnterRight", "EnterDown", "EnterStop"};
    for (const char *menuId : menuIds) {
        const QString id = QString::fromLatin1(menuId);
        const bool chosen = enterMoveOf(id) == m_enterMove;
        commands.action(id)->setChecked(chosen);
        commands.action(id + QStringLiteral("Btn"))->setChecked(chosen);
    }
}

// マークを表示する / 西暦符号を表示する: page flags 17 and 18 are '0' while
// the column is shown.
void EditingController::toggleColumn(const QString &controlId)
{
    // The action has already flipped its tick.
    const bool mark = controlId == QLatin1String("markShow");
    // The tick is read after Qt has flipped it, so checked means the column is now shown.
    const bool shown = m_window.commands().action(controlId)->isChecked();
    // Only hiding the column shows the advice box; showing it does not.
    if (!shown) {
        const QString what = mark ? QStringLiteral("マーク") : QStringLiteral("西暦符号");
        showMessageBox(QStringLiteral("初心者の方は%1を表示してご利用下さい。トラブルを防ぐことができます。").arg(what),
                       MsgKind::Information, {MsgButton::OK}, MsgButton::OK);
    }
    com().changed = true;
    Book &book = m_window.book();
    // The flag is '1' while the column is hidden and '0' while it is shown.
    book.setPageFlag(mark ? PageFlag::HideMark : PageFlag::HideYearCode, shown ? u'0' : u'1');
    const int col = mark ? book.columns().wmk() : book.columns().wym();
    // A column index of 0 or below means the ledger has no such column; only the page flag changes
    // then.
    if (col > 0) {
        m_window.grid()->setLedgerColumnHidden(col, !shown);
        // A column read hidden has no width to come back to.
        if (shown)
            m_window.grid()->setColumnWidthAt(col, scaledPixels(m_window.session().dpiScale, 100));
    }
    book.setModified(true);
}

// 科目別カーソル位置 / 年月日をフル使用（預金）: settings flags.
void EditingController::toggleSetting(const QString &controlId)
{
    const bool on = m_window.commands().action(controlId)->isChecked();
    // Any id other than "kmkCurPos" sets the full-deposit-dates flag.
    com().setComFlag(controlId == QLatin1String("kmkCurPos") ? ComFlag::CursorPerAccount : ComFlag::FullDepositDates,
                     on ? u'1' : u'0');
    com().changed = true;
}

void EditingController::rebuildYearCodes()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    // Without both a date column and a year-code column, the command does nothing.
    if (book.columns().wmd() < 0 || book.columns().wym() < 0)
        return;
    const DateContext ctx = dateContext();
    const YearEraBoxes boxes{m_window.yearBox()->currentText(), eraBoxFromText(m_window.eraBox()->currentText())};
    const QModelIndexList selected = grid->selectionModel() ? grid->selectionModel()->selectedIndexes()
                                                             : QModelIndexList();
    // The range starts at the cursor row and widens to cover the selection: cursor row 5 with
    // cells selected in rows 3 to 8 gives top 3 and bottom 8.
    int top = grid->currentRow(), bottom = grid->currentRow();
    for (const QModelIndex &i : selected) {
        top = qMin(top, LedgerTableModel::tableRow(i));
        bottom = qMax(bottom, LedgerTableModel::tableRow(i));
    }
    LedgerTable &table = book.table();
    // rebuildRowRange decides the final rows from the selection bounds, the cursor row and the
    // table size.
    const RowRange rows = rebuildRowRange(top, bottom, grid->currentRow(), table.rowCount());
    // Cancel is the default button here, so pressing Enter in the box leaves the codes as they
    // are.
    if (showMessageBox(rebuildConfirmationText(table, book.columns(), ctx.modes, boxes, rows), MsgKind::Confirmation,
                       {MsgButton::OK, MsgButton::Cancel}, MsgButton::Cancel) != msgresult::OK)
        return;
    // The rebuild runs between begin and end of a bulk change; the end call runs whether or not
    // the rebuild succeeds.
    table.beginBulkChange();
    const bool done = cashbook::rebuildYearCodes(table, book.columns(), ctx.modes, boxes, ctx.era, rows);
    table.endBulkChange();
    if (!done) {
        showMessageBox(kYearBoxBrokenMessage, MsgKind::Warning);
        return;
    }
    book.setModified(true);
    // The recalculation is given -1 as its cursor row.
    recalculate(-1);
}

} // namespace cashbook
