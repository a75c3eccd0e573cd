/*
 * Tests two text-list encodings. In the comma text form, toCommaText quotes only the items that
 * need it, and fromCommaText and CommaTextReader read it back, loose forms included. In the CSV
 * line form, every field is followed by a comma, and quotes are either left as they are or doubled
 * with CsvQuotes::Doubled. The reader is also checked to return views into the original text for
 * items that need no unescaping.
 */
#include "util/CommaText.h"

#include <gtest/gtest.h>

using namespace cashbook;

TEST(CommaText, QuotesOnlyWhatNeedsIt)
{
    // Each case must round-trip. An item with a leading blank, a comma or a quote is quoted with
    // its inner quotes doubled. A single empty item is written as a pair of quotes, so it differs
    // from the empty list's empty text.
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

TEST(CommaText, QuotedItemsAndTheEndOfTheList)
{
    struct Case { QString text; QStringList items; };
    const Case cases[] = {
        {QStringLiteral("a,\"b\"\"c\",d"), {"a", "b\"c", "d"}},      // a doubled quote inside
        {QStringLiteral("\"x\"\"\",y"), {"x\"", "y"}},               // ... at the end of the item
        {QStringLiteral("\"\"\"\","), {"\"", ""}},                     // only a quote, then an empty tail
        {QStringLiteral("\"open\"\""), {"open\""}},                     // unclosed after a doubled quote
        {QStringLiteral("\"ab\"cd"), {"ab", "cd"}},                     // text after the closing quote
        {QStringLiteral("\"a b\" , c"), {"a b", "c"}},
        {QStringLiteral("a, "), {"a"}},                                 // no empty tail after a blank
        {QStringLiteral(",,"), {"", "", ""}},
        {QStringLiteral("\t"), {}},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b,c"), {"a"}}, // a NUL ends the list
        {QStringLiteral("a,b") + QChar(0), {"a", "b"}},
        {QStringLiteral("\"x") + QChar(0) + QStringLiteral("y\""), {"x"}},
    };
    // Each case is read twice, by fromCommaText and by stepping CommaTextReader::next until it
    // returns false. Both must give the same items, so the two readers keep the same rules for
    // NUL, trailing blanks and tabs.
    for (const Case &c : cases) {
        EXPECT_EQ(fromCommaText(c.text), c.items) << qPrintable(c.text);
        QStringList read;
        CommaTextReader reader(c.text);
        QStringView item;
        while (reader.next(item))
            read.append(item.toString());
        EXPECT_EQ(read, c.items) << qPrintable(c.text);
    }
}

TEST(CommaText, ReaderViewsTheTextOfPlainItems)
{
    // The first two items need no unescaping, so their views point into text itself: "ab" at
    // offset 0 and "c d" at offset 4, just past its opening quote. The third item, with a doubled
    // quote, is checked only by content.
    const QString text = QStringLiteral("ab,\"c d\",\"e\"\"f\"");
    CommaTextReader reader(text);
    QStringView item;
    ASSERT_TRUE(reader.next(item));
    EXPECT_EQ(item.data(), text.constData());
    ASSERT_TRUE(reader.next(item));
    EXPECT_EQ(item.data(), text.constData() + 4);
    EXPECT_EQ(item, QStringLiteral("c d"));
    ASSERT_TRUE(reader.next(item));
    EXPECT_EQ(item, QStringLiteral("e\"f"));
    EXPECT_FALSE(reader.next(item));
}

TEST(CommaText, AppendsToWhatIsThere)
{
    // appendCommaText writes nothing between the existing text and the first new item. The second
    // call appends a quoted empty item right after the previous closing quote, which gives the run
    // of quotes at the end.
    QString out = QStringLiteral("x:");
    appendCommaText(out, {"a", "b c"});
    EXPECT_EQ(out, QStringLiteral("x:a,\"b c\""));
    appendCommaText(out, {""});
    EXPECT_EQ(out, QStringLiteral("x:a,\"b c\"\"\""));
}

TEST(CsvLine, EveryFieldIsFollowedByAComma)
{
    // joinCsvLine quotes a field that holds a comma but leaves any quotes inside as they are.
    // splitCsvLine drops the empty piece after the final comma, so the fields come back unchanged.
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
    // An empty line gives no fields, and a line without a trailing comma still yields its last
    // field.
    EXPECT_TRUE(splitCsvLine(QString()).isEmpty());
    EXPECT_EQ(splitCsvLine(QStringLiteral("a,b")), QStringList({"a", "b"}));
    EXPECT_EQ(splitCsvLine(QStringLiteral("\"x,y\"")), QStringList({"x,y"}));
}

TEST(CsvLine, DoubledQuotesKeepAQuoteInsideAField)
{
    // With CsvQuotes::Doubled, a field containing a quote is quoted and its quotes doubled; the
    // trailing comma is written just as in the plain form.
    struct Case { QStringList fields; const char *line; };
    const Case cases[] = {
        {{"say \"hi\""}, "\"say \"\"hi\"\"\","},
        {{"\"", "a,b", ""}, "\"\"\"\",\"a,b\",,"},
        {{"kiv", "年月日", "摘要"}, "kiv,年月日,摘要,"}, // nothing to quote: the same as the plain form
    };
    for (const Case &c : cases) {
        EXPECT_EQ(joinCsvLine(c.fields, CsvQuotes::Doubled), QString::fromUtf8(c.line));
        EXPECT_EQ(splitCsvLine(QString::fromUtf8(c.line), CsvQuotes::Doubled), c.fields) << c.line;
    }
    // A quote inside an unquoted field, as the plain form writes it, reads the same.
    EXPECT_EQ(splitCsvLine(QStringLiteral("say \"hi\","), CsvQuotes::Doubled), QStringList({"say \"hi\""}));
    // An opening quote that is never closed is read to the end of the line, and the doubled quote
    // inside still collapses to one.
    EXPECT_EQ(splitCsvLine(QStringLiteral("\"ab\"\"c"), CsvQuotes::Doubled), QStringList({"ab\"c"}));
}
