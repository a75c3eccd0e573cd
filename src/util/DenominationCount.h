#pragma once

#include "util/Amount.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

// The denomination count ("金種計算"): twelve rows of six cells, row 0 the
// titles, rows 1 to 10 one denomination each, row 11 the totals. Counts and
// subtotals are 64-bit amounts written with thousands separators.
class DenominationSheet final
{
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 12;
    static constexpr int kFirstRow = 1;
    static constexpr int kLastRow = 10;
    static constexpr int kTotalRow = 11;
    enum Column { Number = 0, Denomination = 1, Count = 2, Subtotal = 3, Date = 4, Time = 5 };

    // Titles and the denominations 10000 … 1; `blankBeforeTotal` writes the
    // total row's caption as " 合計" (small grid fonts).
    explicit DenominationSheet(bool blankBeforeTotal = false);

    const QString &cell(int column, int row) const { return m_cells[row][column]; }
    void setCell(int column, int row, const QString &text);

    // One row: denomination × count as a whole amount. A product of zero or
    // less empties the count and subtotal (and what a previous count left in
    // the date and time); a positive one writes the subtotal and stamps the
    // row with `dateText` and `timeText`.
    void recalculateRow(int row, const QString &dateText, const QString &timeText);
    // Sums the counts and subtotals of rows 1 to 10 into the total row; a
    // total of 0 or less is left empty.
    void recalculateTotals();
    // Empties every count, subtotal, date and time.
    void clearCounts();

    // The file form: one comma-separated line per row, titles included.
    QStringList toLines() const;
    // Lines of a saved sheet over the defaults: a short or long file fills
    // what it has; counts and subtotals are read again and written in the
    // sheet's own form.
    void takeLines(const QStringList &lines);

private:
    QList<QStringList> m_cells;
};

// The denomination, count or subtotal cell as a whole amount; unreadable
// or empty is 0.
Amount denominationCellValue(const QString &text);

inline const QString kDenominationFileName = QStringLiteral("MoneyKind.csv");
inline const QString kDenominationClearQuestion = QStringLiteral("枚数や小計を空白とします。よろしいですか？");
inline const QString kDenominationCloseQuestion = QStringLiteral("内容が変更されています。\r保存しますか？");
// "保存完了しました。（path）"
QString denominationSavedMessage(const QString &path);
// The file could not be written; what it held stays.
QString denominationSaveFailedMessage(const QString &path);

} // namespace cashbook
