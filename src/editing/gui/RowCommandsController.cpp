/*
 * Carries out row-level commands on the ledger: undo, insert, add, subtotal, cut and delete, copy,
 * paste, continuous column copy, returning to the opened rows, carry-forward and period-total
 * rows, and the next page. Most commands write the pending grid edit first, take an undo snapshot
 * before the table changes, and finish in afterRowsChanged, which marks the book, emits the row
 * count, recalculates, places the cursor and refreshes command availability. m_lastCopy and
 * m_copiedHere remember what this window put on the clipboard, so that paste can tell its own copy
 * from foreign text. m_columnCopy and m_columnText drive the continuous copy through the grid's
 * cell-change signal, and an event filter ends the copy on Escape. refreshAvailability turns the
 * book, grid and clipboard state into enabled or disabled actions.
 */
#include "editing/gui/RowCommandsController.h"

#include "editing/CommandAvailability.h"
#include "editing/CursorMoves.h"
#include "editing/LinkedRows.h"
#include "editing/PageIndicator.h"
#include "editing/gui/TypedEditUndo.h"
#include "layout/FrameRecords.h"
#include "ledger/Book.h"
#include "ledger/gui/LedgerFileController.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/WindowServices.h"
#include "settings/CommonSettings.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>

#include <climits>

namespace cashbook {

namespace {

// Turns every line ending into LF so that clipboard text and m_lastCopy compare equal whatever
// endings they carry. CRLF is replaced first: "a\r\nb" becomes "a\nb", whereas replacing CR first
// would give "a\n\nb".
QString withCrLf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// A result with an empty message shows nothing, so successful results stay silent.
void warn(const Result &result)
{
    if (!result.message().isEmpty())
        showMessageBox(result.message(), result.kind());
}

} // namespace

RowCommandsController::RowCommandsController(WindowServices &window, LedgerFileController &files, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_files(files)
{
    LedgerGrid *grid = window.grid();
    Book &book = window.book();
    // The typed-edit undo helper is parented to this controller and is deleted with it.
    m_typedEdits = new TypedEditUndo(book, grid, this);

    // The continuous column copy's status sits on the totals bar right of
    // the insert indicator.
    QLabel *indicator = window.insertIndicator();
    // The label shares the insert indicator's parent, sits just right of it, and stays hidden
    // until a column copy starts.
    m_columnCopyLabel = new QLabel(indicator->parentWidget());
    m_columnCopyLabel->setObjectName(QStringLiteral("ColCopyText"));
    m_columnCopyLabel->setFrameShape(QFrame::Panel);
    m_columnCopyLabel->setFrameShadow(QFrame::Sunken);
    m_columnCopyLabel->move(indicator->geometry().right() + 1, indicator->y());
    m_columnCopyLabel->hide();

    // The filter on the grid lets Escape end a running column copy.
    grid->installEventFilter(this);
    connect(grid, &LedgerGrid::currentCellChanged, this, &RowCommandsController::onCellEntered);
    // Availability is refreshed when undo becomes possible or impossible, when the book is
    // replaced (which also ends a column copy) and when the clipboard changes.
    connect(&book, &Book::undoAvailableChanged, this, [this] { m_window.commands().refreshAvailability(); });
    connect(&book, &Book::bookReplaced, this, [this] {
        endColumnCopy();
        m_window.commands().refreshAvailability();
    });
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, [this] { m_window.commands().refreshAvailability(); });
    bindCommands();
    window.commands().addAvailabilityRefresher([this] { refreshAvailability(); });
    window.commands().refreshAvailability();
}

RowCommandsController::~RowCommandsController() = default;

void RowCommandsController::bindCommands()
{
    CommandRegistry &c = m_window.commands();
    c.bind(Command::Undo, [this](const QString &) { undo(); });
    c.bind(Command::InsertRow, [this](const QString &) { insertRow(); });
    c.bind(Command::AddRow, [this](const QString &) { addRow(); });
    c.bind(Command::InsertSubtotal, [this](const QString &) { insertSubtotal(); });
    // Cut and delete share one command; the "DeleteLine" id chooses deletion of the whole cursor
    // row.
    c.bind(Command::Cut, [this](const QString &id) { removeRows(id == QLatin1String("DeleteLine")); });
    c.bind(Command::Copy, [this](const QString &) { copy(); });
    c.bind(Command::Paste, [this](const QString &) { paste(); });
    c.bind(Command::FillColumnDown, [this](const QString &) { toggleColumnCopy(); });
    c.bind(Command::ShowStart, [this](const QString &) { showStart(); });
    c.bind(Command::CarryForward, [this](const QString &id) { insertCarryForward(id); });
    c.bind(Command::PeriodTotals, [this](const QString &id) { insertPeriodTotals(id); });
    c.bind(Command::NextMonthPage, [this](const QString &) { makeNextPage(); });
    // The item is made checkable so that its tick can show whether a column copy is running.
    if (QAction *item = c.action(QStringLiteral("ColCopy")))
        item->setCheckable(true);
}

void RowCommandsController::refreshAvailability()
{
    Book &book = m_window.book();
    CommandRegistry &commands = m_window.commands();
    AvailabilityState state;
    // A page without the closing flag is treated as if the flag were '1'.
    state.closing = book.pageFlags().has(PageFlag::Closing) ? book.pageFlag(PageFlag::Closing) : u'1';
    state.canUndo = book.canUndo();
    const QAction *sortNormal = commands.action(QStringLiteral("Undo3"));
    const QAction *summaryNormal = commands.action(QStringLiteral("Undo4"));
    // An unchecked "Undo3" or "Undo4" item means the sort or summary view is showing rather than
    // the ledger.
    state.sortShown = sortNormal && !sortNormal->isChecked();
    state.summaryShown = summaryNormal && !summaryNormal->isChecked();
    state.cellSelected = m_window.grid()->currentRow() >= 1;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    state.clipboardHasText = clipboard && !clipboard->text().isEmpty();
    state.depositShown = book.kind() == LedgerKind::Deposit;
    for (const ControlAvailability &a : commandAvailability(state)) {
        // An action is enabled only when the rules allow it and its command has a bound handler.
        if (QAction *action = commands.action(a.controlId))
            action->setEnabled(a.enabled && commands.isBound(a.command));
    }
}

// The selected cells; the cursor cell when nothing is selected.
CellRange RowCommandsController::selectedRange() const
{
    LedgerGrid *grid = const_cast<WindowServices &>(m_window).grid();
    CellRange range;
    // With no selection, the range is the cursor cell alone, with its column at least 1.
    range.left = range.right = qMax(1, grid->currentCol());
    range.top = range.bottom = grid->currentRow();
    const QModelIndexList selected =
        grid->selectionModel() ? grid->selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.isEmpty())
        return range;
    // The bounds start at their extremes, so the first index sets them: cells at column 2 row 4
    // and column 5 row 3 give left 2, right 5, top 3, bottom 4.
    range.left = range.top = INT_MAX;
    range.right = range.bottom = 0;
    for (const QModelIndex &i : selected) {
        range.left = qMin(range.left, LedgerTableModel::tableColumn(i));
        range.right = qMax(range.right, LedgerTableModel::tableColumn(i));
        range.top = qMin(range.top, LedgerTableModel::tableRow(i));
        range.bottom = qMax(range.bottom, LedgerTableModel::tableRow(i));
    }
    return range;
}

void RowCommandsController::recalculate()
{
    // Recalculates the whole book and shows its notes as warnings and any failure as an error.
    const CalculationResult result = m_window.book().recalculate();
    for (const QString &message : result.messages)
        showMessageBox(message, MsgKind::Warning);
    if (result.failed)
        showMessageBox(result.failureMessage, MsgKind::Error);
}

// After a command changed rows: the count label, the balances, the cursor
// and the cell editor follow.
void RowCommandsController::afterRowsChanged(int row, int col)
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    book.setModified(true);
    Q_EMIT book.rowCountChanged(book.table().rowCount());
    recalculate();
    const int last = book.table().rowCount() - 1;
    // The cursor is placed only when a target row was given and the table has a ledger row. The
    // row is clamped to the last one (row 40 with last row 30 goes to 30), and a column below 1
    // keeps the current column.
    if (row >= 1 && last >= 1)
        grid->setCurrentCell(col >= 1 ? col : qMax(1, grid->currentCol()), qMin(row, last));
    grid->updateCell();
    grid->setFocus();
    m_window.commands().refreshAvailability();
}

void RowCommandsController::undo()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    grid->commitPendingEdit();
    // The cursor cell is recorded before the undo, so afterRowsChanged can put the cursor back
    // there.
    const int row = grid->currentRow(), col = grid->currentCol();
    const Result undone = book.undo();
    warn(undone);
    // A failed undo shows its message and changes nothing else.
    if (!undone)
        return;
    // The ledger view is back: both radio groups of the データ menu show it.
    CommandRegistry &commands = m_window.commands();
    for (const char *id : {"Undo3", "Undo4"}) {
        if (QAction *a = commands.action(QString::fromLatin1(id)))
            a->setChecked(true);
    }
    // After an undo, a later paste no longer counts as coming from this window.
    m_copiedHere = false;
    afterRowsChanged(row, col);
}

void RowCommandsController::insertRow()
{
    insertAtCursor([](Book &book, int row) { return insertEmptyRows(book.table(), row, 1); });
}

// An insert at the cursor row: refused at the row limit before anything
// changes, otherwise one undo snapshot first.
void RowCommandsController::insertAtCursor(const std::function<Result(Book &, int row)> &insert)
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    grid->commitPendingEdit();
    const int row = grid->currentRow();
    if (row < 1)
        return;
    // The limit is checked against the rows from index 1 onwards, before the snapshot, so a
    // refused insert leaves no undo step.
    if (book.table().rowCount() - 1 >= kMaxLedgerRows) {
        showMessageBox(kRowLimitMessage, MsgKind::Warning);
        return;
    }
    book.takeUndoSnapshot(row);
    // Any message of the insert is shown, and the follow-up steps run in either case.
    warn(insert(book, row));
    afterRowsChanged(row);
}

// 行の追加: no snapshot; the new row stands before the grand total row.
void RowCommandsController::addRow()
{
    Book &book = m_window.book();
    m_window.grid()->commitPendingEdit();
    // A refused add shows its message and leaves the count and the cursor as they are.
    const Result added = addRowBeforeLast(book.table());
    if (!added) {
        warn(added);
        return;
    }
    book.setModified(true);
    Q_EMIT book.rowCountChanged(book.table().rowCount());
    m_window.commands().refreshAvailability();
}

void RowCommandsController::insertSubtotal()
{
    insertAtCursor([](Book &book, int row) { return insertSubtotalRow(book.table(), book.columns(), row); });
}

// 切り取り and 行の削除: the cells go to the clipboard first.
void RowCommandsController::removeRows(bool deleteCommand)
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    LedgerTable &table = book.table();
    grid->commitPendingEdit();
    if (grid->currentRow() < 1)
        return;
    CellRange range = selectedRange();
    // Delete ignores the selection and takes the whole cursor row, from column 1 to the last
    // column.
    if (deleteCommand) {
        range.top = range.bottom = grid->currentRow();
        range.left = 1;
        range.right = table.columnCount() - 1;
    }
    // checkRemoval can refuse the range before anything is copied or changed.
    const Result allowed = checkRemoval(table, book.columns(), range);
    if (!allowed) {
        warn(allowed);
        return;
    }
    const bool wholeRows = range.coversWholeRows(table.columnCount());
    const CellEditor &editor = grid->editor();
    // A fragment is the text selected inside the cell editor, in own input mode, within a single
    // row that is not whole rows; only that text is copied and cut.
    const bool fragment = !wholeRows && range.rowSpan() == 1 && grid->inputMode() == GridInputMode::OwnMode
        && editor.hasSelection();
    // The cells are copied to the clipboard before any change, so a refusal further on still
    // leaves them copied.
    m_lastCopy = copyCells(table, range, fragment ? editor.selectedText() : QString());
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_lastCopy.text);
    m_copiedHere = true;

    int depositRowsRemoved = 0;
    if (wholeRows) {
        const QList<int> linked = linkedRows(table, book.columns(), range);
        // Only delete removes the linked rows held elsewhere, through m_linkedRows; a failure
        // there stops before the snapshot.
        if (!linked.isEmpty() && deleteCommand && m_linkedRows) {
            QList<QStringList> cells;
            for (int r : linked)
                cells.append(table.row(r));
            const Result removed = m_linkedRows->removeLinkedRows(cells, book.columns(), depositRowsRemoved);
            if (!removed) {
                warn(removed);
                return;
            }
        }
        // Delete snapshots from the top of the range; cut snapshots from row 1.
        book.takeUndoSnapshot(deleteCommand ? range.top : 1);
        if (!linked.isEmpty() && !deleteCommand)
            showMessageBox(kCutKeepsDepositMessage, MsgKind::Information);
        (void)cashbook::removeRows(table, range);
    } else {
        book.takeUndoSnapshot(1);
        if (fragment) {
            const QString &text = table.cell(range.left, range.top);
            // The selected part is cut from the cell text: "12345" with the selection from 1 to 3
            // becomes "1" plus "45", that is "145".
            table.setCell(range.left, range.top,
                          text.left(editor.selectionStart()) + text.mid(editor.selectionEnd()));
        } else {
            clearCells(table, range);
        }
    }
    // A period total in a monthly or daily ledger means period totals are in use.
    if (book.pageFlag(PageFlag::Closing) != u'0') {
        for (int r = 1; r < table.rowCount(); ++r) {
            if (table.cell(book.columns().wmk(), r) == rowkind::TGK) {
                book.calculationState().usesPeriodTotals = true;
                break;
            }
        }
    }
    // The cursor row is clamped to the last row and then stepped up off it: with last row 9 and
    // the cursor on 9, the cursor goes to 8.
    const int last = table.rowCount() - 1;
    int row = qMin(grid->currentRow(), last);
    if (row == last && row > 1)
        --row;
    grid->clearSelection();
    afterRowsChanged(row);
    // When deposit rows were removed too, the ledger is saved without asking.
    if (depositRowsRemoved > 0)
        (void)m_files.saveLedger(LedgerFileController::SaveMode::Silent);
}

void RowCommandsController::copy()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    if (grid->currentRow() < 1)
        return;
    const CellRange range = selectedRange();
    const CellEditor &editor = grid->editor();
    // Unlike cut, copy takes the editor's selected text even when the range covers whole rows.
    const bool fragment = range.rowSpan() == 1 && grid->inputMode() == GridInputMode::OwnMode && editor.hasSelection();
    m_lastCopy = copyCells(book.table(), range, fragment ? editor.selectedText() : QString());
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_lastCopy.text);
    m_copiedHere = true;
    m_window.commands().refreshAvailability();
}

void RowCommandsController::paste()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // Without a clipboard, or with the cursor outside the ledger rows, paste does nothing.
    if (!clipboard || grid->currentRow() < 1)
        return;
    grid->commitPendingEdit();
    PasteRequest request;
    request.text = clipboard->text();
    request.selection = selectedRange();
    // What this window copied counts only while the clipboard still holds it.
    const bool stillOurs = !m_lastCopy.text.isEmpty() && withCrLf(request.text) == withCrLf(m_lastCopy.text);
    // The stored whole-row flag and cell values are trusted only while the clipboard still holds
    // this window's copy.
    request.wholeRows = m_lastCopy.wholeRows && stillOurs;
    request.cellValues = m_lastCopy.cellValues;
    request.fromThisWindow = m_copiedHere && stillOurs;
    const int top = request.selection.top;
    // The snapshot step is passed to pasteText, which calls it itself; the lambda keeps the book
    // by reference and the top row by value.
    request.beforeChange = [&book, top] { book.takeUndoSnapshot(top); };
    const PasteOutcome outcome = pasteText(book.table(), book.columns(), book.formats(), request);
    if (!outcome.result) {
        warn(outcome.result);
        return;
    }
    switch (outcome.kind) {
    case PasteOutcome::Kind::Nothing:
        return;
    case PasteOutcome::Kind::Fragment: {
        // Into the cursor cell at the caret, as typing would put it.
        QString text = outcome.fragment;
        // Line breaks are removed, so a multi-line fragment joins into the single cell.
        text.remove(u'\r');
        text.remove(u'\n');
        if (grid->inputMode() == GridInputMode::OwnMode) {
            const CellEditor &editor = grid->editor();
            // In own mode the fragment goes in at the caret, between the editor's text left and
            // right of it.
            grid->pasteText(editor.leftText() + text + editor.rightText());
        } else {
            const int col = grid->currentCol(), row = grid->currentRow();
            const FragmentPaste pasted = cellWithFragment(book.table(), grid->columnFormats(), col, row, text);
            if (!pasted.result) {
                warn(pasted.result);
                return;
            }
            // The snapshot is taken only after the fragment passes cellWithFragment's check.
            book.takeUndoSnapshot(row);
            book.table().setCell(col, row, pasted.text);
            // Only number columns affect the balances, so only they trigger a recalculation.
            if (grid->isNumberColumn(col))
                recalculate();
        }
        book.setModified(true);
        return;
    }
    case PasteOutcome::Kind::Cells:
    case PasteOutcome::Kind::Rows:
        break;
    }
    m_copiedHere = false;
    afterRowsChanged(top);
}

void RowCommandsController::toggleColumnCopy()
{
    QAction *item = m_window.commands().action(QStringLiteral("ColCopy"));
    // Each call flips the state; turning it off ends the copy and returns at once.
    m_columnCopy = !m_columnCopy;
    if (item)
        item->setChecked(m_columnCopy);
    if (!m_columnCopy) {
        endColumnCopy();
        return;
    }
    LedgerGrid *grid = m_window.grid();
    grid->commitPendingEdit();
    // The text to copy is the cursor cell's text after the pending edit has been written.
    m_columnText = m_window.book().table().cell(grid->currentCol(), grid->currentRow());
    // One undo takes back the whole run of copies.
    m_window.book().takeUndoSnapshot(1);
    m_columnCopyLabel->setText(QStringLiteral("【列の連続複写】"));
    m_columnCopyLabel->adjustSize();
    m_columnCopyLabel->show();
    // The label is raised so that it shows above its sibling widgets on the totals bar.
    m_columnCopyLabel->raise();
}

void RowCommandsController::endColumnCopy()
{
    // Ending the copy clears the state, the menu tick and the label, whatever started it.
    m_columnCopy = false;
    if (QAction *item = m_window.commands().action(QStringLiteral("ColCopy")))
        item->setChecked(false);
    m_columnCopyLabel->clear();
    m_columnCopyLabel->hide();
}

// While continuous column copy is on, every cell the cursor enters takes the
// copied text.
void RowCommandsController::onCellEntered(int col, int row)
{
    // Cut and copy wait for a selected cell.
    if (const QAction *copyItem = m_window.commands().action(QStringLiteral("CopyItem")))
        if (!copyItem->isEnabled() && row >= 1)
            refreshAvailability();
    if (!m_columnCopy || row < 1 || col < 1)
        return;
    Book &book = m_window.book();
    // The last row (rowCount minus 1) is never written, and a cell that already holds the text is
    // left alone, so the book is not marked again.
    if (row >= book.table().rowCount() - 1 || book.table().cell(col, row) == m_columnText)
        return;
    book.table().setCell(col, row, m_columnText);
    book.setModified(true);
    m_window.grid()->updateCell();
    // Only columns cols.wnk() and cols.wsk() trigger a recalculation.
    if (col == book.columns().wnk() || col == book.columns().wsk())
        recalculate();
}

bool RowCommandsController::eventFilter(QObject *watched, QEvent *event)
{
    // Only Escape pressed on the grid while a copy is running is acted on.
    if (watched == m_window.grid() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && m_columnCopy) {
        LedgerGrid *grid = m_window.grid();
        endColumnCopy();
        m_columnText = m_window.book().table().cell(grid->currentCol(), grid->currentRow());
    }
    // The event is always passed on, so the grid still receives Escape.
    return QObject::eventFilter(watched, event);
}

// 初期画面に戻る: the rows as the cash book was opened, after the save question.
void RowCommandsController::showStart()
{
    Book &book = m_window.book();
    // A book with no rows kept from opening has nothing to go back to.
    if (!book.hasOpenedRows())
        return;
    m_window.grid()->commitPendingEdit();
    // When the user cancels the save question, the rows stay as they are.
    if (!m_files.settleUnsavedChanges())
        return;
    book.takeUndoSnapshot(1);
    const Result restored = book.restoreOpenedRows();
    // A failed restore shows its message and skips the recalculation; the undo snapshot taken
    // above stays in place.
    if (!restored) {
        warn(restored);
        return;
    }
    Q_EMIT book.rowCountChanged(book.table().rowCount());
    recalculate();
    // The file may hold edits saved since the book was opened: what the
    // screen now shows is not saved.
    book.setModified(true);
    m_window.grid()->updateCell();
    m_window.commands().refreshAvailability();
}

PeriodContext RowCommandsController::periodContext()
{
    Book &book = m_window.book();
    PeriodContext ctx;
    ctx.modes = DateModes::fromPageFlags(book.pageList());
    ctx.era = EraSettings::fromCom(com());
    // The picker-date callback, when set, supplies the day; otherwise the session's today is used.
    const QDate today = m_pickerDate ? m_pickerDate() : m_window.session().todayOrNow();
    ctx.today = PickerDate{today.year(), today.month(), today.day()};
    ctx.yearBox = m_window.yearBox()->currentText();
    ctx.eraBox = eraBoxFromText(m_window.eraBox()->currentText());
    ctx.balanceFormat = book.formats().column(book.columns().wzk());
    // The period routines call this before they change the table, so the whole command is one undo
    // step.
    ctx.beforeChange = [&book] { book.takeUndoSnapshot(1); };
    return ctx;
}

void RowCommandsController::showOutcome(const PeriodOutcome &outcome)
{
    // Each note of the outcome is shown in its own information box.
    for (const QString &message : outcome.messages)
        showMessageBox(message, MsgKind::Information);
}

void RowCommandsController::insertCarryForward(const QString &controlId)
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    grid->commitPendingEdit();
    // Any id other than "mTransfer" or "dTransfer" inserts a yearly carry-forward.
    CarryForward kind = CarryForward::Year;
    if (controlId == QLatin1String("mTransfer"))
        kind = CarryForward::Month;
    else if (controlId == QLatin1String("dTransfer"))
        kind = CarryForward::Day;
    const PeriodOutcome outcome =
        cashbook::insertCarryForwardRow(book.table(), book.columns(), grid->currentRow(), kind, periodContext());
    if (!outcome.result) {
        warn(outcome.result);
        return;
    }
    showOutcome(outcome);
    // The cursor goes to the inserted row, in column cols.wnk().
    afterRowsChanged(outcome.row, book.columns().wnk());
}

void RowCommandsController::insertPeriodTotals(const QString &controlId)
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    grid->commitPendingEdit();
    // Only "hiGoukei" gives daily totals; every other id gives monthly totals.
    const Period period = controlId == QLatin1String("hiGoukei") ? Period::Day : Period::Month;
    const PeriodOutcome outcome =
        cashbook::insertPeriodTotalRows(book.table(), book.columns(), grid->currentRow(), period, periodContext());
    if (!outcome.result) {
        warn(outcome.result);
        return;
    }
    showOutcome(outcome);
    book.calculationState().usesPeriodTotals = true;
    afterRowsChanged(outcome.row);
}

void RowCommandsController::makeNextPage()
{
    Book &book = m_window.book();
    m_window.grid()->commitPendingEdit();
    // When the layout gives fewer than 2 rows per page, the count is worked out from the height of
    // the main frame. It is stored only when the result is at least 2.
    int rowsPerPage = rowsPerPrintedPage(book.page());
    if (rowsPerPage < 2 && book.frames().mainFrame >= 0) {
        // The rows a page holds follow from the height of the layout's main table.
        const FrameBounds bounds = pointToImage(book.frames()[book.frames().mainFrame]);
        rowsPerPage = rowsPerPageFromFrame(bounds.height, book.page().RowPixels, m_window.session().dpiScale,
                                           book.pageFlag(PageFlag::LastPrintedRow));
        if (rowsPerPage >= 2)
            book.setRowsPerPage(rowsPerPage);
    }
    // A missing closing flag counts as '1', as it does in refreshAvailability.
    const QChar closing = book.pageFlags().has(PageFlag::Closing) ? book.pageFlag(PageFlag::Closing) : u'1';
    const PeriodOutcome outcome =
        cashbook::makeNextPeriodPage(book.table(), book.columns(), closing, rowsPerPage, periodContext());
    if (!outcome.result) {
        warn(outcome.result);
        return;
    }
    showOutcome(outcome);
    book.calculationState().usesPeriodTotals = true;
    // The cursor goes to the row the outcome names, in column 1.
    afterRowsChanged(outcome.row, 1);
}

} // namespace cashbook
