// The main window's ledger file commands: open, save, new, the save question,
// deleting a ledger file and closing.
#include "calendar/DateEntry.h"
#include "ledger/DateColumn.h"
#include "calendar/Era.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/LedgerFileRules.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/TotalsBar.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

namespace cashbook {

namespace {

// Default ledger title, used wherever the book's own title is empty.
const QString kCashTitle = QStringLiteral("現金出納帳");

// Days since 1899-12-30, the identity a ledger gets when it is made.
double nowAsNoteCode()
{
    // The fraction is the time of day. Noon on 1900-01-01 gives 2.5.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return double(epoch.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

void warn(const QString &text, MsgKind kind = MsgKind::Warning)
{
    showMessageBox(text, kind);
}

// Shows the messages one by one in list order, each with its own kind.
void showGspMessages(const QList<GspMessage> &messages)
{
    for (const GspMessage &m : messages)
        showMessageBox(m.text, m.kind);
}

QString nativeDir(const QString &path)
{
    // Example: a path to "/data/a.gsp" gives the absolute "/data", in native separators.
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

} // namespace

QString MainWindow::workingRoot() const
{
    return m_state.workingRoot;
}

void MainWindow::connectFileCommands()
{
    // The id passed to a handler tells apart menu items that share one command name.
    MainCommands &c = *m_commands;
    c.setHandler(QStringLiteral("FileOpen1Execute"), [this](const QString &id) {
        FileOpen1Execute(id == QLatin1String("BackupOpen") ? OpenMode::Backup : OpenMode::Dialog);
    });
    c.setHandler(QStringLiteral("FileSave1Execute"), [this](const QString &id) {
        if (id == QLatin1String("FileSaveAsItem"))
            saveLedger(SaveMode::SaveAs);
        else if (id == QLatin1String("MediaSave"))
            saveLedger(SaveMode::ExternalMedia);
        else
            saveLedger(SaveMode::Overwrite);
    });
    c.setHandler(QStringLiteral("FileNew1Execute"), [this](const QString &) { FileNew1Execute(false); });
    c.setHandler(QStringLiteral("OldOpen1Click"), [this](const QString &id) {
        // The id's last character picks the history slot. An id ending in '3' gives index 2, and a
        // non-digit gives -1, which is later clamped to 0.
        FileOpen1Execute(OpenMode::History, id.right(1).toInt() - 1);
    });
    c.setHandler(QStringLiteral("DeleteCashClick"), [this](const QString &) { DeleteCashClick(); });
    c.setHandler(QStringLiteral("NotSaveExitClick"), [this](const QString &) { NotSaveExitClick(); });
    c.setHandler(QStringLiteral("FileExit1Execute"), [this](const QString &) { close(); });
    c.setHandler(QStringLiteral("CommandIniClick"), [this](const QString &id) { CommandIniClick(id); });
}

void MainWindow::setTitleBox(const QString &title)
{
    // Nothing happens when the control is missing or is not a line edit.
    if (auto *box = qobject_cast<QLineEdit *>(m_commands->control(QStringLiteral("TitleEditBox"))))
        box->setText(title);
}

void MainWindow::setLedgerCaption()
{
    const QString title = m_book.title.isEmpty() ? kCashTitle : m_book.title;
    // The caption shows the title followed by the ledger path in full-width parentheses.
    setWindowTitle(title + QStringLiteral("（") + QDir::toNativeSeparators(com().PathName) + QStringLiteral("）"));
}

// Puts a read ledger on the screen: rows, columns, number formats.
void MainWindow::applyBook(GspBook book)
{
    // The rows are copied inside one bulk change before any formats or widths are applied, so the
    // grid lays out columns that already exist.
    m_book = std::move(book);
    m_cashLists = m_book.columnLists();
    m_columns = ColumnMap(m_cashLists.codeList);
    m_ledger.beginBulkChange();
    m_ledger.setColumnCount(m_book.table.columnCount());
    m_ledger.setRowCount(m_book.table.rowCount());
    for (int r = 0; r < m_book.table.rowCount(); ++r)
        m_ledger.setRow(r, m_book.table.row(r));
    m_ledger.endBulkChange();

    // Decimal places come from the page flags, not from what the file stored.
    GridColumnFormats formats = m_book.formats;
    setDefaultNumberSwitches(formats, m_columns);
    // Only a ninth page flag of '1' gives the three amount columns two decimals. The wsr column
    // always gets five places, and every other column gets zero, whatever the file held.
    const bool twoPlaces = pageList().size() >= 9 && pageList().at(8) == u'1';
    for (int col = 0; col < m_ledger.columnCount(); ++col) {
        int places = 0;
        if (col == m_columns.col(key::wsr))
            places = 5;
        else if (twoPlaces && (col == m_columns.wnk() || col == m_columns.wsk() || col == m_columns.wzk()))
            places = 2;
        formats.setDecimals(col, places);
    }
    m_grid->setColumnFormats(formats);
    applyCashColumns();
    setTitleBox(m_book.title);

    // Input mode and whole-cell selection follow page flags 3 and 4.
    m_grid->setColumnMode(pageList().size() >= 3 && pageList().at(2) == u'0' ? GridInputMode::OwnMode
                                                                            : GridInputMode::StandardMode);
    // Whole-cell selection is on unless page flag 4 exists and is '0'.
    m_grid->setCellAllSelect(!(pageList().size() >= 4 && pageList().at(3) == u'0'));
    // The own input mode shows whether typing inserts or overwrites.
    m_insertText->setVisible(m_grid->inputMode() == GridInputMode::OwnMode);
    m_insertText->setText(m_grid->insertMode() ? QStringLiteral("挿入") : QStringLiteral("上書"));
    // The view ticks follow page flags 17 and 18 ('0': the column is shown).
    const QSignalBlocker markBlock(m_commands->action(QStringLiteral("markShow")));
    const QSignalBlocker yearBlock(m_commands->action(QStringLiteral("seirekiShow")));
    // A tick means the column is shown. It is set when the flag is missing or '0', matching the
    // hiding done after a file is read.
    m_commands->action(QStringLiteral("markShow"))->setChecked(!(pageList().size() >= 17 && pageList().at(16) != u'0'));
    m_commands->action(QStringLiteral("seirekiShow"))->setChecked(!(pageList().size() >= 18 && pageList().at(17) != u'0'));
}

void MainWindow::applyCashColumns()
{
    // The column map is rebuilt first because the layout below works from it.
    m_columns = ColumnMap(m_cashLists.codeList);
    m_ledger.beginBulkChange();
    // Widths are computed from the grid font's advance of the digit '0'. The layout runs inside a
    // bulk change because it may rewrite ledger cells.
    const ColumnGeometry geometry = layoutColumns(m_cashLists, m_columns, m_ledger, m_grid->fontMetrics().horizontalAdvance(u'0'));
    m_ledger.endBulkChange();
    // Stops at the shorter of the computed widths and the ledger's columns. Column 0 is sized
    // separately.
    for (int c = 1; c < geometry.widths.size() && c < m_ledger.columnCount(); ++c)
        m_grid->setColumnWidthAt(c, geometry.widths.at(c));
    // The row-number column is as wide as the layout's sample text plus 8 pixels.
    m_grid->setColumnWidthAt(0, m_grid->fontMetrics().horizontalAdvance(geometry.rowNumberSample) + 8);
    if (!geometry.capacities.isEmpty()) {
        GridColumnFormats formats = m_grid->columnFormats();
        // Capacities start at column 1, and an empty list leaves the formats untouched.
        for (int c = 1; c < geometry.capacities.size(); ++c)
            formats.setCapacity(c, geometry.capacities.at(c));
        m_grid->setColumnFormats(formats);
    }
    // Runs after the widths and formats are set, so the totals bar follows the final layout.
    m_totals->followLedger();
}

// The cash column settings file: its lists replace the ledger's when they
// describe the same columns; otherwise the file follows the ledger.
void MainWindow::readCashColumnSettings()
{
    ColumnFileContext ctx;
    ctx.dpiScale = m_state.dpiScale;
    ctx.saveError = m_saveError;
    const ColumnReadResult r = ColumnSettingsFiles(workingRoot()).readCash(m_cashLists, &m_ledger, com(), ctx);
    if (r.message)
        showMessageBox(r.message->text, r.message->kind);
    // Only a successful load replaces the book's columns and lays the grid out again. Other
    // outcomes leave the screen as it is.
    if (r.outcome == ColumnReadResult::Outcome::Loaded) {
        m_book.setColumns(m_cashLists);
        applyCashColumns();
    }
    // An added year column counts as an unsaved change, so closing will ask about it.
    if (r.yearColumnAdded)
        m_saveOn = true;
}

// Returns true only when a file was read and shown. Each refusal or failure either keeps the
// current ledger or starts a new one, and returns false.
bool MainWindow::FileOpen1Execute(OpenMode mode, int historyIndex)
{
    m_calcState = CalculationState();
    const QString root = workingRoot();
    ComSettings &c = com();

    QString folder = c.DataDir;
    // Falls back from the stored data folder to the ledger home folder. When neither exists, an
    // internal new ledger is started, and the warning appears only at start-up.
    if (!QFileInfo(folder).isDir()) {
        folder = ledgerHomeFolder(root, LedgerKind::Cash);
        if (!QFileInfo(folder).isDir()) {
            if (mode == OpenMode::StartUp)
                warn(folderMissingAtStartMessage(QDir::toNativeSeparators(folder)));
            FileNew1Execute(true);
            return false;
        }
        c.DataDir = QDir::toNativeSeparators(folder);
    }

    // The history index is clamped to 0..3, so a bad id reads slot 0. Other modes start from the
    // current path.
    QString path = mode == OpenMode::History ? c.BfileName.at(size_t(qBound(0, historyIndex, 3))) : c.PathName;
    if (isCsvPathForCash(path)) {
        warn(kConvertCsvMessage);
        // A cleared path ends in the no-file-name branch unless the dialog below picks a file.
        path.clear();
    }

    // For history, true from the save question means the user chose to stay, so nothing is read.
    if (mode == OpenMode::History && saveQuestion())
        return false;
    if (mode == OpenMode::Dialog || mode == OpenMode::Backup) {
        FileDialogRequest request;
        request.mode = FileDialogRequest::Mode::Open;
        request.title = mode == OpenMode::Backup ? QStringLiteral("バックアップの読込") : QStringLiteral("開く");
        request.folder = folder;
        request.filter = ledgerFileFilter(m_book.title.isEmpty() ? kCashTitle : m_book.title, LedgerKind::Cash,
                                          mode == OpenMode::Backup);
        request.defaultSuffix = ledgerDefaultSuffix(LedgerKind::Cash);
        const QString chosen = chooseFile(this, request);
        if (chosen.isEmpty())
            return false;
        // The save question comes only after a file is chosen, and it is skipped when the ledger
        // on screen came from a failed read.
        if (!m_readError && saveQuestion())
            return false;
        if (!isOpenableLedgerName(chosen, LedgerKind::Cash)) {
            warn(kNotLedgerMessage);
            return false;
        }
        path = chosen;
        // The path settings change before the read. A failed read still leaves them pointing at
        // the chosen file.
        c.PathName = QDir::toNativeSeparators(chosen);
        c.DataDir = nativeDir(chosen);
        refreshOldCopy(chosen);
    }

    if (path.isEmpty()) {
        warn(kNoFileNameMessage, MsgKind::Information);
        c.changed = false;
        FileNew1Execute(true);
        return false;
    }
    if (!QFileInfo::exists(path)) {
        warn(fileNotFoundMessage(QDir::toNativeSeparators(path), false));
        FileNew1Execute(true);
        return false;
    }
    m_readBackup = false;
    // A notice means a copy was opened. The read-error flag is cleared and the backup flag is set
    // for it.
    if (const auto notice = copyOpenNotice(path, LedgerKind::Cash)) {
        warn(*notice, MsgKind::Information);
        m_readBackup = true;
        m_readError = false;
    }

    // The wait cursor is restored before any read message is shown, so dialogs get the normal
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_saveOn = false;
    GspReadContext ctx;
    ctx.sysDpi = m_input.sysDpi;
    ctx.now = nowAsNoteCode();
    ctx.workingRoot = root;
    ctx.kamokuName = c.KamokuName;
    ctx.tekiyouName = c.TekiyouName;
    ctx.font = FrameFontDefaults::fromCom(c);
    ctx.era = EraSettings::fromCom(c);
    ctx.yearBox = m_yearBox->currentText();
    ctx.eraBox = eraBoxFromText(m_gengouBox->currentText());
    // Only an explicit Yes counts as agreement.
    ctx.askHeisei = [](const QString &question) {
        return showMessageBox(question, MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No}, MsgButton::Yes)
            == msgresult::Yes;
    };
    const GspReadResult read = readGspFile(path, ctx);
    QApplication::restoreOverrideCursor();
    showGspMessages(read.messages);
    if (read.failed()) {
        // A damaged ledger is refused; the one on screen stays and is never
        // saved over the damaged file.
        m_readError = true;
        warn(readFailedMessage(QFileInfo(path).fileName(), LedgerKind::Cash), MsgKind::Error);
        return false;
    }
    // A read that did not fail can still report an error. In that case, and for backups, the
    // column settings file is not applied.
    m_readError = read.readError;
    applyBook(*read.book);
    if (!m_readError && mode != OpenMode::Backup)
        readCashColumnSettings();
    if (read.eraBox != EraBox::Empty)
        m_gengouBox->setCurrentText(eraBoxText(read.eraBox));
    // Puts the cursor on the first data cell.
    m_grid->setCurrentCell(1, 1);

    {
        addToFileHistory(c.BfileName, QDir::toNativeSeparators(path));
        m_commands->refreshFileHistory();
    }
    // History mode takes over the path only after a good read, whereas dialog mode set it before
    // reading.
    if (mode == OpenMode::History) {
        c.PathName = QDir::toNativeSeparators(path);
        c.DataDir = nativeDir(path);
    }
    recalculate();
    // Set after recalculating, so the unsaved flag ends as the read reported it.
    m_saveOn = read.modified;

    // The closing type comes from page flag 2 and defaults to '0' when the list is short.
    if (hasPeriodTotalsInYearlyLedger(m_ledger, m_columns, pageList().size() >= 2 ? pageList().at(1) : u'0'))
        warn(kYearlyPeriodTotalMessage);
    if (row1DateEmpty(m_ledger, m_columns))
        warn(QStringLiteral("【警告】１行目の年月日が空白です。印刷不良となる場合がありますのでご注意下さい。"));

    setLedgerCaption();
    m_lineText->setText(QStringLiteral("Max:%1").arg(m_ledger.rowCount() - 1));
    // Hidden when the flag exists and is not '0', the same rule the view ticks use.
    m_grid->setLedgerColumnHidden(m_columns.wmk(), pageList().size() >= 17 && pageList().at(16) != u'0');
    m_grid->setLedgerColumnHidden(m_columns.wym(), pageList().size() >= 18 && pageList().at(17) != u'0');
    applyYearBoxForLedger();
    // The last dated row sets the year and era boxes again.
    if (read.lastDatedRow >= 1 && m_columns.wmd() > 0 && !m_ledger.cell(m_columns.wmd(), read.lastDatedRow).isEmpty()) {
        DateContext dctx;
        dctx.modes = DateModes::fromPageFlags(pageList());
        dctx.era = EraSettings::fromCom(c);
        const QDate today = m_input.today.isValid() ? m_input.today : QDate::currentDate();
        dctx.picker = PickerDate{today.year(), today.month(), today.day()};
        YearEraBoxes boxes{m_yearBox->currentText(), eraBoxFromText(m_gengouBox->currentText())};
        const DateCommit commit = enterDateCell(m_ledger, m_columns, read.lastDatedRow, boxes, dctx, datekey::Quiet);
        if (commit.status == DateStatus::Accepted) {
            m_yearBox->setEditText(commit.boxes.yearBox);
            if (commit.boxes.eraBox != EraBox::Empty)
                m_gengouBox->setCurrentText(eraBoxText(commit.boxes.eraBox));
        }
    }
    return true;
}

bool MainWindow::writeLedgerTo(const QString &path, bool mainPass)
{
    // The timer is stopped for the write and restarted on both the failure and the success path.
    m_timer->stop();
    // Stays true unless the write succeeds.
    m_saveError = true;
    QList<int> widths;
    // Widths of every column, the row-number column included, are stored in the column lists
    // before the book is copied.
    for (int col = 0; col < m_ledger.columnCount(); ++col)
        widths.append(m_grid->columnWidthAt(col));
    storeColumnWidths(m_cashLists, widths);
    m_book.setColumns(m_cashLists);
    m_book.table = m_ledger;
    m_book.formats = m_grid->columnFormats();
    GspWriteContext ctx;
    ctx.sysDpi = m_input.sysDpi;
    const GspWriteResult written = writeGspFile(cashWritePath(path), m_book, ctx);
    showGspMessages(written.messages);
    if (written.failed) {
        // A failure without its own messages still gets one error.
        if (written.messages.isEmpty())
            warn(kGspSaveRowsMessage, MsgKind::Error);
        m_timer->start();
        return false;
    }
    m_saveError = false;
    if (mainPass) {
        ComSettings &c = com();
        // The top visible model row becomes the ledger row to restore. For example, rowAt(0) of 4
        // gives StartRow 5, and an empty view gives 1.
        c.StartRow = qMax(1, m_grid->rowAt(0) < 0 ? 1 : m_grid->rowAt(0) + 1);
        c.gVersion = kProgramVersion;
        c.saveYear = m_yearBox->currentText();
        // A show flag 2 of '1' is reset to '0' on the main pass.
        if (c.showFlag(2) == u'1')
            c.setShowFlag(2, u'0');
        storeWindowPlacement();
        QString why;
        if (SettingsFile(m_state.localRoot).write(c, &why) == SettingsFile::WriteOutcome::Failed)
            warn(why, MsgKind::Error);
        QApplication::beep();
    }
    m_saveOn = false;
    m_timer->start();
    return true;
}

// Returns true when the main write succeeded. The second, backup write's result is not checked.
bool MainWindow::saveLedger(SaveMode mode)
{
    ComSettings &c = com();
    // A ledger from a failed read is never saved over.
    if (m_readError)
        return false; // a failed read is never saved over
    // Save As and external media skip the overwrite refusal check.
    const bool byUser = mode == SaveMode::Overwrite || mode == SaveMode::Silent || mode == SaveMode::Automatic;
    if (byUser) {
        if (const auto refusal = overwriteRefusal(LedgerKind::Cash, c.PathName, c.BankPathName, false, false)) {
            // An automatic save is refused silently, without a warning.
            if (mode == SaveMode::Automatic)
                return false;
            warn(*refusal);
            return false;
        }
        // Only an explicit overwrite with a known path asks, with Cancel as the default. The file
        // must still exist.
        if (mode == SaveMode::Overwrite && !c.PathName.isEmpty()) {
            if (showMessageBox(kOverwriteQuestion, MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel},
                               MsgButton::Cancel) != msgresult::OK)
                return false;
            if (!QFileInfo::exists(c.PathName)) {
                warn(overwriteMissingMessage(QDir::toNativeSeparators(c.PathName)));
                return false;
            }
        }
    }
    // A true result from recalculate is treated as a failed calculation.
    if (recalculate()) {
        warn(kCalculationFailedSaveMessage, MsgKind::Error);
        return false;
    }
    if (const auto refusal = rowsBeforeSaveRefusal(m_ledger, m_columns)) {
        warn(*refusal);
        return false;
    }

    QString target = c.PathName;
    const bool media = mode == SaveMode::ExternalMedia;
    // A dialog is needed when there is no path yet, for Save As and for external media.
    if (target.isEmpty() || mode == SaveMode::SaveAs || media) {
        const ProposedName proposed = proposedSaveAsName(c.PathName, LedgerKind::Cash);
        FileDialogRequest request;
        request.mode = FileDialogRequest::Mode::Save;
        request.title = media ? QStringLiteral("外部メディアに保存") : QStringLiteral("名前を付けて保存");
        request.folder = existingFolderOr(c.DataDir, workingRoot(), LedgerKind::Cash);
        request.proposedName = QFileInfo(proposed.path).fileName();
        request.filter = ledgerFileFilter(m_book.title.isEmpty() ? kCashTitle : m_book.title, LedgerKind::Cash, false);
        request.defaultSuffix = ledgerDefaultSuffix(LedgerKind::Cash);
        const QString chosen = chooseFile(this, request);
        if (chosen.isEmpty())
            return false;
        SaveAsCheck check;
        check.kind = LedgerKind::Cash;
        check.chosenPath = chosen;
        check.ledgerPath = c.PathName;
        check.root = workingRoot();
        check.readError = m_readError;
        check.externalMedia = media;
        check.freeFolder = c.comFlag(14) == u'1';
        if (const auto refusal = saveAsRefusal(check)) {
            warn(*refusal);
            return false;
        }
        // A name proposed from a copy lifts the read-error block.
        if (proposed.fromCopy)
            m_readError = false;
        target = chosen;
        // Saving to external media keeps the ledger's own path, folder, caption and history
        // unchanged.
        if (!media) {
            c.PathName = QDir::toNativeSeparators(cashWritePath(chosen));
            c.DataDir = nativeDir(chosen);
        }
    }

    if (!writeLedgerTo(target, true))
        return false;
    if (!media) {
        setLedgerCaption();
        addToFileHistory(c.BfileName, QDir::toNativeSeparators(cashWritePath(target)));
        m_commands->refreshFileHistory();
    }
    m_readBackup = false;
    // The backup pass: the backup copy when asked for, else the ledger again.
    writeLedgerTo(backupPassPath(cashWritePath(media ? target : c.PathName), c.comFlag(2) == u'1'), false);
    return true;
}

// Returns true when the caller must stop, that is, when a save failed or the question was
// dismissed. It returns false when the caller may go on.
bool MainWindow::saveQuestion()
{
    ComSettings &c = com();
    // Changed settings cause a silent save without asking.
    if (c.changed && !m_readError) {
        if (!saveLedger(SaveMode::Silent))
            return true;
        return false;
    }
    if (!m_saveOn)
        return false;
    const int answer = showMessageBox(kSavePromptQuestion, MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No},
                                      MsgButton::Yes);
    if (answer == msgresult::No) {
        // No discards the pending changes.
        m_saveOn = false;
        c.changed = false;
        return false;
    }
    if (answer != msgresult::Yes)
        return true; // closed without an answer: nothing is thrown away
    const bool ok = saveLedger(SaveMode::Silent);
    // After answering Yes, the error flags are cleared whether the save worked or not.
    m_readError = false;
    m_saveError = false;
    return !ok;
}

void MainWindow::FileNew1Execute(bool internal)
{
    // An internal call skips both the save question and the final save.
    if (!internal && saveQuestion())
        return;
    ComSettings &c = com();
    // The closing balance is read before the rows are replaced and is carried into the new ledger.
    const Amount balance = m_columns.wzk() > 0 ? lastRowBalance(m_ledger, m_columns) : Amount();
    m_saveOn = false;
    // Default columns are used when the book has no frames or no column codes.
    if (m_book.frames.count == 0 || m_cashLists.codeList.isEmpty()) {
        m_cashLists = defaultCashColumns(m_state.dpiScale, pageList().size() >= 1 && pageList().at(0) == u'0');
        m_book.setColumns(m_cashLists);
        applyCashColumns();
    }

    // A new ledger never overwrites a file that is already there.
    QString path = newLedgerPath(workingRoot(), LedgerKind::Cash, internal);
    // Candidate names 2 through 99 are tried in full-width digits, so n = 12 gives "新規１２.gsp".
    for (int n = 2; QFileInfo::exists(path) && n < 100; ++n) {
        const QString digits = QString::number(n);
        QString wide;
        for (QChar d : digits)
            wide += QChar(d.unicode() - u'0' + 0xFF10);
        path = QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("新規") + wide + QStringLiteral(".gsp"));
    }
    c.PathName = QDir::toNativeSeparators(path);
    c.DataDir = nativeDir(path);

    const QDate today = m_input.today.isValid() ? m_input.today : QDate::currentDate();
    NewLedgerRowsInput rows;
    rows.today = PickerDate{today.year(), today.month(), today.day()};
    rows.eraDates = !(pageList().size() >= 1 && pageList().at(0) == u'0');
    rows.closing = pageList().size() >= 2 ? pageList().at(1) : u'1';
    rows.balance = balance;
    rows.era = EraSettings::fromCom(c);
    rows.balanceFormat = m_grid->columnFormats().column(m_columns.wzk());
    m_ledger.beginBulkChange();
    fillNewLedgerRows(m_ledger, m_columns, rows);
    m_ledger.endBulkChange();
    // The cursor goes to the wnk column when it is known, otherwise to column 1.
    m_grid->setCurrentCell(m_columns.wnk() > 0 ? m_columns.wnk() : 1, 1);
    if (m_book.board.pageList.size() >= 31)
        m_book.board.pageList[30] = u'0';
    m_yearBox->setEditText(QString());
    // The new ledger gets a fresh identity from the current time.
    m_book.board.noteCode = nowAsNoteCode();
    m_readError = false;
    m_readBackup = false;
    m_lineText->setText(QStringLiteral("Max:%1").arg(m_ledger.rowCount() - 1));
    recalculate();
    // A new ledger builds its title from the year and the title box.
    TitleInput title;
    title.kind = LedgerKind::Cash;
    title.titleBox = m_book.title.isEmpty() ? kCashTitle : m_book.title;
    title.nameOnlyFlag = pageList().size() >= 6 ? pageList().at(5) : u'0';
    title.eraDates = rows.eraDates;
    title.yearBox = m_yearBox->currentText();
    title.row1Date = m_columns.wmd() > 0 ? m_ledger.cell(m_columns.wmd(), 1) : QString();
    m_book.title = buildLedgerTitle(title);
    setTitleBox(m_book.title);
    setLedgerCaption();
    if (!internal)
        saveLedger(SaveMode::Silent);

    // Ticking the hint's box records show flag 5 as '1' and marks the settings as changed.
    if (showZeroBalanceHint(LedgerKind::Cash, c.showFlag(5), balance)) {
        setMessageBoxTitle(kZeroBalanceHintTitle);
        showMessageBox(kZeroBalanceHint, MsgKind::Information, {MsgButton::OK}, MsgButton::Check);
        setMessageBoxTitle(QStringLiteral("ダイアログ"));
        if (messageBoxCheckBoxChecked()) {
            c.setShowFlag(5, u'1');
            c.changed = true;
        }
    }
}

// Deletes a chosen ledger file from disk after a name check and a confirmation. The ledger on
// screen is left untouched.
void MainWindow::DeleteCashClick()
{
    const QString title = m_book.title.isEmpty() ? kCashTitle : m_book.title;
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.title = kDeleteCashDialogTitle;
    request.folder = existingFolderOr(com().DataDir, workingRoot(), LedgerKind::Cash);
    request.filter = ledgerFileFilter(title, LedgerKind::Cash, false);
    request.defaultSuffix = ledgerDefaultSuffix(LedgerKind::Cash);
    const QString chosen = chooseFile(this, request);
    if (chosen.isEmpty())
        return;
    if (!isDeletableLedgerName(chosen, LedgerKind::Cash)) {
        warn(deleteNotLedgerMessage(title));
        return;
    }
    if (showMessageBox(deleteQuestion(chosen), MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No},
                       MsgButton::Yes) != msgresult::Yes)
        return;
    if (!QFile::remove(chosen))
        warn(QDir::toNativeSeparators(chosen) + QStringLiteral("の削除に失敗しました。エクスプローラで削除して下さい。"),
             MsgKind::Error);
}

// The flags are cleared before closing, so closeEvent neither saves nor asks.
void MainWindow::NotSaveExitClick()
{
    m_saveOn = false;
    com().changed = false;
    m_closing = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Setup, error and update states, or a window that was never shown, close after writing
    // settings only.
    if (m_state.instError || m_state.newSetup || m_state.kivUpdate || !m_shown) {
        m_timer->stop();
        writeSettingsIfChanged();
        event->accept();
        return;
    }
    ComSettings &c = com();
    // After a scale change the window closes without writing the ledger or the settings.
    if (m_scaleChanged) {
        // Sizes are off after a scale change: nothing is saved.
        m_timer->stop();
        event->accept();
        return;
    }
    // Any show flag 8 above '0' forces a silent save below.
    if (c.showFlag(8) > u'0')
        c.changed = true;
    // A damaged ledger's pending changes are thrown away after a warning.
    if (m_readError && m_saveOn) {
        warn(kBrokenLedgerCloseMessage, MsgKind::Error);
        m_saveOn = false;
        c.changed = false;
    }
    // Com flag 15 records whether the window is maximized.
    c.setComFlag(15, isMaximized() ? u'1' : u'0');
    if (c.changed && !m_readError)
        saveLedger(SaveMode::Silent);

    if (m_saveOn) {
        const int answer = showMessageBox(kCloseSaveQuestion, MsgKind::Confirmation,
                                          {MsgButton::Yes, MsgButton::No, MsgButton::Cancel}, MsgButton::Yes);
        // Cancel keeps the window open.
        if (answer == msgresult::Cancel) {
            event->ignore();
            return;
        }
        if (answer == msgresult::Yes) {
            if (QFileInfo(c.PathName).fileName().startsWith(QStringLiteral("新規")))
                warn(kProvisionalNameWarning);
            // A failed save keeps the window open and leaves the unsaved flag set.
            if (!saveLedger(SaveMode::Silent)) {
                m_saveOn = true;
                event->ignore();
                return;
            }
        }
    }
    if (c.showFlag(3) == u'0')
        warn(kPrintTestReminder, MsgKind::Information);
    m_timer->stop();
    storeWindowPlacement();
    // Forces the settings to be written unless the ledger came from a failed read.
    c.changed = true;
    if (!m_readError)
        writeSettingsIfChanged();
    event->accept();
}

} // namespace cashbook
