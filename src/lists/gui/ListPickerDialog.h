#pragma once

#include "lists/CodeList.h"
#include "lists/ListPicks.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace cashbook {

// The account, description and client pickers: a list of the offered rows
// from which Enter, OK or a click chooses one. The account picker can show
// the sub-accounts of one account and choose one of them.
class ListPickerDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit ListPickerDialog(ListKind kind, QWidget *parent = nullptr);

    // The list (in file order) and where it came from, for the title.
    void setList(const CodeList &list, const QString &shownPath);
    // Whether the picker is ordered by usage (the tick is the user's).
    void setOrderedByUsage(bool on);
    bool isOrderedByUsage() const;
    // Accounts only: sub-accounts in use and the folder of their files.
    void setSubAccounts(bool inUse, const QString &folder);
    // Accounts only: opens the sub-accounts of the account with this code
    // (the ledger's cursor stands on a sub-account cell).
    bool openSubAccountsOf(const QString &accountCode);
    // Where the cursor starts (a row of the list as shown), as remembered.
    void setCursorRow(int row);
    int cursorRow() const;

    // After an accepted close: the pick and the row number (file position) of
    // the row whose use is counted.
    const std::optional<ListPick> &pick() const { return m_pick; }
    int pickedRowNumber() const { return m_pickedNumber; }

    bool showsSubAccounts() const { return m_subShown; }
    QTableWidget *table() const { return m_table; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *subAccountButton() const { return m_showSub; }
    QPushButton *backButton() const { return m_back; }
    QCheckBox *usageBox() const { return m_usage; }

    // Called when the user ticks or unticks the usage order.
    std::function<void(bool)> onUsageOrderChanged;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fill();
    // Wide enough for every column without a horizontal scroll (at most the
    // screen's width), and wholly on the screen: the sub-account list and its
    // buttons, or a long description, never push it past the edge.
    void fitToScreen();
    void choose();
    void showSubAccountsOfCursor();
    void backToAccounts();
    void updateSubButton();
    int rowNumberAt(int shownRow) const;
    QString subAccountPathOf(const QString &code) const;

    ListKind m_kind;
    CodeList m_list;
    CodeList m_subList{ListKind::SubAccounts};
    QString m_shownPath;
    bool m_subInUse = false;
    QString m_subFolder;
    bool m_subShown = false;
    int m_accountRow = 0; // the account row the sub-accounts belong to
    std::optional<ListPick> m_pick;
    int m_pickedNumber = 0;
    QTableWidget *m_table = nullptr;
    bool m_fitting = false;
    QLabel *m_label = nullptr;
    QLabel *m_status = nullptr;
    QCheckBox *m_usage = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_showSub = nullptr;
    QPushButton *m_back = nullptr;
};

QString pickerCaption(ListKind kind);

} // namespace cashbook
