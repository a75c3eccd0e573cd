#pragma once

#include "ledger/AutoSaveCounter.h"
#include "util/Result.h"

#include <QObject>

namespace cashbook {

class WindowServices;

// The ledger file commands: open (dialog, history, backup copy), save (over,
// as, to external media, automatic), new, delete, the file history, the save
// question and the questions at closing.
class LedgerFileController final : public QObject
{
    Q_OBJECT
public:
    enum class OpenMode { Dialog, StartUp, History, Backup };
    enum class SaveMode { Overwrite, Silent, SaveAs, ExternalMedia, Automatic };

    explicit LedgerFileController(WindowServices &window, QObject *parent = nullptr);

    Result openLedger(OpenMode mode, int historyIndex = 0);
    Result saveLedger(SaveMode mode);
    // `internal`: made by the program (start-up, a failed open), no question
    // and no save.
    void newLedger(bool internal);
    void deleteLedgerFile();
    void clearFileHistory();
    void exitWithoutSaving();

    // Asks about unsaved changes before the book is replaced: true when the
    // caller may go on (saved, or the user chose not to save).
    bool settleUnsavedChanges();
    // The questions of closing; false when the window must stay open.
    bool closeRequested();

    // The one-second tick of the automatic save.
    void onTimerTick();
    // Key presses, mouse moves and the window's activation restart the idle count.
    void noteActivity() { m_autoSave.activity(); }
    void resetAutoSaveCount() { m_autoSave.reset(); }
    const AutoSaveCounter &autoSaveCounter() const { return m_autoSave; }

    // The settings file, when something changed it.
    void writeSettingsIfChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindCommands();
    Result writeTo(const QString &path, bool mainPass);
    void showCaption();
    void applyOpenedBook();
    void applyYearBoxForLedger();
    void readCashColumnSettings();
    void warnNarrowAmountColumns();
    void commitLastDate(int lastDatedRow);
    QString workingRoot() const;
    void setLedgerPath(const QString &path);

    WindowServices &m_window;
    AutoSaveCounter m_autoSave;
};

} // namespace cashbook
