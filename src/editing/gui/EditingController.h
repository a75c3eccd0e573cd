#pragma once

#include "editing/CursorMoves.h"
#include "editing/AccountLookup.h"
#include "editing/DividendTax.h"

#include <QDate>
#include <QObject>

#include <functional>

namespace cashbook {

class WindowServices;
struct DateContext;

// Typing in the ledger: what happens when a cell is committed, where Enter
// moves the cursor, the date column's commands and the view toggles of the
// mark and year-code columns.
class EditingController final : public QObject
{
    Q_OBJECT
public:
    enum class EnterMove { Right, Down, Stop };

    explicit EditingController(WindowServices &window, QObject *parent = nullptr);

    EnterMove enterMove() const { return m_enterMove; }

    // The account list of the open book, read by the dividend commands.
    void setAccountList(const QList<AccountEntry> &accounts) { m_accounts = accounts; }
    const QList<AccountEntry> &accountList() const { return m_accounts; }
    void setDescriptionList(const QList<DescriptionEntry> &descriptions) { m_descriptions = descriptions; }
    void setClientList(const QList<ClientEntry> &clients) { m_clients = clients; }
    // Reads one account's sub-account list for the sub-account cells.
    void setSubAccountLoader(SubAccountLoader loader) { m_loadSubAccounts = std::move(loader); }

    // A prepared transfer takes Enter and Tab on its row before anything else
    // of them runs; the routine tells whether it took the key.
    // The calendar's day: what day-only dates and daily totals take; today
    // until a day is picked.
    QDate pickerDate() const;
    // Writes a day picked in the calendar into the date cell of `row`
    // through the date grammar, as if it had been typed.
    void commitCalendarPick(int row, const QDate &date);

    void setEnterInterceptor(std::function<bool(int col, int row)> interceptor)
    {
        m_enterInterceptor = std::move(interceptor);
    }

private:
    void bindCommands();
    void onCellCommitted(int col, int row);
    void onEnterPressed(int col, int row);
    void onShiftEnterPressed(int col, int row);
    void lookUpCodes(int col, int row);
    void fillAccountCodes();
    // False when the date was refused.
    bool commitDateCell(int row);
    void moveAfterEnter(int col, int row);
    bool onCursorKey(int key, Qt::KeyboardModifiers modifiers);
    void applyRowRules(int col, int row);
    void runQuantityFormula(int row);
    CursorPlace cursorPlace(int col, int row) const;
    bool moveCursor(const CursorMove &move);
    void jumpToRow(int row);
    void selectGridStyle();
    void showPageOfRow(int row);
    void toggleDividends();
    void insertDividendTax();
    void showDividendControls();
    void recalculate(int cursorRow);
    void chooseEnterMove(const QString &controlId);
    void toggleColumn(const QString &controlId);
    void toggleSetting(const QString &controlId);
    void rebuildYearCodes();
    DateContext dateContext() const;

    WindowServices &m_window;
    EnterMove m_enterMove = EnterMove::Right;
    QList<AccountEntry> m_accounts;
    QList<DescriptionEntry> m_descriptions;
    QList<ClientEntry> m_clients;
    SubAccountLoader m_loadSubAccounts;
    std::function<bool(int col, int row)> m_enterInterceptor;
    QDate m_calendarPick;
};

} // namespace cashbook
