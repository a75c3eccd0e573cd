/*
 * Turns ledger table rows into journal import lines for the two layouts of JournalKind, and builds
 * the messages the export commands show. journalLines walks the chosen rows once. It skips marked
 * and dateless rows, reads the receipts and payments cells, and puts cash on the side opposite the
 * row's account. One Cutter counts every field shortened to its width, so the caller can report a
 * single total. findCashAccount picks the cash side beforehand, taxExclusivePart splits tax out of
 * tax-included amounts for JournalKind::Yayoi lines, and writeJournalFile hands the finished lines
 * to writeCp932Lines.
 */
#include "exchange/JournalExport.h"

#include "util/TextCodec.h"

namespace cashbook {

namespace {

// Texts for the tax-category fields of JournalKind::Yayoi lines: the first when the side counts as
// tax-included, the second otherwise.
const QString kTaxIncluded = QStringLiteral("内税");
const QString kNoTax = QStringLiteral("対象外");

// A row the packages get: an entry, never a carry-forward, subtotal or total
// row, also not in the marked form a sorted view gives them.
bool isSpecialMark(QStringView mark)
{
    // Blanks around the mark are ignored and one trailing X is dropped, so "SKX" and " SK" both
    // count as SK.
    mark = mark.trimmed();
    if (mark.endsWith(u'X'))
        mark.chop(1);
    // Only exact matches count, so "SKS" or a lower-case "sk" is an ordinary entry.
    static constexpr QStringView special[] = {u"NKR", u"TKR", u"HKR", u"SK", u"KSK", u"SSK", u"TGK", u"TRK", u"NGK"};
    for (QStringView kind : special) {
        if (mark == kind)
            return true;
    }
    return false;
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    // Only ASCII spaces and U+3000 ideographic spaces at the start are skipped; trailing blanks
    // stay.
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == QChar(0x3000)))
        ++i;
    return text.mid(i);
}

// Receipts or payments as the line takes them: "0" is no amount, separators go.
QString amountText(const QString &cell)
{
    const QString text = withoutLeadingBlanks(cell);
    // Only a bare "0" after the leading blanks means no amount; "00" or "0.00" stay and are passed
    // on as amounts.
    if (text.isEmpty() || text == QLatin1String("0"))
        return QString();
    QString out = text;
    // Thousands separators go, so "1,234" becomes "1234"; a minus sign or decimals pass through
    // untouched.
    out.remove(u',');
    return out;
}

// A field holding a comma, a double quote or a line break would shift the
// fields after it: it is quoted with inner quotes doubled, which both
// packages read. Other fields stay as they are.
bool needsGuard(QStringView field)
{
    for (QChar ch : field) {
        if (ch == u',' || ch == u'"' || ch == u'\r' || ch == u'\n')
            return true;
    }
    return false;
}

// Each inner double quote is written twice, so a"b becomes "a""b" inside the outer quotes.
void appendQuoted(QString &out, QStringView text)
{
    out += u'"';
    for (QChar ch : text) {
        if (ch == u'"')
            out += u'"';
        out += ch;
    }
    out += u'"';
}

void appendGuarded(QString &out, QStringView field)
{
    if (needsGuard(field))
        appendQuoted(out, field);
    else
        out += field;
}

class Cutter
{
public:
    // Returns a view into `text` rather than a copy. Each call that shortens adds one to `cuts`,
    // so an amount cut on both sides of a line counts twice.
    QStringView cut(QStringView text, int width)
    {
        if (text.size() <= width)
            return text;
        ++cuts;
        return text.left(width);
    }
    // Cut, then right-aligned with leading blanks; "-" stays as it is.
    void appendRight(QString &out, QStringView text, int width)
    {
        // The "-" check comes before cutting, so a lone dash is never padded to the width.
        if (text == u"-") {
            out += text;
            return;
        }
        const QStringView shown = cut(text, width);
        // A shown part that needs quotes is padded inside the quotes, so the field still holds
        // `width` characters between them; "1,2" at width 4 is written as " 1,2" quoted.
        if (needsGuard(shown)) {
            QString aligned(width - shown.size(), u' ');
            aligned += shown;
            appendQuoted(out, aligned);
            return;
        }
        // Example: "12" at width 4 gives "  12"; "12345" is first cut to "1234" and then needs no
        // padding.
        for (qsizetype i = shown.size(); i < width; ++i)
            out += u' ';
        out += shown;
    }
    // Total of shortened fields over every line of one journalLines call; it is copied to
    // JournalOutput::cuts.
    int cuts = 0;
};

// The columns a journal line reads, looked up once.
struct JournalColumns
{
    // Column indexes read from ColumnMap. skc and wsz may be negative when those columns are
    // absent, and journalLines tests them through hasSkc and hasWsz.
    int wmk, wym, wnk, wsk, wkc, wkm, skc, skm, whc, wbc, wbn, wsz, wtn;
    explicit JournalColumns(const ColumnMap &c)
        : wmk(c.wmk()), wym(c.wym()), wnk(c.wnk()), wsk(c.wsk()), wkc(c.wkc()), wkm(c.wkm()), skc(c.skc()),
          skm(c.skm()), whc(c.whc()), wbc(c.wbc()), wbn(c.wbn()), wsz(c.wsz()), wtn(c.wtn())
    {
    }
};

} // namespace

CashAccount findCashAccount(const QList<ListRow> &accounts)
{
    for (const ListRow &row : accounts) {
        QString name = row.name;
        // Each ideographic space becomes two ASCII blanks before trimming, so a name padded with
        // U+3000 still matches. The first match wins, and the row's name is returned unchanged.
        name.replace(QChar(0x3000), QStringLiteral("  "));
        if (name.trimmed().contains(QStringLiteral("現金")))
            return CashAccount{row.code, row.name, true};
    }
    // With no match, the defaults come back with found false, and journalNotices turns that into a
    // notice.
    return CashAccount{kDefaultCashCode, kDefaultCashName, false};
}

qint64 taxExclusivePart(Amount amount, int rate, int rounding)
{
    // raw is ten-thousandths: part = raw × 100 / ((100 + rate) × 10000).
    const qint64 raw = amount.raw();
    const qint64 den = qint64(100 + rate) * Amount::kScale;
    // The sign is removed first and put back at the end, so rounding works on the magnitude and a
    // negative amount mirrors the positive one.
    const bool negative = raw < 0;
    // 128-bit keeps raw × 100 exact for every amount the type holds.
    const __int128 num = __int128(negative ? -raw : raw) * 100;
    __int128 q = num / den;
    const __int128 rem = num % den;
    // Worked example, 1000 at rate 10: raw is 10,000,000, num is 1,000,000,000, den is 1,100,000,
    // q is 909 and rem is 100,000. Case 0 gives 910 and case 2 gives 909. The default gives 909
    // because 200,000 is below den. Any rounding value other than 0 or 2 takes the default.
    switch (rounding) {
    case 0:
        if (rem != 0)
            ++q;
        break;
    case 2:
        break;
    default:
        // An exact half, where rem * 2 equals den, rounds up in magnitude.
        if (rem * 2 >= den)
            ++q;
        break;
    }
    return negative ? -qint64(q) : qint64(q);
}

JournalOutput journalLines(JournalKind kind, const JournalInput &input)
{
    JournalOutput out;
    // input.table is dereferenced without a check, so it must be set.
    const LedgerTable &t = *input.table;
    const JournalColumns c(input.columns);
    const JournalSettings &s = input.settings;
    const bool hasSkc = c.skc >= 0;
    const bool hasWsz = c.wsz >= 0;
    // Row 0 is never read, so a firstRow of 0 or below starts at row 1.
    const int first = std::max(1, input.firstRow);
    // A lastRow of -1 means through the last row. A larger lastRow is clamped, and a range whose
    // last row is below its first yields no lines.
    const int last = input.lastRow < 0 ? t.rowCount() - 1 : std::min(input.lastRow, t.rowCount() - 1);
    static const QString blank1(1, u' '), blank6(6, u' '), blank10(10, u' '), blank40(40, u' ');
    Cutter cutter;
    out.lines.reserve(std::max(0, last - first + 1));
    // One buffer is reused for every row; its value is appended to out.lines at the end of each
    // iteration.
    QString line;
    for (int r = first; r <= last; ++r) {
        auto cell = [&](int col) -> const QString & { return t.cell(col, r); };
        // Carry-forward and total rows are recognised only by the mark column.
        if (isSpecialMark(cell(c.wmk)))
            continue;
        const QString &yearCode = cell(c.wym);
        // A row with an empty year code cell is skipped without a message.
        if (yearCode.isEmpty())
            continue;
        // Characters 2 to 7 of the year code cell are the date; a shorter cell gives a shorter or
        // empty date.
        const QStringView date = QStringView(yearCode).mid(2, 6);
        if (date.size() > (kind == JournalKind::Bugyo ? 6 : 10)) {
            out.stopMessage = QString::number(r) + QStringLiteral("行目の年月日文字数が多過ぎます。");
            // The loop ends at this row, and the lines built for earlier rows are still returned.
            break;
        }
        const QString receipts = amountText(cell(c.wnk));
        const QString payments = amountText(cell(c.wsk));
        // The receipt branch runs after the payment branch and overwrites the accounts and amount
        // when a row has both. A row with neither amount still produces a line, with empty amount
        // fields.
        const bool receipt = !receipts.isEmpty();
        const bool payment = !payments.isEmpty();
        line.clear();
        line.reserve(256);

        if (kind == JournalKind::Bugyo) {
            // Both sides start with the settings' section code. Only the side holding the row's
            // account takes the row's section cell, and only when that cell is filled.
            QStringView debitSection = s.sectionCode, creditSection = s.sectionCode;
            QStringView debitAccount, debitSub, amount, creditAccount, creditSub;
            QString debitTax = blank1, creditTax = blank1;
            const QString &section = cell(c.wbc);
            if (payment) {
                if (!section.isEmpty())
                    debitSection = section;
                debitAccount = cell(c.wkc);
                debitSub = cell(c.whc);
                amount = payments;
                if (hasWsz) {
                    const QString tax = withoutLeadingBlanks(cell(c.wsz));
                    // An empty tax cell is written as one blank, so the field is never empty.
                    debitTax = tax.isEmpty() ? blank1 : tax;
                }
                // On a payment, cash is credited with the code from findCashAccount. The sub-code
                // comes from the skc column when it is shown, otherwise from the settings'
                // cashSubCode.
                creditAccount = input.cash.code;
                creditSub = hasSkc ? QStringView(cell(c.skc)) : QStringView(s.cashSubCode);
            }
            if (receipt) {
                if (!section.isEmpty())
                    creditSection = section;
                debitAccount = input.cash.code;
                debitSub = hasSkc && payment ? QStringView(cell(c.skc)) : QStringView(s.cashSubCode);
                amount = receipts;
                creditAccount = cell(c.wkc);
                creditSub = cell(c.whc);
                if (hasWsz) {
                    const QString tax = withoutLeadingBlanks(cell(c.wsz));
                    creditTax = tax.isEmpty() ? blank1 : tax;
                }
            }
            // The field order is fixed: date, six blanks, then the debit section, account,
            // sub-code, amount, ten blanks and tax, then the same for the credit side, then the
            // description. Cutter left-pads the width-4 and width-11 fields.
            line += u"*, ,";
            appendGuarded(line, date);
            line += u',';
            line += blank6;
            line += u',';
            cutter.appendRight(line, debitSection, 4);
            line += u',';
            cutter.appendRight(line, debitAccount, 4);
            line += u',';
            cutter.appendRight(line, debitSub, 4);
            line += u',';
            cutter.appendRight(line, amount, 11);
            line += u',';
            line += blank10;
            line += u',';
            appendGuarded(line, debitTax);
            line += u",  , ,";
            cutter.appendRight(line, creditSection, 4);
            line += u',';
            cutter.appendRight(line, creditAccount, 4);
            line += u',';
            cutter.appendRight(line, creditSub, 4);
            line += u',';
            cutter.appendRight(line, amount, 11);
            line += u',';
            line += blank10;
            line += u',';
            appendGuarded(line, creditTax);
            line += u",  , ,";
            const QString &description = cell(c.wtn);
            // An empty description becomes 40 blanks. A filled one is written uncut and never adds
            // to cuts.
            if (description.isEmpty())
                line += blank40;
            else
                appendGuarded(line, description);
        } else {
            QStringView debitAccount, debitSub, debitSection, creditAccount, creditSub, creditSection, amount;
            // The row's section name cell, or else the settings' section name, goes only to the
            // side holding the row's account.
            const QStringView sectionName =
                cell(c.wbn).isEmpty() ? QStringView(s.sectionName) : QStringView(cell(c.wbn));
            if (payment) {
                debitAccount = cell(c.wkm);
                debitSub = cell(c.skm);
                debitSection = sectionName;
                creditAccount = input.cash.name;
                amount = payments;
            }
            if (receipt) {
                debitAccount = input.cash.name;
                creditAccount = cell(c.wkm);
                creditSub = cell(c.skm);
                creditSection = sectionName;
                amount = receipts;
            }
            // Any non-blank text in the tax cell marks the amount as tax-included; without the wsz
            // column, nothing is.
            const bool taxFlag = hasWsz && !cell(c.wsz).trimmed().isEmpty();
            const bool debitIncluded = taxFlag;
            const bool creditIncluded = taxFlag && receipt;
            // 内税: the amount includes the tax. The amounts stay the row's;
            // the tax amount is what the tax-exclusive part leaves.
            QString tax;
            // Tax is computed only with a nonzero rate and a non-empty amount; otherwise the tax
            // fields stay empty.
            if ((debitIncluded || creditIncluded) && s.taxRate != 0 && !amount.isEmpty()) {
                // Text that Amount::parse rejects is replaced by a default Amount.
                const Amount whole = Amount::parse(amount.toString()).value_or(Amount());
                const qint64 part = taxExclusivePart(whole, s.taxRate, s.rounding);
                // The tax is what the whole amount leaves after the tax-exclusive part; for 1000
                // at rate 10, with a part of 909, that is 91.
                tax = (whole - Amount::fromUnits(part)).toPlainString();
            }
            // Text fields are always quoted and cut to 24 characters. Number fields are cut to 11
            // characters and quoted only when needsGuard asks.
            auto text = [&](QStringView v) {
                appendQuoted(line, cutter.cut(v, 24));
                line += u',';
            };
            auto number = [&](QStringView v) {
                appendGuarded(line, cutter.cut(v, 11));
                line += u',';
            };
            // The leading fields and the trailing fields after the description are the same for
            // every line.
            line += u"\"2000\",0,\"\",";
            appendQuoted(line, date);
            line += u',';
            text(debitAccount);
            text(debitSub);
            text(debitSection);
            text(debitIncluded ? kTaxIncluded : kNoTax);
            number(amount);
            // The debit tax amount appears only on payment rows, and the credit tax amount only on
            // receipt rows.
            number(payment && debitIncluded ? QStringView(tax) : QStringView());
            text(creditAccount);
            text(creditSub);
            text(creditSection);
            text(creditIncluded ? kTaxIncluded : kNoTax);
            number(amount);
            number(creditIncluded ? QStringView(tax) : QStringView());
            // The description is cut to 64 characters here, so long descriptions add to cuts.
            appendGuarded(line, cutter.cut(cell(c.wtn), 64));
            line += u",\"\",\"\",0,\"\",\"\",0,0,\"no\",";
        }
        out.lines.append(line);
    }
    out.cuts = cutter.cuts;
    return out;
}

QString journalQuestion(JournalKind kind, int selectionTop, int selectionBottom)
{
    // A selection wider than one row is named by its first and last row; anything else is asked
    // about as all rows.
    const QString what = kind == JournalKind::Bugyo ? QStringLiteral("勘定奉行汎用データとして保存します。")
                                                    : QStringLiteral("弥生会計仕訳データとして保存します。");
    if (selectionBottom > selectionTop)
        return QString::number(selectionTop) + QStringLiteral("から ") + QString::number(selectionBottom)
            + QStringLiteral("行目まで") + what;
    return QStringLiteral("全ての行を") + what;
}

QString journalCashMissingMessage(JournalKind kind, const QString &accountListName)
{
    // \r separates the two sentences. The second names the fallback this kind uses: the code 111
    // for JournalKind::Bugyo, the name for the other kind.
    return QStringLiteral("科目リスト「") + accountListName + QStringLiteral("」には現金の科目が見つかりません。\r")
        + (kind == JournalKind::Bugyo ? QStringLiteral("現金コードを「111」に設定しました。")
                                      : QStringLiteral("勘定科目を「現金」に設定しました。"));
}

QString journalCutMessage(int cuts)
{
    return QStringLiteral("文字数オーバーのため、") + QString::number(cuts) + QStringLiteral("箇所で文字カットされました。");
}

QString journalDoneMessage(JournalKind kind, bool anyLine)
{
    if (kind == JournalKind::Bugyo)
        return anyLine ? QStringLiteral("汎用データ作成を完了しました。") : QStringLiteral("汎用データ作成は失敗しました。");
    return anyLine ? QStringLiteral("仕訳データ作成を完了しました。") : QStringLiteral("仕訳データ作成は失敗しました。");
}

QStringList journalNotices(JournalKind kind, const ColumnMap &columns, const JournalSettings &settings,
                           const CashAccount &cash, const QString &accountListName)
{
    // The caller shows these one by one in this order: the missing cash account, the missing
    // sub-code source, then, for JournalKind::Yayoi only, the missing tax column.
    QStringList notices;
    if (!cash.found)
        notices.append(journalCashMissingMessage(kind, accountListName));
    // Sub-codes have no source only when the skc column is absent and no cashSubCode is set.
    if (columns.skc() < 0 && settings.cashSubCode.isEmpty())
        notices.append(kJournalNoSubCodeMessage);
    if (kind == JournalKind::Yayoi && columns.wsz() < 0)
        notices.append(kJournalNoTaxColumnMessage);
    return notices;
}

std::optional<FileError> writeJournalFile(const QString &path, const QStringList &lines)
{
    return writeCp932Lines(path, lines);
}

} // namespace cashbook
