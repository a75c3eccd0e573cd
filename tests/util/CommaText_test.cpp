#include "util/CommaText.h"

#include <gtest/gtest.h>

using namespace cashbook;

TEST(CommaText, QuotesOnlyWhatNeedsIt)
{
    struct Case { QStringList items; const char *text; };
    const Case cases[] = {
        {{"wno", "wmd", "wkc"}, "wno,wmd,wkc"},
        {{" No", "a,b", "say \"hi\""}, "\" No\",\"a,b\",\"say \"\"hi\"\"\""},
        {{"a", "", "b"}, "a,,b"},
        {{""}, "\"\""},
        {{}, ""},
        {{"全角　空白", "x"}, "全角　空白,x"}, // the full-width blank is no delimiter
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toCommaText(c.items), QString::fromUtf8(c.text));
        EXPECT_EQ(fromCommaText(QString::fromUtf8(c.text)), c.items) << c.text;
    }
}

TEST(CommaText, ReadsTheLooseForms)
{
    struct Case { const char *text; QStringList items; };
    const Case cases[] = {
        {"a,", {"a", ""}},
        {"a b", {"a", "b"}},          // an unquoted blank separates
        {" a , b ", {"a", "b"}},
        {"\"open", {"open"}},         // an unclosed quote runs to the end
        {",", {"", ""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fromCommaText(QString::fromUtf8(c.text)), c.items) << c.text;
}

TEST(CsvLine, EveryFieldIsFollowedByAComma)
{
    struct Case { QStringList fields; const char *line; };
    const Case cases[] = {
        {{"kiv", "年月日", "摘要"}, "kiv,年月日,摘要,"},
        {{"1", "1,234", ""}, "1,\"1,234\",,"},
        {{"say \"hi\""}, "say \"hi\","}, // no escaping of quotes
        {{" "}, " ,"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(joinCsvLine(c.fields), QString::fromUtf8(c.line));
        EXPECT_EQ(splitCsvLine(QString::fromUtf8(c.line)), c.fields) << c.line;
    }
}

TEST(CsvLine, EmptyTailGivesNoFieldAndEmptyLineNone)
{
    EXPECT_TRUE(splitCsvLine(QString()).isEmpty());
    EXPECT_EQ(splitCsvLine(QStringLiteral("a,b")), QStringList({"a", "b"}));
    EXPECT_EQ(splitCsvLine(QStringLiteral("\"x,y\"")), QStringList({"x,y"}));
}
