#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace cashbook {

// The public holidays of Japan under the holiday law as it stands now,
// with its earlier rules for the years they governed (the law of 1948 on).
struct Holiday
{
    QDate date;
    QString name;
};

inline const QString kSubstituteHolidayName = QStringLiteral("振替休日");
inline const QString kBetweenHolidaysName = QStringLiteral("国民の休日");

// The name of the national holiday proper on `date` (fixed days, Monday
// rules, the equinox days and the one-off days of ceremonies), empty when
// there is none. Substitute days and days between two holidays are not
// included: holidaysOfYear adds them.
QString nationalHolidayName(const QDate &date);

// Every holiday of the year in date order: the national holidays, the
// substitute holidays (from 1973-04-12: the Monday after a Sunday holiday;
// from 2007: the next day that is no holiday) and the days between two
// national holidays (from 1985-12-27; until 2006 not on a Sunday or a
// substitute day).
QList<Holiday> holidaysOfYear(int year);

// The holiday name of a date as holidaysOfYear gives it, empty for none.
QString holidayName(const QDate &date);

// Day of March of the vernal equinox day and day of September of the
// autumnal one, from the astronomical approximation in Japan's time.
int vernalEquinoxDay(int year);
int autumnalEquinoxDay(int year);

} // namespace cashbook
