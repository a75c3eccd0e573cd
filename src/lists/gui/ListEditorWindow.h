#pragma once

#include "lists/CodeList.h"
#include "lists/ListEditorModel.h"
#include "util/PrintableList.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QTableWidget;

namespace cashbook {

// What a list editor needs of the program around it.
struct ListEditorSetup
{
    ListKind kind = ListKind::Accounts; // Accounts, Descriptions or Clients
    QString root;                       // the working data root
    QString titleBox;                   // the main window's title box, for the file filters
    bool networkSharing = false;        // titles show full paths
    bool userChoosesFolder = false;     // lists may be saved outside CashCode
    bool subAccountsInUse = false;
    bool clientNamesOn = true;
    bool doubleClickOpensPickers = true;
    bool ownInputMode = true; // the grid's own entry mode: insert / overwrite with the Insert key
    bool selectAllOnEntry = true; // entering a cell selects its whole text (else the caret goes to its end)
    CodeList accounts{ListKind::Accounts}; // the offered accounts, for the 科目名 check
    // この…リストを使う was confirmed for the list at this path.
    std::function<void(ListKind kind, const QString &path)> useList;
    // A list file was written: the pickers read their lists again.
    std::function<void()> listSaved;
    // 科目の表示: the account name chosen in the account picker.
    std::function<std::optional<QString>()> pickAccount;
    // 印刷プレビュー and 印刷: the list print window; unset leaves them off.
    ListPrintHandler printList;
};

// The list editor window: the account list and the sub-accounts of one
// account (科目リストの作成), or the description or client list (摘要リスト
// の作成 / 顧客リストの作成). The rows and their rules live in the model; the
// window shows them, runs the file commands and asks the questions.
class ListEditorWindow final : public QDialog
{
    Q_OBJECT
public:
    enum class EnterMode { Right, Down, Stay };
    enum class SaveRequest { Overwrite, SaveAs, FromQuestion };

    explicit ListEditorWindow(ListEditorSetup setup, QWidget *parent = nullptr);

    const ListEditorModel &model() const { return m_model; }
    QTableWidget *table() const { return m_table; }
    // The window's commands by name (FileNew1, FileSave1, EditUndo1, …), for tests.
    QAction *action(const QString &name) const;
    const QString &currentPath() const { return m_path; }
    bool showsSubAccounts() const { return m_model.kind() == ListKind::SubAccounts; }
    bool isNewList() const { return m_new; }
    QLabel *accountPanel() const { return m_accountPanel; }
    QLabel *insertIndicator() const { return m_insertLabel; }
    void toggleInsertMode();
    void setEnterMode(EnterMode mode) { m_enter = mode; }

    bool save(SaveRequest request);
    void newList();
    void openList();
    void useThisList();
    void undo();
    void cut();
    void copy();
    void paste();
    void insertRow();
    void addRow();
    void showAccounts();
    void showSubAccounts();
    void chooseAccountName();
    // The list as it is shown, to the list print window.
    void printShownList(bool preview);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class ListEditorDelegate;
    void buildMenus();
    void load(const QString &path);
    void refill();
    void refillRow(int row);
    void updateTitle();
    void updateState();
    bool closeCheck();
    bool offerSave();
    bool accountNamesCheck();
    void enterPressed();
    void moveAfterEdit(int row, int col);
    void onItemChanged(int row, int col);
    bool addRowsUpTo(int row);
    std::optional<QString> chooseSaveFile();
    QString shownPath(const QString &path) const;
    QString listFolder() const;
    QString subAccountFolder() const;
    bool isAccountEditor() const { return m_setup.kind == ListKind::Accounts; }
    bool isDescriptionEditor() const { return m_setup.kind == ListKind::Descriptions; }
    void selectionBounds(int &top, int &left, int &bottom, int &right) const;

    ListEditorSetup m_setup;
    ListEditorModel m_model;
    QString m_path;    // the list shown (accounts, descriptions or clients)
    QString m_subPath; // the sub-account file while sub-accounts are shown
    bool m_new = false;
    bool m_readOnly = false; // read only partly: saved only under a name
    bool m_subReadOnly = false; // the sub-account file was read only partly: never written
    bool m_opening = true;
    bool m_filling = false;
    bool m_wholeRowCopy = false;
    bool m_cellChosen = false;   // a cell was selected by the mouse or keys: cut and copy are on
    bool m_entryRefused = false; // the typed code was refused: Enter leaves the cursor on it
    int m_accountRow = 0;
    int m_accountTop = 0;
    EnterMode m_enter = EnterMode::Right;
    QTableWidget *m_table = nullptr;
    QLabel *m_rowsLabel = nullptr;
    QLabel *m_accountPanel = nullptr;
    QLabel *m_insertLabel = nullptr;
    bool m_insertMode = true;
    QHash<QString, QAction *> m_actions;
};

} // namespace cashbook
