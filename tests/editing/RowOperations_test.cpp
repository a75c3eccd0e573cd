/*
 * Tests row editing: inserting blank and subtotal rows, copying cells to text, pasting text as
 * cells, whole rows or a fragment of one cell, checking and carrying out removals, and clearing
 * cells. Each ledger has the column keys in row 0 and numbered rows with description r<n>, and
 * ends with the grand total marked NGK. column reads rows 1 onward, and numberedInOrder checks the
 * renumbering. Paste requests carry the text, the selection, the kind of the last copy and a
 * beforeChange callback, which is counted to see one snapshot on success and none on a refusal.
 */
#include "editing/CursorMoves.h"
#include "editing/RowOperations.h"

#include "ledger/BalanceCalculation.h"

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

const QStringList kKeys = {"wno", "wmd", "wkc", "wkm", "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};
const ColumnMap kCols{kKeys};
// Column 0 holds the row numbers, so whole-row ranges span columns 1 to 9.
constexpr int kLast = 9; // the last column (wym)

GridColumnFormats amountFormats()
{
    GridColumnFormats f;
    // Columns 5, 6 and 7 are wnk, wsk and wzk, so pasted amounts there get separators.
    for (int c : {5, 6, 7}) {
        f.setNumber(c, true);
        f.setComma(c, true);
    }
    return f;
}

// Rows 1..n: description "r<n>" and the given mark of row 1; the last row is
// the grand total row.
LedgerTable ledger(int rows, const QString &row1Mark = {})
{
    // The two extra rows are the title row and the grand total row.
    LedgerTable t(int(kKeys.size()), rows + 2);
    for (int c = 0; c < kKeys.size(); ++c)
        t.setCell(c, 0, kKeys.at(c));
    for (int r = 1; r <= rows; ++r) {
        t.setCell(0, r, QString::number(r));
        t.setCell(kCols.wtn(), r, QStringLiteral("r%1").arg(r));
    }
    t.setCell(kCols.wmk(), 1, row1Mark);
    t.setCell(0, rows + 1, QString::number(rows + 1));
    t.setCell(kCols.wtn(), rows + 1, kGrandTotalRowText);
    t.setCell(kCols.wmk(), rows + 1, rowkind::NGK);
    return t;
}

QStringList column(const LedgerTable &t, int col)
{
    QStringList out;
    for (int r = 1; r < t.rowCount(); ++r)
        out << t.cell(col, r);
    return out;
}

bool numberedInOrder(const LedgerTable &t)
{
    for (int r = 1; r < t.rowCount(); ++r)
        if (t.cell(0, r) != QString::number(r))
            return false;
    return true;
}

CellRange cell(int col, int row, int rows = 1)
{
    // Ranges give left column, top row, right column and bottom row; rows = 3 selects three rows
    // of one column.
    return CellRange{col, row, col, row + rows - 1};
}

CellRange wholeRows(int top, int bottom)
{
    return CellRange{1, top, kLast, bottom};
}

} // namespace

TEST(RowOperations, InsertAndSubtotalRows)
{
    LedgerTable t = ledger(4);
    // The blank row goes in at row 3 and pushes r3 down; every row is renumbered.
    ASSERT_TRUE(insertEmptyRows(t, 3).succeeded());
    EXPECT_EQ(column(t, kCols.wtn()), (QStringList{"r1", "r2", "", "r3", "r4", kGrandTotalRowText}));
    EXPECT_TRUE(numberedInOrder(t));

    // The subtotal row likewise goes in above the existing row 2.
    ASSERT_TRUE(insertSubtotalRow(t, kCols, 2).succeeded());
    EXPECT_EQ(t.cell(kCols.wtn(), 2), "*** 小計 ***");
    EXPECT_EQ(t.cell(kCols.wmk(), 2), "SK");
    EXPECT_EQ(t.cell(kCols.wtn(), 3), "r2");
    EXPECT_TRUE(numberedInOrder(t));

    // A ledger with only its title row has nowhere to insert.
    LedgerTable titleOnly(int(kKeys.size()), 1);
    // The insert fails with an empty message.
    const Result none = insertEmptyRows(titleOnly, 1);
    EXPECT_TRUE(none.failed());
    EXPECT_TRUE(none.message().isEmpty());
}

TEST(RowOperations, AnInsertRefusedAtTheRowLimitChangesNoRow)
{
    // kMaxLedgerRows − 1 data rows plus the grand total row fill the limit exactly, so any insert
    // is refused.
    LedgerTable full = ledger(kMaxLedgerRows - 1); // 9,999 rows after the title row
    const LedgerTable before = full;
    for (int count : {1, 2}) {
        // The third argument is the number of rows; one or two are both refused whole.
        const Result r = insertEmptyRows(full, 5, count);
        EXPECT_TRUE(r.failed());
        EXPECT_EQ(r.message(), "最大行に達しました。これ以上行を増やせません。");
        EXPECT_EQ(full, before);
    }
    // One row short of the limit, a single insert succeeds and reaches kMaxLedgerRows rows after
    // the title row.
    LedgerTable room = ledger(kMaxLedgerRows - 2);
    EXPECT_TRUE(insertEmptyRows(room, 5).succeeded());
    EXPECT_EQ(room.rowCount() - 1, kMaxLedgerRows);
    EXPECT_EQ(room.cell(kCols.wtn(), 6), "r5");
}

TEST(RowOperations, CopyBuildsTabAndCrLfText)
{
    LedgerTable t = ledger(3);
    t.setCell(kCols.wnk(), 2, "1,000");
    struct Case
    {
        const char *name;
        CellRange range;
        QString fragment;
        QString text;
        bool wholeRows;
        bool cellValues;
    };
    // Cells are joined by tabs and each row ends in CR LF, and an empty cell keeps its tab. A
    // fragment is copied alone only when the range is one cell. Whole rows take columns 1 to 9
    // without the number.
    const QList<Case> cases = {
        {"one cell", cell(4, 2), {}, "r2\r\n", false, true},
        {"a block", CellRange{4, 1, 5, 2}, {}, "r1\t\r\nr2\t1,000\r\n", false, true},
        {"part of one cell", cell(4, 2), "2", "2", false, false},
        {"a part never stands for several rows", cell(4, 1, 2), "2", "r1\r\nr2\r\n", false, true},
        {"a whole row", wholeRows(2, 2), {}, "\t\t\tr2\t1,000\t\t\t\t\r\n", true, false},
    };
    for (const Case &c : cases) {
        const ClipboardCopy copy = copyCells(t, c.range, c.fragment);
        EXPECT_EQ(copy.text, c.text) << c.name;
        EXPECT_EQ(copy.wholeRows, c.wholeRows) << c.name;
        EXPECT_EQ(copy.cellValues, c.cellValues) << c.name;
    }
}

TEST(RowOperations, CellsSurviveTheClipboardRoundTrip)
{
    // Commas, quotes, blanks, full-width characters, an empty cell and a lone quote must all come
    // back unchanged.
    const QStringList texts = {"a,b", "say \"hi\"", " two  blanks ", "全角　テキスト", "", "\"", "1,234,567"};
    LedgerTable from = ledger(int(texts.size()));
    for (int r = 1; r <= texts.size(); ++r) {
        from.setCell(kCols.wtn(), r, texts.at(r - 1));
        from.setCell(kCols.wkm(), r, texts.at(texts.size() - r));
    }
    from.setCell(kCols.wnk(), 1, "1,234,567");
    const ClipboardCopy copy = copyCells(from, CellRange{kCols.wkm(), 1, kCols.wnk(), int(texts.size())});

    // The same text is pasted with CR LF, as from this window, and with bare LF, as from
    // elsewhere.
    for (const QString &ending : {QStringLiteral("\r\n"), QStringLiteral("\n")}) {
        LedgerTable to = ledger(int(texts.size()) + 2);
        PasteRequest request;
        request.text = QString(copy.text).replace(QStringLiteral("\r\n"), ending);
        request.selection = cell(kCols.wkm(), 1);
        request.cellValues = copy.cellValues;
        request.fromThisWindow = ending == QLatin1String("\r\n");
        const PasteOutcome pasted = pasteText(to, kCols, amountFormats(), request);
        ASSERT_TRUE(pasted.result.succeeded());
        ASSERT_EQ(pasted.kind, PasteOutcome::Kind::Cells);
        for (int r = 1; r <= texts.size(); ++r)
            for (int c : {kCols.wkm(), kCols.wtn(), kCols.wnk()})
                EXPECT_EQ(to.cell(c, r), from.cell(c, r)) << r << "," << c << " " << qPrintable(ending.toUtf8().toHex());
    }
}

TEST(RowOperations, WholeRowsPasteAsNewRowsFromTheDateColumn)
{
    LedgerTable t = ledger(8);
    // Rows 2 and 3 are copied as whole rows.
    const ClipboardCopy copy = copyCells(t, wholeRows(2, 3));
    PasteRequest request;
    request.text = copy.text;
    request.wholeRows = copy.wholeRows;
    request.fromThisWindow = true;

    // Anywhere but the date column: refused, nothing changes.
    request.selection = cell(kCols.wtn(), 5);
    const LedgerTable before = t;
    PasteOutcome refused = pasteText(t, kCols, amountFormats(), request);
    EXPECT_EQ(refused.result.message(), "年月日のセル（桁）を指定して下さい。");
    EXPECT_EQ(t, before);

    int snapshots = 0;
    request.beforeChange = [&snapshots] { ++snapshots; };
    // Column 1 is the date column, so the copied rows go in as new rows above row 5, and r5
    // follows them.
    request.selection = cell(1, 5);
    const PasteOutcome pasted = pasteText(t, kCols, amountFormats(), request);
    ASSERT_TRUE(pasted.result.succeeded());
    EXPECT_EQ(pasted.kind, PasteOutcome::Kind::Rows);
    EXPECT_EQ(snapshots, 1);
    EXPECT_EQ(column(t, kCols.wtn()),
              (QStringList{"r1", "r2", "r3", "r4", "r2", "r3", "r5", "r6", "r7", "r8", kGrandTotalRowText}));
    EXPECT_TRUE(numberedInOrder(t));
}

TEST(RowOperations, PasteRepeatsTheFirstLineOverTheSelectedRows)
{
    struct Case
    {
        const char *name;
        QString text;
        int selectedRows;
        bool lastCopyWasCells;
        PasteOutcome::Kind kind;
        QStringList receipts; // rows 1..4
    };
    // With several rows selected, only the first line is used and it is repeated down the
    // selection; with one row, the lines fill down and amounts get separators. Text without a line
    // end counts as cells only when the last copy here was cells; otherwise it is a fragment and
    // nothing is written.
    const QList<Case> cases = {
        {"a spreadsheet cell over three rows", "100\r\n", 3, false, PasteOutcome::Kind::Cells,
         {"", "100", "100", "100"}},
        {"two lines over three rows", "100\r\n2000\r\n", 3, false, PasteOutcome::Kind::Cells,
         {"", "100", "100", "100"}},
        {"two lines over one row", "100\n2000\n", 1, false, PasteOutcome::Kind::Cells, {"", "100", "2,000", ""}},
        {"no line end after a cell copy here", "300", 2, true, PasteOutcome::Kind::Cells, {"", "300", "300", ""}},
        {"no line end after a part of a cell", "300", 2, false, PasteOutcome::Kind::Fragment, {"", "", "", ""}},
    };
    for (const Case &c : cases) {
        LedgerTable t = ledger(6);
        PasteRequest request;
        request.text = c.text;
        request.selection = cell(kCols.wnk(), 2, c.selectedRows);
        request.cellValues = c.lastCopyWasCells;
        const PasteOutcome out = pasteText(t, kCols, amountFormats(), request);
        EXPECT_TRUE(out.result.succeeded()) << c.name;
        EXPECT_EQ(out.kind, c.kind) << c.name;
        EXPECT_EQ(column(t, kCols.wnk()).mid(0, 4), c.receipts) << c.name;
        if (c.kind == PasteOutcome::Kind::Fragment) {
            EXPECT_EQ(out.fragment, c.text) << c.name;
        }
    }
}

TEST(RowOperations, ABadPasteIsRefusedWhole)
{
    struct Case
    {
        const char *name;
        QString text;
        CellRange at;
        bool wholeRows;
        QString message;
    };
    // Five whole-row lines added to kMaxLedgerRows − 4 data rows plus the total would make
    // kMaxLedgerRows + 2 rows.
    const QString tooMany = QString(QStringLiteral("\tx\r\n")).repeated(5);
    const QList<Case> cases = {
        {"a word in the receipts of the second line", "100\r\nabc\r\n", cell(kCols.wnk(), 1), false,
         "数字以外の文字が貼り付けられました。"},
        {"a character the files cannot hold", "ok\r\n한글\r\n", cell(kCols.wtn(), 1), false,
         "「한」はファイルに保存できない文字です。"},
        {"more rows than the ledger may hold", tooMany, cell(1, 2), true,
         "最大行に達しました。これ以上行を増やせません。"},
    };
    for (const Case &c : cases) {
        LedgerTable t = ledger(c.wholeRows ? kMaxLedgerRows - 4 : 4);
        const LedgerTable before = t;
        PasteRequest request;
        request.text = c.text;
        request.selection = c.at;
        request.wholeRows = c.wholeRows;
        request.cellValues = !c.wholeRows;
        bool snapshot = false;
        request.beforeChange = [&snapshot] { snapshot = true; };
        const PasteOutcome out = pasteText(t, kCols, amountFormats(), request);
        EXPECT_EQ(out.result.message(), c.message) << c.name;
        // Every line is checked before anything is written, so the table is unchanged and no
        // snapshot is taken.
        EXPECT_EQ(t, before) << c.name;
        EXPECT_FALSE(snapshot) << c.name;
    }
}

TEST(RowOperations, PastedCellsBelowTheLastRowGetNewRowsAndCopiedTotalsAreLeftOut)
{
    // A spreadsheet column of four lines pasted onto row 2 of three rows:
    // rows are added above the grand total row, no line is lost.
    LedgerTable t = ledger(3);
    PasteRequest request;
    request.text = "a\r\nb\r\nc\r\nd\r\n";
    request.selection = cell(kCols.wtn(), 2);
    request.cellValues = true;
    // Four lines from row 2 need rows 2 to 5 but data ends at row 3, so two rows are added and the
    // grand total moves from row 4 to row 6.
    const PasteOutcome pasted = pasteText(t, kCols, amountFormats(), request);
    ASSERT_TRUE(pasted.result.succeeded());
    EXPECT_EQ(column(t, kCols.wtn()), (QStringList{"r1", "a", "b", "c", "d", kGrandTotalRowText}));
    EXPECT_EQ(column(t, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(t.cell(kCols.wmk(), 6), "NGK");
    EXPECT_EQ(pasted.firstRow, 2);
    EXPECT_EQ(pasted.lastRow, 5);

    // Onto the last rows of a full ledger: refused whole, nothing written.
    LedgerTable full = ledger(kMaxLedgerRows - 2);
    const LedgerTable before = full;
    // Data ends at kMaxLedgerRows − 2 with the total after it, so four lines from kMaxLedgerRows −
    // 3 would push the total to kMaxLedgerRows + 1.
    request.selection = cell(kCols.wtn(), kMaxLedgerRows - 3);
    const PasteOutcome refused = pasteText(full, kCols, amountFormats(), request);
    EXPECT_EQ(refused.result.message(), "最大行に達しました。これ以上行を増やせません。");
    EXPECT_TRUE(full == before);
    // Exactly as many lines as may still be added: all written.
    request.text = "a\r\nb\r\nc\r\n";
    ASSERT_TRUE(pasteText(full, kCols, amountFormats(), request).result.succeeded());
    EXPECT_EQ(full.rowCount() - 1, kMaxLedgerRows);
    EXPECT_EQ(full.cell(kCols.wtn(), kMaxLedgerRows - 1), "c");
    EXPECT_EQ(full.cell(kCols.wmk(), kMaxLedgerRows), "NGK");

    // Whole rows copied with the grand total row: the total does not come back mid-ledger.
    LedgerTable rows = ledger(3);
    // Rows 3 and 4 are r3 and the grand total row; pasted at row 1, only r3 is inserted.
    const ClipboardCopy copy = copyCells(rows, wholeRows(3, 4));
    request.text = copy.text;
    request.wholeRows = true;
    request.selection = cell(1, 1);
    ASSERT_TRUE(pasteText(rows, kCols, amountFormats(), request).result.succeeded());
    EXPECT_EQ(column(rows, kCols.wtn()), (QStringList{"r3", "r1", "r2", "r3", kGrandTotalRowText}));
}

TEST(RowOperations, RemovalProtectsRowOneAndTheGrandTotal)
{
    struct Case
    {
        const char *name;
        int rows;
        QString row1Mark;
        CellRange range;
        QString message; // empty: allowed when `allowed`
        bool allowed;
    };
    // A row 1 marked TKR, NKR or HKR cannot be removed, whether the range is that row alone, a
    // block reaching it or some of its cells. With no data rows the check fails with an empty
    // message.
    const QList<Case> cases = {
        {"a carry-forward row 1", 4, "TKR", wholeRows(1, 1), "１行目の繰越行を削除すると計算不良となります。削除できません。\r"
                                                         "真っ白な出納帳を作るには《ファイル．．．新規作成》を選んで下さい。", false},
        {"a selection reaching row 1", 4, "NKR", wholeRows(1, 3), "１行目の繰越行を削除すると計算不良となります。削除できません。\r"
                                                            "真っ白な出納帳を作るには《ファイル．．．新規作成》を選んで下さい。", false},
        {"cells of a carry-forward row 1", 4, "HKR", cell(4, 1), "１行目の繰越行を削除すると計算不良となります。削除できません。\r"
                                                         "真っ白な出納帳を作るには《ファイル．．．新規作成》を選んで下さい。", false},
        {"an ordinary row 1", 4, "", wholeRows(1, 1), {}, true},
        {"row 2 under a carry-forward row", 4, "TKR", wholeRows(2, 2), {}, true},
        {"only one row after the titles", 0, "", wholeRows(1, 1), {}, false},
    };
    for (const Case &c : cases) {
        // With zero rows, row 1 is the grand total row itself.
        const LedgerTable t = ledger(c.rows, c.rows > 0 ? c.row1Mark : QString());
        const Result r = checkRemoval(t, kCols, c.range);
        EXPECT_EQ(r.succeeded(), c.allowed) << c.name;
        EXPECT_EQ(r.message(), c.message) << c.name;
    }

    LedgerTable t = ledger(5);
    t.setCell(kCols.wmk(), 3, "預済100-2");
    t.setCell(kCols.wmk(), 5, "払済100-3");
    // Only rows 3 and 5, whose marks were set, are reported.
    EXPECT_EQ(linkedRows(t, kCols, wholeRows(2, 6)), (QList<int>{3, 5}));
    // The range reaches the grand total row: it stops one row earlier.
    EXPECT_EQ(removeRows(t, wholeRows(4, 6)), 2);
    EXPECT_EQ(column(t, kCols.wtn()), (QStringList{"r1", "r2", "r3", kGrandTotalRowText}));
    EXPECT_TRUE(numberedInOrder(t));

    // Empties wtn and wnk of rows 1 and 2 without removing any row.
    clearCells(t, CellRange{kCols.wtn(), 1, kCols.wnk(), 2});
    EXPECT_EQ(column(t, kCols.wtn()), (QStringList{"", "", "r3", kGrandTotalRowText}));
}

namespace {

// Text without line breaks pasted where no caret is kept: appended, checked
// for the code page and, in an amount cell, for a number.
TEST(RowOperations, AFragmentAppendedToACellIsCheckedTable)
{
    struct Case
    {
        const char *what;
        int col;
        const char16_t *before, *fragment;
        bool refused;
        const char16_t *after;
    };
    // An amount column reformats the joined text: "1,2" + "345" reads as 12345 and is written
    // 12,345.
    const Case cases[] = {
        {"text is appended", kCols.wtn(), u"電車", u"代", false, u"電車代"},
        {"an amount is formatted", kCols.wsk(), u"1,2", u"345", false, u"12,345"},
        {"letters in an amount are refused", kCols.wsk(), u"12", u"abc", true, u"12"},
        {"a character outside the code page is refused", kCols.wtn(), u"memo", u"😀", true, u"memo"},
    };
    for (const Case &c : cases) {
        LedgerTable t = ledger(2);
        t.setCell(c.col, 1, QString::fromUtf16(c.before));
        // cellWithFragment only returns the new text and the caller writes it, so a refused
        // fragment leaves the cell as it was.
        const FragmentPaste out = cellWithFragment(t, amountFormats(), c.col, 1, QString::fromUtf16(c.fragment));
        EXPECT_EQ(out.result.failed(), c.refused) << c.what;
        if (!c.refused)
            t.setCell(c.col, 1, out.text);
        EXPECT_EQ(t.cell(c.col, 1), QString::fromUtf16(c.after)) << c.what;
    }
}

TEST(RowOperations, AFragmentThePageCannotHoldIsRefusedBeforeTheCaret)
{
    LedgerTable t = ledger(2);
    PasteRequest request;
    // Text without a line end that holds a character the files cannot store fails outright, and
    // the outcome kind is Nothing rather than Fragment.
    request.text = QStringLiteral("a😀");
    request.selection = cell(kCols.wtn(), 1);
    const PasteOutcome out = pasteText(t, kCols, amountFormats(), request);
    EXPECT_TRUE(out.result.failed());
    EXPECT_EQ(out.kind, PasteOutcome::Kind::Nothing);
}

} // namespace
