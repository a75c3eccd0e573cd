#pragma once

#include "lists/ListFile.h"

#include <QString>

namespace cashbook {

// The file a picker loads its list from. A current path that names no
// existing file falls back to the file of the same name (or the kind's default
// file when the path is empty) in the data root's CashCode folder.
struct [[nodiscard]] PickerListPath
{
    QString path;     // the file to load; empty when no file exists
    bool fellBack = false; // the path moved into CashCode: the caller follows it (list folder, book's path)
    QString message;  // when no file exists: the picker's information message
    bool found() const { return !path.isEmpty(); }
};

// kamoku3.kmd, tekiyou.tkd, kokyaku.cld; empty for sub-account lists.
QString defaultListFileName(ListKind kind);

PickerListPath pickerListPath(ListKind kind, const QString &currentPath, const QString &root);

} // namespace cashbook
