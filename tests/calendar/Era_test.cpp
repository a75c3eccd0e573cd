/*
 * Exercises the era helpers against the default EraSettings, whose new era starts in 2018, so that
 * 2024 is written as era year 06. It covers how the start year follows from jpToday, how
 * eight-digit year codes are read and sorted into the Heisei or Reiwa box, how today's date and
 * date templates are formatted in Western or era form, and when the year box and new-era message
 * change.
 */
#include "calendar/Era.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {
// Turns UTF-8 literals into QString so that every expectation compares QString with QString.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

TEST(Era, DerivedValuesAndYearCodes)
{
    EraSettings era;
    EXPECT_EQ(era.newEraStartYear(), 2018);
    era.jpToday = 0; // unreadable: counts as 2019
    EXPECT_EQ(era.newEraStartYear(), 2018);
    era.jpToday = 20310101;
    // The start year is one less than the year in jpToday: 20310101 gives 2030, as the default
    // 2019 gives 2018.
    EXPECT_EQ(era.newEraStartYear(), 2030);

    EXPECT_EQ(yearCodeNumber(u("20190430")), 20190430);
    EXPECT_EQ(yearCodeNumber(QString()), kUnreadableYearCode);
    EXPECT_EQ(yearCodeNumber(u("2019-4-30")), kUnreadableYearCode);
    // A value too large for an int is unreadable rather than wrapped.
    EXPECT_EQ(yearCodeNumber(u("999999999999999999999")), kUnreadableYearCode);
    EXPECT_EQ(eraBoxForYearCode(u("20190430"), EraSettings{}), EraBox::Heisei);
    EXPECT_EQ(eraBoxForYearCode(u("20190501"), EraSettings{}), EraBox::Reiwa);
    // An unreadable code lands in the Reiwa box, the same as a date after the boundary.
    EXPECT_EQ(eraBoxForYearCode(u("abc"), EraSettings{}), EraBox::Reiwa);
}

TEST(Era, TodayAndTemplates)
{
    const EraSettings era;
    const PickerDate day{2024, 3, 5};
    struct Case { bool nengou; bool cut2; const char *expected; };
    // The era form ignores cut2: 2024 minus the 2018 start is year 06 either way.
    const Case today[] = {{false, false, "2024.03.05"}, {false, true, "24.03.05"}, {true, false, "06.03.05"}, {true, true, "06.03.05"}};
    for (const Case &c : today)
        EXPECT_EQ(todayDateText(c.nengou, c.cut2, day, era), u(c.expected));

    struct TemplateCase { bool eraForm; bool twoDigit; bool fromPicker; const char *yearBox; const char *expected; };
    // With fromPicker the year comes from the picker day, so a "2023" box still yields 2024 or era
    // year 06.
    const TemplateCase templates[] = {
        {false, false, false, "2023", "2023.03.05"},
        {false, true, false, "2023", "23.03.05"},
        {true, false, false, "05", "05.03.05"},
        {false, false, true, "2023", "2024.03.05"},
        {true, false, true, "05", "06.03.05"},
        {false, true, true, "2023", "24.03.05"},
    };
    for (const TemplateCase &c : templates)
        EXPECT_EQ(dateTemplate(c.eraForm, c.twoDigit, c.fromPicker, u(c.yearBox), day, era), u(c.expected)) << c.expected;
}

TEST(Era, YearBoxStartAndChecks)
{
    const EraSettings era;
    EXPECT_EQ(yearBoxOnExit(u("5")), u("05"));
    EXPECT_EQ(yearBoxOnExit(u("2024")), u("2024"));
    EXPECT_EQ(initialYearBox(u("22"), false, 2024, era), u("22"));
    EXPECT_EQ(initialYearBox(QString(), false, 2024, era), u("2024"));
    // An empty box takes the given year, in era form 2024 becomes 06.
    EXPECT_EQ(initialYearBox(QString(), true, 2024, era), u("06"));
    EXPECT_EQ(brokenYearBoxFallback(false), u("2017"));
    EXPECT_EQ(brokenYearBoxFallback(true), u("29"));

    EraSettings heisei;
    heisei.jpNengou = kHeiseiName;
    // The message appears only while the era name is still Heisei and the day is on or after
    // 2019-05-01.
    EXPECT_TRUE(newEraStartedMessage(heisei, PickerDate{2019, 5, 1}).has_value());
    EXPECT_FALSE(newEraStartedMessage(heisei, PickerDate{2019, 4, 30}).has_value());
    EXPECT_FALSE(newEraStartedMessage(era, PickerDate{2024, 1, 1}).has_value());
}
