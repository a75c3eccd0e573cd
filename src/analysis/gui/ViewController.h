#pragma once

#include "analysis/SummaryViews.h"
#include "ledger/BalanceCalculation.h"

#include <QObject>
#include <QSet>
#include <QString>

namespace cashbook {

class LedgerFileController;
class ListsController;
class WindowServices;

// The データ menu's sorted and summary views: asks for the key, computes the
// view from the book's rows, shows it in place of the ledger (the ledger's
// rows stay as the undo snapshot), and follows 元に戻す back to the ledger.
// Also the date order, which changes the book itself.
class ViewController final : public QObject
{
    Q_OBJECT
public:
    ViewController(WindowServices &window, LedgerFileController &files, ListsController &lists,
                   QObject *parent = nullptr);

    bool viewShown() const { return m_shown; }

private:
    void bindCommands();
    void refreshAvailability();
    void restoreTicks();
    ViewRowList bookRows() const;
    bool plainLedger() const { return !m_shown; }
    // Shows `rows` as a view; the first view of a series keeps the ledger.
    void showView(ViewRowList rows, LedgerView view, SubtotalMode subtotals, const QString &item,
                  const QString &title);
    void onUndoAvailable(bool available);

    // False, after saying how to switch them on, when the book has no client names.
    bool clientNamesOn();
    void summariseByAccount();
    void summariseByText(const QString &controlId);
    void summariseByDate();
    void searchSummary(const QString &controlId);
    void allAccountSummary();
    void columnSummary(bool except);
    void sortByAccount(bool bySubAccount);
    void linkedView(bool sort);
    QStringList depositKeys() const;
    void sortByColumn();
    void sortByDate();

    QString cursorText(int column) const;

    WindowServices &m_window;
    LedgerFileController &m_files;
    ListsController &m_lists;
    bool m_shown = false;
    QString m_item;      // the ticked menu item of the view
    QString m_oldTitle;  // the title box under the first view
    QString m_path;      // the book's path when the view was made
    quint64 m_generation = 0;
    QString m_lastText;  // the last search text (KamokuItem)
    QSet<QString> m_blocked;
};

} // namespace cashbook
