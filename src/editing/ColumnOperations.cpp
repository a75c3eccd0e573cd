/*
 * Decides the column commands for a ledger's key list. It works out whether and where a column may
 * be inserted, deleted or moved, and the refusal text for each case. It also names a new free
 * column, switches off the page option of a deleted optional column, and computes column widths
 * from their text or from fixed widths. All the functions are pure except switchOffColumnOption,
 * which edits the page flag string it is given.
 */
#include "editing/ColumnOperations.h"

#include "settings/DpiScale.h"
#include "settings/FlagStrings.h"

#include <QHash>

namespace cashbook {

int freeColumnNumber(const QStringList &keys)
{
    // A number counts as used when any key contains "tempK" + n as a substring.
    for (int n = 0; n <= 32; ++n) {
        const QString name = QStringLiteral("tempK") + QString::number(n);
        bool used = false;
        for (const QString &k : keys)
            used = used || k.contains(name);
        if (!used)
            return n;
    }
    return 32;
}

ColumnInsertPlan planColumnInsert(const QStringList &keys, int c, qint64 dpiScale)
{
    ColumnInsertPlan plan;
    const ColumnMap map(keys);
    if (keys.size() >= kMaxEditedColumns) {
        plan.refusal = kInsertLimitMessage;
        return plan;
    }
    // Inserts are refused before column 0 and at or past the last key. They are also refused at
    // the date column and right of receipts. For example, with receipts at index 5, inserting at 5
    // is allowed but inserting at 6 is not.
    if (c <= 0 || c >= keys.size() || c == map.wmd() || (map.wnk() >= 0 && c > map.wnk())) {
        plan.refusal = kInsertHereRefusedMessage;
        return plan;
    }
    const int n = freeColumnNumber(keys);
    plan.mapping = ColumnMapping::insertion(int(keys.size()), c);
    plan.fresh.width = scaledPixels(dpiScale, 60);
    plan.fresh.key = QStringLiteral("tempK") + QString::number(n);
    plan.fresh.title = QStringLiteral("項目") + QString::number(n);
    return plan;
}

std::optional<QString> columnDeleteRefusal(LedgerKind kind, const QStringList &keys, int c)
{
    if (c <= 0 || c >= keys.size())
        return kDeleteRefusedMessage;
    const QString &k = keys.at(c);
    // The mark and year-code columns are refused with a hint to turn off the menu option that
    // shows them.
    if (k == key::wmk)
        return kDeleteRefusedMessage + QStringLiteral("\r《表示．．．マークを表示する》をクリックしてチェックをはずして下さい。");
    if (k == key::wym)
        return kDeleteRefusedMessage +
               QStringLiteral("\r《表示．．．西暦符号を表示する》をクリックしてチェックをはずして下さい。");
    static const QStringList cashKept = {key::wmd, key::wkc, key::wkm, key::wtn, key::wnk, key::wsk, key::wzk};
    static const QStringList depositKept = {key::wmd, key::wkm, key::wtn, key::wnk, key::wsk, key::wzk};
    // A cash book also keeps its account code column, which a deposit book may delete. The wno
    // column can never be deleted in either kind.
    if ((kind == LedgerKind::Cash ? cashKept : depositKept).contains(k) || k == key::wno)
        return kDeleteRefusedMessage;
    return std::nullopt;
}

QString deleteColumnQuestion(const QString &title)
{
    return QStringLiteral("【") + title + QStringLiteral("】 を削除します。よろしいですか？");
}

void switchOffColumnOption(QString &pageList, const QString &key)
{
    struct Option
    {
        QString key;
        PageFlag flag;
        QChar off;
    };
    // The account code and description code flags are "No…" flags, so '1' switches them off. The
    // other flags take '0'. Unit price and quantity share a single flag. A key that is not in this
    // table leaves pageList unchanged.
    static const Option options[] = {
        {key::wkc, PageFlag::NoAccountCode, u'1'},    {key::wtc, PageFlag::NoDescriptionCode, u'1'},
        {key::wbc, PageFlag::SectionCode, u'0'},      {key::wbn, PageFlag::SectionName, u'0'},
        {key::skm, PageFlag::SubAccountTitle, u'0'},  {key::skc, PageFlag::SubAccountCode, u'0'},
        {key::wcn, PageFlag::ClientName, u'0'},       {key::wcc, PageFlag::ClientCode, u'0'},
        {key::wsz, PageFlag::TaxIncluded, u'0'},      {key::wte, PageFlag::QuantityTimesPrice, u'0'},
        {key::wsr, PageFlag::QuantityTimesPrice, u'0'},
    };
    for (const Option &o : options)
        if (o.key == key)
            flagstring::set(pageList, int(o.flag), o.off);
}

std::optional<QString> columnMoveRefusal(const QStringList &keys, int from, int to)
{
    const ColumnMap map(keys);
    const int mark = map.wmk(), year = map.wym();
    if (from >= 0 && from == mark)
        return kMoveMarkMessage;
    if (from >= 0 && from == year)
        return kMoveYearCodeMessage;
    // The mark column counts when it exists, otherwise the year-code column does. Any target index
    // at or past it is refused.
    const int firstFixed = mark >= 0 ? mark : year;
    if (firstFixed >= 0 && to >= firstFixed)
        return kMoveRightOfMarkMessage;
    return std::nullopt;
}

QString clearColumnQuestion(const QString &title)
{
    return QStringLiteral("「") + title.trimmed() + QStringLiteral("」の内容を空白にします。");
}

QString storedColumnTitle(const QString &text)
{
    QString t = text;
    t.replace(QChar(0x3000), QStringLiteral("  "));
    qsizetype i = 0;
    while (i < t.size() && t.at(i) == u' ')
        ++i;
    return t.mid(i);
}

int widestColumnText(const QStringList &cells, bool skipLastRow, bool hidden,
                     const std::function<int(const QString &)> &textWidth)
{
    if (hidden)
        return 0;
    int widest = 0;
    const qsizetype last = skipLastRow ? cells.size() - 1 : cells.size();
    // Row 0 is never measured. With skipLastRow set, the final row is left out as well, so a
    // one-row column gives 0.
    for (qsizetype r = 1; r < last; ++r)
        widest = qMax(widest, textWidth(storedColumnTitle(cells.at(r))));
    return widest;
}

int fittedColumnWidth(bool allColumns, int current, int capacityWidth, int widest, int margin, bool numberColumn)
{
    if (allColumns) {
        // After a font change, a column only grows, and only when its capacity cannot hold the
        // widest text. For example, with current 80, widest 95 and margin 6, the result is 101.
        if (capacityWidth < widest && current < widest + margin)
            return widest + margin;
        return current;
    }
    // After a border drag, only number columns are widened back to fit their text. Other columns
    // keep the width the user dragged to.
    if (current < widest && numberColumn)
        return widest + margin;
    return current;
}

QList<int> resetColumnWidths(const QStringList &keys, const QList<int> &widths, bool westernDates, int widestDate,
                             int margin, qint64 dpiScale)
{
    static const QHash<QString, int> fixed = {
        {key::wkc, 43}, {key::wkm, 91}, {key::whc, 91}, {key::wbn, 91}, {key::wbc, 41}, {key::wtc, 41},
        {key::wcc, 46}, {key::wcn, 211}, {key::wtn, 211}, {key::wnk, 90}, {key::wsk, 90}, {key::wzk, 90},
    };
    QList<int> out = widths;
    // Column 0 is never changed. The output keeps the length of `widths`, even when there are more
    // keys than widths.
    for (int c = 1; c < keys.size() && c < out.size(); ++c) {
        const QString &k = keys.at(c);
        if (k == key::wmd) {
            const int w = scaledPixels(dpiScale, dateColumnWidth(westernDates));
            // For example, with a scaled fixed width of 70, a widest date of 72 and a margin of 6,
            // the column becomes 78. A widest date of 65 would keep 70.
            out[c] = widestDate >= w ? widestDate + margin : w;
        } else if (fixed.contains(k)) {
            out[c] = scaledPixels(dpiScale, fixed.value(k));
        }
    }
    return out;
}

} // namespace cashbook
