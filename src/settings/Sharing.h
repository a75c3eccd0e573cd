#pragma once

#include <QString>

namespace cashbook {

struct ComSettings;

// The computer names of the sharing rules (lock entries, the administrator)
// are compared as whole names, trimmed and ignoring letter case, so that a
// name typed with another case or a stray blank still matches and PC1 never
// matches PC10. An empty name matches nothing.
bool sameComputerName(const QString &a, const QString &b);

// This computer's name, as its lock entries carry it and as the
// administrator field names it.
QString localComputerName();

// Sharing of the data folder is on.
bool sharingOn(const ComSettings &settings);

// The commands that change what every computer shares run only on the
// administrator computer while sharing is on: true when `thisComputer` must be
// refused.
bool refusedAsNotAdministrator(const ComSettings &settings, const QString &thisComputer);

// The refusal of an administrator-only command.
QString notAdministratorMessage();

} // namespace cashbook
