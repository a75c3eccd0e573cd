#include "ledger/BalanceCalculation.h"
#include "ledger/GspFile.h"
#include "ledger/SampleLedgers.h"
#include "support/CliRunner.h"
#include "util/FileIo.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

// Every sample reads back and writes the same bytes again, and its balances
// are what the calculation gives (nothing left for a first recalculation).
TEST(SampleLedgers, RoundTripByteForByteAndBalanced)
{
    QTemporaryDir dir;
    ASSERT_FALSE(writeSampleLedgers(dir.path()).has_value());
    const QList<SampleLedger> samples = sampleLedgers();
    ASSERT_EQ(samples.size(), 4);
    for (const SampleLedger &s : samples) {
        SCOPED_TRACE(s.fileName.toStdString());
        const QString path = QDir(dir.path()).filePath(s.fileName);
        GspReadContext ctx;
        const GspReadResult read = readGspFile(path, ctx);
        ASSERT_FALSE(read.failed());
        EXPECT_TRUE(read.messages.isEmpty());
        GspBook book = *read.book;
        QList<GspMessage> messages;
        const auto bytes = gspBytes(book, GspWriteContext{}, messages);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, *readWholeFile(path));

        LedgerTable table = read.book->table;
        CalculationState state;
        const CalculationResult r = recalculate(table, ColumnMap(read.book->keys), BalanceFormats::forPageList(read.book->board.pageList),
                                              read.book->board.pageList, QString::fromLatin1("010010000C0000000000201000000"),
                                              CalculationOptions{}, state);
        EXPECT_FALSE(r.failed);
        EXPECT_EQ(table, read.book->table);
        EXPECT_GT(table.rowCount(), 8);
    }
}

TEST(SampleLedgers, CliWritesThemAndResaveKeepsTheBytes)
{
    QTemporaryDir dir;
    ASSERT_EQ(test::runCli({QStringLiteral("samples"), dir.path()}).exitCode, 0);
    const QString in = QDir(dir.path()).filePath(QStringLiteral("法人用(A4ヨコ)年締.gsp"));
    const QString out = QDir(dir.path()).filePath(QStringLiteral("copy.gsp"));
    const test::CliRun r = test::runCli({QStringLiteral("resave"), in, out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(*readWholeFile(in), *readWholeFile(out));
    const test::CliRun shown = test::runCli({QStringLiteral("show"), in});
    EXPECT_TRUE(shown.out.startsWith(QStringLiteral("wno\twmd\twkc\twkm\tskc\tskm\twbc\twbn\twtn")));
    EXPECT_TRUE(shown.out.contains(QStringLiteral("営業部")));
}
