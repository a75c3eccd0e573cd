#pragma once

#include "ledger/LedgerTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

// Search and replace in the ledger's cells, and the two history lists of the
// dialog.

inline const QString kReplaceQuestion = QStringLiteral("置換してよろしいですか？");
inline const QString kSearchTextMissingMessage = QStringLiteral("検索文字列が未入力です。");
inline const QString kReplaceNotFoundMessage = QStringLiteral("見つかりませんでした。");
inline const QString kSearchHistoryReadFailed = QStringLiteral("使用済み検索文字列の読み込みに失敗しました。");
inline const QString kReplaceHistoryReadFailed = QStringLiteral("使用済み置換文字列の読み込みに失敗しました。");
inline const QString kSearchHistoryFileName = QStringLiteral("TSerch.dat");
inline const QString kReplaceHistoryFileName = QStringLiteral("TReplace.dat");
inline constexpr int kHistoryLength = 30;

// Every occurrence of `find` in `text`, from the left, replaced once: the scan
// goes on after the inserted text and never looks into it, so a replacement
// that contains the search text ends ("電車" → "電車電車" doubles each hit).
// Overlapping occurrences count from the left ("ああ" in "あああ" is one hit).
// `count` gets the number of replacements.
QString replaceOccurrences(const QString &text, const QString &find, const QString &replacement, int *count = nullptr);

struct CellPosition
{
    int row = 0;
    int col = 0;
    bool operator==(const CellPosition &) const = default;
};

// The cells a scan visits, in order: rows from `firstRow` to the last, and in
// each row the given columns in order (every column from 1 to the last for
// 全ての検索・置換).
struct ReplaceScope
{
    QList<int> columns;
    int firstRow = 1;
};

// The next cell at or after `from` (in scan order) that contains `find`
// (case-sensitive); nothing when no later cell does.
std::optional<CellPosition> nextHit(const LedgerTable &table, const ReplaceScope &scope, const QString &find,
                                    CellPosition from);

// Replaces in every hit of the scope; returns the number of cells changed.
int replaceEverywhere(LedgerTable &table, const ReplaceScope &scope, const QString &find, const QString &replacement);

// Where the history files live.
QString searchHistoryPath(const QString &root);
QString replaceHistoryPath(const QString &root);

struct HistoryRead
{
    QStringList entries;
    bool failed = false; // the file is there but cannot be read
};
// A history file: one text a line, newest first; a missing file is an empty
// history. CP932 unless the file starts with a byte order mark.
HistoryRead readHistory(const QString &path);
// Puts `text` at the top (once), keeps 30 entries.
QStringList historyWith(const QStringList &entries, const QString &text);
// Writes the list in CP932 with CR LF through a temporary file.
[[nodiscard]] std::optional<QString> writeHistory(const QString &path, const QStringList &entries);

} // namespace cashbook
