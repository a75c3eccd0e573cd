#include "exchange/JournalExport.h"

#include "util/TextCodec.h"

namespace cashbook {

namespace {

const QString kUncutTax = QStringLiteral("内税");
const QString kNoTax = QStringLiteral("対象外");

// A row the packages get: an entry, never a carry-forward, subtotal or total
// row, also not in the marked form a sorted view gives them.
bool isSpecialMark(QString mark)
{
    mark = mark.trimmed();
    if (mark.endsWith(u'X'))
        mark.chop(1);
    static const QStringList special = {QStringLiteral("NKR"), QStringLiteral("TKR"), QStringLiteral("HKR"),
                                        QStringLiteral("SK"),  QStringLiteral("KSK"), QStringLiteral("SSK"),
                                        QStringLiteral("TGK"), QStringLiteral("TRK"), QStringLiteral("NGK")};
    return special.contains(mark);
}

QString withoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == u' ' || text.at(i) == QChar(0x3000)))
        ++i;
    return text.mid(i);
}

// Receipts or payments as the line takes them: "0" is no amount, separators go.
QString amountText(const QString &cell)
{
    const QString text = withoutLeadingBlanks(cell);
    if (text.isEmpty() || text == QLatin1String("0"))
        return QString();
    QString out = text;
    out.remove(u',');
    return out;
}

// A field holding a comma, a double quote or a line break would shift the
// fields after it: it is quoted with inner quotes doubled, which both
// packages read. Other fields stay as they are.
QString guarded(const QString &field)
{
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\r') && !field.contains(u'\n'))
        return field;
    QString inner = field;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString quoted(const QString &text)
{
    QString inner = text;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

class Cutter
{
public:
    QString cut(const QString &text, int width)
    {
        if (text.size() <= width)
            return text;
        ++cuts;
        return text.left(width);
    }
    // Cut, then right-aligned with leading blanks; "-" stays as it is.
    QString right(const QString &text, int width)
    {
        if (text == QLatin1String("-"))
            return text;
        return cut(text, width).rightJustified(width, u' ');
    }
    int cuts = 0;
};

struct RowView
{
    const LedgerTable &t;
    const ColumnMap &c;
    int r;
    QString operator()(int col) const { return col >= 0 ? t.cell(col, r) : QString(); }
};

} // namespace

CashAccount findCashAccount(const QList<ListRow> &accounts)
{
    for (const ListRow &row : accounts) {
        QString name = row.name;
        name.replace(QChar(0x3000), QStringLiteral("  "));
        if (name.trimmed().contains(QStringLiteral("現金")))
            return CashAccount{row.code, row.name, true};
    }
    return CashAccount{kDefaultCashCode, kDefaultCashName, false};
}

qint64 taxExclusivePart(Amount amount, int rate, int rounding)
{
    // raw is ten-thousandths: part = raw × 100 / ((100 + rate) × 10000).
    const qint64 raw = amount.raw();
    const qint64 den = qint64(100 + rate) * Amount::kScale;
    const bool negative = raw < 0;
    // 128-bit keeps raw × 100 exact for every amount the type holds.
    const __int128 num = __int128(negative ? -raw : raw) * 100;
    __int128 q = num / den;
    const __int128 rem = num % den;
    switch (rounding) {
    case 0:
        if (rem != 0)
            ++q;
        break;
    case 2:
        break;
    default:
        if (rem * 2 >= den)
            ++q;
        break;
    }
    return negative ? -qint64(q) : qint64(q);
}

JournalOutput journalLines(JournalKind kind, const JournalInput &input)
{
    JournalOutput out;
    const LedgerTable &t = *input.table;
    const ColumnMap &c = input.columns;
    const JournalSettings &s = input.settings;
    const bool hasSkc = c.skc() >= 0;
    const bool hasWsz = c.wsz() >= 0;
    const int first = std::max(1, input.firstRow);
    const int last = input.lastRow < 0 ? t.rowCount() - 1 : std::min(input.lastRow, t.rowCount() - 1);
    Cutter cutter;
    out.lines.reserve(last - first + 1);
    QString line;
    for (int r = first; r <= last; ++r) {
        const RowView cell{t, c, r};
        if (isSpecialMark(cell(c.wmk())))
            continue;
        const QString yearCode = cell(c.wym());
        if (yearCode.isEmpty())
            continue;
        const QString date = yearCode.mid(2, 6);
        if (date.size() > (kind == JournalKind::Bugyo ? 6 : 10)) {
            out.stopMessage = QString::number(r) + QStringLiteral("行目の年月日文字数が多過ぎます。");
            break;
        }
        const QString receipts = amountText(cell(c.wnk()));
        const QString payments = amountText(cell(c.wsk()));
        const bool receipt = !receipts.isEmpty();
        const bool payment = !payments.isEmpty();
        line.clear();

        if (kind == JournalKind::Bugyo) {
            QString debitSection = s.sectionCode, creditSection = s.sectionCode;
            QString debitAccount, debitSub, amount, creditAccount, creditSub;
            QString debitTax = QStringLiteral(" "), creditTax = QStringLiteral(" ");
            const QString section = cell(c.wbc());
            if (payment) {
                if (!section.isEmpty())
                    debitSection = section;
                debitAccount = cell(c.wkc());
                debitSub = cell(c.whc());
                amount = payments;
                if (hasWsz) {
                    const QString tax = withoutLeadingBlanks(cell(c.wsz()));
                    debitTax = tax.isEmpty() ? QStringLiteral(" ") : tax;
                }
                creditAccount = input.cash.code;
                creditSub = hasSkc ? cell(c.skc()) : s.cashSubCode;
            }
            if (receipt) {
                if (!section.isEmpty())
                    creditSection = section;
                debitAccount = input.cash.code;
                debitSub = hasSkc && payment ? cell(c.skc()) : s.cashSubCode;
                amount = receipts;
                creditAccount = cell(c.wkc());
                creditSub = cell(c.whc());
                if (hasWsz) {
                    const QString tax = withoutLeadingBlanks(cell(c.wsz()));
                    creditTax = tax.isEmpty() ? QStringLiteral(" ") : tax;
                }
            }
            const QString description = cell(c.wtn());
            const QStringList fields = {
                QStringLiteral("*"),
                QStringLiteral(" "),
                date,
                QStringLiteral("      "),
                cutter.right(debitSection, 4),
                cutter.right(debitAccount, 4),
                cutter.right(debitSub, 4),
                cutter.right(amount, 11),
                QString(10, u' '),
                debitTax,
                QStringLiteral("  "),
                QStringLiteral(" "),
                cutter.right(creditSection, 4),
                cutter.right(creditAccount, 4),
                cutter.right(creditSub, 4),
                cutter.right(amount, 11),
                QString(10, u' '),
                creditTax,
                QStringLiteral("  "),
                QStringLiteral(" "),
                description.isEmpty() ? QString(40, u' ') : description,
            };
            for (qsizetype i = 0; i < fields.size(); ++i) {
                if (i > 0)
                    line += u',';
                line += guarded(fields.at(i));
            }
        } else {
            QString debitAccount, debitSub, debitSection, creditAccount, creditSub, creditSection, amount;
            const QString sectionName = cell(c.wbn()).isEmpty() ? s.sectionName : cell(c.wbn());
            if (payment) {
                debitAccount = cell(c.wkm());
                debitSub = cell(c.skm());
                debitSection = sectionName;
                creditAccount = input.cash.name;
                amount = payments;
            }
            if (receipt) {
                debitAccount = input.cash.name;
                creditAccount = cell(c.wkm());
                creditSub = cell(c.skm());
                creditSection = sectionName;
                amount = receipts;
            }
            const bool taxFlag = hasWsz && !cell(c.wsz()).trimmed().isEmpty();
            const bool debitIncluded = taxFlag;
            const bool creditIncluded = taxFlag && receipt;
            // 内税: the amount includes the tax. The amounts stay the row's;
            // the tax amount is what the tax-exclusive part leaves.
            QString tax;
            if ((debitIncluded || creditIncluded) && s.taxRate != 0 && !amount.isEmpty()) {
                const Amount whole = Amount::parse(amount).value_or(Amount());
                const qint64 part = taxExclusivePart(whole, s.taxRate, s.rounding);
                tax = (whole - Amount::fromUnits(part)).toPlainString();
            }
            const QString debitTaxAmount = payment && debitIncluded ? tax : QString();
            const QString creditTaxAmount = creditIncluded ? tax : QString();
            auto text = [&](const QString &v) { return quoted(cutter.cut(v, 24)); };
            auto number = [&](const QString &v) { return guarded(cutter.cut(v, 11)); };
            const QStringList fields = {
                quoted(QStringLiteral("2000")),
                QStringLiteral("0"),
                quoted(QString()),
                quoted(date),
                text(debitAccount),
                text(debitSub),
                text(debitSection),
                text(debitIncluded ? kUncutTax : kNoTax),
                number(amount),
                number(debitTaxAmount),
                text(creditAccount),
                text(creditSub),
                text(creditSection),
                text(creditIncluded ? kUncutTax : kNoTax),
                number(amount),
                number(creditTaxAmount),
                guarded(cutter.cut(cell(c.wtn()), 64)),
                quoted(QString()),
                quoted(QString()),
                QStringLiteral("0"),
                quoted(QString()),
                quoted(QString()),
                QStringLiteral("0"),
                QStringLiteral("0"),
                quoted(QStringLiteral("no")),
            };
            for (const QString &f : fields) {
                line += f;
                line += u',';
            }
        }
        out.lines.append(line);
    }
    out.cuts = cutter.cuts;
    return out;
}

QString journalQuestion(JournalKind kind, int selectionTop, int selectionBottom)
{
    const QString what = kind == JournalKind::Bugyo ? QStringLiteral("勘定奉行汎用データとして保存します。")
                                                    : QStringLiteral("弥生会計仕訳データとして保存します。");
    if (selectionBottom > selectionTop)
        return QString::number(selectionTop) + QStringLiteral("から ") + QString::number(selectionBottom)
            + QStringLiteral("行目まで") + what;
    return QStringLiteral("全ての行を") + what;
}

QString journalCashMissingMessage(JournalKind kind, const QString &accountListName)
{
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
    QStringList notices;
    if (!cash.found)
        notices.append(journalCashMissingMessage(kind, accountListName));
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
