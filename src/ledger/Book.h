#pragma once

#include "calendar/DateEntry.h"
#include "ledger/BalanceCalculation.h"
#include "ledger/ColumnCatalogue.h"
#include "ledger/ColumnLists.h"
#include "ledger/ColumnMapping.h"
#include "ledger/DepositFile.h"
#include "ledger/GspFile.h"
#include "ledger/LedgerTable.h"
#include "ledger/RowSnapshot.h"
#include "settings/FlagStrings.h"
#include "util/Result.h"

#include <QObject>

namespace cashbook {

inline const QString kUndoOtherLedgerMessage =
    QStringLiteral("出納帳または列が変わったため元に戻せません。");

// What an open brings besides the book itself.
struct BookOpenDetails
{
    QList<GspMessage> messages; // in the order they arose, also on failure
    bool modified = false;      // year codes were made: the ledger needs saving
    int lastDatedRow = 1;
    EraBox eraBox = EraBox::Empty;
};

// What a new ledger starts from.
struct NewBookOptions
{
    QString path;
    qint64 dpiScale = 10000;
    PickerDate today;
    EraSettings era;
    double noteCode = 0;
    QString yearBox;  // the year box after clearing, for the title
    QString titleBox; // the title box, for the title
};

// What opening a deposit book takes besides its path: its columns from
// cellListY.ini, its number formats from cellProp.ini, the dates' calendar
// and the title of its account.
struct DepositOpenInput
{
    ColumnLists lists;
    GridColumnFormats formats;
    DateModes modes;
    QString yearBox;
    EraBox eraBox = EraBox::Empty;
    EraSettings era;
    QString title;
    // Backup and old copies are opened to look at: no read-error message.
    bool showReadErrorMessage = true;
};

// The book on screen: the cash book or one account's deposit book.
// It owns everything of the open ledger: its rows, the totals bar row, the page
// record and flags, the frames, the column lists and formats, the path, the
// calculation state and the modified / read-error / save-error flags. Views
// show it and follow its signals; commands change it through its functions.
class Book final : public QObject
{
    Q_OBJECT
public:
    explicit Book(LedgerKind kind = LedgerKind::Cash, QObject *parent = nullptr);
    ~Book() override;

    LedgerKind kind() const { return m_kind; }
    // A new ledger of the other kind follows (a switch whose file is missing).
    void setKind(LedgerKind kind) { m_kind = kind; }

    // Row 0 holds the column titles, column 0 the row numbers.
    LedgerTable &table() { return m_table; }
    const LedgerTable &table() const { return m_table; }
    // The totals bar: row 1 holds "合計" and the last row's amounts.
    LedgerTable &totals() { return m_totals; }

    const ColumnMap &columns() const { return m_columns; }
    const ColumnLists &columnLists() const { return m_lists; }
    const ColumnGeometry &columnGeometry() const { return m_geometry; }
    const GridColumnFormats &formats() const { return m_formats; }
    // The grid changed a capacity or a switch.
    void setFormats(const GridColumnFormats &formats) { m_formats = formats; }
    // The amounts' decimal places from page flag 9 (two for receipts, payments
    // and balance), five for the quantity, none elsewhere.
    void applyDecimalPlaces();

    const PageRecord &page() const { return m_file.board; }
    PageRecord &page() { return m_file.board; }
    const QString &pageList() const { return m_file.board.pageList; }
    PageFlags pageFlags() const { return PageFlags(m_file.board.pageList); }
    QChar pageFlag(PageFlag flag) const { return m_file.board.pageFlag(flag); }
    void setPageFlag(PageFlag flag, QChar value);
    // The rows a printed page holds (pageRowMax); the grey page-end row
    // numbers follow at once.
    void setRowsPerPage(int rows);
    FrameTable &frames() { return m_file.frames; }
    const FrameTable &frames() const { return m_file.frames; }
    const GspBook &fileContent() const { return m_file; }

    // The account and description lists the book records as its own.
    const QString &accountListPath() const { return m_file.accountListPath; }
    void setAccountListPath(const QString &path) { m_file.accountListPath = path; }
    const QString &descriptionListPath() const { return m_file.descriptionListPath; }
    void setDescriptionListPath(const QString &path) { m_file.descriptionListPath = path; }

    const QString &title() const { return m_file.title; }
    // The title, or the kind's name while it has none.
    QString displayTitle() const;
    void setTitle(const QString &title) { m_file.title = title; }

    const QString &path() const { return m_path; }
    void setPath(const QString &path) { m_path = path; }

    // SaveOn: changed since the last save.
    bool isModified() const { return m_modified; }
    void setModified(bool modified);
    // The file on screen was damaged when read: it is never saved over.
    bool readError() const { return m_readError; }
    // The file the last open read (or tried to read) and its kind: after a
    // failed open the rows on screen are still the previous book's.
    const QString &lastReadPath() const { return m_lastReadPath; }
    LedgerKind lastReadKind() const { return m_lastReadKind; }
    void setReadError(bool on) { m_readError = on; }
    // The last save failed.
    bool saveError() const { return m_saveError; }
    void setSaveError(bool on) { m_saveError = on; }

    CalculationState &calculationState() { return m_calcState; }

    // The grid's widths into the column lists (stored with the column file).
    void storeWidths(const QList<int> &widths) { storeColumnWidths(m_lists, widths); }

    // An empty cash book with the default columns and 15 rows, shown until a
    // file is opened.
    void showEmpty(qint64 dpiScale, int charWidth);

    // Reads a cash book file. On failure nothing of the book changes but the
    // read-error flag; `details.messages` tell why.
    Result open(const QString &path, const GspReadContext &ctx, BookOpenDetails &details);

    // Reads a deposit book with the deposit columns. The cash book's page
    // record stays: its flags (calendar, decimals, closing) rule the deposit
    // book too, which stores none. A damaged file is shown with the
    // read-error flag set (never saved over); a missing one fails.
    Result openDeposit(const QString &path, const DepositOpenInput &input, BookOpenDetails &details);
    // The rows as a deposit book file holds them.
    DepositBook depositContent() const;
    // Writes the deposit book's rows to `path` (".gsp" given ".csv"); the
    // grid's widths go into the deposit column lists.
    Result saveDeposit(const QString &path, const QList<int> &widths, const QString &versionText,
                       QList<GspMessage> &messages);

    // Writes the book to `path` with the grid's current column widths.
    Result save(const QString &path, const QList<int> &widths, const GspWriteContext &ctx,
                QList<GspMessage> &messages);

    // Replaces the column lists: the table is laid out anew (cells of kept
    // positions stay) and `columnGeometry` tells the views the widths.
    void setColumnLists(const ColumnLists &lists, int charWidth);
    // The same, carrying each kept column's cells over by key.
    void replaceColumnsByKey(const ColumnLists &lists, int charWidth);
    // Lays the table out again from the current lists (e.g. after the grid
    // measured a new font).
    void relayoutColumns(int charWidth);
    // Rebuilds the columns by `mapping` (a column inserted, deleted or
    // moved): the six lists, the number formats, the input-method switches
    // and every row's cells move by column index; a new column gets `fresh`.
    // The key list changes, so undo is dropped; the book is modified.
    void rearrangeColumns(const ColumnMapping &mapping, const ColumnEntry &fresh, int charWidth);
    // Replaces the entries of the lists without changing the columns
    // (titles, widths, print switches, colours); row 0 shows the titles.
    void setColumnEntries(const ColumnLists &lists, int charWidth);
    // The input-method switch of one column ('1' full-width characters).
    bool fullWidthColumn(int col) const;
    void setFullWidthColumn(int col, bool on);
    // The 17 row colours (−1 none) of the page record.
    void setRowColours(const std::array<int, kSelLineColorCount> &colours);

    // Clears the rows and starts a new ledger (today's carry-forward row with
    // the last balance). Default columns when the book has none or no frames.
    // The calculation's report comes back for the caller to show.
    [[nodiscard]] CalculationResult startNew(const NewBookOptions &options, int charWidth);

    // Renumbers column 0 from 1.
    void renumberRows();

    // The balances, special rows and totals bar. Nothing runs while the
    // cursor is on the last row (`cursorRow`, -1 for none).
    [[nodiscard]] CalculationResult recalculate(int cursorRow = -1);
    // The calculation mode of the sorted or summary view on screen; undo and
    // a new ledger return to the ledger's own mode.
    void setCalculationView(LedgerView view, SubtotalMode subtotals = SubtotalMode::None)
    {
        m_calcView = view;
        m_calcSubtotals = subtotals;
    }
    LedgerView calculationView() const { return m_calcView; }
    SubtotalMode calculationSubtotals() const { return m_calcSubtotals; }

    // Commits the text typed into a date cell through the date grammar.
    DateCommit commitDate(int row, YearEraBoxes &boxes, const DateContext &ctx, int key);
    // A day picked in the calendar: its typed form and year code.
    DateCommit commitCalendarPick(int row, const QString &pickedText, const QString &pickedYearCode,
                                  YearEraBoxes &boxes, const DateContext &ctx);

    // One level of undo: the rows as they were before the last editing
    // command. Every command that changes rows takes it first; undo puts the
    // rows back once. It never crosses into another ledger or column layout:
    // a new or opened ledger and a change of the column keys drop it.
    bool canUndo() const { return !m_undo.isEmpty(); }
    const RowSnapshot &undoSnapshot() const { return m_undo; }
    // Replaces the snapshot with rows `fromRow` to the last, unless
    // snapshots are held back.
    void takeUndoSnapshot(int fromRow = 1);
    // The text a cell had before the typing that took the snapshot.
    void setUndoCell(int col, int row, const QString &text) { m_undo.setCell(col, row, text); }
    // Restores the snapshot and drops it; the book is modified and the
    // caller recalculates. Refused (and dropped) when it belongs to another
    // ledger or column layout; a failure without a message: nothing to undo.
    [[nodiscard]] Result undo();
    void clearUndo();
    // While a sorted or summary view is shown, the snapshot of the ledger
    // under it stays: later snapshots are not taken.
    void setUndoHeldBack(bool on) { m_undoHeldBack = on; }
    bool undoHeldBack() const { return m_undoHeldBack; }
    // Changes with every snapshot taken, patched or dropped.
    quint64 undoSerial() const { return m_undoSerial; }

    // The rows as the cash book was opened (初期画面に戻る).
    bool hasOpenedRows() const { return !m_opened.isEmpty(); }
    // Restores them; refused when the columns changed since. The caller
    // recalculates.
    [[nodiscard]] Result restoreOpenedRows();

    // Which ledger and layout the rows on screen belong to.
    RowsOwner rowsOwner() const;

Q_SIGNALS:
    // Undo became possible or impossible.
    void undoAvailableChanged(bool available);
    // A new ledger replaced the rows, columns and page record.
    void bookReplaced();
    // The column lists or their layout changed.
    void columnsChanged();
    // The totals bar row changed.
    void totalsChanged();
    void modifiedChanged(bool modified);
    void rowCountChanged(int rows);
    // A page flag or another field of the page record changed.
    void pageChanged();

private:
    // A different ledger is on screen: kept rows of the previous one go.
    void startGeneration(bool keepOpenedRows);
    void dropUndoIfColumnsChanged(const QStringList &oldKeys);

    LedgerKind m_kind;
    LedgerTable m_table;
    LedgerTable m_totals;
    GspBook m_file; // everything stored but the rows (m_table)
    ColumnLists m_lists;
    ColumnMap m_columns;
    ColumnGeometry m_geometry;
    GridColumnFormats m_formats;
    CalculationState m_calcState;
    QString m_path;
    bool m_modified = false;
    bool m_readError = false;
    QString m_lastReadPath;
    LedgerKind m_lastReadKind = LedgerKind::Cash;
    bool m_saveError = false;
    RowSnapshot m_undo;
    RowSnapshot m_opened;
    bool m_undoHeldBack = false;
    LedgerView m_calcView = LedgerView::Ledger;
    SubtotalMode m_calcSubtotals = SubtotalMode::None;
    quint64 m_undoSerial = 0;
    quint64 m_generation = 1;
};

} // namespace cashbook
