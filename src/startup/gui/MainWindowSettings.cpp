// The main window's settings commands: the two resets to defaults.
#include "ledger/DateColumn.h"
#include "calendar/DateEntry.h"
#include "ledger/gui/LedgerGrid.h"
#include "ledger/gui/TotalsBar.h"
#include "window/gui/MainCommands.h"
#include "window/gui/MainWindow.h"
#include "util/gui/MessageBox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSysInfo>

namespace cashbook {

// Both reset commands run here; each refusal, cancel or failed reset returns before the ledger is
// touched, and a completed reset always ends by closing the window.
void MainWindow::CommandIniClick(const QString &id)
{
    // The id "CommandDel" picks the system reset; any other id resets the cash ledger.
    const bool system = id == QLatin1String("CommandDel");
    const SettingsResetKind kind = system ? SettingsResetKind::System : SettingsResetKind::CashLedger;
    ComSettings &c = com();
    // When com flag 9 is '1', only the computer whose host name equals svrCompName may reset.
    if (c.comFlag(9) == u'1' && QSysInfo::machineHostName() != c.svrCompName) {
        showMessageBox(QStringLiteral("管理者以外は使用できません。"), MsgKind::Warning);
        return;
    }
    // Unsaved ledger changes block the reset: the user is warned and nothing is reset.
    if (m_saveOn) {
        showMessageBox(settingsResetUnsavedMessage(kind), MsgKind::Warning);
        return;
    }
    // The question names the column count, and Cancel is the default button.
    if (showMessageBox(settingsResetConfirmation(kind, m_ledger.columnCount()), MsgKind::Confirmation,
                       {MsgButton::OK, MsgButton::Cancel}, MsgButton::Cancel)
        != msgresult::OK)
        return;

    // Kept across the reset: the ledger's calendar and decimals, its printer.
    const KeptSettings kept = KeptSettings::from(c);
    // The first and ninth page flags are read before the reset, with '1' and '0' when the list is
    // too short; the first decides the date column below and the ninth is put back afterwards.
    const QChar flag1 = pageList().size() >= 1 ? pageList().at(0) : u'1';
    const QChar flag9 = pageList().size() >= 9 ? pageList().at(8) : u'0';
    const QString usePrinter = m_book.board.usePrinter;
    SettingsContext ctx = m_state.settingsContext();
    ctx.windowFontName = m_input.windowFontName;
    ctx.windowFontSize = m_input.windowFontSize;
    // Every message from the reset is shown, even when it went through.
    const SettingsResetResult reset = SettingsFile(m_state.localRoot).resetToDefaults(c, ctx, kept);
    for (const QString &m : reset.messages)
        showMessageBox(m, MsgKind::Error);
    if (!reset.ok)
        return;

    if (!system) {
        // The shown ledger goes back to the default columns.
        QFile::remove(QDir(workingRoot()).filePath(QStringLiteral("CashBox/CellList.ini")));
        const ColumnLists lists = defaultCashColumns(m_state.dpiScale, false);
        const QStringList oldKeys = m_cashLists.codeList;
        // The ledger is copied before layoutColumns rebuilds it, so old cells can still be read by
        // their old position.
        LedgerTable old = m_ledger;
        m_cashLists = lists;
        m_book.setColumns(lists);
        m_columns = ColumnMap(lists.codeList);
        m_ledger.beginBulkChange();
        layoutColumns(lists, m_columns, m_ledger, fontMetrics().averageCharWidth());
        // Cells of the columns that stay are carried over by key.
        for (int r = 1; r < old.rowCount() && r < m_ledger.rowCount(); ++r) {
            for (int col = 1; col < m_ledger.columnCount(); ++col) {
                // Rows stop at the shorter table, and row 0 and column 0 are skipped; a key found
                // at old index 0 or not at all gives an empty cell. Example: old keys [k, A, B, C]
                // and new [k, A, C, D]: new column 2 takes old column 3, new column 3 is empty.
                const int from = int(oldKeys.indexOf(lists.codeList.value(col)));
                m_ledger.setCell(col, r, from > 0 ? old.cell(from, r) : QString());
            }
        }
        m_ledger.endBulkChange();
        // Widths come from the colList entries from index 1 on, read as integers.
        for (int col = 1; col < lists.colList.size(); ++col)
            m_grid->setColumnWidthAt(col, lists.colList.at(col).toInt());
        m_totals->followLedger();
        // flag1 was read before the reset, so this tests the ledger's own date setting, not the
        // default one.
        if (flag1 == u'0') {
            // The defaults use era years: the dates follow.
            if (m_book.board.pageList.size() >= 1)
                m_book.board.pageList[0] = u'1';
            showDateColumn(m_ledger, m_columns, DateModes::fromPageFlags(pageList()), EraSettings::fromCom(c));
        }
    }
    // The ninth flag and the printer go back to the values read before the reset.
    if (m_book.board.pageList.size() >= 9)
        m_book.board.pageList[8] = flag9;
    m_book.board.usePrinter = usePrinter;
    c.setShowFlag(3, kept.printTested);
    // The frame count and the year box are cleared for both kinds of reset.
    m_book.frames.count = 0;
    m_yearBox->setEditText(QString());
    // Only the ledger reset saves the ledger, silently, with its new columns.
    if (!system)
        saveLedger(SaveMode::Silent);
    showMessageBox(settingsResetDoneMessage(kind), MsgKind::Information);
    // Both change markers are cleared and m_closing is set before close(), so the close runs with
    // nothing marked unsaved.
    m_saveOn = false;
    c.changed = false;
    m_closing = true;
    close();
}

} // namespace cashbook
