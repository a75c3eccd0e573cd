/*
 * Carries out the ledger window's column commands and header gestures. These are insert, delete
 * and clear column, the column and row settings dialogs, width reset, dragging a title to move a
 * column, double clicking it to rename, and dragging a border. Structural changes go through
 * changeColumns, which stores the grid's widths and formats in the book and rebuilds the columns
 * through a ColumnMapping. afterColumnChange then restores hidden columns and, for a cash book,
 * saves it and writes its column file. A deposit book's files are rewritten before the book on
 * screen changes.
 */
#include "editing/gui/ColumnCommandsController.h"

#include "editing/ColumnOperations.h"
#include "editing/DepositColumnBooks.h"
#include "editing/gui/ColumnDialogs.h"
#include "ledger/Book.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/DepositFile.h"
#include "ledger/gui/LedgerFileController.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/WindowServices.h"
#include "settings/CommonSettings.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace cashbook {

namespace {

void storeGridState(WindowServices &window)
{
    Book &book = window.book();
    LedgerGrid *grid = window.grid();
    QList<int> widths;
    for (int col = 0; col < book.table().columnCount(); ++col) {
        const bool hidden = col > 0 && grid->isColumnHidden(LedgerTableModel::toModelColumn(col));
        widths.append(hidden ? columnWidthFromText(book.columnLists().colList.value(col)) : grid->columnWidthAt(col));
    }
    book.storeWidths(widths);
    book.setFormats(grid->columnFormats());
}

// CellList.ini (cash) or cellListY.ini (deposit) follows the lists on screen.
void writeColumnFile(WindowServices &window)
{
    Book &book = window.book();
    ColumnLists lists = book.columnLists();
    ColumnFileContext ctx;
    ctx.dpiScale = window.session().dpiScale;
    ctx.saveError = book.saveError();
    const ColumnWriteResult written = ColumnSettingsFiles(window.session().workingRoot).write(book.kind(), lists, ctx);
    // A message from the write is shown, and the caller carries on either way.
    if (written.message)
        showMessageBox(written.message->text, written.message->kind);
}

void recalculate(WindowServices &window)
{
    // Every warning from the calculation is shown, followed by the failure message as an error
    // when the calculation failed.
    const CalculationResult result = window.book().recalculate();
    for (const QString &message : result.messages)
        showMessageBox(message, MsgKind::Warning);
    if (result.failed)
        showMessageBox(result.failureMessage, MsgKind::Error);
}

} // namespace

ColumnCommandsController::ColumnCommandsController(WindowServices &window, LedgerFileController &files,
                                                   QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_files(files)
{
    LedgerGrid *grid = window.grid();
    QHeaderView *header = grid->horizontalHeader();
    header->viewport()->installEventFilter(this);
    connect(header, &QHeaderView::sectionMoved, this, &ColumnCommandsController::onSectionMoved);
    // Records whether the header was pressed during a resize, so eventFilter runs the width rule
    // only after a resize made by a mouse drag.
    connect(header, &QHeaderView::sectionResized, this, [this] { m_resizedWhilePressed = m_pressed; });
    // Dragging depends on the book's kind, so it is decided again whenever the book or its columns
    // change.
    connect(&window.book(), &Book::bookReplaced, this, &ColumnCommandsController::updateDragging);
    connect(&window.book(), &Book::columnsChanged, this, &ColumnCommandsController::updateDragging);
    updateDragging();
    bindCommands();
}

void ColumnCommandsController::bindCommands()
{
    CommandRegistry &c = m_window.commands();
    c.bind(Command::InsertColumn, [this](const QString &) { insertColumn(); });
    c.bind(Command::DeleteColumn, [this](const QString &) { deleteColumn(); });
    c.bind(Command::ClearColumnText, [this](const QString &) { clearColumnText(); });
    c.bind(Command::ColumnSettings, [this](const QString &) { openColumnSettings(); });
    c.bind(Command::RowSettings, [this](const QString &) { openRowSettings(); });
    c.bind(Command::ResetCellWidths, [this](const QString &) { resetCellWidths(); });
}

// Only the cash book's titles can be dragged; deposit books keep their order.
void ColumnCommandsController::updateDragging()
{
    m_window.grid()->horizontalHeader()->setSectionsMovable(m_window.book().kind() == LedgerKind::Cash);
}

int ColumnCommandsController::charWidth() const
{
    // The advance of the digit 0 in the grid's font is what rearrangeColumns and setColumnEntries
    // receive as the character width.
    return const_cast<WindowServices &>(m_window).grid()->fontMetrics().horizontalAdvance(u'0');
}

// A sorted or summary view on screen is no ledger to change the columns of.
bool ColumnCommandsController::refusedWhileViewShown()
{
    if (!m_window.book().undoHeldBack())
        return false;
    QApplication::beep();
    return true;
}

// The widths the user dragged and the formats the grid changed belong to
// the book before its columns are rebuilt.

Result ColumnCommandsController::changeColumns(const ColumnMapping &mapping, const ColumnEntry &fresh)
{
    Book &book = m_window.book();
    // Stored first, so the rebuild starts from the widths and formats the user sees.
    storeGridState(m_window);
    if (book.kind() == LedgerKind::Deposit) {
        // A deposit book is refused silently when no deposit-books helper is set.
        if (!m_depositBooks)
            return Result::failure();
        // The new state is built beside the book: the book on screen changes
        // only after every deposit book file did.
        const ColumnLists lists = rearrangeColumnLists(book.columnLists(), mapping, fresh);
        const GridColumnFormats formats = rearrangeColumnFormats(book.formats(), mapping);
        DepositBook shown = book.depositContent();
        rearrangeTableColumns(shown.table, mapping);
        shown.keys = lists.codeList;
        // Row 0 holds the titles, so it takes the new item list.
        for (int c = 1; c < lists.count() && shown.table.rowCount() > 0; ++c)
            shown.table.setCell(c, 0, lists.itemList.at(c));
        QList<DepositMessage> messages;
        const QString path = depositSavePath(book.path());
        // The file bytes are built in memory first. On failure every collected message is shown
        // and neither the files nor the book change.
        const std::optional<QByteArray> bytes =
            depositBytes(shown, DepositWriteContext{QString::fromLatin1(kProgramVersionText)}, path, messages);
        if (!bytes) {
            for (const DepositMessage &m : messages)
                showMessageBox(m.text, m.kind);
            return Result::failure();
        }
        // changeDepositColumns writes the files. A refusal without a message text shows nothing.
        const Result stored = m_depositBooks->changeDepositColumns(lists, formats, mapping, path, *bytes);
        if (!stored) {
            if (!stored.message().isEmpty())
                showMessageBox(stored.message(), stored.kind());
            return stored;
        }
        book.rearrangeColumns(mapping, fresh, charWidth());
        book.setModified(false); // every file holds the book as shown
    } else {
        book.rearrangeColumns(mapping, fresh, charWidth());
    }
    afterColumnChange();
    return Result::success();
}

void ColumnCommandsController::afterColumnChange()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    // A rebuilt header forgets which columns were hidden.
    for (int col = 1; col < book.table().columnCount(); ++col)
        grid->setLedgerColumnHidden(col, false);
    // Every data column is shown again. The wmk column is then hidden unless HideMark is '0', and
    // the wym column unless HideYearCode is '0'.
    grid->setLedgerColumnHidden(book.columns().wmk(), !book.pageFlags().is(PageFlag::HideMark, u'0'));
    grid->setLedgerColumnHidden(book.columns().wym(), !book.pageFlags().is(PageFlag::HideYearCode, u'0'));
    if (book.kind() == LedgerKind::Cash) {
        (void)m_files.saveLedger(LedgerFileController::SaveMode::Silent);
        writeColumnFile(m_window);
    }
    m_window.commands().refreshAvailability();
}

void ColumnCommandsController::insertColumn()
{
    if (refusedWhileViewShown())
        return;
    Book &book = m_window.book();
    // planColumnInsert works out the mapping and the new column's entry from the cursor column.
    // Its refusal text is shown as a warning and nothing changes.
    const ColumnInsertPlan plan = planColumnInsert(book.columnLists().codeList, m_window.grid()->currentCol(),
                                                   m_window.session().dpiScale);
    if (plan.refusal) {
        showMessageBox(*plan.refusal, MsgKind::Warning);
        return;
    }
    (void)changeColumns(plan.mapping, plan.fresh);
}

void ColumnCommandsController::deleteColumn()
{
    if (refusedWhileViewShown())
        return;
    Book &book = m_window.book();
    const int c = m_window.grid()->currentCol();
    // The column's key is read only after columnDeleteRefusal has accepted the column.
    if (const auto refusal = columnDeleteRefusal(book.kind(), book.columnLists().codeList, c)) {
        showMessageBox(*refusal, MsgKind::Warning);
        return;
    }
    const QString key = book.columnLists().codeList.at(c);
    if (showMessageBox(deleteColumnQuestion(book.columnLists().itemList.value(c)), MsgKind::Confirmation,
                       {MsgButton::OK, MsgButton::Cancel}) != msgresult::OK)
        return;
    // A cash book's deleted option is switched off with it.
    if (book.kind() == LedgerKind::Cash) {
        QString pageList = book.pageList();
        switchOffColumnOption(pageList, key);
        // The page list is edited in a copy, and only the characters that differ are written back,
        // index i as PageFlag(i + 1). Characters past the old list's end are always written.
        for (int i = 0; i < pageList.size(); ++i)
            if (i >= book.pageList().size() || pageList.at(i) != book.pageList().at(i))
                book.setPageFlag(PageFlag(i + 1), pageList.at(i));
    }
    (void)changeColumns(ColumnMapping::deletion(book.columnLists().count(), c), {});
}

void ColumnCommandsController::clearColumnText()
{
    if (refusedWhileViewShown())
        return;
    Book &book = m_window.book();
    const int c = m_window.grid()->currentCol();
    // Column 0 and columns past the table are ignored.
    if (c <= 0 || c >= book.table().columnCount())
        return;
    if (showMessageBox(clearColumnQuestion(book.columnLists().itemList.value(c)), MsgKind::Confirmation,
                       {MsgButton::OK, MsgButton::Cancel}) != msgresult::OK)
        return;
    // The undo snapshot is taken only after the user confirms.
    book.takeUndoSnapshot(1);
    LedgerTable &table = book.table();
    table.beginBulkChange();
    // Row 0 keeps its title; every other row's cell in column c is emptied.
    for (int r = 1; r < table.rowCount(); ++r)
        table.setCell(c, r, QString());
    table.endBulkChange();
    book.setModified(true);
    m_window.grid()->updateCell();
    m_window.commands().refreshAvailability();
}

void ColumnCommandsController::onSectionMoved(int, int oldVisual, int newVisual)
{
    // The moveSection call below emits sectionMoved again, and m_moving keeps that re-entry from
    // being handled.
    if (m_moving)
        return;
    // The header only shows the drop: the columns move in the book, by index,
    // and the header is put back in its own order.
    QHeaderView *header = m_window.grid()->horizontalHeader();
    m_moving = true;
    header->moveSection(newVisual, oldVisual);
    m_moving = false;
    if (refusedWhileViewShown())
        return;
    Book &book = m_window.book();
    // Visual indices become table columns, and the book moves column `from` to `to`.
    const int from = LedgerTableModel::toTableColumn(oldVisual), to = LedgerTableModel::toTableColumn(newVisual);
    if (from == to)
        return;
    if (const auto refusal = columnMoveRefusal(book.columnLists().codeList, from, to)) {
        showMessageBox(*refusal, MsgKind::Warning);
        return;
    }
    (void)changeColumns(ColumnMapping::move(book.columnLists().count(), from, to), {});
}

bool ColumnCommandsController::eventFilter(QObject *watched, QEvent *event)
{
    QHeaderView *header = m_window.grid()->horizontalHeader();
    if (watched == header->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const int logical = header->logicalIndexAt(mouse->position().toPoint());
            // Only interactive sections take a double click on the title.
            if (logical >= 0 && header->sectionResizeMode(logical) == QHeaderView::Interactive) {
                // A double click on a border is the header's own; on the title it edits the title.
                const int x = int(mouse->position().x()) - header->sectionViewportPosition(logical);
                // For example, in a 100-pixel section an x from 5 to 95 edits the title; within 4
                // pixels of either edge the header keeps the double click.
                if (x > 4 && x < header->sectionSize(logical) - 4) {
                    editTitle(LedgerTableModel::toTableColumn(logical));
                    // Returning true keeps the header from also acting on this double click.
                    return true;
                }
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            m_pressed = true;
            m_resizedWhilePressed = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // Only the release that ends a drag of a border runs the width rule.
            if (m_pressed && m_resizedWhilePressed)
                QTimer::singleShot(0, this, &ColumnCommandsController::onBorderReleased);
            m_pressed = m_resizedWhilePressed = false;
        }
    }
    // Every other event still reaches the header.
    return QObject::eventFilter(watched, event);
}

// After the user dragged a border: the first column whose width differs from
// the width list takes the width rule; a number column never gets narrower
// than its widest amount.
void ColumnCommandsController::onBorderReleased()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    const ColumnLists &lists = book.columnLists();
    for (int col = 1; col < book.table().columnCount() && col < lists.count(); ++col) {
        if (grid->isColumnHidden(LedgerTableModel::toModelColumn(col)))
            continue;
        const int current = grid->columnWidthAt(col);
        if (current == columnWidthFromText(lists.colList.at(col)))
            continue;
        const ColumnMap &map = book.columns();
        // The wmk and wym columns are never fitted as number columns, even when the grid formats
        // them as numbers.
        const bool number = grid->isNumberColumn(col) && col != map.wmk() && col != map.wym();
        QStringList cells;
        for (int r = 0; r < book.table().rowCount(); ++r)
            cells << book.table().cell(col, r);
        // The widest text is measured over all rows, title row 0 included. The second argument is
        // true only for the wkm column.
        const int widest = widestColumnText(cells, col == map.wkm(), false,
                                            [grid](const QString &s) { return grid->measureText(s); });
        // The dragged width is passed as the current width, with no capacity width.
        const int fitted = fittedColumnWidth(false, current, 0, widest, grid->measures().margin(), number);
        if (fitted != current)
            grid->setColumnWidthAt(col, fitted);
        // The loop ends after the first differing column, so one release fits at most one column
        // before storing, writing the column file and recalculating.
        storeGridState(m_window);
        writeColumnFile(m_window);
        recalculate(m_window);
        return;
    }
}

// Unlike onBorderReleased, it walks every column and fits each against its format's capacity
// width. Hidden columns are measured with the hidden flag but keep their width.
void fitColumnWidthsToText(WindowServices &window)
{
    Book &book = window.book();
    LedgerGrid *grid = window.grid();
    const GridMeasures m = grid->measures();
    const ColumnMap &map = book.columns();
    for (int col = 1; col < book.table().columnCount(); ++col) {
        const bool hidden = grid->isColumnHidden(LedgerTableModel::toModelColumn(col));
        const int current = grid->columnWidthAt(col);
        const int capacity = grid->columnFormats().capacity(col);
        // A column whose format has no capacity uses its current width as the capacity width.
        const int capacityWidth = capacity > 0 ? m.widthForCapacity(capacity) : current;
        QStringList cells;
        for (int r = 0; r < book.table().rowCount(); ++r)
            cells << book.table().cell(col, r);
        const int widest = widestColumnText(cells, col == map.wkm(), hidden,
                                            [grid](const QString &s) { return grid->measureText(s); });
        const int fitted = fittedColumnWidth(true, current, capacityWidth, widest, m.margin(), false);
        if (!hidden && fitted != current)
            grid->setColumnWidthAt(col, fitted);
    }
    storeGridState(window);
    writeColumnFile(window);
    recalculate(window);
}

void ColumnCommandsController::resetCellWidths()
{
    if (refusedWhileViewShown())
        return;
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    const int count = book.table().columnCount();
    QList<int> widths;
    // Column 0 is included, so index i of the list is column i.
    for (int col = 0; col < count; ++col)
        widths << grid->columnWidthAt(col);
    const int date = book.columns().wmd();
    QStringList dates;
    // Without a date column, with wmd at 0 or below, the date list stays empty.
    for (int r = 0; date > 0 && r < book.table().rowCount(); ++r)
        dates << book.table().cell(date, r);
    const int widestDate = widestColumnText(dates, false, false, [grid](const QString &s) { return grid->measureText(s); });
    const QList<int> reset = resetColumnWidths(book.columnLists().codeList, widths,
                                               book.pageFlags().is(PageFlag::EraDates, u'0'), widestDate,
                                               grid->measures().margin(), m_window.session().dpiScale);
    // Hidden columns keep their width, and entries past the table are ignored.
    for (int col = 1; col < count && col < reset.size(); ++col)
        if (!grid->isColumnHidden(LedgerTableModel::toModelColumn(col)))
            grid->setColumnWidthAt(col, reset.at(col));
    storeGridState(m_window);
    writeColumnFile(m_window);
    // The book is marked modified without a recalculation.
    book.setModified(true);
}

void ColumnCommandsController::editTitle(int col)
{
    Book &book = m_window.book();
    if (col <= 0 || col >= book.columnLists().count())
        return;
    QHeaderView *header = m_window.grid()->horizontalHeader();
    const int logical = LedgerTableModel::toModelColumn(col);
    // The editor is created once as a child of the header viewport and reused; editingFinished
    // ends each edit.
    if (!m_titleEditor) {
        m_titleEditor = new QLineEdit(header->viewport());
        m_titleEditor->setObjectName(QStringLiteral("ItemBox"));
        connect(m_titleEditor, &QLineEdit::editingFinished, this, &ColumnCommandsController::finishTitleEdit);
    }
    m_titleColumn = col;
    // The editor covers the whole section of the column.
    m_titleEditor->setGeometry(header->sectionViewportPosition(logical), 0, header->sectionSize(logical),
                               header->height());
    m_titleEditor->setText(book.columnLists().itemList.value(col));
    m_titleEditor->show();
    m_titleEditor->setFocus();
    m_titleEditor->selectAll();
}

void ColumnCommandsController::finishTitleEdit()
{
    // A second editingFinished for an edit that has already ended finds the editor hidden and does
    // nothing.
    if (!m_titleEditor || m_titleEditor->isHidden())
        return;
    const QString text = m_titleEditor->text();
    const int col = m_titleColumn;
    // The editor is reset before the checks, so an empty title still ends the edit without
    // changing the book.
    m_titleEditor->hide();
    m_titleEditor->clear();
    m_titleColumn = -1;
    m_window.grid()->setFocus();
    Book &book = m_window.book();
    if (text.isEmpty() || col <= 0 || col >= book.columnLists().count())
        return;
    storeGridState(m_window);
    ColumnLists lists = book.columnLists();
    // The title is stored in the form storedColumnTitle returns, not as typed.
    lists.itemList[col] = storedColumnTitle(text);
    book.setColumnEntries(lists, charWidth());
    book.setModified(true);
}

void ColumnCommandsController::openColumnSettings()
{
    if (refusedWhileViewShown())
        return;
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    storeGridState(m_window);
    // Keeps the lists, the formats and Byte2Cell, so a cancel can undo every preview.
    const ColumnDialogState original{book.columnLists(), book.formats(), book.page().Byte2Cell};
    const bool wasModified = book.isModified();
    // Writes a dialog state into the book. The preview signal calls it as settings change, and it
    // runs once more with the final or original state.
    const auto apply = [this, &book](const ColumnDialogState &s) {
        book.setFormats(s.formats);
        book.page().Byte2Cell = s.byte2Cell;
        book.setColumnEntries(s.lists, charWidth());
    };
    ColumnSettingsDialog dialog(original, qMax(0, grid->currentCol()), m_window.dialogParent());
    connect(&dialog, &ColumnSettingsDialog::preview, this, apply);
    if (runColumnDialog(dialog) != QDialog::Accepted) {
        // キャンセル: everything the dialog showed goes back.
        apply(original);
        book.setModified(wasModified);
        return;
    }
    apply(dialog.finalState());
    book.setModified(true);
    writeColumnFile(m_window);
    // The cursor column takes its number format in every row.
    const int col = dialog.column();
    // Only the dialog's chosen column is reformatted: separators are removed, then the column's
    // comma setting is applied. Empty cells and cells that fail to format are left as they were.
    if (col > 0 && grid->isNumberColumn(col)) {
        LedgerTable &table = book.table();
        for (int r = 1; r < table.rowCount(); ++r) {
            const QString digits = LedgerGrid::removeSeparators(table.cell(col, r));
            if (digits.isEmpty())
                continue;
            bool err = false;
            const QString shown = grid->formatNumberCell(col, digits, grid->columnFormats().comma(col), err);
            if (!err && !shown.isEmpty())
                table.setCell(col, r, shown);
        }
    }
    recalculate(m_window);
}

void ColumnCommandsController::openRowSettings()
{
    if (refusedWhileViewShown())
        return;
    Book &book = m_window.book();
    const RowSettingsDialog::Colours original = book.page().selLineColor;
    const QChar screen = book.pageFlag(PageFlag::RowColoursOnScreen), print = book.pageFlag(PageFlag::RowColoursInPrint);
    const bool wasModified = book.isModified();
    RowSettingsDialog dialog(original, screen == u'1', print == u'1', m_window.dialogParent());
    // A preview changes only the on-screen flag and the colours; the print flag is written only on
    // OK.
    connect(&dialog, &RowSettingsDialog::preview, this, [&book](const RowSettingsDialog::Colours &c, bool onScreen) {
        book.setPageFlag(PageFlag::RowColoursOnScreen, onScreen ? u'1' : u'0');
        book.setRowColours(c);
    });
    if (runColumnDialog(dialog) != QDialog::Accepted) {
        // Cancel restores the on-screen flag, the colours and the modified state from before the
        // dialog.
        book.setPageFlag(PageFlag::RowColoursOnScreen, screen);
        book.setRowColours(original);
        book.setModified(wasModified);
        return;
    }
    const RowSettingsDialog::Colours &colours = dialog.colours();
    // A colour of 0 or more counts as set. With none set, both flags are switched off whatever the
    // dialog's check boxes say.
    const bool any = std::any_of(colours.begin(), colours.end(), [](int c) { return c >= 0; });
    book.setRowColours(colours);
    book.setPageFlag(PageFlag::RowColoursOnScreen, any && dialog.onScreen() ? u'1' : u'0');
    book.setPageFlag(PageFlag::RowColoursInPrint, any && dialog.inPrint() ? u'1' : u'0');
    book.setModified(true);
    recalculate(m_window);
}

} // namespace cashbook
