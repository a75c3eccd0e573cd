/*
 * Tests the search and replace helpers and the replace command. replaceOccurrences replaces hits
 * left to right and reports their count. nextHit walks a LedgerTable from a start cell through the
 * scope's columns, row after row. replaceEverywhere rewrites the matching cells of a scope. The
 * history helpers keep a newest-first list and store it on disk. The replace subcommand reads one
 * .gsp book and writes another. A position is written {row, col}, while LedgerTable::cell takes
 * the column first.
 */
#include "analysis/SearchReplace.h"
#include "ledger/GspFile.h"
#include "support/CliRunner.h"
#include "util/FileIo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// After a hit, the scan resumes behind the inserted text. For example, "aab" with "ab" → "b" gives
// "ab" and one hit, though the result contains "ab" again.
TEST(ReplaceOccurrences, LeftToRightWithoutRescanningInsertedText)
{
    const struct
    {
        const char *text, *find, *replacement, *expected;
        // The number of replacements that replaceOccurrences reports through its pointer argument.
        int count;
    } cases[] = {
        {"電車代", "電車", "電車電車", "電車電車代", 1},
        {"電車電車", "電車", "電車電車", "電車電車電車電車", 2},
        {"電車と電車", "電車", "バス", "バスとバス", 2},
        // Overlapping hits count from the left.
        {"あああ", "ああ", "い", "いあ", 1},
        {"aaaa", "aa", "b", "bb", 2},
        {"abab", "aba", "x", "xb", 1},
        // A replacement that builds the search text anew is not searched again.
        {"aab", "ab", "b", "ab", 1},
        // Full-width and half-width are different texts; case matters.
        {"ＡＢＣabc", "ＡＢ", "ab", "abＣabc", 1},
        {"ＡＢＣabc", "AB", "x", "ＡＢＣabc", 0},
        {"Abc abc", "abc", "x", "Abc x", 1},
        {"1,000", "0", "", "1,", 3},
        {"", "a", "b", "", 0},
        {"text", "", "b", "text", 0},
    };
    for (const auto &c : cases) {
        // Starting at -1 rather than 0 makes the zero-hit cases prove that the call really wrote
        // the count.
        int count = -1;
        EXPECT_EQ(replaceOccurrences(QString::fromUtf8(c.text), QString::fromUtf8(c.find),
                                     QString::fromUtf8(c.replacement), &count),
                  QString::fromUtf8(c.expected))
            << c.text << " " << c.find;
        EXPECT_EQ(count, c.count) << c.text << " " << c.find;
    }
}

// Takes the width from the first row, so the caller passes at least one row. Row 0 is the title
// row in every table built here.
LedgerTable table(const QList<QStringList> &rows)
{
    LedgerTable t(int(rows.first().size()), int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        t.setRow(r, rows[r]);
    return t;
}

TEST(ReplaceScan, VisitsRowsInOrderAndEachRowsColumnsLeftToRight)
{
    const LedgerTable t = table({
        {"No", "年月日", "科目", "摘要", "収入"},
        {"1", "05.04.01", "旅費", "電車", "100"},
        {"2", "05.04.02", "電車", "タクシー", "200"},
        {"3", "05.04.03", "", "電車賃", "電車"},
    });
    // The column list 1 to 4 covers every column but No.
    ReplaceScope all{{1, 2, 3, 4}, 1};
    QList<CellPosition> hits;
    // Each search restarts one cell after the last hit and wraps from column 4 to column 1 of the
    // next row. The expected hits show that a cell matches when it contains the text: "電車賃" at {3,
    // 3} counts.
    for (auto hit = nextHit(t, all, "電車", {1, 1}); hit;) {
        hits.append(*hit);
        CellPosition after = *hit;
        ++after.col;
        if (after.col > 4) {
            after.col = 1;
            ++after.row;
        }
        hit = nextHit(t, all, "電車", after);
    }
    // Searching from the cursor row: rows above are not visited.
    EXPECT_EQ(hits, (QList<CellPosition>{{1, 3}, {2, 2}, {3, 3}, {3, 4}}));
    // From the cursor row: rows above are not visited.
    EXPECT_EQ(nextHit(t, ReplaceScope{{3}, 2}, "電車", {2, 0}), (CellPosition{3, 3}));
    // One column only.
    EXPECT_EQ(nextHit(t, ReplaceScope{{2}, 1}, "電車", {1, 0}), (CellPosition{2, 2}));
    // Row 3 has an empty 科目, so there is nothing left below {3, 0} in column 2.
    EXPECT_FALSE(nextHit(t, ReplaceScope{{2}, 3}, "電車", {3, 0}));
    // The title row is never searched.
    EXPECT_FALSE(nextHit(t, ReplaceScope{{1, 2, 3, 4}, 1}, "年月日", {0, 0}));
}

TEST(ReplaceScan, ReplaceEverywhereChangesEachCellOnce)
{
    LedgerTable t = table({
        {"No", "科目", "摘要"},
        {"1", "旅費", "電車 電車"},
        {"2", "電車", "バス"},
    });
    // The count is of changed cells. Row 1's 摘要 holds two hits but counts once, giving 2 with row
    // 2's 科目. The doubled text is not searched again.
    EXPECT_EQ(replaceEverywhere(t, ReplaceScope{{1, 2}, 1}, "電車", "電車電車"), 2);
    EXPECT_EQ(t.cell(2, 1), "電車電車 電車電車");
    EXPECT_EQ(t.cell(1, 2), "電車電車");
    EXPECT_EQ(t.cell(2, 2), "バス");
    // Only column 1 is in scope: its one cell loses both hits and keeps the space, while column 2
    // keeps its earlier replacement.
    EXPECT_EQ(replaceEverywhere(t, ReplaceScope{{2}, 1}, "電車", ""), 1);
    EXPECT_EQ(t.cell(2, 1), " ");
    EXPECT_EQ(t.cell(1, 2), "電車電車");
}

TEST(ReplaceHistory, NewestFirstAtMostThirtyAndReadBack)
{
    QTemporaryDir dir;
    const QString path = searchHistoryPath(dir.path());
    EXPECT_TRUE(path.endsWith("/TSerch.dat"));
    EXPECT_TRUE(replaceHistoryPath(dir.path()).endsWith("/TReplace.dat"));
    // No file: an empty history, no failure.
    HistoryRead r = readHistory(path);
    EXPECT_TRUE(r.entries.isEmpty());
    EXPECT_FALSE(r.failed);

    // Each new word goes to the front and the list stops at thirty. Pushing 語1 to 語31 therefore
    // leaves 語31 first and 語2 last.
    QStringList h;
    for (int i = 1; i <= 31; ++i)
        h = historyWith(h, QStringLiteral("語%1").arg(i));
    ASSERT_EQ(h.size(), 30);
    EXPECT_EQ(h.first(), "語31");
    EXPECT_EQ(h.last(), "語2"); // the 31st pushed the oldest out
    // A word already present moves to the front without a second copy, and an empty word leaves
    // the list as it is.
    h = historyWith(h, "語10");
    EXPECT_EQ(h.first(), "語10");
    EXPECT_EQ(h.count("語10"), 1);
    EXPECT_EQ(h.size(), 30);
    EXPECT_EQ(historyWith(h, ""), h);

    // writeHistory returns true on failure, so false here means the write succeeded.
    ASSERT_FALSE(writeHistory(path, h));
    // Stored in the code page with CR LF, newest first.
    const QByteArray bytes = *readWholeFile(path);
    EXPECT_TRUE(bytes.startsWith(*encodeCp932("語10\r\n語31\r\n")));
    r = readHistory(path);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.entries, h);

    // A text the code page lacks goes into a file marked by a byte order mark.
    ASSERT_FALSE(writeHistory(path, {"😀", "電車"}));
    // The file starts with the UTF-8 byte order mark, and both entries read back unchanged.
    EXPECT_TRUE(readWholeFile(path)->startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(readHistory(path).entries, (QStringList{"😀", "電車"}));

    // Bytes that are no text in the code page: the history is lost, and told.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\x81\x7f\xff\r\n");
    f.close();
    r = readHistory(path);
    EXPECT_TRUE(r.failed);
    EXPECT_TRUE(r.entries.isEmpty());
}

// Writes a two-row book with the library's writer, then runs the replace subcommand on it as a
// separate process.
TEST(ReplaceCli, WritesTheBookWithEveryReplacement)
{
    QTemporaryDir dir;
    NewLedgerOptions o;
    GspBook book = newLedger(o);
    book.appendRow({{"wmd", "05.04.01"}, {"wkm", "旅費交通費"}, {"wtn", "電車代"}, {"wsk", "1,000"}, {"wym", "20230401"}});
    book.appendRow({{"wmd", "05.04.02"}, {"wkm", "電車"}, {"wtn", "電車電車"}, {"wsk", "200"}, {"wym", "20230402"}});
    const QString in = dir.filePath("in.gsp"), out = dir.filePath("out.gsp");
    ASSERT_FALSE(writeGspFile(in, book, GspWriteContext{}).failed);
    const int wkm = int(book.keys.indexOf("wkm")), wtn = int(book.keys.indexOf("wtn"));

    // An empty LedgerTable stands for a failed read, so any cell check after such a failure fails
    // as well.
    auto read = [&](const QString &path) {
        GspReadContext ctx;
        GspReadResult r = readGspFile(path, ctx);
        EXPECT_FALSE(r.failed());
        return r.book ? r.book->table : LedgerTable();
    };
    // --column wtn limits the replacement to the description column, so 科目 "電車" in row 2 survives.
    test::CliRun r = test::runCli({"replace", in, "電車", "電車電車", "--column", "wtn", out});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    LedgerTable t = read(out);
    EXPECT_EQ(t.cell(wtn, 1), "電車電車代");
    EXPECT_EQ(t.cell(wtn, 2), "電車電車電車電車");
    EXPECT_EQ(t.cell(wkm, 2), "電車"); // another column

    // Without --column every column is searched, 科目 included.
    r = test::runCli({"replace", in, "電車", "バス", out});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    t = read(out);
    EXPECT_EQ(t.cell(wkm, 2), "バス");
    EXPECT_EQ(t.cell(wtn, 2), "バスバス");

    // No hit: the program's message, nothing written.
    QFile::remove(out);
    r = test::runCli({"replace", in, "飛行機", "バス", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), kReplaceNotFoundMessage);
    EXPECT_FALSE(QFile::exists(out));
    // An empty search text is refused with its own message, before any search.
    r = test::runCli({"replace", in, "", "バス", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.trimmed(), kSearchTextMissingMessage);
}

} // namespace
