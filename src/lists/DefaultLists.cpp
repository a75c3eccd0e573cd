/*
 * Builds the built-in master lists in memory and writes them as files into a folder. Each list is
 * a table of UTF-16 literals turned into rows numbered from 1 in the order written, with usage
 * left empty. defaultLists pairs each table with its file name and list kind. writeDefaultLists
 * walks that set in order and passes each one to the list writer.
 */
#include "lists/DefaultLists.h"

#include <QDir>

namespace cashbook {

namespace {

// One literal row. The meaning of detail depends on the list kind: a display flag for accounts and
// sub-accounts, an account name for descriptions, and empty for clients.
struct Entry
{
    const char16_t *code;
    const char16_t *name;
    const char16_t *detail;
};

QList<ListRow> rowsOf(std::initializer_list<Entry> entries)
{
    QList<ListRow> rows;
    for (const Entry &e : entries) {
        ListRow row;
        // Numbers follow position, so a list's file order is the order its entries are written
        // below.
        row.number = int(rows.size()) + 1;
        row.code = QString::fromUtf16(e.code);
        row.name = QString::fromUtf16(e.name);
        row.detail = QString::fromUtf16(e.detail);
        rows.append(row);
    }
    return rows;
}

// A small office's accounts: assets 1xx (the three deposit kinds of the
// default bank accounts at 121, 131 and 141), liabilities 2xx, capital 3xx,
// income 5xx, purchases 6xx, expenses 8xx.
QList<ListRow> generalAccounts()
{
    // Every row has display flag "1" and is offered, except 151 特定口座. That row has "2", the flag
    // that offersSecuritiesAccount looks for, so this list offers a securities account. The flag
    // still passes isOffered, because "2" sorts above "1".
    return rowsOf({
        {u"100", u"現金", u"1"},        {u"121", u"当座預金", u"1"},   {u"131", u"普通預金", u"1"},
        {u"141", u"定期預金", u"1"},    {u"151", u"特定口座", u"2"},   {u"161", u"売掛金", u"1"},
        {u"171", u"立替金", u"1"},      {u"181", u"仮払金", u"1"},     {u"211", u"買掛金", u"1"},
        {u"221", u"未払金", u"1"},      {u"231", u"預り金", u"1"},     {u"241", u"借入金", u"1"},
        {u"311", u"元入金", u"1"},      {u"321", u"事業主借", u"1"},   {u"331", u"事業主貸", u"1"},
        {u"511", u"売上高", u"1"},      {u"521", u"雑収入", u"1"},     {u"531", u"受取利息", u"1"},
        {u"541", u"受取配当金", u"1"},  {u"611", u"仕入高", u"1"},     {u"811", u"給料手当", u"1"},
        {u"812", u"法定福利費", u"1"},  {u"821", u"旅費交通費", u"1"}, {u"822", u"通信費", u"1"},
        {u"823", u"接待交際費", u"1"},  {u"824", u"水道光熱費", u"1"}, {u"825", u"新聞図書費", u"1"},
        {u"826", u"福利厚生費", u"1"},  {u"827", u"会議費", u"1"},     {u"828", u"支払手数料", u"1"},
        {u"831", u"消耗品費", u"1"},    {u"832", u"事務用品費", u"1"}, {u"833", u"修繕費", u"1"},
        {u"841", u"地代家賃", u"1"},    {u"842", u"保険料", u"1"},     {u"843", u"租税公課", u"1"},
        {u"844", u"広告宣伝費", u"1"},  {u"845", u"リース料", u"1"},   {u"851", u"減価償却費", u"1"},
        {u"899", u"雑費", u"1"},
    });
}

// The sub-accounts the corporate sample uses, in the files named after their
// account's code.
QList<ListRow> travelSubAccounts()
{
    // These rows are written as min821.txt. 821 is 旅費交通費 in the small office's list.
    return rowsOf({{u"01", u"電車賃", u"1"}, {u"02", u"バス代", u"1"}, {u"03", u"タクシー", u"1"}});
}

QList<ListRow> suppliesSubAccounts()
{
    // These rows are written as min831.txt. 831 is 消耗品費 in the small office's list.
    return rowsOf({{u"01", u"コピー用紙", u"1"}, {u"02", u"事務用品", u"1"}, {u"03", u"トナー", u"1"}});
}

QList<ListRow> corporateAccounts()
{
    // Four-digit codes whose first digit groups the accounts: 1 assets, 2 liabilities, 3 capital,
    // 4 sales, 5 purchases, 6 expenses, 7 non-operating items and 8 corporate taxes. No row
    // carries the flag "2".
    return rowsOf({
        {u"1111", u"現金", u"1"},           {u"1121", u"当座預金", u"1"},     {u"1122", u"普通預金", u"1"},
        {u"1123", u"定期預金", u"1"},       {u"1131", u"受取手形", u"1"},     {u"1132", u"売掛金", u"1"},
        {u"1141", u"有価証券", u"1"},       {u"1151", u"商品", u"1"},         {u"1161", u"前払費用", u"1"},
        {u"1171", u"仮払金", u"1"},         {u"1181", u"立替金", u"1"},       {u"2111", u"支払手形", u"1"},
        {u"2112", u"買掛金", u"1"},         {u"2121", u"短期借入金", u"1"},   {u"2131", u"未払金", u"1"},
        {u"2132", u"未払費用", u"1"},       {u"2141", u"預り金", u"1"},       {u"2151", u"仮受金", u"1"},
        {u"2161", u"未払法人税等", u"1"},   {u"3111", u"資本金", u"1"},       {u"3211", u"繰越利益剰余金", u"1"},
        {u"4111", u"売上高", u"1"},         {u"5111", u"仕入高", u"1"},       {u"6111", u"役員報酬", u"1"},
        {u"6112", u"給料手当", u"1"},       {u"6113", u"賞与", u"1"},         {u"6121", u"法定福利費", u"1"},
        {u"6122", u"福利厚生費", u"1"},     {u"6131", u"旅費交通費", u"1"},   {u"6132", u"通信費", u"1"},
        {u"6133", u"水道光熱費", u"1"},     {u"6134", u"消耗品費", u"1"},     {u"6135", u"事務用品費", u"1"},
        {u"6136", u"広告宣伝費", u"1"},     {u"6137", u"接待交際費", u"1"},   {u"6138", u"会議費", u"1"},
        {u"6139", u"地代家賃", u"1"},       {u"6141", u"リース料", u"1"},     {u"6142", u"保険料", u"1"},
        {u"6143", u"租税公課", u"1"},       {u"6144", u"支払手数料", u"1"},   {u"6145", u"減価償却費", u"1"},
        {u"6146", u"修繕費", u"1"},         {u"6147", u"新聞図書費", u"1"},   {u"6148", u"諸会費", u"1"},
        {u"6149", u"雑費", u"1"},           {u"7111", u"受取利息", u"1"},     {u"7112", u"受取配当金", u"1"},
        {u"7113", u"雑収入", u"1"},         {u"7211", u"支払利息", u"1"},     {u"7212", u"雑損失", u"1"},
        {u"8111", u"法人税等", u"1"},
    });
}

QList<ListRow> commonDescriptions()
{
    // Codes are the text "1" to "24", and detail names the account a description belongs to. For
    // example, 電車代 points to 旅費交通費, which is code 821 in the small office's list. 預金引出 and 預金預入
    // both point to 普通預金.
    return rowsOf({
        {u"1", u"電車代", u"旅費交通費"},         {u"2", u"バス代", u"旅費交通費"},
        {u"3", u"タクシー代", u"旅費交通費"},     {u"4", u"切手代", u"通信費"},
        {u"5", u"電話代", u"通信費"},             {u"6", u"インターネット料金", u"通信費"},
        {u"7", u"電気代", u"水道光熱費"},         {u"8", u"ガス代", u"水道光熱費"},
        {u"9", u"水道代", u"水道光熱費"},         {u"10", u"コピー用紙", u"消耗品費"},
        {u"11", u"文房具", u"消耗品費"},          {u"12", u"打合せ茶菓代", u"会議費"},
        {u"13", u"手土産代", u"接待交際費"},      {u"14", u"新聞代", u"新聞図書費"},
        {u"15", u"書籍代", u"新聞図書費"},        {u"16", u"振込手数料", u"支払手数料"},
        {u"17", u"収入印紙", u"租税公課"},        {u"18", u"事務所家賃", u"地代家賃"},
        {u"19", u"現金売上", u"売上高"},          {u"20", u"預金引出", u"普通預金"},
        {u"21", u"預金預入", u"普通預金"},        {u"22", u"預金利息", u"受取利息"},
        {u"23", u"業界誌", u"新聞図書費"},        {u"24", u"宅配便", u"通信費"},
    });
}

QList<ListRow> sampleClients()
{
    // Clients have no detail, so every entry's third field is empty.
    return rowsOf({
        {u"C01", u"有限会社みどり文具店", u""},
        {u"C02", u"株式会社北斗運輸", u""},
        {u"C03", u"ひばり食品株式会社", u""},
        {u"C04", u"青葉設備工業", u""},
        {u"C05", u"さくら印刷合同会社", u""},
    });
}

} // namespace

QList<DefaultList> defaultLists()
{
    // Each entry gives the file name, list kind and rows. The two sub-account files carry their
    // account's code in the name.
    return {
        {QStringLiteral("kamoku3.kmd"), ListKind::Accounts, generalAccounts()},
        {QStringLiteral("kamoku4.kmd"), ListKind::Accounts, corporateAccounts()},
        {QStringLiteral("tekiyou.tkd"), ListKind::Descriptions, commonDescriptions()},
        {QStringLiteral("kokyaku.cld"), ListKind::Clients, sampleClients()},
        {QStringLiteral("min821.txt"), ListKind::SubAccounts, travelSubAccounts()},
        {QStringLiteral("min831.txt"), ListKind::SubAccounts, suppliesSubAccounts()},
    };
}

std::optional<QString> writeDefaultLists(const QString &folder)
{
    for (const DefaultList &list : defaultLists()) {
        // Each path is the file name joined to the folder. The writer is called without a
        // row-number form argument.
        const Result written = writeListFile(QDir(folder).filePath(list.fileName), list.rows);
        if (written.failed())
            return written.message();
    }
    return std::nullopt;
}

} // namespace cashbook
