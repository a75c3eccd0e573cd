/*
 * Keeps the denomination count as a grid of strings shared by the screen and the file: a title
 * row, ten denomination rows and a total row. Cells are read with denominationCellValue, which
 * keeps whole units, and written back in formatWhole's zero-decimal form with thousands
 * separators. recalculateRow fills one row's subtotal and stamp, and recalculateTotals refreshes
 * the total row from all ten. toLines and takeLines move the grid to and from the comma list form,
 * one row per line.
 */
#include "util/DenominationCount.h"

#include "util/CommaText.h"

#include <limits>

namespace cashbook {

namespace {

// Row r of the sheet shows kDenominations[r - 1], so the ten entries fill rows 1 to 10.
const char *const kDenominations[] = {"10000", "5000", "2000", "1000", "500", "100", "50", "10", "5", "1"};

// Zero decimals with separators: 10000 units become "10,000".
QString formatWhole(Amount value)
{
    return value.format(0, true);
}

} // namespace

Amount denominationCellValue(const QString &text)
{
    // Whole numbers only: a fraction in a count or denomination is cut off.
    return Amount::fromUnits(Amount::fromCellText(text).units());
}

QString denominationSavedMessage(const QString &path)
{
    return QStringLiteral("保存完了しました。（") + path + QStringLiteral("）");
}

QString denominationSaveFailedMessage(const QString &path)
{
    return QStringLiteral("保存に失敗しました。（") + path + QStringLiteral("）");
}

DenominationSheet::DenominationSheet(bool blankBeforeTotal)
{
    // Each of the twelve rows starts as six empty strings, so every column of every row can be
    // indexed from here on.
    m_cells.fill(QStringList(kColumns), kRows);
    m_cells[0] = QStringList{QStringLiteral("No"), QStringLiteral("金種"), QStringLiteral("枚数"),
                             QStringLiteral("小計"), QStringLiteral("年月日"), QStringLiteral("時間")};
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        m_cells[row][Number] = QString::number(row);
        m_cells[row][Denomination] = formatWhole(Amount::fromUnits(QString::fromLatin1(kDenominations[row - 1]).toLongLong()));
    }
    m_cells[kTotalRow][Number] = blankBeforeTotal ? QStringLiteral(" 合計") : QStringLiteral("合計");
}

void DenominationSheet::setCell(int column, int row, const QString &text)
{
    if (row >= 0 && row < kRows && column >= 0 && column < kColumns)
        m_cells[row][column] = text;
}

void DenominationSheet::recalculateRow(int row, const QString &dateText, const QString &timeText)
{
    if (row < kFirstRow || row > kLastRow)
        return;
    QStringList &cells = m_cells[row];
    const qint64 denomination = denominationCellValue(cells[Denomination]).units();
    const qint64 count = denominationCellValue(cells[Count]).units();
    qint64 product = 0;
    // A product past the amount's range counts as no product at all.
    const bool overflow = __builtin_mul_overflow(denomination, count, &product)
                          || product > std::numeric_limits<qint64>::max() / Amount::kScale;
    // A count of zero, a negative or unreadable count and an overflowing product all clear the
    // row.
    if (overflow || product <= 0) {
        cells[Count].clear();
        cells[Subtotal].clear();
        cells[Date].clear();
        cells[Time].clear();
        return;
    }
    // Example: denomination "5,000" and count "3" give count "3" and subtotal "15,000"; date and
    // time get a leading blank.
    cells[Count] = formatWhole(Amount::fromUnits(count));
    cells[Subtotal] = formatWhole(Amount::fromUnits(product));
    cells[Date] = QLatin1Char(' ') + dateText;
    cells[Time] = QLatin1Char(' ') + timeText;
}

void DenominationSheet::recalculateTotals()
{
    Amount counts;
    Amount subtotals;
    bool overflow = false;
    for (int row = kFirstRow; row <= kLastRow; ++row) {
        const auto c = counts.checkedAdd(denominationCellValue(m_cells[row][Count]));
        const auto s = subtotals.checkedAdd(denominationCellValue(m_cells[row][Subtotal]));
        // An overflow in either sum leaves both totals empty, not just the one that overflowed.
        if (!c || !s) {
            overflow = true;
            break;
        }
        counts = *c;
        subtotals = *s;
    }
    QStringList &total = m_cells[kTotalRow];
    total[Count] = !overflow && counts.raw() > 0 ? formatWhole(counts) : QString();
    total[Subtotal] = !overflow && subtotals.raw() > 0 ? formatWhole(subtotals) : QString();
}

void DenominationSheet::clearCounts()
{
    // Runs to kRows - 1, so the total row's cells from Count on are emptied as well.
    for (int row = kFirstRow; row < kRows; ++row) {
        for (int column = Count; column < kColumns; ++column)
            m_cells[row][column].clear();
    }
}

QStringList DenominationSheet::toLines() const
{
    QStringList lines;
    for (const QStringList &row : m_cells)
        lines << toCommaText(row);
    return lines;
}

void DenominationSheet::takeLines(const QStringList &lines)
{
    // Rows and columns beyond the grid are ignored; cells a short file lacks keep their current
    // text.
    for (int row = 0; row < kRows && row < lines.size(); ++row) {
        const QStringList fields = fromCommaText(lines.at(row));
        for (int column = 0; column < kColumns && column < fields.size(); ++column)
            m_cells[row][column] = fields.at(column);
    }
    // Count and subtotal cells, the total row's included, are rewritten: "1234" becomes "1,234",
    // and zero, negative or unreadable text becomes empty. Other columns stay as read.
    for (int row = kFirstRow; row < kRows; ++row) {
        for (int column : {Count, Subtotal}) {
            const Amount value = denominationCellValue(m_cells[row][column]);
            m_cells[row][column] = value.raw() > 0 ? formatWhole(value) : QString();
        }
    }
}

} // namespace cashbook
