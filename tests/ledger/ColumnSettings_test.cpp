/*
 * Tests for the column settings: the catalogue of column keys and their default titles,
 * ColumnIndex's mapping from keys to column numbers, default column lists scaled to the display,
 * laying the lists onto a LedgerTable, and ColumnSettingsFiles reading and writing the cash and
 * deposit column files. A column's settings are held as six parallel lists (widths, keys, titles,
 * print switches and two colour lists), and each is stored as one CRLF line in the code page. The
 * fixture gives each test a fresh temporary folder holding CashBox and BankBox, so files made in
 * one test never reach another. Further tests cover the deposit property file, the deposit check
 * at start, and the dated old copy with its restore.
 */
#include "ledger/ColumnSettingsFile.h"
#include "ledger/LedgerTable.h"
#include "settings/CommonSettings.h"
#include "util/FileIo.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

using namespace cashbook;

namespace cashbook {
// Readable failures: the six lines as stored.
void PrintTo(const ColumnLists &lists, std::ostream *os)
{
    *os << columnFileLines(lists).join(QStringLiteral(" | ")).toStdString();
}
} // namespace cashbook

namespace {

// Display scales: 10000 yields the 96 widths and 15000 yields one and a half times them, e.g. 46 →
// 69, 90 → 135, and 91 → 136.5, which goes to the even 136.
constexpr qint64 k96 = 10000;
constexpr qint64 k144 = 15000;

// Splits on every comma without quote handling, so it suits only the plain lists these tests
// build.
QStringList split(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(','));
}

// Members are built in declaration order, so dir exists before files takes dir.path() as its root.
class ColumnFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("CashBox"));
        QDir(dir.path()).mkpath(QStringLiteral("BankBox"));
        // Fills all 29 show flags with '1', so LayoutRefit and any other show flag start out set.
        settings.ShowList = QString(29, u'1');
    }

    // An unreadable or missing file reads as an empty array, so the comparison fails instead of
    // throwing.
    QByteArray bytes(const QString &path) const { return readWholeFile(path).value_or(QByteArray()); }
    // writeFileAtomically's result is expected to be false on success; a fatal assertion here
    // returns from put only, and the test carries on.
    void put(const QString &path, const QByteArray &data) const { ASSERT_FALSE(writeFileAtomically(path, data)); }

    QTemporaryDir dir;
    ColumnSettingsFiles files{dir.path()};
    ComSettings settings;
    ColumnFileContext ctx;
};

} // namespace

// Twenty-one entries with no duplicate key; the cash and deposit titles differ only for wnk and
// wsk, and amount columns are the ones flagged as numbers.
TEST(ColumnCatalogue, HoldsEveryKeyOnceWithItsDefaults)
{
    const auto &cat = columnCatalogue();
    ASSERT_EQ(cat.size(), 21);
    QStringList keys;
    for (const auto &e : cat)
        keys.append(e.key);
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 21);

    struct Case { const char *key; const char *cash; const char *deposit; int width; bool number; };
    const Case cases[] = {
        {"wno", " No", " No", 46, false},        {"wmd", "年月日", "年月日", 91, false},
        {"wcn", "顧客名", "顧客名", 211, false},  {"wnk", "収入金額", "預入金額", 90, true},
        {"wsk", "支出金額", "払戻金額", 90, true}, {"wzk", "差引残高", "差引残高", 90, true},
        {"wym", "西暦符号", "西暦符号", 90, false}, {"wsz", "税込", "税込", 35, false},
    };
    for (const Case &c : cases) {
        const QString k = QString::fromUtf8(c.key);
        const ColumnCatalogueEntry *e = catalogueEntry(k);
        ASSERT_NE(e, nullptr) << c.key;
        EXPECT_EQ(defaultColumnTitle(k, LedgerKind::Cash), QString::fromUtf8(c.cash)) << c.key;
        EXPECT_EQ(defaultColumnTitle(k, LedgerKind::Deposit), QString::fromUtf8(c.deposit)) << c.key;
        EXPECT_EQ(e->width, c.width) << c.key;
        EXPECT_EQ(e->number, c.number) << c.key;
    }
    EXPECT_FALSE(catalogueEntry(QStringLiteral("wym"))->printed);
    EXPECT_EQ(catalogueEntry(QStringLiteral("wtc"))->pageFlag, 8);
    EXPECT_EQ(catalogueEntry(QStringLiteral("xyz")), nullptr);
}

TEST(ColumnIndex, ResolvesKeysLikeCodeToCol)
{
    struct Case { const char *keys; const char *key; int col; };
    // Worked lookups: a duplicate wtn at 2 and 4 resolves to 4; a missing wym takes the column
    // after wmk (wmk at 7 gives 8); without wmk it is -1, never column 0; a named wym stays where
    // it is.
    const Case cases[] = {
        {"wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym", "wtn", 4},
        {"wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym", "skc", -1},
        {"wno,wmd,wtn,wkm,wtn,wnk,wsk,wzk,wmk,wym", "wtn", 4},  // a later duplicate wins
        {"wno,wmd,wkm,wtn,wnk,wsk,wzk,wmk", "wym", 8},          // unnamed: after the mark
        {"wno,wmd,wkm,wtn,wnk,wsk,wzk", "wym", -1},             // no mark: none, never column 0
        {"wno,wmd,wkm,wtn,wnk,wsk,wzk,wmk,wte,wym", "wym", 9},  // named: where it is
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColumnIndex::fromKeys(split(c.keys)).col(QString::fromUtf8(c.key)), c.col) << c.keys << " " << c.key;
}

TEST(ColumnIndex, LedgerWithoutDescriptionIsBroken)
{
    // No wtn in the keys sets readError and builds an error naming only the file name taken from
    // the full path, yet the index still reports column 4 for wtn.
    const CodeToColResult r = mapColumnKeys(split("wno,wmd,wkc,wkm,wnk,wsk,wzk,wmk,wym"),
                                        QStringLiteral("C:\\Cash7Kiv\\CashBox\\現金出納帳.gsp"));
    EXPECT_TRUE(r.readError);
    EXPECT_EQ(r.index.wtn(), 4);
    ASSERT_TRUE(r.message);
    EXPECT_EQ(r.message->kind, MsgKind::Error);
    EXPECT_EQ(r.message->text, QStringLiteral("重大エラー！\rこの現金出納帳（現金出納帳.gsp）は壊れています。\r"
                                              "「ファイル．．．バックアップの読込」で復旧してください。"));
    EXPECT_FALSE(mapColumnKeys(kDefaultKeyList.split(u','), QString()).readError);
}

TEST(ColumnIndex, GetCellNumber)
{
    const QStringList keys = kDefaultKeyList.split(u',');
    struct Case { const char *key; int col; };
    // wno, which sits at column 0 of the default list, comes back as -1, as do an unknown key and
    // an empty one.
    const Case cases[] = {{"wno", -1}, {"wmd", 1}, {"wym", 9}, {"skm", -1}, {"", -1}};
    for (const Case &c : cases)
        EXPECT_EQ(cellNumber(QString::fromUtf8(c.key), keys), c.col) << c.key;
}

TEST(ColumnIndex, FollowsEveryColumnChange)
{
    ColumnLists lists = defaultCashColumns(k96, true);
    ColumnIndex before = mapColumnKeys(lists.codeList, QString()).index;
    EXPECT_EQ(before.wnk(), 5);
    // A sub-account column inserted before the description moves everything after it.
    lists.colList.insert(3, QStringLiteral("41"));
    lists.codeList.insert(3, QStringLiteral("skc"));
    const ColumnIndex after = mapColumnKeys(lists.codeList, QString()).index;
    EXPECT_EQ(after.skc(), 3);
    EXPECT_EQ(after.wkm(), 4);
    EXPECT_EQ(after.wnk(), 6);
    EXPECT_EQ(after.wym(), 10);
    EXPECT_EQ(after.wmd(), before.wmd());
}

TEST(ColumnDefaults, CashAndDepositListsScaleWithTheDisplay)
{
    struct Case { qint64 scale; bool western; const char *widths; };
    // The western flag changes only the date column (91 against 71 at the 96 scale); deposit
    // defaults built from no keys and 10 fields match the cash lists exactly.
    const Case cases[] = {
        {k96, true, "46,91,48,91,211,90,90,90,46,90"},
        {k96, false, "46,71,48,91,211,90,90,90,46,90"},
        {k144, true, "69,136,72,136,316,135,135,135,69,135"}, // halves go to even
    };
    for (const Case &c : cases) {
        const ColumnLists cash = defaultCashColumns(c.scale, c.western);
        EXPECT_EQ(cash.colList, split(c.widths));
        EXPECT_EQ(cash.codeList, kDefaultKeyList.split(u','));
        const ColumnLists depo = defaultDepositColumns({}, 10, c.scale, c.western);
        EXPECT_EQ(depo.colList, split(c.widths));
        EXPECT_EQ(depo.codeList, kDefaultKeyList.split(u','));
        EXPECT_TRUE(depo.isParallel());
    }
}

TEST(ColumnDefaults, DepositBookWithMoreFieldsThanNamed)
{
    // An account whose key list carries no year column, and books with 15 fields.
    const QStringList keys = split("wno,wmd,wkc,wkm,whc,wbc,wtc,wtn,wte,wsr,wnk,wsk,wzk,wmk");
    // Fourteen keys without wym and 15 fields: wym is appended as the fifteenth column, and the
    // unnamed extra columns get the titles 項目0 to 項目4 and a width of 60.
    const ColumnLists l = defaultDepositColumns(keys, 15, k96, true);
    EXPECT_EQ(l.codeList, split("wno,wmd,wkc,wkm,whc,wbc,wtc,wtn,wte,wsr,wnk,wsk,wzk,wmk,wym"));
    EXPECT_EQ(l.itemList, split(" No,年月日,Kｺｰﾄﾞ,科目,項目0,項目1,項目2,摘　要,項目3,項目4,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号"));
    EXPECT_EQ(l.colList, split("46,91,48,91,60,60,60,211,60,60,90,90,90,46,90"));
    EXPECT_TRUE(l.isParallel());

    // More fields than keys: unnamed columns keep the lists parallel.
    const ColumnLists wide = defaultDepositColumns(kDefaultKeyList.split(u','), 12, k96, true);
    // Two fields more than the ten default keys put two empty keys at indexes 5 and 6; a book of 3
    // fields still yields ten columns.
    EXPECT_EQ(wide.count(), 12);
    EXPECT_EQ(wide.codeList.mid(5, 2), QStringList({QString(), QString()}));
    EXPECT_TRUE(wide.isParallel());
    // A short book still gets the least column count that can be stored.
    EXPECT_EQ(defaultDepositColumns({}, 3, k96, true).count(), 10);
}

TEST(ColumnDefaults, NumberSwitches)
{
    GridColumnFormats f;
    f.setNumber(1, true); // a date column left marked as a number column
    // Column 1's stale number switch is cleared; only wnk, wsk and wzk (columns 5 to 7) end up
    // with number and comma set.
    setDefaultNumberSwitches(f, ColumnIndex::fromKeys(kDefaultKeyList.split(u',')));
    for (int c = 0; c < 10; ++c) {
        const bool amount = c >= 5 && c <= 7;
        EXPECT_EQ(f.isNumber(c), amount) << c;
        EXPECT_EQ(f.comma(c), amount) << c;
    }
}

TEST(ColumChenge, AppliesListsToTheTable)
{
    ColumnLists l = defaultCashColumns(k96, true);
    l.colList[2] = QStringLiteral("113.75");
    l.colList[3] = QStringLiteral("abc");
    l.colList[4] = QStringLiteral("112.5");
    LedgerTable t(3, 300);
    const ColumnIndex idx = ColumnIndex::fromKeys(l.codeList);
    // With a font width of 8: "113.75" gives 114, "112.5" gives 113 and "abc" gives 0, column 0
    // lays out at 0, and capacities are width over 8 rounded (46/8 = 5.75 gives 6, 114/8 = 14.25
    // gives 14); totals widths copy up to wmk at 8 and are -1 from there on.
    const ColumnGeometry g = layoutColumns(l, idx, t, 8);
    EXPECT_EQ(t.columnCount(), 10);
    EXPECT_EQ(t.row(0), l.itemList);
    // The row-number sample is expected to be "5299" for this 300-row table.
    EXPECT_EQ(g.rowNumberSample, QStringLiteral("5299"));
    EXPECT_EQ(g.widths, QList<int>({0, 91, 114, 0, 113, 90, 90, 90, 46, 90}));
    EXPECT_EQ(g.capacities, QList<int>({0, 11, 14, 0, 14, 11, 11, 11, 6, 11}));
    ASSERT_TRUE(g.totalsFollow);
    EXPECT_EQ(g.totalsWidths, QList<int>({0, 91, 114, 0, 113, 90, 90, 90, -1, -1}));

    // Unknown font width: capacities stay; no mark column: the totals bar is left alone.
    l.codeList[8] = QStringLiteral("wte");
    // A font width of 0 leaves the capacities empty, and with wmk renamed there is no mark column,
    // so totalsFollow stays false.
    const ColumnGeometry g2 = layoutColumns(l, ColumnIndex::fromKeys(l.codeList), t, 0);
    EXPECT_TRUE(g2.capacities.isEmpty());
    EXPECT_FALSE(g2.totalsFollow);
}

TEST(ColumChenge, WidthListRefilledFromTheGrid)
{
    ColumnLists l = defaultCashColumns(k96, true);
    // The width list is replaced wholesale by the grid's widths, even when the grid has fewer
    // columns than the other lists.
    storeColumnWidths(l, {30, 100, 0});
    EXPECT_EQ(l.colList, split("30,100,0"));
}

TEST(YearColumn, AppendedOnceAndMarksTheLedgerModified)
{
    ColumnLists l = defaultCashColumns(k144, true);
    // Dropping the last entry of all six lists removes the year column from a 144-scale default.
    for (QStringList *list : {&l.colList, &l.codeList, &l.itemList, &l.prtList, &l.colorList, &l.dumyList2})
        list->removeLast();
    LedgerTable t(9, 2);
    // The first call appends wym with width 135, print switch 0 and white in both colour lists,
    // widens the table from 9 to 10 columns and returns true; the second call finds wym and
    // returns false.
    EXPECT_TRUE(ensureYearColumn(l, k144, &t));
    EXPECT_EQ(t.columnCount(), 10);
    EXPECT_EQ(l.colList.last(), QStringLiteral("135"));
    EXPECT_EQ(l.itemList.last(), QStringLiteral("西暦符号"));
    EXPECT_EQ(l.prtList.last(), QStringLiteral("0"));
    EXPECT_EQ(l.colorList.last(), kColorWhite);
    EXPECT_EQ(l.dumyList2.last(), kColorWhite);
    EXPECT_TRUE(l.isParallel());
    EXPECT_FALSE(ensureYearColumn(l, k144, &t));
    EXPECT_EQ(l.count(), 10);
}

TEST_F(ColumnFiles, DefaultFilesHaveExactBytes)
{
    const QByteArray tail = QByteArray("\r\n1,1,1,1,1,1,1,1,1,0\r\n")
        + "clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite\r\n"
        + "clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite\r\n";
    const QByteArray head = "46,91,48,91,211,90,90,90,46,90\r\nwno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym\r\n";
    // Title lines as expected bytes in the file's code page; they are compared byte for byte,
    // never decoded.
    const QByteArray cashTitles = QByteArray::fromHex(
        "22204e6f222c944e8c8e93fa2c4bbab0c4de2c89c896da2c9345814097762c8efb93fc8be08a7a2c8e788f6f8be08a7a2c8db7"
        "88f88e638d822ccfb0b82c90bc97ef95848d86");
    const QByteArray depositTitles = QByteArray::fromHex(
        "22204e6f222c944e8c8e93fa2c4bbab0c4de2c89c896da2c9345814097762c976193fc8be08a7a2c95a596df8be08a7a2c8db7"
        "88f88e638d822ccfb0b82c90bc97ef95848d86");

    ColumnLists cash, depo;
    // With no file on disk, both builds fall back to the defaults and write them to
    // CashBox/CellList.ini and BankBox/cellListY.ini; the deposit build asks for ten fields.
    const DefaultBuildResult c = files.buildDefaultColumns(LedgerKind::Cash, cash, {}, 0, true, nullptr,
                                                           settings, nullptr, ctx);
    const DefaultBuildResult d = files.buildDefaultColumns(LedgerKind::Deposit, depo, {}, 10, true, nullptr,
                                                           settings, nullptr, ctx);
    EXPECT_FALSE(c.fromFile);
    EXPECT_FALSE(d.fromFile);
    EXPECT_FALSE(c.message);
    EXPECT_EQ(c.index.wzk(), 7);
    EXPECT_EQ(bytes(dir.path() + QStringLiteral("/CashBox/CellList.ini")), head + cashTitles + tail);
    EXPECT_EQ(bytes(dir.path() + QStringLiteral("/BankBox/cellListY.ini")), head + depositTitles + tail);

    // The next build reads the stored file instead.
    ColumnLists again;
    // The cash file now exists, so this build reads it back and is expected to equal the lists
    // that were written.
    EXPECT_TRUE(files.buildDefaultColumns(LedgerKind::Cash, again, {}, 0, false, nullptr, settings, nullptr, ctx)
                    .fromFile);
    EXPECT_EQ(again, cash);
}

TEST_F(ColumnFiles, RoundTripKeepsAwkwardTitlesAndColours)
{
    ColumnLists l = defaultCashColumns(k96, true);
    // A title holding quotes and a comma, an empty title, numeric colours and a print switch of 0
    // must all come back unchanged after the write and read.
    l.itemList[4] = QStringLiteral("摘要 \"内容\", 備考");
    l.itemList[3] = QString();
    l.colorList[2] = QStringLiteral("16777088");
    l.dumyList2[1] = QStringLiteral("255");
    l.prtList[6] = QStringLiteral("0");
    ASSERT_EQ(files.write(LedgerKind::Deposit, l, ctx).outcome, ColumnWriteResult::Outcome::Written);
    ColumnLists back;
    LedgerTable grid(10, 2);
    const ColumnReadResult r = files.readDeposit(back, &grid, ctx);
    EXPECT_EQ(r.outcome, ColumnReadResult::Outcome::Loaded);
    EXPECT_FALSE(r.yearColumnAdded);
    EXPECT_EQ(back, l);
    // readDeposit also writes the titles into the grid's row 0; since wym is present, no year
    // column is added.
    EXPECT_EQ(grid.row(0), l.itemList);
}

TEST_F(ColumnFiles, WriteRefusalsLeaveTheFileAlone)
{
    const QString path = dir.path() + QStringLiteral("/BankBox/cellListY.ini");
    put(path, "old");
    ColumnLists shortList = defaultCashColumns(k96, true);
    // Removing index 2 twice leaves eight columns, too short a key list to be stored.
    for (int i = 0; i < 2; ++i) {
        for (QStringList *list : {&shortList.colList, &shortList.codeList, &shortList.itemList,
                                  &shortList.prtList, &shortList.colorList, &shortList.dumyList2})
            list->removeAt(2);
    }
    const ColumnWriteResult refused = files.write(LedgerKind::Deposit, shortList, ctx);
    EXPECT_EQ(refused.outcome, ColumnWriteResult::Outcome::RefusedShortKeyList);
    // Only the deposit refusal asks for the modified mark to be cleared; both messages name the
    // file without its extension.
    EXPECT_TRUE(refused.clearModified);
    ASSERT_TRUE(refused.message);
    EXPECT_EQ(refused.message->text, QStringLiteral("設定ファイル「cellListY」は表異常のため保存できません。"));
    const ColumnWriteResult refusedCash = files.write(LedgerKind::Cash, shortList, ctx);
    EXPECT_EQ(refusedCash.message->text, QStringLiteral("設定ファイル「cellList」は表異常のため保存できません。"));
    EXPECT_FALSE(refusedCash.clearModified);

    ColumnLists full = defaultCashColumns(k96, true);
    ColumnFileContext failed = ctx;
    failed.saveError = true;
    // With saveError set in the context the write is skipped, and the file keeps "old".
    EXPECT_EQ(files.write(LedgerKind::Deposit, full, failed).outcome, ColumnWriteResult::Outcome::SkippedSaveError);
    EXPECT_EQ(bytes(path), QByteArray("old"));

    // A title the code page cannot hold is reported, and the old file survives.
    full.itemList[4] = QStringLiteral("摘要😀");
    const ColumnWriteResult bad = files.write(LedgerKind::Deposit, full, ctx);
    EXPECT_EQ(bad.outcome, ColumnWriteResult::Outcome::Failed);
    EXPECT_TRUE(bad.error);
    EXPECT_EQ(bytes(path), QByteArray("old"));
}

TEST_F(ColumnFiles, DamagedDepositFilesAreReportedNotLoaded)
{
    const QString path = dir.path() + QStringLiteral("/BankBox/cellListY.ini");
    const QByteArray good5 = "46,91,48,91,211,90,90,90,46,90\r\nwno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym\r\n"
                             "a,b,c,d,e,f,g,h,i,j\r\n1,1,1,1,1,1,1,1,1,1\r\n"
                             "clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite\r\n";
    const QByteArray whites = "clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite\r\n";
    QByteArray tooWide;
    // Six lines of 130 fields each, which is read as damaged.
    for (int line = 0; line < 6; ++line) {
        QByteArray l;
        for (int i = 0; i < 130; ++i)
            l += (i ? "," : "") + QByteArray(line == 1 ? "wtn" : "1");
        tooWide += l + "\r\n";
    }
    const QByteArray cases[] = {
        QByteArray(),
        good5,                                           // a line missing
        good5 + "clWhite,clWhite\r\n",                   // lists of unequal length
        QByteArray(good5).replace("a,b,c,", "a,b,") + whites, // titles short by one
        tooWide,
        QByteArray(good5).replace("a,b,c", "a,\x81,c") + whites, // invalid code page bytes
        QByteArray("wno\r\nwno\r\nwno\r\nwno\r\nwno\r\nwno\r\n"),   // too few columns
    };
    // Each damaged file gives the same message and must leave the caller's lists untouched; the
    // six-line good5 + whites file then loads.
    for (const QByteArray &data : cases) {
        put(path, data);
        ColumnLists current = defaultCashColumns(k96, true);
        const ColumnLists before = current;
        const ColumnReadResult r = files.readDeposit(current, nullptr, ctx);
        EXPECT_EQ(r.outcome, ColumnReadResult::Outcome::Damaged) << data.toStdString();
        ASSERT_TRUE(r.message);
        EXPECT_EQ(r.message->text, QStringLiteral("設定ファイル「cellListY」は表異常のため読込できません。"));
        EXPECT_EQ(current, before);
    }
    put(path, good5 + whites);
    ColumnLists current;
    EXPECT_EQ(files.readDeposit(current, nullptr, ctx).outcome, ColumnReadResult::Outcome::Loaded);

    // A damaged file is replaced by the defaults when the columns are rebuilt.
    put(path, good5);
    ColumnLists rebuilt;
    // Rebuilding over a damaged file reports it, writes the defaults in its place, and the new
    // file reads back equal.
    const DefaultBuildResult d = files.buildDefaultColumns(LedgerKind::Deposit, rebuilt, {}, 10, true, nullptr,
                                                           settings, nullptr, ctx);
    EXPECT_FALSE(d.fromFile);
    EXPECT_TRUE(d.message);
    EXPECT_EQ(rebuilt, defaultDepositColumns({}, 10, k96, true));
    ColumnLists reread;
    EXPECT_EQ(files.readDeposit(reread, nullptr, ctx).outcome, ColumnReadResult::Outcome::Loaded);
    EXPECT_EQ(reread, rebuilt);
}

TEST_F(ColumnFiles, CashFileFollowsTheLedgerJustRead)
{
    const QString path = dir.path() + QStringLiteral("/CashBox/CellList.ini");
    ColumnLists stored = defaultCashColumns(k96, true);
    stored.colList[4] = QStringLiteral("300");
    stored.colorList[4] = QStringLiteral("65535");
    ASSERT_EQ(files.write(LedgerKind::Cash, stored, ctx).outcome, ColumnWriteResult::Outcome::Written);

    // Equal titles: the file's widths and colours replace the ledger's.
    ColumnLists ledger = defaultCashColumns(k96, true);
    LedgerTable grid(10, 3);
    ColumnReadResult r = files.readCash(ledger, &grid, settings, ctx);
    EXPECT_EQ(r.outcome, ColumnReadResult::Outcome::Loaded);
    EXPECT_EQ(ledger, stored);
    EXPECT_EQ(settings.showFlag(ShowFlag::LayoutRefit), u'1');

    // Different titles: the ledger's columns win and are stored.
    ColumnLists other = defaultCashColumns(k96, true);
    other.itemList[4] = QStringLiteral("内容");
    const ColumnLists otherBefore = other;
    r = files.readCash(other, &grid, settings, ctx);
    EXPECT_EQ(r.outcome, ColumnReadResult::Outcome::KeptLedgerColumns);
    EXPECT_EQ(other, otherBefore);
    EXPECT_EQ(settings.showFlag(ShowFlag::LayoutRefit), u'0');
    EXPECT_EQ(readCp932Lines(path)->lines, columnFileLines(otherBefore));

    // Equal titles over other keys: loading would read the ledger's amounts
    // under the wrong keys, so the ledger's columns win.
    ColumnLists swapped = defaultCashColumns(k96, true);
    std::swap(swapped.codeList[5], swapped.codeList[6]);
    const ColumnLists swappedBefore = swapped;
    settings.setShowFlag(ShowFlag::LayoutRefit, u'1');
    r = files.readCash(swapped, &grid, settings, ctx);
    EXPECT_EQ(r.outcome, ColumnReadResult::Outcome::KeptLedgerColumns);
    EXPECT_EQ(swapped, swappedBefore);
    EXPECT_EQ(settings.showFlag(ShowFlag::LayoutRefit), u'0');
    EXPECT_EQ(readCp932Lines(path)->lines, columnFileLines(swappedBefore));

    // A damaged file is repaired from the ledger's columns.
    put(path, "garbage\r\n");
    settings.setShowFlag(ShowFlag::LayoutRefit, u'1');
    r = files.readCash(other, &grid, settings, ctx);
    EXPECT_EQ(r.outcome, ColumnReadResult::Outcome::KeptLedgerColumns);
    EXPECT_TRUE(r.message);
    EXPECT_EQ(readCp932Lines(path)->lines, columnFileLines(otherBefore));

    // No file yet: written from the current lists.
    QFile::remove(path);
    r = files.readCash(other, &grid, settings, ctx);
    EXPECT_EQ(r.outcome, ColumnReadResult::Outcome::Created);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(ColumnFiles, FileWithoutYearColumnGetsIt)
{
    const QString path = dir.path() + QStringLiteral("/BankBox/cellListY.ini");
    // A nine-column file without wym, read at the 144 scale, gains the year column at width 135
    // and widens the grid to 10.
    put(path, "46,91,48,91,211,90,90,90,46\r\nwno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk\r\n"
              "a,b,c,d,e,f,g,h,i\r\n1,1,1,1,1,1,1,1,1\r\n"
              "clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite\r\n"
              "clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite,clWhite\r\n");
    ColumnLists l;
    LedgerTable grid(9, 2);
    ColumnFileContext hi = ctx;
    hi.dpiScale = k144;
    const ColumnReadResult r = files.readDeposit(l, &grid, hi);
    EXPECT_EQ(r.outcome, ColumnReadResult::Outcome::Loaded);
    EXPECT_TRUE(r.yearColumnAdded);
    EXPECT_EQ(l.count(), 10);
    EXPECT_EQ(l.codeList.last(), QStringLiteral("wym"));
    EXPECT_EQ(l.colList.last(), QStringLiteral("135"));
    EXPECT_EQ(grid.columnCount(), 10);
    EXPECT_EQ(ColumnIndex::fromKeys(l.codeList).wym(), 9);
}

TEST_F(ColumnFiles, PathsFindFilesWhateverTheirCase)
{
    // A lower-case cellList.ini already on disk is found as it is, while the deposit name stays
    // cellListY.ini.
    put(dir.path() + QStringLiteral("/CashBox/cellList.ini"), "x");
    EXPECT_EQ(QFileInfo(files.path(LedgerKind::Cash)).fileName(), QStringLiteral("cellList.ini"));
    EXPECT_EQ(QFileInfo(files.path(LedgerKind::Deposit)).fileName(), QStringLiteral("cellListY.ini"));
}

TEST_F(ColumnFiles, DepositPropertiesRoundTripAndSurviveDamage)
{
    GridColumnFormats f;
    setDefaultNumberSwitches(f, ColumnIndex::fromKeys(kDefaultKeyList.split(u',')));
    f.setDecimals(5, 2);
    f.setMinus(7, true);
    f.setShowZero(6, true);
    ASSERT_FALSE(files.writeDepositProperties(f, 10));
    const QStringList lines = readCp932Lines(files.propertyPath())->lines;
    // Five lines per column for ten columns make 50 lines; a set number, comma or minus switch is
    // written as the column's index, and decimals as the count, so column 5 reads 5,5,2,0,0.
    ASSERT_EQ(lines.size(), 50);
    EXPECT_EQ(lines.mid(25, 5), split("5,5,2,0,0"));   // receipts column
    EXPECT_EQ(lines.mid(35, 5), split("7,7,0,0,7"));   // balance column

    GridColumnFormats back;
    const PropertyReadResult r = files.readDepositProperties(back, 10);
    EXPECT_FALSE(r.damaged);
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(back.column(c).number, f.column(c).number) << c;
        EXPECT_EQ(back.column(c).comma, f.column(c).comma) << c;
        EXPECT_EQ(back.column(c).decimals, f.column(c).decimals) << c;
        EXPECT_EQ(back.column(c).showZero, f.column(c).showZero) << c;
        EXPECT_EQ(back.column(c).minus, f.column(c).minus) << c;
    }

    // Short and unreadable: what can be read is read, the rest kept, reported.
    put(files.propertyPath(), "0\r\n0\r\n0\r\n0\r\n0\r\n1\r\nx\r\n-4\r\n");
    GridColumnFormats partial;
    partial.setComma(1, true);
    const PropertyReadResult d = files.readDepositProperties(partial, 10);
    EXPECT_TRUE(d.damaged);
    EXPECT_TRUE(partial.isNumber(1));
    EXPECT_TRUE(partial.comma(1));
    EXPECT_TRUE(partial.isNumber(7) == false);

    // A missing property file is reported as created and is written out.
    QFile::remove(files.propertyPath());
    EXPECT_TRUE(files.readDepositProperties(partial, 10).created);
    EXPECT_TRUE(QFileInfo::exists(files.propertyPath()));
}

namespace {

// cellProp.ini, five lines per column: number, comma, decimal places, show
// zero, minus. Ten columns; the amounts are columns 5, 6 and 7.
QByteArray depositProperties(const char *amountLines)
{
    QStringList lines;
    for (int c = 0; c < 5; ++c)
        lines += split("0,0,0,0,0");
    lines += split(amountLines);
    for (int c = 8; c < 10; ++c)
        lines += split("0,0,0,0,0");
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

} // namespace

TEST_F(ColumnFiles, DepositSwitchesReadAsIndexOrOne)
{
    struct Case {
        const char *name;
        const char *amountLines; // columns 5, 6, 7
        ColumnFormat col5, col6, col7; // number, comma, minus, show zero, decimals
    };
    // A switch is on when its line holds the column's own index or 1, and off for any other index:
    // 6 and 7 on column 5's lines leave it plain.
    const Case cases[] = {
        {"index form", "5,5,2,0,0,6,6,0,6,0,7,7,0,0,7",
         {true, true, false, false, 2}, {true, true, false, true, 0}, {true, true, true, false, 0}},
        {"ones from earlier versions", "1,1,2,0,0,1,1,0,1,0,1,1,0,0,1",
         {true, true, false, false, 2}, {true, true, false, true, 0}, {true, true, true, false, 0}},
        {"another column's index is off", "6,7,0,0,0,5,5,0,0,0,0,0,0,0,0",
         {false, false, false, false, 0}, {false, false, false, false, 0}, {false, false, false, false, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        put(files.propertyPath(), depositProperties(c.amountLines));
        GridColumnFormats f;
        EXPECT_FALSE(files.readDepositProperties(f, 10).damaged);
        const ColumnFormat *want[] = {&c.col5, &c.col6, &c.col7};
        for (int col = 5; col <= 7; ++col) {
            const ColumnFormat got = f.column(col), &w = *want[col - 5];
            EXPECT_EQ(got.number, w.number) << col;
            EXPECT_EQ(got.comma, w.comma) << col;
            EXPECT_EQ(got.minus, w.minus) << col;
            EXPECT_EQ(got.showZero, w.showZero) << col;
            EXPECT_EQ(got.decimals, w.decimals) << col;
        }
    }
}

TEST_F(ColumnFiles, DepositPropertiesRewriteAsTheIndex)
{
    const QByteArray indexFile = depositProperties("5,5,2,0,0,6,6,0,6,0,7,7,0,0,7");
    // Both the index form and the older ones form are read and then rewritten in the index form,
    // byte for byte.
    for (const char *amountLines : {"5,5,2,0,0,6,6,0,6,0,7,7,0,0,7", "1,1,2,0,0,1,1,0,1,0,1,1,0,0,1"}) {
        SCOPED_TRACE(amountLines);
        put(files.propertyPath(), depositProperties(amountLines));
        GridColumnFormats f;
        ASSERT_FALSE(files.readDepositProperties(f, 10).damaged);
        ASSERT_FALSE(files.writeDepositProperties(f, 10));
        EXPECT_EQ(readWholeFile(files.propertyPath()).value(), indexFile);
    }
}

TEST_F(ColumnFiles, DepositCheckAtStart)
{
    const QString book = dir.path() + QStringLiteral("/BankBox/ＡＢＣ銀行普通.csv");
    // A missing book gives the default count of 10 and a not-found message ending with the file's
    // name.
    const DepositFileColumns missing = depositFileColumnCount(book);
    EXPECT_EQ(missing.count, 10);
    ASSERT_TRUE(missing.message);
    EXPECT_TRUE(missing.message->text.endsWith(QStringLiteral("ＡＢＣ銀行普通.csv　預金口座が見つかりません。")));
    // The quoted "a,b" does not split the field, and the first line is expected to give 12
    // columns.
    ASSERT_FALSE(writeCp932Lines(book, {QStringLiteral("1,R01.04.01,111,\"a,b\",摘要,100,,100,,20190401,x,y,"),
                                        QStringLiteral("2,")}));
    const DepositFileColumns found = depositFileColumnCount(book);
    EXPECT_EQ(found.count, 12);
    EXPECT_FALSE(found.message);

    ColumnLists depo;
    // No cellListY.ini yet: the lists are rebuilt to 12 columns and the program is told to close;
    // the next call with the same count reads the file unchanged.
    DepositStartResult r = files.checkDepositColumnsAtStart(depo, {}, found.count, true, ctx);
    EXPECT_TRUE(r.rebuilt);
    EXPECT_EQ(r.message->text, QStringLiteral("預金の設定ファイル「cellListY」を新規作成しました。一旦終了します。"));
    EXPECT_EQ(depo.count(), 12);

    ColumnLists next;
    r = files.checkDepositColumnsAtStart(next, {}, found.count, true, ctx);
    EXPECT_FALSE(r.rebuilt);
    EXPECT_EQ(next, depo);

    // The books gained columns: the file no longer matches.
    r = files.checkDepositColumnsAtStart(next, {}, 15, true, ctx);
    EXPECT_TRUE(r.rebuilt);
    EXPECT_EQ(next.count(), 15);
}

TEST_F(ColumnFiles, OldCopyRotatesAfterFourDaysAndRestores)
{
    const QString ini = dir.path() + QStringLiteral("/BankBox/cellListY.ini");
    const QString old = dir.path() + QStringLiteral("/BankBox/cellListY.old");
    // Opens for read and write so the modification time can be set; an assertion failing here ends
    // only the lambda.
    auto stamp = [](const QString &path, const QDateTime &when) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    EXPECT_FALSE(files.rotateDepositOldCopy().copied); // nothing to copy

    ColumnLists a = defaultDepositColumns({}, 10, k96, true);
    ASSERT_EQ(files.write(LedgerKind::Deposit, a, ctx).outcome, ColumnWriteResult::Outcome::Written);
    const QDateTime now = QDateTime::currentDateTime();
    stamp(ini, now);
    // With no old copy yet, the current file is copied over at once.
    EXPECT_TRUE(files.rotateDepositOldCopy().copied); // no old copy yet
    EXPECT_EQ(bytes(old), bytes(ini));

    ColumnLists b = a;
    b.colList[4] = QStringLiteral("250");
    ASSERT_EQ(files.write(LedgerKind::Deposit, b, ctx).outcome, ColumnWriteResult::Outcome::Written);
    struct Case { int oldAgeDays; bool copied; };
    // An old copy 4 days old is kept and one 5 days old is replaced; the fresh copy keeps the
    // current file's modification date.
    for (const Case c : {Case{4, false}, Case{5, true}}) {
        stamp(ini, now);
        stamp(old, now.addDays(-c.oldAgeDays));
        EXPECT_EQ(files.rotateDepositOldCopy().copied, c.copied) << c.oldAgeDays;
    }
    EXPECT_EQ(QFileInfo(old).lastModified().date(), now.date()); // the copy keeps the file's date

    // Restore: the old copy replaces the current file.
    ASSERT_FALSE(writeCp932Lines(old, columnFileLines(a)));
    EXPECT_EQ(ColumnSettingsFiles::restoreDepositQuestion().text,
              QStringLiteral("預金の列設定ファイル（cellListY）を５日前にバックアップされたものに変更します。"));
    // Restoring copies the old file over the current one and asks the program to close; afterwards
    // readDeposit returns the lists from the old copy.
    const RestoreResult r = files.restoreDepositFromOld();
    EXPECT_TRUE(r.restored);
    EXPECT_TRUE(r.closeProgram);
    EXPECT_EQ(r.message->text, QStringLiteral("５日前の設定ファイルに戻されました。一旦終了します。"));
    ColumnLists restored;
    (void)files.readDeposit(restored, nullptr, ctx);
    EXPECT_EQ(restored, a);

    // A damaged or missing old copy never replaces the settings.
    put(old, "broken");
    EXPECT_FALSE(files.restoreDepositFromOld().restored);
    QFile::remove(old);
    const RestoreResult none = files.restoreDepositFromOld();
    EXPECT_FALSE(none.restored);
    EXPECT_FALSE(none.closeProgram);
    EXPECT_TRUE(none.message);
    ColumnLists still;
    EXPECT_EQ(files.readDeposit(still, nullptr, ctx).outcome, ColumnReadResult::Outcome::Loaded);
}
