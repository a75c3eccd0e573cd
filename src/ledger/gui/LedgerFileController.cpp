/*
 * Carries out the main window's file commands on the shared book: opening cash and deposit
 * ledgers, saving, creating, deleting, clearing the history and closing. Opening runs book.open or
 * openDepositBook, then applyOpenedBook, recalculation, renumbering and warnings. Saving checks
 * for refusals, may ask for a name, then calls writeTo as the main pass and again as the backup
 * pass. The com() settings hold the paths, history and changed flag that these steps read and
 * update. ReadErrorGuard blocks grid input while the last read has failed, and the event filter
 * feeds the idle count that onTimerTick uses for the automatic save.
 */
#include "ledger/gui/LedgerFileController.h"

#include "ledger/Book.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/DateColumn.h"
#include "ledger/DepositFile.h"
#include "ledger/LedgerFileRules.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/WindowServices.h"
#include "settings/CommonSettings.h"
#include "settings/Sharing.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/FileDialogs.h"
#include "util/gui/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace cashbook {

namespace {

// Days since 1899-12-30, the identity a ledger gets when it is made.
double nowAsNoteCode()
{
    // Fractional days: the milliseconds from midnight of the epoch divided by 86 400 000, so noon
    // on the day after the epoch gives 1.5.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return double(epoch.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

void warn(const QString &text, MsgKind kind = MsgKind::Warning)
{
    showMessageBox(text, kind);
}

void showGspMessages(const QList<GspMessage> &messages)
{
    for (const GspMessage &m : messages)
        showMessageBox(m.text, m.kind);
}

// Only the folder is kept: a path to a ledger file gives its absolute folder, with the platform's
// separators.
QString nativeDir(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

PickerDate pickerDate(const QDate &day)
{
    return PickerDate{day.year(), day.month(), day.day()};
}

// While the last read failed, the grid takes no keys, clicks or edits: what
// is typed there could never be saved. A press says how to recover. It
// watches the whole application so that it comes before every other filter
// on the grid.
class ReadErrorGuard final : public QObject
{
public:
    ReadErrorGuard(WindowServices &window, QObject *parent)
        : QObject(parent)
        , m_window(window)
    {
        // Installed on the application so it sees events before any filter on the grid's widgets.
        // As a child of the controller it is destroyed with the controller.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key, input-method and mouse-button events are considered; every other type, such as
        // wheel or move, passes on at once.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            break;
        default:
            return false;
        }
        // While the book reads fine, or the target lies outside the grid, nothing is blocked.
        if (!m_window.book().readError() || !onGrid(watched))
            return false;
        // Every event that reaches this point is swallowed. Only a press of a button other than
        // the right one also shows how to recover, so one click gives one message rather than one
        // for the press and another for the release.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() != Qt::RightButton) {
            const Book &book = m_window.book();
            warn(readErrorPressMessage(QDir::toNativeSeparators(book.lastReadPath()), book.lastReadKind()));
        }
        return true;
    }

private:
    // The grid, its cells (and the in-place editor there) and its headers;
    // the scroll bars stay usable.
    bool onGrid(QObject *watched) const
    {
        LedgerGrid *grid = m_window.grid();
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!grid || !widget)
            return false;
        // The cell viewport also covers in-place editors, because they are its descendants.
        for (QWidget *area : {static_cast<QWidget *>(grid->viewport()), grid->verticalHeader()->viewport(),
                              grid->horizontalHeader()->viewport()}) {
            if (widget == area || area->isAncestorOf(widget))
                return true;
        }
        // The grid widget itself receives keys while no editor is open.
        return widget == grid;
    }

    WindowServices &m_window;
};

} // namespace

LedgerFileController::LedgerFileController(WindowServices &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    bindCommands();
    // The controller owns the guard through the parent pointer.
    new ReadErrorGuard(window, this);
    // Every key press in the grid (also one that changes nothing), moving the
    // cursor and moving the mouse over the grid restart the idle count of the
    // automatic save.
    LedgerGrid *grid = window.grid();
    // Cell edits and cursor moves restart the idle count even when no key passed through the
    // filter.
    connect(grid, &LedgerGrid::cellChanged, this, [this] { noteActivity(); });
    connect(grid, &LedgerGrid::currentCellChanged, this, [this] { noteActivity(); });
    grid->installEventFilter(this);
    // Mouse tracking makes the viewport report moves without a pressed button, so merely hovering
    // counts as activity.
    grid->viewport()->setMouseTracking(true);
    grid->viewport()->installEventFilter(this);
}

bool LedgerFileController::eventFilter(QObject *watched, QEvent *event)
{
    // Activity is noted for every watched object: the grid, its viewport and each widget child
    // added to the viewport.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::KeyPress)
        noteActivity();
    // The in-place editor of the standard input mode takes the keys while it
    // is open: it is watched too.
    if (event->type() == QEvent::ChildAdded && watched == m_window.grid()->viewport()) {
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child && child->isWidgetType())
            child->installEventFilter(this);
    }
    // The event is never consumed here; it goes on to its target.
    return QObject::eventFilter(watched, event);
}

void LedgerFileController::bindCommands()
{
    CommandRegistry &c = m_window.commands();
    // A command's outcome has been shown to the user by the time it returns.
    c.bind(Command::OpenLedger, [this](const QString &) { (void)openLedger(OpenMode::Dialog); });
    c.bind(Command::OpenBackup, [this](const QString &) { (void)openLedger(OpenMode::Backup); });
    c.bind(Command::SaveLedger, [this](const QString &) { (void)saveLedger(SaveMode::Overwrite); });
    c.bind(Command::SaveLedgerAs, [this](const QString &) { (void)saveLedger(SaveMode::SaveAs); });
    c.bind(Command::SaveToMedia, [this](const QString &) { (void)saveLedger(SaveMode::ExternalMedia); });
    c.bind(Command::NewLedger, [this](const QString &) { newLedger(false); });
    // The history command's id ends in the item's 1-based digit, e.g. an id ending in 3 opens
    // entry 2. openLedger clamps the index to 0..3.
    c.bind(Command::OpenFromHistory, [this](const QString &id) {
        (void)openLedger(OpenMode::History, id.right(1).toInt() - 1);
    });
    c.bind(Command::DeleteLedger, [this](const QString &) { deleteLedgerFile(); });
    c.bind(Command::ClearFileHistory, [this](const QString &) { clearFileHistory(); });
    c.bind(Command::ExitWithoutSaving, [this](const QString &) { exitWithoutSaving(); });
    c.bind(Command::Exit, [this](const QString &) { m_window.dialogParent()->close(); });
    c.bind(Command::RestoreDepositColumnFile, [this](const QString &) { restoreDepositColumnFile(); });
}

// The book's path is also the settings' last ledger and data folder.
void LedgerFileController::setLedgerPath(const QString &path)
{
    // A deposit book updates the bank path and bank folder; any other kind updates the ledger path
    // and data folder. Both are stored with native separators.
    m_window.book().setPath(path);
    if (m_window.book().kind() == LedgerKind::Deposit) {
        com().BankPathName = QDir::toNativeSeparators(path);
        com().BankDir = nativeDir(path);
        return;
    }
    com().PathName = QDir::toNativeSeparators(path);
    com().DataDir = nativeDir(path);
}

QString LedgerFileController::workingRoot() const
{
    return m_window.session().workingRoot;
}

void LedgerFileController::showCaption()
{
    // The caption is the book's title followed by its path, with native separators, in full-width
    // brackets.
    m_window.setCaption(m_window.book().displayTitle() + QStringLiteral("（")
                        + QDir::toNativeSeparators(m_window.book().path()) + QStringLiteral("）"));
}

// A read book on screen: its columns, title, input mode and view ticks.
void LedgerFileController::applyOpenedBook()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    // The column layout is recomputed from the width of a '0' in the grid's font, so it follows
    // the current font.
    book.relayoutColumns(grid->fontMetrics().horizontalAdvance(u'0'));
    m_window.setTitleBox(book.title());

    // Input mode and whole-cell selection follow page flags 3 and 4.
    const PageFlags flags = book.pageFlags();
    // A '0' in the standard-editing flag selects the grid's own input mode and any other value the
    // standard mode. A '0' in the select-all flag turns selection on entry off.
    grid->setInputMode(flags.is(PageFlag::StandardEditing, u'0') ? GridInputMode::OwnMode : GridInputMode::StandardMode);
    grid->setSelectsAllOnEntry(!flags.is(PageFlag::SelectAllOnEnter, u'0'));
    // The own input mode shows whether typing inserts or overwrites.
    QLabel *indicator = m_window.insertIndicator();
    // The insert indicator is shown only in the own mode, and its text is one of two labels chosen
    // by the grid's current insert state.
    indicator->setVisible(grid->inputMode() == GridInputMode::OwnMode);
    indicator->setText(grid->insertMode() ? QStringLiteral("挿入") : QStringLiteral("上書"));
    // The view ticks follow page flags 17 and 18 ('0': the column is shown).
    CommandRegistry &commands = m_window.commands();
    QAction *mark = commands.action(QStringLiteral("markShow"));
    QAction *yearCode = commands.action(QStringLiteral("seirekiShow"));
    // The blockers keep the two actions' toggled handlers from running while the ticks are set to
    // match the loaded book; they are released when the function returns.
    const QSignalBlocker markBlock(mark);
    const QSignalBlocker yearBlock(yearCode);
    // A '0' flag means the column is shown, so the tick is on.
    mark->setChecked(flags.is(PageFlag::HideMark, u'0'));
    yearCode->setChecked(flags.is(PageFlag::HideYearCode, u'0'));
}

// The cash column settings file: its lists replace the ledger's when they
// describe the same columns; otherwise the file follows the ledger.
void LedgerFileController::readCashColumnSettings()
{
    // The file is read into a copy of the book's lists. The copy replaces the book's lists only
    // when the file was loaded, but any message is shown whatever the outcome.
    Book &book = m_window.book();
    ColumnFileContext ctx;
    ctx.dpiScale = m_window.session().dpiScale;
    ctx.saveError = book.saveError();
    ColumnLists lists = book.columnLists();
    const ColumnReadResult r = ColumnSettingsFiles(workingRoot()).readCash(lists, &book.table(), com(), ctx);
    if (r.message)
        showMessageBox(r.message->text, r.message->kind);
    if (r.outcome == ColumnReadResult::Outcome::Loaded)
        book.setColumnLists(lists, m_window.grid()->fontMetrics().horizontalAdvance(u'0'));
    // When the read added a year column, the book is marked modified so that the change gets
    // saved.
    if (r.yearColumnAdded)
        book.setModified(true);
}

// The year and era boxes for the ledger on screen.
void LedgerFileController::applyYearBoxForLedger()
{
    Book &book = m_window.book();
    QComboBox *yearBox = m_window.yearBox();
    QComboBox *eraBox = m_window.eraBox();
    // The boxes as shown now are one input to yearBoxForLedger, along with the table, the date
    // modes from the page flags, the era settings and today's date.
    const YearEraBoxes current{yearBox->currentText(), eraBoxFromText(eraBox->currentText())};
    const YearBoxView view = yearBoxForLedger(book.table(), book.columns(), DateModes::fromPageFlags(book.pageList()),
                                              current, EraSettings::fromCom(com()),
                                              pickerDate(m_window.session().todayOrNow()));
    yearBox->setEditText(view.boxes.yearBox);
    // The year box's editor gets the view's maximum length; a combo box without a line editor
    // skips this.
    if (QLineEdit *edit = yearBox->lineEdit())
        edit->setMaxLength(view.maxLength);
    // EraBox::Empty leaves the era box's current choice unchanged.
    if (view.boxes.eraBox != EraBox::Empty)
        eraBox->setCurrentText(eraBoxText(view.boxes.eraBox));
    eraBox->setVisible(view.eraBoxVisible);
}

// The last dated row sets the year and era boxes again.
void LedgerFileController::commitLastDate(int lastDatedRow)
{
    Book &book = m_window.book();
    const int dateCol = book.columns().wmd();
    // Nothing is committed for a row below 1, a ledger without a date column or an empty date
    // cell; e.g. commitLastDate(0) does nothing.
    if (lastDatedRow < 1 || dateCol <= 0 || book.table().cell(dateCol, lastDatedRow).isEmpty())
        return;
    DateContext ctx;
    ctx.modes = DateModes::fromPageFlags(book.pageList());
    ctx.era = EraSettings::fromCom(com());
    ctx.picker = pickerDate(m_window.session().todayOrNow());
    YearEraBoxes boxes{m_window.yearBox()->currentText(), eraBoxFromText(m_window.eraBox()->currentText())};
    // The date is committed in quiet mode, and only an accepted result rewrites the boxes; any
    // other status leaves them as they were.
    const DateCommit commit = book.commitDate(lastDatedRow, boxes, ctx, datekey::Quiet);
    if (commit.status == DateStatus::Accepted) {
        m_window.yearBox()->setEditText(commit.boxes.yearBox);
        if (commit.boxes.eraBox != EraBox::Empty)
            m_window.eraBox()->setCurrentText(eraBoxText(commit.boxes.eraBox));
    }
}

// An amount column narrower than its widest number hides digits.
void LedgerFileController::warnNarrowAmountColumns()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    const LedgerTable &table = book.table();
    const int margin = grid->measures().margin();
    // Each entry pairs an amount column with its warning, holding the message by reference to the
    // named constant.
    const struct
    {
        int col;
        const QString &message;
    } amountColumns[] = {
        {book.columns().wnk(), kReceiptsTooNarrowMessage},
        {book.columns().wsk(), kPaymentsTooNarrowMessage},
        {book.columns().wzk(), kBalanceTooNarrowMessage},
    };
    for (const auto &amount : amountColumns) {
        // A column the book lacks (index 0 or below) or one hidden in the grid is skipped.
        if (amount.col <= 0 || grid->isColumnHidden(LedgerTableModel::toModelColumn(amount.col)))
            continue;
        // The longest text is the widest in a digit font; measure just that one.
        const QString *longest = nullptr;
        // The longest text by character count is kept; on a tie the first one wins.
        for (int r = 1; r < table.rowCount(); ++r) {
            const QString &text = table.cell(amount.col, r);
            if (!longest || text.size() > longest->size())
                longest = &text;
        }
        // Each column whose widest entry plus the grid's margin exceeds the column's width gets
        // one warning; an all-empty column gets none.
        if (longest && !longest->isEmpty() && grid->measureText(*longest) + margin > grid->columnWidthAt(amount.col))
            warn(amount.message);
    }
}

// The open dialog of 開く and バックアップの読込; then the unsaved changes are
// settled and the name checked. Empty when nothing is to be opened.
QString LedgerFileController::chooseLedgerToOpen(OpenMode mode, const QString &folder, LedgerKind kind)
{
    Book &book = m_window.book();
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    // The backup mode changes only the title and the filter; the folder and the kind come from the
    // caller.
    request.title = mode == OpenMode::Backup ? QStringLiteral("バックアップの読込") : QStringLiteral("開く");
    request.folder = folder;
    request.filter = ledgerFileFilter(book.displayTitle(), kind, mode == OpenMode::Backup);
    request.defaultSuffix = ledgerDefaultSuffix(kind);
    const QString chosen = chooseFile(m_window.dialogParent(), request);
    if (chosen.isEmpty())
        return {};
    // Unsaved changes are settled only after a file was chosen, so cancelling the dialog never
    // saves. A book with a read error skips this step. If settling fails, nothing is opened.
    if (!book.readError() && !settleUnsavedChanges())
        return {};
    // A chosen name that is not an openable ledger of this kind is refused with a warning.
    if (!isOpenableLedgerName(chosen, kind)) {
        warn(kNotLedgerMessage);
        return {};
    }
    return chosen;
}

Result LedgerFileController::openLedger(OpenMode mode, int historyIndex)
{
    Book &book = m_window.book();
    const QString root = workingRoot();
    ComSettings &c = com();
    // While a deposit book is on screen, every mode except start-up and switching goes to the
    // deposit dialog, and opening from the cash history is refused.
    if (book.kind() == LedgerKind::Deposit && mode != OpenMode::StartUp && mode != OpenMode::Switch) {
        if (mode == OpenMode::History) {
            warn(kHistoryDepositRefusal);
            return Result::failure();
        }
        return openDepositByDialog(mode);
    }

    // The data folder falls back to the cash home folder under the working root. If neither
    // exists, a new cash book is started instead, with a warning only at start-up. A home folder
    // that exists becomes the new data folder.
    QString folder = c.DataDir;
    if (!QFileInfo(folder).isDir()) {
        folder = ledgerHomeFolder(root, LedgerKind::Cash);
        if (!QFileInfo(folder).isDir()) {
            if (mode == OpenMode::StartUp)
                warn(folderMissingAtStartMessage(QDir::toNativeSeparators(folder)));
            book.setKind(LedgerKind::Cash); // a new cash book takes the place of the missing one
            newLedger(true);
            return Result::failure();
        }
        c.DataDir = QDir::toNativeSeparators(folder);
    }

    // History entries are indexed 0..3 and an out-of-range index is clamped, e.g. 7 opens entry 3
    // and -1 opens entry 0.
    QString path = mode == OpenMode::History ? c.BfileName.at(size_t(qBound(0, historyIndex, 3))) : c.PathName;
    // The path of the settings is stored with native separators.
    path = QDir::fromNativeSeparators(path);
    // A CSV path is not opened as a cash ledger. The path is cleared, so the code below starts a
    // new book unless a dialog picks another file.
    if (isCsvPathForCash(path)) {
        warn(kConvertCsvMessage);
        path.clear();
    }

    // For history opens, unsaved changes are settled here; the dialog modes settle them after the
    // dialog.
    if (mode == OpenMode::History && !settleUnsavedChanges())
        return Result::failure();
    if (mode == OpenMode::Dialog || mode == OpenMode::Backup) {
        const QString chosen = chooseLedgerToOpen(mode, folder, LedgerKind::Cash);
        if (chosen.isEmpty())
            return Result::failure();
        path = chosen;
        // The chosen file becomes the settings' ledger path and folder before it is read.
        c.PathName = QDir::toNativeSeparators(chosen);
        c.DataDir = nativeDir(chosen);
        // A missing old copy is only a lost safety net; opening goes on.
        (void)refreshOldCopy(chosen);
    }

    // With no path, a new cash book is started and the settings are marked unchanged.
    if (path.isEmpty()) {
        warn(kNoFileNameMessage, MsgKind::Information);
        c.changed = false;
        book.setKind(LedgerKind::Cash);
        newLedger(true);
        return Result::failure();
    }
    if (!QFileInfo::exists(path)) {
        warn(fileNotFoundMessage(QDir::toNativeSeparators(path), false));
        book.setKind(LedgerKind::Cash);
        newLedger(true);
        return Result::failure();
    }
    // Opening a backup or old copy shows a notice and clears the read-error flag before reading.
    if (const auto notice = copyOpenNotice(path, LedgerKind::Cash)) {
        warn(*notice, MsgKind::Information);
        book.setReadError(false);
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The flag is cleared before reading, so afterwards it reflects only what happened since this
    // open.
    book.setModified(false);
    GspReadContext ctx;
    ctx.sysDpi = m_window.session().sysDpi;
    ctx.now = nowAsNoteCode();
    ctx.workingRoot = root;
    ctx.kamokuName = c.KamokuName;
    ctx.tekiyouName = c.TekiyouName;
    ctx.font = FrameFontDefaults::fromCom(c);
    ctx.era = EraSettings::fromCom(c);
    ctx.yearBox = m_window.yearBox()->currentText();
    ctx.eraBox = eraBoxFromText(m_window.eraBox()->currentText());
    // The read may ask a yes/no question; Yes is the default button and only Yes counts as
    // agreement.
    ctx.askHeisei = [](const QString &question) {
        return showMessageBox(question, MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No}, MsgButton::Yes)
            == msgresult::Yes;
    };
    BookOpenDetails details;
    const Result opened = book.open(path, ctx, details);
    // The wait cursor is restored before any message box appears.
    QApplication::restoreOverrideCursor();
    showGspMessages(details.messages);
    // On failure the book on screen is left as it was and the error is returned.
    if (!opened) {
        // A damaged ledger is refused; the one on screen stays and is never
        // saved over the damaged file.
        warn(opened.message(), MsgKind::Error);
        return opened;
    }
    applyOpenedBook();
    // Cash column settings are read only after a good read, and never for a backup open.
    if (!book.readError() && mode != OpenMode::Backup)
        readCashColumnSettings();
    // An era chosen by the read replaces the era box's choice; Empty leaves it.
    if (details.eraBox != EraBox::Empty)
        m_window.eraBox()->setCurrentText(eraBoxText(details.eraBox));
    m_window.grid()->setCurrentCell(1, 1);

    // The path enters the history only after a successful open. In history mode the settings' path
    // is updated here, because it was not set before reading.
    addToFileHistory(c.BfileName, QDir::toNativeSeparators(path));
    m_window.refreshFileHistory();
    if (mode == OpenMode::History) {
        c.PathName = QDir::toNativeSeparators(path);
        c.DataDir = nativeDir(path);
    }
    // Recalculation messages are warnings; a failure is reported as an error, but the book stays
    // open.
    const CalculationResult calculation = book.recalculate();
    for (const QString &message : calculation.messages)
        warn(message);
    if (calculation.failed)
        warn(calculation.failureMessage, MsgKind::Error);
    book.renumberRows();
    // The book is modified if the read changed something or if anything done since, such as added
    // column settings, did.
    book.setModified(details.modified || book.isModified());

    if (hasPeriodTotalsInYearlyLedger(book.table(), book.columns(), book.pageFlag(PageFlag::Closing)))
        warn(kYearlyPeriodTotalMessage);
    warnNarrowAmountColumns();
    if (row1DateEmpty(book.table(), book.columns()))
        warn(QStringLiteral("【警告】１行目の年月日が空白です。印刷不良となる場合がありますのでご注意下さい。"));

    showCaption();
    // The mark and year-code columns are hidden unless their page flag is '0', matching the view
    // ticks set in applyOpenedBook.
    m_window.grid()->setLedgerColumnHidden(book.columns().wmk(), !book.pageFlags().is(PageFlag::HideMark, u'0'));
    m_window.grid()->setLedgerColumnHidden(book.columns().wym(), !book.pageFlags().is(PageFlag::HideYearCode, u'0'));
    applyYearBoxForLedger();
    // The year boxes then follow the last dated row that the read reported.
    commitLastDate(details.lastDatedRow);
    return Result::success();
}

Result LedgerFileController::writeTo(const QString &path, bool mainPass)
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    // The timer is paused for the whole write and resumed on both the failure path and the success
    // path.
    m_window.pauseTimer();
    // Column 0 always stores its width, while a hidden ledger column stores −1, e.g. widths 40,
    // 80, −1, 120 when column 2 is hidden.
    QList<int> widths;
    // A hidden column is stored with width −1.
    for (int col = 0; col < book.table().columnCount(); ++col)
        widths.append(col > 0 && grid->isColumnHidden(LedgerTableModel::toModelColumn(col)) ? -1
                                                                                            : grid->columnWidthAt(col));
    // The grid's current formats are copied to the book first, so the file stores what is on
    // screen.
    book.setFormats(grid->columnFormats());
    const bool deposit = book.kind() == LedgerKind::Deposit;
    QList<GspMessage> messages;
    Result saved = Result::success();
    if (deposit) {
        saved = book.saveDeposit(depositSavePath(path), widths, QString::fromLatin1(kProgramVersionText), messages);
    } else {
        GspWriteContext ctx;
        ctx.sysDpi = m_window.session().sysDpi;
        saved = book.save(cashWritePath(path), widths, ctx, messages);
    }
    showGspMessages(messages);
    // Only the main pass of a deposit book stores the account data through the deposit side; a
    // failure there sets the save-error flag.
    if (saved && deposit && mainPass && m_deposit) {
        // The account's keys and title, the bank list and the number formats
        // go with the rows; a failure there is a failed save.
        saved = m_deposit->storeAfterSave(depositSavePath(path), book.columnLists().codeList, m_window.titleBox(),
                                          book.formats());
        if (!saved)
            book.setSaveError(true);
    }
    if (!saved) {
        // A failure without a message is silent here, since the write's own messages were already
        // shown.
        if (!saved.message().isEmpty())
            warn(saved.message(), MsgKind::Error);
        m_window.resumeTimer();
        return saved;
    }
    if (deposit && mainPass) {
        // The deposit column settings follow the book just saved.
        ColumnLists lists = book.columnLists();
        ColumnFileContext ctx;
        ctx.dpiScale = m_window.session().dpiScale;
        const ColumnWriteResult written = ColumnSettingsFiles(workingRoot()).write(LedgerKind::Deposit, lists, ctx);
        if (written.message)
            showMessageBox(written.message->text, written.message->kind);
    }
    // Only the main pass stores the settings: the top visible row plus one (e.g. rowAt(0) of 14
    // gives 15, and -1 gives 1), the version, the year text and the window placement. The
    // start-guide flag is cleared once, and the beep signals success.
    if (mainPass) {
        ComSettings &c = com();
        c.StartRow = qMax(1, grid->rowAt(0) < 0 ? 1 : grid->rowAt(0) + 1);
        c.gVersion = kProgramVersion;
        c.saveYear = m_window.yearBox()->currentText();
        if (c.showFlag(ShowFlag::StartGuide) == u'1')
            c.setShowFlag(ShowFlag::StartGuide, u'0');
        m_window.storeWindowPlacement();
        QString why;
        if (SettingsFile(m_window.session().localRoot).write(c, &why) == SettingsFile::WriteOutcome::Failed)
            warn(why, MsgKind::Error);
        QApplication::beep();
    }
    // Both passes clear the modified flag.
    book.setModified(false);
    m_window.resumeTimer();
    return Result::success();
}

Result LedgerFileController::saveLedger(SaveMode mode)
{
    Book &book = m_window.book();
    ComSettings &c = com();
    const QString ledgerPath = book.path();
    const LedgerKind kind = book.kind();
    // Cash and deposit books map a path to their write path by different rules; this picks the
    // rule for the book's kind.
    const auto writePath = [kind](const QString &p) { return kind == LedgerKind::Cash ? cashWritePath(p) : depositSavePath(p); };
    // A failed read is never saved over; the user is told why (the timer
    // waits silently). A save under a new name says it after the dialog,
    // where a backup copy's proposed name may clear the error.
    const bool newName = mode == SaveMode::SaveAs || mode == SaveMode::ExternalMedia;
    // A book whose read failed is saved only under a new name; in automatic mode the refusal shows
    // no message.
    if (book.readError() && !newName) {
        if (mode != SaveMode::Automatic)
            warn(kReadErrorSaveMessage);
        return Result::failure();
    }
    // A sorted or summary view on screen is no book to store by the timer.
    if (mode == SaveMode::Automatic && book.undoHeldBack())
        return Result::failure();
    // Overwrite, Silent and Automatic keep the current file and go through the overwrite-refusal
    // check. Only Overwrite with a known path asks first and requires the file to still exist.
    const bool byUser = mode == SaveMode::Overwrite || mode == SaveMode::Silent || mode == SaveMode::Automatic;
    if (byUser) {
        if (const auto refusal = overwriteRefusal(kind, ledgerPath, kind == LedgerKind::Cash ? c.BankPathName : ledgerPath, false, false)) {
            if (mode != SaveMode::Automatic)
                warn(*refusal);
            return Result::failure();
        }
        if (mode == SaveMode::Overwrite && !ledgerPath.isEmpty()) {
            if (showMessageBox(kOverwriteQuestion, MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel},
                               MsgButton::Cancel) != msgresult::OK)
                return Result::failure();
            if (!QFileInfo::exists(ledgerPath)) {
                warn(overwriteMissingMessage(QDir::toNativeSeparators(ledgerPath)));
                return Result::failure();
            }
        }
    }
    // The book is recalculated before every save, and a failed calculation stops the save with two
    // errors.
    const CalculationResult calculation = book.recalculate();
    for (const QString &message : calculation.messages)
        warn(message);
    if (calculation.failed) {
        warn(calculation.failureMessage, MsgKind::Error);
        warn(kCalculationFailedSaveMessage, MsgKind::Error);
        return Result::failure();
    }
    // A refusal from the row check stops the save before any dialog is shown.
    if (const auto refusal = rowsBeforeSaveRefusal(book.table(), book.columns())) {
        warn(*refusal);
        return Result::failure();
    }

    QString target = ledgerPath;
    // The timer never opens a dialog: a ledger without a path waits for the user.
    if (target.isEmpty() && mode == SaveMode::Automatic)
        return Result::failure();
    const bool media = mode == SaveMode::ExternalMedia;
    // The dialog is shown when the book has no path yet, for save-as and for external media. It
    // proposes a name derived from the current path in the kind's folder.
    if (target.isEmpty() || mode == SaveMode::SaveAs || media) {
        const ProposedName proposed = proposedSaveAsName(ledgerPath, kind);
        FileDialogRequest request;
        request.mode = FileDialogRequest::Mode::Save;
        request.title = media ? QStringLiteral("外部メディアに保存") : QStringLiteral("名前を付けて保存");
        request.folder = existingFolderOr(kind == LedgerKind::Cash ? c.DataDir : c.BankDir, workingRoot(), kind);
        request.proposedName = QFileInfo(proposed.path).fileName();
        request.filter = ledgerFileFilter(book.displayTitle(), kind, false);
        request.defaultSuffix = ledgerDefaultSuffix(kind);
        const QString chosen = chooseFile(m_window.dialogParent(), request);
        if (chosen.isEmpty())
            return Result::failure();
        SaveAsCheck check;
        check.kind = kind;
        check.chosenPath = chosen;
        check.ledgerPath = ledgerPath;
        check.root = workingRoot();
        check.readError = book.readError();
        check.externalMedia = media;
        check.freeFolder = c.comFlag(ComFlag::ChooseSaveFolder) == u'1';
        // The choice is checked against the kind, root, read-error state, media mode and
        // free-folder setting, and a refusal ends the save.
        if (const auto refusal = saveAsRefusal(check)) {
            warn(*refusal);
            return Result::failure();
        }
        // A proposed name taken from a copy clears the read error, which lets a book opened from a
        // copy be saved under that name.
        if (proposed.fromCopy)
            book.setReadError(false);
        target = chosen;
        // A copy to external media leaves the book's path and settings pointing at its own file;
        // any other choice becomes the new ledger path.
        if (!media) {
            setLedgerPath(writePath(chosen));
        }
    }

    // A failed main pass ends the save here, skipping the caption, the history and the backup
    // pass.
    if (const Result written = writeTo(target, true); !written)
        return written;
    if (!media) {
        showCaption();
        // A deposit book never enters the file history.
        if (kind == LedgerKind::Cash) {
            addToFileHistory(c.BfileName, QDir::toNativeSeparators(cashWritePath(target)));
            m_window.refreshFileHistory();
        }
    }
    // The backup pass on the ledger's own path (also after a copy to external
    // media): its backup copy when asked for, else the ledger again.
    if (!book.path().isEmpty())
        (void)writeTo(backupPassPath(writePath(book.path()), c.comFlag(ComFlag::BackupOnSave) == u'1'), false);
    return Result::success();
}

// The open command while a deposit book is shown: a deposit book, its
// backup or its old copy from the deposit folder.
Result LedgerFileController::openDepositByDialog(OpenMode mode)
{
    ComSettings &c = com();
    const QString root = workingRoot();
    QString folder = c.BankDir;
    if (!QFileInfo(folder).isDir()) {
        folder = ledgerHomeFolder(root, LedgerKind::Deposit);
        // A missing bank folder is replaced by the deposit home folder, which is stored in the
        // settings.
        c.BankDir = QDir::toNativeSeparators(folder);
    }
    const QString chosen = chooseLedgerToOpen(mode, folder, LedgerKind::Deposit);
    if (chosen.isEmpty())
        return Result::failure();
    if (!QFileInfo::exists(chosen)) {
        warn(fileNotFoundMessage(QDir::toNativeSeparators(chosen), false));
        return Result::failure();
    }
    // The chosen deposit file becomes the bank path and folder, and the old copies are rotated
    // before reading.
    c.BankPathName = QDir::toNativeSeparators(chosen);
    c.BankDir = nativeDir(chosen);
    (void)refreshOldCopy(chosen);
    (void)ColumnSettingsFiles(root).rotateDepositOldCopy();
    return openDepositBook(chosen, mode);
}

// The deposit columns: cellListY.ini, or the defaults for the book's field
// count when the file is missing or damaged.
ColumnLists LedgerFileController::depositColumnLists(const QString &bookPath)
{
    Book &book = m_window.book();
    ColumnFileContext ctx;
    ctx.dpiScale = m_window.session().dpiScale;
    ctx.saveError = book.saveError();
    ColumnLists lists;
    const ColumnSettingsFiles files(workingRoot());
    // A cellListY.ini that exists and loads is used. If the file is missing or fails to load, any
    // message is shown and the defaults are returned.
    if (QFileInfo::exists(files.path(LedgerKind::Deposit))) {
        const ColumnReadResult r = files.readDeposit(lists, nullptr, ctx);
        if (r.message)
            showMessageBox(r.message->text, r.message->kind);
        if (r.outcome == ColumnReadResult::Outcome::Loaded)
            return lists;
    }
    // The defaults take the comma-separated key list, the field count read from the book file, and
    // whether era dates are on.
    return defaultDepositColumns(kDefaultKeyList.split(u','), depositFileColumnCount(bookPath).count, ctx.dpiScale,
                                 book.pageFlags().is(PageFlag::EraDates, u'0'));
}

Result LedgerFileController::openDepositBook(const QString &path, OpenMode mode)
{
    Book &book = m_window.book();
    ComSettings &c = com();
    if (const auto notice = copyOpenNotice(path, LedgerKind::Deposit)) {
        warn(*notice, MsgKind::Information);
        book.setReadError(false);
    }
    DepositOpenInput input;
    input.lists = depositColumnLists(path);
    // Number switches get their defaults first, and the property file may then override them. An
    // error in that file is warned about, but the open goes on.
    setDefaultNumberSwitches(input.formats, ColumnIndex(input.lists.codeList));
    const PropertyReadResult props =
        ColumnSettingsFiles(workingRoot()).readDepositProperties(input.formats, input.lists.count());
    if (props.error)
        warn(depositCannotOpenMessage(props.error->path), MsgKind::Error);
    input.modes = DateModes::fromPageFlags(book.pageList());
    // When a deposit side is attached, the era mode comes from it for this file; otherwise it
    // follows the page flags.
    if (m_deposit)
        input.modes.era = m_deposit->depositEraDates(path);
    input.yearBox = m_window.yearBox()->currentText();
    input.eraBox = eraBoxFromText(m_window.eraBox()->currentText());
    input.era = EraSettings::fromCom(c);
    input.title = m_deposit ? m_deposit->depositTitle(path) : QString();
    // Backups and old copies open without the read-error message.
    input.showReadErrorMessage = !isBackupOrOldCopy(path, LedgerKind::Deposit);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    BookOpenDetails details;
    const Result opened = book.openDeposit(path, input, details);
    QApplication::restoreOverrideCursor();
    showGspMessages(details.messages);
    if (!opened) {
        warn(opened.message(), MsgKind::Error);
        return opened;
    }
    // A book kept in the other calendar is shown in the cash book's, as its
    // dates are then entered; the deposit side records the change.
    const DateModes shown = DateModes::fromPageFlags(book.pageList());
    // When the book's era mode differs from the one shown, the date column is rewritten in the
    // shown mode and the book is marked modified.
    if (shown.era != input.modes.era) {
        showDateColumn(book.table(), book.columns(), shown, input.era);
        details.modified = true;
    }
    // Switched to from the other book: a book stored with full dates is shown
    // as month and day in month-day-only mode, one stored as month and day
    // gets its years back in full mode. Row 1 tells the stored form; an empty
    // one tells nothing.
    bool monthDayRedisplayed = false;
    // The length of row 1's date decides. In month-day mode, more than five characters (e.g. ten)
    // means the book was stored with full dates. In full mode, one to five characters means it was
    // stored as month and day. Either case redisplays the column.
    if (mode == OpenMode::Switch && book.columns().wmd() > 0 && book.table().rowCount() > 1) {
        const qsizetype length = book.table().cell(book.columns().wmd(), 1).size();
        if (shown.monthDayOnly ? length > 5 : length > 0 && length < 6) {
            showDateColumn(book.table(), book.columns(), shown, input.era);
            details.modified = true;
            monthDayRedisplayed = true;
        }
    }
    // The grid takes the book's formats before applyOpenedBook lays out the columns.
    m_window.grid()->setColumnFormats(book.formats());
    applyOpenedBook();
    m_window.grid()->setCurrentCell(1, 1);
    const CalculationResult calculation = book.recalculate();
    for (const QString &message : calculation.messages)
        warn(message);
    if (calculation.failed)
        warn(calculation.failureMessage, MsgKind::Error);
    book.renumberRows();
    // The book is modified only if the open or the redisplay above decided so; unlike the cash
    // path, no earlier state is kept.
    book.setModified(details.modified);

    warnNarrowAmountColumns();
    if (row1DateEmpty(book.table(), book.columns()))
        warn(kRow1DateEmptyWarning);
    showCaption();
    m_window.grid()->setLedgerColumnHidden(book.columns().wmk(), !book.pageFlags().is(PageFlag::HideMark, u'0'));
    m_window.grid()->setLedgerColumnHidden(book.columns().wym(), !book.pageFlags().is(PageFlag::HideYearCode, u'0'));
    applyYearBoxForLedger();
    // After a month-day redisplay, the year box's text is stored as the saved year.
    if (monthDayRedisplayed && shown.monthDayOnly)
        c.saveYear = m_window.yearBox()->currentText();
    // The year boxes follow row 1's date here rather than the last dated row.
    commitLastDate(1);
    // A failed read of a deposit book is reported after the book is shown, except for backups and
    // old copies.
    if (book.readError() && !isBackupOrOldCopy(path, LedgerKind::Deposit))
        warn(readFailedMessage(QFileInfo(path).fileName(), LedgerKind::Deposit), MsgKind::Error);
    // The deposit side is told only about opens by dialog or backup, not about start-up or
    // switching.
    if (m_deposit && (mode == OpenMode::Dialog || mode == OpenMode::Backup))
        m_deposit->depositOpened(path);
    return Result::success();
}

void LedgerFileController::restoreDepositColumnFile()
{
    const ColumnMessage question = ColumnSettingsFiles::restoreDepositQuestion();
    // No is the default, and any answer but Yes leaves the files alone.
    if (showMessageBox(question.text, question.kind, {MsgButton::Yes, MsgButton::No}, MsgButton::No)
        != msgresult::Yes)
        return;
    const RestoreResult restored = ColumnSettingsFiles(workingRoot()).restoreDepositFromOld();
    if (restored.message)
        showMessageBox(restored.message->text, restored.message->kind);
    // When the restore requires the program to close, the book and the settings are marked
    // unchanged first, so nothing is seen as unsaved.
    if (restored.closeProgram) {
        // The restored columns take effect at the next start; nothing of the
        // book on screen is stored over them.
        m_window.book().setModified(false);
        com().changed = false;
        m_window.closeWithoutQuestions();
    }
}

bool LedgerFileController::settleUnsavedChanges()
{
    Book &book = m_window.book();
    ComSettings &c = com();
    // Changed settings with a readable book are saved silently without a question, and the result
    // of that save decides.
    if (c.changed && !book.readError())
        return bool(saveLedger(SaveMode::Silent));
    if (!book.isModified())
        return true;
    const int answer = showMessageBox(kSavePromptQuestion, MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No},
                                      MsgButton::Yes);
    // No discards the changes: the book and the settings are marked unchanged and the caller may
    // go on.
    if (answer == msgresult::No) {
        book.setModified(false);
        c.changed = false;
        return true;
    }
    if (answer != msgresult::Yes)
        return false; // closed without an answer: nothing is thrown away
    // After a Yes, the read-error and save-error flags are cleared whether or not the save
    // succeeded; the save's result still decides.
    const Result saved = saveLedger(SaveMode::Silent);
    book.setReadError(false);
    book.setSaveError(false);
    return bool(saved);
}

void LedgerFileController::newLedger(bool internal)
{
    Book &book = m_window.book();
    ComSettings &c = com();
    const LedgerKind kind = book.kind();
    // A new deposit book chosen by the user first needs OK, and any new book from the user settles
    // unsaved changes; internal calls skip both steps.
    if (!internal && kind == LedgerKind::Deposit
        && showMessageBox(kNewDepositQuestion, MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel},
                          MsgButton::Cancel)
            != msgresult::OK)
        return;
    if (!internal && !settleUnsavedChanges())
        return;

    // The path comes from the working root, the kind, the internal flag and the account the
    // deposit side shows.
    QString path = newLedgerPath(workingRoot(), kind, internal, m_deposit ? m_deposit->shownAccountName() : QString());
    // A new cash book never overwrites a file that is already there; a new
    // deposit book replaces its account's book, as the question said.
    for (int n = 2; kind == LedgerKind::Cash && QFileInfo::exists(path) && n < 100; ++n) {
        // The number is written in full-width digits, each ASCII digit shifted to start at U+FF10,
        // e.g. 12 becomes two full-width digits. Names for 2 to 99 are tried in the same folder.
        const QString digits = QString::number(n);
        QString wide;
        for (QChar d : digits)
            wide += QChar(d.unicode() - u'0' + 0xFF10);
        path = QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("新規") + wide + QStringLiteral(".gsp"));
    }
    setLedgerPath(path);

    // The year box is cleared before its text is read into the options, so the new book starts
    // with an empty year.
    m_window.yearBox()->setEditText(QString());
    NewBookOptions options;
    options.path = path;
    options.dpiScale = m_window.session().dpiScale;
    options.today = pickerDate(m_window.session().todayOrNow());
    options.era = EraSettings::fromCom(c);
    options.noteCode = nowAsNoteCode();
    options.titleBox = book.displayTitle();
    options.yearBox = m_window.yearBox()->currentText();
    // The old book's last balance is taken before startNew replaces the book, and it decides
    // whether the zero-balance hint is shown.
    const Amount balance = book.columns().wzk() > 0 ? lastRowBalance(book.table(), book.columns()) : Amount();
    const CalculationResult calculation = book.startNew(options, m_window.grid()->fontMetrics().horizontalAdvance(u'0'));
    for (const QString &message : calculation.messages)
        warn(message);
    if (calculation.failed)
        warn(calculation.failureMessage, MsgKind::Error);
    // The year box takes the year of row 1 (today), as an opened book's takes
    // that of its last date: month-day dates typed next need it.
    commitLastDate(1);
    // The cursor starts on row 1 in column wnk when the book has that column, otherwise in column
    // 1.
    m_window.grid()->setCurrentCell(book.columns().wnk() > 0 ? book.columns().wnk() : 1, 1);
    m_window.setTitleBox(book.title());
    showCaption();
    // Only a new book created by the user is saved at once, silently.
    if (!internal)
        (void)saveLedger(SaveMode::Silent);

    // Ticking the hint's check box turns the hint off by setting its show flag and marking the
    // settings changed. The box title is reset afterwards.
    if (showZeroBalanceHint(kind, c.showFlag(ShowFlag::ZeroBalanceHintOff), balance)) {
        setMessageBoxTitle(kZeroBalanceHintTitle);
        showMessageBox(kZeroBalanceHint, MsgKind::Information, {MsgButton::OK}, MsgButton::Check);
        setMessageBoxTitle(QStringLiteral("ダイアログ"));
        if (messageBoxCheckBoxChecked()) {
            c.setShowFlag(ShowFlag::ZeroBalanceHintOff, u'1');
            c.changed = true;
        }
    }
}

void LedgerFileController::deleteLedgerFile()
{
    const QString title = m_window.book().displayTitle();
    FileDialogRequest request;
    request.mode = FileDialogRequest::Mode::Open;
    request.title = kDeleteCashDialogTitle;
    request.folder = existingFolderOr(com().DataDir, workingRoot(), LedgerKind::Cash);
    request.filter = ledgerFileFilter(title, LedgerKind::Cash, false);
    request.defaultSuffix = ledgerDefaultSuffix(LedgerKind::Cash);
    // Only cash ledgers from the data folder, or a fallback folder, are offered, and a name that
    // is not deletable is refused before the Yes question.
    const QString chosen = chooseFile(m_window.dialogParent(), request);
    if (chosen.isEmpty())
        return;
    if (!isDeletableLedgerName(chosen, LedgerKind::Cash)) {
        warn(deleteNotLedgerMessage(title));
        return;
    }
    if (showMessageBox(deleteQuestion(chosen), MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No},
                       MsgButton::Yes) != msgresult::Yes)
        return;
    // A failed removal asks the user to delete the file by hand.
    if (!QFile::remove(chosen))
        warn(QDir::toNativeSeparators(chosen) + QStringLiteral("の削除に失敗しました。エクスプローラで削除して下さい。"),
             MsgKind::Error);
}

void LedgerFileController::clearFileHistory()
{
    ComSettings &c = com();
    // Only an administrator, as the settings define it, may clear the history; an empty history
    // just gives a notice.
    if (refusedAsNotAdministrator(c, localComputerName())) {
        warn(kAdministratorOnlyMessage);
        return;
    }
    if (!hasFileHistory(c.BfileName)) {
        warn(kNoFileHistoryMessage, MsgKind::Information);
        return;
    }
    if (showMessageBox(kClearFileHistoryQuestion, MsgKind::Confirmation, {MsgButton::Yes, MsgButton::No},
                       MsgButton::No) != msgresult::Yes)
        return;
    // The call is qualified because this member function has the same name.
    cashbook::clearFileHistory(c.BfileName);
    c.changed = true;
    m_window.refreshFileHistory();
}

void LedgerFileController::exitWithoutSaving()
{
    // Clearing both flags leaves nothing seen as unsaved when the window closes.
    m_window.book().setModified(false);
    com().changed = false;
    m_window.closeWithoutQuestions();
}

bool LedgerFileController::closeRequested()
{
    Book &book = m_window.book();
    ComSettings &c = com();
    // Any layout-refit flag above '0' marks the settings changed so that they are written.
    if (c.showFlag(ShowFlag::LayoutRefit) > u'0')
        c.changed = true;
    // Changes to a book that failed to read are dropped with an error, so no save is offered for
    // that book.
    if (book.readError() && book.isModified()) {
        warn(kBrokenLedgerCloseMessage, MsgKind::Error);
        book.setModified(false);
        c.changed = false;
    }
    c.setComFlag(ComFlag::WindowMaximised, m_window.isMaximized() ? u'1' : u'0');
    // Changed settings trigger a silent save first, which also clears the modified flag when it
    // succeeds.
    if (c.changed && !book.readError())
        (void)saveLedger(SaveMode::Silent);

    if (book.isModified()) {
        const int answer = showMessageBox(kCloseSaveQuestion, MsgKind::Confirmation,
                                          {MsgButton::Yes, MsgButton::No, MsgButton::Cancel}, MsgButton::Yes);
        // Cancel keeps the window open, while No closes it without saving.
        if (answer == msgresult::Cancel)
            return false;
        if (answer == msgresult::Yes) {
            // A name that starts like the new-book names draws a warning, but the save still goes
            // ahead.
            if (QFileInfo(book.path()).fileName().startsWith(QStringLiteral("新規")))
                warn(kProvisionalNameWarning);
            // A failed save keeps the book modified and the window open.
            if (!saveLedger(SaveMode::Silent)) {
                book.setModified(true);
                return false;
            }
        }
    }
    if (c.showFlag(ShowFlag::PrintTested) == u'0')
        warn(kPrintTestReminder, MsgKind::Information);
    m_window.storeWindowPlacement();
    // The settings are always written at close unless the book's read failed.
    c.changed = true;
    if (!book.readError())
        writeSettingsIfChanged();
    return true;
}

void LedgerFileController::onTimerTick()
{
    Book &book = m_window.book();
    const ComSettings &c = com();
    const int dateCol = book.columns().wmd();
    // The automatic save runs only when it is turned on, the book is modified and row 2 has a
    // date, so the timer never saves a ledger with only row 1 filled.
    const bool active = c.comFlag(ComFlag::AutoBackup) == u'1' && book.isModified() && dateCol > 0
        && !book.table().cell(dateCol, 2).isEmpty();
    // The counter decides from the activity state, the method flag and the interval whether this
    // tick saves.
    if (!m_autoSave.tick(active, AutoSaveCounter::modeFromComFlag(c.comFlag(ComFlag::AutoBackupMethod)), c.bakTime))
        return;
    LedgerGrid *grid = m_window.grid();
    // The row is read before the save and restored after it, in whatever column is current after
    // the save.
    const int row = grid->currentRow();
    (void)saveLedger(SaveMode::Automatic);
    grid->setCurrentCell(grid->currentCol(), row);
}

void LedgerFileController::writeSettingsIfChanged()
{
    const QString &localRoot = m_window.session().localRoot;
    // Nothing is written when the settings are unchanged or there is no local folder.
    if (!com().changed || localRoot.isEmpty())
        return;
    QString why;
    if (SettingsFile(localRoot).write(com(), &why) == SettingsFile::WriteOutcome::Failed)
        warn(why, MsgKind::Error);
}

} // namespace cashbook
