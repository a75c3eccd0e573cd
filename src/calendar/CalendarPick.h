#pragma once

#include "calendar/Era.h"

#include <QDate>
#include <QString>

namespace cashbook {

// How the month calendar marks a day: bits that add up.
namespace daytype {
inline constexpr int Sunday = 1;
inline constexpr int Saturday = 2;
inline constexpr int Holiday = 4;
inline constexpr int Substitute = 8;
} // namespace daytype

int dayTypeOf(const QDate &date);

// The year over the month calendar: "2024年", or in era mode the era name
// and era year ("令和6年", "平成31年"): dates before jpToday count in 平成.
QString calendarYearLabel(const QDate &date, bool eraMode, const EraSettings &era);

// A picked day as the date entry takes it: the typed form ("yyyymmdd", or
// in era mode "eemmdd" with the two-digit era year of calendarYearLabel)
// and the year code "yyyymmdd".
struct CalendarPick
{
    QString typedText;
    QString yearCode;
};
CalendarPick calendarPick(const QDate &date, bool eraMode, const EraSettings &era);

// The same day in the month `months` away, cut to that month's length.
QDate addMonthsKeepingDay(const QDate &date, int months);

} // namespace cashbook
