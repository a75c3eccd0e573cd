#pragma once

#include "lists/ListFile.h"

#include <QList>
#include <QString>

#include <optional>

namespace cashbook {

// The lists the first run places in the CashCode folder: kamoku3.kmd (general
// and household accounts, the default current list), kamoku4.kmd (corporate
// accounts), tekiyou.tkd (common descriptions, each tied to an account of
// kamoku3.kmd) and kokyaku.cld (a few clients).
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
