#pragma once

#include "deposit/BankAccounts.h"

#include <QList>
#include <QString>

#include <optional>

namespace cashbook {

// The rows of the bank account editor and what its commands do to them.
// Rows are 0-based here (the window shows them from 1); columns are numbered
// as the window shows them: 1 H code, 2 name, 3 K code, 4 deposit kind,
// 5 balance (as shown, with separators), 6 mark. Each row carries its whole
// record, so an account's keys, flags and title move with its row.
class BankAccountEditorModel final
{
public:
    static constexpr int kRows = kMaxBankAccounts;
    static constexpr int kColumns = 6;
    static constexpr int kCodeColumn = 1;
    static constexpr int kNameColumn = 2;
    static constexpr int kDepositCodeColumn = 3;
    static constexpr int kKindColumn = 4;
    static constexpr int kBalanceColumn = 5;
    static constexpr int kMarkColumn = 6;

    BankAccountEditorModel();

    // Replaces every row with the accounts (balances as the window shows
    // them; the rest of the rows empty); clears the modified flag, the rename
    // and the renamed rows.
    void setAccounts(const QList<BankAccount> &accounts);
    void clear();

    QList<BankAccount> accounts() const;
    const BankAccount &account(int row) const { return m_rows.at(row).account; }
    QList<bool> renamedRows() const;

    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    bool isConfirmed(int row) const;

    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // ---- renaming
    bool isRenaming() const { return m_renameRow >= 0; }
    int renameRow() const { return m_renameRow; }
    const QString &renameOldName() const { return m_oldName; }
    // Starts renaming `row`: its name and mark are remembered and the mark emptied.
    void startRename(int row);
    // The old name and mark come back, and the modified flag as it was.
    void cancelRename();
    // The name now typed differs from the one before the rename.
    bool renameChanged() const;
    // The file move succeeded: the mark becomes "確定" and the row is flagged.
    void finishRename();

    // ---- clipboard and rows
    // Cells of the block separated by TAB, each row ended by CR LF.
    QString copyText(int top, int left, int bottom, int right) const;
    // A block of the six columns copies whole rows.
    static bool isWholeRowBlock(int left, int right) { return left <= 1 && right >= kColumns; }
    // Remembers the records of a whole-row copy, so that pasting that text
    // brings the hidden fields along.
    void rememberCopiedRows(int top, int bottom, const QString &text);

    struct [[nodiscard]] Outcome
    {
        bool done = false;
        QString message; // the refusal, for the user
    };
    // Removes rows top..bottom; empty rows come in at the end.
    void removeRows(int top, int bottom);
    // An empty row at `at`; refused when the last row holds an account.
    Outcome insertRow(int at);
    Outcome paste(const QString &text, int row, int col, bool wholeRows);

private:
    struct Row
    {
        BankAccount account;
        bool renamed = false;
    };
    QString &field(int row, int col);
    Outcome refuseNamedOverwrite(int row, int col) const;
    int freeRowsAtEnd() const;

    QList<Row> m_rows;
    bool m_modified = false;
    int m_renameRow = -1;
    QString m_oldName;
    QString m_oldMark;
    bool m_modifiedBeforeRename = false;
    QString m_copiedText;
    QList<Row> m_copiedRows;
};

inline const QString kPasteWholeRowsColumnMessage = QStringLiteral("科目のセルを指定して下さい。");
inline const QString kNoRoomForRowsMessage =
    QStringLiteral("最後の行に口座名があるため行を増やせません。不要な行を削除してから行って下さい。");

} // namespace cashbook
