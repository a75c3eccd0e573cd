#pragma once

#include "deposit/BankAccounts.h"
#include "deposit/Transfers.h"
#include "editing/DepositColumnBooks.h"
#include "editing/LinkedRows.h"
#include "ledger/DepositColumnRewrite.h"
#include "ledger/gui/LedgerFileController.h"

#include <QObject>

#include <functional>

class QComboBox;

namespace cashbook {

class EditingController;
class WindowServices;

// The deposit books in the window: the bank account list of the running
// program, the toolbar's account and deposit-kind boxes, switching between
// the cash book and each deposit book, the transfers between them with their
// linked rows, and 預金出納帳の更新.
class DepositController final : public QObject,
                                public DepositBookSide,
                                public LinkedRowRemover,
                                public DepositColumnBooks
{
    Q_OBJECT
public:
    DepositController(WindowServices &window, LedgerFileController &files, EditingController &editing,
                      QObject *parent = nullptr);

    const QList<BankAccount> &accounts() const { return m_accounts; }
    // The account shown or last shown (index into accounts()).
    int currentAccount() const { return m_current; }
    bool depositShown() const;
    // The account whose deposit book is on screen; empty while the cash book is.
    QString shownDepositAccount() const;

    // The deposit columns were put back in the order `newKeys`: every
    // account's book but the one on screen is rewritten with its fields
    // matched by key, and the accounts take the new keys. Returns a message
    // for each book that could not be rewritten (it keeps its old order).
    QStringList rewriteOtherBooksInKeyOrder(const QStringList &oldKeys, const QStringList &newKeys);

    // Tests replace the file steps of a deposit column change (to make one fail).
    void setColumnRewriteIo(DepositRewriteIo io) { m_columnRewriteIo = std::move(io); }

    // DepositColumnBooks
    Result changeDepositColumns(const ColumnLists &lists, const GridColumnFormats &formats,
                                const ColumnMapping &mapping, const QString &shownBookPath,
                                const QByteArray &shownBookBytes) override;

    // The cash book's dates changed calendar (the detailed settings): until
    // it is saved, a deposit book is not shown without saving it.
    void noteCalendarSwitch(bool toEra) { m_calendarSwitch = toEra ? 1 : 2; }
    int calendarSwitch() const { return m_calendarSwitch; }

    // Tests wrap single write steps of a transfer (to make one fail).
    void setTransferStepFilter(std::function<void(TransferSteps &)> filter) { m_stepFilter = std::move(filter); }

public Q_SLOTS:
    // Reads gKouza.txt again and refills the two boxes (after the account
    // list was saved by its editor).
    void reloadAccounts();
    void showCashBook();
    void showDepositBook();
    void selectAccount(int index);
    void prepareTransfer(bool deposit);
    void depositSelectedRow();
    void renewDepositBook();

public:
    // DepositBookSide
    QString shownAccountName() const override;
    QString depositTitle(const QString &path) override;
    bool depositEraDates(const QString &path) const override;
    Result storeAfterSave(const QString &path, const QStringList &keys, const QString &title,
                          const GridColumnFormats &formats) override;
    void depositOpened(const QString &path) override;

    // LinkedRowRemover
    Result removeLinkedRows(const QList<QStringList> &rows, const ColumnMap &columns, int &removed) override;

private:
    enum class Pending { None, Deposit, Withdrawal };

    QComboBox *accountBox() const;
    QComboBox *kindBox() const;
    void fillBoxes();
    void selectKindOf(int index);
    void refreshAvailability();
    void updateTicks();
    QString bankBoxPath(const QString &accountName) const;
    QString listPath() const;
    Result writeAccounts();
    void checkColumnsAtStart();
    bool leaveShownLedger(bool toDeposit);
    void storeClosingBalance();
    void convertDatesToCashCalendar();
    void showMarkAndYearColumns();
    std::optional<QString> calendarRefusal() const;

    bool onEnterOrTab(int col, int row);
    void onCurrentCellChanged(int col, int row);
    void onCellCommitted(int col, int row);
    void cancelPendingTransfer();
    void completeDeposit(int row, bool prepared);
    void completeWithdrawal(int row);
    bool writeTransfer(TransferKind kind, int row);
    void carryAmountChange(int row, const QString &amount);
    std::optional<DepositBook> readDepositBookAt(const QString &path, QString *error);
    int accountByCode(const QString &code) const;
    QString linkKeyOf(const QString &cashMark) const;
    QString accountCode(const QString &title) const;

    WindowServices &m_window;
    LedgerFileController &m_files;
    EditingController &m_editing;
    QList<BankAccount> m_accounts;
    DepositRewriteIo m_columnRewriteIo = DepositRewriteIo::standard();
    int m_current = 0;
    // 1 after a switch from Western to era dates, 2 after era to Western, 0 once saved.
    int m_calendarSwitch = 0;
    int m_cashRow = 1;
    int m_cashTopRow = 0;
    int m_depositRow = 1;
    QChar m_cashMonthDay = u'0';
    Pending m_pending = Pending::None;
    int m_pendingRow = -1;
    int m_amountRow = -1;
    QString m_rowReceipts, m_rowPayments;
    std::function<void(TransferSteps &)> m_stepFilter;
};

} // namespace cashbook
