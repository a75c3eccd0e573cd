/*
 * Drives CellEditor through strings of keys. play() maps each character to an editing call, counts
 * refused keys, and reads back the cell text, the shown text and the modified flag. The table test
 * compares cell, shown text and refusals for number and text formats. Separate tests cover the
 * modified flag, cell cancel, capacity and swallowed control input.
 */
#include "ledger/CellEditor.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Control codes of the little key language of the cases below.
constexpr char16_t kEnter = u'\r';
// The movement and insert codes sit below any printable character, so a case string can mix them
// with typed text; "\x7f" in a case means delete.
constexpr char16_t kBack = u'\b';
constexpr char16_t kDel = 0x7F;
constexpr char16_t kLeft = 0x01;
constexpr char16_t kRight = 0x02;
constexpr char16_t kShiftLeft = 0x03;
constexpr char16_t kShiftRight = 0x04;
constexpr char16_t kIns = 0x05;

// cell is what would be stored and show is what is displayed; they differ when a typed zero is
// hidden in the cell but shown while editing.
struct Played
{
    QString cell;
    QString show;
    int refused = 0;
    bool modified = false;
};

// toggleInsertMode() returns no outcome, so the insert key is never counted. Every other character
// goes through its matching call, and only a Refused outcome raises the count.
Played play(CellEditor &e, const QString &keys)
{
    Played r;
    for (QChar k : keys) {
        CellEditor::Outcome res = CellEditor::Outcome::Unchanged;
        switch (k.unicode()) {
        case kEnter: res = e.complete(); break;
        case kBack: res = e.deleteLeftChar(); break;
        case kDel: res = e.deleteRightChar(); break;
        case kLeft: res = e.moveLeft(false); break;
        case kRight: res = e.moveRight(false); break;
        case kShiftLeft: res = e.moveLeft(true); break;
        case kShiftRight: res = e.moveRight(true); break;
        case kIns: e.toggleInsertMode(); break;
        default: res = e.typeChar(k); break;
        }
        if (res == CellEditor::Outcome::Refused)
            ++r.refused;
    }
    r.cell = e.cellText();
    r.show = e.shownText();
    r.modified = e.isModified();
    return r;
}

// Comma separators are always on. decimals sets the places that enter completes, capacity limits
// integer digits (capacity 3 with two places turns 1234.56 into 123.56), and showZero keeps a
// typed 0 in the cell.
ColumnFormat number(int decimals, bool minus = true, int capacity = 0, bool showZero = false)
{
    ColumnFormat f;
    f.number = true;
    f.comma = true;
    f.minus = minus;
    f.decimals = decimals;
    f.capacity = capacity;
    f.showZero = showZero;
    return f;
}

// A text column that sets only a capacity.
ColumnFormat text(int capacity = 0)
{
    ColumnFormat f;
    f.capacity = capacity;
    return f;
}

struct Case
{
    const char *name;
    ColumnFormat format;
    const char16_t *start;
    // With caret -1, a number keeps its text and appends ("1,234" then 5 gives "12,345"). Text is
    // replaced whole instead ("old" then n gives "n").
    int caret; // -1: end
    const char16_t *keys;
    const char16_t *cell;
    const char16_t *show;
    int refused;
};

} // namespace

// Worked examples: sixteen digits in a zero-place column keep fifteen and refuse the last; "1.234"
// with two places keeps 1.23 and refuses the 4. "12-" puts the sign in front, and a second minus
// removes it. Enter completes "15.5" to "15.50".
TEST(CellEditor, KeySequences)
{
    const Case cases[] = {
        {"full-width digits", number(0), u"", -1, u"０１２", u"12", u"12", 0},
        {"second point beeps", number(2), u"", -1, u"1..", u"1.", u"1.", 1},
        {"enter after point", number(2), u"", -1, u"15.\r", u"15.00", u"15.00", 0},
        {"enter completes one decimal", number(2), u"", -1, u"15.5\r", u"15.50", u"15.50", 0},
        {"enter one-place column", number(1), u"", -1, u"7\r", u"7.0", u"7.0", 0},
        {"third decimal refused", number(2), u"", -1, u"1.234", u"1.23", u"1.23", 1},
        {"point without places", number(0), u"", -1, u"1.", u"1", u"1", 1},
        {"separators while typing", number(0), u"", -1, u"1234567", u"1,234,567", u"1,234,567", 0},
        {"beyond 32 bits", number(0), u"", -1, u"98765432101", u"98,765,432,101", u"98,765,432,101", 0},
        {"beyond an amount", number(0), u"", -1, u"1234567890123456", u"123,456,789,012,345",
         u"123,456,789,012,345", 1},
        {"minus toggles", number(0), u"", -1, u"12-", u"-12", u"-12", 0},
        {"minus twice", number(0), u"", -1, u"12--", u"12", u"12", 0},
        {"full-width minus and point", number(2), u"", -1, u"５－．２", u"-5.2", u"-5.2", 0},
        {"minus not allowed", number(0, false), u"", -1, u"5-", u"5", u"5", 1},
        {"letters refused", number(0), u"", -1, u"1a2", u"12", u"12", 1},
        {"leading zeros dropped", number(0), u"", -1, u"007", u"7", u"7", 0},
        {"zero hidden in the cell", number(0), u"", -1, u"0", u"", u"0", 0},
        {"zero shown when asked", number(0, true, 0, true), u"", -1, u"0", u"0", u"0", 0},
        {"leading point", number(2), u"", -1, u".5", u"0.5", u"0.5", 0},
        {"appends to existing amount", number(0), u"1,234", -1, u"5", u"12,345", u"12,345", 0},
        {"backspace drops dangling point", number(2), u"", -1, u"12.5\b", u"12", u"12", 0},
        {"backspace on formatted amount", number(0), u"1,234,567", -1, u"\b", u"123,456", u"123,456", 0},
        {"delete in number works as backspace", number(0), u"123", -1, u"\x7f", u"12", u"12", 0},
        {"integer capacity with places", number(2, true, 3), u"", -1, u"1234.56", u"123.56", u"123.56", 1},
        {"text insert at caret", text(), u"abcd", 2, u"X", u"abXcd", u"abXcd", 0},
        {"text overwrite", text(), u"abcd", 1, u"\x05XY", u"aXYd", u"aXYd", 0},
        {"text select all replaced", text(), u"old", -1, u"n", u"n", u"n", 0},
        {"text backspace", text(), u"abc", 1, u"\b", u"bc", u"bc", 0},
        {"text delete right", text(), u"abc", 1, u"\x7f", u"ac", u"ac", 0},
        {"text caret moves", text(), u"abc", 0, u"\x02\x02Z", u"abZc", u"abZc", 0},
        {"shift selects then delete", text(), u"abcd", 1, u"\x04\x04\x7f", u"ad", u"ad", 0},
        {"shift-left selection typed over", text(), u"abcd", 3, u"\x03\x03Q", u"aQd", u"aQd", 0},
        {"text keeps dash and point", text(), u"", -1, u"a-.b", u"a-.b", u"a-.b", 0},
        {"full-width kept in text", text(), u"", -1, u"現金１", u"現金１", u"現金１", 0},
    };
    for (const Case &c : cases) {
        CellEditor e;
        e.enter(QString::fromUtf16(c.start), c.format, true, c.caret);
        const Played r = play(e, QString::fromUtf16(c.keys));
        EXPECT_EQ(r.cell, QString::fromUtf16(c.cell)) << c.name;
        EXPECT_EQ(r.show, QString::fromUtf16(c.show)) << c.name;
        EXPECT_EQ(r.refused, c.refused) << c.name;
    }
}

TEST(CellEditor, ModifiedOnlyWhenTheCellDiffers)
{
    CellEditor e;
    e.enter(QStringLiteral("12"), number(0), true);
    // Backspace gives back 12, yet the flag stays true once the text has changed.
    EXPECT_EQ(play(e, QStringLiteral("3\b")).modified, true); // changed on the way
    e.enter(QStringLiteral("1.50"), number(2), true);
    // Enter completes 1.50 to the same text, so the cell is not marked modified.
    EXPECT_FALSE(play(e, QString(QChar(kEnter))).modified);
    e.enter(QStringLiteral("ab"), text(), true);
    EXPECT_FALSE(play(e, QString(QChar(kLeft))).modified);
}

TEST(CellEditor, CellCancelIgnoresEditing)
{
    CellEditor e;
    e.enter(QStringLiteral("12"), number(0), true);
    // With cell cancel on, typing, both deletes and the minus toggle all leave "12" as entered.
    e.setCellCancel(true);
    const Played r = play(e, QStringLiteral("3\b\x7f-"));
    EXPECT_EQ(r.cell, QStringLiteral("12"));
    EXPECT_FALSE(r.modified);
}

TEST(CellEditor, TextCapacityReportsWidening)
{
    CellEditor e;
    e.enter(QString(), text(4), true);
    play(e, QString::fromUtf8("ab現"));
    EXPECT_FALSE(e.overCapacity());
    e.typeChar(QLatin1Char('c'));
    // The 'c' pushes the text past capacity 4; the text is kept whole and only the flag reports
    // it.
    EXPECT_TRUE(e.overCapacity());
    EXPECT_EQ(e.cellText(), QString::fromUtf8("ab現c")); // widened, never cut

    e.enter(QString(), number(0, true, 3), true);
    play(e, QStringLiteral("123"));
    EXPECT_FALSE(e.overCapacity());
    e.typeChar(QLatin1Char('4'));
    // For numbers, capacity counts integer digits: 123 fits in three, and a fourth digit sets the
    // flag but stays in the cell with its separator.
    EXPECT_TRUE(e.overCapacity());
    EXPECT_EQ(e.cellText(), QStringLiteral("1,234"));
}

TEST(CellEditor, ControlCharactersAndCtrlAreSwallowed)
{
    CellEditor e;
    e.enter(QStringLiteral("ab"), text(), false);
    // Tab, escape and a key typed with the ctrl flag set all return Unchanged and leave the text
    // as it was.
    EXPECT_EQ(e.typeChar(QChar(9)), CellEditor::Outcome::Unchanged);
    EXPECT_EQ(e.typeChar(QChar(27)), CellEditor::Outcome::Unchanged);
    EXPECT_EQ(e.typeChar(QLatin1Char('c'), true), CellEditor::Outcome::Unchanged);
    EXPECT_EQ(e.cellText(), QStringLiteral("ab"));
}
