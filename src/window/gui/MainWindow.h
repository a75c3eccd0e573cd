#pragma once

#include "ledger/gui/WindowServices.h"
#include "startup/StartupSequence.h"

#include <QMainWindow>

class QComboBox;
class QLabel;
class QTableView;
class QToolBar;

namespace cashbook {

class Book;
class BookView;
class EditingController;
class LedgerFileController;
class LedgerGrid;
class ListsController;
class MainCommands;
class SettingsResetController;
class StartupController;
class TotalsBar;

// The ledger window: it builds the widgets and the command surface, owns the
// open book and hands both to the subsystems, which bind their commands. It
// holds no rules of its own.
class MainWindow final : public QMainWindow, public WindowServices
{
    Q_OBJECT
public:
    explicit MainWindow(const StartupInput &input, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The subsystems, for tests and the program's entry.
    StartupController *startup() const { return m_startup; }
    LedgerFileController *files() const { return m_files; }
    EditingController *editing() const { return m_editing; }
    MainCommands *commandSurface() const { return m_commands; }
    QToolBar *toolBar1() const { return m_toolBar1; }
    QToolBar *toolBar2() const { return m_toolBar2; }
    QComboBox *gridStyleBox() const { return m_gridStyleBox; }
    QTableView *ledgerGrid() const;

    // WindowServices
    QWidget *dialogParent() override { return this; }
    Book &book() override { return *m_book; }
    const Session &session() const override;
    LedgerGrid *grid() override { return m_grid; }
    TotalsBar *totalsBar() const { return m_totals; }
    CommandRegistry &commands() override;
    QComboBox *yearBox() override { return m_yearBox; }
    QComboBox *eraBox() override { return m_eraBox; }
    QLabel *insertIndicator() override { return m_insertIndicator; }
    QString titleBox() const override;
    void setTitleBox(const QString &title) override;
    void setCaption(const QString &caption) override { setWindowTitle(caption); }
    void refreshFileHistory() override;
    void storeWindowPlacement() override;
    bool isMaximized() const override { return QMainWindow::isMaximized(); }
    void closeWithoutQuestions() override;
    void pauseTimer() override;
    void resumeTimer() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWidgets();

    Book *m_book = nullptr;
    LedgerGrid *m_grid = nullptr;
    TotalsBar *m_totals = nullptr;
    QToolBar *m_toolBar1 = nullptr;
    QToolBar *m_toolBar2 = nullptr;
    QComboBox *m_yearBox = nullptr;
    QComboBox *m_eraBox = nullptr;
    QComboBox *m_gridStyleBox = nullptr;
    QLabel *m_rowCountLabel = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_insertIndicator = nullptr;
    MainCommands *m_commands = nullptr;
    BookView *m_bookView = nullptr;
    StartupController *m_startup = nullptr;
    LedgerFileController *m_files = nullptr;
    EditingController *m_editing = nullptr;
    ListsController *m_lists = nullptr;
    SettingsResetController *m_settingsReset = nullptr;
};

// The start-up input of the real program: program folder from the executable,
// documents folder, the root override from the environment, today, the DPI.
StartupInput programStartupInput(const QStringList &arguments);

} // namespace cashbook
