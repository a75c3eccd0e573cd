#pragma once

#include "ledger/AutoSaveCounter.h"
#include "ledger/ColumnLists.h"
#include "ledger/GridColumnFormats.h"
#include "util/Result.h"

#include <QObject>
#include <QStringList>

namespace cashbook {

class WindowServices;

// What only the deposit side knows about deposit books: the bank account
// list with each account's title and calendar, and what a save writes
// besides the rows.
class DepositBookSide
{
public:
    virtual ~DepositBookSide() = default;
    // The account chosen in the account box (a new book takes its name).
    virtual QString shownAccountName() const = 0;
    // The title shown for the book at `path` (built when still the placeholder).
    virtual QString depositTitle(const QString &path) = 0;
    // Whether the book at `path` holds era dates.
    virtual bool depositEraDates(const QString &path) const = 0;
    // After the rows were written: the account takes the key list and the
    // title, the bank account list and cellProp.ini are stored.
    virtual Result storeAfterSave(const QString &path, const QStringList &keys, const QString &title,
                                  const GridColumnFormats &formats) = 0;
    // The open command showed the book at `path`: its account becomes the shown one.
    virtual void depositOpened(const QString &path) = 0;
};

// The ledger file commands: open (dialog, history, backup copy), save (over,
// as, to external media, automatic), new, delete, the file history, the save
// question and the questions at closing.
class LedgerFileController final : public QObject
{
    Q_OBJECT
public:
    // `Switch`: the cash book read again without dialog when it is shown
    // after a deposit book.
    enum class OpenMode { Dialog, StartUp, History, Backup, Switch };
    enum class SaveMode { Overwrite, Silent, SaveAs, ExternalMedia, Automatic };

    explicit LedgerFileController(WindowServices &window, QObject *parent = nullptr);

    Result openLedger(OpenMode mode, int historyIndex = 0);
    // Reads the deposit book at `path` into the open book (the switch, the
    // open command while a deposit book is shown).
    Result openDepositBook(const QString &path, OpenMode mode);
    void setDepositSide(DepositBookSide *side) { m_deposit = side; }
    // 列設定ファイルの復元（預金）.
    void restoreDepositColumnFile();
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
    Result openDepositByDialog(OpenMode mode);
    QString chooseLedgerToOpen(OpenMode mode, const QString &folder, LedgerKind kind);
    ColumnLists depositColumnLists(const QString &bookPath);

    WindowServices &m_window;
    AutoSaveCounter m_autoSave;
    DepositBookSide *m_deposit = nullptr;
};

} // namespace cashbook
