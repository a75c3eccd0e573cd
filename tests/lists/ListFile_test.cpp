/*
 * Tests the list file format both ways. On the writing side it checks how each field is quoted and
 * the two row-number forms. On the reading side it checks blanks and missing fields, and how a
 * damaged line or an undecodable byte ends reading and makes the result read-only. It also checks
 * that reading and then writing a file gives back the same bytes. Rows go to text through
 * listFileLines or listFileBytes and come back as ListRow values with a RowNumberForm through
 * parseListText, parseListBytes or readListFile. The sub-account file name built from a code and
 * the list kind taken from a file name are checked as well.
 */
#include "lists/ListFile.h"
#include "util/FileIo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string_view>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Leaves number unset; the writer numbers rows by their position.
ListRow row(const char *code, const char *name, const char *detail, const char *usage)
{
    ListRow r;
    r.code = QString::fromUtf8(code);
    r.name = QString::fromUtf8(name);
    r.detail = QString::fromUtf8(detail);
    r.usage = QString::fromUtf8(usage);
    return r;
}

// Encodes each line to CP932 and ends every line, the last one too, with CR LF. A line that cannot
// be encoded becomes empty bytes instead of failing here.
QByteArray sjis(const char *utf8)
{
    QByteArray bytes;
    for (const QString &line : QString::fromUtf8(utf8).split(u'\n'))
        bytes += encodeCp932(line).value_or(QByteArray()) + "\r\n";
    return bytes;
}

} // namespace

// Each row as the writer puts it; the position gives the row number.
TEST(ListFileWriter, GoldenLines)
{
    struct Case { ListRow row; const char *line; };
    // The cases show the quoting rule: a field is quoted when it holds an ASCII blank, a comma, a
    // quote or a control character. A full-width blank and empty fields stay bare.
    const Case cases[] = {
        {row("101", "現金", "1", ""), "1,101,現金,1,"},
        {row("131", "普通 預金", "1", "5"), "2,131,\"普通 預金\",1,5"},      // a blank inside a name: quoted
        {row("132", "定期　預金", "0", "12"), "3,132,定期　預金,0,12"},      // a full-width blank is not quoted
        {row("", "", "", ""), "4,,,,"},                                        // empty fields bare
        {row("", "甲\"乙", "", ""), "5,,\"甲\"\"乙\",,"},                      // a quote doubled
        {row("411", "売上,雑収入", "2", "7"), "6,411,\"売上,雑収入\",2,7"},  // a comma inside a name
        {row("5", "消耗品費", "\t", ""), "7,5,消耗品費,\"\t\","},            // a control character quoted
    };
    QList<ListRow> rows;
    for (const Case &c : cases)
        rows.append(c.row);
    const QStringList lines = listFileLines(rows);
    // Exactly one line per row, with nothing before or after.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], QString::fromUtf8(cases[i].line)) << i;
}

TEST(ListFileWriter, PaddedRowNumbersAreQuoted)
{
    // In the padded form the row number is right-aligned in five characters and quoted because it
    // holds blanks. The other fields follow the plain form's rules.
    const QStringList lines = listFileLines({row("K1", "青葉商会", "", "3"), row("", "", "", "")}, RowNumberForm::PaddedToFive);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("\"    1\",K1,青葉商会,,3"), QStringLiteral("\"    2\",,,,")}));
}

// Each line as read: the row number is the line's position, whatever it held.
TEST(ListFileReader, GoldenLines)
{
    struct Case { const char *line; ListRow row; };
    const Case cases[] = {
        {"9,101,現金,1,3", row("101", "現金", "1", "3")},
        {"7 , 131 ,\"普通 預金\", 2 ,", row("131", "普通 預金", "2", "")},   // blanks around separators
        {"\"    3\",C02,有限会社　川村商店,,", row("C02", "有限会社　川村商店", "", "")},
        {"4,,,,", row("", "", "", "")},
        {"5,201,買掛金", row("201", "買掛金", "", "")},                      // missing fields are empty
        {"6 301 売上高 1 10", row("301", "売上高", "1", "10")},               // an unquoted blank separates
        {"1,,\"甲\"\"乙\",,", row("", "甲\"乙", "", "")},
        {"1,411,\"売上,雑収入\",9,", row("411", "売上,雑収入", "9", "")},
    };
    // Joins the cases with CR LF so the text reads as one file.
    QString text;
    for (const Case &c : cases)
        text += QString::fromUtf8(c.line) + QStringLiteral("\r\n");
    const ListReadResult read = parseListText(text);
    EXPECT_TRUE(read.ok());
    EXPECT_TRUE(read.message.isEmpty());
    ASSERT_EQ(read.rows.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < read.rows.size(); ++i) {
        ListRow expected = cases[i].row;
        expected.number = int(i) + 1;
        EXPECT_EQ(read.rows[i], expected) << cases[i].line;
    }
    EXPECT_EQ(read.rowNumberForm, RowNumberForm::Plain);
}

TEST(ListFileReader, DamagedLineGivesTheRowsBeforeItReadOnly)
{
    struct Case { const char *name; std::string_view text; int rowsRead; const char *lineNumber; };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"blank inside an unquoted name", "1,101,現金,1,\r\n2,131,普通 預金,1,\r\n3,132,定期,1,\r\n"sv, 1, "2 行目"},
        {"quote left open", "1,101,現金,1,\r\n2,102,小口現金,1,\r\n3,131,\"普通,1,\r\n"sv, 2, "3 行目"},
        {"NUL inside a line", "1,101,現金,1,\r\n2,102,小口現金,1,\r\n3,131,普通\0預金,1,4\r\n"sv, 2, "3 行目"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The explicit length keeps the NUL of the third case; fromUtf8 on the pointer alone would
        // stop at it.
        const ListReadResult read = parseListText(QString::fromUtf8(c.text.data(), qsizetype(c.text.size())));
        EXPECT_TRUE(read.readOnly);
        EXPECT_EQ(read.rows.size(), c.rowsRead);
        EXPECT_TRUE(read.message.contains(QString::fromUtf8(c.lineNumber))) << read.message.toStdString();
    }
}

// An empty line (a file ending in an extra CR LF after a text editor) is an
// empty row, not damage: the list stays writable and the rows after it count.
TEST(ListFileReader, AnEmptyLineIsAnEmptyRow)
{
    const ListReadResult read = parseListText(QStringLiteral("1,101,現金,1,\r\n\r\n3,132,定期,1,\r\n\r\n"));
    EXPECT_FALSE(read.readOnly) << read.message.toStdString();
    ASSERT_EQ(read.rows.size(), 4);
    EXPECT_EQ(read.rows.at(1).code, QString());
    EXPECT_EQ(read.rows.at(1).name, QString());
    EXPECT_EQ(read.rows.at(2).code, QStringLiteral("132"));
}

TEST(ListFileReader, BytesOutsideTheCodePageEndTheRows)
{
    QByteArray bytes = sjis("1,101,現金,1,");
    bytes += QByteArray("2,102,\x81\r\n3,103,x,1,\r\n");
    const ListReadResult read = parseListBytes(bytes);
    EXPECT_TRUE(read.readOnly);
    ASSERT_EQ(read.rows.size(), 1);
    EXPECT_EQ(read.rows[0].name, QStringLiteral("現金"));
    EXPECT_TRUE(read.message.contains(QStringLiteral("2 行目")));
}

TEST(ListFileReader, MissingFileIsReadOnlyWithAMessage)
{
    QTemporaryDir dir;
    // Nothing is created in the temporary folder, so the read fails with no rows.
    const ListReadResult read = readListFile(QDir(dir.path()).filePath(QStringLiteral("none.kmd")));
    EXPECT_TRUE(read.readOnly);
    EXPECT_TRUE(read.rows.isEmpty());
    EXPECT_FALSE(read.message.isEmpty());
}

TEST(ListFile, RewriteIsByteIdentical)
{
    // One plain and one padded file, each line ending in CR LF. Writing back with the form that
    // was read must reproduce every byte.
    const QByteArray plain = sjis("1,101,現金,1,3\n2,131,\"普通 預金\",2,\n3,132,定期　預金,0,12\n4,,,,");
    const QByteArray padded = sjis("\"    1\",K1,青葉商会,,3\n\"    2\",K2,\"Green Leaf\",,");
    QTemporaryDir dir;
    for (const QByteArray &bytes : {plain, padded}) {
        const QString in = QDir(dir.path()).filePath(QStringLiteral("in.tkd"));
        const QString out = QDir(dir.path()).filePath(QStringLiteral("out.tkd"));
        // writeFileAtomically gives a false result when it succeeds, hence ASSERT_FALSE, while
        // writeListFile's Result tests true on success.
        ASSERT_FALSE(writeFileAtomically(in, bytes));
        const ListReadResult read = readListFile(in);
        ASSERT_TRUE(read.ok()) << read.message.toStdString();
        ASSERT_TRUE(writeListFile(out, read.rows, read.rowNumberForm));
        EXPECT_EQ(readWholeFile(out).value_or(QByteArray()), bytes);
    }
}

TEST(ListFileWriter, RefusesTextOutsideTheCodePageAndWritesNothing)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kamoku.kmd"));
    // The name holds a character CP932 cannot encode, so the save fails with a message and the
    // file is never created.
    const Result written = writeListFile(path, {row("101", "現金\xf0\x9f\x98\x80", "1", "")});
    EXPECT_TRUE(written.failed());
    EXPECT_FALSE(written.message().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    // A line break inside a field is refused too, as it would end the row's line early.
    EXPECT_TRUE(writeListFile(path, {row("101", "改\n行", "1", "")}).failed());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(SubAccountFile, NameIsBuiltFromTheCode)
{
    // The file is min, then the code, then .txt, inside the given folder.
    const SubAccountPath p = subAccountFilePath(QStringLiteral("/data/CashCode"), QStringLiteral("101"));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.path, QStringLiteral("/data/CashCode/min101.txt"));
}

TEST(SubAccountFile, CodesThatWouldLeaveTheFolderAreRefused)
{
    // Refused: the empty code, both kinds of path separator, a double dot, characters Windows
    // forbids in file names, a tab, and a character outside the code page. The last line shows a
    // code with Japanese characters is still accepted.
    const char *refused[] = {"", "../101", "a/b", "a\\b", "..", "1:2", "1*", "a?b", "<1>", "1|2", "\"1\"", "1\t2", "\xf0\x9f\x98\x80"};
    for (const char *code : refused) {
        const SubAccountPath p = subAccountFilePath(QStringLiteral("/data/CashCode"), QString::fromUtf8(code));
        EXPECT_FALSE(p.ok()) << code;
        EXPECT_TRUE(p.path.isEmpty()) << code;
        EXPECT_FALSE(p.message.isEmpty()) << code;
    }
    EXPECT_TRUE(subAccountFilePath(QStringLiteral("/d"), QStringLiteral("現金1")).ok());
}

TEST(ListFile, KindFollowsTheFileName)
{
    // Matching ignores the folder and letter case. min101.txt counts as a sub-account list,
    // readme.txt does not, and an unknown extension gives no kind.
    EXPECT_EQ(listKindOfFileName(QStringLiteral("/x/Kamoku3.KMD")), ListKind::Accounts);
    EXPECT_EQ(listKindOfFileName(QStringLiteral("tekiyou.tkd")), ListKind::Descriptions);
    EXPECT_EQ(listKindOfFileName(QStringLiteral("kokyaku.cld")), ListKind::Clients);
    EXPECT_EQ(listKindOfFileName(QStringLiteral("min101.txt")), ListKind::SubAccounts);
    EXPECT_FALSE(listKindOfFileName(QStringLiteral("readme.txt")));
    EXPECT_FALSE(listKindOfFileName(QStringLiteral("book.gsp")));
}

// The row number form survives a save at every length: row 10000 fills the
// five characters of the padded form and says nothing against it.
TEST(ListFile, RowNumberFormIsKeptAtTenThousandRows)
{
    struct Case { int rows; RowNumberForm form; const char *lastLine; };
    const Case cases[] = {
        {9999, RowNumberForm::PaddedToFive, "\" 9999\",C,n,,"},
        {10000, RowNumberForm::PaddedToFive, "10000,C,n,,"},
        {10001, RowNumberForm::PaddedToFive, "10001,C,n,,"},
        {10000, RowNumberForm::Plain, "10000,C,n,,"},
    };
    for (const Case &c : cases) {
        const QList<ListRow> rows(c.rows, row("C", "n", "", ""));
        const QStringList lines = listFileLines(rows, c.form);
        EXPECT_EQ(lines.last(), QString::fromUtf8(c.lastLine)) << c.rows;
        const std::optional<QByteArray> bytes = listFileBytes(rows, c.form);
        ASSERT_TRUE(bytes);
        // Read back, the form must survive even though the last lines carry bare numbers, and a
        // second write must give identical bytes.
        const ListReadResult read = parseListBytes(*bytes);
        EXPECT_FALSE(read.readOnly) << c.rows;
        EXPECT_EQ(read.rowNumberForm, c.form) << c.rows;
        EXPECT_EQ(read.rows.size(), c.rows);
        EXPECT_EQ(listFileBytes(read.rows, read.rowNumberForm), bytes) << c.rows;
    }
    // Numbers of five digits alone say nothing about the form: plain.
    EXPECT_EQ(parseListBytes("10000,C,n,,\r\n10001,C,n,,\r\n").rowNumberForm, RowNumberForm::Plain);
    // A bare 12345 after a padded first line keeps the form padded, while a bare 2 turns it Plain.
    // A short number written bare contradicts padding; a five-digit one cannot.
    EXPECT_EQ(parseListBytes("\"    1\",C,n,,\r\n12345,C,n,,\r\n").rowNumberForm, RowNumberForm::PaddedToFive);
    EXPECT_EQ(parseListBytes("\"    1\",C,n,,\r\n2,C,n,,\r\n").rowNumberForm, RowNumberForm::Plain);
    // Nor does an empty line.
    EXPECT_EQ(parseListBytes("\"    1\",C,n,,\r\n\r\n\"    3\",C,n,,\r\n").rowNumberForm, RowNumberForm::PaddedToFive);
    // A file of one empty line has no number to judge by and reads as Plain.
    EXPECT_EQ(parseListBytes("\r\n").rowNumberForm, RowNumberForm::Plain);
}
