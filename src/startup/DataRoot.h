#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

inline constexpr const char *kRootFolderName = "Cash7Kiv";
inline constexpr const char *kFirstRunMarker = "instDmy.txt";
// Kept in the data root: which first-run marker was already taken, because the
// program folder itself is never written to.
inline constexpr const char *kMarkerTakenFile = "instTaken.txt";
inline constexpr const char *kPortableMarker = "portable.txt";
inline constexpr const char *kRootOverrideVariable = "CASH7KIV_ROOT";

// The four folders under the working data root, in the order they are created.
const QStringList &dataFolderNames();

// Where the program runs and what it was told; everything platform-specific is
// decided by the caller so that tests can set it.
struct StartupEnvironment
{
    QString programDir;      // the folder of the executable
    QString documentsDir;    // the user's documents folder
    QString rootOverride;    // test or user override of the data root
};

struct DataRootChoice
{
    QString root;
    bool mustExist = true; // a documents root must already exist on a normal start
};

DataRootChoice chooseDataRoot(const StartupEnvironment &env);

// The first-run marker beside the program, when present and not yet taken in
// this data root: its text identifies the version it announces.
std::optional<QString> pendingFirstRunMarker(const QString &programDir, const QString &root);
// Records the marker as taken so the next start is a normal one.
[[nodiscard]] bool recordMarkerTaken(const QString &root, const QString &markerText);

// The message for a missing data root or CashBox folder; empty when both exist.
QString missingRootMessage(const QString &root);

// The first of the four folder names under the working data root that is taken
// by something other than a folder (a plain file, say); empty when none is.
QString blockedDataFolder(const QString &workingRoot);

// One-line messages for a data folder that cannot be made.
QString folderBlockedMessage(const QString &path);   // a file stands in its place
QString folderNotCreatedMessage(const QString &path); // the system refused it

// Creates the missing folders under the working data root. On success
// `created` names the folders that were made. When one of the four names is
// taken by something that is not a folder nothing is created, and a folder
// the system refuses stops the creation: `failedPath` and `message` then say
// which and why.
struct [[nodiscard]] FolderCreation
{
    QStringList created;
    QString failedPath;
    QString message;
    bool ok() const { return failedPath.isEmpty(); }
};
[[nodiscard]] FolderCreation createDataFolders(const QString &workingRoot);

// The program's sample folder: beside the program, or in the installed share folder.
QString locateSampleDir(const QString &programDir);

} // namespace cashbook
