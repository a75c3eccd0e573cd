/*
 * Manages the six parallel string lists that describe a ledger's columns (widths, keys, titles,
 * print switches and two colour lists). Entries at the same index describe one grid column, so
 * append() and clear() change all six together, and isParallel() checks that their lengths agree.
 * The file also builds the default cash and deposit layouts from the catalogue. mapColumnKeys()
 * turns keys into grid columns and repairs a missing description column with an error message.
 * layoutColumns() writes the titles into row 0 and derives pixel widths and character capacities,
 * and storeColumnWidths() writes the widths back.
 */
#include "ledger/ColumnLists.h"

#include "ledger/LedgerTable.h"
#include "settings/DpiScale.h"
#include "util/RealText.h"

namespace cashbook {

namespace {

// Both slash kinds are accepted; with neither, cut is -1 and the whole path is returned.
QString fileNameOf(const QString &path)
{
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

// Keys outside the catalogue get 60 pixels.
int catalogueWidth(const QString &key)
{
    const ColumnCatalogueEntry *e = catalogueEntry(key);
    return e ? e->width : 60;
}

// Keys of a deposit key list between the row number and the trailing five.
QStringList middleKeys(const QStringList &keys)
{
    static const QStringList trailing{key::wno, key::wnk, key::wsk, key::wzk, key::wmk, key::wym};
    QStringList out;
    // Index 0 is skipped as the row-number slot; listed keys are dropped wherever they appear, and
    // the others keep their order.
    for (qsizetype i = 1; i < keys.size(); ++i) {
        if (!trailing.contains(keys.at(i)))
            out.append(keys.at(i));
    }
    return out;
}

} // namespace

bool ColumnLists::isParallel() const
{
    const qsizetype n = codeList.size();
    return colList.size() == n && itemList.size() == n && prtList.size() == n && colorList.size() == n
        && dumyList2.size() == n;
}

void ColumnLists::clear()
{
    colList.clear();
    codeList.clear();
    itemList.clear();
    prtList.clear();
    colorList.clear();
    dumyList2.clear();
}

void ColumnLists::append(int width, const QString &key, const QString &title, bool printed,
                         const QString &color, const QString &color2)
{
    colList.append(QString::number(width));
    codeList.append(key);
    itemList.append(title);
    prtList.append(printed ? QStringLiteral("1") : QStringLiteral("0"));
    colorList.append(color);
    dumyList2.append(color2);
}

QList<QStringList> ColumnLists::all() const
{
    return {colList, codeList, itemList, prtList, colorList, dumyList2};
}

QString brokenLedgerMessage(const QString &pathName)
{
    return QStringLiteral("重大エラー！\rこの現金出納帳（") + fileNameOf(pathName)
        + QStringLiteral("）は壊れています。") + QStringLiteral("\r")
        + QStringLiteral("「ファイル．．．バックアップの読込」で復旧してください。");
}

// A key list without wtn marks the ledger as broken: the description column is set to grid column
// 4, and the message names the file.
CodeToColResult mapColumnKeys(const QStringList &keys, const QString &pathName)
{
    CodeToColResult r;
    r.index = ColumnIndex::fromKeys(keys);
    if (r.index.wtn() < 0) {
        r.index.set(key::wtn, 4);
        r.readError = true;
        r.message = ColumnMessage{MsgKind::Error, brokenLedgerMessage(pathName)};
    }
    return r;
}

// A key in column 0 is treated like a missing key, so both give -1.
int cellNumber(const QString &key, const QStringList &keys)
{
    const int i = int(keys.indexOf(key));
    return i <= 0 ? -1 : i;
}

// Appends the unprinted year column, scaled for the DPI, only when the key list lacks it, and
// resizes the grid when one is given. Returns whether the column was added.
bool ensureYearColumn(ColumnLists &lists, qint64 dpiScale, LedgerTable *grid)
{
    if (lists.codeList.contains(key::wym))
        return false;
    lists.append(scaledPixels(dpiScale, kYearCodeWidth), key::wym, kYearCodeTitle, false);
    if (grid)
        grid->setColumnCount(lists.count());
    return true;
}

// Uses the ten default keys. The date width depends on western dates, and every title is the cash
// title.
ColumnLists defaultCashColumns(qint64 dpiScale, bool westernDates)
{
    ColumnLists lists;
    for (const QString &k : kDefaultKeyList.split(QLatin1Char(','))) {
        const int width = k == key::wmd ? dateColumnWidth(westernDates) : catalogueWidth(k);
        const ColumnCatalogueEntry *e = catalogueEntry(k);
        lists.append(scaledPixels(dpiScale, width), k, e->title, e->printed);
    }
    return lists;
}

int clampDepositColumnCount(int columnCount)
{
    return qBound(kMinStoredColumns, columnCount, kMaxLedgerColumns);
}

// Key lists shorter than kMinStoredColumns fall back to the default list. The row number comes
// first and the five money and mark keys last, with count − 6 columns between them; e.g. count 12
// gives 6 middle columns, filled in order from the middle keys and then with empty keys.
ColumnLists defaultDepositColumns(const QStringList &depositKeys, int columnCount, qint64 dpiScale,
                                  bool westernDates)
{
    const QStringList keys = depositKeys.size() < kMinStoredColumns
        ? kDefaultKeyList.split(QLatin1Char(','))
        : depositKeys;
    const int count = clampDepositColumnCount(columnCount);
    const QStringList middle = middleKeys(keys);

    ColumnLists lists;
    lists.append(scaledPixels(dpiScale, 46), key::wno, QStringLiteral(" No"));
    int running = 0;
    for (int i = 0; i < count - 6; ++i) {
        // A book with more fields than its key list names gets unnamed columns.
        const QString k = middle.value(i);
        int width = 60;
        QString title;
        if (k == key::wmd) {
            width = dateColumnWidth(westernDates);
            title = QStringLiteral("年月日");
        } else if (k == key::wkc) {
            width = 48;
            title = QStringLiteral("Kｺｰﾄﾞ");
        } else if (k == key::wkm) {
            width = 91;
            title = QStringLiteral("科目");
        } else if (k == key::wtn) {
            width = 211;
            title = QStringLiteral("摘　要");
        } else {
            // Keys with no fixed title, empty ones included, get this title with a running number
            // counted from 0.
            title = QStringLiteral("項目") + QString::number(running++);
        }
        lists.append(scaledPixels(dpiScale, width), k, title);
    }
    const QStringList tail{key::wnk, key::wsk, key::wzk, key::wmk, key::wym};
    for (const QString &k : tail) {
        const ColumnCatalogueEntry *e = catalogueEntry(k);
        lists.append(scaledPixels(dpiScale, e->width), k, e->depositTitle, e->printed);
    }
    return lists;
}

void setDefaultNumberSwitches(GridColumnFormats &formats, const ColumnIndex &index)
{
    // Money columns become comma-separated number columns, and the date, account, description,
    // mark and year columns become text columns; other columns keep their switches.
    for (int c : {index.wnk(), index.wsk(), index.wzk()}) {
        formats.setNumber(c, true);
        formats.setComma(c, true);
    }
    for (int c : {index.wmd(), index.wkm(), index.wtn(), index.wmk(), index.wym()})
        formats.setNumber(c, false);
}

// E.g. 101 rows give "5100"; a row count of 0 gives "50".
QString rowNumberSample(int rowCount)
{
    return QStringLiteral("5") + QString::number(qMax(0, rowCount - 1));
}

// Text that does not parse gives 0. The result is clamped to 0..32767, so a larger value gives
// 32767.
int columnWidthFromText(const QString &text)
{
    const std::optional<Amount> v = parseRealToAmount(text);
    if (!v)
        return 0;
    constexpr qint64 kMaxWidth = 32767;
    const qint64 w = v->rounded(0).units();
    return int(qBound<qint64>(0, w, kMaxWidth));
}

// Lists longer than kMaxLedgerColumns are cut. Titles are written between beginBulkChange and
// endBulkChange.
ColumnGeometry layoutColumns(const ColumnLists &lists, const ColumnIndex &index, LedgerTable &table,
                           int fontWidth)
{
    ColumnGeometry g;
    g.columnCount = qMin(int(lists.colList.size()), kMaxLedgerColumns);
    table.beginBulkChange();
    table.setColumnCount(g.columnCount);
    for (int c = 0; c < g.columnCount && c < lists.itemList.size(); ++c)
        table.setCell(c, 0, lists.itemList.at(c));
    table.endBulkChange();

    g.rowNumberSample = rowNumberSample(table.rowCount());
    // Column 0 always gets width 0 and, when capacities are computed, capacity 0.
    g.widths.append(0);
    for (int c = 1; c < g.columnCount; ++c)
        g.widths.append(columnWidthFromText(lists.colList.at(c)));
    if (fontWidth > 0) {
        g.capacities.append(0);
        for (int c = 1; c < g.columnCount; ++c)
            g.capacities.append((2 * g.widths.at(c) + fontWidth) / (2 * fontWidth));
    }
    const int mark = index.wmk();
    const int year = index.wym();
    g.totalsFollow = mark >= 0 && year >= 0;
    // When both mark and year columns exist, the totals widths copy the widths with those two
    // columns set to -1.
    if (g.totalsFollow) {
        g.totalsWidths = g.widths;
        for (int c : {mark, year}) {
            if (c < g.totalsWidths.size())
                g.totalsWidths[c] = -1;
        }
    }
    return g;
}

// Only colList is replaced, so isParallel() holds afterwards only when gridWidths has one entry
// per key.
void storeColumnWidths(ColumnLists &lists, const QList<int> &gridWidths)
{
    lists.colList.clear();
    for (int w : gridWidths)
        lists.colList.append(QString::number(w));
}

} // namespace cashbook
