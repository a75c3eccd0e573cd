#pragma once

#include "ledger/ColumnCatalogue.h"
#include "ledger/ColumnKeys.h"
#include "ledger/ColumnLists.h"
#include "ledger/ColumnMapping.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace cashbook {

// The rules of the column commands: where a column may be inserted, which
// columns may be deleted or moved, what a new column is called, which option
// a deleted column switches off, and how a column's width follows its text.

// Column 0 and at most 32 data columns.
inline constexpr int kMaxEditedColumns = 33;

inline const QString kInsertLimitMessage = QStringLiteral("これ以上挿入できません。");
inline const QString kInsertHereRefusedMessage = QStringLiteral("ここには挿入できません。");
inline const QString kDeleteRefusedMessage = QStringLiteral("この列は削除できません。");
inline const QString kMoveMarkMessage = QStringLiteral("マークは移動できません。");
inline const QString kMoveYearCodeMessage = QStringLiteral("西暦符号は移動できません。");
inline const QString kMoveRightOfMarkMessage = QStringLiteral("マークの右へは移動できません。");
inline const QString kColourPaletteFailedMessage = QStringLiteral("カラーパレットの表示に失敗しました。");

struct ColumnInsertPlan
{
    std::optional<QString> refusal;
    ColumnMapping mapping;
    ColumnEntry fresh; // the free column: "tempK" + n, "項目" + n, width 60 scaled
};
// A free column before column `c` of a ledger whose keys are `keys`.
ColumnInsertPlan planColumnInsert(const QStringList &keys, int c, qint64 dpiScale);
// The smallest n of 0..32 for which no key contains "tempK" + n (32 when all do).
int freeColumnNumber(const QStringList &keys);

// Why column `c` cannot be deleted; nothing when it can.
std::optional<QString> columnDeleteRefusal(LedgerKind kind, const QStringList &keys, int c);
QString deleteColumnQuestion(const QString &title);
// A cash book whose optional column is deleted has that option switched off
// in its page flags.
void switchOffColumnOption(QString &pageList, const QString &key);

// Why column `from` cannot be moved so that it ends at index `to`; nothing
// when it can. The mark and year-code columns stay where they are and stay
// last.
std::optional<QString> columnMoveRefusal(const QStringList &keys, int from, int to);

QString clearColumnQuestion(const QString &title);

// A title as the title list stores it: full-width spaces become two blanks,
// leading blanks go.
QString storedColumnTitle(const QString &text);

// The widest text of column `col` in rows 1 to the last (the account title
// column leaves the last row out), measured after the title rule above; a
// hidden column gives 0.
int widestColumnText(const QStringList &cells, bool skipLastRow, bool hidden,
                     const std::function<int(const QString &)> &textWidth);

// The width a column takes after a font change (`allColumns`) or after the
// user dragged its border: `current` the width now, `capacityWidth` the width
// its character capacity gives, `widest` its widest text.
int fittedColumnWidth(bool allColumns, int current, int capacityWidth, int widest, int margin, bool numberColumn);

// セル幅の初期化: the fixed widths (scaled from 96 DPI) of the columns the
// ledger has; other columns keep theirs. The date column takes its widest
// text plus the margin when that text is at least its fixed width.
QList<int> resetColumnWidths(const QStringList &keys, const QList<int> &widths, bool westernDates, int widestDate,
                             int margin, qint64 dpiScale);

} // namespace cashbook
