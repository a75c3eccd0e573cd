#pragma once

#include "settings/Session.h"
#include "startup/StartupSequence.h"

#include <QObject>

class QTimer;

namespace cashbook {

class LedgerFileController;
class WindowServices;

// The program's start and its one-second timer: window creation (data roots,
// settings), the first show (first run, the last ledger), the first
// activation (placement, display scale), the end of a first run or
// version-up, the start guide count and the automatic save, and the checks
// that come before the ledger's own closing questions.
class StartupController final : public QObject
{
    Q_OBJECT
public:
    StartupController(WindowServices &window, const StartupInput &input, QObject *parent = nullptr);

    // Reads the roots and settings; call once the widgets exist.
    void runCreation();
    // The rest of creation, once the subsystems are bound.
    void finishCreation(LedgerFileController &files);

    const StartupState &state() const { return m_state; }
    const Session &session() const { return m_session; }
    QTimer *timer() const { return m_timer; }
    bool scaleChanged() const { return m_scaleChanged; }

    void onShown();
    void onActivated();
    void onTimerTick();
    // The display scale changed while the program runs: it says so and closes
    // without saving, since every size on screen is now off.
    void onDisplayScaleChanged(int dpi);
    // False when the window must stay open.
    bool closeRequested();
    // Closing that asks nothing more (a reset, a scale change, 保存無し終了).
    void closeWithoutQuestions();
    // Closing that writes nothing: the files on disk were replaced under the
    // running program, whose books, lists and settings are now stale.
    void closeWithoutWriting();

private:
    bool firstRunSetup();
    void placeWindow();
    void checkLedgerDpi();
    void onApplicationStateChanged(Qt::ApplicationState state);

    WindowServices &m_window;
    LedgerFileController *m_files = nullptr;
    StartupInput m_input;
    StartupState m_state;
    Session m_session;
    QTimer *m_timer = nullptr;
    bool m_shown = false;
    bool m_firstActivation = true;
    bool m_closing = false;
    bool m_scaleChanged = false;
    bool m_discardOnClose = false;
    int m_startGuideCount = 0;
    QChar m_sampleClosing = u'1';
    QChar m_sampleMonthDay = u'1';
};

} // namespace cashbook
