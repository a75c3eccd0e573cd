/*
 * Switches the main window between the cash book and each bank account's deposit book, and moves
 * money between them. The account list read from the bank account file is held in m_accounts, with
 * m_current as the index of the current account, and it is written back whenever a balance, title
 * or calendar flag changes. A transfer takes two steps. First prepareTransfer inserts a cash row
 * and records it in m_pending and m_pendingRow; then Enter or Tab on that row, caught through the
 * editing controller's interceptor, completes it through writeTransfer. Amount edits committed on
 * linked cash rows are carried into the linked deposit book. renewDepositBook archives the shown
 * deposit book and restarts it from its closing balance.
 */
#include "deposit/gui/DepositController.h"

#include "deposit/DepositBookSave.h"
#include "editing/gui/EditingController.h"
#include "ledger/Book.h"
#include "deposit/DepositColumnChange.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/DateColumn.h"
#include "ledger/GridNumber.h"
#include "ledger/LedgerFileRules.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/WindowServices.h"
#include "settings/CommonSettings.h"
#include "settings/DpiScale.h"
#include "util/CommaText.h"
#include "util/FileIo.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QTimer>

namespace cashbook {

namespace {

// Shows the text as a message box of the given kind, a warning unless another kind is passed.
void warn(const QString &text, MsgKind kind = MsgKind::Warning)
{
    showMessageBox(text, kind);
}

// True only when OK is chosen in an OK/Cancel confirmation; OK is the default button.
bool askOk(const QString &question)
{
    return showMessageBox(question, MsgKind::Confirmation, {MsgButton::OK, MsgButton::Cancel}, MsgButton::OK)
        == msgresult::OK;
}

inline const QString kCashDataErrorMessage = QStringLiteral("現金出納帳のデータエラーのため預金は開けません。");
inline const QString kNoAccountColumnsMessage =
    QStringLiteral("【設定．．．預金口座名の作成】で口座を作成し、保存して下さい。");
inline const QString kEraSwitchUnsavedMessage =
    QStringLiteral("西暦から和暦に変更されています。保存無しでは預金が操作できません。");
inline const QString kWesternSwitchUnsavedMessage =
    QStringLiteral("和暦から西暦に変更されています。保存無しでは預金が操作できません。");
inline const QString kDepositChangedQuestion = QStringLiteral("預金の内容が変更されています。保存しますか？");
inline const QString kOpenByHandHint = QStringLiteral(
    "《ファイル．．．開く》で捜し、手動で読み込んで下さい。\rまたは、「ファイル．．．バックアップの読込」でcs~ファイルかoldファイルを開いて下さい。");

// The closing balance of a ledger: the balance of its grand total row,
// separators removed.
Amount closingBalance(const Book &book)
{
    // The grand total is the table's last row. When wzk() is not positive, or the table has only
    // row 0, the result is a default-constructed Amount.
    const int wzk = book.columns().wzk();
    const LedgerTable &t = book.table();
    return wzk > 0 && t.rowCount() > 1 ? Amount::fromCellText(t.cell(wzk, t.rowCount() - 1)) : Amount();
}

Amount storedBalance(const BankAccount &account)
{
    // The stored balance text yKouzaZan is parsed the same way as a cell's text.
    return Amount::fromCellText(account.yKouzaZan);
}

} // namespace

DepositController::DepositController(WindowServices &window, LedgerFileController &files, EditingController &editing,
                                     QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_files(files)
    , m_editing(editing)
{
    // Registering as the file controller's deposit side and as the editing controller's Enter/Tab
    // interceptor lets this controller see every Enter or Tab before the editing controller acts
    // on it. The order of the last three calls matters: checkColumnsAtStart uses the first
    // account, which reloadAccounts has just read.
    files.setDepositSide(this);
    editing.setEnterInterceptor([this](int col, int row) { return onEnterOrTab(col, row); });
    LedgerGrid *grid = window.grid();
    // Cursor moves cancel a transfer prepared on another row and record the row's amounts for
    // later comparison; commits go to onCellCommitted.
    connect(grid, &LedgerGrid::currentCellChanged, this, &DepositController::onCurrentCellChanged);
    connect(grid, &LedgerGrid::cellCommitted, this, &DepositController::onCellCommitted);

    CommandRegistry &c = window.commands();
    c.bind(Command::ShowCashBook, [this](const QString &) { showCashBook(); });
    c.bind(Command::ShowDepositBook, [this](const QString &) { showDepositBook(); });
    // The account box's index at the moment the command runs is taken; without a box, nothing
    // happens.
    c.bind(Command::SelectBankAccount, [this](const QString &) {
        if (QComboBox *box = accountBox())
            selectAccount(box->currentIndex());
    });
    c.bind(Command::SelectDepositKind, [this](const QString &) { m_window.grid()->setFocus(); });
    // The ids makeOutLine and MakeOutLineBtn prepare a deposit; any other id prepares a
    // withdrawal.
    c.bind(Command::TransferToDeposit, [this](const QString &id) {
        prepareTransfer(id == QLatin1String("makeOutLine") || id == QLatin1String("MakeOutLineBtn"));
    });
    c.bind(Command::TransferSelectedRows, [this](const QString &) { depositSelectedRow(); });
    c.bind(Command::RenewDepositBook, [this](const QString &) { renewDepositBook(); });
    c.addAvailabilityRefresher([this] { updateTicks(); });
    // A saved ledger settles a calendar switch.
    connect(&window.book(), &Book::modifiedChanged, this, [this](bool modified) {
        // Only the change back to unmodified clears m_calendarSwitch; becoming modified leaves it
        // unchanged.
        if (!modified)
            m_calendarSwitch = 0;
    });

    reloadAccounts();
    checkColumnsAtStart();
    refreshAvailability();
}

bool DepositController::depositShown() const
{
    // The kind of the loaded book decides which book is shown, not m_current.
    return m_window.book().kind() == LedgerKind::Deposit;
}

QString DepositController::shownDepositAccount() const
{
    // Empty while the cash book is shown, or when m_current is outside the list (for example -1).
    if (!depositShown() || m_current < 0 || m_current >= m_accounts.size())
        return QString();
    return m_accounts.at(m_current).yKouzaName;
}

QComboBox *DepositController::accountBox() const
{
    return qobject_cast<QComboBox *>(m_window.commands().control(QStringLiteral("KouzaBox")));
}

QComboBox *DepositController::kindBox() const
{
    return qobject_cast<QComboBox *>(m_window.commands().control(QStringLiteral("DepositBox")));
}

QString DepositController::listPath() const
{
    return QDir(m_window.session().workingRoot).filePath(kBankAccountFileName);
}

// Each account's book is a CSV file named after the account in kBankBoxFolder under the working
// root; for example, account A maps to root/kBankBoxFolder/A.csv.
QString DepositController::bankBoxPath(const QString &accountName) const
{
    return QDir(m_window.session().workingRoot).filePath(kBankBoxFolder + u'/' + accountName + QStringLiteral(".csv"));
}

// A failure is shown as an error here and also returned, so callers that discard the result still
// report it.
Result DepositController::writeAccounts()
{
    const Result written = writeBankAccountFile(listPath(), m_accounts, kProgramVersion);
    if (!written)
        warn(written.message(), MsgKind::Error);
    return written;
}

void DepositController::reloadAccounts()
{
    const QString root = m_window.session().workingRoot;
    // A data root without its deposit folder keeps no deposit books: nothing
    // is read or written for them.
    if (root.isEmpty() || !QFileInfo(QDir(root).filePath(kBankBoxFolder)).isDir()) {
        // The boxes are still rebuilt from the emptied list, so no accounts from an earlier data
        // root stay selectable.
        m_accounts.clear();
        fillBoxes();
        return;
    }
    ComSettings &c = com();
    // The stored count is raised to at least 1 for the read. A failed read is shown, but the
    // accounts returned with it still replace m_accounts.
    const BankAccountsReadResult read = readBankAccountFile(listPath(), qMax(1, c.gKouzaCount), kProgramVersion);
    if (read.failed)
        warn(read.message, MsgKind::Error);
    m_accounts = read.accounts;
    // The stored count is made to match the list actually read, and the common settings are marked
    // as changed.
    if (read.countChanged || c.gKouzaCount != m_accounts.size()) {
        c.gKouzaCount = int(m_accounts.size());
        c.changed = true;
    }
    // The account named by useKouzaName becomes current. When no name matches, index 0 is used;
    // when several match, the last one wins.
    m_current = 0;
    for (int i = 0; i < m_accounts.size(); ++i) {
        if (m_accounts.at(i).yKouzaName == c.useKouzaName)
            m_current = i;
    }
    fillBoxes();
}

void DepositController::fillBoxes()
{
    QComboBox *accounts = accountBox();
    QComboBox *kinds = kindBox();
    if (!accounts || !kinds)
        return;
    // Both boxes are cleared and refilled with their signals blocked, so no selection handler
    // runs. Kinds are deduplicated in first-seen order and empty kinds are skipped; for example,
    // accounts with kinds A, B, A give kind items A, B.
    const QSignalBlocker blockAccounts(accounts);
    const QSignalBlocker blockKinds(kinds);
    accounts->clear();
    kinds->clear();
    for (const BankAccount &a : m_accounts) {
        accounts->addItem(a.yKouzaName);
        if (!a.yDepoKind.isEmpty() && kinds->findText(a.yDepoKind) < 0)
            kinds->addItem(a.yDepoKind);
    }
    // The account box is set only when m_current is below the count; the kind box then follows
    // through selectKindOf.
    if (m_current < m_accounts.size())
        accounts->setCurrentIndex(m_current);
    selectKindOf(m_current);
}

void DepositController::selectKindOf(int index)
{
    QComboBox *kinds = kindBox();
    // Nothing happens for an index outside the list. An account kind missing from the box makes
    // findText return -1, which clears the box's selection.
    if (!kinds || index < 0 || index >= m_accounts.size())
        return;
    const QSignalBlocker block(kinds);
    kinds->setCurrentIndex(kinds->findText(m_accounts.at(index).yDepoKind));
}

// cellListY.ini against the field count of the first account's book: a
// missing or mismatching file is built anew and the program ends. Without
// that book there is nothing to count, and nothing is rebuilt.
void DepositController::checkColumnsAtStart()
{
    // The check needs both an account and its book on disk; without them it returns early.
    if (m_accounts.isEmpty() || !QFileInfo::exists(bankBoxPath(m_accounts.first().yKouzaName)))
        return;
    const BankAccount &first = m_accounts.first();
    // The first account's stored keys are used, unless there are fewer than 10 of them; then the
    // default key list is used instead.
    QStringList keys = fromCommaText(first.yCodeData);
    if (keys.size() < 10)
        keys = kDefaultKeyList.split(u',');
    const DepositFileColumns count = depositFileColumnCount(bankBoxPath(first.yKouzaName));
    ColumnFileContext ctx;
    ctx.dpiScale = m_window.session().dpiScale;
    ColumnLists lists;
    // The settings are checked against the book's field count and calendar: western when the first
    // account does not use era dates.
    const DepositStartResult r = ColumnSettingsFiles(m_window.session().workingRoot)
                                     .checkDepositColumnsAtStart(lists, keys, count.count, !first.eraDates(), ctx);
    if (!r.rebuilt)
        return;
    if (r.message)
        showMessageBox(r.message->text, r.message->kind);
    // Closing is queued on the event loop rather than done at once, because this runs from the
    // constructor.
    QTimer::singleShot(0, this, [this] { m_window.closeWithoutQuestions(); });
}

void DepositController::refreshAvailability()
{
    // Which commands may run is decided with the others (commandAvailability);
    // the ticks of the book shown and of a prepared transfer are set here.
    m_window.commands().refreshAvailability();
}

void DepositController::updateTicks()
{
    // This runs as an availability refresher, so every refreshAvailability call sets these ticks
    // again.
    CommandRegistry &c = m_window.commands();
    const bool deposit = depositShown();
    // A prepared transfer ticks its menu item.
    const struct
    {
        const char *id;
        Pending pending;
    } prepared[] = {{"makeOutLine", Pending::Deposit}, {"makeInLine", Pending::Withdrawal}};
    for (const auto &p : prepared) {
        if (QAction *a = c.action(QString::fromLatin1(p.id))) {
            a->setCheckable(true);
            a->setChecked(m_pending == p.pending);
        }
    }
    // The two radio items and buttons follow the book shown.
    for (const char *id : {"Cash1", "CashButton"}) {
        if (QAction *a = c.action(QString::fromLatin1(id)))
            a->setChecked(!deposit);
    }
    for (const char *id : {"Deposit1", "DepositButton"}) {
        if (QAction *a = c.action(QString::fromLatin1(id)))
            a->setChecked(deposit);
    }
    // The reset command names the book it resets.
    if (QAction *a = c.action(QStringLiteral("CommandIni")))
        a->setText(deposit ? QStringLiteral("初期設定に戻す（預金）(&I)") : QStringLiteral("初期設定に戻す（現金）(&I)"));
}

// ------------------------------------------------------------ DepositBookSide

QString DepositController::shownAccountName() const
{
    // The name comes from the account box's text, and is empty when the box is missing.
    const QComboBox *box = accountBox();
    return box ? box->currentText() : QString();
}

QString DepositController::depositTitle(const QString &path)
{
    // A path that belongs to no listed account gets the generic title. Otherwise the stored
    // yDepoTitle is reused unless titleMustBeBuilt asks for a new one. A new title is stored in
    // the account and the list is written, so later calls reuse it.
    const int index = accountForBookPath(m_accounts, path);
    if (index < 0)
        return QStringLiteral("預金出納帳");
    BankAccount &account = m_accounts[index];
    if (!titleMustBeBuilt(false, false, LedgerKind::Deposit, account.yDepoTitle))
        return account.yDepoTitle;
    Book &book = m_window.book();
    TitleInput title;
    title.kind = LedgerKind::Deposit;
    title.titleBox = m_window.titleBox();
    title.nameOnlyFlag = book.pageFlag(PageFlag::PrintNameOnly);
    // Era dates are on unless the EraDates page flag is exactly '0'.
    title.eraDates = !book.pageFlags().is(PageFlag::EraDates, u'0');
    title.yearBox = m_window.yearBox()->currentText();
    title.depositFileName = path;
    account.yDepoTitle = buildLedgerTitle(title);
    (void)writeAccounts();
    return account.yDepoTitle;
}

bool DepositController::depositEraDates(const QString &path) const
{
    // The owning account's own calendar wins; a path outside the list follows the shown book's
    // EraDates flag.
    const int index = accountForBookPath(m_accounts, path);
    if (index >= 0)
        return m_accounts.at(index).eraDates();
    return !m_window.book().pageFlags().is(PageFlag::EraDates, u'0');
}

Result DepositController::storeAfterSave(const QString &path, const QStringList &keys, const QString &title,
                                         const GridColumnFormats &formats)
{
    // The saved book's keys, title and formats go to storeDepositBookSettings together with the
    // account list, the working root and the program version.
    DepositSaveContext ctx;
    ctx.workingRoot = m_window.session().workingRoot;
    ctx.title = title;
    ctx.formats = formats;
    ctx.version = kProgramVersion;
    ctx.versionText = QString::fromLatin1(kProgramVersionText);
    return storeDepositBookSettings(path, keys, m_accounts, ctx);
}

void DepositController::depositOpened(const QString &path)
{
    // Brings m_current, the account box and the kind box in line with a deposit book opened by
    // path; an unlisted path changes nothing.
    const int index = accountForBookPath(m_accounts, path);
    if (index < 0)
        return;
    m_current = index;
    if (QComboBox *box = accountBox()) {
        // Signals are blocked, so setting the index emits no selection signal.
        const QSignalBlocker block(box);
        box->setCurrentIndex(index);
    }
    selectKindOf(index);
    refreshAvailability();
}

// ------------------------------------------------------------ switching

std::optional<QString> DepositController::calendarRefusal() const
{
    // Without a current account there is nothing to refuse.
    if (m_current < 0 || m_current >= m_accounts.size())
        return std::nullopt;
    const bool cashEra = !m_window.book().pageFlags().is(PageFlag::EraDates, u'0');
    const bool depositEra = m_accounts.at(m_current).eraDates();
    if (cashEra == depositEra)
        return std::nullopt;
    // A refusal is given only when the cash book's calendar differs from the current account's;
    // each of the two directions has its own message.
    return cashEra ? kCashEraDepositWesternMessage : kCashWesternDepositEraMessage;
}

// The shown deposit book's closing balance becomes its account's stored balance.
void DepositController::storeClosingBalance()
{
    // Applies only while a deposit book is shown with a valid current account. The closing balance
    // is stored in yKouzaZan as toPlainString gives it, and the list is written.
    if (!depositShown() || m_current < 0 || m_current >= m_accounts.size())
        return;
    m_accounts[m_current].yKouzaZan = closingBalance(m_window.book()).toPlainString();
    (void)writeAccounts();
}

// Settles unsaved changes of the ledger on screen before another one is
// shown; false when the switch must stop.
bool DepositController::leaveShownLedger(bool toDeposit)
{
    Book &book = m_window.book();
    ComSettings &c = com();
    const bool fromDeposit = depositShown();
    // Pending common-settings changes cause a silent save first, after the balance is stored. A
    // failed save stops the switch only when leaving a deposit book; from the cash book it goes on
    // to the question.
    if (c.changed && !book.readError()) {
        storeClosingBalance();
        if (!m_files.saveLedger(LedgerFileController::SaveMode::Silent) && fromDeposit)
            return false;
    }
    if (!book.isModified())
        return true;
    // Leaving a deposit book for the cash book asks the deposit question; every other direction
    // asks the general save prompt.
    const QString question = fromDeposit && !toDeposit ? kDepositChangedQuestion : kSavePromptQuestion;
    const int answer = showMessageBox(question, MsgKind::Confirmation,
                                      {MsgButton::Yes, MsgButton::No, MsgButton::Cancel}, MsgButton::Yes);
    if (answer == msgresult::Yes) {
        storeClosingBalance();
        const Result saved = m_files.saveLedger(LedgerFileController::SaveMode::Silent);
        // Yes saves silently; a failed save, or a read or save error flagged on the book, stops
        // the switch.
        if (!saved || book.readError() || book.saveError())
            return false;
        return true;
    }
    if (answer == msgresult::No) {
        // A calendar switch of the cash book is not left unsaved.
        if (!fromDeposit && m_calendarSwitch != 0) {
            // A value of 1 shows the western-to-era message; any other non-zero value shows the
            // reverse one.
            warn(m_calendarSwitch == 1 ? kEraSwitchUnsavedMessage : kWesternSwitchUnsavedMessage);
            return false;
        }
        // No discards the changes by clearing the modified flag. Cancel, or any other answer,
        // returns false.
        book.setModified(false);
        return true;
    }
    return false;
}

void DepositController::showDepositBook()
{
    // This also moves from one deposit book to another; the target is always the account box's
    // current index. A transfer prepared in the cash book is cancelled first.
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    const bool fromDeposit = depositShown();
    cancelPendingTransfer();
    // A cash book with a read or save error is not left.
    if (!fromDeposit && (book.readError() || book.saveError())) {
        warn(kCashDataErrorMessage);
        refreshAvailability();
        return;
    }
    QComboBox *box = accountBox();
    const int target = box ? box->currentIndex() : -1;
    // A target account with no stored keys (empty yCodeData) cannot be shown.
    if (target < 0 || target >= m_accounts.size() || m_accounts.at(target).yCodeData.isEmpty()) {
        warn(kNoAccountColumnsMessage);
        refreshAvailability();
        return;
    }
    if (!fromDeposit) {
        // The cash book's top visible row and cursor row are kept so showCashBook can restore
        // them.
        m_cashTopRow = grid->rowAt(0);
        m_cashRow = grid->currentRow();
    }
    if (!leaveShownLedger(true)) {
        refreshAvailability();
        return;
    }
    ComSettings &c = com();
    if (fromDeposit) {
        // Leaving a deposit book records its top visible row (at least 1) and the program version
        // in the common settings.
        c.StartRow = qMax(1, grid->rowAt(0));
        c.gVersion = kProgramVersion;
        c.changed = true;
    }
    if (!fromDeposit) {
        // The cash book's month-day flag is kept so it can be restored. With FullDepositDates set
        // to '1', the deposit book shows full dates.
        m_cashMonthDay = book.pageFlag(PageFlag::MonthDayOnly);
        if (c.comFlag(ComFlag::FullDepositDates) == u'1')
            book.setPageFlag(PageFlag::MonthDayOnly, u'0');
    }

    const QString name = m_accounts.at(target).yKouzaName;
    const QString path = bankBoxPath(name);
    // If the target book is missing and the cash book is shown, the month-day flag is restored,
    // the path is kept in BankPathName and the cash book stays. If a deposit book is shown, the
    // hint to open it by hand is shown, the target becomes current and a new ledger is started.
    if (!QFileInfo::exists(path)) {
        const QString native = QDir::toNativeSeparators(path);
        if (!fromDeposit) {
            book.setPageFlag(PageFlag::MonthDayOnly, m_cashMonthDay);
            warn(depositBookMissingMessage(native));
            c.BankPathName = native;
            refreshAvailability();
            return;
        }
        warn(QStringLiteral("預金出納帳（") + native + QStringLiteral("）が見つかりません。\r") + kOpenByHandHint);
        m_current = target;
        m_files.newLedger(true);
        refreshAvailability();
        return;
    }
    c.BankPathName = QDir::toNativeSeparators(path);
    c.BankDir = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    // m_current is set before the open, so depositOpened and depositTitle see the target during
    // it; a failed open puts the previous value back.
    const int previous = m_current;
    m_current = target;
    if (!m_files.openDepositBook(path, LedgerFileController::OpenMode::Switch)) {
        m_current = previous;
        // The cash book comes back rather than a half-shown deposit book.
        if (!fromDeposit) {
            (void)m_files.openLedger(LedgerFileController::OpenMode::Switch);
            grid->setCurrentCell(qMax(1, grid->currentCol()), qMax(1, m_cashRow));
        }
        refreshAvailability();
        return;
    }
    // After a successful open, the account and its kind are remembered, columns follow the page
    // flags, dates are converted when the calendars differ, and the cursor goes to the date column
    // at the remembered deposit row, clamped to 1 through the last row. For example, m_depositRow
    // 50 in a 20-row table gives row 19.
    c.useKouzaName = name;
    c.DepoKind = m_accounts.at(target).yDepoKind;
    showMarkAndYearColumns();
    convertDatesToCashCalendar();
    const int row = qBound(1, m_depositRow, book.table().rowCount() - 1);
    grid->setCurrentCell(qMax(1, book.columns().wmd()), row);
    refreshAvailability();
}

// The mark column follows page flag 17; a column stored hidden (width -1)
// comes back at a usable width. The year-code column follows page flag 18.
void DepositController::showMarkAndYearColumns()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    const PageFlags flags = book.pageFlags();
    const int markCol = book.columns().wmk();
    if (markCol > 0) {
        const bool shown = flags.is(PageFlag::HideMark, u'0');
        grid->setLedgerColumnHidden(markCol, !shown);
        // A stored width of 0 or less counts as hidden, so the column gets 40 pixels scaled by the
        // DPI factor.
        if (shown && columnWidthFromText(book.columnLists().colList.value(markCol)) <= 0)
            grid->setColumnWidthAt(markCol, scaledPixels(m_window.session().dpiScale, 40));
    }
    const int yearCol = book.columns().wym();
    if (yearCol > 0)
        grid->setLedgerColumnHidden(yearCol, !flags.is(PageFlag::HideYearCode, u'0'));
    CommandRegistry &commands = m_window.commands();
    const struct
    {
        const char *id;
        PageFlag flag;
    } ticks[] = {{"markShow", PageFlag::HideMark}, {"seirekiShow", PageFlag::HideYearCode}};
    for (const auto &t : ticks) {
        if (QAction *a = commands.action(QString::fromLatin1(t.id))) {
            // Signals are blocked, so changing the tick emits no toggled signal.
            const QSignalBlocker block(a);
            a->setChecked(flags.is(t.flag, u'0'));
        }
    }
}

// A deposit book in the other calendar than the cash book is shown, stored
// and saved in the cash book's.
void DepositController::convertDatesToCashCalendar()
{
    Book &book = m_window.book();
    // This is called only after a successful switch, when m_current is a valid index.
    BankAccount &account = m_accounts[m_current];
    const bool cashEra = !book.pageFlags().is(PageFlag::EraDates, u'0');
    if (account.eraDates() == cashEra)
        return;
    // The date column is shown again in the cash book's calendar. The account's flag string, taken
    // from kDefaultDepositFlags when empty, gets its first character set to '1' for era dates or
    // '0' for western. Then the list is written and the book is saved silently, so the files match
    // the screen.
    DateModes modes = DateModes::fromPageFlags(book.pageList());
    modes.era = cashEra;
    showDateColumn(book.table(), book.columns(), modes, EraSettings::fromCom(com()));
    QString flags = account.yKouzaList.isEmpty() ? kDefaultDepositFlags : account.yKouzaList;
    flags[0] = cashEra ? u'1' : u'0';
    account.yKouzaList = flags;
    (void)writeAccounts();
    book.setModified(true);
    (void)m_files.saveLedger(LedgerFileController::SaveMode::Silent);
}

void DepositController::showCashBook()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    // When the cash book is already shown, availability is only refreshed.
    if (!depositShown()) {
        refreshAvailability();
        return;
    }
    bool saveCashAfter = false;
    ComSettings &c = com();
    // Unlike leaveShownLedger, the deposit book is saved before its balance is stored, and a
    // failed save cancels the return.
    if (c.changed && !book.readError()) {
        if (!m_files.saveLedger(LedgerFileController::SaveMode::Silent)) {
            refreshAvailability();
            return;
        }
        storeClosingBalance();
        saveCashAfter = true;
    }
    // Yes saves and stores the balance, No drops the changes, and any other answer cancels.
    if (book.isModified()) {
        const int answer = showMessageBox(kDepositChangedQuestion, MsgKind::Confirmation,
                                          {MsgButton::Yes, MsgButton::No, MsgButton::Cancel}, MsgButton::Yes);
        if (answer != msgresult::Yes && answer != msgresult::No) {
            refreshAvailability();
            return;
        }
        if (answer == msgresult::Yes) {
            if (!m_files.saveLedger(LedgerFileController::SaveMode::Silent) || book.saveError()) {
                refreshAvailability();
                return;
            }
            storeClosingBalance();
            saveCashAfter = true;
        } else {
            book.setModified(false);
        }
    }
    // The deposit cursor row is kept for the next showDepositBook.
    m_depositRow = grid->currentRow();
    const Result opened = m_files.openLedger(LedgerFileController::OpenMode::Switch);
    // After a deposit save, the reopened cash book is saved once more if the common settings are
    // still marked changed.
    if (opened && saveCashAfter && c.changed)
        (void)m_files.saveLedger(LedgerFileController::SaveMode::Silent);
    if (opened) {
        // The cursor row is clamped to 1 through the last row, and the remembered top row to 0
        // through last-1. For example, m_cashRow 30 in a 10-row table lands on row 9. Scrolling
        // happens only when a top row was kept.
        const int last = book.table().rowCount() - 1;
        const int row = qBound(1, m_cashRow, qMax(1, last));
        grid->setCurrentCell(qMax(1, grid->currentCol()), row);
        if (m_cashTopRow >= 0 && grid->model())
            grid->scrollTo(grid->model()->index(qBound(0, m_cashTopRow, qMax(0, last - 1)), 0),
                           QAbstractItemView::PositionAtTop);
    }
    refreshAvailability();
}

void DepositController::selectAccount(int index)
{
    QComboBox *box = accountBox();
    if (index < 0 || index >= m_accounts.size())
        return;
    const QString path = bankBoxPath(m_accounts.at(index).yKouzaName);
    // A missing book warns and puts the box back on m_current without emitting signals.
    if (!QFileInfo::exists(path)) {
        warn(depositBookMissingMessage(QDir::toNativeSeparators(path)));
        if (box) {
            const QSignalBlocker block(box);
            box->setCurrentIndex(m_current);
        }
        return;
    }
    // While a deposit book is shown, the list's column counts are checked against its keys; a
    // mismatch only warns.
    if (depositShown()) {
        if (auto mismatch = depositColumnCountMismatch(m_accounts, m_window.book().columnLists().codeList,
                                                       ColumnCheckCaller::Other))
            warn(*mismatch);
    }
    selectKindOf(index);
    // With a deposit book shown, the switch runs now. If it did not reach the chosen account
    // (m_current differs), the box and the kind go back to the current one. With the cash book
    // shown, the choice is only recorded for the next showDepositBook.
    if (depositShown()) {
        showDepositBook();
        if (m_current == index)
            m_window.setTitleBox(m_accounts.at(index).yDepoTitle);
        else if (box) {
            const QSignalBlocker block(box);
            box->setCurrentIndex(m_current);
            selectKindOf(m_current);
        }
    } else {
        m_current = index;
        com().useKouzaName = m_accounts.at(index).yKouzaName;
        com().DepoKind = m_accounts.at(index).yDepoKind;
    }
    m_window.grid()->setFocus();
}

// ------------------------------------------------------------ transfers

void DepositController::prepareTransfer(bool deposit)
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    // A transfer is prepared only from the cash book, with a valid current account and matching
    // calendars.
    if (depositShown()) {
        warn(kNotInDepositBookMessage);
        return;
    }
    if (m_current < 0 || m_current >= m_accounts.size()) {
        warn(kNoAccountColumnsMessage);
        return;
    }
    if (const auto refusal = calendarRefusal()) {
        warn(*refusal);
        return;
    }
    cancelPendingTransfer();
    const int row = grid->currentRow();
    // The prepared row is inserted at the cursor row, which must be past row 1.
    if (row <= 1) {
        warn(kFirstRowTransferMessage);
        return;
    }
    // The pending edit is committed and an undo snapshot taken before the insert, so undo takes
    // the row away again.
    grid->commitPendingEdit();
    LedgerTable &t = book.table();
    const ColumnMap &cols = book.columns();
    book.takeUndoSnapshot(1);
    t.insertRows(row, 1);
    const int date = cols.wmd(), code = cols.wym();
    // The new row copies the date and year code from the row above when that has a date, else from
    // the row below. For example, inserting at row 5 with row 4 dated copies row 4. With neither,
    // today's date is written, cut to its last five characters when the book shows month and day
    // only.
    int from = -1;
    if (date > 0 && !t.cell(date, row - 1).trimmed().isEmpty())
        from = row - 1;
    else if (date > 0 && row + 1 < t.rowCount() && !t.cell(date, row + 1).trimmed().isEmpty())
        from = row + 1;
    if (from > 0) {
        t.setCell(date, row, t.cell(date, from));
        t.setCell(code, row, t.cell(code, from));
    } else if (date > 0) {
        const QDate today = m_window.session().todayOrNow();
        const PickerDate picked{today.year(), today.month(), today.day()};
        const bool era = !book.pageFlags().is(PageFlag::EraDates, u'0');
        QString text = todayDateText(era, false, picked, EraSettings::fromCom(com()));
        if (book.pageFlag(PageFlag::MonthDayOnly) == u'1')
            text = text.right(5);
        t.setCell(date, row, text);
        t.setCell(code, row, today.toString(QStringLiteral("yyyyMMdd")));
    }
    // The kind is taken from the kind box, or from the account when there is no box. Its account
    // code, the account's code and name are written only where their columns exist, along with a
    // description naming the account and the direction.
    const BankAccount &account = m_accounts.at(m_current);
    const QComboBox *kinds = kindBox();
    const QString kind = kinds ? kinds->currentText() : account.yDepoKind;
    t.setCell(cols.wkm(), row, kind);
    if (cols.wkc() > 0) {
        if (const QString code = accountCode(kind); !code.isEmpty())
            t.setCell(cols.wkc(), row, code);
    }
    if (cols.skc() > 0)
        t.setCell(cols.skc(), row, account.yCode);
    if (cols.skm() > 0)
        t.setCell(cols.skm(), row, account.yKouzaName);
    t.setCell(cols.wtn(), row,
              account.yKouzaName + (deposit ? QStringLiteral("へ預入") : QStringLiteral("より払戻")));
    // Recalculation starts at the new row. The cursor goes to payments (wsk) for a deposit or
    // receipts (wnk) for a withdrawal, where the amount is to be typed.
    book.renumberRows();
    book.setModified(true);
    (void)book.recalculate(row);
    m_pending = deposit ? Pending::Deposit : Pending::Withdrawal;
    m_pendingRow = row;
    grid->setCurrentCell(deposit ? cols.wsk() : cols.wnk(), row);
    refreshAvailability();
}

bool DepositController::onEnterOrTab(int col, int row)
{
    Q_UNUSED(col);
    // Returns true to take over the key only on the pending row while the cash book is shown;
    // otherwise the editing controller handles it.
    if (m_pending == Pending::None || row != m_pendingRow || depositShown())
        return false;
    if (m_pending == Pending::Deposit)
        completeDeposit(row, true);
    else
        completeWithdrawal(row);
    return true;
}

void DepositController::onCurrentCellChanged(int col, int row)
{
    Q_UNUSED(col);
    // Moving to another row cancels a pending transfer.
    if (m_pending != Pending::None && row != m_pendingRow)
        cancelPendingTransfer();
    // The row's amounts as the cursor found them: a later commit compares with these.
    if (row != m_amountRow) {
        const Book &book = m_window.book();
        m_amountRow = row;
        m_rowReceipts = book.table().cell(book.columns().wnk(), row);
        m_rowPayments = book.table().cell(book.columns().wsk(), row);
    }
}

void DepositController::cancelPendingTransfer()
{
    // The pending state is cleared before the row is removed. The row goes only while the cash
    // book is shown and when it lies between row 1 and the grand total row, and a message names
    // the row removed.
    if (m_pending == Pending::None)
        return;
    const bool deposit = m_pending == Pending::Deposit;
    const int row = m_pendingRow;
    m_pending = Pending::None;
    m_pendingRow = -1;
    Book &book = m_window.book();
    if (!depositShown() && row >= 1 && row < book.table().rowCount() - 1) {
        warn(preparedRowCancelledMessage(deposit, row), MsgKind::Information);
        book.table().removeRows(row, 1);
        book.renumberRows();
        book.setModified(true);
        (void)book.recalculate();
    }
    refreshAvailability();
}

void DepositController::depositSelectedRow()
{
    // Deposits the receipts of the cursor row, with no prepared row involved.
    completeDeposit(m_window.grid()->currentRow(), false);
}

void DepositController::completeDeposit(int row, bool prepared)
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    if (const auto refusal = calendarRefusal()) {
        warn(*refusal);
        return;
    }
    if (depositShown()) {
        warn(kNotInDepositBookMessage);
        return;
    }
    if (m_current < 0 || m_current >= m_accounts.size() || row < 1) {
        warn(kNoAccountColumnsMessage);
        return;
    }
    grid->commitPendingEdit();
    LedgerTable &t = book.table();
    const ColumnMap &cols = book.columns();
    // A prepared deposit's amount is in payments (wsk); a selected row's amount is in receipts
    // (wnk). An empty amount for a prepared deposit keeps it pending and moves the cursor there.
    const int amountCol = prepared ? cols.wsk() : cols.wnk();
    if (t.cell(amountCol, row).trimmed().isEmpty()) {
        if (prepared) {
            warn(kEnterPaymentMessage);
            grid->setCurrentCell(cols.wsk(), row);
        } else {
            warn(zeroReceiptsMessage(t.cell(cols.wnk(), 0)));
        }
        return;
    }
    // From here on the transfer is no longer pending, even when a later check refuses it.
    m_pending = Pending::None;
    m_pendingRow = -1;
    refreshAvailability();
    // A row that already carries the deposited mark is not transferred twice.
    if (t.cell(cols.wmk(), row).contains(kDepositedMark)) {
        warn(kAlreadyDepositedMessage);
        return;
    }
    const BankAccount &account = m_accounts.at(m_current);
    const QString path = bankBoxPath(account.yKouzaName);
    if (!QFileInfo::exists(path)) {
        warn(depositBookMissingMessage(QDir::toNativeSeparators(path)));
        return;
    }
    (void)book.recalculate();
    // The transfer is refused when the cash book's closing balance after recalculation is
    // negative.
    if (closingBalance(book) < Amount()) {
        warn(kShortBalanceMessage);
        return;
    }
    const QString amount = t.cell(amountCol, row);
    const QComboBox *kinds = kindBox();
    // Cancelling the question leaves the row in place, unmarked.
    if (!askOk(depositQuestion(row, t.cell(cols.wtn(), row), amount, account.yKouzaName,
                               kinds ? kinds->currentText() : account.yDepoKind)))
        return;
    (void)writeTransfer(prepared ? TransferKind::PreparedDeposit : TransferKind::SelectedDeposit, row);
}

void DepositController::completeWithdrawal(int row)
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    if (depositShown()) {
        warn(kNotInDepositBookMessage);
        return;
    }
    grid->commitPendingEdit();
    LedgerTable &t = book.table();
    const ColumnMap &cols = book.columns();
    // A withdrawal's amount is in receipts. An empty cell moves the cursor there and keeps the
    // transfer pending.
    if (t.cell(cols.wnk(), row).trimmed().isEmpty()) {
        warn(kEnterReceiptMessage);
        grid->setCurrentCell(cols.wnk(), row);
        return;
    }
    m_pending = Pending::None;
    m_pendingRow = -1;
    refreshAvailability();
    if (m_current < 0 || m_current >= m_accounts.size())
        return;
    const QString name = m_accounts.at(m_current).yKouzaName;
    const QString path = bankBoxPath(name);
    if (!QFileInfo::exists(path)) {
        warn(depositBookMissingMessage(QDir::toNativeSeparators(path)));
        return;
    }
    // The stored balance as the list holds it now.
    const BankAccountsReadResult read = readBankAccountFile(listPath(), int(m_accounts.size()), kProgramVersion);
    // The reread list replaces m_accounts only when it read cleanly and still contains the current
    // index.
    if (!read.failed && m_current < read.accounts.size())
        m_accounts = read.accounts;
    const QString amountText = t.cell(cols.wnk(), row);
    const Amount amount = Amount::fromCellText(amountText);
    const Amount balance = storedBalance(m_accounts.at(m_current));
    // The withdrawal is refused when the stored balance would go negative; for example, a balance
    // of 5,000 with a withdrawal of 6,000.
    if (balance - amount < Amount()) {
        warn(withdrawalShortMessage(name, balance.format(0, true)));
        return;
    }
    // Declining takes the prepared row out again, after an undo snapshot.
    if (!askOk(withdrawalQuestion(name, amountText))) {
        book.takeUndoSnapshot(1);
        t.removeRows(row, 1);
        book.renumberRows();
        book.setModified(true);
        (void)book.recalculate();
        return;
    }
    (void)writeTransfer(TransferKind::Withdrawal, row);
}

std::optional<DepositBook> DepositController::readDepositBookAt(const QString &path, QString *error)
{
    // Uses the deposit column file when it exists and loads. Otherwise the default columns are
    // used, sized to the book's own field count. Dates are read in the owning account's calendar,
    // or as era dates when no account owns the path. On failure, the cannot-open message goes to
    // error when one is given.
    const QString root = m_window.session().workingRoot;
    const ColumnSettingsFiles files(root);
    ColumnLists lists;
    if (!QFileInfo::exists(files.path(LedgerKind::Deposit))
        || files.readDeposit(lists, nullptr, ColumnFileContext{m_window.session().dpiScale, false}).outcome
            != ColumnReadResult::Outcome::Loaded)
        lists = defaultDepositColumns(kDefaultKeyList.split(u','), depositFileColumnCount(path).count,
                                      m_window.session().dpiScale, false);
    DepositReadContext ctx;
    ctx.keys = lists.codeList;
    setDefaultNumberSwitches(ctx.formats, ColumnIndex(ctx.keys));
    (void)files.readDepositProperties(ctx.formats, lists.count());
    const int index = accountForBookPath(m_accounts, path);
    ctx.modes.era = index >= 0 ? m_accounts.at(index).eraDates() : true;
    ctx.era = EraSettings::fromCom(com());
    ctx.yearBox = m_window.yearBox()->currentText();
    DepositReadResult read = readDepositFile(path, ctx, false);
    if (read.failed()) {
        if (error)
            *error = depositCannotOpenMessage(QDir::toNativeSeparators(path));
        return std::nullopt;
    }
    return std::move(*read.book);
}

bool DepositController::writeTransfer(TransferKind kind, int row)
{
    Book &book = m_window.book();
    LedgerTable &t = book.table();
    const ColumnMap &cols = book.columns();
    BankAccount &account = m_accounts[m_current];
    const QString path = bankBoxPath(account.yKouzaName);
    const QString native = QDir::toNativeSeparators(path);
    if (!QFileInfo::exists(path)) {
        warn(native + QStringLiteral("がありません。払い戻しは失敗しました。"));
        return false;
    }
    // The raw bytes are read before anything changes, so restoreDepositBook can write them back if
    // a later step fails.
    const std::optional<QByteArray> before = readWholeFile(path);
    QString error;
    std::optional<DepositBook> deposit = readDepositBookAt(path, &error);
    if (!deposit || !before) {
        warn(error.isEmpty() ? depositCannotOpenMessage(native) : error, MsgKind::Error);
        return false;
    }
    const QString noteCode = noteCodeText(book.page().noteCode);
    // The link number is chosen from the cash table and the deposit book together, and joined to
    // the note code as code-number to link both rows.
    const int link = nextLinkNumber(t, cols, &*deposit, noteCode);

    TransferRowInput input;
    input.kind = kind;
    input.cashKeys = cols.keys();
    input.cashRow = t.row(row);
    const ComSettings &c = com();
    input.depositUsesSettings = c.comFlag(ComFlag::DepositUsesSettings) == u'1';
    input.withdrawalDescription = c.comFlag(ComFlag::WithdrawalDescription) == u'1';
    input.depositTitle = c.ynkKamoku;
    input.depositCode = accountCode(c.ynkKamoku);
    input.withdrawalCode = accountCode(c.yskKamoku);
    input.depositDescription = c.ynkTekiyou;
    input.withdrawalTitle = c.yskKamoku;
    input.withdrawalDescriptionText = c.yskTekiyou;
    input.linkMark = noteCode + u'-' + QString::number(link);
    // placeTransferRow either adds the row to the deposit book in memory or refuses; nothing has
    // been written up to this point.
    const TransferPlacement placed = placeTransferRow(*deposit, input);
    if (placed.refusal) {
        warn(*placed.refusal);
        return false;
    }

    // The new mark is the withdrawn or deposited mark followed by the account code, '-' and the
    // link number. The old mark is kept so markCashRow(false) can restore it.
    const QString oldMark = t.cell(cols.wmk(), row);
    const QString newMark = (kind == TransferKind::Withdrawal ? kWithdrawnMark : kDepositedMark) + account.yCode
        + u'-' + QString::number(link);
    // A prepared deposit's amount comes from payments; the other kinds take it from receipts.
    const Amount amount = Amount::fromCellText(
        t.cell(kind == TransferKind::PreparedDeposit ? cols.wsk() : cols.wnk(), row));
    const QString oldBalance = account.yKouzaZan;
    const int accountIndex = m_current;

    // The steps capture locals by reference and run only inside runTransferWrites below, while
    // those locals still exist. runTransferWrites decides their order and any undoing, and reports
    // whether the rows ended up linked.
    TransferSteps steps;
    steps.writeDepositBook = [&]() -> Result {
        const DepositWriteResult w =
            writeDepositFile(path, *deposit, DepositWriteContext{QString::fromLatin1(kProgramVersionText)});
        if (w.failed)
            return Result::failure(w.messages.isEmpty() ? depositCannotSaveMessage(native) : w.messages.first().text);
        return Result::success();
    };
    steps.restoreDepositBook = [&]() -> Result {
        if (writeFileAtomically(path, *before))
            return Result::failure(depositCannotSaveMessage(native));
        return Result::success();
    };
    steps.markCashRow = [&](bool on) {
        t.setCell(cols.wmk(), row, on ? newMark : oldMark);
        book.setModified(true);
    };
    steps.saveCashBook = [&]() -> Result { return m_files.saveLedger(LedgerFileController::SaveMode::Silent); };
    // A deposit adds the amount to the stored balance and a withdrawal subtracts it; for example,
    // 10,000 with a deposit of 2,500 stores 12,500. If the list write fails, the old balance is
    // put back in memory.
    steps.writeBankList = [&]() -> Result {
        Amount balance = Amount::fromCellText(m_accounts.at(accountIndex).yKouzaZan);
        balance = kind == TransferKind::Withdrawal ? balance - amount : balance + amount;
        m_accounts[accountIndex].yKouzaZan = balance.toPlainString();
        const Result w = writeBankAccountFile(listPath(), m_accounts, kProgramVersion);
        if (!w)
            m_accounts[accountIndex].yKouzaZan = oldBalance;
        return w;
    };
    // An installed step filter can change the steps before they run.
    if (m_stepFilter)
        m_stepFilter(steps);
    const TransferWritesOutcome outcome = runTransferWrites(steps, native);
    // Messages are shown as warnings when the rows ended up linked, and as errors otherwise.
    for (const QString &message : outcome.messages)
        warn(message, outcome.linked ? MsgKind::Warning : MsgKind::Error);
    (void)book.recalculate();
    return outcome.linked;
}

QStringList DepositController::rewriteOtherBooksInKeyOrder(const QStringList &oldKeys, const QStringList &newKeys)
{
    // Rewrites each account's book from oldKeys to newKeys column order and records newKeys in
    // each account handled. The book on screen is not rewritten; only its keys and calendar flag
    // are recorded. A book that does not exist only gets the new keys. Failures are collected
    // rather than shown, and the failed account keeps its old keys.
    QStringList problems;
    const QString shownPath = QFileInfo(m_window.book().path()).absoluteFilePath();
    const bool shown = depositShown();
    const QString newKeyText = toCommaText(newKeys);
    for (BankAccount &account : m_accounts) {
        const QString path = bankBoxPath(account.yKouzaName);
        if (shown && QFileInfo(path).absoluteFilePath() == shownPath) {
            account.yCodeData = newKeyText;
            // The book on screen is saved in the calendar it is shown in.
            QString flags = account.yKouzaList.isEmpty() ? kDefaultDepositFlags : account.yKouzaList;
            flags[0] = m_window.book().pageFlags().is(PageFlag::EraDates, u'0') ? u'0' : u'1';
            account.yKouzaList = flags;
            continue;
        }
        if (!QFileInfo::exists(path)) {
            account.yCodeData = newKeyText;
            continue;
        }
        DepositReadContext ctx;
        ctx.keys = oldKeys;
        setDefaultNumberSwitches(ctx.formats, ColumnIndex(oldKeys));
        ctx.modes.era = account.eraDates();
        ctx.era = EraSettings::fromCom(com());
        ctx.yearBox = m_window.yearBox()->currentText();
        const DepositReadResult read = readDepositFile(path, ctx, false);
        const QString native = QDir::toNativeSeparators(path);
        if (read.failed()) {
            // A damaged book is never written over.
            problems.append(depositCannotOpenMessage(native));
            continue;
        }
        const LedgerTable &old = read.book->table;
        // Each new column takes the old column with the same key. A key not found gets the key
        // itself as its row 0 header and empty cells below. For example, old A,B,C to new C,A,D
        // copies C and A and starts D with header D.
        LedgerTable table(int(newKeys.size()), old.rowCount());
        for (int col = 0; col < newKeys.size(); ++col) {
            const int from = int(oldKeys.indexOf(newKeys.at(col)));
            for (int r = 0; r < old.rowCount(); ++r)
                table.setCell(col, r, from >= 0 ? old.cell(from, r) : (r == 0 ? newKeys.at(col) : QString()));
        }
        const DepositWriteResult written = writeDepositFile(
            path, DepositBook{newKeys, table}, DepositWriteContext{QString::fromLatin1(kProgramVersionText)});
        if (written.failed) {
            problems.append(depositCannotSaveMessage(native));
            continue;
        }
        account.yCodeData = newKeyText;
    }
    (void)writeAccounts(); // reports its own failure
    return problems;
}

// ------------------------------------------------------------ linked rows

int DepositController::accountByCode(const QString &code) const
{
    // Returns the first account whose code equals code; an empty code never matches.
    for (int i = 0; i < m_accounts.size(); ++i) {
        if (!code.isEmpty() && m_accounts.at(i).yCode == code)
            return i;
    }
    return -1;
}

// The code of an account title in the account list; empty when it has none.
QString DepositController::accountCode(const QString &title) const
{
    for (const AccountEntry &a : m_editing.accountList()) {
        if (a.name == title)
            return a.code;
    }
    return QString();
}

QString DepositController::linkKeyOf(const QString &cashMark) const
{
    // The note code, '-' and the mark's link number, the same form writeTransfer uses for
    // linkMark.
    return noteCodeText(m_window.book().page().noteCode) + u'-' + QString::number(linkNumberOfMark(cashMark));
}

void DepositController::onCellCommitted(int col, int row)
{
    const Book &book = m_window.book();
    const ColumnMap &cols = book.columns();
    // Only commits of amount cells in the cash book, past row 0, matter.
    if (depositShown() || row < 1 || (col != cols.wnk() && col != cols.wsk()))
        return;
    const QString receipts = book.table().cell(cols.wnk(), row);
    const QString payments = book.table().cell(cols.wsk(), row);
    // The before values are the ones recorded when the cursor entered this row, or the current
    // ones when the record belongs to another row. The record then moves to the new values, so a
    // second edit is compared with the first.
    const QString beforeReceipts = row == m_amountRow ? m_rowReceipts : receipts;
    const QString beforePayments = row == m_amountRow ? m_rowPayments : payments;
    m_amountRow = row;
    m_rowReceipts = receipts;
    m_rowPayments = payments;
    if (!isLinkedMark(book.table().cell(cols.wmk(), row)))
        return;
    // Only a linked row whose amount change linkedAmountChange reports is carried into its deposit
    // book.
    if (const auto amount = linkedAmountChange(beforeReceipts, beforePayments, receipts, payments))
        carryAmountChange(row, *amount);
}

void DepositController::carryAmountChange(int row, const QString &amount)
{
    Book &book = m_window.book();
    const QString mark = book.table().cell(book.columns().wmk(), row);
    const int index = accountByCode(accountCodeOfMark(mark));
    // An unknown account code still builds a path from the code, for the message.
    const QString name = index >= 0 ? m_accounts.at(index).yKouzaName : accountCodeOfMark(mark);
    const QString path = bankBoxPath(name);
    if (index < 0 || !QFileInfo::exists(path)) {
        warn(linkedBookMissingMessage(QDir::toNativeSeparators(path)));
        return;
    }
    const QString kind = m_accounts.at(index).yDepoKind;
    QString error;
    std::optional<DepositBook> deposit = readDepositBookAt(path, &error);
    if (!deposit) {
        warn(error, MsgKind::Error);
        return;
    }
    // No matching deposit row gives a mismatch warning, but the cash book is still saved. A failed
    // deposit write returns without saving the cash book.
    if (updateLinkedDepositRows(*deposit, linkKeyOf(mark), amount) == 0) {
        warn(linkedUpdateMismatchMessage(name, kind));
    } else {
        warn(linkedChangeNotice(name, kind), MsgKind::Information);
        const DepositWriteResult w =
            writeDepositFile(path, *deposit, DepositWriteContext{QString::fromLatin1(kProgramVersionText)});
        for (const DepositMessage &m : w.messages)
            warn(m.text, m.kind);
        if (w.failed)
            return;
    }
    (void)m_files.saveLedger(LedgerFileController::SaveMode::Silent);
}

Result DepositController::removeLinkedRows(const QList<QStringList> &rows, const ColumnMap &columns, int &removed)
{
    // For each cash row removed, takes its linked rows out of the account's deposit book. Missing
    // books and unmatched links only warn, and the loop goes on. An unreadable book or a failed
    // write stops with a failure, and later rows are not handled. removed counts the deposit rows
    // taken out.
    removed = 0;
    for (const QStringList &cells : rows) {
        const QString mark = cells.value(columns.wmk());
        const int index = accountByCode(accountCodeOfMark(mark));
        const QString name = index >= 0 ? m_accounts.at(index).yKouzaName : accountCodeOfMark(mark);
        const QString path = bankBoxPath(name);
        if (index < 0 || !QFileInfo::exists(path)) {
            warn(linkedBookMissingMessage(QDir::toNativeSeparators(path)));
            continue;
        }
        const QString kind = m_accounts.at(index).yDepoKind;
        QString error;
        std::optional<DepositBook> deposit = readDepositBookAt(path, &error);
        if (!deposit)
            return Result::failure(error);
        const int n = removeLinkedDepositRows(*deposit, linkKeyOf(mark));
        if (n == 0) {
            warn(linkedDeleteMismatchMessage(name, kind));
            continue;
        }
        warn(linkedChangeNotice(name, kind), MsgKind::Information);
        const DepositWriteResult w =
            writeDepositFile(path, *deposit, DepositWriteContext{QString::fromLatin1(kProgramVersionText)});
        if (w.failed) // the cash row stays, so its link is not lost
            return Result::failure(w.messages.isEmpty() ? depositCannotSaveMessage(path) : w.messages.first().text);
        removed += n;
    }
    return Result::success();
}

// ------------------------------------------------------------ renewal

void DepositController::renewDepositBook()
{
    Book &book = m_window.book();
    LedgerGrid *grid = m_window.grid();
    // Runs only with a deposit book shown and after the user confirms.
    if (!depositShown())
        return;
    if (!askOk(kRenewQuestion))
        return;
    grid->commitPendingEdit();
    LedgerTable &t = book.table();
    const ColumnMap &cols = book.columns();
    const int last = t.rowCount() - 1;
    QString lastDate;
    // The last non-empty date between row 1 and the grand total row names the archive.
    for (int r = 1; r < last; ++r) {
        if (!t.cell(cols.wmd(), r).trimmed().isEmpty())
            lastDate = t.cell(cols.wmd(), r).trimmed();
    }
    const bool western = book.pageFlags().is(PageFlag::EraDates, u'0');
    const std::optional<QString> archive =
        renewalArchiveName(m_accounts.value(m_current).yKouzaName, lastDate,
                           book.pageFlag(PageFlag::MonthDayOnly) == u'1', m_window.yearBox()->currentText(), western);
    // Without an archive name, for example when no row has a date, the renewal is refused.
    if (!archive) {
        warn(kNoDateToRenewMessage);
        return;
    }
    const QString archivePath = QFileInfo(book.path()).absoluteDir().filePath(*archive);
    // An archive already made under this name is never written over.
    if (QFileInfo::exists(archivePath)) {
        warn(QDir::toNativeSeparators(archivePath) + QStringLiteral("が既にあります。更新を中止します。"));
        return;
    }
    (void)book.recalculate();
    // The book is saved under the archive name in its own folder, with the grid's current column
    // widths; a failed save stops the renewal before the table changes.
    QList<int> widths;
    for (int col = 0; col < t.columnCount(); ++col)
        widths.append(grid->columnWidthAt(col));
    QList<GspMessage> messages;
    const Result saved = book.saveDeposit(archivePath, widths, QString::fromLatin1(kProgramVersionText), messages);
    for (const GspMessage &m : messages)
        warn(m.text, m.kind);
    if (!saved) {
        if (!saved.message().isEmpty())
            warn(saved.message(), MsgKind::Error);
        return;
    }
    // The book then restarts. Row 1 holds the closing balance as receipts and as balance, with no
    // payment and today's date. Rows 2 up to the total row are removed and one blank row is
    // inserted. For example, rows 0 to 10 with the total at 10 become rows 0 and 1, a blank row 2,
    // and the total at 3.
    const QString closing = t.cell(cols.wzk(), last);
    book.takeUndoSnapshot(1);
    t.setCell(cols.wnk(), 1, closing);
    t.setCell(cols.wzk(), 1, closing);
    t.setCell(cols.wsk(), 1, QString());
    const QDate today = m_window.session().todayOrNow();
    const PickerDate picked{today.year(), today.month(), today.day()};
    QString date = todayDateText(!western, false, picked, EraSettings::fromCom(com()));
    if (book.pageFlag(PageFlag::MonthDayOnly) == u'1')
        date = date.right(5);
    t.setCell(cols.wmd(), 1, date);
    if (cols.wym() > 0)
        t.setCell(cols.wym(), 1, today.toString(QStringLiteral("yyyyMMdd")));
    if (last > 2)
        t.removeRows(2, last - 2);
    t.insertRows(2, 1);
    book.renumberRows();
    book.setModified(true);
    const CalculationResult calculation = book.recalculate();
    for (const QString &message : calculation.messages)
        warn(message);
    grid->setCurrentCell(qMax(1, cols.wmd()), 1);
}

} // namespace cashbook

namespace cashbook {

Result DepositController::changeDepositColumns(const ColumnLists &lists, const GridColumnFormats &formats,
                                               const ColumnMapping &mapping, const QString &shownBookPath,
                                               const QByteArray &shownBookBytes)
{
    // Gathers the working root, the version, the DPI scale, the shown book's path and bytes and
    // the injected file operations (m_columnRewriteIo) for cashbook::changeDepositColumns, which
    // works on m_accounts.
    DepositColumnChangeContext ctx;
    ctx.workingRoot = m_window.session().workingRoot;
    ctx.version = kProgramVersion;
    ctx.dpiScale = m_window.session().dpiScale;
    ctx.shownBookPath = shownBookPath;
    ctx.shownBookBytes = shownBookBytes;
    ctx.io = m_columnRewriteIo;
    return cashbook::changeDepositColumns(lists, formats, mapping, m_accounts, ctx);
}

} // namespace cashbook
