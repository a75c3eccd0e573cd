/*
 * Checks the calendar helpers: the day-type flags of a date (weekend, holiday, substitute
 * holiday), the year label, typed text and year code of a picked date in Western and era mode, and
 * month steps that cut the day down to the target month's length.
 */
#include "calendar/CalendarPick.h"

#include <gtest/gtest.h>

using namespace cashbook;

TEST(CalendarPick, DayTypes)
{
    struct Case { QDate date; int type; };
    // Day types are bit flags, so a holiday falling on a weekend combines both flags with |.
    const Case cases[] = {
        {QDate(2000, 1, 1), daytype::Saturday | daytype::Holiday}, // 元日 on a Saturday
        {QDate(2000, 1, 8), daytype::Saturday},
        {QDate(2023, 1, 1), daytype::Sunday | daytype::Holiday},
        {QDate(2023, 1, 2), daytype::Substitute},
        {QDate(2023, 1, 16), 0},
        {QDate(2024, 3, 20), daytype::Holiday},
        {QDate(2026, 9, 22), daytype::Holiday}, // between 敬老の日 and 秋分の日
    };
    for (const Case &c : cases)
        EXPECT_EQ(dayTypeOf(c.date), c.type) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(CalendarPick, TypedTextAndYearCode)
{
    const EraSettings era; // 令和 from 2019-05-01
    struct Case { QDate date; bool eraMode; const char *label; const char *typed; };
    const Case cases[] = {
        {QDate(2024, 3, 5), false, "2024年", "20240305"},
        {QDate(2024, 3, 5), true, "令和6年", "060305"},
        {QDate(2019, 4, 30), true, "平成31年", "310430"},
        {QDate(2019, 5, 1), true, "令和1年", "010501"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(calendarYearLabel(c.date, c.eraMode, era), QString::fromUtf8(c.label));
        const CalendarPick pick = calendarPick(c.date, c.eraMode, era);
        EXPECT_EQ(pick.typedText, QString::fromUtf8(c.typed));
        // The year code is always the picked date as yyyyMMdd, whatever the mode.
        EXPECT_EQ(pick.yearCode, c.date.toString(QStringLiteral("yyyyMMdd")));
    }
}

TEST(CalendarPick, MonthMovesCutTheDay)
{
    // 31 January plus one month is cut to the last day of February: the 29th in 2024, the 28th in
    // 2023.
    EXPECT_EQ(addMonthsKeepingDay(QDate(2024, 1, 31), 1), QDate(2024, 2, 29));
    EXPECT_EQ(addMonthsKeepingDay(QDate(2023, 1, 31), 1), QDate(2023, 2, 28));
    EXPECT_EQ(addMonthsKeepingDay(QDate(2024, 1, 15), -1), QDate(2023, 12, 15));
}
