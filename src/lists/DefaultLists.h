#pragma once

#include "lists/ListFile.h"

#include <QList>
#include <QString>

#include <optional>

namespace cashbook {

// The lists the first run places in the CashCode folder: kamoku3.kmd (a small
// office's accounts, the default current list, holding every code the sample
// books use), kamoku4.kmd (corporate accounts), tekiyou.tkd (common
// descriptions, each tied to an account of kamoku3.kmd), kokyaku.cld (a few
// clients) and the sub-account files of kamoku3.kmd's accounts 821 and 831.
struct DefaultList
{
    QString fileName;
    ListKind kind;
    QList<ListRow> rows;
};

QList<DefaultList> defaultLists();

// Writes every default list into a folder with the list writer; returns the
// first failure's message, if any.
std::optional<QString> writeDefaultLists(const QString &folder);

} // namespace cashbook
