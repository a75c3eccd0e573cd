/*
 * Checks rewriteDepositBooks, which applies one ColumnMapping insertion or deletion to every
 * deposit book file and writes the new title line. It also checks rearrangeDepositLines, which
 * does the same to lines held in memory. The Books fixture writes three CP932 books into a
 * temporary directory and keeps their bytes. This lets the failure cases prove that no book
 * changed and that no .colnew temporary file is left behind.
 */
#include "ledger/DepositColumnRewrite.h"

#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Three small deposit books: the title line, two rows, the total row.
QByteArray bookBytes(const QString &bank)
{
    // Nine fields per line, each followed by a comma: the kiv title line, a carried balance whose
    // description is the bank name, a row whose quoted description holds a comma, and the total
    // row led by the version.
    const QString text = QStringLiteral("kiv,年月日,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                                        "1,06.04.01,前年度繰越,%1,,,1000,NKR,20240401,\r\n"
                                        "2,06.04.05,普通預金,\"利息,税引\",12,,1012, ,20240405,\r\n"
                                        "3.03,,,***** 合   計 *****,12,0,1012, ,,\r\n")
                             .arg(bank);
    return *encodeCp932(text);
}

struct Books
{
    QTemporaryDir dir;
    QStringList paths;
    QList<QByteArray> before;
    Books()
    {
        for (const QString &name : {QStringLiteral("Ａ銀行普通"), QStringLiteral("Ｂ銀行当座"), QStringLiteral("Ｃ信金普通")}) {
            const QString path = dir.filePath(name + QStringLiteral(".csv"));
            const QByteArray bytes = bookBytes(name);
            // A falsy result means the write succeeded.
            EXPECT_FALSE(writeFileAtomically(path, bytes));
            paths << path;
            before << bytes;
        }
    }
    QList<DepositRewriteBook> list() const
    {
        QList<DepositRewriteBook> out;
        // No bytes are given, so each book is read from its path.
        for (const QString &p : paths)
            out.append({p, std::nullopt});
        return out;
    }
    QStringList lines(int i) const { return splitLines(decodeCp932(*readWholeFile(paths.at(i))).text); }
    QStringList leftovers() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("*.colnew")}, QDir::Files);
    }
};

// Ten titles with 項目0 inserted at index 3; the first title, No, appears as kiv in the written
// title line.
const QStringList kTitles = QStringLiteral("No,年月日,科目,項目0,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号").split(u',');

} // namespace

TEST(DepositColumnRewrite, AnInsertGivesEveryBookTheColumnAndItsTitle)
{
    Books b;
    // The first argument is the nine columns the books have and the second is the index the new
    // column takes; the result counts each of the three books.
    const DepositRewriteResult r = rewriteDepositBooks(b.list(), ColumnMapping::insertion(9, 3), kTitles, 10);
    ASSERT_TRUE(r.ok) << qPrintable(r.message);
    EXPECT_EQ(r.rewritten, 3);
    // Every line gains an empty field at index 3, the quoted field keeps its quotes, and the title
    // line takes the new title.
    EXPECT_EQ(b.lines(1), (QStringList{
                              "kiv,年月日,科目,項目0,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,",
                              "1,06.04.01,前年度繰越,,Ｂ銀行当座,,,1000,NKR,20240401,",
                              "2,06.04.05,普通預金,,\"利息,税引\",12,,1012, ,20240405,",
                              "3.03,,,,***** 合   計 *****,12,0,1012, ,,",
                          }));
    EXPECT_TRUE(b.leftovers().isEmpty());
}

TEST(DepositColumnRewrite, ADeleteRemovesTheFieldFromEveryLine)
{
    Books b;
    const QStringList titles = QStringLiteral("No,年月日,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号").split(u',');
    // Deleting index 2 removes the subject field from all four lines of each book, leaving eight
    // fields.
    ASSERT_TRUE(rewriteDepositBooks(b.list(), ColumnMapping::deletion(9, 2), titles, 8).ok);
    for (int i = 0; i < 3; ++i) {
        const QStringList lines = b.lines(i);
        ASSERT_EQ(lines.size(), 4);
        EXPECT_EQ(lines.at(0), QStringLiteral("kiv,年月日,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,"));
        EXPECT_EQ(lines.at(2), QStringLiteral("2,06.04.05,\"利息,税引\",12,,1012, ,20240405,"));
    }
}

TEST(DepositColumnRewrite, AFailedSecondBookLeavesEveryBookAsItWas)
{
    struct Case
    {
        const char *name;
        bool failWrite; // else the rename fails
    };
    for (const Case c : {Case{"temporary file", true}, Case{"rename", false}}) {
        Books b;
        DepositRewriteIo io = DepositRewriteIo::standard();
        const DepositRewriteIo standard = DepositRewriteIo::standard();
        int calls = 0;
        if (c.failWrite) {
            io.writeTemporary = [&](const QString &path, const QByteArray &bytes) -> std::optional<FileError> {
                // Only the second book's call fails, after the first book has passed the same
                // step; the checks below still require all three books to keep their bytes.
                if (++calls == 2)
                    return FileError{FileError::Kind::CannotWrite, path, QStringLiteral("disk full")};
                return standard.writeTemporary(path, bytes);
            };
        } else {
            io.replace = [&](const QString &from, const QString &to) {
                // The && stops before the standard rename on the second call, so that file is
                // never moved.
                return ++calls != 2 && standard.replace(from, to);
            };
        }
        const DepositRewriteResult r = rewriteDepositBooks(b.list(), ColumnMapping::insertion(9, 3), kTitles, 10, io);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.failedPath, b.paths.at(1)) << c.name;
        EXPECT_EQ(r.message, QStringLiteral("預金出納帳（Ｂ銀行当座.csv）の列を変更できませんでした。\r"
                                            "預金出納帳はどれも変更されていません。"))
            << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(*readWholeFile(b.paths.at(i)), b.before.at(i)) << c.name << " book " << i;
        EXPECT_TRUE(b.leftovers().isEmpty()) << c.name;
    }
}

TEST(DepositColumnRewrite, MissingBooksAreSkippedAndGivenBytesAreWritten)
{
    Books b;
    QList<DepositRewriteBook> list = b.list();
    // A fourth book whose file does not exist is skipped and not created, so rewritten stays at
    // three.
    list.append({b.dir.filePath(QStringLiteral("Ｄ銀行.csv")), std::nullopt});
    // Given bytes are written as they are, without the column change.
    list[0].bytes = QByteArray("kiv,shown,\r\n");
    const DepositRewriteResult r = rewriteDepositBooks(list, ColumnMapping::insertion(9, 3), kTitles, 10);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rewritten, 3);
    EXPECT_FALSE(QFile::exists(b.dir.filePath(QStringLiteral("Ｄ銀行.csv"))));
    EXPECT_EQ(*readWholeFile(b.paths.at(0)), QByteArray("kiv,shown,\r\n"));
}

TEST(DepositColumnRewrite, LinesAreCutOrFilledToTheColumnCount)
{
    // A blank line ends the book as reading does.
    const QStringList lines = {"kiv,a,b,", "1,x,", "", "9,after,"};
    EXPECT_EQ(rearrangeDepositLines(lines, ColumnMapping::insertion(3, 1), {"No", "new", "a", "b"}, 4),
              (QStringList{"kiv,new,a,b,", "1,,x,,"}));
    // Deleting index 1 leaves kiv,b,c,d, which is cut to three fields; with no titles given, the
    // file's own title fields remain.
    EXPECT_EQ(rearrangeDepositLines({"kiv,a,b,c,d,"}, ColumnMapping::deletion(5, 1), {}, 3),
              (QStringList{"kiv,b,c,"}));
}
