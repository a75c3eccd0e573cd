#pragma once

#include "lists/CodeList.h"
#include "lists/ListLocations.h"

#include <QString>

#include <optional>

namespace cashbook {

// The account, description and client lists of the running program, each
// read from the file the settings name. The pickers show them, the code
// lookups of the ledger read them, and a pick or an addition from the ledger
// changes them and rewrites their file.
class MasterLists final
{
public:
    MasterLists();

    // Reads the list of a kind (accounts, descriptions or clients) from the
    // settings' path, falling back into the CashCode folder. Without a file
    // the list is empty and the outcome carries the picker's message.
    PickerListPath load(ListKind kind, const QString &currentPath, const QString &root);

    const LoadedList &loaded(ListKind kind) const;
    const CodeList &list(ListKind kind) const { return loaded(kind).list; }
    // The file the list was read from; empty when none exists.
    const QString &path(ListKind kind) const;

    // A confirmed pick of the row with this row number (file position from
    // 1): its usage count goes up and the file is rewritten. Messages for the
    // user: the count restart, a list that cannot be written.
    [[nodiscard]] QStringList recordPick(ListKind kind, int rowNumber);

    enum class AddOutcome { Added, Duplicate, Failed };
    struct [[nodiscard]] AddResult
    {
        AddOutcome outcome = AddOutcome::Failed;
        QString message;
    };
    // Appends a description (with the account name it implies) or a client
    // and rewrites the file; an equal text already in the list is refused.
    AddResult add(ListKind kind, const QString &text, const QString &accountName = {});

private:
    LoadedList &slot(ListKind kind);
    QString &pathSlot(ListKind kind);

    LoadedList m_accounts;
    LoadedList m_descriptions;
    LoadedList m_clients;
    QString m_accountsPath;
    QString m_descriptionsPath;
    QString m_clientsPath;
};

inline const QString kUsageRestartMessage =
    QStringLiteral("使用頻度カウントが最大値を超えました。ゼロに初期化します。");
// A list read only partly is never written back by a pick or an addition.
inline const QString kReadOnlyListMessage =
    QStringLiteral("このリストは正しく読み込めなかったため書き換えません。リストの作成画面で名前を付けて保存して下さい。");

} // namespace cashbook
