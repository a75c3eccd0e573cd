/*
 * Resets the settings to their defaults and, for a ledger reset, the columns of the book on
 * screen, then closes the program. resetSettings checks the administrator, unsaved changes and a
 * confirmation first, then reads the decimals flag, the printer and the print-tested flag and
 * writes them back after resetToDefaults. For a deposit book the column file and layout are the
 * deposit ones, and when setDepositBooks gave a DepositController the other deposit books are
 * rewritten to the new key order. A refused, cancelled or failed reset returns before any column
 * is touched.
 */
#include "startup/gui/SettingsResetController.h"

#include "deposit/gui/DepositController.h"
#include "ledger/Book.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/DateColumn.h"
#include "ledger/gui/LedgerFileController.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/WindowServices.h"
#include "settings/Sharing.h"
#include "startup/gui/StartupController.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

namespace cashbook {

SettingsResetController::SettingsResetController(WindowServices &window, StartupController &startup,
                                                 LedgerFileController &files, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_startup(startup)
    , m_files(files)
{
    // The command's string argument is ignored; whether a ledger reset means the deposit layout is
    // decided from the book shown.
    window.commands().bind(Command::ResetCashSettings,
                           [this](const QString &) { resetSettings(SettingsResetKind::CashLedger); });
    window.commands().bind(Command::ResetSystemSettings,
                           [this](const QString &) { resetSettings(SettingsResetKind::System); });
}

void SettingsResetController::resetSettings(SettingsResetKind kind)
{
    ComSettings &c = com();
    Book &book = m_window.book();
    // The ledger reset applies to the book on screen.
    if (kind == SettingsResetKind::CashLedger && book.kind() == LedgerKind::Deposit)
        kind = SettingsResetKind::DepositLedger;
    const bool system = kind == SettingsResetKind::System;
    // The administrator check is given this computer's name from localComputerName.
    if (refusedAsNotAdministrator(c, localComputerName())) {
        showMessageBox(QStringLiteral("管理者以外は使用できません。"), MsgKind::Warning);
        return;
    }
    if (book.isModified()) {
        showMessageBox(settingsResetUnsavedMessage(kind), MsgKind::Warning);
        return;
    }
    // The question names the column count, and Cancel is the default.
    if (showMessageBox(settingsResetConfirmation(kind, book.table().columnCount()), MsgKind::Confirmation,
                       {MsgButton::OK, MsgButton::Cancel}, MsgButton::Cancel)
        != msgresult::OK)
        return;

    // Kept across the reset: the ledger's calendar and decimals, its printer.
    const KeptSettings kept = KeptSettings::from(c);
    // Read before the reset: eraDates decides whether the date column is switched below, and
    // decimals and the printer are written back afterwards.
    const QChar eraDates = book.pageFlag(PageFlag::EraDates);
    const QChar decimals = book.pageFlag(PageFlag::Decimals);
    const QString usePrinter = book.page().usePrinter;
    const Session &session = m_window.session();
    SettingsContext ctx = m_startup.state().settingsContext();
    ctx.windowFontName = session.windowFontName;
    ctx.windowFontSize = session.windowFontSize;
    const SettingsResetResult reset = SettingsFile(session.localRoot).resetToDefaults(c, ctx, kept);
    // Every message from the reset is shown even when it went through; only a failed reset stops
    // here.
    for (const QString &m : reset.messages)
        showMessageBox(m, MsgKind::Error);
    if (!reset.ok)
        return;

    if (!system) {
        // The shown ledger goes back to the default columns; cells of the
        // columns that stay are carried over by key.
        const bool deposit = kind == SettingsResetKind::DepositLedger;
        // The old key order is taken before the columns are replaced, since the deposit rewrite
        // below needs it.
        const QStringList oldKeys = book.columnLists().codeList;
        // The saved column file of the matching kind is deleted: the deposit one from
        // ColumnSettingsFiles, the cash one at CashBox/CellList.ini.
        QFile::remove(deposit ? ColumnSettingsFiles(session.workingRoot).path(LedgerKind::Deposit)
                              : QDir(session.workingRoot).filePath(QStringLiteral("CashBox/CellList.ini")));
        const ColumnLists lists = deposit ? defaultDepositColumns(kDefaultKeyList.split(u','), 10, session.dpiScale, false)
                                          : defaultCashColumns(session.dpiScale, false);
        book.replaceColumnsByKey(lists, m_window.grid()->fontMetrics().averageCharWidth());
        for (int col = 1; col < lists.colList.size(); ++col)
            m_window.grid()->setColumnWidthAt(col, lists.colList.at(col).toInt());
        if (eraDates == u'0') {
            // The defaults use era years: the dates follow.
            book.setPageFlag(PageFlag::EraDates, u'1');
            showDateColumn(book.table(), book.columns(), DateModes::fromPageFlags(book.pageList()),
                           EraSettings::fromCom(c));
        }
        // All deposit books share one column layout: the others follow.
        if (deposit && m_deposit) {
            // Without setDepositBooks, m_deposit is null and only the book on screen changes; each
            // problem reported is shown as an error.
            for (const QString &problem : m_deposit->rewriteOtherBooksInKeyOrder(oldKeys, lists.codeList))
                showMessageBox(problem, MsgKind::Error);
        }
    }
    book.setPageFlag(PageFlag::Decimals, decimals);
    book.page().usePrinter = usePrinter;
    c.setShowFlag(ShowFlag::PrintTested, kept.printTested);
    book.frames().count = 0;
    m_window.yearBox()->setEditText(QString());
    // Only a ledger reset saves the book, silently; its result is not checked.
    if (!system)
        (void)m_files.saveLedger(LedgerFileController::SaveMode::Silent);
    showMessageBox(settingsResetDoneMessage(kind), MsgKind::Information);
    // The change markers are cleared before closing, so the close finds nothing marked unsaved.
    book.setModified(false);
    c.changed = false;
    m_startup.closeWithoutQuestions();
}

} // namespace cashbook
