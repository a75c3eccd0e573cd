/*
 * Binds the CSV export, CSV import and two journal export commands to handlers. Each handler calls
 * commitPendingEdit on the grid, confirms with the user, asks for a file in the book's folder, and
 * then calls the exchange functions on the book's table. Import plans the whole change before the
 * book is touched, then replaces the rows under one undo snapshot and recalculates. Journal export
 * turns a selection of more than one row into a row range, shows the notices, writes the file, and
 * reports the stop, cut or done message.
 */
#include "exchange/gui/ExchangeController.h"

#include "calendar/Era.h"
#include "exchange/CsvExchange.h"
#include "ledger/Book.h"
#include "ledger/DateColumn.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/WindowServices.h"
#include "lists/gui/ListsController.h"
#include "settings/CommonSettings.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"

#include <QFileInfo>
#include <QItemSelectionModel>

#include <climits>

namespace cashbook {

namespace {

bool confirmed(const QString &question)
{
    // True only when OK is pressed; OK is also the default button.
    return showMessageBox(question, MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel}, MsgButton::OK)
        == msgresult::OK;
}

void inform(const QString &message)
{
    showMessageBox(message, MsgKind::Information);
}

} // namespace

ExchangeController::ExchangeController(WindowServices &window, ListsController &lists, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_lists(lists)
{
    CommandRegistry &c = window.commands();
    c.bind(Command::ExportCsv, [this](const QString &) { exportCsv(); });
    // The command id picks the mode: "InportAddCsv" appends, and any other id imports as new.
    c.bind(Command::ImportCsv, [this](const QString &id) { importCsv(id == QLatin1String("InportAddCsv")); });
    c.bind(Command::ExportBugyou, [this](const QString &) { exportJournal(JournalKind::Bugyo); });
    c.bind(Command::ExportYayoi, [this](const QString &) { exportJournal(JournalKind::Yayoi); });
}

void ExchangeController::exportCsv()
{
    Book &book = m_window.book();
    m_window.grid()->commitPendingEdit();
    if (!confirmed(kCsvExportQuestion))
        return;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.title = QStringLiteral("ＣＳＶファイル作成(エクスポート)");
    // The dialog opens in the folder of the book's file.
    request.folder = QFileInfo(book.path()).absolutePath();
    request.filter = m_window.titleBox() + QStringLiteral("(*.csv);;すべてのﾌｧｲﾙ(*.*)");
    request.defaultSuffix = QStringLiteral("csv");
    const QString path = chooseFile(m_window.dialogParent(), request);
    if (path.isEmpty())
        return;
    CsvExportInput input;
    input.table = &book.table();
    input.columns = book.columns();
    input.modes = DateModes::fromPageFlags(book.pageList());
    input.era = EraSettings::fromCom(com());
    // A write error shows its message and skips the saved notice.
    if (const std::optional<FileError> error = writeCsvExport(path, input)) {
        showMessageBox(exchangeWriteErrorMessage(*error), MsgKind::Error);
        return;
    }
    QString done = path + kCsvSavedSuffix;
    // Books that show only month and day get an extra note after the saved message.
    if (input.modes.monthDayOnly)
        done += QStringLiteral("\r") + kCsvFullDatesNote;
    inform(done);
}

void ExchangeController::importCsv(bool append)
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    grid->commitPendingEdit();
    if (!confirmed(append ? kCsvImportAddQuestion : kCsvImportNewQuestion))
        return;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.title = append ? QStringLiteral("追加読込") : QStringLiteral("新規読込");
    request.folder = QFileInfo(book.path()).absolutePath();
    request.filter = m_window.titleBox() + QStringLiteral("(*.csv);;すべてのﾌｧｲﾙ(*.*)");
    request.defaultSuffix = QStringLiteral("csv");
    const QString path = chooseFile(m_window.dialogParent(), request);
    if (path.isEmpty())
        return;

    // Everything is checked before the book changes: a refused file leaves
    // it as it was.
    QString refusal;
    // A file refused while reading shows the refusal text that readCsvImportFile set, and the book
    // stays unchanged.
    const std::optional<QStringList> lines = readCsvImportFile(path, &refusal);
    if (!lines) {
        showMessageBox(refusal, MsgKind::Warning);
        return;
    }
    CsvImportInput input;
    input.mode = append ? CsvImportMode::Add : CsvImportMode::New;
    input.table = &book.table();
    input.columns = book.columns();
    input.formats = book.formats();
    // Rows per page are derived from the page, the frames and the session's DPI scale.
    input.rowsPerPage = importRowsPerPage(book.page(), book.frames(), m_window.session().dpiScale);
    input.lines = *lines;
    CsvImportResult plan = planCsvImport(input);
    if (!plan.ok()) {
        showMessageBox(plan.refusal, MsgKind::Warning);
        return;
    }
    for (const QString &title : plan.missingTitles)
        inform(csvMissingColumnMessage(title));

    // One snapshot: 元に戻す takes the whole import back.
    book.takeUndoSnapshot(1);
    LedgerTable &table = book.table();
    // Rows from 1 on are replaced by the planned rows, and the plan's rows are cleared afterwards.
    table.replaceRowsFrom(1, plan.rows);
    plan.rows.clear();
    // The top-left cell keeps the book's own caption (" No"); only an empty
    // one gets "No", so that 元に戻す, which restores rows 1 on, leaves
    // nothing changed behind.
    if (table.cell(0, 0).trimmed().isEmpty())
        table.setCell(0, 0, QStringLiteral("No"));
    // Dates read in another form are shown as the book shows its own.
    showDateColumn(table, book.columns(), DateModes::fromPageFlags(book.pageList()), EraSettings::fromCom(com()));
    // The row count signal goes out before recalculation; renumbering and the modified flag follow
    // it.
    Q_EMIT book.rowCountChanged(table.rowCount());
    const CalculationResult calc = book.recalculate();
    for (const QString &message : calc.messages)
        showMessageBox(message, MsgKind::Warning);
    // Warnings are shown first. A failed recalculation still leaves the imported rows in place and
    // the book marked modified.
    if (calc.failed)
        showMessageBox(calc.failureMessage, MsgKind::Error);
    book.renumberRows();
    book.setModified(true);
    grid->setCurrentCell(1, 1);
    grid->setFocus();
}

void ExchangeController::exportJournal(JournalKind kind)
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    grid->commitPendingEdit();
    // Without a selection model or any selected cell, top and bottom are both the current row,
    // which counts as no range.
    int top = grid->currentRow(), bottom = top;
    if (QItemSelectionModel *selection = grid->selectionModel()) {
        const QModelIndexList selected = selection->selectedIndexes();
        if (!selected.isEmpty()) {
            // Top and bottom span every selected cell, so a selection with gaps also covers the
            // rows between its parts.
            top = INT_MAX;
            bottom = 0;
            for (const QModelIndex &i : selected) {
                top = qMin(top, LedgerTableModel::tableRow(i));
                bottom = qMax(bottom, LedgerTableModel::tableRow(i));
            }
        }
    }
    const bool rangeChosen = bottom > top;
    // Without a range, top is passed twice, so the question speaks of all rows.
    if (!confirmed(journalQuestion(kind, top, rangeChosen ? bottom : top)))
        return;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Save;
    request.title = kind == JournalKind::Bugyo ? QStringLiteral("勘定奉行汎用データ作成")
                                               : QStringLiteral("弥生会計仕訳データ作成");
    request.folder = QFileInfo(book.path()).absolutePath();
    request.filter = m_window.titleBox() + QStringLiteral("(*.txt);;すべてのﾌｧｲﾙ(*.*)");
    request.defaultSuffix = QStringLiteral("txt");
    const QString path = chooseFile(m_window.dialogParent(), request);
    if (path.isEmpty())
        return;

    const ComSettings &settings = com();
    JournalInput input;
    input.table = &book.table();
    input.columns = book.columns();
    input.settings = JournalSettings{settings.pSectCode, settings.pSectionName, settings.nHojyoCode,
                                     int(settings.shZei), int(settings.szType)};
    // The cash account is looked up in the Accounts list before the notices, so they can report
    // when none matched.
    input.cash = findCashAccount(m_lists.lists().list(ListKind::Accounts).rows());
    if (rangeChosen) {
        input.firstRow = top;
        input.lastRow = bottom;
    }
    for (const QString &notice : journalNotices(kind, input.columns, input.settings, input.cash, settings.KamokuName))
        inform(notice);
    const JournalOutput out = journalLines(kind, input);
    // A stopped export still writes the lines built before the stop row. The stop message then
    // replaces the cut and done messages.
    if (const std::optional<FileError> error = writeJournalFile(path, out.lines)) {
        showMessageBox(exchangeWriteErrorMessage(*error), MsgKind::Error);
        return;
    }
    if (!out.stopMessage.isEmpty()) {
        inform(out.stopMessage);
        return;
    }
    if (out.cuts > 0)
        inform(journalCutMessage(out.cuts));
    // An empty line list reports failure instead of completion.
    inform(journalDoneMessage(kind, !out.lines.isEmpty()));
}

} // namespace cashbook
