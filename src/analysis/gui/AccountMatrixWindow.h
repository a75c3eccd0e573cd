#pragma once

#include "analysis/AccountMatrix.h"

#include <QDate>
#include <QDialog>
#include <QHash>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace cashbook {

// What the matrix window is built from.
struct AccountMatrixSetup
{
    ViewRowList rows;             // the ledger's rows from row 1
    ColumnMap columns;
    QList<AccountEntry> accounts; // the account picker's list
    QString receiptsTitle, paymentsTitle;
    int decimals = 0;
    MatrixDateForm dateForm;
    QString storedFrom, storedTo; // MatrixYmd1 / MatrixYmd2 ("00.00.00": not set)
    QDate today;
    ListPrintHandler printList;
};

// "科目別マトリックス表": the period boxes, 再作成 and 再計算, the table (its cells
// may be typed over), its row commands and the list print. Closing leaves
// the period in storedFrom() / storedTo().
class AccountMatrixWindow final : public QDialog
{
    Q_OBJECT
public:
    explicit AccountMatrixWindow(AccountMatrixSetup setup, QWidget *parent = nullptr);

    QTableWidget *table() const { return m_table; }
    QLineEdit *startBox() const { return m_start; }
    QLineEdit *endBox() const { return m_end; }
    QComboBox *startEra() const { return m_startEra; }
    QComboBox *endEra() const { return m_endEra; }
    QPushButton *rebuildButton() const { return m_rebuild; }
    QPushButton *recalculateButton() const { return m_recalculate; }
    QAction *action(const QString &name) const { return m_actions.value(name); }
    // The table as shown: the titles row, then each row.
    QList<QStringList> shownRows() const;
    QStringList shownTitles() const;
    QString storedFrom() const { return m_setup.storedFrom; }
    QString storedTo() const { return m_setup.storedTo; }
    int maxRows() const { return int(m_setup.accounts.size()) + 30; }

    void rebuild();
    void recalculate();
    void cut();
    void copy();
    void paste();
    void insertRow();
    void deleteRows();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill(const QStringList &titles, const QList<QStringList> &rows);
    void completeBox(QLineEdit *box, QComboBox *era);
    QDate boxDate(QLineEdit *box, QComboBox *era) const;
    bool selectedRows(int &top, int &bottom) const;
    void printMatrix(bool preview);

    AccountMatrixSetup m_setup;
    QLineEdit *m_start = nullptr, *m_end = nullptr;
    QComboBox *m_startEra = nullptr, *m_endEra = nullptr;
    QPushButton *m_rebuild = nullptr, *m_recalculate = nullptr;
    QTableWidget *m_table = nullptr;
    QHash<QString, QAction *> m_actions;
    bool m_built = false;
    bool m_wholeRowCopy = false;
};

} // namespace cashbook
