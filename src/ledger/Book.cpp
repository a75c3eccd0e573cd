/*
 * Holds the ledger on screen and keeps its rows, column layout, number formats, page record and
 * undo snapshots consistent with one another. Opening a file, opening a deposit book, starting a
 * new ledger and showing an empty one each replace the rows and lists, then call startGeneration.
 * That raises m_generation, so snapshots taken for an earlier ledger no longer match rowsOwner()
 * and are refused. Column changes rebuild the ColumnMap and layout, and drop undo only when the
 * key list differs. recalculate wraps the balance calculation and copies its bar cells into the
 * totals row. Saving copies the rows into m_file only for the write.
 */
#include "ledger/Book.h"

#include "ledger/CellShading.h"
#include "ledger/DateColumn.h"
#include "ledger/LedgerFileRules.h"
#include "settings/CommonSettings.h"

#include <QFileInfo>

namespace cashbook {

Book::Book(LedgerKind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_table(10, 2)
    , m_totals(8, 2)
{
}

Book::~Book() = default;

QString Book::displayTitle() const
{
    if (!m_file.title.isEmpty())
        return m_file.title;
    return m_kind == LedgerKind::Cash ? QStringLiteral("現金出納帳") : QStringLiteral("預金出納帳");
}

// Signals only on a real change, so setting a flag to its current value causes no page refresh.
void Book::setPageFlag(PageFlag flag, QChar value)
{
    if (m_file.board.pageFlag(flag) == value)
        return;
    m_file.board.setPageFlag(flag, value);
    Q_EMIT pageChanged();
}

void Book::setRowsPerPage(int rows)
{
    if (m_file.board.pageRowMax == rows)
        return;
    m_file.board.pageRowMax = rows;
    Q_EMIT pageChanged();
}

void Book::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

// The generation starts first so the previous ledger's undo and opened rows are gone before the
// rows are replaced; renumberRows runs after the bulk change has set 15 rows.
void Book::showEmpty(qint64 dpiScale, int charWidth)
{
    startGeneration(false);
    NewLedgerOptions options;
    options.dpiScale = dpiScale;
    m_file = newLedger(options);
    m_lists = defaultCashColumns(dpiScale, false);
    m_file.setColumns(m_lists);
    // The rows live only in m_table; the copy in m_file is emptied here and after every save, so
    // the two never disagree.
    m_file.table = LedgerTable();
    m_columns = ColumnMap(m_lists.codeList);
    m_table.beginBulkChange();
    m_table.setRowCount(15);
    m_geometry = layoutColumns(m_lists, m_columns, m_table, charWidth);
    m_table.endBulkChange();
    renumberRows();
    setDefaultNumberSwitches(m_formats, m_columns);
    Q_EMIT bookReplaced();
    Q_EMIT columnsChanged();
    Q_EMIT rowCountChanged(m_table.rowCount());
}

// Decimal places come from the page flags, not from what the file stored.
void Book::applyDecimalPlaces()
{
    const bool twoPlaces = pageFlags().isOn(PageFlag::Decimals);
    // Any decimals loaded from the file are overwritten: the wsr column always gets 5, wnk, wsk
    // and wzk get 2 when the Decimals flag is on, and every other column, including those three
    // with the flag off, gets 0.
    for (int col = 0; col < m_table.columnCount(); ++col) {
        int places = 0;
        if (col == m_columns.col(key::wsr))
            places = 5;
        else if (twoPlaces && (col == m_columns.wnk() || col == m_columns.wsk() || col == m_columns.wzk()))
            places = 2;
        m_formats.setDecimals(col, places);
    }
}

// The calculation state and the last-read path and kind are set before reading, so they name this
// file even when the read fails.
Result Book::open(const QString &path, const GspReadContext &ctx, BookOpenDetails &details)
{
    m_calcState = CalculationState();
    m_lastReadPath = path;
    m_lastReadKind = LedgerKind::Cash;
    GspReadResult read = readGspFile(path, ctx);
    details.messages = read.messages;
    if (read.failed()) {
        m_readError = true;
        return Result::failure(readFailedMessage(QFileInfo(path).fileName(), m_kind));
    }
    details.modified = read.modified;
    details.lastDatedRow = read.lastDatedRow;
    details.eraBox = read.eraBox;

    m_kind = LedgerKind::Cash;
    m_file = std::move(*read.book);
    m_lists = m_file.columnLists();
    m_columns = ColumnMap(m_lists.codeList);
    // The file's rows are moved into m_table; the moved-from member is then reset so m_file holds
    // no rows.
    m_table.replaceContents(std::move(m_file.table));
    m_file.table = LedgerTable();
    m_formats = m_file.formats;
    setDefaultNumberSwitches(m_formats, m_columns);
    // Runs after setDefaultNumberSwitches so the page flags, not the stored formats, decide the
    // decimal places.
    applyDecimalPlaces();
    m_path = path;
    m_readError = read.readError;
    // The generation is raised before the opened-rows snapshot is taken, so that snapshot carries
    // the new owner and restoreOpenedRows accepts it.
    startGeneration(true);
    if (m_kind == LedgerKind::Cash) {
        m_opened.take(m_table, 1, rowsOwner(), m_path);
        m_opened.renumber();
    }
    // The book starts unmodified even when year codes were made; details.modified tells the caller
    // instead.
    setModified(false);
    Q_EMIT bookReplaced();
    Q_EMIT rowCountChanged(m_table.rowCount());
    return Result::success();
}

// Reader messages are appended to details.messages rather than replacing them. Only a missing book
// fails; a damaged one is shown with the read-error flag set.
Result Book::openDeposit(const QString &path, const DepositOpenInput &input, BookOpenDetails &details)
{
    DepositReadContext ctx;
    ctx.keys = input.lists.codeList;
    ctx.formats = input.formats;
    ctx.modes = input.modes;
    ctx.yearBox = input.yearBox;
    ctx.eraBox = input.eraBox;
    ctx.era = input.era;
    m_lastReadPath = path;
    m_lastReadKind = LedgerKind::Deposit;
    DepositReadResult read = readDepositFile(path, ctx, input.showReadErrorMessage);
    for (const DepositMessage &m : read.messages)
        details.messages.append(GspMessage{m.kind, m.text});
    if (!read.book) {
        m_readError = true;
        return Result::failure(readFailedMessage(QFileInfo(path).fileName(), LedgerKind::Deposit));
    }
    details.modified = read.modified;
    details.lastDatedRow = 1;
    details.eraBox = EraBox::Empty;

    m_calcState = CalculationState();
    m_kind = LedgerKind::Deposit;
    m_lists = input.lists;
    // Only the column part of m_file changes; the cash book's page record stays and its flags rule
    // this book.
    m_file.setColumns(m_lists);
    m_file.title = input.title;
    m_columns = ColumnMap(m_lists.codeList);
    m_table.replaceContents(std::move(read.book->table));
    m_formats = input.formats;
    applyDecimalPlaces();
    m_path = path;
    m_readError = read.readError;
    // Opened rows are dropped: only a cash book open keeps a snapshot for restoreOpenedRows.
    startGeneration(false);
    setModified(false);
    Q_EMIT bookReplaced();
    Q_EMIT rowCountChanged(m_table.rowCount());
    return Result::success();
}

DepositBook Book::depositContent() const
{
    return DepositBook{m_lists.codeList, m_table};
}

Result Book::saveDeposit(const QString &path, const QList<int> &widths, const QString &versionText,
                         QList<GspMessage> &messages)
{
    // The error flag is raised before writing and cleared only after a successful write, so any
    // failure leaves it set.
    m_saveError = true;
    storeColumnWidths(m_lists, widths);
    const DepositWriteResult written = writeDepositFile(path, depositContent(), DepositWriteContext{versionText});
    for (const DepositMessage &m : written.messages)
        messages.append(GspMessage{m.kind, m.text});
    if (written.failed)
        return Result::failure(written.messages.isEmpty() ? depositCannotSaveMessage(path) : QString());
    m_saveError = false;
    return Result::success();
}

Result Book::save(const QString &path, const QList<int> &widths, const GspWriteContext &ctx,
                  QList<GspMessage> &messages)
{
    m_saveError = true;
    storeColumnWidths(m_lists, widths);
    m_file.setColumns(m_lists);
    // The rows are copied in only for the write and dropped straight after it.
    m_file.table = m_table;
    m_file.formats = m_formats;
    const GspWriteResult written = writeGspFile(path, m_file, ctx);
    m_file.table = LedgerTable();
    messages = written.messages;
    if (written.failed)
        return Result::failure(written.messages.isEmpty() ? kGspSaveRowsMessage : QString());
    m_saveError = false;
    return Result::success();
}

void Book::setColumnLists(const ColumnLists &lists, int charWidth)
{
    const QStringList oldKeys = m_lists.codeList;
    m_lists = lists;
    m_file.setColumns(lists);
    m_file.table = LedgerTable();
    relayoutColumns(charWidth);
    dropUndoIfColumnsChanged(oldKeys);
}

void Book::replaceColumnsByKey(const ColumnLists &lists, int charWidth)
{
    const QStringList oldKeys = m_lists.codeList;
    const LedgerTable old = m_table;
    m_lists = lists;
    m_file.setColumns(lists);
    m_file.table = LedgerTable();
    m_columns = ColumnMap(lists.codeList);
    m_table.beginBulkChange();
    m_geometry = layoutColumns(lists, m_columns, m_table, charWidth);
    // Rows and columns start at 1 to skip the titles and row numbers. indexOf gives -1 for a new
    // key, and 0 would be the number column, so only from > 0 copies. For example, a key at old
    // column 3 that is now at column 5 carries its cells, and a new key's cells stay empty. Only
    // rows present in both tables are copied.
    for (int r = 1; r < old.rowCount() && r < m_table.rowCount(); ++r) {
        for (int col = 1; col < m_table.columnCount(); ++col) {
            const int from = int(oldKeys.indexOf(lists.codeList.value(col)));
            m_table.setCell(col, r, from > 0 ? old.cell(from, r) : QString());
        }
    }
    m_table.endBulkChange();
    dropUndoIfColumnsChanged(oldKeys);
    Q_EMIT columnsChanged();
}

void Book::rearrangeColumns(const ColumnMapping &mapping, const ColumnEntry &fresh, int charWidth)
{
    const QStringList oldKeys = m_lists.codeList;
    m_lists = rearrangeColumnLists(m_lists, mapping, fresh);
    m_formats = rearrangeColumnFormats(m_formats, mapping);
    // The full-width switches are indexed by column, so they move with the mapping just as the
    // formats and cells do.
    m_file.board.Byte2Cell = rearrangeByte2Cell(m_file.board.Byte2Cell, mapping);
    m_file.setColumns(m_lists);
    m_file.table = LedgerTable();
    rearrangeTableColumns(m_table, mapping);
    relayoutColumns(charWidth);
    dropUndoIfColumnsChanged(oldKeys);
    setModified(true);
}

void Book::setColumnEntries(const ColumnLists &lists, int charWidth)
{
    const QStringList oldKeys = m_lists.codeList;
    m_lists = lists;
    m_file.setColumns(lists);
    m_file.table = LedgerTable();
    relayoutColumns(charWidth);
    dropUndoIfColumnsChanged(oldKeys);
}

bool Book::fullWidthColumn(int col) const
{
    const QString &b = m_file.board.Byte2Cell;
    // Out-of-range columns and missing characters count as off.
    return col >= 0 && col < b.size() && b.at(col) == u'1';
}

void Book::setFullWidthColumn(int col, bool on)
{
    if (col < 0 || col >= kByte2CellLength)
        return;
    QString &b = m_file.board.Byte2Cell;
    // A short string is padded with '0' first; e.g. length 3 with col 5 appends three '0's, then
    // index 5 is set.
    while (b.size() <= col)
        b.append(QLatin1Char('0'));
    b[col] = on ? QLatin1Char('1') : QLatin1Char('0');
}

void Book::setRowColours(const std::array<int, kSelLineColorCount> &colours)
{
    if (m_file.board.selLineColor == colours)
        return;
    m_file.board.selLineColor = colours;
    Q_EMIT pageChanged();
}

void Book::relayoutColumns(int charWidth)
{
    m_columns = ColumnMap(m_lists.codeList);
    m_table.beginBulkChange();
    m_geometry = layoutColumns(m_lists, m_columns, m_table, charWidth);
    m_table.endBulkChange();
    if (!m_geometry.capacities.isEmpty()) {
        // Capacities start at column 1; column 0 holds the row numbers.
        for (int c = 1; c < m_geometry.capacities.size(); ++c)
            m_formats.setCapacity(c, m_geometry.capacities.at(c));
    }
    Q_EMIT columnsChanged();
}

CalculationResult Book::startNew(const NewBookOptions &options, int charWidth)
{
    // The last balance is read before the columns may be replaced below, because it is the new
    // ledger's carry-forward amount.
    const Amount balance = m_columns.wzk() > 0 ? lastRowBalance(m_table, m_columns) : Amount();
    setModified(false);
    if (m_kind == LedgerKind::Cash && (m_file.frames.count == 0 || m_lists.codeList.isEmpty()))
        setColumnLists(defaultCashColumns(options.dpiScale, pageFlags().is(PageFlag::EraDates, u'0')), charWidth);

    m_path = options.path;
    startGeneration(false);
    NewLedgerRowsInput rows;
    rows.today = options.today;
    rows.eraDates = !pageFlags().is(PageFlag::EraDates, u'0');
    // A missing Closing flag counts as '1'.
    rows.closing = pageFlags().has(PageFlag::Closing) ? pageFlag(PageFlag::Closing) : u'1';
    rows.balance = balance;
    rows.era = options.era;
    rows.balanceFormat = m_formats.column(m_columns.wzk());
    m_table.beginBulkChange();
    fillNewLedgerRows(m_table, m_columns, rows);
    m_table.endBulkChange();
    if (pageFlags().has(PageFlag::DataKind))
        setPageFlag(PageFlag::DataKind, u'0');
    m_file.board.noteCode = options.noteCode;
    m_readError = false;
    Q_EMIT bookReplaced();
    Q_EMIT rowCountChanged(m_table.rowCount());
    // Recalculation runs before the title is built so row 1's date is final when the title reads
    // it.
    CalculationResult calculation = recalculate();

    TitleInput title;
    title.kind = m_kind;
    title.titleBox = options.titleBox;
    title.nameOnlyFlag = pageFlag(PageFlag::PrintNameOnly);
    title.eraDates = rows.eraDates;
    title.yearBox = options.yearBox;
    title.row1Date = m_columns.wmd() > 0 ? m_table.cell(m_columns.wmd(), 1) : QString();
    title.depositFileName = m_path;
    m_file.title = buildLedgerTitle(title);
    return calculation;
}

void Book::renumberRows()
{
    m_table.beginBulkChange();
    // Row 0 holds the titles, so numbering starts at row 1 with "1".
    for (int r = 1; r < m_table.rowCount(); ++r)
        m_table.setCell(0, r, QString::number(r));
    m_table.endBulkChange();
}

CalculationResult Book::recalculate(int cursorRow)
{
    CalculationOptions options;
    options.currentRow = cursorRow;
    options.view = m_calcView;
    options.subtotals = m_calcSubtotals;
    (void)markFirstRowCarryForward(m_table, m_columns, pageFlag(PageFlag::Closing), false);
    const int rowsBefore = m_table.rowCount();
    // The amount formats come from the page list on each run, not from m_formats.
    CalculationResult result = cashbook::recalculate(m_table, m_columns, BalanceFormats::forPageList(pageList()),
                                                     pageList(), com().ComList, options, m_calcState);
    // A failed run leaves the totals bar as it was and emits nothing.
    if (result.failed)
        return result;
    // The totals bar shows "合計" and the last row's receipts, payments and balance.
    const int wtn = m_columns.wtn();
    m_totals.setCell(wtn, 1, wtn > 0 ? QStringLiteral("合計") : QString());
    m_totals.setCell(m_columns.wnk(), 1, result.barReceipts);
    m_totals.setCell(m_columns.wsk(), 1, result.barPayments);
    m_totals.setCell(m_columns.wzk(), 1, result.barBalance);
    Q_EMIT totalsChanged();
    // The count changes when the calculation appends the grand total row.
    if (m_table.rowCount() != rowsBefore)
        Q_EMIT rowCountChanged(m_table.rowCount());
    return result;
}

RowsOwner Book::rowsOwner() const
{
    return RowsOwner{m_generation, m_kind, m_lists.codeList};
}

void Book::startGeneration(bool keepOpenedRows)
{
    // Snapshots record the generation, so every earlier undo or opened snapshot now fails the
    // owner check.
    ++m_generation;
    m_undoHeldBack = false;
    setCalculationView(LedgerView::Ledger);
    clearUndo();
    if (!keepOpenedRows)
        m_opened.clear();
}

void Book::dropUndoIfColumnsChanged(const QStringList &oldKeys)
{
    if (oldKeys != m_lists.codeList)
        clearUndo();
}

void Book::takeUndoSnapshot(int fromRow)
{
    if (m_undoHeldBack)
        return;
    // The availability signal fires only on the change from none to one snapshot.
    const bool had = canUndo();
    m_undo.take(m_table, fromRow, rowsOwner(), m_path);
    ++m_undoSerial;
    if (!had)
        Q_EMIT undoAvailableChanged(true);
}

void Book::clearUndo()
{
    const bool had = canUndo();
    m_undo.clear();
    // The serial moves even when nothing was held, so watchers see every clear.
    ++m_undoSerial;
    if (had)
        Q_EMIT undoAvailableChanged(false);
}

Result Book::undo()
{
    if (!canUndo())
        return Result::failure();
    // A snapshot of another ledger or layout is dropped and a warning returned; the rows are
    // untouched.
    if (!(m_undo.owner() == rowsOwner())) {
        clearUndo();
        m_undoHeldBack = false;
        return Result::failure(kUndoOtherLedgerMessage, MsgKind::Warning);
    }
    const int rowsBefore = m_table.rowCount();
    m_undo.restore(m_table);
    m_undoHeldBack = false;
    setCalculationView(LedgerView::Ledger);
    // Dropped after restoring: undo works once per snapshot.
    clearUndo();
    setModified(true);
    if (m_table.rowCount() != rowsBefore)
        Q_EMIT rowCountChanged(m_table.rowCount());
    return Result::success();
}

Result Book::restoreOpenedRows()
{
    if (m_opened.isEmpty())
        return Result::failure();
    const RowsOwner now = rowsOwner();
    const RowsOwner &then = m_opened.owner();
    // Only the ledger and kind must match here. A changed column layout is remapped below rather
    // than refused, and the snapshot is kept, so it can be restored again.
    if (then.book != now.book || then.kind != now.kind)
        return Result::failure(kUndoOtherLedgerMessage, MsgKind::Warning);
    if (then.columnKeys == now.columnKeys) {
        m_opened.restore(m_table);
    } else {
        // The columns changed since the opening: each kept cell goes to its
        // key's new column.
        QList<QStringList> rows;
        rows.reserve(m_opened.rows().size());
        for (const QStringList &old : m_opened.rows()) {
            QStringList cells(m_table.columnCount());
            cells[0] = old.value(0);
            for (int col = 1; col < cells.size(); ++col) {
                // The same key mapping as replaceColumnsByKey: -1 (a new key) and 0 (the number
                // column) leave the cell empty.
                const int from = int(then.columnKeys.indexOf(now.columnKeys.value(col)));
                if (from > 0)
                    cells[col] = old.value(from);
            }
            rows.append(std::move(cells));
        }
        m_table.replaceRowsFrom(m_opened.firstRow(), rows);
    }
    Q_EMIT rowCountChanged(m_table.rowCount());
    return Result::success();
}

DateCommit Book::commitDate(int row, YearEraBoxes &boxes, const DateContext &ctx, int key)
{
    return enterDateCell(m_table, m_columns, row, boxes, ctx, key);
}

DateCommit Book::commitCalendarPick(int row, const QString &pickedText, const QString &pickedYearCode,
                                    YearEraBoxes &boxes, const DateContext &ctx)
{
    return cashbook::commitCalendarPick(m_table, m_columns, row, pickedText, pickedYearCode, boxes, ctx);
}

} // namespace cashbook
