/*
 * Builds the ledger window and starts the program. programStartupInput gathers what start-up needs
 * from the process, the environment and the primary screen. The constructor creates the book
 * first, then the widgets, the command surface and the book view, and only then the controllers,
 * which get the window (and some of each other) and are tied together through callbacks and
 * signals. StartupController::runCreation runs before the other controllers are made, and
 * finishCreation runs after all of them. Show, activate and close events go to the start-up
 * controller, and so does the timer that pause and resume reach.
 */
#include "window/gui/MainWindow.h"

#include "analysis/gui/AccountMatrixController.h"
#include "analysis/gui/SearchReplaceController.h"
#include "analysis/gui/ViewController.h"
#include "deposit/gui/BankAccountsController.h"
#include "network/gui/InputLockController.h"
#include "deposit/gui/DepositController.h"
#include "editing/gui/CalendarController.h"
#include "editing/gui/ColumnCommandsController.h"
#include "editing/gui/EditingController.h"
#include "editing/gui/RowCommandsController.h"
#include "exchange/gui/ExchangeController.h"
#include "ledger/Book.h"
#include "ledger/gui/BookView.h"
#include "ledger/gui/LedgerFileController.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/TotalsBar.h"
#include "lists/gui/ListsController.h"
#include "print/gui/DetailedSettingsController.h"
#include "print/gui/ListPrintController.h"
#include "print/gui/PrintController.h"
#include "startup/gui/HelpController.h"
#include "startup/gui/MediaMoveController.h"
#include "startup/gui/SettingsResetController.h"
#include "startup/gui/StartupController.h"
#include "window/gui/MainCommands.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace cashbook {

StartupInput programStartupInput(const QStringList &arguments)
{
    StartupInput input;
    input.env.programDir = QCoreApplication::applicationDirPath();
    input.env.documentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    input.env.rootOverride = qEnvironmentVariable(kRootOverrideVariable);
    // The first element is skipped, so start-up sees only the arguments that follow it.
    input.arguments = arguments.mid(1);
    input.today = QDate::currentDate();
    // primaryScreen() can return null when there is no screen; sysDpi then keeps the value
    // StartupInput gives it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        input.sysDpi = qRound(screen->logicalDotsPerInch());
    input.windowFontName = QString::fromLatin1(kWindowFontName);
    input.windowFontSize = kWindowFontSize;
    return input;
}

MainWindow::MainWindow(const StartupInput &input, QWidget *parent)
    : QMainWindow(parent)
{
    // The book must exist before buildWidgets, because the grid and the totals bar are built over
    // its table and totals.
    m_book = new Book(LedgerKind::Cash, this);
    buildWidgets();
    // Built after the widgets and before every controller: commands() dereferences m_commands, so
    // any controller that binds a command through the window needs it.
    m_commands = new MainCommands(*this);
    m_bookView = new BookView(*m_book, m_grid, m_totals, m_rowCountLabel, this);

    m_startup = new StartupController(*this, input, this);
    m_startup->runCreation();
    m_files = new LedgerFileController(*this, this);
    m_editing = new EditingController(*this, this);
    m_lists = new ListsController(*this, *m_editing, *m_files, this);
    m_settingsReset = new SettingsResetController(*this, *m_startup, *m_files, this);
    auto *rowCommands = new RowCommandsController(*this, *m_files, this);
    // The calendar's picked day dates the daily totals as it does typed days.
    new CalendarController(*this, *m_editing, this);
    // The lambda copies the editing controller's pointer, so it does not depend on this window's
    // member when it is later called.
    rowCommands->setPickerDate([editing = m_editing] { return editing->pickerDate(); });
    new ViewController(*this, *m_files, *m_lists, this);
    new SearchReplaceController(*this, this);
    auto *print = new PrintController(*this, this);
    // The list editors and the matrix print through the list print window.
    auto *listPrint = new ListPrintController(*this, this);
    // One handler is shared by the list editors and the account matrix, so both open the same list
    // print window.
    const ListPrintHandler printList = [listPrint](const QString &caption, const PrintableList &list, QWidget *parent) {
        listPrint->open(caption, list, parent);
    };
    m_lists->setListPrinter(printList);
    (new AccountMatrixController(*this, this))->setListPrinter(printList);
    new HelpController(*this, this);
    new MediaMoveController(*this, *m_startup, *m_files, this);
    new ExchangeController(*this, *m_lists, this);
    auto *deposit = new DepositController(*this, *m_files, *m_editing, this);
    // 詳細設定 works on the cash book and tells the deposit side of a
    // calendar switch, which must be saved before a deposit book is shown.
    auto *settings = new DetailedSettingsController(*this, *print->designerController(), this);
    // These callbacks let the settings controller ask about and act on the deposit side without
    // holding the deposit controller itself.
    settings->depositShown = [deposit] { return deposit->depositShown(); };
    settings->showCashBook = [deposit] { deposit->showCashBook(); };
    settings->calendarSwitched = [deposit](bool toEra) { deposit->noteCalendarSwitch(toEra); };
    settings->scaleChanged = [this] { return m_startup->scaleChanged(); };
    // The OCR forms name the cash account of the account list, or the deposit account shown.
    print->ocrAccount = [this, deposit] {
        // The deposit account is used only when a deposit book is shown and the index is in range;
        // for example, with a deposit book and currentAccount() of -1, the cash book's account
        // from the account list is used instead.
        const int shown = deposit->currentAccount();
        if (m_book->kind() == LedgerKind::Deposit && shown >= 0 && shown < deposit->accounts().size())
            return depositBookOcrAccount(deposit->accounts().at(shown));
        return cashBookOcrAccount(m_lists->lists().list(ListKind::Accounts).rowsInFileOrder(), com().nHojyoCode);
    };
    rowCommands->setLinkedRowRemover(deposit);
    auto *columnCommands = new ColumnCommandsController(*this, *m_files, this);
    columnCommands->setDepositColumnBooks(deposit);
    m_settingsReset->setDepositBooks(deposit);
    // The account editor and the deposit books share the bank account list:
    // a saved or replaced list refills the toolbar's boxes.
    auto *bankAccounts = new BankAccountsController(*this, this);
    bankAccounts->setShownDepositAccount([deposit] { return deposit->shownDepositAccount(); });
    // A saved list and a replaced table both reload the deposit controller's accounts.
    connect(bankAccounts, &BankAccountsController::accountListSaved, deposit, &DepositController::reloadAccounts);
    connect(bankAccounts, &BankAccountsController::accountTableReplaced, deposit, &DepositController::reloadAccounts);
    new InputLockController(*this, this);
    m_startup->finishCreation(*m_files);
    // When start-up failed, the grid style and applySettings are skipped and the window stays as
    // built.
    if (m_startup->state().startFailed)
        return;

    // Grid style from the settings: 0 classic, 1 themed, 2 gradient; a non-digit gives 1.
    const QChar style = com().comFlag(ComFlag::GridStyle);
    // The flag character picks the style box entry: '2' gives index 2, a non-digit such as 'x'
    // gives 1, and a digit out of range such as '7' is clamped to 2.
    m_gridStyleBox->setCurrentIndex(qBound(0, style.isDigit() ? style.digitValue() : 1, 2));
    m_commands->applySettings();
}

MainWindow::~MainWindow()
{
    // The grids watch the book's tables: they go before the book.
    m_startup->timer()->stop();
    delete takeCentralWidget();
}

QTableView *MainWindow::ledgerGrid() const
{
    return m_grid;
}

const Session &MainWindow::session() const
{
    return m_startup->session();
}

CommandRegistry &MainWindow::commands()
{
    return *m_commands;
}

QString MainWindow::titleBox() const
{
    // An empty string comes back when no control has that id or it is not a line edit.
    auto *box = qobject_cast<QLineEdit *>(m_commands->control(QStringLiteral("TitleEditBox")));
    return box ? box->text() : QString();
}

void MainWindow::setTitleBox(const QString &title)
{
    // A missing or non-line-edit control leaves the title unchanged.
    if (auto *box = qobject_cast<QLineEdit *>(m_commands->control(QStringLiteral("TitleEditBox"))))
        box->setText(title);
}

void MainWindow::refreshFileHistory()
{
    m_commands->refreshFileHistory();
}

void MainWindow::storeWindowPlacement()
{
    ComSettings &c = com();
    const QRect r = geometry();
    // When maximised, the origin is stored as 0,0 and the size as the geometry less 10 in width
    // and 20 in height. Otherwise the position is kept as it is, except that the top is clamped at
    // 0: a window at y = -5 is stored with top 0.
    if (isMaximized()) {
        c.stFormLeft = 0;
        c.stFormTop = 0;
        c.stFormWidth = r.width() - 10;
        c.stFormHeight = r.height() - 20;
    } else {
        c.stFormLeft = r.x();
        c.stFormTop = qMax(0, r.y());
        c.stFormWidth = r.width();
        c.stFormHeight = r.height();
    }
    // The maximised state is stored as the character '1' or '0' in the settings flags.
    c.setComFlag(ComFlag::WindowMaximised, isMaximized() ? u'1' : u'0');
}

void MainWindow::closeWithoutQuestions()
{
    m_startup->closeWithoutQuestions();
}

void MainWindow::pauseTimer()
{
    m_startup->timer()->stop();
}

void MainWindow::resumeTimer()
{
    m_startup->timer()->start();
}

void MainWindow::buildWidgets()
{
    setWindowTitle(QStringLiteral("現金出納帳"));
    // The toolbars get object names because QMainWindow's state saving identifies toolbars by
    // name. The break puts ToolBar2 on a row of its own below ToolBar1.
    m_toolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    m_toolBar1->setObjectName(QStringLiteral("ToolBar1"));
    addToolBarBreak();
    m_toolBar2 = addToolBar(QStringLiteral("ToolBar2"));
    m_toolBar2->setObjectName(QStringLiteral("ToolBar2"));

    m_eraBox = new QComboBox(this);
    m_eraBox->setObjectName(QStringLiteral("gengouBox"));
    m_eraBox->addItems({QStringLiteral("平成"), QStringLiteral("令和")});
    m_yearBox = new QComboBox(this);
    m_yearBox->setObjectName(QStringLiteral("yearBox"));
    m_yearBox->setEditable(true);
    m_gridStyleBox = new QComboBox(this);
    m_gridStyleBox->setObjectName(QStringLiteral("GridStyleBox"));
    m_gridStyleBox->addItems({QStringLiteral("標準タイプ"), QStringLiteral("OS依存タイプ"), QStringLiteral("グラデーション")});
    m_rowCountLabel = new QLabel(QStringLiteral("Max:0"), this);
    m_rowCountLabel->setObjectName(QStringLiteral("LineText"));
    m_pageLabel = new QLabel(QStringLiteral("Page:1"), this);
    m_pageLabel->setObjectName(QStringLiteral("PageText"));
    m_toolBar2->addWidget(m_eraBox);
    m_toolBar2->addWidget(m_yearBox);
    m_toolBar2->addWidget(m_gridStyleBox);
    m_toolBar2->addWidget(m_rowCountLabel);
    m_toolBar2->addWidget(m_pageLabel);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_grid = new LedgerGrid(&m_book->table(), central);
    m_grid->setObjectName(QStringLiteral("ExtGrid1"));
    m_totals = new TotalsBar(&m_book->totals(), m_grid, central);
    m_totals->setObjectName(QStringLiteral("ExtGrid2"));
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_totals);
    // The insert indicator lies over the left end of the totals bar, where the
    // row numbers are, so the totals stay under their columns.
    m_insertIndicator = new QLabel(QStringLiteral("挿入"), m_totals);
    m_insertIndicator->setObjectName(QStringLiteral("StaticText4"));
    m_insertIndicator->setFrameShape(QFrame::Panel);
    m_insertIndicator->setFrameShadow(QFrame::Sunken);
    // Sky blue, as the indicator starts.
    QPalette indicatorColours = m_insertIndicator->palette();
    indicatorColours.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    m_insertIndicator->setPalette(indicatorColours);
    m_insertIndicator->setAutoFillBackground(true);
    // The position is in the totals bar's coordinates, and raise() keeps the label above the bar's
    // own child widgets.
    m_insertIndicator->move(5, 2);
    m_insertIndicator->raise();
    setCentralWidget(central);
}

void MainWindow::showEvent(QShowEvent *event)
{
    // The base handler runs first, so the window is shown before the start-up controller reacts.
    QMainWindow::showEvent(event);
    m_startup->onShown();
}

bool MainWindow::event(QEvent *event)
{
    // This fires on every activation, not just the first, and the event still goes on to the base
    // class.
    if (event->type() == QEvent::WindowActivate)
        m_startup->onActivated();
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The close goes ahead only when the start-up controller agrees; otherwise the event is
    // ignored and the window stays open.
    if (m_startup->closeRequested())
        event->accept();
    else
        event->ignore();
}

} // namespace cashbook
