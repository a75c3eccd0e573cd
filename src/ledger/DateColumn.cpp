/*
 * Keeps a ledger's date column and its year-code column in step. The date cell shows "yyyy.mm.dd",
 * an era "ee.mm.dd" or just "mm.dd", while the year code starts with the four-digit Western year
 * followed by month and day. The show functions rewrite the dates from the year codes, and
 * rebuildYearCodes and the single-row functions go the other way. yearBoxForLedger picks the year
 * and era boxes that short "mm.dd" entries take their year from. Every bulk rewrite is wrapped in
 * beginBulkChange/endBulkChange.
 */
#include "ledger/DateColumn.h"

#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"

namespace cashbook {

namespace {

const QChar kDot = QLatin1Char('.');

QString withoutDots(QString text)
{
    text.remove(kDot);
    return text;
}

// A year box value as a number, or nothing when it is no number.
std::optional<int> yearNumber(const QString &text)
{
    // Only up to six ASCII digits count, so toInt cannot overflow; any other text counts as no
    // year.
    if (!isAsciiNumber(text) || text.size() > 6)
        return std::nullopt;
    return text.toInt();
}

// The date cell after a redisplay: the new year text, or just "mm.dd".
QString redisplayed(const QString &yearText, const QString &oldDate, const DateModes &modes)
{
    // The month and day come from the old cell's last five characters, not from the year code, so
    // the cell must already end in "mm.dd".
    const QString monthDay = oldDate.right(5);
    return modes.monthDayOnly ? monthDay : yearText + kDot + monthDay;
}

} // namespace

void showEraDates(LedgerTable &table, const ColumnMap &columns, const DateModes &modes, const EraSettings &era)
{
    const int dateCol = columns.wmd();
    const int codeCol = columns.wym();
    table.beginBulkChange();
    // Starts at row 0 and stops before the last row; the four-digit year check below skips the
    // title row.
    for (int row = 0; row < table.rowCount() - 1; ++row) {
        const QString &code = table.cell(codeCol, row);
        const QString &date = table.cell(dateCol, row);
        const QString head = code.left(4);
        // Row 0 holds the title, which is no year; a row whose date was
        // blanked keeps its blank date.
        if (!isAsciiNumber(head) || head.size() != 4 || head.toInt() <= 1900 || date.isEmpty())
            continue;
        // Year codes in the new era count from its start year, all others from the 平成 base;
        // twoDigits pads the difference.
        const int base = isNewEra(code, era) ? era.newEraStartYear() : kHeiseiBase;
        table.setCell(dateCol, row, redisplayed(twoDigits(head.toInt() - base), date, modes));
    }
    table.endBulkChange();
}

void showWesternDates(LedgerTable &table, const ColumnMap &columns, const DateModes &modes)
{
    const int dateCol = columns.wmd();
    const int codeCol = columns.wym();
    table.beginBulkChange();
    // Row 0 and the last row are skipped; the year code's first four characters are used as they
    // stand, without a number check.
    for (int row = 1; row < table.rowCount() - 1; ++row) {
        const QString &code = table.cell(codeCol, row);
        const QString &date = table.cell(dateCol, row);
        if (code.isEmpty() || date.isEmpty())
            continue;
        table.setCell(dateCol, row, redisplayed(code.left(4), date, modes));
    }
    table.endBulkChange();
}

void showDateColumn(LedgerTable &table, const ColumnMap &columns, const DateModes &modes, const EraSettings &era)
{
    if (modes.era)
        showEraDates(table, columns, modes, era);
    else
        showWesternDates(table, columns, modes);
}

RowRange rebuildRowRange(int selectionTop, int selectionBottom, int currentRow, int rowCount)
{
    RowRange range;
    // A one-row selection (bottom equal to top) counts as no selection. Example: rowCount 50,
    // current row 0 and no selection give rows 1..49 after clamping.
    if (selectionBottom > selectionTop) {
        range.first = selectionTop;
        range.last = selectionBottom;
    } else {
        range.first = currentRow;
        range.last = rowCount - 1;
    }
    range.first = qMax(1, range.first);
    range.last = qMin(rowCount - 1, range.last);
    return range;
}

QString rebuildConfirmationText(const LedgerTable &table, const ColumnMap &columns, const DateModes &modes,
                                const YearEraBoxes &boxes, const RowRange &rows)
{
    const QString tail = QString::number(rows.first) + QStringLiteral("～") + QString::number(rows.last)
                         + QStringLiteral("行目までの西暦符号を作成します。");
    // When row 1 already holds a full date the year box is not used, so the question leaves it
    // out.
    if (table.cell(columns.wmd(), 1).size() > 5)
        return tail;
    if (!modes.era)
        return boxes.yearBox + QStringLiteral(" 年で") + tail;
    return eraBoxText(boxes.eraBox) + boxes.yearBox + QStringLiteral(" 年で") + tail + QStringLiteral("\r　\r")
           + QStringLiteral("元号が間違っていたなら画面左上の「元号ボックス」で変更して下さい。");
}

bool rebuildYearCodes(LedgerTable &table, const ColumnMap &columns, const DateModes &modes,
                      const YearEraBoxes &boxes, const EraSettings &era, const RowRange &rows)
{
    const int dateCol = columns.wmd();
    const int codeCol = columns.wym();
    const bool heisei = boxes.eraBox == EraBox::Heisei;

    std::optional<int> startYear;
    // In era mode there is always a start year: an unreadable box falls back to era year 30 of 平成
    // or 3 of the new era. Only Western mode can be left without one.
    if (modes.era) {
        const std::optional<int> box = yearNumber(boxes.yearBox);
        startYear = heisei ? box.value_or(30) + kHeiseiBase : box.value_or(3) + era.newEraStartYear();
    } else {
        startYear = yearNumber(boxes.yearBox);
    }
    // This check runs before any cell is written, so a false return leaves the table unchanged.
    // With no year, rows that hold only full dates are still rebuilt.
    if (!startYear) {
        for (int row = rows.first; row <= rows.last; ++row) {
            const QString &date = table.cell(dateCol, row);
            if (!date.isEmpty() && date.size() < 6)
                return false;
        }
    }

    // Full era dates are in the era of row 1; from 平成 a date whose text
    // sorts before row 1's has passed into the new era. Row 1 is in 平成 when
    // the era box says so, or when its own year code is a 平成 date of the
    // same era year: a ledger that runs into the new era shows the new era in
    // the box, and its 平成 rows must not be moved thirty years ahead.
    const QString firstDate = table.cell(dateCol, 1);
    const QString firstCode = table.cell(codeCol, 1);
    const bool firstInHeisei = heisei
        || (modes.era && firstDate.size() > 5 && isAsciiNumber(firstDate.left(2)) && isValidYearCode(firstCode)
            && !isNewEra(firstCode, era) && firstCode.left(4).toInt() - kHeiseiBase == firstDate.left(2).toInt());
    // Only a row 1 in 平成 splits by date. Example: row 1 "30.12.01"; a later "01.03.10" sorts
    // before it as text and gets the new era's base. Otherwise every full date uses the era box's
    // base.
    auto eraBaseFor = [&](const QString &date) {
        if (firstInHeisei)
            return date < firstDate ? era.newEraStartYear() : kHeiseiBase;
        return eraBoxBase(boxes.eraBox, era);
    };

    int year = startYear.value_or(0);
    qint64 previous = 0;
    table.beginBulkChange();
    for (int row = rows.first; row <= rows.last; ++row) {
        const QString &date = table.cell(dateCol, row);
        if (date.isEmpty()) {
            // An empty date clears the year code.
            table.setCell(codeCol, row, QString());
        } else if (date.size() < 6) {
            const QString monthDay = withoutDots(date);
            QString code = QString::number(year) + monthDay;
            const qint64 value = yearCodeNumber(code);
            // A date earlier than the row before starts the next year; the
            // next row is compared with the value before that step, so rows a
            // few days out of order after new year stay in the new year.
            if (value < previous) {
                // Example with year 2023: 12.30 gives 20231230. Then 01.03 gives 20230103, which
                // is smaller, so the code becomes 20240103 and previous is 20230103. Then 01.02
                // gives 20240102, which is not below 20230103, so it stays in 2024.
                ++year;
                code = QString::number(year) + monthDay;
            }
            previous = value;
            table.setCell(codeCol, row, code);
        } else if (modes.era) {
            const QString eraYear = date.left(2);
            // A full era date whose first two characters are not digits keeps its old year code.
            if (!isAsciiNumber(eraYear))
                continue;
            // "05.04.01" with a base B gives the number 5+B followed by "0401".
            table.setCell(codeCol, row, QString::number(eraYear.toInt() + eraBaseFor(date)) + withoutDots(date.mid(2)));
        } else {
            // A full Western date "2023.04.01" becomes "20230401".
            table.setCell(codeCol, row, withoutDots(date));
        }
    }
    table.endBulkChange();
    return true;
}

YearBoxView yearBoxForLedger(const LedgerTable &table, const ColumnMap &columns, const DateModes &modes,
                             const YearEraBoxes &current, const EraSettings &era, const PickerDate &today)
{
    YearBoxView view;
    view.boxes = current;
    const bool row1Dated = !table.cell(columns.wmd(), 1).isEmpty();
    const QString row1CodeYear = table.cell(columns.wym(), 1).left(4);
    const std::optional<int> box = yearNumber(current.yearBox);
    QString &yearBox = view.boxes.yearBox;

    // Western mode: with no date in row 1 the box takes today's year. A box that is no number
    // takes row 1's code year. A box below 1900 is read as an era year and converted with the era
    // box's base. A valid Western year is kept.
    if (!modes.era) {
        view.maxLength = 4;
        view.eraBoxVisible = false;
        if (!row1Dated) {
            yearBox = QString::number(today.year);
        } else if (!box) {
            yearBox = row1CodeYear;
        } else if (*box < 1900) {
            yearBox = QString::number(*box + (current.eraBox == EraBox::Heisei ? kHeiseiBase : era.newEraStartYear()));
        }
    } else {
        view.maxLength = 2;
        view.eraBoxVisible = true;
        view.boxes.eraBox = era.jpNengou != kHeiseiName ? EraBox::Reiwa : EraBox::Heisei;
        QString lastCode;
        // The last row from the bottom with a filled year code decides, by its era, the
        // conversions below and the era box.
        for (int row = table.rowCount() - 1; row >= 1; --row) {
            if (!table.cell(columns.wym(), row).isEmpty()) {
                lastCode = table.cell(columns.wym(), row);
                break;
            }
        }
        const bool lastBeforeNewEra = !isNewEra(lastCode, era);
        if (!row1Dated) {
            yearBox = todayDateText(true, false, today, era).left(2);
        } else if (!box) {
            if (isAsciiNumber(row1CodeYear))
                yearBox = QString::number(row1CodeYear.toInt() - (lastBeforeNewEra ? kHeiseiBase : era.newEraStartYear()));
        } else if (*box > 1900) {
            // A Western year up to and including the new era's start year counts from the 平成 base;
            // a later one counts from the new era's start.
            yearBox = QString::number(*box - (*box <= era.newEraStartYear() ? kHeiseiBase : era.newEraStartYear()));
        }
        // The era box is first set from jpNengou, then forced to 平成 when the last coded row is not
        // in the new era.
        if (lastBeforeNewEra)
            view.boxes.eraBox = EraBox::Heisei;
    }
    // A one-character year such as "5" becomes "05"; this applies in both modes.
    if (yearBox.size() == 1)
        yearBox.prepend(QLatin1Char('0'));
    return view;
}

DateCommit enterDateCell(LedgerTable &table, const ColumnMap &columns, int row, YearEraBoxes &boxes,
                        const DateContext &ctx, int key)
{
    const int dateCol = columns.wmd();
    const int codeCol = columns.wym();
    const DateCommit commit = commitDateEntry(table.cell(dateCol, row), table.cell(codeCol, row), boxes, ctx, key);
    // The date cell always takes the commit's text, even on rejection; the year code and the boxes
    // change only when the entry is accepted.
    table.setCell(dateCol, row, commit.cellText);
    if (commit.status == DateStatus::Accepted) {
        table.setCell(codeCol, row, commit.yearCode);
        boxes = commit.boxes;
    }
    return commit;
}

bool rebuildRowYearCode(LedgerTable &table, const ColumnMap &columns, int row, const QString &entryYear,
                     const DateModes &modes, EraBox eraBox, const EraSettings &era)
{
    const std::optional<QString> code = buildYearCode(table.cell(columns.wmd(), row), entryYear, modes, eraBox, era);
    if (!code)
        return false;
    table.setCell(columns.wym(), row, *code);
    return true;
}

DateCommit commitCalendarPick(LedgerTable &table, const ColumnMap &columns, int row, const QString &pickedText,
                              const QString &pickedYearCode, YearEraBoxes &boxes, const DateContext &ctx)
{
    // The picked date is the one to store, so the entry is judged in its era.
    YearEraBoxes work = boxes;
    // The picked year code decides the era, not the era box on screen.
    if (ctx.modes.era)
        work.eraBox = eraBoxForYearCode(pickedYearCode, ctx.era);
    const DateParse parse = parseDateEntry(pickedText, table.cell(columns.wym(), row), work, ctx, 0);
    // A rejected pick writes no cell and leaves the caller's boxes as they were.
    if (parse.status != DateStatus::Accepted) {
        DateCommit commit;
        commit.status = parse.status;
        commit.yearCode = table.cell(columns.wym(), row);
        commit.boxes = boxes;
        commit.message = parse.message;
        commit.showMessage = parse.showMessage;
        return commit;
    }
    const QString oldDate = table.cell(columns.wmd(), row);
    const QString oldCode = table.cell(columns.wym(), row);
    table.setCell(columns.wmd(), row, parse.cellText);
    table.setCell(columns.wym(), row, pickedYearCode);
    // The committed text goes through the dotted path, which takes its year
    // from the year code just written.
    YearEraBoxes after = parse.boxes;
    DateCommit commit = enterDateCell(table, columns, row, after, ctx, datekey::Quiet);
    // If the second pass rejects the date, both cells are restored and the result reports the old
    // texts and boxes, so the row is as it was before the pick.
    if (commit.status != DateStatus::Accepted) {
        table.setCell(columns.wmd(), row, oldDate);
        table.setCell(columns.wym(), row, oldCode);
        commit.cellText = oldDate;
        commit.yearCode = oldCode;
        commit.boxes = boxes;
        return commit;
    }
    // The caller's boxes change only after both passes have accepted.
    boxes = after;
    return commit;
}

} // namespace cashbook
