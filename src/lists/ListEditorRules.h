#pragma once

#include "lists/ListFile.h"

#include <QList>
#include <QString>

#include <optional>

namespace cashbook {

// Client names are switched off in the book (page flag 27 '0'): the client
// list editor and the client views say where to switch them on.
inline const QString kClientNamesOffMessage =
    QStringLiteral("《設定．．．詳細設定．．．画面と印刷．．．顧客名を使用する》　にチェックを入れて下さい。");

// Checks and tidying of the list editors, on rows in editor order (the row
// number of a message is the position from 1).

// The account list editor's duplicate-name check: for each named row in order,
// the first later row with the same name; the message names that later row.
std::optional<QString> duplicateNameMessage(const QList<ListRow> &rows);

// The close check of every list editor: for each row with a code in order, the
// first later row with the same code; the message gives both row numbers.
std::optional<QString> duplicateCodeMessage(const QList<ListRow> &rows);

// Before the close question: a list of 19 rows or more loses its trailing rows
// without a name, stopping at the last row with one.
void dropTrailingUnnamedRows(QList<ListRow> &rows);

// A code typed into the account list editor keeps its first 10 characters.
QString accountCodeAsEntered(const QString &typed);

// A code typed into the account list names the account's sub-account file:
// the refusal when, as it will be saved, it cannot (nothing for a code that
// can, or an empty one).
std::optional<QString> accountCodeEntryRefusal(const QString &typed);

} // namespace cashbook
