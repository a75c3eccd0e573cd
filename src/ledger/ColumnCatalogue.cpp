/*
 * Holds the fixed list of ledger column keys with their default titles, widths and options. The
 * list is built once on first use and shared by every lookup. entry() fills in a row with the
 * deposit title equal to the normal title, and optional() adds the page flag together with the
 * value that flag has while the column is present. makeCatalogue() then overrides fields for the
 * few keys that differ. Lookups scan the list in order and return the first match.
 */
#include "ledger/ColumnCatalogue.h"

namespace cashbook {

namespace {

ColumnCatalogueEntry entry(const char16_t *key, const char16_t *title, int width)
{
    ColumnCatalogueEntry e;
    e.key = QString::fromUtf16(key);
    e.title = QString::fromUtf16(title);
    e.depositTitle = e.title;
    e.width = width;
    return e;
}

ColumnCatalogueEntry optional(ColumnCatalogueEntry e, int flag, char16_t present)
{
    e.pageFlag = flag;
    e.pageFlagPresent = QChar(present);
    return e;
}

QList<ColumnCatalogueEntry> makeCatalogue()
{
    QList<ColumnCatalogueEntry> c;
    c.append(entry(u"wno", u" No", 46));
    ColumnCatalogueEntry wmd = entry(u"wmd", u"年月日", 91);
    wmd.alternateWidth = 71;
    c.append(wmd);
    // This optional column is present while its flag is '0'; most other optional columns need '1'.
    ColumnCatalogueEntry wkc = optional(entry(u"wkc", u"Kｺｰﾄﾞ", 48), 7, u'0');
    wkc.alternateWidth = 41;
    c.append(wkc);
    c.append(entry(u"wkm", u"科目", 91));
    c.append(optional(entry(u"skc", u"Sｺｰﾄﾞ", 41), 26, u'1'));
    c.append(optional(entry(u"skm", u"補助科目", 91), 25, u'1'));
    ColumnCatalogueEntry whc = entry(u"whc", u"内訳", 60);
    whc.alternateTitle = QStringLiteral("補助ｺｰﾄﾞ");
    c.append(whc);
    ColumnCatalogueEntry wbc = optional(entry(u"wbc", u"Bｺｰﾄﾞ", 41), 15, u'1');
    wbc.alternateTitle = QStringLiteral("部門ｺｰﾄﾞ");
    wbc.alternateWidth = 60;
    c.append(wbc);
    c.append(optional(entry(u"wbn", u"部門名", 91), 22, u'1'));
    c.append(optional(entry(u"wcc", u"客ｺｰﾄﾞ", 47), 28, u'1'));
    c.append(optional(entry(u"wcn", u"顧客名", 211), 27, u'1'));
    c.append(optional(entry(u"wsz", u"税込", 35), 29, u'1'));
    c.append(optional(entry(u"wtc", u"Tｺｰﾄﾞ", 41), 8, u'0'));
    c.append(entry(u"wtn", u"摘　要", 211));
    c.append(optional(entry(u"wte", u"定価", 98), 19, u'1'));
    c.append(optional(entry(u"wsr", u"数量", 60), 19, u'1'));
    // Only receipts, payments and balance are number columns, and only receipts and payments get a
    // separate deposit title.
    ColumnCatalogueEntry wnk = entry(u"wnk", u"収入金額", 90);
    wnk.depositTitle = QStringLiteral("預入金額");
    wnk.number = true;
    c.append(wnk);
    ColumnCatalogueEntry wsk = entry(u"wsk", u"支出金額", 90);
    wsk.depositTitle = QStringLiteral("払戻金額");
    wsk.number = true;
    c.append(wsk);
    ColumnCatalogueEntry wzk = entry(u"wzk", u"差引残高", 90);
    wzk.number = true;
    c.append(wzk);
    c.append(entry(u"wmk", u"ﾏｰｸ", 46));
    // The year code column is never printed, and its width constant is shared with
    // ensureYearColumn.
    ColumnCatalogueEntry wym = entry(u"wym", u"西暦符号", kYearCodeWidth);
    wym.printed = false;
    c.append(wym);
    return c;
}

} // namespace

const QList<ColumnCatalogueEntry> &columnCatalogue()
{
    // Built on the first call and never changed afterwards, so pointers handed out by
    // catalogueEntry stay valid for the life of the program.
    static const QList<ColumnCatalogueEntry> catalogue = makeCatalogue();
    return catalogue;
}

const ColumnCatalogueEntry *catalogueEntry(const QString &key)
{
    for (const ColumnCatalogueEntry &e : columnCatalogue()) {
        if (e.key == key)
            return &e;
    }
    return nullptr;
}

bool isCatalogueKey(const QString &key)
{
    return catalogueEntry(key) != nullptr;
}

// Deposit ledgers get the deposit title, which matches the normal title except for receipts and
// payments.
QString defaultColumnTitle(const QString &key, LedgerKind kind)
{
    const ColumnCatalogueEntry *e = catalogueEntry(key);
    if (!e)
        return QString();
    return kind == LedgerKind::Deposit ? e->depositTitle : e->title;
}

} // namespace cashbook
