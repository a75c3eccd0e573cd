/*
 * Checks the column editing rules of a book: where a column may be inserted and what it is called,
 * which columns may be deleted or moved, how titles are stored and how widths are fitted or reset.
 * The planners are tested on bare key lists. Their plans are then applied with
 * Book::rearrangeColumns, which takes a ColumnMapping and, for an insert, the fresh column. That
 * call must keep cells, the parallel title, width, print and colour lists, number formats,
 * full-width flags and the key-to-index map in step. insertAt always plans from the book's current
 * codeList before applying.
 */
#include "editing/ColumnOperations.h"

#include "ledger/Book.h"
#include "ledger/ColumnKeys.h"
#include "settings/FlagStrings.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// The order wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym is what the indices below count on: 1 is the
// date, 4 the description, 7 the balance, 8 the mark and 9 the year code, as the case names use
// them.
const QStringList kCashKeys = kDefaultKeyList.split(u',');
// A deposit book with a client column: wno,wmd,wkm,wcn,wtn,wnk,wsk,wzk,wmk,wym.
const QStringList kDepositKeys = QStringLiteral("wno,wmd,wkm,wcn,wtn,wnk,wsk,wzk,wmk,wym").split(u',');

// The default cash book with rows 1..3: each cell holds "<key><row>".
struct SmallCashBook
{
    Book book;
    SmallCashBook()
    {
        book.showEmpty(10000, 8);
        LedgerTable &t = book.table();
        // Title row plus rows 1..3.
        t.setRowCount(4);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c < t.columnCount(); ++c)
                t.setCell(c, r, book.columnLists().codeList.at(c) + QString::number(r));
        // Cleared so the tests can see that rearranging marks the book modified.
        book.setModified(false);
    }
    // Drops column 0, the row numbers.
    QStringList row(int r) const { return book.table().row(r).mid(1); }
};

void insertAt(Book &book, int c)
{
    // Plans from the book's current codeList, so repeated calls see earlier inserts. ASSERT_FALSE
    // returns only from this helper on a refusal, and the test is then marked failed.
    const ColumnInsertPlan plan = planColumnInsert(book.columnLists().codeList, c, 10000);
    ASSERT_FALSE(plan.refusal) << qPrintable(*plan.refusal);
    book.rearrangeColumns(plan.mapping, plan.fresh, 8);
}

} // namespace

TEST(ColumnInsert, WhereAColumnMayGoAndWhatItIsCalled)
{
    struct Case
    {
        const char *name;
        QStringList keys;
        int at;
        QString refusal; // empty: allowed
        QString key, title;
    };
    // Pads with tempK0, tempK1 and so on at index 4 until there are 33 keys, the count at which
    // inserting is refused.
    QStringList full = kCashKeys;
    for (int i = 0; full.size() < 33; ++i)
        full.insert(4, QStringLiteral("tempK%1").arg(i));
    QStringList withTemp0 = kCashKeys;
    withTemp0.insert(4, QStringLiteral("tempK0"));
    QStringList withTemp10 = kCashKeys;
    withTemp10.insert(4, QStringLiteral("tempK10"));
    // Inserts are allowed before the description and on the receipts column, and refused on the
    // date, payments, mark and row-number columns. A fresh column gets the lowest free tempK
    // number, a title carrying that number and width 60. Its mapping entry is -1, marking a column
    // with no source cells.
    const Case cases[] = {
        {"before the description", kCashKeys, 4, {}, "tempK0", "項目0"},
        {"on the receipts column", kCashKeys, 5, {}, "tempK0", "項目0"},
        {"on the payments column", kCashKeys, 6, kInsertHereRefusedMessage, {}, {}},
        {"on the mark column", kCashKeys, 8, kInsertHereRefusedMessage, {}, {}},
        {"on the date column", kCashKeys, 1, kInsertHereRefusedMessage, {}, {}},
        {"on the row numbers", kCashKeys, 0, kInsertHereRefusedMessage, {}, {}},
        {"at 33 columns", full, 4, kInsertLimitMessage, {}, {}},
        {"second free column", withTemp0, 4, {}, "tempK1", "項目1"},
        // "tempK1" occurs inside "tempK10": 1 counts as used.
        {"number inside another", withTemp10, 4, {}, "tempK0", "項目0"},
        {"deposit book before the client", kDepositKeys, 3, {}, "tempK0", "項目0"},
    };
    for (const Case &c : cases) {
        const ColumnInsertPlan plan = planColumnInsert(c.keys, c.at, 10000);
        // value_or turns "no refusal" into the empty text that marks an allowed case.
        EXPECT_EQ(plan.refusal.value_or(QString()), c.refusal) << c.name;
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(plan.fresh.key, c.key) << c.name;
            EXPECT_EQ(plan.fresh.title, c.title) << c.name;
            EXPECT_EQ(plan.fresh.width, 60) << c.name;
            EXPECT_EQ(plan.mapping.newCount(), c.keys.size() + 1) << c.name;
            EXPECT_EQ(plan.mapping.sources.at(c.at), -1) << c.name;
        }
    }
    // The width is scaled to the screen: 60 at 144 DPI is 90.
    EXPECT_EQ(planColumnInsert(kCashKeys, 4, 15000).fresh.width, 90);
}

TEST(ColumnInsert, TwiceAtOnePlaceMovesCellsListsFormatsAndSwitches)
{
    SmallCashBook b;
    Book &book = b.book;
    book.setFullWidthColumn(4, true); // the description column takes full-width text
    insertAt(book, 4);
    // The second insert at 4 lands left of the first, so tempK1 precedes tempK0 and the
    // description moves from 4 to 6.
    insertAt(book, 4);
    EXPECT_EQ(book.columnLists().codeList,
              QStringLiteral("wno,wmd,wkc,wkm,tempK1,tempK0,wtn,wnk,wsk,wzk,wmk,wym").split(u','));
    EXPECT_EQ(book.columnLists().itemList.mid(4, 3), (QStringList{"項目1", "項目0", "摘　要"}));
    EXPECT_EQ(book.columnLists().colList.mid(4, 2), (QStringList{"60", "60"}));
    EXPECT_EQ(book.columnLists().prtList.mid(4, 2), (QStringList{"1", "1"}));
    EXPECT_EQ(book.columnLists().colorList.mid(4, 2), (QStringList{"clWhite", "clWhite"}));
    // The new columns have empty cells, and every other cell moved with its key.
    EXPECT_EQ(b.row(2), (QStringList{"wmd2", "wkc2", "wkm2", "", "", "wtn2", "wnk2", "wsk2", "wzk2", "wmk2", "wym2"}));
    // The title-row cell at index 5 holds tempK0's title.
    EXPECT_EQ(book.table().cell(5, 0), QStringLiteral("項目0"));
    EXPECT_EQ(book.table().columnCount(), 12);
    // Keys are found again; the amounts keep their number format at their new index.
    EXPECT_EQ(book.columns().wtn(), 6);
    EXPECT_EQ(book.columns().wnk(), 7);
    EXPECT_TRUE(book.formats().isNumber(7));
    EXPECT_TRUE(book.formats().comma(9));
    // The free column at 5 and the mark column at 10 stay plain text.
    EXPECT_FALSE(book.formats().isNumber(5));
    EXPECT_FALSE(book.formats().isNumber(10));
    // The full-width flag followed the description from 4 to 6.
    EXPECT_FALSE(book.fullWidthColumn(4));
    EXPECT_TRUE(book.fullWidthColumn(6));
    EXPECT_EQ(book.page().Byte2Cell.size(), kByte2CellLength);
    EXPECT_TRUE(book.isModified());
}

TEST(ColumnDelete, WhichColumnsGoAndWhatTheyTakeWithThem)
{
    const QStringList cashWithOptions =
        QStringLiteral("wno,wmd,wkc,wkm,wsr,wte,wtc,wtn,wnk,wsk,wzk,wmk,wym").split(u',');
    const QString markHint = QStringLiteral("《表示．．．マークを表示する》をクリックしてチェックをはずして下さい。");
    const QString yearHint = QStringLiteral("《表示．．．西暦符号を表示する》をクリックしてチェックをはずして下さい。");
    struct Case
    {
        const char *name;
        LedgerKind kind;
        QStringList keys;
        int col;
        QString refusal;
    };
    // Cash books refuse deleting the date, account code, description, balance and row numbers. The
    // mark and year code are refused with a hint appended after \r, while optional columns such as
    // wsr and wtc may go. In deposit books wkc may go, wkm at index 2 may not, and the client
    // column wcn may.
    const Case cases[] = {
        {"cash date", LedgerKind::Cash, kCashKeys, 1, kDeleteRefusedMessage},
        {"cash account code", LedgerKind::Cash, kCashKeys, 2, kDeleteRefusedMessage},
        {"cash description", LedgerKind::Cash, kCashKeys, 4, kDeleteRefusedMessage},
        {"cash balance", LedgerKind::Cash, kCashKeys, 7, kDeleteRefusedMessage},
        {"cash mark", LedgerKind::Cash, kCashKeys, 8, kDeleteRefusedMessage + "\r" + markHint},
        {"cash year code", LedgerKind::Cash, kCashKeys, 9, kDeleteRefusedMessage + "\r" + yearHint},
        {"cash quantity", LedgerKind::Cash, cashWithOptions, 4, {}},
        {"cash description code", LedgerKind::Cash, cashWithOptions, 6, {}},
        {"deposit account code", LedgerKind::Deposit, QStringLiteral("wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym").split(u','), 2, {}},
        {"deposit account title", LedgerKind::Deposit, kDepositKeys, 2, kDeleteRefusedMessage},
        {"deposit client", LedgerKind::Deposit, kDepositKeys, 3, {}},
        {"row numbers", LedgerKind::Cash, kCashKeys, 0, kDeleteRefusedMessage},
    };
    for (const Case &c : cases)
        EXPECT_EQ(columnDeleteRefusal(c.kind, c.keys, c.col).value_or(QString()), c.refusal) << c.name;

    EXPECT_EQ(deleteColumnQuestion(QStringLiteral("数量")), QStringLiteral("【数量】 を削除します。よろしいですか？"));

    // The option of a deleted column is switched off (positions 7, 8, 19, 27).
    struct FlagCase
    {
        QString key;
        int position;
        QChar value;
    };
    // Each key switches one character of the 36-character option string, at the given 1-based
    // position; wsr and wte share position 19. Positions 7 and 8 are seeded with 0 below, so the 1
    // they get for wkc and wtc is visible.
    const FlagCase flags[] = {{key::wkc, 7, u'1'}, {key::wtc, 8, u'1'},  {key::wsr, 19, u'0'}, {key::wte, 19, u'0'},
                              {key::wbc, 15, u'0'}, {key::wbn, 22, u'0'}, {key::skm, 25, u'0'}, {key::skc, 26, u'0'},
                              {key::wcn, 27, u'0'}, {key::wcc, 28, u'0'}, {key::wsz, 29, u'0'}};
    for (const FlagCase &f : flags) {
        QString pageList(36, u'1');
        pageList[6] = u'0';
        pageList[7] = u'0';
        switchOffColumnOption(pageList, f.key);
        EXPECT_EQ(pageList.at(f.position - 1), f.value) << qPrintable(f.key);
        int changed = 0;
        // Counts the characters that differ from the seed, proving exactly one changed.
        for (int i = 0; i < 36; ++i)
            changed += pageList.at(i) != ((i == 6 || i == 7) ? u'0' : u'1') ? 1 : 0;
        EXPECT_EQ(changed, 1) << qPrintable(f.key);
    }
}

TEST(ColumnDelete, TheRestMoveLeftWithTheirCellsAndFormats)
{
    SmallCashBook b;
    Book &book = b.book;
    // The layout is now wno,wmd,wkc,wkm,tempK0,wtn and so on: the free column is at 4 and the
    // description at 5.
    insertAt(book, 4); // tempK0 at 4
    book.table().setCell(4, 1, QStringLiteral("free"));
    book.setFullWidthColumn(5, true);
    // deletion(count, 2) drops wkc, and every column right of it moves one place left.
    book.rearrangeColumns(ColumnMapping::deletion(book.columnLists().count(), 2), {}, 8); // wkc
    EXPECT_EQ(book.columnLists().codeList, QStringLiteral("wno,wmd,wkm,tempK0,wtn,wnk,wsk,wzk,wmk,wym").split(u','));
    EXPECT_EQ(b.row(1), (QStringList{"wmd1", "wkm1", "free", "wtn1", "wnk1", "wsk1", "wzk1", "wmk1", "wym1"}));
    EXPECT_EQ(book.columnLists().itemList.at(2), QStringLiteral("科目"));
    // After the shift, 5 is wnk and still a number, 8 is wmk and still text, and the full-width
    // flag has moved from 5 to 4.
    EXPECT_TRUE(book.formats().isNumber(5));
    EXPECT_FALSE(book.formats().isNumber(8));
    EXPECT_TRUE(book.fullWidthColumn(4));
    // A key no longer in the list maps to -1.
    EXPECT_EQ(book.columns().wkc(), -1);
    EXPECT_EQ(book.columns().wmk(), 8);
}

TEST(ColumnMove, WorksOnIndicesEvenWhenTwoColumnsShareATitle)
{
    SmallCashBook b;
    Book &book = b.book;
    insertAt(book, 4); // tempK0
    insertAt(book, 4); // tempK1
    // Both free columns get the same title; moving the right one must move it.
    ColumnLists lists = book.columnLists();
    lists.itemList[4] = QStringLiteral("備考");
    lists.itemList[5] = QStringLiteral("備考");
    // The colour and width mark column 5, so the assertions can tell which entries travelled with
    // it.
    lists.colorList[5] = QStringLiteral("255");
    lists.colList[5] = QStringLiteral("77");
    book.setColumnEntries(lists, 8);
    book.table().setCell(4, 1, QStringLiteral("left"));
    book.table().setCell(5, 1, QStringLiteral("right"));

    ASSERT_FALSE(columnMoveRefusal(book.columnLists().codeList, 5, 1));
    // Moving 5 to 1 puts tempK0 at 1 and shifts columns 1..4 right by one, so the text left moves
    // from 4 to 5. With equal titles, only an index-based mapping picks the right column.
    book.rearrangeColumns(ColumnMapping::move(book.columnLists().count(), 5, 1), {}, 8);
    EXPECT_EQ(book.columnLists().codeList,
              QStringLiteral("wno,tempK0,wmd,wkc,wkm,tempK1,wtn,wnk,wsk,wzk,wmk,wym").split(u','));
    EXPECT_EQ(book.table().cell(1, 1), QStringLiteral("right"));
    EXPECT_EQ(book.table().cell(5, 1), QStringLiteral("left"));
    EXPECT_EQ(book.columnLists().colorList.at(1), QStringLiteral("255"));
    EXPECT_EQ(book.columnLists().colList.at(1), QStringLiteral("77"));
    EXPECT_EQ(book.columnLists().colorList.at(5), QStringLiteral("clWhite"));
    EXPECT_EQ(book.columns().wmd(), 2);

    // Moving the description right, behind the balance: amounts keep their formats.
    book.rearrangeColumns(ColumnMapping::move(book.columnLists().count(), 6, 9), {}, 8);
    EXPECT_EQ(book.columnLists().codeList,
              QStringLiteral("wno,tempK0,wmd,wkc,wkm,tempK1,wnk,wsk,wzk,wtn,wmk,wym").split(u','));
    EXPECT_TRUE(book.formats().isNumber(6));
    EXPECT_TRUE(book.formats().isNumber(8));
    EXPECT_FALSE(book.formats().isNumber(9));
    EXPECT_EQ(book.table().cell(9, 2), QStringLiteral("wtn2"));
}

TEST(ColumnMove, MarkAndYearCodeStayLast)
{
    struct Case
    {
        const char *name;
        int from, to;
        QString refusal;
    };
    // The mark (8) and year code (9) cannot be moved, and nothing may move onto them. Moves among
    // the other columns are allowed in either direction.
    const Case cases[] = {
        {"mark", 8, 3, kMoveMarkMessage},
        {"year code", 9, 3, kMoveYearCodeMessage},
        {"balance onto the mark", 7, 8, kMoveRightOfMarkMessage},
        {"balance onto the year code", 7, 9, kMoveRightOfMarkMessage},
        {"description behind the balance", 4, 7, {}},
        {"balance to the front", 7, 1, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(columnMoveRefusal(kCashKeys, c.from, c.to).value_or(QString()), c.refusal) << c.name;
}

TEST(ColumnTitles, ClearQuestionAndStoredTitle)
{
    // The question trims surrounding blanks. The stored title drops leading blanks, ASCII or
    // full-width, and turns an inner full-width space into two ASCII spaces.
    EXPECT_EQ(clearColumnQuestion(QStringLiteral("  摘　要 ")), QStringLiteral("「摘　要」の内容を空白にします。"));
    EXPECT_EQ(storedColumnTitle(QStringLiteral("  摘　要")), QStringLiteral("摘  要"));
    EXPECT_EQ(storedColumnTitle(QStringLiteral("　備考")), QStringLiteral("備考"));
}

TEST(ColumnWidths, TheWidestTextRule)
{
    const auto width = [](const QString &s) { return int(s.size()) * 10; };
    const QStringList cells = {"科目", "現金", "普通預金", "", "合計行の長い科目名"};
    // At 10 per character, the nine-character last cell gives 90. With the second flag set the
    // last row is left out, and the four-character cell gives 40.
    EXPECT_EQ(widestColumnText(cells, false, false, width), 90);
    EXPECT_EQ(widestColumnText(cells, true, false, width), 40); // the account title column leaves the last row out
    EXPECT_EQ(widestColumnText(cells, false, true, width), 0);  // hidden
    // A full-width space counts as two blanks; leading blanks do not count.
    EXPECT_EQ(widestColumnText({"t", "　全角"}, false, false, width), 20);
    EXPECT_EQ(widestColumnText({"t", "全　角"}, false, false, width), 40);

    struct Case
    {
        const char *name;
        bool all;
        int current, capacityWidth, widest;
        bool number;
        int expected;
    };
    // With margin 4, a font change gives an 80-wide text in a 50 column 84, unless capacityWidth
    // 90 already holds the text or the column is already 90. Dragging widens only number columns,
    // and only while they are narrower than 84.
    const Case cases[] = {
        {"font change, text too wide", true, 50, 50, 80, false, 84},
        {"font change, text fits the capacity", true, 50, 90, 80, false, 50},
        {"font change, already wide enough", true, 90, 50, 80, false, 90},
        {"drag, number column too narrow", false, 60, 0, 80, true, 84},
        {"drag, text column too narrow", false, 60, 0, 80, false, 60},
        {"drag, number column wide enough", false, 100, 0, 80, true, 100},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fittedColumnWidth(c.all, c.current, c.capacityWidth, c.widest, 4, c.number), c.expected) << c.name;
}

TEST(ColumnWidths, ResettingGivesTheFixedWidthsOfTheColumnsTheLedgerHas)
{
    const QStringList keys = QStringLiteral("wno,wmd,wkc,wkm,tempK0,wcn,wtn,wnk,wsk,wzk,wmk,wym").split(u',');
    const QList<int> widths = {30, 50, 50, 50, 77, 50, 50, 50, 50, 50, 33, 44};
    // Era dates 71; the free, mark and year-code columns keep their widths.
    EXPECT_EQ(resetColumnWidths(keys, widths, false, 60, 4, 10000),
              (QList<int>{30, 71, 43, 91, 77, 211, 211, 90, 90, 90, 33, 44}));
    // Western dates 91, scaled by 1.6 at 153.6 DPI.
    EXPECT_EQ(resetColumnWidths(keys, widths, true, 60, 4, 16000).mid(1, 3), (QList<int>{146, 69, 146}));
    // A date text wider than the fixed width: the text plus the margin.
    EXPECT_EQ(resetColumnWidths(keys, widths, false, 75, 4, 10000).at(1), 79);
}
