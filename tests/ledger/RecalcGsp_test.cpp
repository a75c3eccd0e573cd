/*
 * Runs the recalc command-line tool on a cash book written to a temporary file. Its standard
 * output is checked against the same file read, recalculated in process and formatted as TSV. A
 * second test feeds a file that is not a cash book. It expects a failing exit code, nothing on
 * standard output and a message on standard error.
 */
#include "ledger/BalanceCalculation.h"
#include "ledger/GspFile.h"
#include "ledger/TsvLedger.h"
#include "settings/CommonSettings.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A cash book with stale balances and no grand total row; its page flags
// allow decimals (flag 9), which only the file itself can tell the command.
GspBook staleBook()
{
    NewLedgerOptions options;
    options.title = u("テスト");
    options.westernDates = true;
    GspBook book = newLedger(options);
    // Index 8 is page flag 9 counted from one; with it set to '1', the balances below carry two
    // decimal places.
    book.board.pageList[8] = u'1';
    book.appendRow({{key::wmd, u("2024.04.01")}, {key::wtn, u("前年度繰越")}, {key::wzk, u("50,000")},
                    {key::wmk, rowkind::NKR}, {key::wym, u("20240401")}});
    // The balance "1" is stale on purpose: recalculation must replace it with 50,000 + 1,234.5 =
    // 51,234.50.
    book.appendRow({{key::wmd, u("2024.04.02")}, {key::wkm, u("売上")}, {key::wtn, u("A")},
                    {key::wnk, u("1234.5")}, {key::wzk, u("1")}, {key::wym, u("20240402")}});
    book.appendRow({{key::wmd, u("2024.04.03")}, {key::wkm, u("消耗品")}, {key::wtn, u("B")},
                    {key::wsk, u("300")}, {key::wym, u("20240403")}});
    return book;
}

} // namespace

TEST(RecalcCli, ReadsACashBookWithItsOwnPageFlags)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("book.gsp"));
    GspBook book = staleBook();
    ASSERT_FALSE(writeGspFile(path, book, GspWriteContext{}).failed);

    // What the command must print: the file's rows, calculated in process.
    const GspReadResult read = readGspFile(path, GspReadContext{});
    ASSERT_FALSE(read.failed());
    // A copy, so the recalculation works on its own table rather than on the read result.
    LedgerTable expected = read.book->table;
    const QString pages = read.book->board.pageList;
    CalculationState state;
    // The page flags and the decimal formats both come from the file's own pageList, the same
    // source the command has to use.
    ASSERT_FALSE(recalculate(expected, ColumnMap(read.book->keys), BalanceFormats::forPageList(pages), pages,
                            QString::fromLatin1(kDefaultComList), {}, state)
                     .failed);
    QString text = formatTsvLedger(read.book->keys, expected);

    const test::CliRun r = test::runCli({QStringLiteral("recalc"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, text);
    // The balances follow the file's decimal places and the total row is appended.
    EXPECT_TRUE(r.out.contains(u("\t51,234.50\t"))) << r.out.toStdString();
    // The receipts column of the carried-forward row is empty, so its 50,000 is not in the totals:
    // 1,234.50 − 300.00 = 934.50.
    EXPECT_TRUE(r.out.contains(u("***** 合   計 *****\t1,234.50\t300.00\t934.50\tNGK"))) << r.out.toStdString();
}

TEST(RecalcCli, DamagedCashBookIsOneErrorLine)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("broken.gsp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a cash book\r\n");
    file.close();
    const test::CliRun r = test::runCli({QStringLiteral("recalc"), path});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(r.out, QString());
    EXPECT_FALSE(r.err.trimmed().isEmpty());
}
