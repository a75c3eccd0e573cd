#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace cashbook {

// The three-letter keys that name ledger columns.
namespace key {
inline const QString wno = QStringLiteral("wno"); // row number
inline const QString wmd = QStringLiteral("wmd"); // date
inline const QString wkc = QStringLiteral("wkc"); // account code
inline const QString wkm = QStringLiteral("wkm"); // account title
inline const QString skc = QStringLiteral("skc"); // sub-account code
inline const QString skm = QStringLiteral("skm"); // sub-account title
inline const QString whc = QStringLiteral("whc"); // auxiliary code
inline const QString wbc = QStringLiteral("wbc"); // section code
inline const QString wbn = QStringLiteral("wbn"); // section name
inline const QString wcc = QStringLiteral("wcc"); // client code
inline const QString wcn = QStringLiteral("wcn"); // client name
inline const QString wsz = QStringLiteral("wsz"); // tax-included mark
inline const QString wtc = QStringLiteral("wtc"); // description code
inline const QString wtn = QStringLiteral("wtn"); // description
inline const QString wte = QStringLiteral("wte"); // unit price
inline const QString wsr = QStringLiteral("wsr"); // quantity
inline const QString wnk = QStringLiteral("wnk"); // receipts
inline const QString wsk = QStringLiteral("wsk"); // payments
inline const QString wzk = QStringLiteral("wzk"); // balance
inline const QString wmk = QStringLiteral("wmk"); // mark: row kind and link marks
inline const QString wym = QStringLiteral("wym"); // year code yyyymmdd
} // namespace key

inline const QString kDefaultKeyList = QStringLiteral("wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym");

// Grid column of every key of the shown ledger, −1 when absent. Built again
// from the key list after every column change. A later duplicate wins; a year
// column the list does not name follows the mark column (never column 0).
class ColumnMap final
{
public:
    ColumnMap() = default;
    explicit ColumnMap(const QStringList &keys);
    static ColumnMap fromKeys(const QStringList &keys) { return ColumnMap(keys); }

    int col(const QString &key) const { return m_index.value(key, -1); }
    bool has(const QString &key) const { return col(key) >= 0; }
    const QStringList &keys() const { return m_keys; }
    // Overrides one key's column; other keys are not touched.
    void set(const QString &key, int column) { m_index.insert(key, column); }

    int wno() const { return col(key::wno); }
    int wmd() const { return col(key::wmd); }
    int wkc() const { return col(key::wkc); }
    int wkm() const { return col(key::wkm); }
    int skc() const { return col(key::skc); }
    int skm() const { return col(key::skm); }
    int whc() const { return col(key::whc); }
    int wbc() const { return col(key::wbc); }
    int wbn() const { return col(key::wbn); }
    int wcc() const { return col(key::wcc); }
    int wcn() const { return col(key::wcn); }
    int wsz() const { return col(key::wsz); }
    int wtc() const { return col(key::wtc); }
    int wtn() const { return col(key::wtn); }
    int wte() const { return col(key::wte); }
    int wsr() const { return col(key::wsr); }
    int wnk() const { return col(key::wnk); }
    int wsk() const { return col(key::wsk); }
    int wzk() const { return col(key::wzk); }
    int wmk() const { return col(key::wmk); }
    int wym() const { return col(key::wym); }

    bool operator==(const ColumnMap &other) const { return m_index == other.m_index; }

private:
    QStringList m_keys;
    QHash<QString, int> m_index;
};

inline ColumnMap::ColumnMap(const QStringList &keys)
    : m_keys(keys)
{
    for (int i = 0; i < keys.size(); ++i) {
        if (!keys.at(i).isEmpty())
            m_index.insert(keys.at(i), i);
    }
    if (!m_index.contains(key::wym) && m_index.contains(key::wmk) && m_index.value(key::wmk) + 1 > 0)
        m_index.insert(key::wym, m_index.value(key::wmk) + 1);
}

// Row kinds written into the mark cell of special rows.
namespace rowkind {
inline const QString NKR = QStringLiteral("NKR"); // carry-forward from the previous year
inline const QString TKR = QStringLiteral("TKR"); // ... month
inline const QString HKR = QStringLiteral("HKR"); // ... day
inline const QString SK = QStringLiteral("SK");   // subtotal
inline const QString KSK = QStringLiteral("KSK"); // account subtotal
inline const QString SSK = QStringLiteral("SSK"); // sub-account subtotal
inline const QString TGK = QStringLiteral("TGK"); // period total
inline const QString TRK = QStringLiteral("TRK"); // period cumulative
inline const QString NGK = QStringLiteral("NGK"); // grand total, always the last row
} // namespace rowkind

} // namespace cashbook
