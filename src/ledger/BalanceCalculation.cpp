#include "ledger/BalanceCalculation.h"

#include "settings/FlagStrings.h"

#include "ledger/LedgerTable.h"
#include "ledger/RowKinds.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace cashbook {

QString missingPeriodTotalMessage(int rowNumber)
{
    return QString::number(rowNumber) + QStringLiteral("行目に「月次計」がありません。") + QLatin1Char('\r')
        + QStringLiteral("【更新．．．月の合計・累計】を行って下さい。");
}

QString calculationFailedMessage(int row)
{
    return QString::number(row) + QStringLiteral(" 行目が異常です。計算を中止しました。");
}

BalanceFormats BalanceFormats::forPageList(const QString &pageList)
{
    const QString &flags = pageList.size() >= kNewLedgerPageList.size() ? pageList : kNewLedgerPageList;
    const int decimals = PageFlags(flags).isOn(PageFlag::Decimals) ? 2 : 0;
    BalanceFormats f;
    f.receipts.decimals = f.payments.decimals = f.balance.decimals = decimals;
    return f;
}

namespace {

// Sums past 2,000,000,000 are accepted but warned about (stored ×10000).
constexpr qint64 kWarnAboveRaw = Q_INT64_C(20000000000000);
constexpr qint64 kPow10[] = {1, 10, 100, 1000, 10000};

enum class Kind : quint8 { Ordinary, SK, KSK, SSK, TKR, TGK, TRK, NGK };

struct MarkInfo
{
    Kind kind = Kind::Ordinary;
    bool carryForward = false; // "KR" from the second character: NKR, TKR, HKR and their sorted forms
    bool threeLong = false;    // codes of three characters are special rows; link marks and SK are not
};

MarkInfo markInfo(const QString &cell)
{
    MarkInfo m;
    if (cell.isEmpty())
        return m;
    const QStringView t = QStringView(cell).trimmed();
    m.threeLong = t.size() == 3;
    const RowMark mark = readRowMark(t);
    m.carryForward = mark.carryForward;
    // A view's copy of a carry-forward row is added like an entry.
    switch (mark.viewCopy ? RowKind::Entry : mark.kind) {
    case RowKind::Subtotal: m.kind = Kind::SK; break;
    case RowKind::MonthCarry: m.kind = Kind::TKR; break;
    case RowKind::PeriodTotal: m.kind = Kind::TGK; break;
    case RowKind::PeriodCumulative: m.kind = Kind::TRK; break;
    case RowKind::GrandTotal: m.kind = Kind::NGK; break;
    case RowKind::AccountSubtotal: m.kind = Kind::KSK; break;
    case RowKind::SubAccountSubtotal: m.kind = Kind::SSK; break;
    case RowKind::Entry:
    case RowKind::YearCarry:
    case RowKind::DayCarry: break;
    }
    return m;
}

bool isBlank(QStringView s)
{
    for (QChar c : s)
        if (!c.isSpace())
            return false;
    return true;
}

// An amount in a column's format, built without allocating so that an
// unchanged cell costs only a comparison.
class NumberText final
{
public:
    NumberText(Amount value, const AmountCellFormat &f)
    {
        const int decimals = qBound(0, f.decimals, Amount::kMaxDecimals);
        const qint64 raw = value.rounded(decimals).raw();
        if (raw == 0 && !f.showZero)
            return;
        const bool negative = raw < 0;
        const quint64 mag = negative ? quint64(0) - quint64(raw) : quint64(raw);
        quint64 whole = mag / quint64(Amount::kScale);
        quint64 frac = (mag % quint64(Amount::kScale)) / quint64(kPow10[Amount::kMaxDecimals - decimals]);
        char16_t rev[48];
        int n = 0;
        for (int i = 0; i < decimals; ++i) {
            rev[n++] = char16_t(u'0' + frac % 10);
            frac /= 10;
        }
        if (decimals > 0)
            rev[n++] = u'.';
        int digits = 0;
        do {
            if (f.separators && digits > 0 && digits % 3 == 0)
                rev[n++] = u',';
            rev[n++] = char16_t(u'0' + whole % 10);
            whole /= 10;
            ++digits;
        } while (whole != 0);
        if (negative)
            rev[n++] = u'-';
        for (int i = 0; i < n; ++i)
            m_text[i] = rev[n - 1 - i];
        m_size = n;
    }
    QStringView view() const { return QStringView(m_text, m_size); }

private:
    char16_t m_text[48];
    int m_size = 0;
};

void writeAmount(LedgerTable &table, int col, int row, Amount value, const AmountCellFormat &f)
{
    const NumberText text(value, f);
    if (table.cell(col, row) != text.view())
        table.setCell(col, row, text.view().toString());
}

// Raised by the walk when a row cannot be calculated; carries the row number.
struct RowFailure
{
    int row;
};

inline Amount plus(Amount a, Amount b, int row)
{
    qint64 r;
    if (__builtin_add_overflow(a.raw(), b.raw(), &r)) [[unlikely]]
        throw RowFailure{row};
    return Amount::fromRaw(r);
}

inline Amount minus(Amount a, Amount b, int row)
{
    qint64 r;
    if (__builtin_sub_overflow(a.raw(), b.raw(), &r)) [[unlikely]]
        throw RowFailure{row};
    return Amount::fromRaw(r);
}

// Cell reading of the common form ("-1,234.56", digits, separators and a
// point in ASCII) without the general parser; anything else goes to
// Amount::parse, which also settles what this one refuses.
std::optional<Amount> parseAmount(const QString &text)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && p[i] == u'-') {
        negative = true;
        ++i;
    }
    quint64 whole = 0;
    int wholeDigits = 0, fracDigits = 0;
    qint64 frac = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= u'0' && c <= u'9') {
            if (point) {
                if (++fracDigits > Amount::kMaxDecimals)
                    return Amount::parse(text);
                frac = frac * 10 + (c - u'0');
            } else {
                if (++wholeDigits > 14)
                    return Amount::parse(text);
                whole = whole * 10 + (c - u'0');
            }
        } else if (c == u',' && !point) {
            continue;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return Amount::parse(text);
        }
    }
    if (wholeDigits + fracDigits == 0)
        return Amount::parse(text);
    for (int d = fracDigits; d < Amount::kMaxDecimals; ++d)
        frac *= 10;
    const qint64 raw = qint64(whole) * Amount::kScale + frac;
    return Amount::fromRaw(negative ? -raw : raw);
}

inline Amount cellAmount(const QString &text)
{
    if (text.isEmpty())
        return Amount();
    return parseAmount(text).value_or(Amount());
}

enum class BalanceCell : quint8 { Keep, Write, Clear };

// One row of the walk as it will be after the run.
struct WorkRow
{
    int src = -1; // row of the table it comes from; -1 for a subtotal row made by this run
    MarkInfo mark;
    Amount in, out; // receipts and payments the row holds
    bool writeIn = false, writeOut = false;
    Amount bal;
    BalanceCell balCell = BalanceCell::Keep;
    bool hasBal = false; // a balance is shown (what the special rows "meet")
};

struct Columns
{
    int wno, wkm, skc, skm, wtn, wnk, wsk, wzk, wmk;
};

class Calculator final
{
public:
    Calculator(LedgerTable &table, const Columns &c, const BalanceFormats &fmt, const QString &pageList,
               const QString &comList, const CalculationOptions &opt, CalculationState &state)
        : m_table(table), m_c(c), m_fmt(fmt), m_opt(opt), m_state(state)
    {
        const QString &page = pageList.size() >= kNewLedgerPageList.size() ? pageList : kNewLedgerPageList;
        const PageFlags pageFlags(page);
        m_closing = pageFlags.at(PageFlag::Closing);
        m_autoCarry = pageFlags.at(PageFlag::NoAutoCarryForward);
        m_dataKind = pageFlags.at(PageFlag::DataKind);
        const ComFlags comFlags(comList);
        m_keepBalAllSummary = comFlags.isOn(ComFlag::AllAccountSummaryBalance);
        m_keepBalAccountSummary = comFlags.isOn(ComFlag::AccountSummaryBalance);
        m_row1OutOfPeriodTotal = comFlags.isOn(ComFlag::Row1OutOfPeriodTotal);
    }

    void compute();
    void apply(CalculationResult &result);

    QStringList messages;
    bool usesPeriodTotals = false;
    Amount balance;
    Amount sumIn, sumOut;

private:
    const QString &cell(int col, const WorkRow &w) const
    {
        static const QString empty;
        return w.src < 0 ? empty : m_table.cell(col, w.src);
    }
    void buildRows();
    void buildSubtotalRows(int first, int end);
    void walk();
    Amount readAmount(int col, const AmountCellFormat &f, const WorkRow &w, bool &rewrite, int row) const;
    void readAmounts(WorkRow &w, int i);
    void entryRow(WorkRow &w, int i);
    void subtotalRow(WorkRow &w);
    void periodTotalRow(WorkRow &w);
    void cumulativeRow(WorkRow &w, int i);
    void carryForwardRow(WorkRow &w, int i);
    void firstRowCarryForward(WorkRow &w);
    void afterRow(const WorkRow &w, int i);
    bool shows(const WorkRow &w) const { return w.hasBal && !m_hideAll; }

    LedgerTable &m_table;
    const Columns m_c;
    const BalanceFormats m_fmt;
    const CalculationOptions m_opt;
    CalculationState &m_state;
    QChar m_closing, m_autoCarry, m_dataKind;
    bool m_keepBalAllSummary = false, m_keepBalAccountSummary = false, m_row1OutOfPeriodTotal = false;

    bool m_accountMode = false;
    bool m_hideAll = false;     // no balance is shown
    bool m_openingZero = false; // summaries: row 1 carries no opening balance
    int m_totalRow = -1;        // the NGK row in the table
    int m_rangeEnd = 0;         // last table row the walk covers
    std::vector<WorkRow> m_rows; // index = grid row after the run; [0] unused

    // Running sums of the walk.
    Amount m_subIn, m_subOut; // account group (KSK)
    Amount m_ssIn, m_ssOut;   // sub-account group (SSK)
    // Subtotal (SK): since the last SK, TGK or TRK row.
    Amount m_skIn, m_skOut;
    std::optional<Amount> m_skLast;
    // Period total (TGK): since the last TGK or TRK row.
    Amount m_tgIn, m_tgOut;
    std::optional<Amount> m_tgLast;
    // Cumulative (TRK): the last TRK row's values plus the TGK rows since.
    Amount m_trBaseIn, m_trBaseOut, m_trTgIn, m_trTgOut, m_trTgBal;
    bool m_noTrkYet = true;
    Amount m_row1In, m_row1Out;
    // Carry-forward without period totals: since the last TKR row, that row included.
    Amount m_kIn, m_kOut;
    std::optional<Amount> m_kLast;
    // Carry-forward with period totals.
    std::vector<Amount> m_trkPrefixIn, m_trkPrefixOut; // TRK amounts of rows 1..i
    int m_lastTgk = 0, m_firstTkrAfterTgk = -1;
    int m_lastUnclosed = -1, m_firstTkrAfterUnclosed = -1; // a row with a balance but no period total after it
};

void Calculator::compute()
{
    m_accountMode = m_opt.subtotals != SubtotalMode::None;

    const LedgerView v = m_opt.view;
    bool hide = m_dataKind > QLatin1Char('0') || v == LedgerView::AccountSort || v == LedgerView::AccountSummary
        || v == LedgerView::DescriptionSummary || v == LedgerView::ClientSummary
        || v == LedgerView::AllAccountSummary;
    if ((v == LedgerView::AccountSummary || m_dataKind == QLatin1Char('1')) && m_keepBalAccountSummary)
        hide = false;
    if ((v == LedgerView::AllAccountSummary || m_dataKind == QLatin1Char('2')) && m_keepBalAllSummary)
        hide = false;
    m_hideAll = hide || m_accountMode;
    m_openingZero = v == LedgerView::AccountSummary || v == LedgerView::DescriptionSummary
        || v == LedgerView::ClientSummary || v == LedgerView::DateSummary;

    buildRows();
    // Decided before the walk so that every carry-forward row of a run is
    // calculated the same way, whichever comes first.
    usesPeriodTotals = m_state.usesPeriodTotals;
    if (m_closing > QLatin1Char('0')) {
        for (std::size_t i = 1; i < m_rows.size() && !usesPeriodTotals; ++i)
            usesPeriodTotals = m_rows[i].mark.kind == Kind::TGK;
    }
    walk();
}

// The walk covers the rows above the grand total row (all rows without one).
void Calculator::buildRows()
{
    const int last = m_table.rowCount() - 1;
    m_rows.clear();
    m_rows.reserve(std::size_t(last) + 1);
    m_rows.emplace_back();
    m_rangeEnd = last;
    for (int r = 1; r <= last; ++r) {
        WorkRow w;
        w.src = r;
        w.mark = markInfo(m_table.cell(m_c.wmk, r));
        if (w.mark.kind == Kind::NGK) {
            m_totalRow = r;
            m_rangeEnd = r - 1;
            break;
        }
        if (!m_accountMode)
            m_rows.push_back(w);
    }
    if (m_accountMode)
        buildSubtotalRows(1, m_rangeEnd);
}

// The account-sorted mode: subtotal rows of an earlier run are dropped and
// made again after every group, so that a second run finds what it makes.
void Calculator::buildSubtotalRows(int first, int end)
{
    const bool bySub = m_opt.subtotals == SubtotalMode::SubAccount;
    auto text = [&](int col, int r) -> QString { return col >= 0 && r >= 0 ? m_table.cell(col, r) : QString(); };
    auto addSubtotal = [&](Kind k) {
        WorkRow w;
        w.mark.kind = k;
        w.mark.threeLong = true;
        m_rows.push_back(w);
    };

    bool started = false;
    QString prevAccount, prevSubCode, prevSubName;
    // Groups close before the first row of the next group and before the total
    // row (or the end), which has no account.
    auto groupChange = [&](int r) {
        const QString account = text(m_c.wkm, r);
        const QString subCode = bySub ? text(m_c.skc, r) : QString();
        const QString subName = bySub ? text(m_c.skm, r) : QString();
        if (!started) {
            started = r >= 0;
        } else {
            const bool accountChanged = account != prevAccount;
            const bool subChanged = bySub && (subCode != prevSubCode || subName != prevSubName);
            if (accountChanged || subChanged) {
                // A sub-account group closes with 細計; an account's rows
                // without a sub-account are a group of their own. Rows without
                // an account belong to none. The row that changes the group
                // opens the next one either way.
                if (bySub && !(prevSubCode.isEmpty() && prevSubName.isEmpty() && prevAccount.isEmpty()))
                    addSubtotal(Kind::SSK);
                if (accountChanged)
                    addSubtotal(Kind::KSK);
            }
        }
        prevAccount = account;
        prevSubCode = subCode;
        prevSubName = subName;
    };

    for (int r = first; r <= end; ++r) {
        const MarkInfo m = markInfo(m_table.cell(m_c.wmk, r));
        if (m.kind == Kind::KSK || m.kind == Kind::SSK)
            continue;
        // Subtotal, period total and cumulative rows belong to no group.
        if (m.kind != Kind::SK && m.kind != Kind::TGK && m.kind != Kind::TRK)
            groupChange(r);
        WorkRow w;
        w.src = r;
        w.mark = m;
        m_rows.push_back(w);
    }
    if (started)
        groupChange(-1);
}

void Calculator::walk()
{
    const std::size_t n = m_rows.size();
    m_trkPrefixIn.assign(n, Amount());
    m_trkPrefixOut.assign(n, Amount());
    for (std::size_t idx = 1; idx < n; ++idx) {
        const int i = int(idx);
        WorkRow &w = m_rows[idx];
        switch (w.mark.kind) {
        case Kind::SK:
            w.in = m_skIn;
            w.out = m_skOut;
            w.bal = m_skLast.value_or(Amount());
            w.hasBal = m_skLast.has_value();
            w.writeIn = w.writeOut = true;
            w.balCell = BalanceCell::Write;
            break;
        case Kind::TGK:
            periodTotalRow(w);
            break;
        case Kind::TRK:
            cumulativeRow(w, i);
            break;
        case Kind::KSK:
        case Kind::SSK:
            subtotalRow(w);
            break;
        case Kind::TKR:
            if (i > 1)
                carryForwardRow(w, i);
            else
                firstRowCarryForward(w);
            entryRow(w, i);
            break;
        case Kind::Ordinary:
        case Kind::NGK:
            entryRow(w, i);
            break;
        }
        afterRow(w, i);
    }
}

Amount Calculator::readAmount(int col, const AmountCellFormat &f, const WorkRow &w, bool &rewrite, int row) const
{
    const QString &text = cell(col, w);
    rewrite = false;
    if (!m_opt.allShow)
        return cellAmount(text);
    const QStringView t = QStringView(text).trimmed();
    if (t.isEmpty() || t == QLatin1StringView("-"))
        return Amount();
    const std::optional<Amount> v = parseAmount(text);
    if (!v)
        throw RowFailure{row};
    rewrite = true;
    // What the cell will show is what is counted.
    return v->rounded(f.decimals);
}

void Calculator::readAmounts(WorkRow &w, int i)
{
    w.in = readAmount(m_c.wnk, m_fmt.receipts, w, w.writeIn, i);
    w.out = readAmount(m_c.wsk, m_fmt.payments, w, w.writeOut, i);
}

// Account and sub-account subtotals: made by the account-sorted mode with the
// group's sums; met in normal mode they count nothing.
void Calculator::subtotalRow(WorkRow &w)
{
    w.balCell = BalanceCell::Clear;
    if (w.src >= 0)
        return;
    if (w.mark.kind == Kind::SSK) {
        w.in = m_ssIn;
        w.out = m_ssOut;
    } else {
        w.in = m_subIn;
        w.out = m_subOut;
        m_subIn = m_subOut = Amount();
    }
    m_ssIn = m_ssOut = Amount();
    w.writeIn = w.writeOut = true;
}

void Calculator::periodTotalRow(WorkRow &w)
{
    w.in = m_tgIn;
    w.out = m_tgOut;
    w.bal = m_tgLast.value_or(Amount());
    w.hasBal = m_tgLast.has_value();
    w.writeIn = w.writeOut = true;
    w.balCell = BalanceCell::Write;
}

void Calculator::cumulativeRow(WorkRow &w, int i)
{
    w.in = plus(m_trBaseIn, m_trTgIn, i);
    w.out = plus(m_trBaseOut, m_trTgOut, i);
    if (m_noTrkYet) {
        w.in = plus(w.in, m_row1In, i);
        w.out = plus(w.out, m_row1Out, i);
    }
    w.bal = m_trTgBal;
    w.hasBal = true;
    w.writeIn = w.writeOut = true;
    w.balCell = BalanceCell::Write;
}

// Previous-month carry-forward below row 1: its amounts are assigned afresh
// from the rows above (while shown automatically, page flag 5 '0').
void Calculator::carryForwardRow(WorkRow &w, int i)
{
    const bool autoAmounts = m_autoCarry == QLatin1Char('0');
    if (!autoAmounts)
        readAmounts(w, i);
    if (usesPeriodTotals) {
        int start = m_lastTgk;
        int end = m_firstTkrAfterTgk;
        if (m_closing > QLatin1Char('0') && !m_state.missingTotalReported && m_lastUnclosed > 1) {
            messages.append(missingPeriodTotalMessage(m_lastUnclosed + 1));
            m_state.missingTotalReported = true;
            start = m_lastUnclosed;
            end = m_firstTkrAfterUnclosed;
        }
        if (end < 0)
            end = i;
        if (autoAmounts) {
            // The cumulative rows between the period total and the first carry-forward.
            w.in = minus(m_trkPrefixIn[std::size_t(end - 1)], m_trkPrefixIn[std::size_t(start)], i);
            w.out = minus(m_trkPrefixOut[std::size_t(end - 1)], m_trkPrefixOut[std::size_t(start)], i);
            w.writeIn = w.writeOut = true;
        }
        w.bal = minus(w.in, w.out, i);
    } else {
        if (autoAmounts) {
            w.in = m_kIn;
            w.out = m_kOut;
            w.writeIn = w.writeOut = true;
        }
        w.bal = m_kLast.value_or(Amount());
    }
    // A carry-forward that shows no balance is not one the rows below can take.
    w.hasBal = !w.bal.isZero() || m_fmt.balance.showZero;
    w.balCell = BalanceCell::Write;
}

// A carry-forward in row 1 holds the opening amounts as typed; with period
// totals its balance follows them, unless the balance itself is the opening
// amount (no receipts typed).
void Calculator::firstRowCarryForward(WorkRow &w)
{
    readAmounts(w, 1);
    if (usesPeriodTotals && !isBlank(cell(m_c.wnk, w))) {
        const Amount d = minus(w.in, w.out, 1);
        if (!d.isZero()) {
            w.bal = d;
            w.hasBal = true;
            w.balCell = BalanceCell::Write;
            return;
        }
    }
    const QString &text = cell(m_c.wzk, w);
    w.bal = m_c.wzk >= 0 ? cellAmount(text) : Amount();
    w.hasBal = m_c.wzk >= 0 && !isBlank(text);
    w.balCell = BalanceCell::Keep;
}

void Calculator::entryRow(WorkRow &w, int i)
{
    const bool tkr = w.mark.kind == Kind::TKR;
    if (!tkr)
        readAmounts(w, i);

    bool opening = false;
    if (i == 1) {
        balance = Amount();
        const bool receiptsEmpty = isBlank(cell(m_c.wnk, w));
        const bool titled = m_c.wkm >= 0 && !isBlank(cell(m_c.wkm, w));
        if (m_dataKind <= QLatin1Char('0') && !titled && receiptsEmpty && !m_openingZero && m_c.wzk >= 0) {
            balance = cellAmount(cell(m_c.wzk, w)).rounded(m_fmt.balance.decimals);
            opening = true;
        }
    }

    Amount countIn = w.in, countOut = w.out;
    if (tkr && (m_autoCarry == QLatin1Char('1') || (m_autoCarry == QLatin1Char('0') && i > 1)))
        countIn = countOut = Amount();

    // Row 1's typed balance is the balance after row 1: it stays as typed, so
    // a second run starts from the same value.
    if (!(opening && !tkr))
        balance = plus(balance, minus(countIn, countOut, i), i);

    if (!tkr) {
        if (opening) {
            w.bal = balance;
            w.hasBal = !isBlank(cell(m_c.wzk, w));
            w.balCell = BalanceCell::Write;
        } else if (w.mark.carryForward || !w.in.isZero() || !w.out.isZero()) {
            w.bal = balance;
            w.hasBal = true;
            w.balCell = BalanceCell::Write;
        } else {
            w.hasBal = false;
            w.balCell = BalanceCell::Clear;
        }
    }

    sumIn = plus(sumIn, countIn, i);
    sumOut = plus(sumOut, countOut, i);
    m_subIn = plus(m_subIn, countIn, i);
    m_subOut = plus(m_subOut, countOut, i);
    m_ssIn = plus(m_ssIn, countIn, i);
    m_ssOut = plus(m_ssOut, countOut, i);
}

// Feeds the row's final values into the sums of the special rows below it.
void Calculator::afterRow(const WorkRow &w, int i)
{
    const Kind k = w.mark.kind;
    const std::size_t idx = std::size_t(i);
    m_trkPrefixIn[idx] = m_trkPrefixIn[idx - 1];
    m_trkPrefixOut[idx] = m_trkPrefixOut[idx - 1];
    if (k == Kind::NGK)
        return;
    const bool subtotal = k == Kind::KSK || k == Kind::SSK;
    const bool shown = shows(w);

    // SK
    if (k == Kind::SK || k == Kind::TGK || k == Kind::TRK) {
        m_skIn = m_skOut = Amount();
        m_skLast.reset();
    } else {
        if (!subtotal && (k != Kind::TKR || i == 1)) {
            m_skIn = plus(m_skIn, w.in, i);
            m_skOut = plus(m_skOut, w.out, i);
        }
        if (shown)
            m_skLast = w.bal;
    }

    // TGK
    if (k == Kind::TGK || k == Kind::TRK) {
        m_tgIn = m_tgOut = Amount();
        m_tgLast.reset();
    } else if (k != Kind::SK) {
        if (!subtotal && (k != Kind::TKR || i == 1) && !(i == 1 && m_row1OutOfPeriodTotal)) {
            m_tgIn = plus(m_tgIn, w.in, i);
            m_tgOut = plus(m_tgOut, w.out, i);
        }
        if (shown)
            m_tgLast = w.bal;
    }

    // TRK
    if (k == Kind::TRK) {
        m_trBaseIn = w.in;
        m_trBaseOut = w.out;
        m_trTgIn = m_trTgOut = m_trTgBal = Amount();
        m_noTrkYet = false;
        m_trkPrefixIn[idx] = plus(m_trkPrefixIn[idx], w.in, i);
        m_trkPrefixOut[idx] = plus(m_trkPrefixOut[idx], w.out, i);
    } else if (k == Kind::TGK) {
        m_trTgIn = plus(m_trTgIn, w.in, i);
        m_trTgOut = plus(m_trTgOut, w.out, i);
        m_trTgBal = plus(m_trTgBal, w.bal, i);
    }
    if (i == 1 && m_row1OutOfPeriodTotal && k != Kind::SK && !subtotal) {
        m_row1In = w.in;
        m_row1Out = w.out;
    }

    // TKR without period totals
    if (k == Kind::TKR) {
        m_kIn = w.in;
        m_kOut = w.out;
        m_kLast.reset();
        if (shown)
            m_kLast = w.bal;
    } else if (k != Kind::SK && k != Kind::TGK && !subtotal) {
        m_kIn = plus(m_kIn, w.in, i);
        m_kOut = plus(m_kOut, w.out, i);
        if (shown)
            m_kLast = w.bal;
    }

    // TKR with period totals
    if (k == Kind::TGK) {
        m_lastTgk = i;
        m_firstTkrAfterTgk = -1;
        m_lastUnclosed = -1;
        m_firstTkrAfterUnclosed = -1;
    } else if (k == Kind::TKR) {
        if (m_firstTkrAfterTgk < 0)
            m_firstTkrAfterTgk = i;
        if (m_firstTkrAfterUnclosed < 0)
            m_firstTkrAfterUnclosed = i;
    } else if (shown && !w.mark.threeLong && i > 1) {
        m_lastUnclosed = i;
        m_firstTkrAfterUnclosed = -1;
    }
}

void Calculator::apply(CalculationResult &result)
{
    LedgerTable &t = m_table;
    const int walked = int(m_rows.size()) - 1;
    t.beginBulkChange();

    // Row positions after the run; the account-sorted mode rebuilds the rows.
    int totalRow = m_totalRow;
    if (m_accountMode) {
        const int tailFirst = m_rangeEnd + 1;
        QList<QStringList> tail;
        for (int r = tailFirst; r < t.rowCount(); ++r)
            tail.append(t.row(r));
        QList<QStringList> body;
        body.reserve(walked);
        for (int i = 1; i <= walked; ++i) {
            const WorkRow &w = m_rows[std::size_t(i)];
            if (w.src >= 0) {
                body.append(t.row(w.src));
                continue;
            }
            QStringList cells(t.columnCount());
            if (m_c.wtn >= 0)
                cells[m_c.wtn] = w.mark.kind == Kind::SSK ? kSubAccountRowText : kSubtotalRowText;
            cells[m_c.wmk] = w.mark.kind == Kind::SSK ? rowkind::SSK : rowkind::KSK;
            body.append(cells);
        }
        t.setRowCount(1 + walked + int(tail.size()));
        for (int i = 1; i <= walked; ++i) {
            t.setRow(i, std::move(body[i - 1]));
            m_rows[std::size_t(i)].src = i;
        }
        for (int k = 0; k < tail.size(); ++k)
            t.setRow(1 + walked + k, tail.at(k));
        if (totalRow > 0)
            totalRow = 1 + walked;
        if (m_c.wno >= 0) {
            // Only numbers that moved are written: an unchanged row stays shared.
            for (int r = 1; r < t.rowCount(); ++r) {
                char16_t digits[12];
                int n = 0;
                for (int v = r; v > 0; v /= 10)
                    digits[11 - n++] = char16_t(u'0' + v % 10);
                const QStringView number(digits + 12 - n, n);
                if (t.cell(m_c.wno, r) != number)
                    t.setCell(m_c.wno, r, number.toString());
            }
        }
    }

    for (int i = 1; i <= walked; ++i) {
        const WorkRow &w = m_rows[std::size_t(i)];
        const int r = w.src;
        if (w.writeIn)
            writeAmount(t, m_c.wnk, r, w.in, m_fmt.receipts);
        if (w.writeOut)
            writeAmount(t, m_c.wsk, r, w.out, m_fmt.payments);
        if (m_c.wzk < 0)
            continue;
        if (m_hideAll || w.balCell == BalanceCell::Clear)
            t.setCell(m_c.wzk, r, QString());
        else if (w.balCell == BalanceCell::Write)
            writeAmount(t, m_c.wzk, r, w.bal, m_fmt.balance);
    }

    if (totalRow < 0 && !m_accountMode) {
        totalRow = t.rowCount();
        t.setRowCount(totalRow + 1);
        if (m_c.wno >= 0)
            t.setCell(m_c.wno, totalRow, QString::number(totalRow));
        if (m_c.wtn >= 0)
            t.setCell(m_c.wtn, totalRow, kGrandTotalRowText);
        t.setCell(m_c.wmk, totalRow, rowkind::NGK);
    }
    if (totalRow > 0) {
        writeAmount(t, m_c.wnk, totalRow, sumIn, m_fmt.receipts);
        writeAmount(t, m_c.wsk, totalRow, sumOut, m_fmt.payments);
        if (m_c.wzk >= 0) {
            if (m_hideAll)
                t.setCell(m_c.wzk, totalRow, QString());
            else
                writeAmount(t, m_c.wzk, totalRow, sumIn - sumOut, m_fmt.balance);
        }
    }
    t.endBulkChange();

    const int last = t.rowCount() - 1;
    result.barReceipts = t.cell(m_c.wnk, last);
    result.barPayments = t.cell(m_c.wsk, last);
    result.barBalance = m_c.wzk >= 0 ? t.cell(m_c.wzk, last) : QString();
    QString plain = result.barBalance;
    plain.remove(QLatin1Char(','));
    result.closingBalance = QStringView(plain).trimmed().toString();
}

} // namespace

CalculationResult recalculate(LedgerTable &table, const ColumnMap &columns, const BalanceFormats &formats,
                            const QString &pageList, const QString &comList,
                            const CalculationOptions &options, CalculationState &state)
{
    CalculationResult result;
    state.missingTotalReported = false;
    const int last = table.rowCount() - 1;
    const Columns c{columns.wno(), columns.wkm(), columns.skc(), columns.skm(), columns.wtn(),
                    columns.wnk(), columns.wsk(), columns.wzk(), columns.wmk()};
    if (last < 1 || options.currentRow == last || c.wnk < 0 || c.wsk < 0 || c.wmk < 0)
        return result;
    result.ran = true;

    Calculator calc(table, c, formats, pageList, comList, options, state);
    try {
        calc.compute();
    } catch (const RowFailure &f) {
        result.failed = true;
        result.failureMessage = calculationFailedMessage(f.row);
        result.messages = calc.messages;
        return result;
    }
    // The total row's balance is the last sum that can overflow.
    if (!calc.sumIn.checkedSub(calc.sumOut)) {
        result.failed = true;
        result.failureMessage = calculationFailedMessage(last);
        result.messages = calc.messages;
        return result;
    }
    calc.apply(result);
    result.messages = calc.messages;
    state.usesPeriodTotals = calc.usesPeriodTotals;
    state.lastBalance = calc.balance;
    if (calc.sumIn.raw() > kWarnAboveRaw || calc.sumOut.raw() > kWarnAboveRaw || calc.balance.raw() > kWarnAboveRaw)
        result.messages.append(kOverTwoBillionMessage);
    return result;
}

} // namespace cashbook
