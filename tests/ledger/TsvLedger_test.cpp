/*
 * Checks the tab-separated text a ledger table is turned into. It is produced both as UTF-8 bytes
 * from formatTsvLedgerUtf8 and as a QString from formatTsvLedger that is encoded afterwards. The
 * two must agree byte for byte, including for lone surrogates, which come out as question marks.
 */
#include "ledger/TsvLedger.h"

#include <gtest/gtest.h>

using namespace cashbook;

TEST(TsvLedger, Utf8TextIsTheTextInUtf8)
{
    const QChar highAlone(0xD800), lowAlone(0xDC00);
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair
    struct Case { const char *name; QStringList keys; QList<QStringList> rows; QByteArray bytes; };
    const Case cases[] = {
        {"keys only", {"wno", "wtn"}, {}, "wno\twtn\n"},
        {"no keys", {}, {}, "\n"},
        {"ASCII and kanji", {"wno", "wtn"}, {{"1", QString::fromUtf8("現金")}},
         "wno\twtn\n1\t\xE7\x8F\xBE\xE9\x87\x91\n"},
        {"empty cells", {"a", "b", "c"}, {{"", "", ""}, {"x", "", ""}}, "a\tb\tc\n\t\t\nx\t\t\n"},
        {"one, two and three bytes", {"k"}, {{QString::fromUtf8("a\xC3\xA9現b") + QChar(0xFFFF)}},
         "k\na\xC3\xA9\xE7\x8F\xBE" "b\xEF\xBF\xBF\n"},
        {"surrogate pair", {"k"}, {{smile + QStringLiteral("x")}}, "k\n\xF0\x9F\x98\x80x\n"},
        // A surrogate without its partner is a question mark, also at the
        // end of a cell that is followed by one starting with the partner.
        {"lone surrogates", {"a", "b"}, {{QString(highAlone), QString(lowAlone) + QStringLiteral("z")}},
         "a\tb\n?\t?z\n"},
        {"high surrogate before a letter", {"k"}, {{QString(highAlone) + QStringLiteral("y") + QString(highAlone)}},
         "k\n?y?\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Row 0 holds the keys and each case row follows, so the table has one more row than the
        // case lists; with no keys the header is just a newline.
        LedgerTable table(int(c.keys.size()), int(c.rows.size()) + 1);
        table.setRow(0, c.keys);
        for (int r = 0; r < c.rows.size(); ++r)
            table.setRow(r + 1, c.rows.at(r));
        // Every row, header included, ends in a newline, and empty cells still keep their tabs, as
        // "\t\t\n" shows.
        EXPECT_EQ(formatTsvLedgerUtf8(c.keys, table), c.bytes);
        // The QString form, once encoded, must equal the direct bytes in every case, the lone
        // surrogates included.
        EXPECT_EQ(formatTsvLedger(c.keys, table).toUtf8(), c.bytes);
    }
}
