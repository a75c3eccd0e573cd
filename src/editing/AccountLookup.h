#pragma once

#include "editing/DividendTax.h"

#include <QList>
#include <QString>

#include <functional>

namespace cashbook {

class ColumnMap;
class LedgerTable;

inline const QString kCodeNotFoundMessage = QStringLiteral("見つかりません。");

enum class LookupOutcome {
    Nothing,  // not an account cell, or nothing typed
    Filled,   // the code and name are in the row
    NotFound, // the code is not in the list: the code cell was cleared
};

// Enter in the account code or account title cell of a row. The list is the
// account picker's, in its order. In the code cell the typed code is looked up
// (exact): found, its title goes into the title cell; not found, the code is
// cleared. In the title cell a number k picks the list's row k (1 ≤ k ≤ n): its
// code and title go into the row; any other text stays as typed. An empty cell
// looks nothing up, so Enter can pass over it.
[[nodiscard]] LookupOutcome lookUpAccount(LedgerTable &table, const ColumnMap &columns, int col, int row,
                                          const QList<AccountEntry> &accounts);

// One row of the description list: its code, text and the account title it implies.
struct DescriptionEntry
{
    QString code;
    QString text;
    QString accountName;
};

// One row of the client list.
struct ClientEntry
{
    QString code;
    QString name;
};

// Enter in the description code cell: the typed code is looked up (exact);
// found, its text goes into the description cell, and when it names an
// account title that the account list holds, that account's code and title go
// into the row; not found, the code is cleared. An empty cell looks nothing up.
[[nodiscard]] LookupOutcome lookUpDescription(LedgerTable &table, const ColumnMap &columns, int row,
                                              const QList<DescriptionEntry> &descriptions,
                                              const QList<AccountEntry> &accounts);

// Enter in the client code cell: found, the client's name goes into the client
// name cell; not found, the code is cleared.
[[nodiscard]] LookupOutcome lookUpClient(LedgerTable &table, const ColumnMap &columns, int row,
                                         const QList<ClientEntry> &clients);

// One account's sub-account list as the lists read it for a lookup.
struct SubAccountList
{
    enum class Status {
        Loaded,      // `rows` holds the offered sub-accounts
        Missing,     // the account has no sub-account file
        Unavailable, // the list could not be read (already reported)
    };
    Status status = Status::Unavailable;
    QList<AccountEntry> rows;
};
using SubAccountLoader = std::function<SubAccountList(const QString &accountCode)>;

struct [[nodiscard]] SubAccountLookup
{
    LookupOutcome outcome = LookupOutcome::Nothing;
    QString message; // for the caller's message box; empty for none
};

// Enter in the sub-account code or title cell. The row's account code picks
// the sub-account list: without one the caller shows the account code
// column's index + "列目の科目コードが空白です。" and the sub-account code is
// cleared; an account without a sub-account file shows "見つかりません。" and
// clears both sub-account cells. In the list the code and number rules of the
// account cells apply.
SubAccountLookup lookUpSubAccount(LedgerTable &table, const ColumnMap &columns, int col, int row,
                                  const SubAccountLoader &load);

// Shift+Enter in the description cell: the text read as a number k (a text
// starting with a full-width character is read in half-width form) picks row
// k of the description list; its code and text go into the row, and the
// account it names as for a description code.
[[nodiscard]] LookupOutcome lookUpDescriptionByNumber(LedgerTable &table, const ColumnMap &columns, int row,
                                                      const QList<DescriptionEntry> &descriptions,
                                                      const QList<AccountEntry> &accounts);

// 科目コード自動入力: every row whose account title equals an account's name
// exactly takes that account's code. Returns how many code cells changed.
int fillAccountCodesFromTitles(LedgerTable &table, const ColumnMap &columns, const QList<AccountEntry> &accounts);

inline const QString kNoAccountCodeColumnMessage = QStringLiteral("科目コード非表示。この機能は利用できません。");
inline const QString kFillAccountCodesQuestion = QStringLiteral("科目コードを自動入力し、正しいコードに変更します。");

} // namespace cashbook
