/*
 * Turns a QDate into what the month calendar shows and hands back: day-type bits from the weekday
 * and holidayName, the year label over the calendar, and the typed text and year code of a picked
 * day. Era years come from one helper that splits dates at jpToday.
 */
#include "calendar/CalendarPick.h"

#include "calendar/Holidays.h"

namespace cashbook {

namespace {

struct EraYear
{
    QString name;
    int year = 0;
};

// Dates before jpToday are 平成 years counted from kHeiseiBase; later ones take the era after it.
// Example: 2024-03-15 gives code 20240315, which is past the default 20190501, so 2024 − 2018
// gives 令和6.
EraYear eraYearOf(const QDate &date, const EraSettings &era)
{
    const int code = date.year() * 10000 + date.month() * 100 + date.day();
    if (code < era.jpToday)
        return {kHeiseiName, date.year() - kHeiseiBase};
    return {era.jpNengou == kHeiseiName ? kReiwaName : era.jpNengou, date.year() - era.newEraStartYear()};
}

} // namespace

int dayTypeOf(const QDate &date)
{
    int type = 0;
    if (date.dayOfWeek() == Qt::Sunday)
        type |= daytype::Sunday;
    else if (date.dayOfWeek() == Qt::Saturday)
        type |= daytype::Saturday;
    const QString name = holidayName(date);
    if (name == kSubstituteHolidayName)
        type |= daytype::Substitute;
    else if (!name.isEmpty())
        type |= daytype::Holiday;
    return type;
}

QString calendarYearLabel(const QDate &date, bool eraMode, const EraSettings &era)
{
    if (!eraMode)
        return QString::number(date.year()) + QStringLiteral("年");
    const EraYear e = eraYearOf(date, era);
    return e.name + QString::number(e.year) + QStringLiteral("年");
}

CalendarPick calendarPick(const QDate &date, bool eraMode, const EraSettings &era)
{
    const QString monthDay = date.toString(QStringLiteral("MMdd"));
    CalendarPick pick;
    pick.yearCode = date.toString(QStringLiteral("yyyyMMdd"));
    pick.typedText = eraMode ? twoDigits(eraYearOf(date, era).year) + monthDay : pick.yearCode;
    return pick;
}

QDate addMonthsKeepingDay(const QDate &date, int months)
{
    // QDate::addMonths already cuts the day to the new month's length.
    return date.addMonths(months);
}

} // namespace cashbook
