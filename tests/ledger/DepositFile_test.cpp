/*
 * Checks reading and writing deposit books as CP932 comma-separated files. depositBytes and
 * writeDepositFile turn a DepositBook, a key list plus a LedgerTable, into lines, and
 * readDepositBytes and readDepositFile parse them back under a DepositReadContext that supplies
 * column formats, date modes and a year box. Hand-made samples pin the exact bytes. Other tests
 * cover renumbering, quoting, sorted-view marks, missing year codes, damaged input and failed
 * writes that keep the old file. Two loops require that whatever is read, once written, reads back
 * to the same table and writes again to the same bytes.
 */
#include "ledger/DepositFile.h"

#include "ledger/ColumnKeys.h"
#include "ledger/ColumnLists.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

const QStringList kKeys = kDefaultKeyList.split(u',');

// Encodes a UTF-8 literal as CP932 bytes; value() requires the encoding to succeed, so every
// literal must be representable.
QByteArray sjis(const char *utf8)
{
    return encodeCp932(QString::fromUtf8(utf8)).value();
}

// Western mode with year box 2024, from which month-day dates take their year. With commas the
// default number switches apply; without, columns 5 to 7 are only set as number columns, which the
// tests show as plain digits.
DepositReadContext westernContext(bool commas = true)
{
    DepositReadContext ctx;
    ctx.keys = kKeys;
    if (commas) {
        setDefaultNumberSwitches(ctx.formats, ColumnIndex(kKeys));
    } else {
        for (int c : {5, 6, 7})
            ctx.formats.setNumber(c, true);
    }
    ctx.modes.era = false;
    ctx.yearBox = QStringLiteral("2024");
    return ctx;
}

// A deposit book as the grid holds it: row 0 titles, a carried balance, one
// deposit, the grand total row.
DepositBook sampleBook()
{
    // Amounts carry separators as the grid shows them, row 2's description holds a comma and its
    // mark is empty, and the total row has no number.
    DepositBook b;
    b.keys = kKeys;
    b.table.setColumnCount(10);
    b.table.setRowCount(4);
    b.table.setRow(0, {"No", "年月日", "Kｺｰﾄﾞ", "科目", "摘　要", "預入金額", "払戻金額", "差引残高", "ﾏｰｸ", "西暦符号"});
    b.table.setRow(1, {"1", "2024.04.01", "", "", "繰越残高", "311,800", "", "311,800", "NKR", "20240401"});
    b.table.setRow(2, {"2", "2024.04.05", "131", "普通預金", "利息,4月", "1,234,567", "", "1,546,367", "", "20240405"});
    b.table.setRow(3, {"", "", "", "", "***** 合   計 *****", "1,234,567", "", "1,546,367", "NGK", ""});
    return b;
}

// The sample's file, worked out by hand: kiv and the titles, amounts without
// separators, the comma cell in quotes, a blank for the empty mark, the
// version in the last row, every cell followed by a comma.
QByteArray sampleBytes()
{
    return sjis("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                "1,2024.04.01,,,繰越残高,311800,,311800,NKR,20240401,\r\n"
                "2,2024.04.05,131,普通預金,\"利息,4月\",1234567,,1546367, ,20240405,\r\n"
                "3.03,,,,***** 合   計 *****,1234567,,1546367,NGK,,\r\n");
}

// Writes with version 3.03 and expects no messages; a failed write yields empty bytes, which no
// comparison will accept.
QByteArray bytesOf(const DepositBook &book)
{
    QList<DepositMessage> messages;
    const std::optional<QByteArray> bytes = depositBytes(book, DepositWriteContext{QStringLiteral("3.03")}, "x.csv", messages);
    EXPECT_TRUE(messages.isEmpty());
    return bytes.value_or(QByteArray());
}

} // namespace

TEST(DepositFile, WritesTheLineFormByHand)
{
    EXPECT_EQ(bytesOf(sampleBook()), sampleBytes());
}

TEST(DepositFile, TitleRowOfTheDefaultKeysStartsWithKiv)
{
    const QByteArray bytes = bytesOf(sampleBook());
    const QByteArray title = bytes.left(bytes.indexOf("\r\n"));
    EXPECT_EQ(title, sjis("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,"));
    // Ten cells give ten commas, since each cell is followed by one.
    EXPECT_EQ(title.count(','), 10);
}

TEST(DepositFile, ReadsBackWhatItWrote)
{
    const DepositReadResult read = readDepositBytes(sampleBytes(), westernContext());
    ASSERT_TRUE(read.book);
    EXPECT_FALSE(read.readError);
    // The hand-made bytes need no repair, so the book is not marked modified, and all four lines
    // count as read.
    EXPECT_FALSE(read.modified);
    EXPECT_FALSE(read.sortedView);
    EXPECT_TRUE(read.messages.isEmpty());
    EXPECT_EQ(read.linesRead, 4);
    // (0,0) shows "No", the last row has no number, the empty mark is empty.
    EXPECT_EQ(read.book->table, sampleBook().table);
    EXPECT_EQ(bytesOf(*read.book), sampleBytes());
}

TEST(DepositFile, AmountsTakeTheSeparatorsOfTheirColumn)
{
    const QByteArray file = sjis("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                                 "1,2024.04.01,,,a,1234567,0,1234567.5, ,20240401,\r\n"
                                 "3.03,,,,,1234567,,1234567.5,NGK,,\r\n");
    struct Case { bool commas; const char *receipts, *balance; };
    // With separators, 1234567 shows as 1,234,567 and 1234567.5 keeps its fraction; without them
    // the digits stay as the file holds them.
    const Case cases[] = {{true, "1,234,567", "1,234,567.5"}, {false, "1234567", "1234567.5"}};
    for (const Case &c : cases) {
        const DepositReadResult read = readDepositBytes(file, westernContext(c.commas));
        ASSERT_TRUE(read.book);
        EXPECT_FALSE(read.readError);
        EXPECT_EQ(read.book->table.cell(5, 1), QString::fromUtf8(c.receipts));
        EXPECT_EQ(read.book->table.cell(7, 1), QString::fromUtf8(c.balance));
        // Zero is not shown in a column without the show-zero switch.
        EXPECT_EQ(read.book->table.cell(6, 1), QString());
    }
}

TEST(DepositFile, RowNumbersAreRenumberedAndTheTotalRowLosesItsTitle)
{
    // Numbers 7 and 9 become 1 and 2, the total row loses its number and the text in column 3, and
    // its version 2.10 is replaced on writing.
    const QByteArray file = sjis("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                                 "7,2024.04.01,,,a,1,,1, ,20240401,\r\n"
                                 "9,2024.04.02,,,b,1,,2, ,20240402,\r\n"
                                 "2.10,,,科目,,2,,2,NGK,,\r\n");
    const DepositReadResult read = readDepositBytes(file, westernContext());
    ASSERT_TRUE(read.book);
    const LedgerTable &t = read.book->table;
    EXPECT_EQ(t.cell(0, 0), QStringLiteral("No"));
    EXPECT_EQ(t.cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(t.cell(0, 2), QStringLiteral("2"));
    EXPECT_EQ(t.cell(0, 3), QString());
    EXPECT_EQ(t.cell(3, 3), QString());
    // Written again with this program's version.
    EXPECT_TRUE(bytesOf(*read.book).endsWith(sjis("3.03,,,,,2,,2,NGK,,\r\n")));
}

TEST(DepositFile, ACommaCellIsOneCellAndAQuoteSurvives)
{
    DepositBook b = sampleBook();
    // A cell holding quotes is wrapped in quotes with each inner quote doubled, so the read gives
    // the cell back unchanged and a second write gives the same bytes.
    b.table.setCell(4, 2, QStringLiteral("say \"hi\", twice"));
    b.table.setCell(3, 2, QStringLiteral("\"quoted\""));
    const QByteArray bytes = bytesOf(b);
    EXPECT_TRUE(bytes.contains(sjis("2,2024.04.05,131,\"\"\"quoted\"\"\",\"say \"\"hi\"\", twice\",1234567,")));
    const DepositReadResult read = readDepositBytes(bytes, westernContext());
    ASSERT_TRUE(read.book);
    EXPECT_FALSE(read.readError);
    EXPECT_EQ(read.book->table.cell(4, 2), QStringLiteral("say \"hi\", twice"));
    EXPECT_EQ(read.book->table.cell(3, 2), QStringLiteral("\"quoted\""));
    EXPECT_EQ(bytesOf(*read.book), bytes);
}

TEST(DepositFile, ARowOneMarkEndingInXIsASortedView)
{
    struct Case { const char *mark; bool sorted; };
    // Only a row-1 mark ending in X, as TKRX or NKRX, flags a sorted view; TKR and a blank mark do
    // not.
    for (const Case &c : {Case{"TKRX", true}, Case{"TKR", false}, Case{"NKRX", true}, Case{" ", false}}) {
        const QByteArray file = sjis("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                                     "1,2024.04.01,,,前月繰越,,,100,")
            + sjis(c.mark) + sjis(",20240401,\r\n3.03,,,,,,,100,NGK,,\r\n");
        const DepositReadResult read = readDepositBytes(file, westernContext());
        ASSERT_TRUE(read.book);
        EXPECT_EQ(read.sortedView, c.sorted) << c.mark;
    }
}

TEST(DepositFile, ABlankLineNoLongerDropsTheRowsAfterIt)
{
    // The blank line between the rows is skipped, unlike in rearrangeDepositLines, so the book
    // still has its title, two rows and total.
    const QByteArray file = sjis("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                                 "1,2024.04.01,,,a,100,,100, ,20240401,\r\n"
                                 "\r\n"
                                 "2,2024.04.02,,,b,5,,105, ,20240402,\r\n"
                                 "3.03,,,,,105,,105,NGK,,\r\n");
    const DepositReadResult read = readDepositBytes(file, westernContext());
    ASSERT_TRUE(read.book);
    EXPECT_FALSE(read.readError);
    EXPECT_TRUE(read.modified); // saved without the blank line
    EXPECT_EQ(read.book->table.rowCount(), 4);
    EXPECT_EQ(read.book->table.cell(4, 2), QStringLiteral("b"));
    EXPECT_EQ(read.book->table.cell(8, 3), QStringLiteral("NGK"));
}

TEST(DepositFile, DatedRowsWithoutAYearCodeGetOne)
{
    // Row 1's date has spaces around it, row 2 is month-day only, and row 3 has a code but no
    // date.
    const QByteArray file = sjis("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                                 "1, 2024.04.01 ,,,a,,,100, ,,\r\n"
                                 "2,05.20,,,b,,,100, ,,\r\n"
                                 "3,,,,c,,,100, ,20240101,\r\n"
                                 "3.03,,,,,,,100,NGK,,\r\n");
    const DepositReadResult read = readDepositBytes(file, westernContext());
    ASSERT_TRUE(read.book);
    EXPECT_FALSE(read.readError);
    // Filling or clearing codes counts as a change, so read.modified is set.
    EXPECT_TRUE(read.modified);
    const LedgerTable &t = read.book->table;
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("2024.04.01")); // trimmed
    EXPECT_EQ(t.cell(9, 1), QStringLiteral("20240401"));
    EXPECT_EQ(t.cell(9, 2), QStringLiteral("20240520")); // the year box's year
    EXPECT_EQ(t.cell(9, 3), QString());                  // no date, no year code
}

TEST(DepositFile, DamagedInputIsReportedNotSavedOver)
{
    const char *head = "kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n";
    struct Case { const char *name; QByteArray bytes; bool readError; };
    // Cases that set readError must also fail and end their messages with the read-error text; a
    // cut-off last line or an unclosed quote reads without error.
    const Case cases[] = {
        {"bad amount", sjis(head) + sjis("1,2024.04.01,,,a,12a,,100, ,20240401,\r\n3.03,,,,,,,,NGK,,\r\n"), true},
        {"invalid code page bytes", sjis(head) + QByteArray("1,2024.04.01,,,\x81\x20\xff,,,100, ,20240401,\r\n"), true},
        {"more cells than columns", sjis(head) + sjis("1,2024.04.01,,,a,,,100, ,20240401,x,\r\n"), true},
        {"mm.dd with no year known", sjis(head) + sjis("1,04.01,,,a,,,100, ,,\r\n"), true},
        {"empty file", QByteArray(), true},
        {"truncated line", sjis(head) + sjis("1,2024.04.01,,,a,10"), false},
        {"unclosed quote", sjis(head) + sjis("1,2024.04.01,,,\"a,b"), false},
    };
    for (const Case &c : cases) {
        DepositReadContext ctx = westernContext();
        // Clearing the year box leaves the month-day date with no year to take.
        if (QByteArray(c.name) == "mm.dd with no year known")
            ctx.yearBox.clear();
        const DepositReadResult read = readDepositBytes(c.bytes, ctx);
        EXPECT_EQ(read.readError, c.readError) << c.name;
        EXPECT_EQ(read.failed(), c.readError) << c.name;
        if (c.readError) {
            ASSERT_FALSE(read.messages.isEmpty()) << c.name;
            EXPECT_EQ(read.messages.last().text, kDepositReadErrorMessage) << c.name;
        }
    }
    // A truncated line leaves the missing cells empty.
    const DepositReadResult cut = readDepositBytes(sjis(head) + sjis("1,2024.04.01,,,a,10"), westernContext());
    ASSERT_TRUE(cut.book);
    // The cut line's last cell, 10, is kept as read.
    EXPECT_EQ(cut.book->table.cell(5, 1), QStringLiteral("10"));
    EXPECT_EQ(cut.book->table.cell(8, 1), QString());
    // A backup copy is read without the message, still as damaged.
    const DepositReadResult quiet = readDepositBytes(sjis(head) + sjis("1,2024.04.01,,,a,1z,,, ,20240401,\r\n"), westernContext(), false);
    EXPECT_TRUE(quiet.readError);
    EXPECT_TRUE(quiet.messages.isEmpty());
}

TEST(DepositFile, AMissingFileIsReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.csv"));
    // A path that does not exist gives no book, counts as failed and carries exactly the
    // cannot-open message.
    const DepositReadResult read = readDepositFile(path, westernContext());
    EXPECT_FALSE(read.book);
    EXPECT_TRUE(read.failed());
    ASSERT_EQ(read.messages.size(), 1);
    EXPECT_EQ(read.messages.first().text, depositCannotOpenMessage(path));
}

TEST(DepositFile, CellsThatCannotBeStoredFailTheWriteAndKeepTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.csv"));
    // The first write must succeed so the file holds sampleBytes for the checks below.
    ASSERT_FALSE(writeDepositFile(path, sampleBook(), {QStringLiteral("3.03")}).failed);
    // A line break and a character outside CP932 both make the cell unstorable: the write fails
    // with the cannot-save message and the file keeps its earlier bytes.
    for (const QString &bad : {QStringLiteral("two\nlines"), QStringLiteral("emoji \U0001F600")}) {
        DepositBook b = sampleBook();
        b.table.setCell(4, 2, bad);
        const DepositWriteResult written = writeDepositFile(path, b, {QStringLiteral("3.03")});
        EXPECT_TRUE(written.failed);
        ASSERT_FALSE(written.messages.isEmpty());
        EXPECT_EQ(written.messages.first().text, depositCannotSaveMessage(path));
        EXPECT_EQ(readWholeFile(path).value(), sampleBytes());
    }
}

TEST(DepositFile, ACashBookPathIsWrittenAsCsv)
{
    QTemporaryDir dir;
    const QString gsp = dir.filePath(QStringLiteral("口座.gsp"));
    // A .gsp path is saved under the same name with .csv, and no .gsp file is created.
    EXPECT_EQ(depositSavePath(gsp), dir.filePath(QStringLiteral("口座.csv")));
    ASSERT_FALSE(writeDepositFile(gsp, sampleBook(), {QStringLiteral("3.03")}).failed);
    EXPECT_FALSE(QFile::exists(gsp));
    EXPECT_EQ(readWholeFile(dir.filePath(QStringLiteral("口座.csv"))).value(), sampleBytes());
}

TEST(DepositFile, NewBookLinesByHand)
{
    NewDepositBookOptions o;
    o.keys = kKeys;
    o.titles = {" No", "年月日", "Kｺｰﾄﾞ", "科目", "摘　要", "収入金額", "支出金額", "残高", "ﾏｰｸ", "西暦符号"};
    o.firstDate = QStringLiteral("2024.04.01");
    o.openingBalance = QStringLiteral("56000");
    o.versionText = QStringLiteral("3.03");
    // Fourteen lines: the title line, the opening row, eleven numbered empty rows from 2 to 12,
    // and the total row with the version, whose description is quoted though it holds no comma.
    // The title line shows the default titles rather than the texts in o.titles. The opening
    // balance fills both the receipts and balance columns, with mark NKR and no year code yet.
    const QStringList lines = newDepositBookLines(o);
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines.at(0), QStringLiteral("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,"));
    EXPECT_EQ(lines.at(1), QStringLiteral("1,2024.04.01,,,繰越残高,56000,,56000,NKR,,"));
    EXPECT_EQ(lines.at(2), QStringLiteral("2,,,,,,,,,,"));
    EXPECT_EQ(lines.at(12), QStringLiteral("12,,,,,,,,,,"));
    EXPECT_EQ(lines.at(13), QStringLiteral("3.03,,,,\"***** 合   計 *****\",,,,NGK,,"));
    // It opens as a book: row 1 gets its year code, the total row its title.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.csv"));
    // A falsy result means the new book was written.
    ASSERT_FALSE(writeNewDepositBook(path, o));
    const DepositReadResult read = readDepositFile(path, westernContext());
    ASSERT_TRUE(read.book);
    EXPECT_FALSE(read.readError);
    EXPECT_EQ(read.book->table.cell(9, 1), QStringLiteral("20240401"));
    EXPECT_EQ(read.book->table.cell(5, 1), QStringLiteral("56,000"));
    EXPECT_EQ(read.book->table.cell(4, 13), kDepositTotalDescription);
}

// Damaged and odd input never crashes the reader, and what the program
// writes from whatever it read is read back to the same bytes.
TEST(DepositFile, WhatItWritesFromAnyInputReadsBackTheSame)
{
    const QByteArray pieces[] = {sjis("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"),
                                 sjis("2024.04.01"), sjis("05.20"), ",", "\"", "\"\"", "\r\n", "\n", "\r", " ", "1,234",
                                 "-5", "0", "12.5", "x", "TKRX", "NGK", sjis("摘要"), "\x81", "\xff", "\x00", "20240401"};
    // A fixed seed makes the 3000 inputs the same on every run; next() yields 15 bits.
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    int checked = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray input;
        // Each input joins 0 to 39 pieces chosen at random.
        const int count = int(next() % 40);
        for (int i = 0; i < count; ++i)
            input += pieces[next() % std::size(pieces)];
        // Even rounds read with separators, odd rounds without.
        DepositReadContext ctx = westernContext(round % 2 == 0);
        const DepositReadResult first = readDepositBytes(input, ctx);
        // Only inputs that read and write without failure are round-tripped and counted.
        if (first.failed())
            continue;
        QList<DepositMessage> messages;
        const std::optional<QByteArray> written = depositBytes(*first.book, {QStringLiteral("3.03")}, "r.csv", messages);
        if (!written)
            continue;
        ++checked;
        const DepositReadResult second = readDepositBytes(*written, ctx);
        // The input is printed in hex so a failing case can be repeated.
        ASSERT_FALSE(second.failed()) << input.toHex().toStdString();
        EXPECT_EQ(second.book->table, first.book->table) << input.toHex().toStdString();
        const std::optional<QByteArray> again = depositBytes(*second.book, {QStringLiteral("3.03")}, "r.csv", messages);
        ASSERT_TRUE(again);
        // Writing the second read must give the first written bytes, so one write already reaches
        // a form that stays fixed.
        EXPECT_EQ(*again, *written) << input.toHex().toStdString();
    }
    // Enough inputs get as far as the round trip.
    EXPECT_GT(checked, 300);
}

// An amount cell is read as an amount, the same on every read, or reported on
// every read; a comma in it never lets text that is no amount through, nor
// makes a cell that the next read shows otherwise.
TEST(DepositFile, AmountCellsReadTheSameAfterTheirOwnSave)
{
    const char *head = "kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n";
    struct Case
    {
        const char *cell; // as the file holds it in the receipts column
        bool commas;      // the column shows separators
        int decimals;
        const char *shown; // nullptr: reported as damaged
    };
    // With two decimals and separators 2.5 shows as 2.50, with no decimals it stays 2.5, and
    // without separators it stays 2.5 whatever the decimals. 1,2,3,4 loses its commas and regroups
    // as 1,234, a lone comma reads as an empty cell, and x,y, 12,a or xy are reported.
    const Case cases[] = {
        {"\"x,y\"", true, 0, nullptr},
        {"\"x,y\"", false, 0, nullptr},
        {"\"2.5,\"", true, 2, "2.50"},
        {"\"2.5,\"", true, 0, "2.5"},
        {"\"2.5,\"", false, 2, "2.5"},
        {"\"1,234\"", true, 0, "1,234"},
        {"\"1,234\"", false, 0, "1234"},
        {"\"1,2,3,4\"", true, 0, "1,234"},
        {"\"12,a\"", true, 0, nullptr},
        {"\",\"", true, 0, ""},
        {"xy", false, 0, nullptr},
        {"-", true, 0, "-"},
        {"1234.5", true, 2, "1,234.50"},
    };
    for (const Case &c : cases) {
        DepositReadContext ctx = westernContext(c.commas);
        // Only the receipts column, 5, gets the case's decimals.
        ctx.formats.setDecimals(5, c.decimals);
        // The cell goes in unencoded so its quotes and commas reach the reader as written.
        const QByteArray file = sjis(head) + sjis("1,2024.04.01,,,a,") + QByteArray(c.cell)
                                + sjis(",,100, ,20240401,\r\n3.03,,,,,,,,NGK,,\r\n");
        const DepositReadResult first = readDepositBytes(file, ctx);
        if (!c.shown) {
            EXPECT_TRUE(first.readError) << c.cell;
            continue;
        }
        ASSERT_FALSE(first.failed()) << c.cell;
        EXPECT_EQ(first.book->table.cell(5, 1), QString::fromUtf8(c.shown)) << c.cell;
        // The saved form of the first read must read back to the same table, so separators added
        // for display never change the value.
        const DepositReadResult second = readDepositBytes(bytesOf(*first.book), ctx);
        ASSERT_FALSE(second.failed()) << c.cell;
        EXPECT_EQ(second.book->table, first.book->table) << c.cell;
    }
}
