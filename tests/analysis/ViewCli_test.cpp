/*
 * Runs the view subcommand on a cash book written in SetUp. The book lives in a temporary data
 * root that also holds an account list at CashCode/kamoku3.kmd. The test then compares the printed
 * output with the expected rows. view() reduces the output to the title line plus each row's
 * description, so every case checks which rows a view keeps and in what order. Refusals are
 * checked by their exit code and standard-error text.
 */
#include "ledger/GspFile.h"
#include "lists/ListFile.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// An era-dated cash book across 平成 and 令和 and an account list in a data root.
class ViewCliTest : public ::testing::Test
{
public:
    // The rows span 平成31 and 令和01. The fourth row is dated before the third, so the date views
    // must reorder them rather than keep book order.
    void SetUp() override
    {
        QDir().mkpath(dir.filePath(QStringLiteral("CashCode")));
        ASSERT_TRUE(writeListFile(dir.filePath(QStringLiteral("CashCode/kamoku3.kmd")),
                                  {ListRow{1, "101", "売上", "1", {}}, ListRow{2, "201", "旅費", "1", {}}}));
        NewLedgerOptions o;
        GspBook book = newLedger(o);
        book.title = QStringLiteral("現金出納帳");
        book.appendRow({{"wmd", "31.04.01"}, {"wtn", "前年度より繰越"}, {"wnk", "1,000"}, {"wmk", "NKR"}, {"wym", "20190401"}});
        book.appendRow({{"wmd", "31.04.20"}, {"wkc", "101"}, {"wkm", "売上"}, {"wtn", "商品売上"}, {"wnk", "500"}, {"wym", "20190420"}});
        book.appendRow({{"wmd", "01.05.10"}, {"wkc", "201"}, {"wkm", "旅費"}, {"wtn", "電車代"}, {"wsk", "120"}, {"wym", "20190510"}});
        book.appendRow({{"wmd", "01.05.02"}, {"wkc", "101"}, {"wkm", "売上"}, {"wtn", "売上値引"}, {"wsk", "50"}, {"wym", "20190502"}});
        path = dir.filePath(QStringLiteral("book.gsp"));
        ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);
    }

    // The title line, then the description of each printed row.
    QStringList view(const QStringList &args, int expectExit = 0)
    {
        // --root points the command at the temporary data root, where the account list was
        // written.
        const test::CliRun r = test::runCli(QStringList{"view", "--root", dir.path(), path} + args);
        EXPECT_EQ(r.exitCode, expectExit) << qPrintable(r.err);
        lastError = r.err.trimmed();
        // Output is the title line, then a tab-separated line of column keys, then one line per
        // row.
        QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        // A refusal prints no table, and fewer than two lines are returned as they are.
        if (lines.size() < 2)
            return lines;
        QStringList out{lines.takeFirst()};
        // The wtn column is found by its key in the header line rather than by a fixed position.
        const int wtn = int(lines.takeFirst().split(u'\t').indexOf(QStringLiteral("wtn")));
        for (const QString &line : lines)
            out.append(line.split(u'\t').value(wtn));
        return out;
    }

    QTemporaryDir dir;
    QString path, lastError;
};

const QString kTotal = QStringLiteral("***** 合   計 *****");

// Dates are accepted as six-digit era dates or eight-digit Western dates. "310420" to "010510"
// crosses from 平成 into 令和, and the rows come out in date order.
TEST_F(ViewCliTest, EachKindPrintsItsTitleAndRows)
{
    const struct
    {
        QStringList args;
        QStringList printed;
    } cases[] = {
        {{"account", "売上"}, {"売上（科目別集計表）", "商品売上", "売上値引", kTotal}},
        {{"description", "代"}, {"現金出納帳（摘要別集計表）", "電車代", kTotal}},
        {{"dates", "010501", "010531"}, {"現金出納帳（年月日別集計表）", "電車代", "売上値引", kTotal}},
        {{"dates", "310401", "310430"}, {"現金出納帳（年月日別集計表）", "商品売上", kTotal}},
        {{"dates", "310420", "010510"}, {"現金出納帳（年月日別集計表）", "商品売上", "電車代", "売上値引", kTotal}},
        {{"dates", "20190420", "20190502"}, {"現金出納帳（年月日別集計表）", "商品売上", "売上値引", kTotal}},
        {{"search", "売上"}, {"現金出納帳（摘要検索集計表）", "商品売上", "売上値引", kTotal}},
        {{"column", "wkm", "旅"}, {"現金出納帳（旅の集計表）", "電車代", kTotal}},
        {{"column-except", "wkm", "売上"}, {"現金出納帳（売上以外の集計表）", "前年度より繰越", "電車代", kTotal}},
        {{"all-accounts"}, {"現金出納帳（科目集計表）", "", "", kTotal}},
        // The carry-forward row is the one row without an account: it stays,
        // as a group of its own.
        {{"sort-account"},
         {"現金出納帳", "前年度より繰越", "*** 小計 ***", "商品売上", "売上値引", "*** 小計 ***", "電車代",
          "*** 小計 ***", kTotal}},
        {{"sort-date"}, {"現金出納帳", "前年度より繰越", "商品売上", "売上値引", "電車代", kTotal}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(view(c.args), c.printed) << qPrintable(c.args.join(u' '));
}

TEST_F(ViewCliTest, RefusalsAreMessagesWithAFailingExit)
{
    // A missing account prints nothing and exits with 1; the message itself goes to standard
    // error.
    EXPECT_TRUE(view({"account", "交際費"}, 1).isEmpty());
    EXPECT_EQ(lastError, QStringLiteral("指定された「交際費」はデータ内に存在しません。別な科目を指定して下さい。"));
    view({"search", "家賃"}, 1);
    EXPECT_EQ(lastError, QStringLiteral("見つかりませんでした。"));
    view({"sort-column", "wtn"}, 1);
    EXPECT_TRUE(lastError.endsWith(QStringLiteral("」では使用できません。"))) << qPrintable(lastError);
    // Only the failing exit code is checked here.
    view({"column", "wcn", "x"}, 1);
}

} // namespace
