#include "startup/gui/StartupController.h"

#include "ledger/Book.h"
#include "ledger/LedgerFileRules.h"
#include "ledger/gui/LedgerFileController.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/WindowServices.h"
#include "print/gui/LayoutDesignerController.h"
#include "settings/DpiScale.h"
#include "startup/FirstRun.h"
#include "startup/gui/InstallDialog.h"
#include "util/gui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace cashbook {

namespace {

void showStartupMessage(const QString &message, MsgKind kind)
{
    showMessageBox(message, kind, {MsgButton::OK}, MsgButton::OK);
}

} // namespace

StartupController::StartupController(WindowServices &window, const StartupInput &input, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_input(input)
{
    // Created stopped: the first show starts it.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &StartupController::onTimerTick);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &StartupController::onApplicationStateChanged);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                [this](qreal dpi) { onDisplayScaleChanged(qRound(dpi)); });
    }
    m_session.sysDpi = input.sysDpi;
    m_session.today = input.today;
    m_session.windowFontName = input.windowFontName;
    m_session.windowFontSize = input.windowFontSize;
}

void StartupController::runCreation()
{
    m_window.grid()->setPerInch(m_input.sysDpi);
    m_state = runWindowCreation(m_input, com(), showStartupMessage);
    m_session.localRoot = m_state.localRoot;
    m_session.workingRoot = m_state.workingRoot;
    m_session.dpiScale = m_state.dpiScale;
}

void StartupController::finishCreation(LedgerFileController &files)
{
    m_files = &files;
    if (m_state.startFailed)
        return;
    const ComSettings &c = com();
    // The message window's pointer behaviour follows the settings.
    const int pointerTag = c.comFlag(ComFlag::PointerToOk).digitValue();
    setMessageBoxPointerTag(pointerTag < 0 ? 0 : pointerTag);
    // The ledger's page flags are not loaded yet: era years are the default.
    m_window.yearBox()->setEditText(initialYearBoxText(c, true, m_input.today));
    m_window.eraBox()->setCurrentText(c.jpNengou);
}

void StartupController::onShown()
{
    if (m_shown)
        return;
    m_shown = true;
    if (m_state.startFailed) {
        m_timer->start();
        return;
    }
    m_state.newSetup = firstRunSetup();
    if (m_state.startFailed) {
        // The first run could not set the data root up: the timer closes the
        // program without writing anything.
        m_timer->start();
        return;
    }
    com().gVersion = kProgramVersion;
    // The window starts on an empty cash book and then opens the last ledger.
    Book &book = m_window.book();
    book.showEmpty(m_state.dpiScale, m_window.grid()->fontMetrics().averageCharWidth());
    (void)book.recalculate();
    (void)m_files->openLedger(LedgerFileController::OpenMode::StartUp);
    if (m_state.newSetup) {
        // The chosen sample's closing and date style.
        book.setPageFlag(PageFlag::Closing, m_sampleClosing);
        book.setPageFlag(PageFlag::MonthDayOnly, m_sampleMonthDay);
    }
    // The old copy of the ledger is refreshed when it is more than two days behind.
    if (!book.readError() && QFileInfo::exists(book.path()))
        (void)refreshOldCopy(book.path()); // a lost safety net only; the start goes on
    m_startGuideCount = 0;
    m_files->resetAutoSaveCount();
    m_timer->start();
    // Without a window manager the window may never be activated; place it anyway.
    QTimer::singleShot(0, this, [this] {
        if (m_firstActivation && !m_state.startFailed && m_window.dialogParent()->isVisible())
            onActivated();
    });
}

bool StartupController::firstRunSetup()
{
    FirstRunInput input;
    input.versionUpdate = m_state.versionUpdate;
    input.newSetup = m_state.newSetup;
    input.root = m_state.workingRoot;
    input.sampleDir = locateSampleDir(m_input.env.programDir);
    input.programDirIsRoot = QFileInfo(m_input.env.programDir).canonicalFilePath()
        == QFileInfo(m_state.workingRoot).canonicalFilePath();
    if (m_state.versionUpdate && m_state.newSetup) {
        InstallDialog dialog(m_input.env.programDir, m_window.dialogParent());
        dialog.exec();
        input.choice = dialog.choice();
        com().FoName = dialog.chosenFontName();
    }
    SettingsContext ctx = m_state.settingsContext();
    ctx.windowFontName = m_input.windowFontName;
    ctx.windowFontSize = m_input.windowFontSize;
    const FirstRunOutcome outcome = runFirstRunSetup(com(), SettingsFile(m_state.localRoot), ctx, input);
    if (outcome.failed()) {
        showMessageBox(outcome.failure, MsgKind::Error);
        m_state.startFailed = true;
        m_state.failure = outcome.failure;
        com().changed = false;
        return false;
    }
    for (const QString &m : outcome.messages)
        showMessageBox(m, MsgKind::Warning);
    m_sampleClosing = outcome.sampleClosing;
    m_sampleMonthDay = outcome.sampleMonthDay;
    return outcome.newSetup;
}

void StartupController::onActivated()
{
    if (m_state.startFailed)
        return;
    // Coming back to the window is activity: the idle count starts again.
    if (m_files)
        m_files->noteActivity();
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    placeWindow();
    checkLedgerDpi();
    // Month-day dates need a year: a lost year box is put right at once.
    const Book &book = m_window.book();
    if (book.pageFlags().isOn(PageFlag::MonthDayOnly) && m_window.yearBox()->currentText().isEmpty()) {
        showMessageBox(kYearBoxBrokenMessage, MsgKind::Warning);
        m_window.yearBox()->setEditText(brokenYearBoxFallback(!book.pageFlags().is(PageFlag::EraDates, u'0')));
    }
    if (com().FoName.isEmpty()) {
        showMessageBox(QStringLiteral("表示フォント名が異常です。《設定．．．詳細設定．．．フォント．．．表示フォント名》を確認ください。"),
                       MsgKind::Warning);
    }
}

// A ledger saved at another display scale: the window goes to the corner and
// the user is told to check column spacing and the print layout.
void StartupController::checkLedgerDpi()
{
    const int stored = m_window.book().page().pxpInch;
    if (stored <= 0 || stored == m_input.sysDpi)
        return;
    m_window.dialogParent()->move(0, 0);
    // The print layout is refitted to the new scale before the user is told.
    if (auto *layout = m_window.dialogParent()->findChild<LayoutDesignerController *>();
        layout && m_window.book().frames().count > 0)
        layout->refitLayout(false, true);
    showMessageBox(QStringLiteral("Windowsのフォントスケール(DPI)が変更されています。\r"
                                  "現金出納帳を最小幅に調整しましたのでセル間隔や印刷レイアウトをご確認ください。"),
                   MsgKind::Information);
    com().changed = true;
}

void StartupController::onDisplayScaleChanged(int dpi)
{
    if (m_state.startFailed || m_firstActivation || dpi == m_input.sysDpi || m_scaleChanged)
        return;
    m_input.sysDpi = dpi;
    m_scaleChanged = true;
    showMessageBox(QStringLiteral("Windowsのスケール（DPI）が変更されました。\r一旦終了します。"), MsgKind::Information);
    m_window.book().setModified(false);
    com().changed = false;
    closeWithoutQuestions();
}

void StartupController::placeWindow()
{
    QWidget *window = m_window.dialogParent();
    const ComSettings &c = com();
    if (c.stFormWidth != 0) {
        window->setGeometry(qMax(0, c.stFormLeft), qMax(0, c.stFormTop), c.stFormWidth, c.stFormHeight);
        return;
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->setGeometry(0, 0, area.width(), area.height() - scaledPixels(m_state.dpiScale, 40));
    }
}

void StartupController::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive) {
        if (m_files)
            m_files->noteActivity();
        if (m_shown)
            m_timer->start();
    } else if (!m_state.startFailed && !m_state.newSetup && !m_state.versionUpdate) {
        // A first run must still reach its closing tick.
        m_timer->stop();
    }
}

void StartupController::onTimerTick()
{
    if (m_closing)
        return;
    if (m_state.startFailed) {
        closeWithoutQuestions();
        return;
    }
    if (!m_window.dialogParent()->isVisible() || QApplication::activeModalWidget())
        return;
    if (m_state.newSetup || m_state.versionUpdate) {
        m_timer->stop();
        if (!recordMarkerTaken(m_state.localRoot, m_state.markerText)) {
            // Without the record the next start would run the set-up again.
            showMessageBox(QDir::toNativeSeparators(m_state.localRoot)
                               + QStringLiteral(" に書き込めませんでした。次回の起動時に初期設定をやり直します。"),
                           MsgKind::Error);
        }
        com().changed = true;
        m_files->writeSettingsIfChanged();
        showMessageBox(m_state.newSetup ? QStringLiteral("新規インストールは終了しました。一旦、終了します。")
                                        : QStringLiteral("バージョンアップは終了しました。一旦、終了します。"),
                       MsgKind::Information);
        closeWithoutQuestions();
        return;
    }
    if (com().showFlag(ShowFlag::StartGuide) == u'0' && ++m_startGuideCount >= com().hintTime) {
        // The start guide is a dialog of its own, not built yet.
        m_startGuideCount = 0;
        return;
    }
    m_files->onTimerTick();
}

bool StartupController::closeRequested()
{
    if (m_state.startFailed || m_state.newSetup || m_state.versionUpdate || !m_shown) {
        m_timer->stop();
        if (m_files)
            m_files->writeSettingsIfChanged();
        return true;
    }
    if (m_scaleChanged || m_discardOnClose) {
        // Sizes are off after a scale change, and after a restore the files
        // are newer than what the program holds: nothing is saved.
        m_timer->stop();
        return true;
    }
    if (!m_files->closeRequested())
        return false;
    m_timer->stop();
    return true;
}

void StartupController::closeWithoutWriting()
{
    m_discardOnClose = true;
    closeWithoutQuestions();
}

void StartupController::closeWithoutQuestions()
{
    m_closing = true;
    m_timer->stop();
    m_window.dialogParent()->close();
}

} // namespace cashbook
