/*
 * Checks the ledger's date-column functions: rebuilding year codes from date cells, the row range
 * and confirmation text for a rebuild, switching the date column between era and Western display,
 * and choosing the year box for a ledger. Every test builds a small LedgerTable with ledger(). Its
 * row 0 holds titles and its last row is marked as the grand total, and column() reads back only
 * the rows between them. Table-driven tests loop over Case arrays under SCOPED_TRACE, so a failure
 * names its case.
 */
#include "ledger/DateColumn.h"

#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace cashbook;

namespace {

// Turns a UTF-8 literal into a QString so Japanese titles and expected texts compare equal to
// table cells.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Built once from the default key list and shared by every test; the functions under test find the
// date and year-code columns through it.
const ColumnMap &columns()
{
    static const ColumnMap map(kDefaultKeyList.split(QLatin1Char(',')));
    return map;
}
// Column indexes the tests write dates and year codes into; they must agree with where columns()
// puts those columns, since the functions under test look them up there.
constexpr int kDate = 1;
constexpr int kCode = 9;

// Title row, the given rows (date, year code), and the grand total row.
LedgerTable ledger(const std::vector<std::pair<const char *, const char *>> &rows)
{
    // One title row, one row per given pair and the total row: three pairs make a five-row table
    // with the total at row 4.
    LedgerTable table(10, int(rows.size()) + 2);
    table.setCell(kDate, 0, u("年月日"));
    table.setCell(kCode, 0, u("西暦符号"));
    int r = 1;
    for (const auto &[date, code] : rows) {
        table.setCell(kDate, r, u(date));
        table.setCell(kCode, r, u(code));
        ++r;
    }
    // After the loop r equals rows.size() + 1, the last row, which gets the grand-total mark in
    // column 8.
    table.setCell(8, r, rowkind::NGK);
    return table;
}

QStringList column(const LedgerTable &table, int col)
{
    QStringList out;
    for (int r = 1; r < table.rowCount() - 1; ++r)
        out.append(table.cell(col, r));
    return out;
}

QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out.append(u(i));
    return out;
}

} // namespace

TEST(RebuildYearCodes, BuildsCodesFromDates)
{
    struct Case
    {
        const char *name;
        DateModes modes;
        YearEraBoxes boxes;
        std::vector<std::pair<const char *, const char *>> rows;
        QStringList codes;
    };
    // In the first case the year box gives 2023: 12.30 becomes 20231230, 01.05 falls before it and
    // moves to 2024, and 01.03 stays in 2024 although it falls before 01.05. Era years count from
    // the era's start, so Heisei 30 is 2018, Reiwa 1 is 2019 and a code of 20490430 reads as Reiwa
    // 31. Row 1's existing code picks the starting era: 20190401 keeps the ledger in Heisei while
    // the era box shows Reiwa, but 20490401 is no Heisei date and the era box decides.
    const Case cases[] = {
        {"month-day rows advance at new year, compared before the advance", {false, true}, {u("2023"), EraBox::Reiwa},
         {{"12.30", ""}, {"01.05", ""}, {"01.03", ""}},
         list({"20231230", "20240105", "20240103"})},
        {"an empty date clears its code", {false, true}, {u("2023"), EraBox::Reiwa},
         {{"03.01", "x"}, {"", "20230302"}, {"03.05", ""}},
         list({"20230301", "", "20230305"})},
        {"Western full dates", {false, false}, {u("1999"), EraBox::Reiwa},
         {{"2023.12.30", "1"}, {"2024.01.05", "2"}},
         list({"20231230", "20240105"})},
        {"era month-day in Heisei", {true, true}, {u("30"), EraBox::Heisei},
         {{"12.30", ""}, {"01.05", ""}},
         list({"20181230", "20190105"})},
        {"era month-day with an unreadable year box", {true, true}, {QString(), EraBox::Reiwa},
         {{"04.01", ""}},
         list({"20210401"})},
        {"Heisei full dates stay in Heisei until the era year wraps", {true, false}, {u("30"), EraBox::Heisei},
         {{"30.04.01", "20480401"}, {"31.04.30", "20490430"}, {"01.05.01", ""}, {"01.12.31", ""}},
         list({"20180401", "20190430", "20190501", "20191231"})},
        {"a ledger running into Reiwa keeps its Heisei rows while the era box shows Reiwa", {true, false},
         {u("01"), EraBox::Reiwa},
         {{"31.04.01", "20190401"}, {"31.04.30", "20490430"}, {"01.05.01", ""}, {"02.03.31", ""}},
         list({"20190401", "20190430", "20190501", "20200331"})},
        {"row 1 whose code is no Heisei date follows the era box", {true, false}, {u("01"), EraBox::Reiwa},
         {{"31.04.01", "20490401"}, {"01.05.01", ""}},
         list({"20490401", "20190501"})},
        {"Reiwa full dates", {true, false}, {u("02"), EraBox::Reiwa},
         {{"02.04.01", ""}, {"03.03.31", ""}},
         list({"20200401", "20210331"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LedgerTable table = ledger(c.rows);
        // The range runs through the total row, so the check below also proves that a row without
        // a date gets no code.
        const RowRange all{1, table.rowCount() - 1};
        EXPECT_TRUE(rebuildYearCodes(table, columns(), c.modes, c.boxes, EraSettings{}, all));
        EXPECT_EQ(column(table, kCode), c.codes);
        EXPECT_EQ(table.cell(kCode, table.rowCount() - 1), QString()); // grand total row has no date
        EXPECT_EQ(table.cell(kCode, 0), u("西暦符号"));
    }
}

TEST(RebuildYearCodes, OnlyTheGivenRows)
{
    // Only row 2 lies in the inclusive range {2, 2}; rows 1 and 3 keep their old codes, and 03.02
    // with year box 2024 becomes 20240302.
    LedgerTable table = ledger({{"03.01", "old1"}, {"03.02", "old2"}, {"03.03", "old3"}});
    EXPECT_TRUE(rebuildYearCodes(table, columns(), DateModes{false, true}, {u("2024"), EraBox::Reiwa}, EraSettings{}, {2, 2}));
    EXPECT_EQ(column(table, kCode), list({"old1", "20240302", "old3"}));
}

TEST(RebuildYearCodes, WesternMonthDayNeedsAYear)
{
    // A Western month-day date has no year to take from an empty box, so the call returns false
    // and the whole table must still equal the copy taken before it.
    LedgerTable table = ledger({{"03.01", "20240301"}});
    const LedgerTable before = table;
    EXPECT_FALSE(rebuildYearCodes(table, columns(), DateModes{false, true}, {QString(), EraBox::Reiwa}, EraSettings{}, {1, 2}));
    EXPECT_TRUE(table == before);
}

TEST(RebuildYearCodes, RangeAndConfirmation)
{
    // Differing bounds stay 3 to 7; when both equal the third argument, 5, the range runs to 19,
    // one below the fourth argument.
    EXPECT_EQ(rebuildRowRange(3, 7, 5, 20).first, 3);
    EXPECT_EQ(rebuildRowRange(3, 7, 5, 20).last, 7);
    EXPECT_EQ(rebuildRowRange(5, 5, 5, 20).first, 5);
    EXPECT_EQ(rebuildRowRange(5, 5, 5, 20).last, 19);

    const LedgerTable monthDay = ledger({{"03.01", ""}});
    const LedgerTable full = ledger({{"2024.03.01", ""}});
    const YearEraBoxes boxes{u("06"), EraBox::Reiwa};
    // Month-day dates put the year box before the row span, with the era name and a hint about the
    // era box in era mode; full dates need no year, so only the row span is given.
    EXPECT_EQ(rebuildConfirmationText(monthDay, columns(), DateModes{true, true}, boxes, {2, 9}),
              u("令和06 年で2～9行目までの西暦符号を作成します。\r　\r元号が間違っていたなら画面左上の「元号ボックス」で変更して下さい。"));
    EXPECT_EQ(rebuildConfirmationText(monthDay, columns(), DateModes{false, true}, {u("2024"), EraBox::Reiwa}, {1, 3}),
              u("2024 年で1～3行目までの西暦符号を作成します。"));
    EXPECT_EQ(rebuildConfirmationText(full, columns(), DateModes{false, false}, boxes, {1, 3}),
              u("1～3行目までの西暦符号を作成します。"));
}

TEST(ShowDateColumn, SwitchesCalendarsBothWays)
{
    const LedgerTable western = ledger({
        {"2019.04.30", "20190430"},
        {"2019.05.01", "20190501"},
        {"", "20240101"}, // blanked date stays blank
        {"2024.03.15", "20240315"},
    });
    LedgerTable table = western;
    // 2019.04.30 shows as Heisei 31.04.30, 2019.05.01 as Reiwa 01.05.01 and 2024.03.15 as
    // 06.03.15, while the blank date stays blank.
    showEraDates(table, columns(), DateModes{true, false}, EraSettings{});
    EXPECT_EQ(column(table, kDate), list({"31.04.30", "01.05.01", "", "06.03.15"}));
    EXPECT_EQ(table.cell(kDate, 0), u("年月日"));
    showWesternDates(table, columns(), DateModes{false, false});
    // Going back to Western dates must give the first table exactly, so the era display loses
    // nothing.
    EXPECT_TRUE(table == western);

    LedgerTable monthDay = western;
    // showDateColumn picks the display from the modes: month-day mode drops the year, and
    // switching back to full Western dates rebuilds the first table exactly.
    showDateColumn(monthDay, columns(), DateModes{true, true}, EraSettings{});
    EXPECT_EQ(column(monthDay, kDate), list({"04.30", "05.01", "", "03.15"}));
    showDateColumn(monthDay, columns(), DateModes{false, false}, EraSettings{});
    EXPECT_TRUE(monthDay == western);
}

TEST(YearBoxForLedger, FollowsRowOneAndTheLastYearCode)
{
    struct Case
    {
        const char *name;
        DateModes modes;
        YearEraBoxes current;
        std::vector<std::pair<const char *, const char *>> rows;
        const char *yearBox;
        EraBox eraBox;
    };
    // A box year in the other calendar is converted: Reiwa 06 becomes 2024 and 2018 becomes Heisei
    // 30. With an empty era box, a ledger from 20180401 to 20190331 shows Heisei 30, and one whose
    // last code is 20190601 shows Reiwa 01.
    const Case cases[] = {
        {"Western keeps a Western year", {false, false}, {u("2023"), EraBox::Reiwa}, {{"2024.01.01", "20240101"}}, "2023", EraBox::Reiwa},
        {"Western turns an era year into Western", {false, false}, {u("06"), EraBox::Reiwa}, {{"2024.01.01", "20240101"}}, "2024", EraBox::Reiwa},
        {"Western turns a Heisei year into Western", {false, false}, {u("30"), EraBox::Heisei}, {{"2018.01.01", "20180101"}}, "2018", EraBox::Heisei},
        {"Western empty box takes row 1", {false, false}, {QString(), EraBox::Reiwa}, {{"2022.01.01", "20220101"}}, "2022", EraBox::Reiwa},
        {"Western undated ledger shows this year", {false, false}, {u("2001"), EraBox::Reiwa}, {{"", ""}}, "2024", EraBox::Reiwa},
        {"era turns a Western year into era", {true, false}, {u("2024"), EraBox::Reiwa}, {{"06.01.01", "20240101"}}, "06", EraBox::Reiwa},
        {"era turns an old Western year into Heisei", {true, false}, {u("2018"), EraBox::Reiwa}, {{"30.01.01", "20180101"}}, "30", EraBox::Heisei},
        {"era empty box with a Heisei ledger", {true, false}, {QString(), EraBox::Reiwa}, {{"30.04.01", "20180401"}, {"31.03.31", "20190331"}}, "30", EraBox::Heisei},
        {"era empty box with a ledger into Reiwa", {true, false}, {QString(), EraBox::Heisei}, {{"31.04.01", "20190401"}, {"01.06.01", "20190601"}}, "01", EraBox::Reiwa},
        {"era undated ledger shows this era year", {true, false}, {u("30"), EraBox::Heisei}, {{"", ""}}, "06", EraBox::Reiwa},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LedgerTable table = ledger(c.rows);
        // An undated ledger falls back to the given PickerDate 2024-06-10, so it shows 2024 in
        // Western mode and Reiwa 06 in era mode.
        const YearBoxView view = yearBoxForLedger(table, columns(), c.modes, c.current, EraSettings{}, PickerDate{2024, 6, 10});
        EXPECT_EQ(view.boxes.yearBox, u(c.yearBox));
        EXPECT_EQ(view.boxes.eraBox, c.eraBox);
        // The year box takes two digits in era mode and four in Western mode, and the era box is
        // shown only in era mode.
        EXPECT_EQ(view.maxLength, c.modes.era ? 2 : 4);
        EXPECT_EQ(view.eraBoxVisible, c.modes.era);
    }
}
