#include "window/gui/MainWindow.h"

#include "calendar/DateEntry.h"
#include "ledger/DateColumn.h"
#include "calendar/Era.h"
#include "ledger/ColumnLists.h"
#include "ledger/LedgerFileRules.h"
#include "ledger/gui/LedgerTableModel.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/TotalsBar.h"
#include "settings/DpiScale.h"
#include "startup/FirstRun.h"
#include "startup/gui/InstallDialog.h"
#include "window/gui/MainCommands.h"
#include "util/gui/MessageBox.h"

#include "ledger/DateColumn.h"
#include <QItemSelectionModel>
#include <QLineEdit>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace cashbook {

namespace {

void showStartupMessage(const QString &message, MsgKind kind)
{
    showMessageBox(message, kind, {MsgButton::OK}, MsgButton::OK);
}

} // namespace

StartupInput programStartupInput(const QStringList &arguments)
{
    StartupInput input;
    input.env.programDir = QCoreApplication::applicationDirPath();
    input.env.documentsDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    input.env.rootOverride = qEnvironmentVariable(kRootOverrideVariable);
    input.arguments = arguments.mid(1);
    input.today = QDate::currentDate();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        input.sysDpi = qRound(screen->logicalDotsPerInch());
    input.windowFontName = QString::fromLatin1(kWindowFontName);
    input.windowFontSize = kWindowFontSize;
    return input;
}

MainWindow::MainWindow(const StartupInput &input, QWidget *parent)
    : QMainWindow(parent)
    , m_input(input)
    , m_ledger(10, 2)
    , m_totalsTable(8, 2)
{
    // Window creation: start flags, timer stopped, then the data roots and settings.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &MainWindow::applicationStateChanged);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                [this](qreal dpi) { displayScaleChanged(qRound(dpi)); });
    }

    buildWidgets();
    m_commands = new MainCommands(*this);
    connectFileCommands();
    connectDateCommands();

    m_grid->setPerInch(m_input.sysDpi);
    m_totals->setPerInch(m_input.sysDpi);
    m_state = runWindowCreation(m_input, com(), showStartupMessage);
    if (m_state.instError)
        return;
    // The message window's pointer behaviour follows the settings.
    setMessageBoxPointerTag(com().comFlag(19).digitValue() < 0 ? 0 : com().comFlag(19).digitValue());

    // Grid style from the settings: 0 classic, 1 themed, 2 gradient; a non-digit gives 1.
    const int style = com().comFlag(21).isDigit() ? com().comFlag(21).digitValue() : 1;
    m_gridStyleBox->setCurrentIndex(qBound(0, style, 2));

    // The ledger's page flags are not loaded yet: era years are the default.
    m_yearBox->setEditText(initialYearBoxText(com(), true, m_input.today));
    m_gengouBox->setCurrentText(com().jpNengou);
    m_commands->applySettings();
}

MainWindow::~MainWindow()
{
    // The grids watch the ledger tables, which are members: they go first.
    m_timer->stop();
    delete takeCentralWidget();
}

QTableView *MainWindow::ledgerGrid() const
{
    return m_grid;
}

// Until a ledger file is opened the window shows an empty cash book with the
// default columns.
void MainWindow::showEmptyLedger()
{
    NewLedgerOptions options;
    options.dpiScale = m_state.dpiScale;
    m_book = newLedger(options);
    const ColumnLists lists = defaultCashColumns(m_state.dpiScale, false);
    m_book.setColumns(lists);
    m_cashLists = lists;
    const ColumnIndex index = ColumnIndex::fromKeys(lists.codeList);
    m_ledger.beginBulkChange();
    m_ledger.setRowCount(15);
    const ColumnGeometry geometry = layoutColumns(lists, index, m_ledger, fontMetrics().averageCharWidth());
    for (int r = 1; r < m_ledger.rowCount(); ++r)
        m_ledger.setCell(0, r, QString::number(r));
    m_ledger.endBulkChange();
    GridColumnFormats formats = m_grid->columnFormats();
    setDefaultNumberSwitches(formats, index);
    m_grid->setColumnFormats(formats);
    for (int c = 1; c < geometry.widths.size(); ++c)
        m_grid->setColumnWidthAt(c, geometry.widths.at(c));
    m_grid->setColumnWidthAt(0, m_grid->fontMetrics().horizontalAdvance(geometry.rowNumberSample) + 8);
    m_columns = ColumnMap(lists.codeList);
    m_totals->followLedger();
    m_lineText->setText(QStringLiteral("Max:%1").arg(m_ledger.rowCount() - 1));
    recalculate();
}

bool MainWindow::recalculate(int cursorRow)
{
    CalculationOptions options;
    options.currentRow = cursorRow;
    const CalculationResult result = cashbook::recalculate(m_ledger, m_columns, BalanceFormats::forPageList(pageList()),
                                                         pageList(), com().ComList, options, m_calcState);
    for (const QString &message : result.messages)
        showMessageBox(message, MsgKind::Warning);
    if (result.failed) {
        showMessageBox(result.failureMessage, MsgKind::Error);
        return true;
    }
    // The totals bar shows "合計" and the last row's receipts, payments and balance.
    const int wtn = m_columns.wtn();
    m_totalsTable.setCell(wtn, 1, wtn > 0 ? QStringLiteral("合計") : QString());
    m_totals->setCaptionColumn(wtn);
    m_totalsTable.setCell(m_columns.wnk(), 1, result.barReceipts);
    m_totalsTable.setCell(m_columns.wsk(), 1, result.barPayments);
    m_totalsTable.setCell(m_columns.wzk(), 1, result.barBalance);
    m_lineText->setText(QStringLiteral("Max:%1").arg(m_ledger.rowCount() - 1));
    return false;
}

DateContext MainWindow::dateContext() const
{
    DateContext ctx;
    ctx.modes = DateModes::fromPageFlags(pageList());
    ctx.era = EraSettings::fromCom(com());
    const QDate today = m_input.today.isValid() ? m_input.today : QDate::currentDate();
    ctx.picker = PickerDate{today.year(), today.month(), today.day()};
    return ctx;
}

void MainWindow::connectDateCommands()
{
    m_commands->setHandler(QStringLiteral("makeSeirekiClick"), [this](const QString &) { makeSeirekiClick(); });
    m_commands->setHandler(QStringLiteral("yearBoxExit"), [this](const QString &) {
        m_yearBox->setEditText(yearBoxOnExit(m_yearBox->currentText()));
    });
    connect(m_commands, &MainCommands::commandToggled, this, [this](const QString &id, bool checked) {
        // Page flags 17 and 18: '0' while the mark or year-code column is shown.
        const int flag = id == QLatin1String("markShow") ? 17 : id == QLatin1String("seirekiShow") ? 18 : 0;
        const int col = flag == 17 ? m_columns.wmk() : flag == 18 ? m_columns.wym() : -1;
        if (flag == 0)
            return;
        QString &pages = m_book.board.pageList;
        if (pages.size() >= flag)
            pages[flag - 1] = checked ? u'0' : u'1';
        if (col > 0)
            m_grid->setLedgerColumnHidden(col, !checked);
        m_saveOn = true;
    });
}

void MainWindow::makeSeirekiClick()
{
    if (m_columns.wmd() < 0 || m_columns.wym() < 0)
        return;
    const DateContext ctx = dateContext();
    const YearEraBoxes boxes{m_yearBox->currentText(), eraBoxFromText(m_gengouBox->currentText())};
    const QModelIndexList selected = m_grid->selectionModel() ? m_grid->selectionModel()->selectedIndexes()
                                                               : QModelIndexList();
    int top = m_grid->currentRow(), bottom = m_grid->currentRow();
    for (const QModelIndex &i : selected) {
        top = qMin(top, LedgerTableModel::tableRow(i));
        bottom = qMax(bottom, LedgerTableModel::tableRow(i));
    }
    const RowRange rows = rebuildRowRange(top, bottom, m_grid->currentRow(), m_ledger.rowCount());
    if (showMessageBox(rebuildConfirmationText(m_ledger, m_columns, ctx.modes, boxes, rows), MsgKind::Confirmation,
                       {MsgButton::OK, MsgButton::Cancel}, MsgButton::Cancel) != msgresult::OK)
        return;
    m_ledger.beginBulkChange();
    const bool done = rebuildYearCodes(m_ledger, m_columns, ctx.modes, boxes, ctx.era, rows);
    m_ledger.endBulkChange();
    if (!done) {
        showMessageBox(kYearBoxBrokenMessage, MsgKind::Warning);
        return;
    }
    m_saveOn = true;
    recalculate();
}

// The year and era boxes for the ledger on screen.
void MainWindow::applyYearBoxForLedger()
{
    const DateContext ctx = dateContext();
    const YearEraBoxes current{m_yearBox->currentText(), eraBoxFromText(m_gengouBox->currentText())};
    const YearBoxView view = yearBoxForLedger(m_ledger, m_columns, ctx.modes, current, ctx.era, ctx.picker);
    m_yearBox->setEditText(view.boxes.yearBox);
    if (QLineEdit *edit = m_yearBox->lineEdit())
        edit->setMaxLength(view.maxLength);
    if (view.boxes.eraBox != EraBox::Empty)
        m_gengouBox->setCurrentText(eraBoxText(view.boxes.eraBox));
    m_gengouBox->setVisible(view.eraBoxVisible);
}

void MainWindow::commitDateCell(int row)
{
    const DateContext ctx = dateContext();
    YearEraBoxes boxes{m_yearBox->currentText(), eraBoxFromText(m_gengouBox->currentText())};
    const DateCommit commit = enterDateCell(m_ledger, m_columns, row, boxes, ctx, datekey::Enter);
    if (commit.status == DateStatus::Refused && commit.showMessage)
        showMessageBox(commit.message, MsgKind::Warning);
    if (commit.status == DateStatus::Accepted) {
        m_yearBox->setEditText(commit.boxes.yearBox);
        if (commit.boxes.eraBox != EraBox::Empty)
            m_gengouBox->setCurrentText(eraBoxText(commit.boxes.eraBox));
    }
}

void MainWindow::cellCommitted(int col, int row)
{
    if (row < 1)
        return;
    if (col == m_columns.wmd())
        commitDateCell(row);
    m_saveOn = true;
    recalculate(row);
}

void MainWindow::buildWidgets()
{
    setWindowTitle(QStringLiteral("現金出納帳"));
    m_toolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    m_toolBar1->setObjectName(QStringLiteral("ToolBar1"));
    addToolBarBreak();
    m_toolBar2 = addToolBar(QStringLiteral("ToolBar2"));
    m_toolBar2->setObjectName(QStringLiteral("ToolBar2"));

    m_gengouBox = new QComboBox(this);
    m_gengouBox->setObjectName(QStringLiteral("gengouBox"));
    m_gengouBox->addItems({QStringLiteral("平成"), QStringLiteral("令和")});
    m_yearBox = new QComboBox(this);
    m_yearBox->setObjectName(QStringLiteral("yearBox"));
    m_yearBox->setEditable(true);
    m_gridStyleBox = new QComboBox(this);
    m_gridStyleBox->setObjectName(QStringLiteral("GridStyleBox"));
    m_gridStyleBox->addItems({QStringLiteral("標準タイプ"), QStringLiteral("OS依存タイプ"), QStringLiteral("グラデーション")});
    m_lineText = new QLabel(QStringLiteral("Max:0"), this);
    m_lineText->setObjectName(QStringLiteral("LineText"));
    m_pageText = new QLabel(QStringLiteral("Page:1"), this);
    m_pageText->setObjectName(QStringLiteral("PageText"));
    m_toolBar2->addWidget(m_gengouBox);
    m_toolBar2->addWidget(m_yearBox);
    m_toolBar2->addWidget(m_gridStyleBox);
    m_toolBar2->addWidget(m_lineText);
    m_toolBar2->addWidget(m_pageText);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_grid = new LedgerGrid(&m_ledger, central);
    m_grid->setObjectName(QStringLiteral("ExtGrid1"));
    m_totals = new TotalsBar(&m_totalsTable, m_grid, central);
    m_totals->setObjectName(QStringLiteral("ExtGrid2"));
    connect(m_grid, &LedgerGrid::cellCommitted, this, &MainWindow::cellCommitted);
    connect(m_grid, &LedgerGrid::insertModeChanged, this, [this](bool insert) {
        m_insertText->setText(insert ? QStringLiteral("挿入") : QStringLiteral("上書"));
    });
    connect(m_grid, &LedgerGrid::cellChanged, this, [this] { m_autoSave.activity(); });
    connect(m_grid, &LedgerGrid::currentCellChanged, this, [this] { m_autoSave.activity(); });
    connect(m_grid, &LedgerGrid::enterPressed, this, [this](int col, int row) {
        // Enter moves right (wrapping to the next row), down, or stays.
        switch (m_commands->enterMove()) {
        case MainCommands::EnterMove::Right: {
            int next = col + 1;
            while (next < m_ledger.columnCount() && m_grid->isColumnHidden(next - 1))
                ++next;
            if (next < m_ledger.columnCount())
                m_grid->setCurrentCell(next, row);
            else if (row + 1 < m_ledger.rowCount())
                m_grid->setCurrentCell(1, row + 1);
            break;
        }
        case MainCommands::EnterMove::Down:
            if (row + 1 < m_ledger.rowCount())
                m_grid->setCurrentCell(col, row + 1);
            break;
        case MainCommands::EnterMove::Stop:
            break;
        }
    });
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_totals);
    // The insert indicator lies over the left end of the totals bar, where the
    // row numbers are, so the totals stay under their columns.
    m_insertText = new QLabel(QStringLiteral("挿入"), m_totals);
    m_insertText->setObjectName(QStringLiteral("StaticText4"));
    m_insertText->setFrameShape(QFrame::Panel);
    m_insertText->setFrameShadow(QFrame::Sunken);
    m_insertText->move(5, 2);
    m_insertText->raise();
    setCentralWidget(central);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void MainWindow::FormShow()
{
    if (m_state.instError) {
        m_timer->start();
        return;
    }
    m_state.newSetup = firstRunSetup();
    com().gVersion = kProgramVersion;
    // The window starts on an empty cash book and then opens the last ledger.
    showEmptyLedger();
    FileOpen1Execute(OpenMode::StartUp);
    if (m_state.newSetup && m_book.board.pageList.size() >= 16) {
        // The chosen sample's closing and date style.
        m_book.board.pageList[1] = m_instSime;
        m_book.board.pageList[15] = m_instym;
    }
    // The old copy of the ledger is refreshed when it is more than two days behind.
    if (!m_readError && QFileInfo::exists(com().PathName))
        refreshOldCopy(com().PathName);
    m_lineText->setText(QStringLiteral("Max:%1").arg(m_ledger.rowCount() - 1));
    m_pageText->setText(QStringLiteral("Page:1"));
    m_timerHcount = m_timerScount = m_timerMcount = 0;
    m_timer->start();
    // Without a window manager the window may never be activated; place it anyway.
    QTimer::singleShot(0, this, [this] {
        if (m_startKiv && !m_state.instError && isVisible())
            FormActivate();
    });
}

bool MainWindow::firstRunSetup()
{
    FirstRunInput input;
    input.kivUpdate = m_state.kivUpdate;
    input.newSetup = m_state.newSetup;
    input.root = m_state.workingRoot;
    input.sampleDir = locateSampleDir(m_input.env.programDir);
    input.programDirIsRoot = QFileInfo(m_input.env.programDir).canonicalFilePath()
        == QFileInfo(m_state.workingRoot).canonicalFilePath();
    if (m_state.kivUpdate && m_state.newSetup) {
        InstallDialog dialog(m_input.env.programDir, this);
        dialog.exec();
        input.choice = dialog.choice();
        com().FoName = dialog.chosenFontName();
    }
    SettingsContext ctx = m_state.settingsContext();
    ctx.windowFontName = m_input.windowFontName;
    ctx.windowFontSize = m_input.windowFontSize;
    const FirstRunOutcome outcome = runFirstRunSetup(com(), SettingsFile(m_state.localRoot), ctx, input);
    for (const QString &m : outcome.messages)
        showMessageBox(m, MsgKind::Warning);
    m_instSime = outcome.instSime;
    m_instym = outcome.instym;
    return outcome.newSetup;
}

bool MainWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_startKiv && !m_state.instError)
        FormActivate();
    return QMainWindow::event(event);
}

void MainWindow::FormActivate()
{
    m_startKiv = false;
    placeWindow();
    checkLedgerDpi();
    // Month-day dates need a year: a lost year box is put right at once.
    if (pageList().size() >= 16 && pageList().at(15) == u'1' && m_yearBox->currentText().isEmpty()) {
        showMessageBox(kYearBoxBrokenMessage, MsgKind::Warning);
        m_yearBox->setEditText(brokenYearBoxFallback(pageList().at(0) != u'0'));
    }
    if (com().FoName.isEmpty()) {
        showMessageBox(QStringLiteral("表示フォント名が異常です。《設定．．．詳細設定．．．フォント．．．表示フォント名》を確認ください。"),
                       MsgKind::Warning);
    }
}

// A ledger saved at another display scale: the window goes to the corner and
// the user is told to check column spacing and the print layout.
void MainWindow::checkLedgerDpi()
{
    const int stored = m_book.board.pxpInch;
    if (stored <= 0 || stored == m_input.sysDpi)
        return;
    move(0, 0);
    // The layout designer's refit of the frames runs here once it exists.
    showMessageBox(QStringLiteral("Windowsのフォントスケール(DPI)が変更されています。\r"
                                  "現金出納帳を最小幅に調整しましたのでセル間隔や印刷レイアウトをご確認ください。"),
                   MsgKind::Information);
    com().changed = true;
}

void MainWindow::displayScaleChanged(int dpi)
{
    if (m_state.instError || m_startKiv || dpi == m_input.sysDpi || m_scaleChanged)
        return;
    m_input.sysDpi = dpi;
    m_scaleChanged = true;
    showMessageBox(QStringLiteral("Windowsのスケール（DPI）が変更されました。\r一旦終了します。"), MsgKind::Information);
    m_saveOn = false;
    com().changed = false;
    m_closing = true;
    close();
}

void MainWindow::placeWindow()
{
    const ComSettings &c = com();
    if (c.stFormWidth != 0) {
        setGeometry(qMax(0, c.stFormLeft), qMax(0, c.stFormTop), c.stFormWidth, c.stFormHeight);
        return;
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setGeometry(0, 0, area.width(), area.height() - scaledPixels(m_state.dpiScale, 40));
    }
}

void MainWindow::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        m_timerScount = 0;
        m_timer->start();
    } else if (!m_state.instError && !m_state.newSetup && !m_state.kivUpdate) {
        // A first run must still reach its closing tick.
        m_timer->stop();
    }
}

void MainWindow::Timer1Timer()
{
    if (m_closing)
        return;
    if (m_state.instError) {
        m_closing = true;
        m_timer->stop();
        close();
        return;
    }
    if (!isVisible())
        return;
    if (QApplication::activeModalWidget())
        return;
    if (m_state.newSetup || m_state.kivUpdate) {
        m_timer->stop();
        recordMarkerTaken(m_state.localRoot, m_state.markerText);
        com().changed = true;
        writeSettingsIfChanged();
        showMessageBox(m_state.newSetup ? QStringLiteral("新規インストールは終了しました。一旦、終了します。")
                                        : QStringLiteral("バージョンアップは終了しました。一旦、終了します。"),
                       MsgKind::Information);
        m_closing = true;
        close();
        return;
    }
    if (com().showFlag(2) == u'0') {
        if (++m_timerHcount >= com().hintTime) {
            // The start guide is a dialog of its own, not built yet.
            m_timerHcount = 0;
            return;
        }
    }
    const bool autoSaveOn = com().comFlag(4) == u'1' && m_saveOn && m_columns.wmd() > 0
        && !m_ledger.cell(m_columns.wmd(), 2).isEmpty();
    if (m_autoSave.tick(autoSaveOn, AutoSaveCounter::modeFromComFlag(com().comFlag(5)), com().bakTime)) {
        const int row = m_grid->currentRow();
        saveLedger(SaveMode::Automatic);
        m_grid->setCurrentCell(m_grid->currentCol(), row);
    }
}

void MainWindow::storeWindowPlacement()
{
    ComSettings &c = com();
    if (isMaximized()) {
        const QRect r = geometry();
        c.stFormLeft = 0;
        c.stFormTop = 0;
        c.stFormWidth = r.width() - 10;
        c.stFormHeight = r.height() - 20;
    } else {
        const QRect r = geometry();
        c.stFormLeft = r.x();
        c.stFormTop = qMax(0, r.y());
        c.stFormWidth = r.width();
        c.stFormHeight = r.height();
    }
    c.setComFlag(15, isMaximized() ? u'1' : u'0');
}

void MainWindow::writeSettingsIfChanged()
{
    if (!com().changed || m_state.localRoot.isEmpty())
        return;
    QString why;
    if (SettingsFile(m_state.localRoot).write(com(), &why) == SettingsFile::WriteOutcome::Failed)
        showMessageBox(why, MsgKind::Error);
}

} // namespace cashbook
