#pragma once

#include <QChar>
#include <QString>

namespace cashbook {

// The shared volume check. Without drive letters, "a connected network
// drive" means: the shared folder is reachable, writable and holds a common
// settings file of its own (a folder that is only mounted sometimes fails
// while it is not). An empty computer name refuses sharing: the lock entries
// of such a computer could not be told from anyone's.
struct SharedFolderCheck
{
    bool usable = true;
    QString message; // shown when not usable
};

// `driveCheckFlag` is the settings' network-drive-check flag: '0' skips the
// folder test; '1' adds the hint about local folders to the failure.
SharedFolderCheck checkSharedFolder(const QString &lanPath, QChar driveCheckFlag, const QString &computerName);

} // namespace cashbook
