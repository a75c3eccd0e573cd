/*
 * Builds a month-by-account table of receipts and payments over a period of at most a year.
 * buildAccountMatrix sums each dated row's receipt and payment into its account's month column. It
 * lays out receipt rows, a receipts total, payment rows, a payments total and a difference row,
 * then recalculateMatrix fills every total. recalculateMatrixTexts rebuilds a matrix from edited
 * text rows and finds the totals by their "(A)" and "(B)" title prefixes. Those prefixes must
 * therefore survive any change to the titles buildAccountMatrix writes. The other functions check
 * and default the period, convert dates between text and QDate, and make titles, TSV lines and a
 * printable list.
 */
#include "analysis/AccountMatrix.h"

#include "analysis/ViewColumns.h"

#include <QHash>

namespace cashbook {

namespace {

// Year codes are "yyyymmdd"; anything else is no date.
QDate yearCodeDate(const QString &code)
{
    // Only the length and digits are checked here. A code such as "20240230" still yields an
    // invalid QDate, which callers test with isValid.
    if (code.size() != 8 || !isAsciiNumber(code))
        return {};
    return QDate(code.left(4).toInt(), code.mid(4, 2).toInt(), code.right(2).toInt());
}

// Columns 1–6 and 8–13 for the months from the period's start.
int monthColumn(const QDate &start, const QDate &date)
{
    // Only months are compared, which relies on the period being at most a year. Offsets 0–5 map
    // to columns 1–6 and 6–11 to 8–13, skipping the first-half total. For a start in April,
    // January gives (1 − 4 + 12) % 12 = 9, so column 11.
    const int offset = (date.month() - start.month() + 12) % 12;
    return offset < 6 ? 1 + offset : 2 + offset;
}

QString trimmedLeft(const QString &title, int count)
{
    return title.trimmed().left(count);
}

// cells holds column c at index c − 1. The half totals come only from the month columns, so any
// old total values in cells do not count twice.
void totalRow(QList<Amount> &cells)
{
    Amount first, second;
    for (int c = 1; c <= 6; ++c)
        first += cells[c - 1];
    for (int c = 8; c <= 13; ++c)
        second += cells[c - 1];
    cells[kFirstHalfTotalColumn - 1] = first;
    cells[kSecondHalfTotalColumn - 1] = second;
    cells[kMatrixTotalColumn - 1] = first + second;
}

// One zero amount for each column after the title.
QList<Amount> zeros()
{
    return QList<Amount>(kMatrixTotalColumn, Amount());
}

} // namespace

// A start of 2024-03-01 gives 2025-03-01 less a day, so 2025-02-28.
std::optional<MatrixPeriod> defaultMatrixPeriod(const QString &firstRowYearCode)
{
    const QDate start = yearCodeDate(firstRowYearCode);
    if (!start.isValid())
        return std::nullopt;
    // One year less a day whatever the leap days between: a start in a leap
    // year after February must not reach into the next year's same month.
    return MatrixPeriod{start, start.addYears(1).addDays(-1)};
}

// Checks run in this order and the first failure's message is returned. The length bound is the
// same one defaultMatrixPeriod uses, so a default period always passes.
std::optional<QString> matrixPeriodRefusal(const MatrixPeriod &period)
{
    if (!period.from.isValid())
        return kMatrixStartDateMessage;
    if (!period.to.isValid())
        return kMatrixEndDateMessage;
    if (period.to < period.from)
        return kMatrixPeriodReversedMessage;
    if (period.to > period.from.addYears(1).addDays(-1))
        return kMatrixPeriodTooLongMessage;
    return std::nullopt;
}

// Western dates come out as "yyyy.mm.dd". In era form a date on or after jpToday, with a new era
// name other than Heisei, counts from jpSeireki; every other date counts from the Heisei base. The
// year is then given as two digits. eraName, when not null, receives the era chosen.
QString matrixDateText(const QDate &date, const MatrixDateForm &form, QString *eraName)
{
    if (!date.isValid())
        return QString();
    const QString monthDay = QStringLiteral(".%1.%2").arg(twoDigits(date.month()), twoDigits(date.day()));
    if (!form.era)
        return QString::number(date.year()) + monthDay;
    const int code = date.year() * 10000 + date.month() * 100 + date.day();
    const bool newEra = code >= form.eras.jpToday && form.eras.jpNengou != kHeiseiName;
    if (eraName)
        *eraName = newEra ? form.eras.jpNengou : kHeiseiName;
    const int base = newEra ? form.eras.jpSeireki : kHeiseiBase;
    return twoDigits(date.year() - base) + monthDay;
}

// The inverse of matrixDateText: "yy.mm.dd" in era form, with the base picked by eraName, or
// "yyyy.mm.dd" in western form. Anything else, or an impossible month or day, gives an invalid
// QDate.
QDate matrixBoxDate(const QString &text, const MatrixDateForm &form, const QString &eraName)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 3)
        return {};
    for (const QString &p : parts)
        if (!isAsciiNumber(p))
            return {};
    int year = parts[0].toInt();
    if (form.era) {
        if (parts[0].size() > 2)
            return {};
        year += eraName == kHeiseiName ? kHeiseiBase : form.eras.jpSeireki;
    } else if (parts[0].size() != 4) {
        return {};
    }
    return QDate(year, parts[1].toInt(), parts[2].toInt());
}

// Text with a dot is returned unchanged. Otherwise the accepted lengths are 6, 4, 2 or 1 digits,
// plus 8 digits in western form, which just gain dots. The day is always the last two digits and
// only it is range-checked. For example, "0415" becomes today's year, ".04.15", and "5" takes year
// and month from today.
MatrixDateEntry completeMatrixDate(const QString &typed, const MatrixDateForm &form, const QDate &today)
{
    const QString text = typed.trimmed();
    if (text.contains(u'.'))
        return {text, {}};
    if (!isAsciiNumber(text) || (text.size() != 6 && text.size() != 4 && text.size() > 2)) {
        if (!form.era && text.size() == 8 && isAsciiNumber(text))
            return {text.left(4) + u'.' + text.mid(4, 2) + u'.' + text.right(2), {}};
        return {text, QStringLiteral("年月日文字数は６文字，４文字，２文字，１文字のどれかとして下さい。")};
    }
    const int day = text.right(2).toInt();
    if (day < 1 || day > 31)
        return {text, QStringLiteral("年月日の日が範囲外となっています。")};
    QString year;
    QString month;
    if (text.size() == 6) {
        year = text.left(2);
        month = text.mid(2, 2);
        // Six digits in western form take a two-digit year in the 2000s: "240415" gives
        // "2024.04.15".
        if (!form.era)
            year = QString::number(2000 + year.toInt());
    } else {
        // Today's date in the same form supplies the year, and for one or two digits the month
        // too.
        const QString current = matrixDateText(today, form);
        year = current.section(u'.', 0, 0);
        month = text.size() == 4 ? text.left(2) : current.section(u'.', 1, 1);
    }
    return {year + u'.' + month + u'.' + twoDigits(day), {}};
}

// Title column, then twelve months from the start month, wrapping past December. The first-half
// total comes after the sixth month, then the second-half total and the grand total. A start in
// April gives 4月 to 9月, 前期計, 10月 to 3月. An invalid start begins at January.
QStringList matrixColumnTitles(const QDate &start)
{
    QStringList titles{QString()};
    const int first = start.isValid() ? start.month() : 1;
    for (int i = 0; i < 12; ++i) {
        titles.append(QString::number((first - 1 + i) % 12 + 1) + QStringLiteral("月"));
        if (i == 5)
            titles.append(QStringLiteral("前期計"));
    }
    titles.append(QStringLiteral("後期計"));
    titles.append(QStringLiteral("合計"));
    return titles;
}

// Index of the first receipts total row, or −1 if there is none.
int AccountMatrix::receiptsTotalRow() const
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].kind == MatrixRowKind::ReceiptsTotal)
            return i;
    return -1;
}

int AccountMatrix::paymentsTotalRow() const
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].kind == MatrixRowKind::PaymentsTotal)
            return i;
    return -1;
}

// Each row as its title followed by every cell formatted with the matrix's decimals.
QList<QStringList> AccountMatrix::texts() const
{
    QList<QStringList> out;
    out.reserve(rows.size());
    for (const MatrixRow &r : rows) {
        QStringList line{r.title};
        for (const Amount &a : r.cells)
            line.append(a.format(decimals, true));
        out.append(line);
    }
    return out;
}

MatrixBuild buildAccountMatrix(const MatrixInput &input)
{
    MatrixBuild out;
    AccountMatrix &m = out.matrix;
    m.decimals = input.decimals;
    m.titles = matrixColumnTitles(input.period.from);

    // Accounts of the same name would share their rows in the window.
    QHash<QString, int> firstByName;
    for (int i = 0; i < input.accounts.size(); ++i) {
        const AccountEntry &a = input.accounts[i];
        if (a.name.isEmpty())
            continue;
        if (firstByName.contains(a.name)) {
            out.messages.append(QStringLiteral("[") + a.code + u' ' + a.name
                                + QStringLiteral("]　科目名が重複しているため、計算異常となることがあります。\r"
                                                 "科目リストを正しく修正してください。"));
            continue;
        }
        firstByName.insert(a.name, i);
    }

    const ViewColumns c(input.columns);
    // Each account's sums, found by code and name together.
    QHash<QString, int> accountIndex;
    for (int i = 0; i < input.accounts.size(); ++i) {
        const AccountEntry &a = input.accounts[i];
        if (!a.name.isEmpty())
            accountIndex.insert(a.code + QChar(0x1f) + a.name, i);
    }
    const qsizetype n = input.accounts.size();
    QList<QList<Amount>> receipts(n), payments(n);
    QList<bool> hasReceipts(n, false), hasPayments(n, false);
    // With a wkc column above 0, rows match accounts by code and name; otherwise by name alone.
    const bool withCodes = c.wkc() > 0;
    for (int r = 0; r < input.rows.size(); ++r) {
        const QStringList &row = input.rows[r];
        // Rows with an empty wmd cell are not entries and are passed over.
        if (row.value(c.wmd()).isEmpty())
            continue;
        const QDate date = yearCodeDate(row.value(c.wym()));
        if (!date.isValid()) {
            // The message counts rows from 1, and the row adds nothing.
            out.messages.append(QString::number(r + 1) + QStringLiteral("行目の西暦符号が間違っています。"));
            continue;
        }
        if (date < input.period.from || date > input.period.to)
            continue;
        const QString name = row.value(c.wkm());
        if (name.isEmpty())
            continue;
        const QString code = withCodes ? row.value(c.wkc()) : QString();
        int account = -1;
        if (withCodes) {
            account = accountIndex.value(code + QChar(0x1f) + name, -1);
        } else {
            account = firstByName.value(name, -1);
        }
        if (account < 0)
            continue;
        const int col = monthColumn(input.period.from, date) - 1;
        const QString receiptText = row.value(c.wnk()).trimmed();
        const QString paymentText = row.value(c.wsk()).trimmed();
        if (!receiptText.isEmpty()) {
            // Amount lists are made only on an account's first non-empty value. Receipt and
            // payment rows therefore appear only for accounts that have at least one.
            if (!hasReceipts[account]) {
                receipts[account] = zeros();
                hasReceipts[account] = true;
            }
            receipts[account][col] += Amount::fromCellText(receiptText);
        }
        if (!paymentText.isEmpty()) {
            if (!hasPayments[account]) {
                payments[account] = zeros();
                hasPayments[account] = true;
            }
            payments[account][col] += Amount::fromCellText(paymentText);
        }
    }

    // Rows follow the order of the account list, not the order of the data.
    for (int i = 0; i < n; ++i)
        if (hasReceipts[i])
            m.rows.append({input.accounts[i].name, MatrixRowKind::Receipts, receipts[i]});
    // The "(A)" prefix is how recalculateMatrixTexts and printableMatrix find this row later; at
    // most four characters of the title follow it.
    m.rows.append({QStringLiteral("(A)") + trimmedLeft(input.receiptsTitle, 4) + QStringLiteral("計"),
                   MatrixRowKind::ReceiptsTotal, zeros()});
    for (int i = 0; i < n; ++i)
        if (hasPayments[i])
            m.rows.append({input.accounts[i].name, MatrixRowKind::Payments, payments[i]});
    m.rows.append({QStringLiteral("(B)") + trimmedLeft(input.paymentsTitle, 4) + QStringLiteral("計"),
                   MatrixRowKind::PaymentsTotal, zeros()});
    // The difference row must be last: recalculateMatrix and recalculateMatrixTexts look for it
    // only there.
    m.rows.append({kMatrixDifferenceTitle, MatrixRowKind::Difference, zeros()});
    recalculateMatrix(m);
    return out;
}

// Rows are walked in order. Each ordinary row gets its half and grand totals and adds into running
// sums. A total row takes the sums since the previous total, is kept as A or B, and starts the
// sums again. A side with no total row stays zero in the difference.
void recalculateMatrix(AccountMatrix &m)
{
    QList<Amount> sums = zeros();
    QList<Amount> totalA = zeros(), totalB = zeros();
    for (int i = 0; i < m.rows.size(); ++i) {
        MatrixRow &row = m.rows[i];
        // Rows from text may be short, so each is padded to every column first.
        row.cells.resize(kMatrixTotalColumn);
        if (row.kind == MatrixRowKind::Difference)
            continue;
        if (row.kind == MatrixRowKind::ReceiptsTotal || row.kind == MatrixRowKind::PaymentsTotal) {
            for (int c = 0; c < kMatrixTotalColumn; ++c)
                row.cells[c] = sums[c];
            totalRow(row.cells);
            (row.kind == MatrixRowKind::ReceiptsTotal ? totalA : totalB) = row.cells;
            sums = zeros();
            continue;
        }
        totalRow(row.cells);
        for (int c = 0; c < kMatrixTotalColumn; ++c)
            sums[c] += row.cells[c];
    }
    // Only a last row of the Difference kind receives A − B, column by column.
    if (!m.rows.isEmpty() && m.rows.last().kind == MatrixRowKind::Difference) {
        QList<Amount> &d = m.rows.last().cells;
        for (int c = 0; c < kMatrixTotalColumn; ++c)
            d[c] = totalA[c] - totalB[c];
    }
}

// True for any title with a Latin A or B anywhere, which covers the "(A)" and "(B)" total titles.
bool matrixRowLocked(const QString &title)
{
    return title.contains(u'A') || title.contains(u'B');
}

void recalculateMatrixTexts(QList<QStringList> &rows, int decimals)
{
    AccountMatrix m;
    m.decimals = decimals;
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList &line = rows[i];
        MatrixRow r;
        r.title = line.value(0);
        // The difference title is excluded by name before the "(A)" test. It counts as the
        // difference only as the last row; any other row is an ordinary account row.
        if (r.title.startsWith(QLatin1String("(A)")) && r.title != kMatrixDifferenceTitle)
            r.kind = MatrixRowKind::ReceiptsTotal;
        else if (r.title.startsWith(QLatin1String("(B)")))
            r.kind = MatrixRowKind::PaymentsTotal;
        else if (i == rows.size() - 1 && r.title == kMatrixDifferenceTitle)
            r.kind = MatrixRowKind::Difference;
        r.cells = zeros();
        for (int c = 1; c <= kMatrixTotalColumn; ++c)
            r.cells[c - 1] = Amount::fromCellText(line.value(c));
        m.rows.append(r);
    }
    recalculateMatrix(m);
    // The rows are replaced by the recalculated texts, titles kept, amounts reformatted with
    // decimals.
    rows = m.texts();
}

QStringList matrixTsvLines(const AccountMatrix &matrix)
{
    // A tab-joined line of column titles, then one line per matrix row.
    QStringList lines{matrix.titles.join(u'\t')};
    for (const QStringList &row : matrix.texts())
        lines.append(row.join(u'\t'));
    return lines;
}

PrintableList printableMatrix(const QStringList &titles, const QList<QStringList> &rows)
{
    PrintableList out;
    out.kind = ListPrintKind::Matrix;
    out.columnTitles = titles;
    // Every column is right-aligned except the title column.
    out.rightAligned = QList<bool>(titles.size(), true);
    if (!out.rightAligned.isEmpty())
        out.rightAligned[0] = false;
    out.rows = rows;
    for (int i = 0; i < rows.size(); ++i) {
        const QString title = rows[i].value(0);
        // Both total rows are shaded, found by prefix as in recalculateMatrixTexts; the difference
        // title is left out.
        if ((title.startsWith(QLatin1String("(A)")) || title.startsWith(QLatin1String("(B)")))
            && title != kMatrixDifferenceTitle)
            out.shadedRows.append(i);
    }
    out.shadedColumns = {kFirstHalfTotalColumn, kSecondHalfTotalColumn};
    return out;
}

} // namespace cashbook
