/*
 * Keeps one master list's rows in a current order and answers the pickers' questions about them:
 * which rows are offered, lookups by code or name, and usage counting. orderByUsage and
 * orderByFile reorder the stored rows, so an index from offeredIndexes, findCode or findName holds
 * only until the next reorder. loadList wraps the file reader. saveList writes rows back in
 * row-number order. accountRowsForEditorSave normalises the account editor's rows before they are
 * written.
 */
#include "lists/CodeList.h"

#include "settings/FlagStrings.h"

#include <algorithm>

namespace cashbook {

CodeList::CodeList(ListKind kind, QList<ListRow> rows) : m_kind(kind), m_rows(std::move(rows)) {}

bool CodeList::isOffered(qsizetype index) const
{
    // Descriptions and clients never look at the display flag.
    if (m_kind == ListKind::Descriptions || m_kind == ListKind::Clients)
        return true;
    // This is a text comparison, not a numeric one: "1", "2" and "10" pass, while "0" and empty
    // fail.
    return m_rows.at(index).displayFlag().compare(QLatin1String("1")) >= 0;
}

QList<qsizetype> CodeList::offeredIndexes() const
{
    QList<qsizetype> out;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (isOffered(i))
            out.append(i);
    }
    return out;
}

std::optional<qsizetype> CodeList::findCode(const QString &code) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // Returns the first match in the current order, so after orderByUsage the most-used of two
        // same-coded rows wins.
        if (m_rows.at(i).code == code && isOffered(i))
            return i;
    }
    return std::nullopt;
}

std::optional<qsizetype> CodeList::findName(const QString &name) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).name == name && isOffered(i))
            return i;
    }
    return std::nullopt;
}

QList<AccountEntry> CodeList::offeredAccountEntries() const
{
    QList<AccountEntry> out;
    for (qsizetype i : offeredIndexes())
        out.append(AccountEntry{m_rows.at(i).code, m_rows.at(i).name, m_rows.at(i).displayFlag()});
    return out;
}

bool CodeList::offersSecuritiesAccount() const
{
    // Sub-account, description and client lists always give false here.
    return m_kind == ListKind::Accounts && hasSecuritiesAccount(offeredAccountEntries());
}

CodeList::UseOutcome CodeList::countUse(qsizetype index)
{
    UseOutcome outcome;
    // An out-of-range index leaves both flags false and changes nothing.
    if (index < 0 || index >= m_rows.size())
        return outcome;
    outcome.counted = true;
    const qint64 before = m_rows.at(index).usageCount();
    // Once a row's count is already above the limit, every row's usage text is emptied and this
    // pick itself adds nothing; counted is still true.
    if (before > kUsageLimit) {
        for (ListRow &row : m_rows)
            row.usage.clear();
        outcome.countsRestarted = true;
        return outcome;
    }
    // The count is stored as decimal text; for example, "41" becomes "42".
    m_rows[index].usage = QString::number(before + 1);
    return outcome;
}

void CodeList::orderByUsage()
{
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const ListRow &a, const ListRow &b) {
        const qint64 ua = a.usageCount();
        const qint64 ub = b.usageCount();
        if (ua != ub)
            return ua > ub;
        // Ties fall back to row number, which, with the stable sort, gives file order among equal
        // counts.
        return a.number < b.number;
    });
}

void CodeList::orderByFile()
{
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const ListRow &a, const ListRow &b) { return a.number < b.number; });
}

QList<ListRow> CodeList::rowsInFileOrder() const
{
    // Sorts a copy, so this list's current order is left as it is.
    CodeList copy(*this);
    copy.orderByFile();
    return copy.m_rows;
}

bool CodeList::appendName(const QString &name, const QString &detail)
{
    // The duplicate check covers every row, offered or not.
    for (const ListRow &row : m_rows) {
        if (row.name == name)
            return false;
    }
    ListRow row;
    int last = 0;
    for (const ListRow &r : m_rows)
        last = std::max(last, r.number);
    // The new number is one above the highest, not size plus one: rows numbered 1, 2 and 5 give 6,
    // and an empty list gives 1.
    row.number = last + 1;
    row.name = name;
    row.detail = detail;
    m_rows.append(row);
    return true;
}

bool CodeList::ordersByUsage(ListKind kind, const QString &pageFlags, const QString &showList)
{
    if (kind == ListKind::Accounts || kind == ListKind::SubAccounts)
        return PageFlags(pageFlags).isOn(PageFlag::PickerByFrequency);
    return FlagView<ShowFlag>(showList).isOn(ShowFlag::PickersByUsage);
}

bool subAccountsInUse(const QString &pageFlags)
{
    const PageFlags flags(pageFlags);
    return flags.isOn(PageFlag::SubAccountTitle) || flags.isOn(PageFlag::SubAccountCode);
}

LoadedList loadList(ListKind kind, const QString &path)
{
    ListReadResult read = readListFile(path);
    return LoadedList{CodeList(kind, std::move(read.rows)), read.rowNumberForm, read.readOnly, read.message};
}

Result saveList(const QString &path, const LoadedList &loaded)
{
    // A read-only load is refused before any file is touched.
    if (loaded.readOnly)
        return Result::failure(QStringLiteral("読み込みに失敗したリストは保存できません。"));
    return writeListFile(path, loaded.list.rowsInFileOrder(), loaded.rowNumberForm);
}

namespace {

QString trimmedForSave(QString field)
{
    field.replace(QChar(0x3000), QLatin1String("  "));
    qsizetype end = field.size();
    while (end > 0 && field.at(end - 1) == u' ')
        --end;
    field.truncate(end);
    return field;
}

} // namespace

QList<ListRow> accountRowsForEditorSave(QList<ListRow> rows)
{
    for (ListRow &row : rows) {
        QString &flag = row.detail;
        // This check runs on the untrimmed flag, so "2 " is not "2" and becomes "1". Empty, "0",
        // "1" and "2" are kept.
        if (!flag.isEmpty() && flag != QLatin1String("0") && flag != QLatin1String("1") && flag != QLatin1String("2"))
            flag = QStringLiteral("1");
        // Overrides the step above, even for "0". The names are compared before trimming, so "特定口座
        // " keeps its own flag.
        if (row.name == QStringLiteral("NISA口座") || row.name == QStringLiteral("特定口座") || row.name == QStringLiteral("一般口座"))
            flag = QStringLiteral("2");
        row.code = trimmedForSave(row.code);
        row.name = trimmedForSave(row.name);
        row.detail = trimmedForSave(row.detail);
        row.usage = trimmedForSave(row.usage);
    }
    return rows;
}

} // namespace cashbook
