/*
 * Turns a bank's statement file into rows for a deposit book and merges them into the book's
 * ledger table. decodeStatementBytes gives the text (UTF-8, with or without a BOM, else CP932).
 * parseStatementText splits it into fields, chooses the separator, finds the date column, the
 * table's width, the range of data lines and a heading line, and guesses a column mapping from the
 * titles. statementRows reads each data line's date and amounts under a mapping.
 * placeStatementRows skips rows the book already holds, inserts the others by date and renumbers,
 * and checkStatementBalance then reads the book's balance at the row the statement's last balance
 * refers to.
 */
#include "deposit/BankStatement.h"

#include "ledger/DateColumn.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <climits>

namespace cashbook {

namespace {

// Texts stored as a date's, amount's or row's problem; firstUnreadableRow treats a row as
// unreadable when its problem text is not empty.
const QString kProblemDate = QStringLiteral("日付が読めません");
const QString kProblemDateRange = QStringLiteral("日付が1900年～2099年の外です");
const QString kProblemAmount = QStringLiteral("金額が読めません");
const QString kProblemAmountLimit = QStringLiteral("金額が２０億を越えています");
const QString kProblemFields = QStringLiteral("列の数が表と違います");

// Full-width digits, letters and signs become their ASCII forms; the yen
// sign and era names are kept.
QString normalized(const QString &text)
{
    // Most statements are plain ASCII in their dates and amounts; the
    // normalisation is the slow part of reading a long file.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.trimmed();
    // NFKC folds full-width forms, so "２０２４／４／１" becomes "2024/4/1" and "￥" becomes "¥", which
    // readStatementAmount then strips.
    return text.normalized(QString::NormalizationForm_KC).trimmed();
}

// "2024/04/01", "2024-4-1", "2024.04.01" and "20240401" without a regular
// expression: the forms nearly every line of a long statement has.
bool readPlainWesternDate(QStringView t, int &year, int &month, int &day)
{
    // Eight ASCII digits read as year, month and day: "20240401" gives 2024, 4, 1. isDigit alone
    // would also take digits of other scripts. Impossible months or days are left for QDate in
    // readStatementDate.
    if (t.size() == 8 && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; })) {
        year = t.first(4).toInt();
        month = t.sliced(4, 2).toInt();
        day = t.sliced(6, 2).toInt();
        return true;
    }
    // Otherwise up to three digit runs joined by one separator used throughout: "2024-4-1" gives
    // parts {2024, 4, 1} with digit counts {4, 1, 1}, while "2024/4-1" fails because the separator
    // changes.
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    QChar sep;
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9') {
            parts[part] = parts[part] * 10 + (c.unicode() - u'0');
            // At most four digits a part, so a part cannot overflow and long numbers are rejected
            // early.
            if (++digits[part] > 4)
                return false;
        } else if ((c == u'/' || c == u'-' || c == u'.') && part < 2 && (sep.isNull() || sep == c)) {
            sep = c;
            ++part;
        } else {
            return false;
        }
    }
    // The year needs exactly four digits, month and day one or two; "24/4/1" or "2024/04" return
    // false and are tried by the regular expressions.
    if (part != 2 || digits[0] != 4 || digits[1] < 1 || digits[1] > 2 || digits[2] < 1 || digits[2] > 2)
        return false;
    year = parts[0];
    month = parts[1];
    day = parts[2];
    return true;
}

// Only H, h and 平成 give the Heisei base; every other accepted era name (R, r, 令和) gives the Reiwa
// base. The base plus the era year is the Western year.
int eraBase(QStringView name, const EraSettings &era)
{
    if (name == u"H" || name == u"h" || name == u"平成")
        return eraBoxBase(EraBox::Heisei, era);
    return eraBoxBase(EraBox::Reiwa, era);
}

// Titles banks give their columns; the first that a title contains wins.
struct TitleRule
{
    // Pointer to the StatementMapping field this rule fills.
    int StatementMapping::*field;
    QStringList words;
};

const QList<TitleRule> &titleRules()
{
    // The order decides ties, since a column goes to one field only: a title "入金金額" contains both
    // 入金 and 金額, the in rule runs first and claims it, and the amount rule then skips it as taken.
    static const QList<TitleRule> rules = {
        {&StatementMapping::balance, {QStringLiteral("残高")}},
        {&StatementMapping::in, {QStringLiteral("入金"), QStringLiteral("預り"), QStringLiteral("預入"), QStringLiteral("預かり")}},
        {&StatementMapping::out, {QStringLiteral("出金"), QStringLiteral("引出"), QStringLiteral("引き出"), QStringLiteral("支払")}},
        {&StatementMapping::date, {QStringLiteral("日付"), QStringLiteral("年月日"), QStringLiteral("取引日"), QStringLiteral("日")}},
        {&StatementMapping::description, {QStringLiteral("摘要"), QStringLiteral("内容"), QStringLiteral("明細"), QStringLiteral("備考")}},
        {&StatementMapping::amount, {QStringLiteral("金額")}},
    };
    return rules;
}

QString cellOf(const QStringList &fields, int col)
{
    // A negative (unmapped) column or one past a short line reads as an empty cell.
    return col >= 0 && col < fields.size() ? fields.at(col) : QString();
}

} // namespace

// NUL bytes mark a binary file. Text is tried as UTF-8 first; a BOM commits to UTF-8, otherwise
// CP932 is the fallback. When decoding fails the reason goes to *refusal if it is given.
std::optional<QString> decodeStatementBytes(const QByteArray &bytes, QString *refusal)
{
    auto refuse = [&](const QString &why) -> std::optional<QString> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    if (bytes.contains('\0'))
        return refuse(QStringLiteral("明細のファイルではありません（バイナリファイルです）。"));
    QByteArrayView view(bytes);
    const bool bom = view.startsWith("\xEF\xBB\xBF");
    if (bom)
        view = view.sliced(3);
    // A stateless decoder keeps nothing between calls, so hasError covers the whole buffer; plain
    // ASCII is valid UTF-8 and returns here.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    // With a BOM, bad UTF-8 is refused rather than retried as CP932.
    if (bom)
        return refuse(QStringLiteral("明細のファイルの文字コードが読めません（UTF-8の誤りがあります）。"));
    DecodedText cp932 = decodeCp932(view);
    if (!cp932.ok)
        return refuse(QStringLiteral("明細のファイルの文字コードが読めません（Shift-JISでもUTF-8でもありません）。"));
    return std::move(cp932.text);
}

// Splits one line: a field that begins with a quote (blanks before it allowed) runs to its closing
// quote, with a doubled quote standing for one and separators inside kept. Unquoted fields are
// trimmed. Tracing ` "a,b" , c`: the quote opens after a blank, "a,b" is collected, the closing
// quote sets closedAt to 3, the blank after it is cut by finish, giving "a,b" and "c".
QStringList splitStatementLine(QStringView line, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    // Stays -1 for an unquoted field and for a quote never closed, whose text is then trimmed like
    // an unquoted field.
    qsizetype closedAt = -1; // where a quoted field's closing quote was
    auto finish = [&] {
        // Blanks around a quoted field are no part of it.
        if (closedAt >= 0 && field.mid(closedAt).trimmed().isEmpty())
            field.truncate(closedAt);
        fields.append(closedAt >= 0 ? field : field.trimmed());
        field.clear();
        closedAt = -1;
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                    closedAt = field.size();
                }
            } else {
                field.append(c);
            }
        } else if (c == separator) {
            finish();
        } else if (c == u'"' && closedAt < 0 && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else {
            field.append(c);
        }
    }
    // The last field is always added, so "a,b," gives three fields.
    finish();
    return fields;
}

// Tries the fast Western forms, then the Western and compact expressions, then era forms. The
// result carries a yyyymmdd code or a problem text.
StatementDate readStatementDate(const QString &text, const EraSettings &era)
{
    StatementDate result;
    const QString t = normalized(text);
    static const QRegularExpression western(
        QStringLiteral("^(\\d{4})(?:[/.\\-](\\d{1,2})[/.\\-](\\d{1,2})|年(\\d{1,2})月(\\d{1,2})日)$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    // An era name (令和, 平成 or one of R r H h), optional blanks, the era year as digits or 元, then
    // the same separators or 年月日: "R6.4.1" or "平成元年1月8日".
    static const QRegularExpression eraForm(QStringLiteral(
        "^(令和|平成|[RrHh])\\s*(\\d{1,2}|元)(?:[/.\\-](\\d{1,2})[/.\\-](\\d{1,2})|年(\\d{1,2})月(\\d{1,2})日)$"));
    int year = 0;
    int month = 0;
    int day = 0;
    bool heisei = false;
    bool reiwa = false;
    if (readPlainWesternDate(t, year, month, day)) {
        // the common case, read
    } else if (const QRegularExpressionMatch m = western.match(t); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = (m.captured(2).isEmpty() ? m.captured(4) : m.captured(2)).toInt();
        day = (m.captured(3).isEmpty() ? m.captured(5) : m.captured(3)).toInt();
    } else if (const QRegularExpressionMatch m = compact.match(t); m.hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else if (const QRegularExpressionMatch m = eraForm.match(t); m.hasMatch()) {
        const QString name = m.captured(1);
        // 元 is year 1; "0" reads as 0 and is refused.
        const int eraYear = m.captured(2) == u"元" ? 1 : m.captured(2).toInt();
        if (eraYear < 1) {
            result.problem = kProblemDate;
            return result;
        }
        // Heisei when the name's base is the Heisei base; every other era name counts as the later
        // era.
        heisei = eraBase(name, era) == eraBoxBase(EraBox::Heisei, era);
        reiwa = !heisei;
        year = eraBase(name, era) + eraYear;
        month = (m.captured(3).isEmpty() ? m.captured(5) : m.captured(3)).toInt();
        day = (m.captured(4).isEmpty() ? m.captured(6) : m.captured(4)).toInt();
    } else {
        result.problem = kProblemDate;
        return result;
    }
    // Years outside 1900 to 2099 get their own problem text.
    if (year < 1900 || year > 2099) {
        result.problem = kProblemDateRange;
        return result;
    }
    // QDate refuses days that do not exist, such as 2023/2/29 or month 13.
    if (!QDate(year, month, day).isValid()) {
        result.problem = kProblemDate;
        return result;
    }
    // yyyymmdd as one number, 2024-04-01 giving 20240401, so numeric order is date order.
    const int code = year * 10000 + month * 100 + day;
    // An era date must lie within its era: 平成 from 1989-01-08 to the day
    // before the new era, the new era from its first day.
    if ((heisei && (code < 19890108 || code >= era.jpToday)) || (reiwa && code < era.jpToday)) {
        result.problem = kProblemDate;
        return result;
    }
    result.yearCode = code;
    return result;
}

StatementAmount readStatementAmount(const QString &text)
{
    StatementAmount result;
    QString t = normalized(text);
    const bool blank = t.isEmpty();
    bool negative = false;
    if (t.startsWith(u'△') || t.startsWith(u'▲')) {
        negative = true;
        t = t.mid(1).trimmed();
    }
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = negative != (t.at(0) == u'-');
        t = t.mid(1).trimmed();
    }
    // The backslash is taken as a yen sign, as CP932 text often shows it.
    if (t.startsWith(u'¥') || t.startsWith(u'\\') || t.startsWith(u'￥'))
        t = t.mid(1).trimmed();
    if (t.endsWith(u'円'))
        t.chop(1);
    t = t.trimmed();
    // Only text that was blank from the start reads as zero; text that was nothing but marks, such
    // as "-" or "円", is unreadable.
    if (t.isEmpty() && blank) {
        result.value = Amount();
        return result;
    }
    if (t.isEmpty()) {
        result.problem = kProblemAmount;
        return result;
    }
    // A sign after the currency mark, as in "¥-500", is refused; "-¥500" reads as minus 500.
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        result.problem = kProblemAmount;
        return result;
    }
    const std::optional<Amount> value = Amount::parse(t);
    if (!value) {
        result.problem = kProblemAmount;
        return result;
    }
    // The limit is checked before the sign is applied, so it bounds the size in both directions.
    if (*value > kStatementAmountLimit) {
        result.problem = kProblemAmountLimit;
        return result;
    }
    result.value = negative ? -*value : *value;
    return result;
}

// 1-based columns as "date=1,desc=3,in=4"; unmapped fields (-1) are left out. fromText reads the
// same form back.
QString StatementMapping::toText() const
{
    QStringList parts;
    auto add = [&](const char *name, int col) {
        if (col >= 0)
            parts.append(QString::fromLatin1(name) + u'=' + QString::number(col + 1));
    };
    add("date", date);
    add("desc", description);
    add("in", in);
    add("out", out);
    add("amount", amount);
    add("balance", balance);
    return parts.join(u',');
}

// Empty parts are skipped and fields not named keep StatementMapping's defaults; a later part for
// the same name overwrites an earlier one. An unknown name, a part without a name before "=", a
// column that is no number or below 1 makes the whole text fail, with the part quoted in *error.
std::optional<StatementMapping> StatementMapping::fromText(const QString &text, QString *error)
{
    StatementMapping m;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        const QString name = part.left(eq).trimmed();
        bool ok = false;
        const int col = eq > 0 ? part.mid(eq + 1).trimmed().toInt(&ok) : 0;
        int *field = name == u"date"      ? &m.date
                     : name == u"desc"    ? &m.description
                     : name == u"in"      ? &m.in
                     : name == u"out"     ? &m.out
                     : name == u"amount"  ? &m.amount
                     : name == u"balance" ? &m.balance
                                          : nullptr;
        if (!field || !ok || col < 1) {
            if (error)
                *error = QStringLiteral("列の指定が読めません: %1").arg(part);
            return std::nullopt;
        }
        *field = col - 1;
    }
    return m;
}

// An empty string when the mapping can read a table `width` columns wide. A date column is
// required, and either a signed amount column or in/out columns, never both; unmapped columns (-1)
// pass the width check.
QString statementMappingProblem(const StatementMapping &mapping, int width)
{
    if (mapping.date < 0)
        return QStringLiteral("日付の列を指定して下さい。");
    if (mapping.amount < 0 && mapping.in < 0 && mapping.out < 0)
        return QStringLiteral("入金・出金の列（または金額の列）を指定して下さい。");
    if (mapping.amount >= 0 && (mapping.in >= 0 || mapping.out >= 0))
        return QStringLiteral("金額の列と入金・出金の列は一緒に指定できません。");
    for (const int col : {mapping.date, mapping.description, mapping.in, mapping.out, mapping.amount, mapping.balance}) {
        if (col >= width)
            return QStringLiteral("明細のファイルに%1列目はありません（%2列です）。").arg(col + 1).arg(width);
    }
    return {};
}

// Blank lines stay in s.lines as empty lists, so a line's index plus one is its line in the file.
BankStatement parseStatementText(const QString &text, const EraSettings &era)
{
    BankStatement s;
    const QList<QStringView> lines = splitLineViews(text);
    qsizetype tabs = 0;
    qsizetype commas = 0;
    for (const QStringView line : lines) {
        tabs += line.count(u'\t');
        commas += line.count(u',');
    }
    // Tab wins when there is at least one and no fewer than commas, so a tab file with "1,000"
    // amounts still splits on tabs.
    s.separator = tabs > 0 && tabs >= commas ? u'\t' : u',';
    s.lines.reserve(lines.size());
    for (const QStringView line : lines)
        s.lines.append(line.trimmed().isEmpty() ? QStringList() : splitStatementLine(line, s.separator));
    // Trailing blank lines are dropped so they fall outside every range.
    while (!s.lines.isEmpty() && s.lines.constLast().isEmpty())
        s.lines.removeLast();

    // The date column: the column that reads as a date on the most lines.
    QHash<int, int> dateHits;
    QHash<int, int> widthHits;
    // Per line only the leftmost cell that reads as a date counts; widthHits counts the field
    // counts of lines that hold a date.
    for (const QStringList &fields : std::as_const(s.lines)) {
        bool any = false;
        for (int c = 0; c < fields.size(); ++c) {
            if (!fields.at(c).isEmpty() && readStatementDate(fields.at(c), era).ok()) {
                ++dateHits[c];
                any = true;
                break;
            }
        }
        if (any)
            ++widthHits[int(fields.size())];
    }
    // Without any date the statement keeps its initial width, data range and guesses.
    if (dateHits.isEmpty())
        return s;
    int dateCol = 0;
    // The column with most date hits; a tie goes to the lower column.
    for (auto it = dateHits.cbegin(); it != dateHits.cend(); ++it) {
        if (it.value() > dateHits.value(dateCol) || (it.value() == dateHits.value(dateCol) && it.key() < dateCol))
            dateCol = it.key();
    }
    // The commonest field count among dated lines; a tie goes to the wider count.
    for (auto it = widthHits.cbegin(); it != widthHits.cend(); ++it) {
        if (it.value() > widthHits.value(s.width) || (it.value() == widthHits.value(s.width) && it.key() > s.width))
            s.width = it.key();
    }
    // Data runs from the first to the last line of the table's width with a date in the date
    // column; lines between that do not fit stay in range and become problem rows in
    // statementRows.
    for (int i = 0; i < s.lines.size(); ++i) {
        const QStringList &fields = s.lines.at(i);
        if (fields.size() == s.width && readStatementDate(cellOf(fields, dateCol), era).ok()) {
            if (s.firstData < 0)
                s.firstData = i;
            s.lastData = i;
        }
    }
    // Titles: the nearest line above the table as wide as it.
    for (int i = s.firstData - 1; i >= 0; --i) {
        if (s.lines.at(i).size() == s.width) {
            s.headingLine = i;
            break;
        }
        if (!s.lines.at(i).isEmpty())
            break;
    }
    // The date is set before the title rules, so no other field can take the date column and the
    // date rule never moves it.
    s.guessed.date = dateCol;
    if (s.headingLine >= 0) {
        const QStringList &titles = s.lines.at(s.headingLine);
        for (const TitleRule &rule : titleRules()) {
            // Each field is guessed once; the date rule still runs so that a date-like title can
            // only confirm the chosen column.
            if (s.guessed.*rule.field >= 0 && rule.field != &StatementMapping::date)
                continue;
            for (int c = 0; c < titles.size(); ++c) {
                const QString title = normalized(titles.at(c));
                bool taken = false;
                for (const TitleRule &other : titleRules())
                    taken = taken || (other.field != rule.field && s.guessed.*other.field == c);
                if (taken)
                    continue;
                if (std::any_of(rule.words.cbegin(), rule.words.cend(),
                                [&](const QString &w) { return title.contains(w); })) {
                    if (rule.field != &StatementMapping::date || c == dateCol)
                        s.guessed.*rule.field = c;
                    break;
                }
            }
        }
        // A guessed in or out column drops the amount guess, as statementMappingProblem refuses
        // both together.
        if (s.guessed.in >= 0 || s.guessed.out >= 0)
            s.guessed.amount = -1;
    }
    return s;
}

// Resets every output first, so a row can be read again under another mapping; the description is
// filled even when the date fails.
void readStatementRow(StatementRow &row, const StatementMapping &mapping, const EraSettings &era)
{
    row.problem.clear();
    row.yearCode = 0;
    row.in = Amount();
    row.out = Amount();
    row.balance.reset();
    row.description = cellOf(row.fields, mapping.description).trimmed();
    const StatementDate date = readStatementDate(cellOf(row.fields, mapping.date), era);
    if (!date.ok()) {
        row.problem = date.problem;
        return;
    }
    row.yearCode = date.yearCode;
    auto amountOf = [&](int col, Amount &into) {
        if (col < 0)
            return true;
        const StatementAmount a = readStatementAmount(cellOf(row.fields, col));
        if (!a.ok()) {
            row.problem = a.problem;
            return false;
        }
        into = *a.value;
        return true;
    };
    if (mapping.amount >= 0) {
        Amount signedAmount;
        if (!amountOf(mapping.amount, signedAmount))
            return;
        (signedAmount.isNegative() ? row.out : row.in) = signedAmount.isNegative() ? -signedAmount : signedAmount;
    } else {
        if (!amountOf(mapping.in, row.in) || !amountOf(mapping.out, row.out))
            return;
        if (row.in.isNegative() || row.out.isNegative()) {
            row.problem = kProblemAmount;
            return;
        }
    }
    // readStatementAmount reads a blank cell as zero, so emptiness is checked separately and a
    // blank balance stays unset.
    if (mapping.balance >= 0) {
        Amount balance;
        if (!amountOf(mapping.balance, balance))
            return;
        if (!cellOf(row.fields, mapping.balance).trimmed().isEmpty())
            row.balance = balance;
    }
}

// Only lines from firstData to lastData are read and blank lines are skipped. Each row's line is
// its 1-based line in the file; a row of the wrong width gets kProblemFields without being read.
QList<StatementRow> statementRows(const BankStatement &statement, const StatementMapping &mapping,
                                  const EraSettings &era)
{
    QList<StatementRow> rows;
    if (statement.firstData < 0)
        return rows;
    for (int i = statement.firstData; i <= statement.lastData; ++i) {
        const QStringList &fields = statement.lines.at(i);
        if (fields.isEmpty())
            continue;
        StatementRow row;
        row.line = i + 1;
        row.fields = fields;
        if (fields.size() != statement.width)
            row.problem = kProblemFields;
        else
            readStatementRow(row, mapping, era);
        rows.append(std::move(row));
    }
    return rows;
}

// Excluded rows are ignored; a problem comes back as "12行目: 金額が読めません".
std::optional<QString> firstUnreadableRow(const QList<StatementRow> &rows)
{
    for (const StatementRow &row : rows) {
        if (!row.excluded && !row.problem.isEmpty())
            return QStringLiteral("%1行目: %2").arg(row.line).arg(row.problem);
    }
    return std::nullopt;
}

namespace {

// What makes two rows the same bank movement.
struct RowKey
{
    int yearCode = 0;
    qint64 in = 0;
    qint64 out = 0;
    QString description;
    bool operator==(const RowKey &) const = default;
};

size_t qHash(const RowKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.yearCode, k.in, k.out, k.description);
}

RowKey rowKey(int yearCode, Amount in, Amount out, const QString &description)
{
    return RowKey{yearCode, in.raw(), out.raw(), description};
}

// The book's year-code cell must be exactly eight characters reading as a number; any other cell
// gives -1, and the row counts as undated.
int codeOf(const QString &cell)
{
    bool ok = false;
    const int code = cell.trimmed().toInt(&ok);
    return ok && cell.trimmed().size() == 8 ? code : -1;
}

// Row 1 holding a mark with one of these prefixes keeps new rows from being placed above it.
bool isCarryForwardMark(const QString &mark)
{
    const QString m = mark.trimmed();
    return m.startsWith(QLatin1String("NKR")) || m.startsWith(QLatin1String("TKR")) || m.startsWith(QLatin1String("HKR"));
}

} // namespace

StatementImportResult placeStatementRows(LedgerTable &table, const ColumnMap &columns,
                                         const StatementImportInput &input)
{
    StatementImportResult result;
    const QList<StatementRow> &rows = *input.rows;
    // One unreadable row not excluded refuses the whole import before the table is touched.
    if (const std::optional<QString> bad = firstUnreadableRow(rows)) {
        result.refusal = *bad;
        return result;
    }
    const int dateCol = columns.wmd();
    const int codeCol = columns.wym();
    const int descCol = columns.wtn();
    const int inCol = columns.wnk();
    const int outCol = columns.wsk();
    // Row 0 holds titles and the last row the total, so at least two rows are needed.
    if (dateCol < 0 || codeCol < 0 || inCol < 0 || outCol < 0 || table.rowCount() < 2) {
        result.refusal = QStringLiteral("預金出納帳に日付・入金・出金・西暦符号の列がありません。");
        return result;
    }
    const int totalRow = table.rowCount() - 1;

    // The book's rows by key, each key holding its rows in order.
    QHash<RowKey, QList<int>> held;
    held.reserve(totalRow);
    QList<std::pair<int, int>> codes; // (year code, row) of the dated rows
    codes.reserve(totalRow);
    // Each dated book row is filed under its key, in row order, so identical book rows can each
    // match one statement row.
    for (int r = 1; r < totalRow; ++r) {
        const int code = codeOf(table.cell(codeCol, r));
        if (code < 0)
            continue;
        codes.append({code, r});
        held[rowKey(code, Amount::fromCellText(table.cell(inCol, r)), Amount::fromCellText(table.cell(outCol, r)),
                    descCol >= 0 ? table.cell(descCol, r).trimmed() : QString())]
            .append(r);
    }
    // For a date, the last book row dated on or before it: a running
    // maximum of row numbers over the rows sorted by date.
    std::sort(codes.begin(), codes.end());
    // Example: sorted codes (20240401, row 5), (20240402, row 3), (20240405, row 7) give [5, 5,
    // 7]. Because book rows need not be in date order, a row dated 20240402 goes after row 5, not
    // row 3.
    QList<int> lastRowUpTo(codes.size());
    for (int i = 0, best = 0; i < codes.size(); ++i) {
        best = std::max(best, codes.at(i).second);
        lastRowUpTo[i] = best;
    }
    // With a carry-forward mark in row 1, no new row goes above it.
    const int earliest = isCarryForwardMark(table.cell(columns.wmk(), 1)) ? 1 : 0;

    // The statement in date order (stable: a day keeps the bank's order).
    QList<int> order;
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).excluded)
            order.append(i);
    }
    // Stable, so one day's rows keep the bank's order both in matching and in placement.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rows.at(a).yearCode < rows.at(b).yearCode; });

    struct Placed
    {
        int after;     // the book row it follows
        int statement; // index into rows
    };
    QList<Placed> placed;
    QList<int> matchedRow(rows.size(), -1); // statement index -> book row of its duplicate
    for (const int i : order) {
        const StatementRow &row = rows.at(i);
        auto found = held.find(rowKey(row.yearCode, row.in, row.out, row.description));
        if (found != held.end() && !found->isEmpty()) {
            // A match uses up its book row: two identical statement rows match two identical book
            // rows, and a third is imported.
            matchedRow[i] = found->takeFirst();
            ++result.skipped;
            continue;
        }
        // Pairing with INT_MAX puts every book row of the same date before the bound. Example: for
        // 20240403 the bound is index 2, so the row follows lastRowUpTo[1], row 5; a date before
        // every book row gives 0, the top.
        const auto upper = std::upper_bound(codes.cbegin(), codes.cend(), std::pair<int, int>{row.yearCode, INT_MAX});
        const int at = upper == codes.cbegin() ? 0 : lastRowUpTo.at(int(upper - codes.cbegin()) - 1);
        placed.append({std::max(at, earliest), i});
        ++result.imported;
    }

    // The new rows' cells; the date column is shown in the book's calendar.
    // Row 0 stands for the titles and the last row for the total row, which
    // the date display leaves alone.
    LedgerTable fresh(table.columnCount(), int(placed.size()) + 2);
    for (int k = 1; k <= placed.size(); ++k) {
        const StatementRow &row = rows.at(placed.at(k - 1).statement);
        const QString code = QString::number(row.yearCode);
        // The code 20240401 is written as "2024.04.01" before showDateColumn converts it.
        fresh.setCell(dateCol, k, code.left(4) + u'.' + code.mid(4, 2) + u'.' + code.mid(6, 2));
        fresh.setCell(codeCol, k, code);
        if (descCol >= 0)
            fresh.setCell(descCol, k, row.description);
        // Amounts are formatted with the book's receipt and payment decimals and separators; zero
        // amounts leave the cell empty.
        if (!row.in.isZero())
            fresh.setCell(inCol, k, row.in.format(input.formats.receipts.decimals, input.formats.receipts.separators));
        if (!row.out.isZero())
            fresh.setCell(outCol, k, row.out.format(input.formats.payments.decimals, input.formats.payments.separators));
    }
    showDateColumn(fresh, columns, input.modes, input.era);

    // Merge: the book's rows in their order, each new row after its row.
    QList<int> byPlace(placed.size());
    for (int k = 0; k < placed.size(); ++k)
        byPlace[k] = k;
    // Stable, so new rows that follow the same book row keep their date order.
    std::stable_sort(byPlace.begin(), byPlace.end(),
                     [&](int a, int b) { return placed.at(a).after < placed.at(b).after; });
    QList<QStringList> merged;
    merged.reserve(totalRow - 1 + placed.size());
    // Map old book rows and statement indices to their rows in the merged table; merged entry j
    // becomes row j + 1.
    QList<int> newIndexOfBookRow(totalRow, -1);
    QList<int> newIndexOfStatement(rows.size(), -1);
    qsizetype next = 0;
    auto emitPlacedAfter = [&](int bookRow) {
        while (next < byPlace.size() && placed.at(byPlace.at(next)).after == bookRow) {
            const int k = byPlace.at(next);
            newIndexOfStatement[placed.at(k).statement] = int(merged.size()) + 1;
            merged.append(fresh.row(k + 1));
            ++next;
        }
    };
    // Rows placed after row 0 come before the book's first row.
    emitPlacedAfter(0);
    for (int r = 1; r < totalRow; ++r) {
        newIndexOfBookRow[r] = int(merged.size()) + 1;
        merged.append(table.row(r));
        emitPlacedAfter(r);
    }
    merged.append(table.row(totalRow));
    table.replaceRowsFrom(1, merged);
    // Column 0 is renumbered 1, 2, …; the total row is left as it is.
    for (int r = 1; r < table.rowCount() - 1; ++r)
        table.setCell(0, r, QString::number(r));

    // The balance is compared after the statement's last row that gives one.
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        const StatementRow &row = rows.at(*it);
        if (!row.balance)
            continue;
        result.statementBalance = *row.balance;
        result.balanceRow = matchedRow.at(*it) >= 0 ? newIndexOfBookRow.at(matchedRow.at(*it))
                                                    : newIndexOfStatement.at(*it);
        break;
    }
    return result;
}

// Records the book's balance cell at balanceRow as it stands when called; nothing is checked when
// no row or balance column is known. Comparing the two amounts is the caller's.
void checkStatementBalance(StatementImportResult &result, const LedgerTable &table, const ColumnMap &columns)
{
    if (result.balanceRow < 1 || columns.wzk() < 0)
        return;
    result.balanceChecked = true;
    result.bookBalance = Amount::fromCellText(table.cell(columns.wzk(), result.balanceRow));
}

// The file holds "account<TAB>mapping" lines; the first line for the account is used. A missing
// file, text that does not read as CP932 or a mapping text that fails all give nothing.
std::optional<StatementMapping> rememberedStatementMapping(const QString &bankBox, const QString &account)
{
    const std::optional<TextLines> file = readCp932Lines(QDir(bankBox).filePath(kStatementColumnsFileName));
    if (!file || !file->encodingOk)
        return std::nullopt;
    for (const QString &line : file->lines) {
        const qsizetype tab = line.indexOf(u'\t');
        if (tab > 0 && line.left(tab) == account)
            return StatementMapping::fromText(line.mid(tab + 1), nullptr);
    }
    return std::nullopt;
}

// Other accounts' lines are kept, this account's old lines and empty lines dropped, and its new
// mapping appended at the end; a missing file is created.
std::optional<QString> rememberStatementMapping(const QString &bankBox, const QString &account,
                                                const StatementMapping &mapping)
{
    const QString path = QDir(bankBox).filePath(kStatementColumnsFileName);
    QStringList lines;
    if (const std::optional<TextLines> file = readCp932Lines(path); file && file->encodingOk) {
        for (const QString &line : file->lines) {
            if (!line.isEmpty() && line.section(u'\t', 0, 0) != account)
                lines.append(line);
        }
    }
    lines.append(account + u'\t' + mapping.toText());
    // The writer's own detail is preferred; an empty detail falls back to a message naming the
    // path.
    if (const std::optional<FileError> error = writeCp932Lines(path, lines))
        return error->detail.isEmpty() ? QStringLiteral("%1 に書き込めません。").arg(path) : error->detail;
    return std::nullopt;
}

// Both balances are formatted without decimals; \r breaks the lines, as in the program's other
// messages.
QString statementBalanceMessage(const StatementImportResult &result)
{
    return QStringLiteral("残高が明細と合いません。\r出納帳の残高：%1\r明細の残高：%2")
        .arg(result.bookBalance.format(0, true), result.statementBalance.format(0, true));
}

// The counts of imported rows and of rows skipped as already in the book.
QString statementImportedMessage(const StatementImportResult &result)
{
    return QStringLiteral("imported %1, skipped %2").arg(result.imported).arg(result.skipped);
}

} // namespace cashbook
