/*
 * Checks the list-editing rules that need no window: which row a duplicate name or code message
 * names, when trailing unnamed rows are dropped, and how an entered account code is cut to ten
 * characters.
 */
#include "lists/ListEditorRules.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Builds rows from code and name pairs, numbered from 1 in order, so each row's number is its
// position in the list.
QList<ListRow> rowsOf(std::initializer_list<std::pair<const char *, const char *>> codeAndName)
{
    QList<ListRow> rows;
    for (const auto &[code, name] : codeAndName) {
        ListRow r;
        r.number = int(rows.size()) + 1;
        r.code = QString::fromUtf8(code);
        r.name = QString::fromUtf8(name);
        rows.append(r);
    }
    return rows;
}

} // namespace

TEST(ListEditorRules, DuplicateNameNamesTheLaterRow)
{
    const auto rows = rowsOf({{"100", "現金"}, {"", ""}, {"110", "普通預金"}, {"", ""}, {"119", "普通預金"}, {"100", "現金"}});
    // 現金 is checked first: its later twin (row 6) is named.
    EXPECT_EQ(duplicateNameMessage(rows), QStringLiteral("[100 現金]　科目名が重複しています。修正して下さい。"));
    // With a single pair, the message carries the second row's code (119), not the first row's.
    EXPECT_EQ(duplicateNameMessage(rowsOf({{"110", "普通預金"}, {"119", "普通預金"}})),
              QStringLiteral("[119 普通預金]　科目名が重複しています。修正して下さい。"));
    EXPECT_FALSE(duplicateNameMessage(rowsOf({{"1", ""}, {"2", ""}, {"3", "雑費"}}))); // empty names are no duplicates
}

TEST(ListEditorRules, DuplicateCodeGivesBothRowNumbers)
{
    // The two 100 codes sit at rows 1 and 5; the empty codes of rows 2 and 3 are not counted as
    // equal to each other.
    EXPECT_EQ(duplicateCodeMessage(rowsOf({{"100", "現金"}, {"", "小口"}, {"", "予備"}, {"110", "普通預金"}, {"100", "手許現金"}})),
              QStringLiteral("1行と5行のコードが重複しています。"));
    EXPECT_FALSE(duplicateCodeMessage(rowsOf({{"", "a"}, {"", "b"}, {"1", "c"}}))); // empty codes are no duplicates
}

TEST(ListEditorRules, TrailingUnnamedRowsGoFromNineteenRowsOn)
{
    // resize pads the list with default rows, which have empty names; at 18 rows nothing is
    // removed.
    QList<ListRow> eighteen = rowsOf({{"1", "現金"}});
    eighteen.resize(18);
    dropTrailingUnnamedRows(eighteen);
    EXPECT_EQ(eighteen.size(), 18);

    // At 19 rows the unnamed tail goes back to the last named row, row 3 (雑費); row 4 has a code
    // but no name and goes too, leaving 3 rows.
    QList<ListRow> nineteen = rowsOf({{"1", "現金"}, {"", ""}, {"3", "雑費"}, {"4", ""}});
    nineteen.resize(19);
    dropTrailingUnnamedRows(nineteen);
    EXPECT_EQ(nineteen.size(), 3); // the unnamed row 2 before the last named row stays
}

TEST(ListEditorRules, AccountCodeKeepsTenCharacters)
{
    // Twelve characters go in and the first ten come out; a shorter code passes unchanged.
    EXPECT_EQ(accountCodeAsEntered(QStringLiteral("123456789012")), QStringLiteral("1234567890"));
    EXPECT_EQ(accountCodeAsEntered(QStringLiteral("101")), QStringLiteral("101"));
}
