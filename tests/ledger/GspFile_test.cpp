/*
 * Checks reading and writing of the ledger file: a page block, a row block and one block per
 * frame, each stored with a length prefix. The helpers build a sample book, save it with gspBytes,
 * split the bytes into blocks of lines with gspBlocks, edit single lines and join them back. Each
 * case thus changes one thing and reads the result through readBytes with a fixed context. The
 * cases cover byte-exact round trips, values the reader corrects, files refused as damaged, year
 * codes made from dates, list paths kept to the code folder, saves that fail without touching the
 * old file, main-table fonts and how column switches are stored.
 */
#include "ledger/GspFile.h"

#include "calendar/DateEntry.h"
#include "ledger/ColumnKeys.h"
#include "settings/CommonSettings.h"
#include "support/CliRunner.h"
#include "support/GspBlocks.h"
#include "util/FileIo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;
using namespace cashbook::test;

namespace {

constexpr int kKeyLine = 6;
constexpr int kFrameCountLine = 4;
// Page block line of a record field: the record starts at line 11.
int boardLine(int offset) { return 11 + offset; }
// Offsets of single fields within the page record; boardLine turns them into line numbers.
constexpr int kPaneScale = 22, kPaperKind = 26, kNoteCode = 27, kPxpInch = 28, kPageList = 30, kByte2Cell = 33;

FrameFontDefaults testFont()
{
    FrameFontDefaults f;
    f.FoName = QStringLiteral("ScreenFont");
    f.prtFoName = QStringLiteral("PrintFont");
    f.FoSize = 11;
    f.FoStyle = 1;
    f.FoColor = 255;
    return f;
}

// A small ledger as the program makes it: Western dates, three rows, a main
// table frame and two text frames.
GspBook sampleBook()
{
    NewLedgerOptions o;
    o.title = QStringLiteral("現金出納帳 2024");
    o.westernDates = true;
    o.saveYear = QStringLiteral("2024");
    o.noteCode = 45292.5;
    GspBook b = newLedger(o);
    b.appendRow({{key::wmd, "2024.01.05"}, {key::wkm, "売上高"}, {key::wtn, "現金売上, 店頭"},
                 {key::wnk, "12,000"}, {key::wzk, "12,000"}, {key::wym, "20240105"}});
    b.appendRow({{key::wmd, "2024.01.06"}, {key::wkm, "消耗品費"}, {key::wtn, "\"文具\""},
                 {key::wsk, "1,500"}, {key::wzk, "10,500"}, {key::wym, "20240106"}});
    b.appendRow({{key::wtn, "合計"}, {key::wnk, "12,000"}, {key::wsk, "1,500"}, {key::wzk, "10,500"},
                 {key::wmk, rowkind::NGK}});
    const FrameFontDefaults font = testFont();
    const int main = *b.frames.createFrame(bmpkind::Rectangle, wakukind::MainTable, font);
    b.frames[main].wakuPoint[1] = {600, 0};
    b.frames[main].wakuPoint[2] = {600, 800};
    const int title = *b.frames.createFrame(bmpkind::Text, wakukind::Title, font);
    b.frames[title].MojiStr = QStringLiteral("現金出納帳");
    b.frames[title].MLineMax = 1;
    const int note = *b.frames.createFrame(bmpkind::Text, wakukind::User, font);
    b.frames[note].MojiStr = QStringLiteral("一行目\r\n二行目");
    b.frames[note].MLineMax = 2;
    b.frames[note].MLineMax2 = 2;
    // Raw amounts, a fraction and a third give the frame fields values whose written form must
    // read back exactly.
    b.frames[note].picwper[0] = Amount::fromRaw(1234500);
    b.frames[note].picwper[1] = Amount::fromRaw(1);
    b.frames[note].dpiChengeX[0] = 0.125;
    b.frames[note].wakuPPcY[3] = 1.0 / 3.0;
    return b;
}

QByteArray sampleBytes()
{
    GspBook b = sampleBook();
    QList<GspMessage> messages;
    // value() assumes the save succeeds, and the sample holds only storable text.
    return gspBytes(b, GspWriteContext{}, messages).value();
}

GspReadContext readContext()
{
    GspReadContext ctx;
    ctx.sysDpi = 96;
    // now fills in a zero noteCode and sysDpi a zero pxpInch, as the correction cases show.
    ctx.now = 45000.25;
    ctx.font = testFont();
    return ctx;
}

GspReadResult readBytes(const QByteArray &bytes, const GspReadContext &ctx = readContext())
{
    // A fixed path makes every message that names the file predictable.
    return readGspBytes(bytes, QStringLiteral("/data/CashBox/test.gsp"), ctx);
}

QByteArray withPageLine(int line, const QString &value)
{
    // Block 0 is the page block. Each call rebuilds the sample, so no case sees another case's
    // edit.
    QList<QStringList> blocks = gspBlocks(sampleBytes());
    blocks[0][line] = value;
    return gspJoin(blocks);
}

QStringList texts(const QList<GspMessage> &messages)
{
    QStringList out;
    for (const GspMessage &m : messages)
        out.append(m.text);
    return out;
}

} // namespace

TEST(GspFile, WrittenFileReadsBackAndWritesTheSameBytes)
{
    const QByteArray first = sampleBytes();
    GspReadResult read = readBytes(first);
    ASSERT_FALSE(read.failed()) << texts(read.messages).join(u'\n').toStdString();
    EXPECT_TRUE(read.messages.isEmpty());
    EXPECT_FALSE(read.modified);

    GspBook expected = sampleBook();
    QList<GspMessage> none;
    (void)gspBytes(expected, GspWriteContext{}, none); // saving closes texts with CR LF
    const GspBook &book = *read.book;
    EXPECT_EQ(book.table, expected.table);
    EXPECT_EQ(book.keys, expected.keys);
    EXPECT_EQ(book.board, expected.board);
    EXPECT_EQ(book.frames.count, 3);
    EXPECT_EQ(book.frames.mainFrame, 0);
    for (int k = 0; k < 3; ++k) {
        FrameRecord want = expected.frames[k];
        want.StrRec = book.frames[k].StrRec; // built by the reader only
        want.MojiStr = book.frames[k].MojiStr;
        EXPECT_EQ(book.frames[k], want) << "frame " << k;
    }
    // The main table frame had no text and comes back as a blank plus CR LF. The title gains a
    // closing CR LF, while the two-line note comes back unchanged.
    EXPECT_EQ(book.frames[0].MojiStr, QStringLiteral(" \r\n"));
    EXPECT_EQ(book.frames[1].MojiStr, QStringLiteral("現金出納帳\r\n"));
    EXPECT_EQ(book.frames[2].MojiStr, QStringLiteral("一行目\r\n二行目"));
    for (int c = 0; c < book.keys.size(); ++c)
        EXPECT_EQ(book.formats.isNumber(c), expected.formats.isNumber(c)) << c;

    QList<GspMessage> messages;
    // Writing the book that was read must give the first bytes again.
    EXPECT_EQ(gspBytes(*read.book, GspWriteContext{}, messages).value(), first);
}

TEST(GspFile, FileWriteAndReadThroughDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.gsp"));
    GspBook book = sampleBook();
    ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
    const GspReadResult read = readGspFile(path, readContext());
    ASSERT_FALSE(read.failed());
    EXPECT_EQ(read.book->title, QStringLiteral("現金出納帳 2024"));

    const GspReadResult missing = readGspFile(dir.filePath(QStringLiteral("none.gsp")), readContext());
    EXPECT_TRUE(missing.failed());
    EXPECT_FALSE(missing.readError); // nothing was opened, nothing to protect
    // The single message starts with the missing path.
    EXPECT_EQ(texts(missing.messages),
              QStringList{dir.filePath(QStringLiteral("none.gsp")) + QStringLiteral("が開けません。ファイル読込を中止します。")});
}

TEST(GspFile, PageBlockReadCorrections)
{
    struct Case { const char *name; int line; QString value; std::function<void(const GspReadResult &)> check; };
    // Each case writes one page line and checks the value the reader puts in its place. Flags
    // shorter than the new list are replaced by it, and longer ones are kept. A colour list
    // shorter than the keys becomes clWhite for each key. A zoom of 0 or one with a fraction
    // becomes 100. An unreadable row height becomes 24, and an unreadable colour at record offset
    // 41 becomes -1.
    const Case cases[] = {
        {"short page flags", boardLine(kPageList), QString(30, u'1'),
         [](const GspReadResult &r) { EXPECT_EQ(r.book->board.pageList, kNewPageList); }},
        {"long page flags kept", boardLine(kPageList), QString(40, u'1'),
         [](const GspReadResult &r) { EXPECT_EQ(r.book->board.pageList, QString(40, u'1')); }},
        {"short colour list", 9, QStringLiteral("clRed,clBlue"),
         [](const GspReadResult &r) { EXPECT_EQ(r.book->colors, QStringList(r.book->keys.size(), QStringLiteral("clWhite"))); }},
        {"zero zoom", boardLine(kPaneScale), QStringLiteral("0"),
         [](const GspReadResult &r) { EXPECT_EQ(r.book->board.PaneScale, Amount::fromUnits(100)); }},
        {"fractional zoom", boardLine(kPaneScale), QStringLiteral("87.5"),
         [](const GspReadResult &r) { EXPECT_EQ(r.book->board.PaneScale, Amount::fromUnits(100)); }},
        {"zoom 150", boardLine(kPaneScale), QStringLiteral("150"),
         [](const GspReadResult &r) { EXPECT_EQ(r.book->board.PaneScale, Amount::fromUnits(150)); }},
        {"short input-method switches", boardLine(kByte2Cell), QStringLiteral("000"),
         [](const GspReadResult &r) { EXPECT_EQ(r.book->board.Byte2Cell, kShortByte2CellFallback); }},
        {"no identity", boardLine(kNoteCode), QStringLiteral("0"),
         [](const GspReadResult &r) { EXPECT_EQ(r.book->board.noteCode, 45000.25); }},
        {"no dpi", boardLine(kPxpInch), QStringLiteral("0"),
         [](const GspReadResult &r) { EXPECT_EQ(r.book->board.pxpInch, 96); }},
        {"paper kind -1", boardLine(kPaperKind), QStringLiteral("-1"),
         [](const GspReadResult &r) {
             // A paper kind of -1, or one past the table such as 9, falls back to 0. This is the
             // only correction here that adds a message.
             EXPECT_EQ(r.book->board.PaperKind, 0);
             EXPECT_EQ(texts(r.messages), QStringList{kPaperKindInvalidMessage});
         }},
        {"paper kind past the table", boardLine(kPaperKind), QStringLiteral("9"),
         [](const GspReadResult &r) {
             EXPECT_EQ(r.book->board.PaperKind, 0);
             EXPECT_EQ(texts(r.messages), QStringList{kPaperKindInvalidMessage});
         }},
        {"unreadable row height", boardLine(24), QStringLiteral("x"),
         [](const GspReadResult &r) { EXPECT_EQ(r.book->board.RowPixels, 24); }},
        {"unreadable colour", boardLine(37 + 4), QStringLiteral("?"),
         [](const GspReadResult &r) { EXPECT_EQ(r.book->board.selLineColor[4], -1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const GspReadResult r = readBytes(withPageLine(c.line, c.value));
        ASSERT_FALSE(r.failed()) << texts(r.messages).join(u' ').toStdString();
        c.check(r);
    }
}

TEST(GspFile, MissingTrailingFramesAreNoError)
{
    QList<QStringList> blocks = gspBlocks(sampleBytes());
    // The page's frame count stays at 3 while only two frame blocks follow. The reader keeps the
    // frames it finds and lowers the count without a message.
    blocks.removeLast(); // count says 3, two blocks follow
    const GspReadResult r = readBytes(gspJoin(blocks));
    ASSERT_FALSE(r.failed());
    EXPECT_TRUE(r.messages.isEmpty());
    EXPECT_EQ(r.book->frames.count, 2);
}

TEST(GspFile, DamagedFilesAreRefused)
{
    const QByteArray good = sampleBytes();
    QList<QStringList> blocks = gspBlocks(good);
    auto changed = [&](auto edit) {
        QList<QStringList> b = blocks;
        edit(b);
        return gspJoin(b);
    };
    QByteArray negativeLength = good;
    // Byte 3 lies in the page block's length prefix; setting it to 0x80 gives the negative length
    // the case names.
    negativeLength[3] = char(0x80);
    // The row block's prefixed bytes are cut to 40, so its length claims more bytes than follow.
    QByteArray rowLengthPastEnd = gspBlock(blocks[0]) + lengthPrefixed(gspBlock(blocks[1])).left(40);
    QByteArray frameLengthPastEnd = gspBlock(blocks[0]) + gspBlock(blocks[1]);
    // A prefix for 20 bytes of frame is cut to 10 bytes, prefix included.
    frameLengthPastEnd += lengthPrefixed(QByteArray(20, 'x')).left(10);
    // A no-op edit gives a rejoined copy of the sample to patch.
    QByteArray badCodePage = changed([](auto &) {});
    const QByteArray title = encodeCp932(QStringLiteral("現金出納帳 2024")).value();
    // The first two bytes of the encoded title are replaced with a pair the reader rejects as
    // outside the code page.
    badCodePage.replace(badCodePage.indexOf(title), 2, QByteArray("\x81\x7f", 2));
    // 127 keys are more than the columns can hold.
    const QStringList tooManyKeys = QStringList(127, QStringLiteral("wtn"));

    const GspMessage broken{MsgKind::Error, kGspBrokenPageMessage};
    const GspMessage failed{MsgKind::Error, kGspReadFailedMessage};
    struct Case { const char *name; QByteArray bytes; QStringList messages; };
    // A fault in the page block adds the broken-page message, and a fault in the row block adds no
    // message of its own. A fault in a frame names that frame, with blocks 2, 3 and 4 counting as
    // frames 0, 1 and 2. Each case ends with the read-failed message.
    const Case cases[] = {
        {"empty file", QByteArray(), {broken.text, failed.text}},
        {"three bytes", QByteArray("\x05\0\0", 3), {broken.text, failed.text}},
        {"negative length", negativeLength, {broken.text, failed.text}},
        {"page length past the end", good.left(100), {broken.text, failed.text}},
        {"page block without its lines", changed([](auto &b) { b[0] = b[0].mid(0, 60); }), {broken.text, failed.text}},
        {"format lines missing", changed([](auto &b) { b[0].removeLast(); }), {broken.text, failed.text}},
        {"more keys than columns can hold",
         changed([&](auto &b) { b[0][kKeyLine] = tooManyKeys.join(u','); }), {broken.text, failed.text}},
        {"frame count past the table", changed([](auto &b) { b[0][kFrameCountLine] = QStringLiteral("256"); }),
         {broken.text, failed.text}},
        {"negative frame count", changed([](auto &b) { b[0][kFrameCountLine] = QStringLiteral("-1"); }),
         {broken.text, failed.text}},
        {"no row block", gspBlock(blocks[0]), {failed.text}},
        {"row length past the end", rowLengthPastEnd, {failed.text}},
        {"empty row block", changed([](auto &b) { b[1].clear(); }), {failed.text}},
        {"text outside the code page", badCodePage, {broken.text, failed.text}},
        {"frame length past the end", frameLengthPastEnd, {frameDamagedMessage(0), failed.text}},
        {"frame ends before the page fractions",
         changed([](auto &b) { b[4] = b[4].mid(0, b[4].size() - 3); }), {frameDamagedMessage(2), failed.text}},
        {"frame ends inside the fixed lines", changed([](auto &b) { b[3] = b[3].mid(0, 50); }),
         {frameDamagedMessage(1), failed.text}},
        {"frame claims six points", changed([](auto &b) { b[3][1] = QStringLiteral("6"); }),
         {frameDamagedMessage(1), failed.text}},
        {"frame claims 101 line widths", changed([](auto &b) { b[3][63] = QStringLiteral("101"); }),
         {frameDamagedMessage(1), failed.text}},
        {"frame claims a huge text", changed([](auto &b) { b[3][62] = QStringLiteral("2147483647"); }),
         {frameDamagedMessage(1), failed.text}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const GspReadResult r = readBytes(c.bytes);
        EXPECT_TRUE(r.failed());
        // Unlike a missing file, every damaged file sets readError.
        EXPECT_TRUE(r.readError);
        EXPECT_EQ(texts(r.messages), c.messages);
    }
}

TEST(GspFile, LedgerWithoutDescriptionColumnIsRefused)
{
    QList<QStringList> blocks = gspBlocks(sampleBytes());
    QStringList keys = blocks[0][kKeyLine].split(u',');
    // Renaming the description key wtn to wbn leaves a ledger the reader refuses, with a message
    // naming the file's path.
    keys[keys.indexOf(QStringLiteral("wtn"))] = QStringLiteral("wbn");
    blocks[0][kKeyLine] = keys.join(u',');
    const GspReadResult r = readBytes(gspJoin(blocks));
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(texts(r.messages), (QStringList{brokenLedgerMessage(QStringLiteral("/data/CashBox/test.gsp")),
                                              kGspReadFailedMessage}));
}

// Rows of a ledger with keys wno,wmd,wkm,wtn,wnk,wsk,wzk,wmk,wym.
QByteArray rowsFixture(const QStringList &rows, bool eraDates)
{
    // Only the row lines change; the page block and the title row are as a new ledger writes them.
    NewLedgerOptions o;
    o.westernDates = !eraDates;
    GspBook b = newLedger(o);
    QList<GspMessage> m;
    QList<QStringList> blocks = gspBlocks(gspBytes(b, GspWriteContext{}, m).value());
    // The title line is kept, and the given lines follow it.
    blocks[1] = QStringList{blocks[1].first()} + rows;
    return gspJoin(blocks);
}

// Gives -1 for a key the book lacks.
int col(const GspBook &b, const QString &key) { return int(b.keys.indexOf(key)); }

TEST(GspFile, RowCorrectionsOnRead)
{
    // keys: wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym
    const QByteArray bytes = rowsFixture({
        QStringLiteral("1,\" 2024.01.05 \",\" \",売上,a,100,,100,*,\" 20240105 \""),
        QStringLiteral("2,,,,b,,,,NGK,20240106"),
        QStringLiteral("3,2024.02.01,101"),
    }, false);
    // Row 1's blanks around the date and the year code are trimmed, and its lone-blank wkc and its
    // "*" mark are cleared. Row 2 has no date, so its stored year code is cleared while NGK stays.
    // Row 3 gets its code made from its date.
    const GspReadResult r = readBytes(bytes);
    ASSERT_FALSE(r.failed());
    const GspBook &b = *r.book;
    EXPECT_EQ(b.table.cell(col(b, key::wmd), 1), QStringLiteral("2024.01.05"));
    EXPECT_EQ(b.table.cell(col(b, key::wym), 1), QStringLiteral("20240105"));
    EXPECT_EQ(b.table.cell(col(b, key::wkc), 1), QString());
    EXPECT_EQ(b.table.cell(col(b, key::wmk), 1), QString());
    EXPECT_EQ(b.table.cell(col(b, key::wym), 2), QString()); // no date, no year code
    EXPECT_EQ(b.table.cell(col(b, key::wmk), 2), QStringLiteral("NGK"));
    // A short line leaves the rest of its row empty; its year code is made.
    EXPECT_EQ(b.table.cell(col(b, key::wkc), 3), QStringLiteral("101"));
    EXPECT_EQ(b.table.cell(col(b, key::wtn), 3), QString());
    EXPECT_EQ(b.table.cell(col(b, key::wym), 3), QStringLiteral("20240201"));
    // These corrections mark the book as modified, and the last row with a date is row 3.
    EXPECT_TRUE(r.modified);
    EXPECT_EQ(r.lastDatedRow, 3);
}

// A new ledger with Western dates whose row block, after its title line, is
// `rowText` as given: line ends, quoting and all.
QByteArray rowTextFixture(const QString &rowText)
{
    NewLedgerOptions o;
    o.westernDates = true;
    GspBook b = newLedger(o);
    QList<GspMessage> m;
    const QList<QStringList> blocks = gspBlocks(gspBytes(b, GspWriteContext{}, m).value());
    // The text is encoded as it is given, so line ends, quotes and a missing last line end reach
    // the reader untouched.
    return gspBlock(blocks[0]) + lengthPrefixed(encodeCp932(joinLinesCrLf({blocks[1].first()}) + rowText).value());
}

TEST(GspFile, RowLinesReadItemByItem)
{
    // keys: wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym
    const GspReadResult r = readBytes(rowTextFixture(QString::fromUtf8(
        "1,2024.01.05,,売上,\"say \"\"hi\"\"\",100,,,,20240105\r\n"
        "2,2024.01.05,,売上,ab,100,,,,20240105\n"                        // a bare LF
        "3,2024.01.05,,売上高,ab,200,,,,20240105,extra,more\r\n"        // items beyond the columns
        "4,2024.01.06,,,\"open, to the end")));                         // no line end, no closing quote
    ASSERT_FALSE(r.failed()) << texts(r.messages).join(u' ').toStdString();
    const GspBook &b = *r.book;
    // A title row plus four data rows.
    ASSERT_EQ(b.table.rowCount(), 5);
    struct Cell { int row; QString key; QString text; };
    const Cell cells[] = {
        {1, key::wtn, QStringLiteral("say \"hi\"")},
        {1, key::wkm, QString::fromUtf8("売上")},
        {2, key::wkm, QString::fromUtf8("売上")},
        {2, key::wtn, QStringLiteral("ab")},
        {2, key::wym, QStringLiteral("20240105")},
        {3, key::wkm, QString::fromUtf8("売上高")}, // differs from the cell above only at its end
        {3, key::wtn, QStringLiteral("ab")},
        {3, key::wnk, QStringLiteral("200")},
        {3, key::wym, QStringLiteral("20240105")},
        {4, key::wmd, QStringLiteral("2024.01.06")},
        {4, key::wkm, QString()},
        {4, key::wtn, QStringLiteral("open, to the end")},
        {4, key::wnk, QString()},
        {4, key::wym, QStringLiteral("20240106")}, // made on reading
    };
    for (const Cell &c : cells)
        EXPECT_EQ(b.table.cell(col(b, c.key), c.row), c.text) << c.row << " " << c.key.toStdString();
    // The extra items on row 3 add no columns.
    EXPECT_EQ(b.table.columnCount(), 10);
}

TEST(GspFile, YearCodesMadeOnRead)
{
    struct Case {
        const char *name;
        bool era;
        QString yearBox;
        bool answerHeisei;
        QStringList rows;
        QStringList codes; // year code of rows 1..n after reading
        bool asked;
        bool notice;
    };
    // On an era ledger the reader asks whether the era year is Heisei: 06 gives 2024 when the
    // answer is no and 1994 when it is yes. When the date has only a month and a day, the year box
    // supplies the year and a notice is added. A stored code that reads as a number of at least
    // 1900 is kept as written, with blanks trimmed. A code that is negative, not a number, too
    // long or below 1900 is made again from the date.
    const Case cases[] = {
        {"era ledger, 令和", true, "06", false, {"1,06.05.20,,,a"}, {"20240520"}, true, false},
        {"era ledger, 平成", true, "06", true, {"1,06.05.20,,,a"}, {"19940520"}, true, false},
        {"month and day with the year box", false, "2023", false, {"1,05.20,,,a"}, {"20230520"}, false, true},
        {"code below 1900 made again", false, "", false, {"1,2024.03.01,,,a,,,,,1899"}, {"20240301"}, false, false},
        {"a four-digit year is a number of at least 1900", false, "", false,
         {"1,2024.03.01,,,a,,,,,2024"}, {"2024"}, false, false},
        {"stored codes read as numbers", false, "", false,
         {"1,2024.03.01,,,a,,,,,+2024", "2,2024.03.01,,,a,,,,,002024", "3,2024.03.01,,,a,,,,,\" 2025 \"",
          "4,2024.03.01,,,a,,,,,1000000000000000000"},
         {"+2024", "002024", "2025", "1000000000000000000"}, false, false},
        {"stored codes that are no number from 1900 on", false, "", false,
         {"1,2024.03.01,,,a,,,,,-2024", "2,2024.03.02,,,a,,,,,20x4", "3,2024.03.03,,,a,,,,,99999999999999999999",
          "4,2024.03.04,,,a,,,,,0001899"},
         {"20240301", "20240302", "20240303", "20240304"}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GspReadContext ctx = readContext();
        ctx.yearBox = c.yearBox;
        bool asked = false;
        // The question must name the file by its name alone.
        ctx.askHeisei = [&](const QString &q) {
            asked = true;
            EXPECT_EQ(q, gspHeiseiQuestion(QStringLiteral("test.gsp")));
            return c.answerHeisei;
        };
        const GspReadResult r = readBytes(rowsFixture(c.rows, c.era), ctx);
        ASSERT_FALSE(r.failed()) << texts(r.messages).join(u' ').toStdString();
        for (int i = 0; i < c.codes.size(); ++i)
            EXPECT_EQ(r.book->table.cell(col(*r.book, key::wym), i + 1), c.codes[i]);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(texts(r.messages).contains(kGspYearCodeNotice), c.notice);
    }
}

TEST(GspFile, UnbuildableYearCodeFailsTheReadAndKeepsTheSettings)
{
    // These settings are set beforehand, so any change by the failed read would show.
    com().FoName = QStringLiteral("KeptFont");
    com().changed = false;
    // A date of 12 with no year box gives no year code, and the read fails.
    const GspReadResult r = readBytes(rowsFixture({"1,12,,,a"}, false));
    EXPECT_TRUE(r.failed());
    EXPECT_TRUE(r.readError);
    EXPECT_EQ(texts(r.messages), (QStringList{kYearCodeFailedMessage, kGspReadFailedMessage}));
    EXPECT_EQ(com().FoName, QStringLiteral("KeptFont"));
    EXPECT_FALSE(com().changed);
}

TEST(GspFile, UnbuildableRemakeStopsRowProcessing)
{
    // Row 2's code 7 is below 1900 and must be made again from the date 12, which cannot be done.
    // After the message, row 2 keeps 7, and row 3 is left exactly as read: its blank description,
    // its mark and its empty code are not corrected.
    const GspReadResult r = readBytes(rowsFixture({"1,2024.01.02,,,a,,,,,20240102", "2,12,,,b,,,,,7",
                                                   "3,2024.01.05,,,\" \",,,,*,"},
                                                  false));
    ASSERT_FALSE(r.failed());
    const GspBook &b = *r.book;
    EXPECT_EQ(texts(r.messages), QStringList{kYearCodeFailedMessage});
    EXPECT_EQ(b.table.cell(col(b, key::wym), 2), QStringLiteral("7"));
    // Rows below keep their cells exactly as read.
    EXPECT_EQ(b.table.cell(col(b, key::wtn), 3), QStringLiteral(" "));
    EXPECT_EQ(b.table.cell(col(b, key::wmk), 3), QStringLiteral("*"));
    EXPECT_EQ(b.table.cell(col(b, key::wym), 3), QString());
}

TEST(GspFile, ListPathsFollowedOnlyInsideTheCodeFolder)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    // Only a path that resolves to a file inside root/CashCode, other than the current list, is
    // followed. Backslashes count as separators. Paths that climb out, are relative, name the
    // folder itself or are empty are not followed.
    QDir(root).mkpath(QStringLiteral("CashCode"));
    const QString inside = root + QStringLiteral("/CashCode/other.kmd");
    struct Case { const char *name; QString path; bool reload; };
    const Case cases[] = {
        {"inside", inside, true},
        {"Windows separators", QString(root + QStringLiteral("/CashCode\\other.kmd")), true},
        {"the current list", root + QStringLiteral("/CASHCODE/current.kmd"), false},
        {"outside", QStringLiteral("/etc/passwd"), false},
        {"climbing out", root + QStringLiteral("/CashCode/../secret.kmd"), false},
        {"relative", QStringLiteral("CashCode/other.kmd"), false},
        {"the folder itself", root + QStringLiteral("/CashCode"), false},
        {"empty", QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QStringList> blocks = gspBlocks(sampleBytes());
        blocks[0][2] = c.path;
        blocks[0][3] = c.path;
        GspReadContext ctx = readContext();
        ctx.workingRoot = root;
        // Both current names point at current.kmd, so a path to that file causes no reload.
        ctx.kamokuName = root + QStringLiteral("/CashCode/current.kmd");
        ctx.tekiyouName = root + QStringLiteral("/CashCode/current.kmd");
        const GspReadResult r = readBytes(gspJoin(blocks), ctx);
        ASSERT_FALSE(r.failed());
        EXPECT_EQ(r.reloadAccountList.has_value(), c.reload);
        EXPECT_EQ(r.reloadDescriptionList.has_value(), c.reload);
    }
}

TEST(GspFile, LinkOutOfTheCodeFolderIsNotFollowed)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("CashCode"));
    QFile secret(dir.filePath(QStringLiteral("secret.kmd")));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.close();
    const QString link = dir.filePath(QStringLiteral("CashCode/link.kmd"));
    ASSERT_TRUE(QFile::link(secret.fileName(), link));
    // The link sits inside the folder but its target is outside, so the check follows the link.
    EXPECT_FALSE(isInsideCodeFolder(link, dir.path()));
}

TEST(GspFile, SavingChangesWhatTheFileRules)
{
    GspBook b = sampleBook();
    const int wkm = col(b, key::wkm);
    b.table.setCell(wkm, 1, QStringLiteral("　売上　高　"));
    b.board.pageList = QStringLiteral("1");
    b.board.Byte2Cell = QStringLiteral("1");
    b.board.pxpInch = 120;
    QList<GspMessage> m;
    GspWriteContext ctx;
    ctx.view = SavedView::AccountSummary;
    const QList<QStringList> blocks = gspBlocks(gspBytes(b, ctx, m).value());
    // Saving changes the book in place. Each full-width space becomes two blanks and trailing
    // blanks are dropped, so the cell reads "  売上  高".
    EXPECT_EQ(b.table.cell(wkm, 1), QStringLiteral("  売上  高"));
    // The first page line is the program version followed by kiv.
    EXPECT_EQ(blocks[0][0], QStringLiteral("%1kiv").arg(programVersionNumber()));
    // The board's 120 is not written; the saved page holds 96.
    EXPECT_EQ(blocks[0][boardLine(kPxpInch)], QStringLiteral("96"));
    EXPECT_EQ(blocks[0][boardLine(kByte2Cell)], kNewByte2Cell);
    QString flags = kNewPageList;
    flags[30] = u'1';
    // Short page flags are replaced by the new list, and the AccountSummary view sets the flag at
    // index 30.
    EXPECT_EQ(blocks[0][boardLine(kPageList)], flags);
    EXPECT_EQ(blocks[0][boardLine(kPaneScale)], QStringLiteral("100"));
    EXPECT_EQ(blocks[0][boardLine(kNoteCode)], QStringLiteral("45292.5"));
    EXPECT_EQ(blocks[0][5], QStringLiteral("4")); // row count, titles included
    // One page block, one row block and three frame blocks.
    EXPECT_EQ(blocks.size(), 5);
}

TEST(GspFile, UnstorableTextFailsTheSaveAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.gsp"));
    GspBook good = sampleBook();
    ASSERT_FALSE(writeGspFile(path, good, GspWriteContext{}).failed);
    const QByteArray before = readWholeFile(path).value();

    struct Case { const char *name; std::function<void(GspBook &)> edit; QString message; };
    // A line break or a character outside the code page fails the block it sits in. 256 frames
    // fail the page block.
    const Case cases[] = {
        {"title outside the code page", [](GspBook &b) { b.title = QStringLiteral("😀"); }, kGspSavePageMessage},
        {"line break in the title", [](GspBook &b) { b.title = QStringLiteral("a\nb"); }, kGspSavePageMessage},
        {"line break in a cell", [](GspBook &b) { b.table.setCell(4, 1, QStringLiteral("a\nb")); }, kGspSaveRowsMessage},
        {"cell outside the code page", [](GspBook &b) { b.table.setCell(4, 1, QStringLiteral("😀")); }, kGspSaveRowsMessage},
        {"frame text outside the code page", [](GspBook &b) { b.frames[1].MojiStr = QStringLiteral("😀"); },
         kGspSaveFramesMessage},
        {"too many frames", [](GspBook &b) { b.frames.count = 256; }, kGspSavePageMessage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GspBook b = sampleBook();
        c.edit(b);
        const GspWriteResult w = writeGspFile(path, b, GspWriteContext{});
        EXPECT_TRUE(w.failed);
        EXPECT_EQ(texts(w.messages), QStringList{c.message});
        // After each failed save, the file on disk keeps its earlier bytes.
        EXPECT_EQ(readWholeFile(path).value(), before);
    }
}

// The titles of the rows below a cell that cannot be stored are still trimmed.
TEST(GspFile, FailedRowBlockStillTrimsEveryTitle)
{
    GspBook b = sampleBook();
    const int wkm = col(b, key::wkm);
    b.table.setCell(col(b, key::wtn), 1, QStringLiteral("a\nb"));
    b.table.setCell(wkm, 2, QString::fromUtf8("消耗品費　"));
    QList<GspMessage> m;
    EXPECT_FALSE(gspBytes(b, GspWriteContext{}, m).has_value());
    EXPECT_EQ(texts(m), QStringList{kGspSaveRowsMessage});
    // Row 1 failed, yet row 2's trailing full-width space was still removed.
    EXPECT_EQ(b.table.cell(wkm, 2), QString::fromUtf8("消耗品費"));
}

TEST(GspFile, MainTableFontsAfterReading)
{
    // The check reports every font as installed except "Missing".
    WindowFontContext fonts{QStringLiteral("WindowFont"), QStringLiteral("SystemFont"),
                            [](const QString &name) { return name != QLatin1String("Missing"); }};
    struct Case {
        const char *name;
        QString fontName;
        QString pxpInch;
        DisplayFont window;
        QString frameFont; // of every frame afterwards
    };
    // The same dpi and an installed font keep the stored font. A pxpInch of 120, against the
    // context's 96, puts the window font on the main table. A missing font puts the system font on
    // every frame. An empty name leaves the context's font. Size, style and colour come from the
    // test font in each case.
    const Case cases[] = {
        {"kept", "ScreenFont", "96", {"ScreenFont", 11, 1, 255}, "ScreenFont"},
        {"other screen", "ScreenFont", "120", {"WindowFont", 11, 1, 255}, ""},
        {"not installed", "Missing", "96", {"SystemFont", 11, 1, 255}, "SystemFont"},
        {"no font", "", "96", {"ScreenFont", 11, 1, 255}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QStringList> blocks = gspBlocks(sampleBytes());
        blocks[2][39] = c.fontName;
        blocks[0][boardLine(kPxpInch)] = c.pxpInch;
        GspReadContext ctx = readContext();
        ctx.fonts = fonts;
        const GspReadResult r = readBytes(gspJoin(blocks), ctx);
        ASSERT_FALSE(r.failed());
        EXPECT_EQ(r.windowFont, c.window);
        EXPECT_EQ(r.book->frames[0].FontName, c.window.name);
        // An empty frameFont means frame 1 is not checked.
        if (!c.frameFont.isEmpty()) {
            EXPECT_EQ(r.book->frames[1].FontName, c.frameFont);
        }
    }
}

TEST(GspFile, NewLedgerHasThePageDefaults)
{
    NewLedgerOptions o;
    o.sysDpi = 144;
    o.saveYear = QStringLiteral("06");
    const GspBook b = newLedger(o);
    EXPECT_EQ(b.frames.count, 0);
    EXPECT_EQ(b.board.pxpInch, 144);
    EXPECT_EQ(b.board.RowPixels, 21);
    EXPECT_EQ(b.board.saveFyear, QStringLiteral("06"));
    EXPECT_EQ(b.board.pageList, kNewPageList);
    EXPECT_EQ(b.keys.join(u','), kDefaultKeyList);
    EXPECT_EQ(b.table.rowCount(), 1);
    // The title row holds each column's heading, and the year code column's heading is 西暦符号.
    EXPECT_EQ(b.table.cell(col(b, key::wym), 0), QStringLiteral("西暦符号"));
}

// Found by fuzzing: a NUL inside a row line made the list reader loop for ever.
TEST(GspFile, NulInsideARowLineEndsTheLine)
{
    const GspReadResult r = readBytes(rowsFixture({QStringLiteral("1,2024.01.05,,x") + QChar(0) + QStringLiteral(",y,5")}, false));
    ASSERT_FALSE(r.failed());
    // The NUL ends the line after "x", so ",y,5" never reaches columns 4 and 5.
    EXPECT_EQ(r.book->table.cell(3, 1), QStringLiteral("x"));
    EXPECT_EQ(r.book->table.cell(4, 1), QString());
}

// The five format groups follow the page record: line 65 + group × n + column.
// The default ledger has n = 10 keys wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym,
// so wnk, wsk and wzk are columns 5, 6 and 7.
namespace {

constexpr int kDefaultKeyCount = 10;
enum FormatGroup { NumberGroup, CommaGroup, MinusGroup, DecimalsGroup, ShowZeroGroup };
int formatLine(FormatGroup group, int col) { return 65 + int(group) * kDefaultKeyCount + col; }

// A new ledger's blocks with the format groups given line by line.
QList<QStringList> blocksWithFormats(const QStringList &number, const QStringList &comma, const QStringList &minus,
                                     const QStringList &decimals, const QStringList &showZero)
{
    NewLedgerOptions o;
    o.westernDates = true;
    o.noteCode = 45000.5; // a stored identity is kept by a resave
    GspBook b = newLedger(o);
    QList<GspMessage> m;
    QList<QStringList> blocks = gspBlocks(gspBytes(b, GspWriteContext{}, m).value());
    // The order matches FormatGroup, so g indexes both this array and formatLine.
    const QStringList *groups[] = {&number, &comma, &minus, &decimals, &showZero};
    for (int g = 0; g < 5; ++g) {
        for (int c = 0; c < kDefaultKeyCount; ++c)
            blocks[0][formatLine(FormatGroup(g), c)] = groups[g]->at(c);
    }
    return blocks;
}

QStringList csv(const char *text) { return QString::fromLatin1(text).split(u','); }

} // namespace

TEST(GspFile, SwitchesAreWrittenAsTheColumnIndex)
{
    NewLedgerOptions o;
    GspBook b = newLedger(o);
    // Column 7 is given minus, column 6 show-zero and column 5 two decimals. A new ledger already
    // has number and comma on columns 5, 6 and 7.
    b.formats.setMinus(7, true);
    b.formats.setShowZero(6, true);
    b.formats.setDecimals(5, 2);
    QList<GspMessage> m;
    const QStringList page = gspBlocks(gspBytes(b, GspWriteContext{}, m).value()).at(0);
    struct Case { FormatGroup group; QStringList lines; };
    const Case cases[] = {
        {NumberGroup, csv("0,0,0,0,0,5,6,7,0,0")},
        {CommaGroup, csv("0,0,0,0,0,5,6,7,0,0")},
        {MinusGroup, csv("0,0,0,0,0,0,0,7,0,0")},
        {DecimalsGroup, csv("0,0,0,0,0,2,0,0,0,0")},
        {ShowZeroGroup, csv("0,0,0,0,0,0,6,0,0,0")},
    };
    // 65 + 4 × 10 + 10 = 115 lines, so the show-zero group ends the page block.
    ASSERT_EQ(page.size(), formatLine(ShowZeroGroup, kDefaultKeyCount));
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.group));
        // A switch is written as its column's index, and decimals are written as their count.
        EXPECT_EQ(page.mid(formatLine(c.group, 0), kDefaultKeyCount), c.lines);
    }
}

TEST(GspFile, StoredSwitchesReadAsIndexOrOne)
{
    struct Case {
        const char *name;
        FormatGroup group;
        int col;
        const char *stored;
        bool on;
    };
    // Reading accepts the column's own index or 1. Another column's index, or unreadable text,
    // leaves the switch off. For column 1 the two forms are the same text.
    const Case cases[] = {
        {"number: own index", NumberGroup, 5, "5", true},
        {"number: 1 from earlier versions", NumberGroup, 6, "1", true},
        {"number: another column's index", NumberGroup, 7, "6", false},
        {"number: off", NumberGroup, 5, "0", false},
        {"number: column 1 stores 1 as its index", NumberGroup, 1, "1", true},
        {"number: unreadable", NumberGroup, 5, "x", false},
        {"comma: own index", CommaGroup, 7, "7", true},
        {"comma: 1 from earlier versions", CommaGroup, 5, "1", true},
        {"comma: another column's index", CommaGroup, 6, "3", false},
        {"minus: own index", MinusGroup, 7, "7", true},
        {"minus: 1", MinusGroup, 7, "1", true},
        {"minus: off", MinusGroup, 7, "0", false},
        {"show zero: own index", ShowZeroGroup, 6, "6", true},
        {"show zero: 1", ShowZeroGroup, 6, "1", true},
    };
    const QStringList zeros(kDefaultKeyCount, QStringLiteral("0"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QStringList> blocks = blocksWithFormats(zeros, zeros, zeros, zeros, zeros);
        blocks[0][formatLine(c.group, c.col)] = QString::fromLatin1(c.stored);
        const GspReadResult r = readBytes(gspJoin(blocks));
        ASSERT_FALSE(r.failed());
        const ColumnFormat f = r.book->formats.column(c.col);
        // The decimals group has no switch to check, so its slot stays false.
        const bool got[] = {f.number, f.comma, f.minus, false, f.showZero};
        EXPECT_EQ(got[c.group], c.on);
        // The other columns stay off.
        for (int other = 0; other < kDefaultKeyCount; ++other) {
            // Only number and comma are checked on the other columns.
            if (other != c.col) {
                EXPECT_FALSE(r.book->formats.isNumber(other) || r.book->formats.comma(other)) << other;
            }
        }
    }
}

TEST(GspFile, ResaveKeepsAFileThatStoresTheIndexAndUpgradesOnes)
{
    const QByteArray indexFile = gspJoin(blocksWithFormats(csv("0,0,0,0,0,5,6,7,0,0"), csv("0,0,0,0,0,5,6,0,0,0"),
                                                          csv("0,0,0,0,0,0,0,7,0,0"), csv("0,0,0,0,0,0,0,2,0,0"),
                                                          csv("0,0,0,0,0,0,6,0,0,0")));
    // The same switches as earlier versions of this program stored them.
    const QByteArray onesFile = gspJoin(blocksWithFormats(csv("0,0,0,0,0,1,1,1,0,0"), csv("0,0,0,0,0,1,1,0,0,0"),
                                                         csv("0,0,0,0,0,0,0,1,0,0"), csv("0,0,0,0,0,0,0,2,0,0"),
                                                         csv("0,0,0,0,0,0,1,0,0,0")));
    QTemporaryDir dir;
    struct Case { const char *name; QByteArray in; };
    const Case cases[] = {{"index form", indexFile}, {"ones", onesFile}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir.filePath(QStringLiteral("in.gsp"));
        const QString out = dir.filePath(QStringLiteral("out.gsp"));
        // writeFileAtomically's result must be false for the setup to go on.
        ASSERT_FALSE(writeFileAtomically(in, c.in));
        const CliRun run = runCli({QStringLiteral("resave"), in, out});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Both inputs resave to the index form: the index file comes back unchanged, and the file
        // of ones is upgraded.
        EXPECT_EQ(readWholeFile(out).value(), indexFile);
    }
}

// The cash book stores amount cells as they are shown, separators and all:
// whatever an amount cell holds, a read after its own save gives it back.
TEST(GspFile, AmountCellsWithCommasReadBackAsSaved)
{
    // Text that formatNumberCell would report, a trailing separator and a lone minus must all come
    // back as saved.
    const char *const cells[] = {"x,y", "2.5,", "1,2,3,4", ",", "12,000", "-"};
    for (const char *cell : cells) {
        GspBook book = sampleBook();
        const int receipts = int(book.keys.indexOf(key::wnk));
        ASSERT_GE(receipts, 0);
        book.table.setCell(receipts, 1, QString::fromUtf8(cell));
        QList<GspMessage> messages;
        const QByteArray saved = gspBytes(book, GspWriteContext{}, messages).value();
        GspReadResult read = readBytes(saved);
        ASSERT_FALSE(read.failed()) << cell;
        EXPECT_EQ(read.book->table.cell(receipts, 1), QString::fromUtf8(cell)) << cell;
        // A second save of the book that was read must give the same bytes.
        EXPECT_EQ(gspBytes(*read.book, GspWriteContext{}, messages).value(), saved) << cell;
    }
}
