/*
 * Checks the national holiday calendar against known years and against the command-line tool. It
 * compares whole years in the years when the law changed, single dates around each rule change,
 * every substitute day and between-holidays day from 1990 to 2030, both equinox days, and the
 * holiday count per year. holidaysOfYear supplies the lists, holidayName gives one date's name,
 * and an empty name means the day is no holiday. The last test runs the built command-line program
 * and reads its tab-separated output.
 */
#include "calendar/Holidays.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Formats each holiday as "ISO date, space, name" in the order holidaysOfYear returns, so a whole
// year compares as one string list.
QStringList yearLines(int year)
{
    QStringList lines;
    for (const Holiday &h : holidaysOfYear(year))
        lines << h.date.toString(Qt::ISODate) + QLatin1Char(' ') + h.name;
    return lines;
}

QStringList expected(std::initializer_list<const char *> items)
{
    QStringList lines;
    for (const char *item : items)
        lines << QString::fromUtf8(item);
    return lines;
}

// Keeps the dates whose name matches exactly, in list order, so the comparison also catches extra
// or misordered days.
QList<QDate> datesNamed(int year, const QString &name)
{
    QList<QDate> dates;
    for (const Holiday &h : holidaysOfYear(year)) {
        if (h.name == name)
            dates << h.date;
    }
    return dates;
}

} // namespace

// Whole years where the law changed, as the Cabinet Office's list has them.
TEST(Holidays, YearsOfRuleChanges)
{
    // In 2018 the Emperor's Birthday is still on December 23, while the 2019 list below has no
    // such day at all.
    EXPECT_EQ(yearLines(2018).filter(QStringLiteral("天皇誕生日")), expected({"2018-12-23 天皇誕生日"}));
    // In 2019 the enthronement day on 05-01 makes 04-30 and 05-02 days between two holidays, and
    // 10-22 appears once as a one-off holiday.
    EXPECT_EQ(yearLines(2019), expected({
        "2019-01-01 元日", "2019-01-14 成人の日", "2019-02-11 建国記念の日", "2019-03-21 春分の日",
        "2019-04-29 昭和の日", "2019-04-30 国民の休日", "2019-05-01 天皇の即位の日", "2019-05-02 国民の休日",
        "2019-05-03 憲法記念日", "2019-05-04 みどりの日", "2019-05-05 こどもの日", "2019-05-06 振替休日",
        "2019-07-15 海の日", "2019-08-11 山の日", "2019-08-12 振替休日", "2019-09-16 敬老の日",
        "2019-09-23 秋分の日", "2019-10-14 体育の日", "2019-10-22 即位礼正殿の儀の行われる日",
        "2019-11-03 文化の日", "2019-11-04 振替休日", "2019-11-23 勤労感謝の日"}));
    // For 2020 the Marine Day, Sports Day and Mountain Day moved to 07-23, 07-24 and 08-10.
    EXPECT_EQ(yearLines(2020), expected({
        "2020-01-01 元日", "2020-01-13 成人の日", "2020-02-11 建国記念の日", "2020-02-23 天皇誕生日",
        "2020-02-24 振替休日", "2020-03-20 春分の日", "2020-04-29 昭和の日", "2020-05-03 憲法記念日",
        "2020-05-04 みどりの日", "2020-05-05 こどもの日", "2020-05-06 振替休日", "2020-07-23 海の日",
        "2020-07-24 スポーツの日", "2020-08-10 山の日", "2020-09-21 敬老の日", "2020-09-22 秋分の日",
        "2020-11-03 文化の日", "2020-11-23 勤労感謝の日"}));
    // In 2021 Mountain Day falls on Sunday 08-08, so 08-09 becomes its substitute.
    EXPECT_EQ(yearLines(2021), expected({
        "2021-01-01 元日", "2021-01-11 成人の日", "2021-02-11 建国記念の日", "2021-02-23 天皇誕生日",
        "2021-03-20 春分の日", "2021-04-29 昭和の日", "2021-05-03 憲法記念日", "2021-05-04 みどりの日",
        "2021-05-05 こどもの日", "2021-07-22 海の日", "2021-07-23 スポーツの日", "2021-08-08 山の日",
        "2021-08-09 振替休日", "2021-09-20 敬老の日", "2021-09-23 秋分の日", "2021-11-03 文化の日",
        "2021-11-23 勤労感謝の日"}));
    // From 2022 Sports Day is back in October, on the second Monday.
    EXPECT_EQ(yearLines(2022).filter(QStringLiteral("スポーツの日")), expected({"2022-10-10 スポーツの日"}));
}

TEST(Holidays, SingleRuleChanges)
{
    struct Case { QDate date; const char *name; };
    // An empty name means no holiday. The cases cover Coming of Age Day and Health-Sports Day
    // moving to Mondays in 2000, Marine Day starting in 1996 and moving to a Monday in 2003, and
    // Respect for the Aged Day moving to a Monday in 2004. They also cover the 2007 switch of
    // 04-29 to Shōwa Day and of 05-04 to Greenery Day, and the one-off days of 1990 and 1993.
    const Case cases[] = {
        {QDate(1999, 1, 15), "成人の日"}, {QDate(2000, 1, 15), ""}, {QDate(2000, 1, 10), "成人の日"},
        {QDate(1999, 10, 10), "体育の日"}, {QDate(2000, 10, 10), ""}, {QDate(2000, 10, 9), "体育の日"},
        {QDate(1995, 7, 20), ""}, {QDate(1996, 7, 20), "海の日"}, {QDate(2002, 7, 20), "海の日"},
        {QDate(2003, 7, 21), "海の日"}, {QDate(2003, 7, 20), ""}, {QDate(2005, 7, 18), "海の日"},
        {QDate(2002, 9, 15), "敬老の日"}, {QDate(2003, 9, 15), "敬老の日"}, {QDate(2004, 9, 15), ""},
        {QDate(2004, 9, 20), "敬老の日"},
        {QDate(2015, 8, 11), ""}, {QDate(2016, 8, 11), "山の日"}, {QDate(2020, 8, 11), ""},
        {QDate(2021, 8, 10), ""}, {QDate(2022, 8, 11), "山の日"},
        {QDate(2019, 12, 23), ""}, {QDate(2019, 2, 23), ""}, {QDate(2020, 12, 23), ""},
        {QDate(1990, 4, 29), "みどりの日"}, {QDate(2006, 4, 29), "みどりの日"}, {QDate(2007, 4, 29), "昭和の日"},
        {QDate(2006, 5, 4), "国民の休日"}, {QDate(2007, 5, 4), "みどりの日"},
        {QDate(2020, 10, 12), ""}, {QDate(2021, 10, 11), ""}, {QDate(2019, 10, 14), "体育の日"},
        {QDate(1990, 11, 12), "即位礼正殿の儀"}, {QDate(1993, 6, 9), "皇太子徳仁親王の結婚の儀"},
        {QDate(2023, 1, 16), ""}, {QDate(2023, 1, 9), "成人の日"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(holidayName(c.date), QString::fromUtf8(c.name)) << c.date.toString(Qt::ISODate).toStdString();
}

// Every substitute holiday and every day between two holidays, 1990–2030.
TEST(Holidays, SubstituteAndBetweenDays1990To2030)
{
    // Each year lists its substitute days and its between-holidays days as month-day strings, in
    // date order.
    struct Year { int year; std::initializer_list<const char *> substitutes; std::initializer_list<const char *> between; };
    const Year years[] = {
        {1990, {"02-12", "04-30", "09-24", "12-24"}, {"05-04"}},
        {1991, {"05-06", "09-16", "11-04"}, {"05-04"}},
        {1992, {"05-04"}, {}},
        {1993, {"10-11"}, {"05-04"}},
        {1994, {}, {"05-04"}},
        {1995, {"01-02", "01-16"}, {"05-04"}},
        {1996, {"02-12", "05-06", "09-16", "11-04"}, {"05-04"}},
        {1997, {"07-21", "11-24"}, {}},
        {1998, {"05-04"}, {}},
        {1999, {"03-22", "10-11"}, {"05-04"}},
        {2000, {}, {"05-04"}},
        {2001, {"02-12", "04-30", "09-24", "12-24"}, {"05-04"}},
        {2002, {"05-06", "09-16", "11-04"}, {"05-04"}},
        {2003, {"11-24"}, {}},
        {2004, {}, {"05-04"}},
        {2005, {"03-21"}, {"05-04"}},
        {2006, {"01-02"}, {"05-04"}},
        {2007, {"02-12", "04-30", "09-24", "12-24"}, {}},
        {2008, {"05-06", "11-24"}, {}},
        {2009, {"05-06"}, {"09-22"}},
        {2010, {"03-22"}, {}},
        {2011, {}, {}},
        {2012, {"01-02", "04-30", "12-24"}, {}},
        {2013, {"05-06", "11-04"}, {}},
        {2014, {"05-06", "11-24"}, {}},
        {2015, {"05-06"}, {"09-22"}},
        {2016, {"03-21"}, {}},
        {2017, {"01-02"}, {}},
        {2018, {"02-12", "04-30", "09-24", "12-24"}, {}},
        {2019, {"05-06", "08-12", "11-04"}, {"04-30", "05-02"}},
        {2020, {"02-24", "05-06"}, {}},
        {2021, {"08-09"}, {}},
        {2022, {}, {}},
        {2023, {"01-02"}, {}},
        {2024, {"02-12", "05-06", "08-12", "09-23", "11-04"}, {}},
        {2025, {"02-24", "05-06", "11-24"}, {}},
        {2026, {"05-06"}, {"09-22"}},
        {2027, {"03-22"}, {}},
        {2028, {}, {}},
        {2029, {"02-12", "04-30", "09-24"}, {}},
        {2030, {"05-06", "08-12", "11-04"}, {}},
    };
    // Guards the table so that no year from 1990 to 2030 is left out or counted twice.
    ASSERT_EQ(std::size(years), 41u);
    for (const Year &y : years) {
        QList<QDate> substitutes;
        for (const char *md : y.substitutes)
            substitutes << QDate::fromString(QString::number(y.year) + QLatin1Char('-') + QLatin1String(md), Qt::ISODate);
        QList<QDate> between;
        for (const char *md : y.between)
            between << QDate::fromString(QString::number(y.year) + QLatin1Char('-') + QLatin1String(md), Qt::ISODate);
        EXPECT_EQ(datesNamed(y.year, kSubstituteHolidayName), substitutes) << y.year;
        // An empty list means the year has no day with that name, not that the check is skipped.
        EXPECT_EQ(datesNamed(y.year, kBetweenHolidaysName), between) << y.year;
    }
}

// Index i holds the year 1990 + i. Each array has 41 entries, one for every year up to 2030.
TEST(Holidays, EquinoxDays1990To2030)
{
    // Day of March and of September, year by year from 1990.
    const int vernal[] = {21, 21, 20, 20, 21, 21, 20, 20, 21, 21, 20, 20, 21, 21, 20, 20, 21, 21, 20, 20, 21,
                          21, 20, 20, 21, 21, 20, 20, 21, 21, 20, 20, 21, 21, 20, 20, 20, 21, 20, 20, 20};
    const int autumnal[] = {23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
                            23, 22, 23, 23, 23, 22, 23, 23, 23, 22, 23, 23, 23, 22, 23, 23, 23, 22, 23, 23};
    for (int i = 0; i < 41; ++i) {
        const int year = 1990 + i;
        EXPECT_EQ(vernalEquinoxDay(year), vernal[i]) << year;
        EXPECT_EQ(autumnalEquinoxDay(year), autumnal[i]) << year;
        // Also ties holidayName to the equinox functions, so that both agree on the same day.
        EXPECT_EQ(holidayName(QDate(year, 3, vernal[i])), QStringLiteral("春分の日")) << year;
        EXPECT_EQ(holidayName(QDate(year, 9, autumnal[i])), QStringLiteral("秋分の日")) << year;
    }
}

TEST(Holidays, YearCounts)
{
    // 16 national holidays a year since 2016 (15 before 山の日), plus the
    // substitute and between days counted above.
    EXPECT_EQ(holidaysOfYear(2015).size(), 15 + 1 + 1);
    // 2024 has five substitute days in the table and no between day, giving 21. Likewise 2030 has
    // three.
    EXPECT_EQ(holidaysOfYear(2024).size(), 16 + 5);
    EXPECT_EQ(holidaysOfYear(2030).size(), 16 + 3);
    // A year outside the supported range gives an empty list rather than applying today's rules.
    EXPECT_TRUE(holidaysOfYear(1900).isEmpty());
}

TEST(Holidays, CommandLinePrintsTheYear)
{
    QProcess process;
    // CASHBOOK_CLI_PATH is set by the build and points to the command-line program.
    process.start(QStringLiteral(CASHBOOK_CLI_PATH), {QStringLiteral("holidays"), QStringLiteral("2021")});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The 17 holidays of 2021, plus one empty element after the final newline.
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines.first(), QStringLiteral("2021-01-01\t元日"));
    EXPECT_EQ(lines.at(12), QStringLiteral("2021-08-09\t振替休日"));
    EXPECT_EQ(lines.at(16), QStringLiteral("2021-11-23\t勤労感謝の日"));
    EXPECT_TRUE(lines.last().isEmpty());

    // A year that is not a number makes the program exit with code 1.
    process.start(QStringLiteral(CASHBOOK_CLI_PATH), {QStringLiteral("holidays"), QStringLiteral("twenty")});
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 1);
}
