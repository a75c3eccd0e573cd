#pragma once

#include "util/Result.h"

#include <QString>

#include <functional>

namespace cashbook {

// Moving the whole data folder to a removable medium and back. A copy is
// never written over the only good one: saving copies into a temporary
// folder on the medium, compares it with the data, and only then puts it in
// place of the earlier copy; restoring first copies the medium's folder
// beside the data folder and compares it, keeps a copy of the current data,
// and only then writes the files into the data folder. Symbolic links are
// neither followed nor copied.
struct FolderCopyHooks
{
    // Called before each file is copied, with its path relative to the
    // folder being copied; false fails the copy there.
    std::function<bool(const QString &relativePath)> beforeFile;
};

// Bytes of every file in the folder and its subfolders (links not followed).
qint64 folderBytes(const QString &folder);

// The size shown before saving: (bytes + 100000) / 1000000 with at most one
// decimal ("0.#").
QString mediumSizeText(qint64 bytes);

// The copy of the data folder on a medium: the folder of the data folder's
// name directly in `mediumFolder`; empty when there is none.
QString mediumCopyOf(const QString &mediumFolder, const QString &folderName);

// Saves `dataRoot` as mediumFolder/folderName. Refused when that folder is
// the data folder itself or lies inside it.
Result saveDataToMedium(const QString &dataRoot, const QString &mediumFolder, const QString &folderName,
                        const FolderCopyHooks &hooks = {});

struct RestoreOutcome
{
    Result result = Result::failure();
    // The copy of the data as it was before the restore (kept beside the
    // data folder); empty when none was made.
    QString previousDataCopy;
};

// Writes the files of `mediumCopy` into `dataRoot` (files the medium does
// not hold stay). On a failure the data folder is as it was before.
RestoreOutcome restoreDataFromMedium(const QString &mediumCopy, const QString &dataRoot,
                                     const FolderCopyHooks &hooks = {});

inline const QString kMediumSaveFailedMessage = QStringLiteral("出納帳データの保存に失敗しました。");
inline const QString kMediumRestoreFailedMessage = QStringLiteral("出納帳データのインポートに失敗しました。");
inline const QString kMediumInsideDataMessage =
    QStringLiteral("保存先が出納帳データのフォルダの中にあります。\r別なメディアを選んで下さい。");

QString mediumSaveQuestion(qint64 bytes);
QString mediumSavedMessage(const QString &medium, const QString &elapsed);
inline const QString kMediumRestoreQuestion =
    QStringLiteral("外付けメディアの出納帳データをハードディスクに戻します。\rデータの入っている外付けメディアをセットしてください。");
QString mediumRestoreConfirmation(const QString &medium);
QString mediumRestoredMessage(const QString &dataRoot, const QString &elapsed, const QString &previousDataCopy);
QString mediumCopyMissingMessage(const QString &folderName);

} // namespace cashbook
