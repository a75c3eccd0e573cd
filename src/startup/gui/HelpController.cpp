/*
 * Binds the denomination count and about commands to windows opened over the main window. The
 * denomination window gets a file path in the local root, callbacks that produce the date and time
 * text when it asks for them, and the grid's font when a grid exists. The about box is created
 * once and reused.
 */
#include "startup/gui/HelpController.h"

#include "calendar/Era.h"
#include "ledger/Book.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/WindowServices.h"
#include "settings/CommonSettings.h"
#include "util/gui/AboutBox.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/DenominationWindow.h"

#include <QDir>
#include <QTime>

namespace cashbook {

HelpController::HelpController(WindowServices &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    CommandRegistry &c = window.commands();
    c.bind(Command::DenominationCount, [this](const QString &) { openDenominationCount(); });
    c.bind(Command::About, [this](const QString &) { showAbout(); });
}

void HelpController::openDenominationCount()
{
    DenominationWindow::Setup setup;
    setup.filePath = QDir(m_window.session().localRoot).filePath(kDenominationFileName);
    setup.dateText = [this] {
        const QDate today = m_window.session().todayOrNow();
        // Era dates apply unless the page's EraDates flag is '0'. The date is read on every call,
        // and the session's fixed date wins over the system date when it is valid.
        const bool era = !m_window.book().pageFlags().is(PageFlag::EraDates, u'0');
        return todayDateText(era, false, PickerDate{today.year(), today.month(), today.day()},
                             EraSettings::fromCom(com()));
    };
    setup.timeText = [] { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")); };
    if (LedgerGrid *grid = m_window.grid())
        setup.gridFont = grid->font();
    DenominationWindow window(setup, m_window.dialogParent());
    window.exec();
}

void HelpController::showAbout()
{
    // Made once and kept, as the program does with its other standing windows.
    if (!m_about)
        m_about = new AboutBox(m_window.dialogParent());
    m_about->exec();
}

} // namespace cashbook
