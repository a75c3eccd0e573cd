#pragma once

#include "ledger/BalanceCalculation.h"
#include "calendar/DateEntry.h"
#include "ledger/ColumnKeys.h"
#include "ledger/AutoSaveCounter.h"
#include "ledger/ColumnLists.h"
#include "ledger/GspFile.h"
#include "ledger/LedgerTable.h"
#include "startup/StartupSequence.h"

#include <QMainWindow>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class QToolBar;

namespace cashbook {

class MainCommands;
class LedgerGrid;
class TotalsBar;

// The ledger window: start-up, the one-second timer and the ledger grid.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(const StartupInput &input, QWidget *parent = nullptr);
    ~MainWindow() override;

    const StartupState &startupState() const { return m_state; }
    bool instError() const { return m_state.instError; }

    LedgerTable &ledger() { return m_ledger; }
    QTableView *ledgerGrid() const;
    LedgerGrid *extGrid() const { return m_grid; }
    TotalsBar *totalsBar() const { return m_totals; }
    LedgerTable &totalsTable() { return m_totalsTable; }
    QToolBar *toolBar1() const { return m_toolBar1; }
    QToolBar *toolBar2() const { return m_toolBar2; }
    QComboBox *yearBox() const { return m_yearBox; }
    QComboBox *gengouBox() const { return m_gengouBox; }
    QComboBox *gridStyleBox() const { return m_gridStyleBox; }
    QLabel *insertIndicator() const { return m_insertText; }
    QTimer *timer1() const { return m_timer; }
    MainCommands *commands() const { return m_commands; }

    // The one-second tick; public so that tests can drive it.
    void Timer1Timer();
    // The display scale changed while the program runs: it says so and closes
    // without saving, since every size on screen is now off.
    void displayScaleChanged(int dpi);
    bool scaleChanged() const { return m_scaleChanged; }

    // Recalculates the balances, special rows and totals bar after a change.
    // True when the calculation failed (the grid is then unchanged). From a
    // cell edit the cursor row is passed: nothing runs while it is on the
    // last row.
    bool recalculate(int cursorRow = -1);
    const QString &pageList() const { return m_book.board.pageList; }
    bool saveOn() const { return m_saveOn; }
    bool readError() const { return m_readError; }
    const GspBook &book() const { return m_book; }

    // Ledger files: open, save, new, the save question and closing.
    enum class OpenMode { Dialog, StartUp, History, Backup };
    enum class SaveMode { Overwrite, Silent, SaveAs, ExternalMedia, Automatic };
    bool FileOpen1Execute(OpenMode mode, int historyIndex = 0);
    bool saveLedger(SaveMode mode);
    void FileNew1Execute(bool internal);
    // True when the caller must stop (the user cancelled or a save failed).
    bool saveQuestion();
    void DeleteCashClick();
    // 初期設定に戻す / システムファイルの初期化
    void CommandIniClick(const QString &id);
    void NotSaveExitClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWidgets();
    void showEmptyLedger();
    void cellCommitted(int col, int row);
    void connectFileCommands();
    void connectDateCommands();
    void makeSeirekiClick();
    void applyYearBoxForLedger();
    DateContext dateContext() const;
    void applyBook(GspBook book);
    // Lays the grid out from the cash column lists: titles, widths,
    // capacities and the totals bar.
    void applyCashColumns();
    void readCashColumnSettings();
    bool writeLedgerTo(const QString &path, bool mainPass);
    void setLedgerCaption();
    void setTitleBox(const QString &title);
    QString workingRoot() const;
    void commitDateCell(int row);
    void FormShow();
    void FormActivate();
    void checkLedgerDpi();
    bool firstRunSetup();
    void placeWindow();
    void storeWindowPlacement();
    void writeSettingsIfChanged();
    void applicationStateChanged(Qt::ApplicationState state);

    StartupInput m_input;
    StartupState m_state;
    LedgerTable m_ledger;
    LedgerTable m_totalsTable;
    ColumnMap m_columns;
    GspBook m_book;
    ColumnLists m_cashLists;
    CalculationState m_calcState;
    AutoSaveCounter m_autoSave;
    bool m_saveOn = false;
    bool m_readError = false;
    bool m_saveError = false;
    bool m_readBackup = false;
    bool m_shown = false;
    bool m_startKiv = true;
    bool m_closing = false;
    bool m_scaleChanged = false; // the display scale changed while running: closing drops changes
    int m_timerHcount = 0;
    int m_timerScount = 0;
    int m_timerMcount = 0;
    QChar m_instSime = u'1';
    QChar m_instym = u'1';

    LedgerGrid *m_grid = nullptr;
    TotalsBar *m_totals = nullptr;
    QToolBar *m_toolBar1 = nullptr;
    QToolBar *m_toolBar2 = nullptr;
    QComboBox *m_yearBox = nullptr;
    QComboBox *m_gengouBox = nullptr;
    QComboBox *m_gridStyleBox = nullptr;
    QLabel *m_lineText = nullptr;
    QLabel *m_pageText = nullptr;
    QLabel *m_insertText = nullptr; // StaticText4: 挿入 / 上書
    QTimer *m_timer = nullptr;
    MainCommands *m_commands = nullptr;
};

// The start-up input of the real program: program folder from the executable,
// documents folder, the root override from the environment, today, the DPI.
StartupInput programStartupInput(const QStringList &arguments);

} // namespace cashbook
