#pragma once

#include "lists/ListFile.h"

#include <QList>
#include <QString>

#include <optional>

namespace cashbook {

// The rows of a list editor window and what its commands do to them. Columns
// are numbered as the window shows them: 1 code, 2 name, 3 display flag /
// account name / (unused for clients), 4 the usage count (hidden). Rows are
// 0-based here; the window shows them from 1.
class ListEditorModel final
{
public:
    static constexpr int kMaxRows = 999;
    static constexpr int kColumns = 4;
    static constexpr int kNewListRows = 14;

    explicit ListEditorModel(ListKind kind);

    ListKind kind() const { return m_kind; }
    // Switches between the account list and one account's sub-accounts.
    void setKind(ListKind kind) { m_kind = kind; }

    const QList<ListRow> &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    // Replaces every row (a list read or a new list); clears the modified
    // flag and the undo snapshots.
    void setRows(QList<ListRow> rows);
    void startNew();

    QString cell(int row, int col) const;
    // Typing into a cell: a code keeps its kind's length; marks the list modified.
    void setCell(int row, int col, const QString &text);
    // A value chosen from a list (a description's account name from the
    // account picker) goes in whole, whatever the typing limit of its column.
    void setChosenCell(int row, int col, const QString &text);

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    struct [[nodiscard]] Outcome
    {
        bool done = false;
        QString message; // the refusal, for the user
    };
    Outcome insertRow(int at);
    Outcome appendRow();
    // The row limit message of the kind.
    QString rowLimitMessage() const;

    // The clipboard text of a block: cells separated by TAB, each row ended
    // by CR LF. A block of the four columns is a whole-row copy.
    QString copyText(int top, int left, int bottom, int right) const;
    static bool isWholeRowBlock(int left, int right) { return left <= 1 && right >= kColumns; }
    // Removes rows top..bottom (refused with a single row); the text is copied first by the caller.
    Outcome cutRows(int top, int bottom);
    // Clipboard lines into successive rows from `row`, pieces into successive
    // columns from `col`; after a whole-row copy the rows are inserted.
    Outcome paste(const QString &text, int row, int col, bool wholeRowCopy);

    // Undo: the "before" snapshot, then the "after" one, alternating.
    void takeBeforeSnapshot();
    void takeAfterSnapshot();
    bool canUndo() const { return !m_before.isEmpty(); }
    void undo();

    // The close tidy: trailing rows without a name go (from 19 rows on).
    void dropTrailingUnnamed();
    // The rows as a save writes them: the account editor's flag and blank
    // rules for accounts and sub-accounts, unchanged for the other lists.
    QList<ListRow> rowsForSave() const;

private:
    void renumber();

    ListKind m_kind;
    QList<ListRow> m_rows;
    QList<ListRow> m_before;
    QList<ListRow> m_after;
    bool m_undoGivesBefore = true;
    bool m_modified = false;
};

// The column titles the editor shows for a kind (index 0 the row number).
QStringList listEditorColumnTitles(ListKind kind);
// The longest text each of columns 1 to 3 takes.
QList<int> listEditorColumnLengths(ListKind kind);

// ------------------------------------------------------------ saving

inline const QString kSetupDataOverwriteMessage =
    QStringLiteral("上書きはできません。名前を付けて保存をご利用下さい。");
inline const QString kSameFileQuestion = QStringLiteral("同じ名前のファイルがあります。保存してよろしいですか？");
inline const QString kNotSavedYetMessage = QStringLiteral("このファイルは保存されていません。保存した後で行って下さい。");
inline const QString kSaveChangesQuestion = QStringLiteral("内容が変更されています。\r保存しますか？");
inline const QString kPartlyReadSubAccountsMessage =
    QStringLiteral("読み込みに失敗した補助科目リストは保存できません。変更は保存されませんでした。");
inline const QString kSubAccountCloseMessage =
    QStringLiteral("補助科目画面では保存後終了できません。小科目画面に変更して下さい。");
inline const QString kNoCodeForSubAccountsMessage =
    QStringLiteral("小科目コードが無い場合補助科目は作成できません。");

// Lists under a SetupData folder are never overwritten nor made current.
bool isSetupDataPath(const QString &path);
// With the save-folder switch off a list goes only into <root>/CashCode
// (compared without regard to case); the refusal names the folder chosen.
std::optional<QString> saveFolderRefusal(const QString &chosenFile, const QString &root, bool userChoosesFolder);
// The editor's message for a list file that is missing at opening.
QString listMissingAtOpenMessage(ListKind kind, const QString &path);
// The extension a list editor saves with: kmd, txt, tkd, cld.
QString listSuffix(ListKind kind);

} // namespace cashbook
