/*
 * Checks the sample ledgers the program ships, through the library calls that write them and
 * through the samples, resave and show commands. The first tests prove that each sample reads
 * without messages, re-serialises to its exact bytes and already holds the balances a
 * recalculation gives. The WrittenSamples fixture writes the samples with the command line into a
 * temporary directory before each of its tests. Those tests read raw page-block lines for paper,
 * orientation and number switches. They also read the parsed table to compare marks, receipts,
 * payments and balances with figures worked out by hand.
 */
#include "ledger/BalanceCalculation.h"
#include "ledger/ColumnKeys.h"
#include "ledger/GspFile.h"
#include "ledger/SampleLedgers.h"
#include "support/CliRunner.h"
#include "support/GspBlocks.h"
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
    // An empty result is taken as success; anything held in it fails the test before any file is
    // opened.
    ASSERT_FALSE(writeSampleLedgers(dir.path()).has_value());
    const QList<SampleLedger> samples = sampleLedgers();
    ASSERT_EQ(samples.size(), 4);
    for (const SampleLedger &s : samples) {
        SCOPED_TRACE(s.fileName.toStdString());
        // Each sample is read from the directory just filled, under the file name the sample list
        // reports.
        const QString path = QDir(dir.path()).filePath(s.fileName);
        GspReadContext ctx;
        const GspReadResult read = readGspFile(path, ctx);
        ASSERT_FALSE(read.failed());
        // A sample that makes the reader report any message counts as faulty, even if it loads.
        EXPECT_TRUE(read.messages.isEmpty());
        GspBook book = *read.book;
        QList<GspMessage> messages;
        const auto bytes = gspBytes(book, GspWriteContext{}, messages);
        ASSERT_TRUE(bytes.has_value());
        // The bytes are written from the parsed book and compared with the file on disk, so any
        // field the reader drops or reformats shows up as a difference.
        EXPECT_EQ(*bytes, *readWholeFile(path));

        LedgerTable table = read.book->table;
        CalculationState state;
        // Recalculates a copy with a fixed settings string. Comparing the copy with the table as
        // read then proves the stored balances were already up to date.
        const CalculationResult r = recalculate(table, ColumnMap(read.book->keys), BalanceFormats::forPageList(read.book->board.pageList),
                                              read.book->board.pageList, QString::fromLatin1("010010000C0000000000201000000"),
                                              CalculationOptions{}, state);
        EXPECT_FALSE(r.failed);
        EXPECT_EQ(table, read.book->table);
        // Rules out a sample that passes only because it is nearly empty.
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
    // Resave reads and writes through the command line, so identical files prove the whole
    // load-and-save path keeps the bytes.
    EXPECT_EQ(*readWholeFile(in), *readWholeFile(out));
    const test::CliRun shown = test::runCli({QStringLiteral("show"), in});
    // show prints the column keys first, tab-separated, in the corporate sample's fourteen-column
    // order.
    EXPECT_TRUE(shown.out.startsWith(QStringLiteral("wno\twmd\twkc\twkm\tskc\tskm\twbc\twbn\twtn")));
    EXPECT_TRUE(shown.out.contains(QStringLiteral("営業部")));
}

namespace {

const QString kPortraitMonthly = QStringLiteral("一般用(A4タテ)月締.gsp");
const QString kPortraitYearly = QStringLiteral("一般用カラー(A4タテ)年締.gsp");
const QString kLandscapeCorporate = QStringLiteral("法人用(A4ヨコ)年締.gsp");
const QString kLandscapeGraphic = QStringLiteral("グラフィック(A4ヨコ)月締.gsp");

// The samples as the command line writes them at build time.
class WrittenSamples : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Every test of this fixture starts from freshly written samples in its own temporary
        // directory.
        const test::CliRun r = test::runCli({QStringLiteral("samples"), dir.path()});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    // Full path of a sample inside this test's temporary directory.
    QString path(const QString &fileName) const { return QDir(dir.path()).filePath(fileName); }

    // A member, so the directory and its files last as long as the fixture and are removed with
    // it.
    QTemporaryDir dir;
};

} // namespace

// Page block lines 15 to 17: orientation (1 portrait, 2 landscape), paper
// width and height in millimetres; A4 is 210 × 297.
TEST_F(WrittenSamples, OrientationFollowsTheName)
{
    struct Case { QString fileName; const char *orientation, *width, *height; };
    const Case cases[] = {
        {kPortraitMonthly, "1", "210", "297"},
        {kPortraitYearly, "1", "210", "297"},
        {kLandscapeCorporate, "2", "297", "210"},
        {kLandscapeGraphic, "2", "297", "210"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        // Guards the case table itself: a name containing ヨコ must go with orientation "2", and any
        // other name with "1".
        EXPECT_EQ(c.fileName.contains(QStringLiteral("ヨコ")), QByteArray(c.orientation) == "2");
        const QList<QStringList> blocks = test::gspBlocks(readWholeFile(path(c.fileName)).value());
        ASSERT_FALSE(blocks.isEmpty());
        const QStringList &page = blocks.first();
        // Keeps the at() calls below in range, so a short block fails here instead.
        ASSERT_GT(page.size(), 17);
        EXPECT_EQ(page.at(14), QStringLiteral("9")); // A4
        EXPECT_EQ(page.at(15), QString::fromLatin1(c.orientation));
        EXPECT_EQ(page.at(16), QString::fromLatin1(c.width));
        EXPECT_EQ(page.at(17), QString::fromLatin1(c.height));
        EXPECT_GT(page.at(4).toInt(), 0); // every sample comes with its print layout
    }
}

// Only the amount columns are number columns, and the file stores each one's
// switch as its own column index.
TEST_F(WrittenSamples, AmountColumnsStoreTheirIndex)
{
    struct Case { QString fileName; const char *numberSwitches; };
    const Case cases[] = {
        // wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym
        {kPortraitMonthly, "0,0,0,0,0,5,6,7,0,0"},
        {kLandscapeGraphic, "0,0,0,0,0,5,6,7,0,0"},
        // wno,wmd,wkc,wkm,skc,skm,wbc,wbn,wtn,wnk,wsk,wzk,wmk,wym
        {kLandscapeCorporate, "0,0,0,0,0,0,0,0,0,9,10,11,0,0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName.toStdString());
        const QStringList page = test::gspBlocks(readWholeFile(path(c.fileName)).value()).first();
        const QStringList expected = QString::fromLatin1(c.numberSwitches).split(u',');
        const int n = int(expected.size());
        // The comma-separated value at index 6 must have one entry per column; that count fixes n
        // for both runs of switches.
        ASSERT_EQ(page.at(6).split(u',').size(), n);
        // Number switches start at index 65 and the comma switches follow straight after, n
        // entries each. In the 14-column layout wnk, wsk and wzk sit at 9, 10 and 11, so those are
        // the values stored.
        EXPECT_EQ(page.mid(65, n), expected);      // number switches
        EXPECT_EQ(page.mid(65 + n, n), expected);  // comma switches
    }
}

// Balances worked out by hand from the sample rows, read from the files.
//
// Office rows (一般用 monthly and グラフィック, page flag 5 '0'):
//   1 TKR +150,000 → 150,000   2 −1,280 → 148,720   3 −840 → 147,880
//   4 +38,500 → 186,380        5 −2,750 → 183,630   6 −3,240 → 180,390
//   7 +50,000 → 230,390        8 −8,932 → 221,458
//   9 TGK rows 1-8: in 150,000 + 38,500 + 50,000 = 238,500,
//         out 1,280 + 840 + 2,750 + 3,240 + 8,932 = 17,042, balance 221,458
//  10 TRK the same as the only period so far
//  11 TKR takes the cumulative row above: 238,500 / 17,042, 238,500 − 17,042 = 221,458,
//         and adds nothing to the running balance
//  12 −6,380 → 215,078   13 +12,100 → 227,178   14 −2,460 → 224,718
//  15 −1,650 → 223,068   16 −1,120 → 221,948
//  17 TGK rows 12-16: in 12,100, out 6,380 + 2,460 + 1,650 + 1,120 = 11,610, balance 221,948
//  18 TRK 238,500 + 12,100 = 250,600 / 17,042 + 11,610 = 28,652, balance 221,948
//  19 NGK in 150,000 + 38,500 + 50,000 + 12,100 = 250,600, out 28,652,
//         250,600 − 28,652 = 221,948
//
// Yearly rows of the same office (一般用カラー):
//   1 NKR +80,000 → 80,000   2 −1,926 → 78,074   3 −840 → 77,234   4 +30,000 → 107,234
//   5..7 −2,000 −1,540 −3,600 → 100,094   8 +22,000 → 122,094   9 −5,000 → 117,094
//  10 −5,102 → 111,992
//  11 NGK in 80,000 + 30,000 + 22,000 = 132,000,
//         out 1,926 + 840 + 2,000 + 1,540 + 3,600 + 5,000 + 5,102 = 20,008, 132,000 − 20,008 = 111,992
//
// Corporate rows (法人用, yearly):
//   1 NKR +300,000 → 300,000   2 −29,440 → 270,560   3 −18,700 → 251,860
//   4 +100,000 → 351,860       5..9 −7,480 −4,000 −3,150 −10,000 −1,980 → 325,250
//  10 NGK in 400,000, out 29,440 + 18,700 + 7,480 + 4,000 + 3,150 + 10,000 + 1,980 = 74,750,
//         400,000 − 74,750 = 325,250
TEST_F(WrittenSamples, BalancesMatchTheHandWorkedFigures)
{
    struct Case {
        QString fileName;
        int row;
        const char *kind, *receipts, *payments, *balance;
    };
    // Row numbers count from 1, as in the worked figures. An empty string means the cell must be
    // blank, not "0".
    const Case cases[] = {
        {kPortraitMonthly, 2, "", "", "1,280", "148,720"},
        {kPortraitMonthly, 8, "", "", "8,932", "221,458"},
        {kPortraitMonthly, 9, "TGK", "238,500", "17,042", "221,458"},
        {kPortraitMonthly, 11, "TKR", "238,500", "17,042", "221,458"},
        {kPortraitMonthly, 13, "", "12,100", "", "227,178"},
        {kPortraitMonthly, 17, "TGK", "12,100", "11,610", "221,948"},
        {kPortraitMonthly, 18, "TRK", "250,600", "28,652", "221,948"},
        {kPortraitMonthly, 19, "NGK", "250,600", "28,652", "221,948"},
        {kLandscapeGraphic, 16, "", "", "1,120", "221,948"},
        {kLandscapeGraphic, 19, "NGK", "250,600", "28,652", "221,948"},
        {kPortraitYearly, 1, "NKR", "80,000", "", "80,000"},
        {kPortraitYearly, 4, "", "30,000", "", "107,234"},
        {kPortraitYearly, 8, "", "22,000", "", "122,094"},
        {kPortraitYearly, 10, "", "", "5,102", "111,992"},
        {kPortraitYearly, 11, "NGK", "132,000", "20,008", "111,992"},
        {kLandscapeCorporate, 4, "", "100,000", "", "351,860"},
        {kLandscapeCorporate, 9, "", "", "1,980", "325,250"},
        {kLandscapeCorporate, 10, "NGK", "400,000", "74,750", "325,250"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fileName.toStdString() + " row " + std::to_string(c.row));
        const GspReadResult read = readGspFile(path(c.fileName), GspReadContext{});
        ASSERT_FALSE(read.failed());
        const GspBook &b = *read.book;
        // Columns are looked up by key because the corporate layout puts the amount columns at
        // different indexes from the office layouts.
        const ColumnMap columns(b.keys);
        ASSERT_LT(c.row, b.table.rowCount());
        // cell takes the column first, then the row.
        EXPECT_EQ(b.table.cell(columns.wmk(), c.row), QString::fromLatin1(c.kind));
        EXPECT_EQ(b.table.cell(columns.wnk(), c.row), QString::fromLatin1(c.receipts));
        EXPECT_EQ(b.table.cell(columns.wsk(), c.row), QString::fromLatin1(c.payments));
        EXPECT_EQ(b.table.cell(columns.wzk(), c.row), QString::fromLatin1(c.balance));
        if (QByteArray(c.kind) == "NGK") {
            EXPECT_EQ(c.row, b.table.rowCount() - 1); // the grand total is the last row
        }
    }
}
