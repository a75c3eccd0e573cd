/*
 * Builds the sample ledgers the program installs: four cash books and three bank deposit books,
 * each filled from fixed entry tables, calculated, and written to a folder. makeSample starts from
 * newLedger, then sets the page flags, paper and, if needed, the columns. It appends one row per
 * entry, numbers the rows and runs recalculate so that balances and totals are filled;
 * sampleLedgers then adds a print layout to each book. makeDepositSample builds its LedgerTable
 * directly: a title row, the entries, six empty rows and a grand total row. The write functions
 * return the first path that failed, or nothing when every file was written.
 */
#include "ledger/SampleLedgers.h"

#include "ledger/BalanceCalculation.h"
#include "ledger/ColumnCatalogue.h"
#include "ledger/ColumnLists.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/SampleLayouts.h"
#include "settings/CommonSettings.h"

#include <QDir>

namespace cashbook {

namespace {

// One row of a sample cash book as text cells. The trailing fields default to empty, so the
// simpler tables give only six or seven values per row.
struct Entry
{
    const char16_t *date;    // yyyymmdd
    const char16_t *code;
    const char16_t *account;
    const char16_t *description;
    const char16_t *receipts;
    const char16_t *payments;
    const char16_t *kind = u"";
    const char16_t *subCode = u"";
    const char16_t *subAccount = u"";
    const char16_t *section = u"";
};

// Two months of a small office's cash, in the order they were written.
const Entry kOfficeEntries[] = {
    {u"20260401", u"", u"", u"前月繰越", u"150,000", u"", u"TKR"},
    {u"20260403", u"821", u"旅費交通費", u"電車代　新宿～横浜", u"", u"1,280"},
    {u"20260405", u"822", u"通信費", u"切手代", u"", u"840"},
    {u"20260410", u"511", u"売上高", u"現金売上　山田商店", u"38,500", u""},
    {u"20260415", u"831", u"消耗品費", u"コピー用紙", u"", u"2,750"},
    {u"20260420", u"823", u"接待交際費", u"手土産　和菓子", u"", u"3,240"},
    {u"20260425", u"131", u"普通預金", u"預金引出", u"50,000", u""},
    {u"20260428", u"824", u"水道光熱費", u"電気代　４月分", u"", u"8,932"},
    {u"20260430", u"", u"", u"*** 月次計   ***", u"", u"", u"TGK"},
    {u"20260430", u"", u"", u"*** 月次累計 ***", u"", u"", u"TRK"},
    {u"20260501", u"", u"", u"前月繰越", u"", u"", u"TKR"},
    {u"20260507", u"831", u"消耗品費", u"トナー", u"", u"6,380"},
    {u"20260512", u"511", u"売上高", u"現金売上　佐藤様", u"12,100", u""},
    {u"20260518", u"821", u"旅費交通費", u"タクシー代", u"", u"2,460"},
    {u"20260522", u"825", u"新聞図書費", u"業界誌", u"", u"1,650"},
    {u"20260527", u"822", u"通信費", u"宅配便", u"", u"1,120"},
    {u"20260531", u"", u"", u"*** 月次計   ***", u"", u"", u"TGK"},
    {u"20260531", u"", u"", u"*** 月次累計 ***", u"", u"", u"TRK"},
};

// The same office's book closed yearly, as a second year would start it.
const Entry kYearlyEntries[] = {
    {u"20260401", u"", u"", u"前年度繰越", u"80,000", u"", u"NKR"},
    {u"20260402", u"831", u"消耗品費", u"文房具", u"", u"1,926"},
    {u"20260406", u"822", u"通信費", u"切手代", u"", u"840"},
    {u"20260410", u"131", u"普通預金", u"預金引出", u"30,000", u""},
    {u"20260414", u"821", u"旅費交通費", u"バス代", u"", u"2,000"},
    {u"20260419", u"827", u"会議費", u"打合せ茶菓代", u"", u"1,540"},
    {u"20260423", u"825", u"新聞図書費", u"書籍代", u"", u"3,600"},
    {u"20260429", u"511", u"売上高", u"現金売上　田中様", u"22,000", u""},
    {u"20260505", u"823", u"接待交際費", u"手土産代", u"", u"5,000"},
    {u"20260512", u"831", u"消耗品費", u"コピー用紙", u"", u"5,102"},
};

// The corporate rows also fill the sub-account code and name and the section code; sectionName
// turns the section code into the section's name.
const Entry kCorporateEntries[] = {
    {u"20260401", u"", u"", u"前年度繰越", u"300,000", u"", u"NKR"},
    {u"20260402", u"821", u"旅費交通費", u"出張　大阪往復", u"", u"29,440", u"", u"01", u"電車賃", u"100"},
    {u"20260403", u"823", u"接待交際費", u"会食　高橋工業様", u"", u"18,700", u"", u"", u"", u"200"},
    {u"20260408", u"131", u"普通預金", u"小口現金補充", u"100,000", u"", u"", u"", u"", u""},
    {u"20260414", u"831", u"消耗品費", u"プリンタインク", u"", u"7,480", u"", u"02", u"事務用品", u"100"},
    {u"20260421", u"843", u"租税公課", u"収入印紙", u"", u"4,000", u"", u"", u"", u"200"},
    {u"20260428", u"821", u"旅費交通費", u"タクシー代", u"", u"3,150", u"", u"03", u"タクシー", u"200"},
    {u"20260508", u"826", u"福利厚生費", u"社員慶弔費", u"", u"10,000", u"", u"", u"", u"100"},
    {u"20260515", u"831", u"消耗品費", u"封筒", u"", u"1,980", u"", u"02", u"事務用品", u"200"},
};

// Only "100" and "200" have names; an empty or other code gives an empty name.
QString sectionName(const QString &code)
{
    if (code == QLatin1String("100"))
        return QStringLiteral("総務部");
    if (code == QLatin1String("200"))
        return QStringLiteral("営業部");
    return QString();
}

enum class DateForm { MonthDay, EraFull, WesternFull };

QString dateCell(const QString &ymd, DateForm form)
{
    // Traced: "20260401" gives "04.01".
    const QString mmdd = ymd.mid(4, 2) + u'.' + ymd.mid(6, 2);
    switch (form) {
    case DateForm::MonthDay: return mmdd;
    // Traced: 2026 - 2018 = 8, padded to "08", gives "08.04.01". WesternFull gives "2026.04.01"
    // instead.
    case DateForm::EraFull: return QString::number(ymd.left(4).toInt() - 2018).rightJustified(2, u'0') + u'.' + mmdd;
    case DateForm::WesternFull: return ymd.left(4) + u'.' + mmdd;
    }
    // Reached only if form holds a value outside the three enumerators.
    return mmdd;
}

ColumnLists columnsFor(const QStringList &keys)
{
    ColumnLists lists;
    for (const QString &k : keys) {
        // A key not in the catalogue gets an empty title, width 40, and is printed.
        const ColumnCatalogueEntry *e = catalogueEntry(k);
        QString title = e ? e->title : QString();
        // The section code column takes the catalogue's alternate title when it has one.
        if (k == key::wbc && e && !e->alternateTitle.isEmpty())
            title = e->alternateTitle;
        lists.append(e ? e->width : 40, k, title, e ? e->printed : true);
    }
    return lists;
}

enum class Orientation { Portrait, Landscape };

// A4 paper: portrait 210 × 297 mm, landscape 297 × 210 mm.
void setA4(PageRecord &board, Orientation orientation)
{
    const bool landscape = orientation == Orientation::Landscape;
    board.PapSize = 9;
    board.PapOrnt = landscape ? 2 : 1;
    board.prPaperWidth = landscape ? 297 : 210;
    board.prPaperHeight = landscape ? 210 : 297;
}

SampleLedger makeSample(const QString &fileName, const QString &title, const QString &pageList, DateForm form,
                        Orientation orientation, const QStringList &keys, const Entry *entries, size_t count)
{
    NewLedgerOptions options;
    options.title = title;
    options.westernDates = form == DateForm::WesternFull;
    // The save year follows the date form: "2026" with western dates, "08" otherwise, matching the
    // era years that dateCell writes.
    options.saveYear = form == DateForm::WesternFull ? QStringLiteral("2026") : QStringLiteral("08");
    options.noteCode = 46113.375; // 2026-04-01 09:00
    GspBook book = newLedger(options);
    book.title = title;
    book.board.pageList = pageList;
    setA4(book.board, orientation);
    // Columns and formats are replaced only when the keys differ from the new ledger's own
    // columns, so the basic samples keep the formats newLedger gave them.
    if (keys != book.columnLists().codeList) {
        book.setColumns(columnsFor(keys));
        // The switches follow the new columns: only the amounts are numbers.
        book.formats = GridColumnFormats();
        // The formats are reset first, so no switch from the old column layout stays on a new
        // column.
        setDefaultNumberSwitches(book.formats, ColumnIndex::fromKeys(keys));
    }
    for (size_t i = 0; i < count; ++i) {
        const Entry &e = entries[i];
        const QString ymd = QString::fromUtf16(e.date);
        const QString section = QString::fromUtf16(e.section);
        // Each entry becomes one row given as key and text pairs. The date column takes the
        // formatted date, while wym keeps the raw yyyymmdd text.
        book.appendRow({{key::wmd, dateCell(ymd, form)},
                        {key::wkc, QString::fromUtf16(e.code)},
                        {key::wkm, QString::fromUtf16(e.account)},
                        {key::skc, QString::fromUtf16(e.subCode)},
                        {key::skm, QString::fromUtf16(e.subAccount)},
                        {key::wbc, section},
                        {key::wbn, sectionName(section)},
                        {key::wtn, QString::fromUtf16(e.description)},
                        {key::wnk, QString::fromUtf16(e.receipts)},
                        {key::wsk, QString::fromUtf16(e.payments)},
                        {key::wmk, QString::fromUtf16(e.kind)},
                        {key::wym, ymd}});
    }
    // Runs after every row is appended. Row 0 holds the titles, so numbering starts at 1 and
    // matches the row index.
    for (int r = 1; r < book.table.rowCount(); ++r)
        book.table.setCell(0, r, QString::number(r));
    // Balances, period totals and the grand total row as the program computes them.
    const ColumnMap columns(book.columnLists().codeList);
    CalculationState state;
    // The sample rows are fixed and calculate; their balances are tested by hand.
    (void)recalculate(book.table, columns, BalanceFormats::forPageList(pageList), pageList,
               QString::fromLatin1(kDefaultComList), CalculationOptions{}, state);
    return {fileName, book};
}

QString withFlags(std::initializer_list<std::pair<PageFlag, char16_t>> flags)
{
    // Starts from the new-ledger flags; only the flags listed are changed.
    QString pages = kNewPageList;
    for (const auto &[flag, value] : flags)
        setFlagOf(pages, flag, QChar(value));
    return pages;
}


// The office's three bank accounts. Each book opens with the balance carried
// from the year before and closes at the balance the bank account list
// installed with it holds; the withdrawals match the cash books' deposits
// taken out ("預金引出").
struct DepositEntry
{
    const char16_t *date; // yyyymmdd
    const char16_t *code;
    const char16_t *account;
    const char16_t *description;
    const char16_t *receipts;
    const char16_t *payments;
    const char16_t *kind = u"";
};

struct DepositSample
{
    const char16_t *name;
    const char16_t *code;
    const char16_t *kind;
    const char16_t *closing;
    std::initializer_list<DepositEntry> entries;
};

// The closing balance is the plain-digit sum of the entries. For the first book: 250,000 + 165,000
// - 50,000 - 88,000 + 52,800 - 18,000 = 311,800. For the others: 120,000 - 64,000 + 30,000 -
// 30,000 = 56,000, and 1,500,000 + 90,000 + 394 = 1,590,394.
const DepositSample kDepositSamples[] = {
    {u"ＡＢＣ銀行普通", u"131", u"普通預金", u"311800",
     {
         {u"20260401", u"", u"", u"繰越残高", u"250,000", u"", u"NKR"},
         {u"20260410", u"511", u"売上高", u"振込入金　山田商店", u"165,000", u""},
         {u"20260425", u"100", u"現金", u"預金引出", u"", u"50,000"},
         {u"20260427", u"841", u"地代家賃", u"事務所家賃　５月分", u"", u"88,000"},
         {u"20260515", u"511", u"売上高", u"振込入金　佐藤様", u"52,800", u""},
         {u"20260527", u"822", u"通信費", u"電話代　口座振替", u"", u"18,000"},
     }},
    {u"東京下町銀行", u"121", u"当座預金", u"56000",
     {
         {u"20260401", u"", u"", u"繰越残高", u"120,000", u"", u"NKR"},
         {u"20260420", u"211", u"買掛金", u"小切手　青葉設備工業", u"", u"64,000"},
         {u"20260515", u"161", u"売掛金", u"入金　ひばり食品", u"30,000", u""},
         {u"20260531", u"611", u"仕入高", u"小切手　みどり文具店", u"", u"30,000"},
     }},
    {u"高ノ宮信用金庫", u"141", u"定期預金", u"1590394",
     {
         {u"20260401", u"", u"", u"繰越残高", u"1,500,000", u"", u"NKR"},
         {u"20260420", u"131", u"普通預金", u"積立振替", u"90,000", u""},
         {u"20260430", u"531", u"受取利息", u"定期預金利息", u"394", u""},
     }},
};

// The deposit books keep era dates (their flags' calendar mode '1').
QString depositDateCell(const QString &ymd)
{
    // Traced: "20260425" gives "08.04.25".
    return dateCell(ymd, DateForm::EraFull);
}

ColumnLists sampleDepositColumns()
{
    // Builds the basic keys with fixed arguments. writeSampleDepositBooks calls it again, so the
    // column file it writes matches the tables.
    return defaultDepositColumns(kDefaultKeyList.split(u','), 10, 10000, false);
}

SampleDepositBook makeDepositSample(const DepositSample &sample)
{
    const ColumnLists columns = sampleDepositColumns();
    const QStringList keys = columns.codeList;
    const ColumnMap map(keys);
    DepositBook book;
    book.keys = keys;
    LedgerTable &t = book.table;
    t.setColumnCount(int(keys.size()));
    t.setRowCount(1);
    // Row 0 takes the column titles, then its first cell is overwritten with "No".
    for (int c = 0; c < columns.count(); ++c)
        t.setCell(c, 0, columns.itemList.at(c));
    t.setCell(0, 0, QStringLiteral("No"));
    for (const DepositEntry &e : sample.entries) {
        // Each entry adds a row at the end, so its number equals its index: 1 for the first entry.
        const int r = t.rowCount();
        t.setRowCount(r + 1);
        const QString ymd = QString::fromUtf16(e.date);
        t.setCell(0, r, QString::number(r));
        t.setCell(map.wmd(), r, depositDateCell(ymd));
        t.setCell(map.wkc(), r, QString::fromUtf16(e.code));
        t.setCell(map.wkm(), r, QString::fromUtf16(e.account));
        t.setCell(map.wtn(), r, QString::fromUtf16(e.description));
        t.setCell(map.wnk(), r, QString::fromUtf16(e.receipts));
        t.setCell(map.wsk(), r, QString::fromUtf16(e.payments));
        t.setCell(map.wmk(), r, QString::fromUtf16(e.kind));
        t.setCell(map.wym(), r, ymd);
    }
    // A few empty rows to write on, then the grand total row.
    for (int i = 0; i < 6; ++i) {
        const int r = t.rowCount();
        t.setRowCount(r + 1);
        t.setCell(0, r, QString::number(r));
    }
    const int last = t.rowCount();
    t.setRowCount(last + 1);
    // Column 0 of the grand total row holds the program version text instead of a row number.
    t.setCell(0, last, QString::fromLatin1(kProgramVersionText));
    t.setCell(map.wtn(), last, kDepositTotalDescription);
    t.setCell(map.wmk(), last, rowkind::NGK);
    // The deposit books use the same flags as the yearly era cash book: era dates, yearly closing
    // and full dates.
    const QString pageList = withFlags({{PageFlag::EraDates, u'1'}, {PageFlag::Closing, u'0'}, {PageFlag::MonthDayOnly, u'0'}});
    CalculationState state;
    // Fixed rows that calculate; the closing balances are checked by hand.
    (void)recalculate(t, map, BalanceFormats::forPageList(pageList), pageList, QString::fromLatin1(kDefaultComList),
                      CalculationOptions{}, state);
    return {QString::fromUtf16(sample.name), QString::fromUtf16(sample.code), QString::fromUtf16(sample.kind),
            QString::fromUtf16(sample.closing), book};
}
} // namespace

QList<SampleLedger> sampleLedgers()
{
    const QStringList basic = kDefaultKeyList.split(u',');
    const QStringList corporate = {key::wno, key::wmd, key::wkc, key::wkm, key::skc, key::skm, key::wbc, key::wbn,
                                   key::wtn, key::wnk, key::wsk, key::wzk, key::wmk, key::wym};
    // The three flag strings give monthly closing with month-day dates, yearly closing with era
    // dates, and yearly closing with western dates. Each sample below pairs one of them with the
    // matching DateForm.
    const QString monthlyMonthDay = withFlags({{PageFlag::EraDates, u'1'}, {PageFlag::Closing, u'1'}, {PageFlag::MonthDayOnly, u'1'}});
    const QString yearlyEra = withFlags({{PageFlag::EraDates, u'1'}, {PageFlag::Closing, u'0'}, {PageFlag::MonthDayOnly, u'0'}});
    const QString yearlyWestern = withFlags({{PageFlag::EraDates, u'0'}, {PageFlag::Closing, u'0'}, {PageFlag::MonthDayOnly, u'0'}});
    // The element count of a built-in array, for the entry tables.
    const auto n = [](const auto &array) { return sizeof(array) / sizeof(array[0]); };
    QList<SampleLedger> samples = {
        makeSample(QStringLiteral("一般用(A4タテ)月締.gsp"), QStringLiteral("現金出納帳"), monthlyMonthDay,
                   DateForm::MonthDay, Orientation::Portrait, basic, kOfficeEntries, n(kOfficeEntries)),
        makeSample(QStringLiteral("一般用カラー(A4タテ)年締.gsp"), QStringLiteral("08年度現金出納帳"), yearlyEra,
                   DateForm::EraFull, Orientation::Portrait, basic, kYearlyEntries, n(kYearlyEntries)),
        makeSample(QStringLiteral("法人用(A4ヨコ)年締.gsp"), QStringLiteral("現金出納帳"), yearlyWestern,
                   DateForm::WesternFull, Orientation::Landscape, corporate, kCorporateEntries, n(kCorporateEntries)),
        makeSample(QStringLiteral("グラフィック(A4ヨコ)月締.gsp"), QStringLiteral("現金出納帳"), monthlyMonthDay,
                   DateForm::MonthDay, Orientation::Landscape, basic, kOfficeEntries, n(kOfficeEntries)),
    };
    // Each sample comes with its print layout; the graphic one shows what a layout can hold.
    for (SampleLedger &s : samples) {
        // The layout's page size in pixels follows the orientation: 794 × 1123 for portrait,
        // swapped for landscape.
        const bool landscape = s.book.board.PapOrnt == 2;
        // The graphic style is chosen from the file name prefix, so renaming the fourth sample
        // would change its layout.
        const SampleLayoutStyle style = s.fileName.startsWith(QStringLiteral("グラフィック")) ? SampleLayoutStyle::Graphic
                                                                                            : SampleLayoutStyle::Plain;
        addSampleLayout(s.book.frames, s.book.title, landscape ? 1123 : 794, landscape ? 794 : 1123, style);
    }
    return samples;
}

std::optional<QString> writeSampleLedgers(const QString &folder)
{
    // If the folder cannot be made, the folder path itself is returned as the failure.
    if (!QDir().mkpath(folder))
        return folder;
    for (SampleLedger &s : sampleLedgers()) {
        const QString path = QDir(folder).filePath(s.fileName);
        // The first failed write stops the loop; files written before it stay in the folder.
        const GspWriteResult r = writeGspFile(path, s.book, GspWriteContext{});
        if (r.failed)
            return path;
    }
    return std::nullopt;
}

QList<SampleDepositBook> sampleDepositBooks()
{
    QList<SampleDepositBook> books;
    for (const DepositSample &sample : kDepositSamples)
        books.append(makeDepositSample(sample));
    return books;
}

std::optional<QString> writeSampleDepositBooks(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return folder;
    const QDir dir(folder);
    for (const SampleDepositBook &s : sampleDepositBooks()) {
        // Each book is written as its account name followed by ".csv".
        const QString path = dir.filePath(s.accountName + QStringLiteral(".csv"));
        if (writeDepositFile(path, s.book, DepositWriteContext{QString::fromLatin1(kProgramVersionText)}).failed)
            return path;
    }
    const ColumnLists columns = sampleDepositColumns();
    const QString columnFile = dir.filePath(kDepositColumnFileName);
    // A true result from writeCp932Lines returns this file's path as the failure.
    if (writeCp932Lines(columnFile, columnFileLines(columns)))
        return columnFile;
    GridColumnFormats formats;
    // The switches come from a fresh format set built on the same columns as the column file.
    setDefaultNumberSwitches(formats, ColumnIndex::fromKeys(columns.codeList));
    const QString propertyFile = dir.filePath(kDepositPropertyFileName);
    if (writeCp932Lines(propertyFile, depositPropertyLines(formats, columns.count())))
        return propertyFile;
    // Reached only when every book, the column file and the property file were written.
    return std::nullopt;
}

} // namespace cashbook
