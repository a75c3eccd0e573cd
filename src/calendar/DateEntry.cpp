/*
 * Turns what the user types into the date column into a displayed cell, an eight-digit year code
 * and new toolbar year and era boxes. parseDateEntry normalises the text, fills in the missing
 * year, month or day from the year box and the picker, and checks the result through buildYearCode
 * and isValidYearCode. commitDateEntry runs it and then realigns the era box with the stored date.
 * Neither function changes its inputs; every change travels back in the result.
 */
#include "calendar/DateEntry.h"

#include "settings/FlagStrings.h"


#include <QDate>

namespace cashbook {

namespace {

const QChar kDot = QLatin1Char('.');

// Puts dots into a digit run without checking its length: "20240315" gives "2024.03.15", and in
// era form "060315" gives "06.03.15".
QString dotted(const QString &digits, bool era)
{
    if (era)
        return digits.mid(0, 2) + kDot + digits.mid(2, 2) + kDot + digits.mid(4, 2);
    return digits.mid(0, 4) + kDot + digits.mid(4, 2) + kDot + digits.mid(6, 2);
}

// "yyyy.mm.dd" (Western) or "ee.mm.dd" (era), digits only between the dots.
bool hasDateShape(const QString &date, bool era)
{
    const int yearLength = era ? 2 : 4;
    if (date.size() != yearLength + 6 || date.at(yearLength) != kDot || date.at(yearLength + 3) != kDot)
        return false;
    return isAsciiNumber(date.left(yearLength)) && isAsciiNumber(date.mid(yearLength + 1, 2))
           && isAsciiNumber(date.right(2));
}

// Skips leading characters up to U+0020, which covers spaces and control characters. The
// full-width blank is replaced everywhere, so one inside the text also becomes two spaces and
// later fails the digit checks.
QString withoutLeadingBlanks(QString text)
{
    // A full-width blank counts as two blanks, as in the grid's own width rule.
    text.replace(QChar(0x3000), QStringLiteral("  "));
    qsizetype i = 0;
    while (i < text.size() && text.at(i).unicode() <= 0x20)
        ++i;
    return text.mid(i);
}

} // namespace

DateModes DateModes::fromPageFlags(const QString &pageList)
{
    const PageFlags flags(pageList);
    DateModes modes;
    // Era mode is on for any value of the flag except '0'.
    modes.era = !flags.is(PageFlag::EraDates, u'0');
    modes.monthDayOnly = flags.isOn(PageFlag::MonthDayOnly);
    return modes;
}

bool isValidYearCode(const QString &code)
{
    if (code.size() != 8 || !isAsciiNumber(code))
        return false;
    // QDate::isValid rejects impossible days such as 20230229.
    return QDate::isValid(code.left(4).toInt(), code.mid(4, 2).toInt(), code.mid(6, 2).toInt());
}

std::optional<QString> buildYearCode(const QString &dateCell, const QString &entryYear, const DateModes &modes,
                                       EraBox eraBox, const EraSettings &era)
{
    if (dateCell.size() < 5)
        return std::nullopt;
    // A five-character cell is "mm.dd", so the entry year is put in front of it, e.g. "2024" + "."
    // + "03.15".
    const QString full = dateCell.size() == 5 ? entryYear + kDot + dateCell : dateCell;
    QString code;
    if (!modes.era) {
        code = full;
    } else {
        const QString eraYear = full.left(2);
        if (!isAsciiNumber(eraYear))
            return std::nullopt;
        // The era year becomes a Western year through the era box's base: "06.03.15" under 令和 with
        // the default settings gives 6 + 2018 = "2024" + ".03.15".
        code = QString::number(eraYear.toInt() + eraBoxBase(eraBox, era)) + full.mid(2);
    }
    code.remove(kDot);
    if (code.size() != 8 || !isAsciiNumber(code))
        return std::nullopt;
    return code;
}

DateParse parseDateEntry(const QString &text, const QString &rowYearCode, const YearEraBoxes &boxes,
                    const DateContext &ctx, int key)
{
    const bool eraMode = ctx.modes.era;
    DateParse result;
    result.boxes = boxes;
    // A refusal puts back the original boxes and sets entryYear to "0", so a refused entry never
    // hands back half-made changes.
    auto refuse = [&](const QString &message, bool show) {
        result.status = DateStatus::Refused;
        result.cellText.clear();
        result.entryYear = QStringLiteral("0");
        result.boxes = boxes;
        result.message = message;
        result.showMessage = show;
        return result;
    };
    const bool formatMessages = key != datekey::Quiet;

    QString input = withoutLeadingBlanks(text);
    if (input.isEmpty() || input == QLatin1String("0") || input == QLatin1String("00"))
        return result;

    // Changes to the boxes are made on a copy and only handed back with an
    // accepted date.
    YearEraBoxes work = boxes;
    bool nineteenHundreds = false;
    if (input.contains(kDot)) {
        // A dotted date is an edit of a committed one: its year comes from
        // the row's year code.
        if (rowYearCode.isEmpty())
            return refuse(kDotInputMessage, formatMessages);
        input.remove(kDot);
        const QString codeYear = rowYearCode.left(4);
        work.yearBox = codeYear;
        if (eraMode) {
            if (!isAsciiNumber(codeYear))
                return refuse(kEraProcessingMessage, true);
            const bool newEra = isNewEra(rowYearCode, ctx.era);
            const int base = newEra ? ctx.era.newEraStartYear() : kHeiseiBase;
            work.yearBox = twoDigits(codeYear.toInt() - base);
            work.eraBox = newEra ? EraBox::Reiwa : EraBox::Heisei;
        }
        // The first four digits decide whether the text held a four-digit year. Example:
        // "1999.12.31" becomes "19991231"; its head 1999 is over 1900, so it is cut to "991231"
        // with the 19 century flag set, and it is rebuilt as "19991231" below.
        const QString head = input.left(4);
        if (!isAsciiNumber(head))
            return refuse(kEraProcessingMessage, true);
        const int leading = head.toInt();
        if (leading > 1900)
            input = input.mid(2, 8);
        if (leading < 2000)
            nineteenHundreds = true;
    }

    QString entryYear = work.yearBox;
    const qsizetype n = input.size();
    QString display;
    if (n >= 3) {
        // Era mode accepts 1, 2, 4 or 6 digits; Western mode accepts 1, 2, 4, 6 or 8.
        const bool badLength = n == 3 || n == 5 || n == 7 || (!eraMode && n > 8) || (eraMode && n > 6);
        if (badLength)
            return refuse(kDateLengthMessage, formatMessages);
        QString digits;
        // Four digits are mmdd in the year box's year: year box "2024" with "0315" gives
        // "20240315", and the year box keeps its value.
        if (n == 4)
            digits = work.yearBox + input;
        else if (n == 6 && !eraMode)
            digits = (nineteenHundreds ? QStringLiteral("19") : QStringLiteral("20")) + input;
        else
            digits = input;
        // Only entries that named a year move the year box.
        if (n == 6 || n == 8) {
            entryYear = digits.left(eraMode ? 2 : 4);
            work.yearBox = entryYear;
        }
        display = dotted(digits, eraMode);
    } else if (n >= 1) {
        // One or two digits are a day in the picker's month. dateTemplate builds yearBox.mm.dd
        // from the picker, chopped(2) drops the picker's day and the typed day takes its place, so
        // "5" with year box "2024" and picker month 3 gives "2024.03.05".
        const QString day = n == 1 ? QLatin1Char('0') + input : input;
        display = dateTemplate(eraMode, false, false, work.yearBox, ctx.picker, ctx.era).chopped(2) + day;
    }

    const QString cellText = ctx.modes.monthDayOnly ? display.right(5) : display;

    // Checked on the date the row will store, with the era base that will
    // be used for it, so an era date is judged in its own era.
    const std::optional<QString> code = buildYearCode(cellText, entryYear, ctx.modes, work.eraBox, ctx.era);
    // The invalid-date message is hidden only for the arrow keys; Quiet still shows it.
    if (!hasDateShape(display, eraMode) || !code || !isValidYearCode(*code))
        return refuse(kInvalidDateMessage, key != datekey::Left && key != datekey::Right);

    result.status = DateStatus::Accepted;
    result.cellText = cellText;
    result.entryYear = entryYear;
    result.yearCode = *code;
    result.boxes = work;
    return result;
}

DateCommit commitDateEntry(const QString &text, const QString &rowYearCode, const YearEraBoxes &boxes,
                           const DateContext &ctx, int key)
{
    const DateParse parse = parseDateEntry(text, rowYearCode, boxes, ctx, key);
    DateCommit commit;
    commit.status = parse.status;
    commit.message = parse.message;
    commit.showMessage = parse.showMessage;
    if (parse.status != DateStatus::Accepted) {
        commit.yearCode = rowYearCode;
        commit.boxes = boxes;
        return commit;
    }
    commit.cellText = parse.cellText;
    commit.yearCode = parse.yearCode;
    commit.boxes = parse.boxes;
    // The era box is recomputed from the stored code in both modes, but the year box follows it
    // only in era mode.
    commit.boxes.eraBox = eraBoxForYearCode(parse.yearCode, ctx.era);
    if (ctx.modes.era && commit.boxes.eraBox != parse.boxes.eraBox) {
        // The era box now names the era of the stored date; the year box
        // follows so that the next "mm.dd" entry lands in the same year.
        const int year = parse.yearCode.left(4).toInt();
        // Example: era box 平成, year box "31" and entry "0501" give 1988 + 31, so code 20190501.
        // That reaches the default jpToday, so the box becomes 令和 and the year box 2019 − 2018 =
        // "01".
        commit.boxes.yearBox = twoDigits(year - eraBoxBase(commit.boxes.eraBox, ctx.era));
    }
    return commit;
}

} // namespace cashbook
