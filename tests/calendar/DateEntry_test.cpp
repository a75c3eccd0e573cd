/*
 * Table-driven tests of date entry. commitDateEntry and parseDateEntry turn the text typed into a
 * date cell into cell text, an eight-digit year code and updated year and era boxes, or refuse it
 * with a message. Whether that message is shown depends on the key that ended the entry. Further
 * tests cover buildYearCode's conversion by mode and era box, reading the date modes from page
 * flags, and the row-level enterDateCell, rebuildRowYearCode and commitCalendarPick, which write
 * one row's date and year-code cells.
 */
#include "calendar/DateEntry.h"
#include "ledger/DateColumn.h"

#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

enum Mode { W, E, WMD, EMD }; // Western / era, with or without month-day-only

// The picker date, in 2024 and the given month, supplies the month for day-only entries: 5 becomes
// 07.05 with the default month 7. Era settings keep their defaults.
DateContext context(Mode mode, int pickerMonth = 7)
{
    DateContext ctx;
    ctx.modes.era = mode == E || mode == EMD;
    ctx.modes.monthDayOnly = mode == WMD || mode == EMD;
    ctx.picker = PickerDate{2024, pickerMonth, 10};
    return ctx;
}

EraBox box(const char *name)
{
    return eraBoxFromText(QString::fromUtf8(name));
}

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// One entry case: the mode, the year and era boxes and the row's year code before entry, the typed
// text, and the expected outcome. An empty message means the entry must not be refused.
struct GrammarCase
{
    const char *name;
    Mode mode;
    const char *yearBox;
    const char *eraBox;
    const char *rowYearCode;
    const char *text;
    // Expected: cell text and year code, or the refusal message; the boxes after.
    const char *cell;
    const char *yearCode;
    const char *message;
    const char *yearBoxAfter;
    const char *eraBoxAfter;
};

// Picker month 07, settings 令和 with jpSeireki 2018 and jpToday 20190501.
const GrammarCase kGrammar[] = {
    // Western calendar
    {"day only takes picker month", W, "2024", "令和", "", "5", "2024.07.05", "20240705", "", "2024", "令和"},
    {"two-digit day", W, "2024", "令和", "", "15", "2024.07.15", "20240715", "", "2024", "令和"},
    {"month and day", W, "2024", "令和", "", "0315", "2024.03.15", "20240315", "", "2024", "令和"},
    {"six digits set the year box", W, "2020", "令和", "", "240315", "2024.03.15", "20240315", "", "2024", "令和"},
    {"six digits are 20yy", W, "2024", "令和", "", "990315", "2099.03.15", "20990315", "", "2099", "令和"},
    {"eight digits", W, "2020", "令和", "", "20240315", "2024.03.15", "20240315", "", "2024", "令和"},
    {"eight digits last century", W, "2024", "令和", "", "19991231", "1999.12.31", "19991231", "", "1999", "平成"},
    {"dotted full date nineteen hundreds", W, "2024", "令和", "20240101", "1999.12.31", "1999.12.31", "19991231", "", "1999", "平成"},
    {"dotted full date", W, "2020", "令和", "20231231", "2024.03.05", "2024.03.05", "20240305", "", "2024", "令和"},
    {"dotted short year keeps the row's year", W, "2020", "令和", "20230101", "24.03.15", "2023.03.15", "20230315", "", "2023", "令和"},
    {"leap day in a leap year", W, "2024", "令和", "", "0229", "2024.02.29", "20240229", "", "2024", "令和"},
    {"leap day in a common year", W, "2023", "令和", "", "0229", "", "", "年月日が間違っています。", "2023", "令和"},
    {"dotted invalid date", W, "2024", "令和", "20240210", "2024.02.30", "", "20240210", "年月日が間違っています。", "2024", "令和"},
    {"dotted without year code", W, "2024", "令和", "", "2024.02.30", "", "", "ドット無しの連続数字で入力して下さい。", "2024", "令和"},
    {"month 13", W, "2024", "令和", "", "1301", "", "", "年月日が間違っています。", "2024", "令和"},
    {"day 32", W, "2024", "令和", "", "32", "", "", "年月日が間違っています。", "2024", "令和"},
    {"letters", W, "2024", "令和", "", "ab", "", "", "年月日が間違っています。", "2024", "令和"},
    {"dotted letters", W, "2024", "令和", "20240101", "a.b", "", "20240101", "和暦処理で問題が発生しました。", "2024", "令和"},
    {"three digits", W, "2024", "令和", "", "123", "", "", "年月日の文字数は１文字、２文字、４文字、６文字のどれかです。", "2024", "令和"},
    {"five digits", W, "2024", "令和", "", "12345", "", "", "年月日の文字数は１文字、２文字、４文字、６文字のどれかです。", "2024", "令和"},
    {"nine digits", W, "2024", "令和", "", "202403150", "", "", "年月日の文字数は１文字、２文字、４文字、６文字のどれかです。", "2024", "令和"},
    {"blank keeps the year code", W, "2024", "令和", "20240210", "", "", "20240210", "", "2024", "令和"},
    {"zero is blank", W, "2024", "令和", "20240210", "0", "", "20240210", "", "2024", "令和"},
    {"double zero is blank", W, "2024", "令和", "", "00", "", "", "", "2024", "令和"},
    {"full-width blanks are blank", W, "2024", "令和", "", "　", "", "", "", "2024", "令和"},
    {"leading blanks are dropped", W, "2024", "令和", "", "　 0315", "2024.03.15", "20240315", "", "2024", "令和"},
    // Era calendar
    {"era six digits", E, "02", "令和", "", "060315", "06.03.15", "20240315", "", "06", "令和"},
    {"era month and day", E, "06", "令和", "", "0315", "06.03.15", "20240315", "", "06", "令和"},
    {"era day only", E, "06", "令和", "", "5", "06.07.05", "20240705", "", "06", "令和"},
    {"era Heisei year box", E, "30", "平成", "", "0315", "30.03.15", "20180315", "", "30", "平成"},
    {"era seven digits", E, "06", "令和", "", "0603150", "", "", "年月日の文字数は１文字、２文字、４文字、６文字のどれかです。", "06", "令和"},
    {"era eight digits", E, "06", "令和", "", "20240315", "", "", "年月日の文字数は１文字、２文字、４文字、６文字のどれかです。", "06", "令和"},
    {"era five digits", E, "06", "令和", "", "06031", "", "", "年月日の文字数は１文字、２文字、４文字、６文字のどれかです。", "06", "令和"},
    {"Heisei 28 leap day is checked as 2016", E, "06", "平成", "", "280229", "28.02.29", "20160229", "", "28", "平成"},
    {"Heisei 30 leap day does not exist", E, "06", "平成", "", "300229", "", "", "年月日が間違っています。", "06", "平成"},
    {"Reiwa 28 leap day is checked as 2046", E, "06", "令和", "", "280229", "", "", "年月日が間違っています。", "06", "令和"},
    {"last Heisei day", E, "31", "平成", "", "310430", "31.04.30", "20190430", "", "31", "平成"},
    {"first Reiwa day", E, "31", "令和", "", "010501", "01.05.01", "20190501", "", "01", "令和"},
    {"stored date on the new era moves both boxes", E, "31", "平成", "", "0501", "31.05.01", "20190501", "", "01", "令和"},
    {"stored date before the new era moves both boxes", E, "01", "令和", "", "0401", "01.04.01", "20190401", "", "31", "平成"},
    {"dotted era edit takes era from the year code", E, "05", "令和", "20190430", "31.04.30", "31.04.30", "20190430", "", "31", "平成"},
    {"dotted era edit in the new era", E, "30", "平成", "20190501", "01.05.01", "01.05.01", "20190501", "", "01", "令和"},
    {"refused dotted edit leaves both boxes", E, "05", "令和", "20190430", "31.02.30", "", "20190430", "年月日が間違っています。", "05", "令和"},
    {"dotted era edit with a broken year code", E, "05", "令和", "abcd1234", "06.03.15", "", "abcd1234", "和暦処理で問題が発生しました。", "05", "令和"},
    // Month-day-only mode
    {"month-day Western", WMD, "2024", "令和", "", "0315", "03.15", "20240315", "", "2024", "令和"},
    {"month-day Western six digits", WMD, "2020", "令和", "", "230315", "03.15", "20230315", "", "2023", "令和"},
    {"month-day era day only", EMD, "06", "令和", "", "5", "07.05", "20240705", "", "06", "令和"},
    {"month-day era leap day checks the stored year", EMD, "28", "平成", "", "0229", "02.29", "20160229", "", "28", "平成"},
    {"month-day dotted edit", WMD, "2020", "令和", "20230110", "01.12", "01.12", "20230112", "", "2023", "令和"},
};

} // namespace

TEST(DateEntryGrammar, CommitsOrRefusesEachEntry)
{
    // Each case is committed with Enter. Cell text, year code and both boxes are checked for
    // refusals too, so a refused entry must also leave the cell empty and the boxes as they were.
    // Example: year box 2020 and 240315 give 2024.03.15, code 20240315 and year box 2024.
    for (const GrammarCase &c : kGrammar) {
        SCOPED_TRACE(c.name);
        const YearEraBoxes before{u(c.yearBox), box(c.eraBox)};
        const DateCommit got = commitDateEntry(u(c.text), u(c.rowYearCode), before, context(c.mode), datekey::Enter);
        const QString message = u(c.message);
        if (!message.isEmpty()) {
            EXPECT_EQ(got.status, DateStatus::Refused);
            EXPECT_EQ(got.message, message);
            // Every refusal made with Enter must be shown.
            EXPECT_TRUE(got.showMessage);
        } else {
            EXPECT_NE(got.status, DateStatus::Refused) << got.message.toStdString();
        }
        EXPECT_EQ(got.cellText, u(c.cell));
        EXPECT_EQ(got.yearCode, u(c.yearCode));
        EXPECT_EQ(got.boxes.yearBox, u(c.yearBoxAfter));
        EXPECT_EQ(eraBoxText(got.boxes.eraBox), u(c.eraBoxAfter));
    }
}

TEST(DateEntryGrammar, KeysDecideWhichMessagesAreShown)
{
    struct Case { int key; const char *text; const char *rowYearCode; bool shown; };
    // Every case is refused; the key decides only whether the message is shown. Quiet hides the
    // length and dot messages but not an invalid date, Left and Right hide an invalid date but not
    // the length message, and the era-processing message shows under any key.
    const Case cases[] = {
        {datekey::Quiet, "123", "", false},          // length message suppressed
        {datekey::Quiet, "1.2", "", false},          // dot message suppressed
        {datekey::Quiet, "1301", "", true},          // invalid date still shown
        {datekey::Left, "1301", "", false},
        {datekey::Right, "1301", "", false},
        {datekey::Left, "123", "", true},
        {datekey::Quiet, "a.b", "20240101", true},   // era processing always shown
    };
    const YearEraBoxes boxes{u("2024"), EraBox::Reiwa};
    for (const Case &c : cases) {
        const DateParse got = parseDateEntry(u(c.text), u(c.rowYearCode), boxes, context(W), c.key);
        EXPECT_EQ(got.status, DateStatus::Refused) << c.text;
        // A refused parse reports "0" as its entry year.
        EXPECT_EQ(got.entryYear, u("0")) << c.text;
        EXPECT_EQ(got.showMessage, c.shown) << c.text << " key " << c.key;
    }
}

TEST(DateEntryGrammar, BlankLeavesDsgYearUnset)
{
    // 00 counts as a blank entry: no entry year and no message.
    const DateParse got = parseDateEntry(u("00"), QString(), YearEraBoxes{u("2024"), EraBox::Reiwa}, context(W), datekey::Enter);
    EXPECT_EQ(got.status, DateStatus::Blank);
    EXPECT_TRUE(got.entryYear.isEmpty());
    EXPECT_TRUE(got.message.isEmpty());
}

TEST(DateEntryGrammar, ValidatesWithTheEraBaseThatWillBeStored)
{
    // With a year code the era box is empty, and the conversion falls back to
    // jpSeireki; the check must follow the same base.
    DateContext ctx = context(E);
    // Era year 01 is counted from this base: 2015 + 1 = 2016, which has 29 February.
    ctx.era.jpSeireki = 2015; // era year 01 -> 2016, a leap year
    const DateCommit empty = commitDateEntry(u("010229"), QString(), YearEraBoxes{u("01"), EraBox::Empty}, ctx, datekey::Enter);
    EXPECT_EQ(empty.status, DateStatus::Accepted);
    EXPECT_EQ(empty.yearCode, u("20160229"));
    const DateCommit reiwa = commitDateEntry(u("010229"), QString(), YearEraBoxes{u("01"), EraBox::Reiwa}, ctx, datekey::Enter);
    // With the 令和 box the same text is checked against 2019 and refused.
    EXPECT_EQ(reiwa.status, DateStatus::Refused); // 2019 is no leap year
}

TEST(MakeSeirekiCode, ConvertsByModeAndEraBox)
{
    EraSettings era;
    // Under these settings 令和 06 gives 2024, 平成 06 gives 1994 (1988 + 6) and an empty box gives
    // 2023 (2017 + 6).
    era.jpSeireki = 2017; // differs from newEraStartYear (2018) so each base shows
    struct Case { bool eraMode; const char *cell; const char *entryYear; EraBox box; const char *code; };
    const Case cases[] = {
        {false, "2024.03.15", "0", EraBox::Reiwa, "20240315"},
        {false, "03.15", "2024", EraBox::Reiwa, "20240315"},
        {true, "06.03.15", "0", EraBox::Reiwa, "20240315"},
        {true, "06.03.15", "0", EraBox::Heisei, "19940315"},
        {true, "06.03.15", "0", EraBox::Empty, "20230315"},
        {true, "03.15", "30", EraBox::Heisei, "20180315"},
        {true, "3.15", "30", EraBox::Heisei, nullptr},   // shorter than five
        {true, "ab.03.15", "0", EraBox::Reiwa, nullptr}, // no era year
        {false, "03.15", "24", EraBox::Reiwa, nullptr},  // not eight digits
        {false, "", "2024", EraBox::Reiwa, nullptr},
    };
    for (const Case &c : cases) {
        // Returns an empty optional when the cell cannot be turned into a year code.
        const auto got = buildYearCode(u(c.cell), u(c.entryYear), DateModes{c.eraMode, false}, c.box, era);
        if (c.code)
            EXPECT_EQ(got.value_or(u("<none>")), u(c.code)) << c.cell;
        else
            EXPECT_FALSE(got.has_value()) << c.cell;
    }
}

TEST(DateModes, ReadsPageFlagsOneAndSixteen)
{
    // Flag 1 (the first character) selects era mode and flag 16 (the last) month-day-only mode.
    EXPECT_FALSE(DateModes::fromPageFlags(u("0000000000000000")).era);
    EXPECT_TRUE(DateModes::fromPageFlags(u("1000000000000000")).era);
    EXPECT_TRUE(DateModes::fromPageFlags(u("0000000000000001")).monthDayOnly);
    // A string too short to hold flag 16 leaves month-day-only off.
    EXPECT_FALSE(DateModes::fromPageFlags(u("1")).monthDayOnly);
}

namespace {

LedgerTable ledgerWithRow(const QString &date, const QString &code)
{
    // Ten columns and three rows: row 0 holds headings, row 1 the date and year code. The tests
    // read these back at columns 1 and 9 after the row functions find them through the ColumnMap.
    LedgerTable table(10, 3);
    table.setCell(1, 0, u("年月日"));
    table.setCell(9, 0, u("西暦符号"));
    table.setCell(1, 1, date);
    table.setCell(9, 1, code);
    return table;
}

} // namespace

TEST(EnterYmdCell, WritesDateAndYearCodeAndBoxes)
{
    const ColumnMap columns(kDefaultKeyList.split(QLatin1Char(',')));
    LedgerTable table = ledgerWithRow(u("060315"), QString());
    YearEraBoxes boxes{u("05"), EraBox::Heisei};
    // The raw text 060315 is parsed in era mode with the 平成 box; the cell is rewritten dotted and
    // the year box follows the entry to 06.
    const DateCommit got = enterDateCell(table, columns, 1, boxes, context(E), datekey::Enter);
    EXPECT_EQ(got.status, DateStatus::Accepted);
    EXPECT_EQ(table.cell(1, 1), u("06.03.15"));
    // The era box said 平成 while parsing: 1988 + 6.
    EXPECT_EQ(table.cell(9, 1), u("19940315"));
    EXPECT_EQ(boxes, (YearEraBoxes{u("06"), EraBox::Heisei}));
}

TEST(EnterYmdCell, RefusalEmptiesTheCellOnly)
{
    const ColumnMap columns(kDefaultKeyList.split(QLatin1Char(',')));
    LedgerTable table = ledgerWithRow(u("31.02.30"), u("20190430"));
    YearEraBoxes boxes{u("05"), EraBox::Reiwa};
    const DateCommit got = enterDateCell(table, columns, 1, boxes, context(E), datekey::Enter);
    EXPECT_EQ(got.status, DateStatus::Refused);
    // A refusal empties the date cell only; the year code and both boxes are left as they were.
    EXPECT_EQ(table.cell(1, 1), QString());
    EXPECT_EQ(table.cell(9, 1), u("20190430"));
    EXPECT_EQ(boxes, (YearEraBoxes{u("05"), EraBox::Reiwa}));
}

TEST(EnterYmdCell, MakeSeirekiCellFailsOnShortDate)
{
    const ColumnMap columns(kDefaultKeyList.split(QLatin1Char(',')));
    LedgerTable table = ledgerWithRow(u("3.15"), u("20240101"));
    // A date shorter than five characters gives no year code, and the old code 20240101 stays.
    EXPECT_FALSE(rebuildRowYearCode(table, columns, 1, u("2024"), DateModes{}, EraBox::Reiwa, EraSettings{}));
    EXPECT_EQ(table.cell(9, 1), u("20240101"));
    table.setCell(1, 1, u("03.15"));
    // The five-character 03.15 with entry year 2024 gives 20240315.
    EXPECT_TRUE(rebuildRowYearCode(table, columns, 1, u("2024"), DateModes{}, EraBox::Reiwa, EraSettings{}));
    EXPECT_EQ(table.cell(9, 1), u("20240315"));
}

TEST(CalendarPick, StoresThePickedDateInItsOwnEra)
{
    const ColumnMap columns(kDefaultKeyList.split(QLatin1Char(',')));
    struct Case { Mode mode; const char *pickedText; const char *pickedYearCode; const char *cell; const char *yearBox; const char *eraBox; };
    // A picked date is stored in the era of its own year code, whatever the era box showed; even
    // in Western mode the era box follows, to 平成 for 1999.
    const Case cases[] = {
        // 平成28.02.29 picked while the era box shows 令和 (2046 has no leap day).
        {E, "280229", "20160229", "28.02.29", "28", "平成"},
        {E, "060315", "20240315", "06.03.15", "06", "令和"},
        {EMD, "060315", "20240315", "03.15", "06", "令和"},
        {W, "19991231", "19991231", "1999.12.31", "1999", "平成"},
    };
    for (const Case &c : cases) {
        LedgerTable table = ledgerWithRow(QString(), QString());
        YearEraBoxes boxes{u("05"), EraBox::Reiwa};
        // Every pick starts from the boxes 05 and 令和 on an empty row.
        const DateCommit got = commitCalendarPick(table, columns, 1, u(c.pickedText), u(c.pickedYearCode), boxes, context(c.mode));
        EXPECT_EQ(got.status, DateStatus::Accepted) << c.pickedText;
        EXPECT_EQ(table.cell(1, 1), u(c.cell)) << c.pickedText;
        EXPECT_EQ(table.cell(9, 1), u(c.pickedYearCode)) << c.pickedText;
        EXPECT_EQ(boxes.yearBox, u(c.yearBox)) << c.pickedText;
        EXPECT_EQ(eraBoxText(boxes.eraBox), u(c.eraBox)) << c.pickedText;
    }
}
