/*
 * Finds the file a list picker loads. A current path naming an existing file is used as it is.
 * Otherwise the same file name, or the kind's default name when the path is empty, is looked for
 * in the root's CashCode folder. When neither exists, the kind's missing-file message names that
 * fallback path. Sub-account lists have no default, so an empty path for them always ends in the
 * message.
 */
#include "lists/ListLocations.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace cashbook {

namespace {

// The last part of a path, whichever separator it was written with.
QString fileNameOf(const QString &path)
{
    // Whichever separator comes last wins, so both C:\a\b.kmd and a/b.kmd give b.kmd. With neither
    // separator, both searches give -1 and the whole path is kept.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString missingMessage(ListKind kind, const QString &path)
{
    switch (kind) {
    case ListKind::Accounts:
    case ListKind::SubAccounts:
        return QStringLiteral("前回の科目ファイル ") + path + QStringLiteral(" が見つかりません。\r")
               + QStringLiteral("＜設定．．．科目リストの作成＞をクリックして下さい。");
    case ListKind::Descriptions:
        return QStringLiteral("前回の摘要リスト（") + path + QStringLiteral("）が見つかりません。\r")
               + QStringLiteral("＜設定．．．摘要リストの作成＞をクリックして下さい。");
    case ListKind::Clients:
        return QStringLiteral("顧客リスト（") + path + QStringLiteral("）が見つかりません。\r")
               + QStringLiteral("《設定．．．顧客リストの作成》を行って下さい。");
    }
    // Reached only for a value outside the enum's four kinds.
    return {};
}

} // namespace

QString defaultListFileName(ListKind kind)
{
    switch (kind) {
    case ListKind::Accounts:
        return QStringLiteral("kamoku3.kmd");
    case ListKind::Descriptions:
        return QStringLiteral("tekiyou.tkd");
    case ListKind::Clients:
        return QStringLiteral("kokyaku.cld");
    case ListKind::SubAccounts:
        break;
    }
    return {};
}

PickerListPath pickerListPath(ListKind kind, const QString &currentPath, const QString &root)
{
    PickerListPath out;
    if (!currentPath.isEmpty() && QFileInfo(currentPath).isFile()) {
        out.path = currentPath;
        return out;
    }
    const QString name = currentPath.isEmpty() ? defaultListFileName(kind) : fileNameOf(currentPath);
    const QString fallback = QDir(QDir(root).filePath(QStringLiteral("CashCode"))).filePath(name);
    if (!name.isEmpty() && QFileInfo(fallback).isFile()) {
        out.path = fallback;
        out.fellBack = true;
        return out;
    }
    out.message = missingMessage(kind, fallback);
    return out;
}

} // namespace cashbook
