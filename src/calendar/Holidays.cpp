/*
 * Computes Japanese public holiday names for a date. nationalHolidayName applies the fixed-day,
 * nth-Monday, equinox and one-off rules by year, and holidayName adds substitute days and days
 * between holidays on top of it. Both extra rules look up neighbouring days through
 * nationalHolidayName, so one date may trigger several lookups. holidaysOfYear collects
 * holidayName for each day of a year.
 */
#include "calendar/Holidays.h"

#include <cmath>
#include <numbers>

namespace cashbook {

namespace {

double sinDegrees(double degrees)
{
    return std::sin(degrees * std::numbers::pi / 180.0);
}

// A chronological day number (2000-01-01 is 2451545) back to a date.
QDate dateOfDayNumber(double dayNumber)
{
    // Truncation drops the fraction of the day number before it is converted.
    return QDate::fromJulianDay(static_cast<qint64>(std::trunc(dayNumber)));
}

// The n-th weekday (1 Monday … 7 Sunday) of a month.
QDate nthWeekday(int year, int month, int weekday, int n)
{
    const QDate first(year, month, 1);
    // Counts days forward from the 1st to the wanted weekday: in January 2024 the 1st is a Monday,
    // so the offset is 0 and the second Monday is January 8.
    const int offset = (weekday - first.dayOfWeek() + 7) % 7;
    return first.addDays(offset + 7 * (n - 1));
}

bool isNthMonday(const QDate &date, int month, int n)
{
    return date.month() == month && date == nthWeekday(date.year(), month, Qt::Monday, n);
}

bool on(const QDate &date, int month, int day)
{
    return date.month() == month && date.day() == day;
}

struct OneOffDay
{
    int year;
    int month;
    int day;
    const char16_t *name;
};

// Days made holidays by a law of their own.
constexpr OneOffDay kOneOffDays[] = {
    {1959, 4, 10, u"皇太子明仁親王の結婚の儀"},
    {1989, 2, 24, u"昭和天皇の大喪の礼"},
    {1990, 11, 12, u"即位礼正殿の儀"},
    {1993, 6, 9, u"皇太子徳仁親王の結婚の儀"},
    {2019, 5, 1, u"天皇の即位の日"},
    {2019, 10, 22, u"即位礼正殿の儀の行われる日"},
};

// No date before kLawStart has any name; substitute days start at kSubstituteStart and days
// between holidays at kBetweenStart.
const QDate kLawStart(1948, 7, 20);
const QDate kSubstituteStart(1973, 4, 12);
const QDate kBetweenStart(1985, 12, 27);
// From this year on, the substitute rule and the between-holidays rule take their later forms
// below.
constexpr int kNextFreeDaySubstituteYear = 2007;

bool isNational(const QDate &date)
{
    return !nationalHolidayName(date).isEmpty();
}

// The substitute rule: until 2006 only the Monday after a Sunday holiday;
// from 2007 the first day after a Sunday holiday and its following
// holidays that is no holiday itself.
bool isSubstitute(const QDate &date)
{
    if (date < kSubstituteStart || isNational(date))
        return false;
    if (date.year() < kNextFreeDaySubstituteYear) {
        const QDate before = date.addDays(-1);
        return before.dayOfWeek() == Qt::Sunday && isNational(before);
    }
    // From 2007 the walk goes back through the unbroken run of national holidays before the date,
    // and a Sunday anywhere in it makes the date a substitute. Example: 2019-05-06 follows 5 May,
    // a Sunday holiday, so it is one.
    for (QDate d = date.addDays(-1); isNational(d); d = d.addDays(-1)) {
        if (d.dayOfWeek() == Qt::Sunday)
            return true;
    }
    return false;
}

bool isBetweenHolidays(const QDate &date)
{
    // Counts a day that lies between two national holidays and is not one itself; 2019-05-02 sits
    // between the one-off 1 May and 3 May.
    if (date < kBetweenStart || isNational(date))
        return false;
    if (!isNational(date.addDays(-1)) || !isNational(date.addDays(1)))
        return false;
    // Before 2007 a Sunday or a substitute day in that gap does not count.
    if (date.year() < kNextFreeDaySubstituteYear)
        return date.dayOfWeek() != Qt::Sunday && !isSubstitute(date);
    return true;
}

} // namespace

int vernalEquinoxDay(int year)
{
    const double b = year - 2000;
    const double n = 2451624.683 + 365.24229 * b + 0.0000001 * b * b
                     - (-0.00004871850323926001 * b
                        + 0.002 * (sinDegrees(321 - 30.37 * b) + sinDegrees(249 + 0.19 * b)
                                   + sinDegrees(202 - 132.57 * b) + sinDegrees(84 - 90.37 * b))
                        + 0.001 * sinDegrees(132 - 134.81 * b) + 0.005 * sinDegrees(239 - 19.34 * b));
    // Only the day of the month is returned; the caller compares it within March.
    return dateOfDayNumber(n).day();
}

int autumnalEquinoxDay(int year)
{
    const double b = year - 2000;
    const double n = 2451811.096 + 365.24206 * b + 0.0000001 * b * b
                     - (0.00004871850323926001 * b
                        + 0.002 * (sinDegrees(485 - 30.37 * b) + sinDegrees(249 + 0.19 * b)
                                   + sinDegrees(268.2 - 132.57 * b) + sinDegrees(309.2 - 90.37 * b))
                        + 0.001 * sinDegrees(244.6 - 134.81 * b) + 0.005 * sinDegrees(248.6 - 19.34 * b));
    // Same form as vernalEquinoxDay; the caller compares the result within September.
    return dateOfDayNumber(n).day();
}

QString nationalHolidayName(const QDate &date)
{
    if (!date.isValid() || date < kLawStart)
        return {};
    const int y = date.year();
    // One-off days are checked first, so they win over any month rule for the same day.
    for (const OneOffDay &d : kOneOffDays) {
        if (y == d.year && on(date, d.month, d.day))
            return QString::fromUtf16(d.name);
    }
    switch (date.month()) {
    case 1:
        if (date.day() == 1)
            return QStringLiteral("元日");
        if (y < 2000 ? date.day() == 15 : isNthMonday(date, 1, 2))
            return QStringLiteral("成人の日");
        break;
    case 2:
        if (y >= 1967 && date.day() == 11)
            return QStringLiteral("建国記念の日");
        if (y >= 2020 && date.day() == 23)
            return QStringLiteral("天皇誕生日");
        break;
    case 3:
        if (y >= 1949 && date.day() == vernalEquinoxDay(y))
            return QStringLiteral("春分の日");
        break;
    case 4:
        if (date.day() == 29) {
            if (y <= 1988)
                return QStringLiteral("天皇誕生日");
            return y <= 2006 ? QStringLiteral("みどりの日") : QStringLiteral("昭和の日");
        }
        break;
    case 5:
        if (date.day() == 3)
            return QStringLiteral("憲法記念日");
        if (y >= 2007 && date.day() == 4)
            return QStringLiteral("みどりの日");
        if (date.day() == 5)
            return QStringLiteral("こどもの日");
        break;
    case 7:
        // 2020 and 2021 return from inside these branches, so the regular July and August rules
        // never run for those years.
        if (y == 2020)
            return date.day() == 23 ? QStringLiteral("海の日")
                   : date.day() == 24 ? QStringLiteral("スポーツの日") : QString();
        if (y == 2021)
            return date.day() == 22 ? QStringLiteral("海の日")
                   : date.day() == 23 ? QStringLiteral("スポーツの日") : QString();
        if (y >= 1996 && (y <= 2002 ? date.day() == 20 : isNthMonday(date, 7, 3)))
            return QStringLiteral("海の日");
        break;
    case 8:
        if (y == 2020)
            return date.day() == 10 ? QStringLiteral("山の日") : QString();
        if (y == 2021)
            return date.day() == 8 ? QStringLiteral("山の日") : QString();
        if (y >= 2016 && date.day() == 11)
            return QStringLiteral("山の日");
        break;
    case 9:
        if (y >= 1966 && (y <= 2002 ? date.day() == 15 : isNthMonday(date, 9, 3)))
            return QStringLiteral("敬老の日");
        if (y >= 1948 && date.day() == autumnalEquinoxDay(y))
            return QStringLiteral("秋分の日");
        break;
    case 10:
        // There is no October holiday in 2020 and 2021 or before 1966, and from 2020 the same
        // holiday takes the newer name.
        if (y == 2020 || y == 2021 || y < 1966)
            break;
        if (y <= 1999 ? date.day() == 10 : isNthMonday(date, 10, 2))
            return y <= 2019 ? QStringLiteral("体育の日") : QStringLiteral("スポーツの日");
        break;
    case 11:
        if (date.day() == 3)
            return QStringLiteral("文化の日");
        if (date.day() == 23)
            return QStringLiteral("勤労感謝の日");
        break;
    case 12:
        if (y >= 1989 && y <= 2018 && date.day() == 23)
            return QStringLiteral("天皇誕生日");
        break;
    default:
        break;
    }
    return {};
}

QString holidayName(const QDate &date)
{
    // National names win; the substitute and between checks run only for other days, and each of
    // them also refuses national days itself.
    if (!date.isValid())
        return {};
    QString name = nationalHolidayName(date);
    if (!name.isEmpty())
        return name;
    if (isSubstitute(date))
        return kSubstituteHolidayName;
    if (isBetweenHolidays(date))
        return kBetweenHolidaysName;
    return {};
}

QList<Holiday> holidaysOfYear(int year)
{
    QList<Holiday> days;
    const QDate first(year, 1, 1);
    // An invalid first day, as for year 0, gives an empty list.
    if (!first.isValid())
        return days;
    // Steps one day at a time until the year changes, so a leap year gets 366 checks.
    for (QDate d = first; d.year() == year; d = d.addDays(1)) {
        const QString name = holidayName(d);
        if (!name.isEmpty())
            days.append({d, name});
    }
    return days;
}

} // namespace cashbook
