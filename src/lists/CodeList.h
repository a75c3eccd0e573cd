#pragma once

#include "editing/DividendTax.h"
#include "lists/ListFile.h"

#include <QList>
#include <QString>

#include <optional>

namespace cashbook {

// A master list in memory: the accounts, one account's sub-accounts, the
// descriptions or the clients. Every row of the file is kept, including rows
// that a picker does not offer, so that rewriting the file after a pick keeps
// them and their usage counts.
class CodeList final
{
public:
    explicit CodeList(ListKind kind, QList<ListRow> rows = {});

    // Usage counts above this start the whole list's counts again from empty.
    static constexpr qint64 kUsageLimit = 2147483000;

    ListKind kind() const { return m_kind; }
    const QList<ListRow> &rows() const { return m_rows; }
    qsizetype size() const { return m_rows.size(); }
    const ListRow &at(qsizetype index) const { return m_rows.at(index); }

    // Whether a picker offers the row: an account or sub-account whose display
    // flag is "1" or above in text order ("0" and empty are left out); every
    // description and client.
    bool isOffered(qsizetype index) const;
    // The indexes of the offered rows, in the current order.
    QList<qsizetype> offeredIndexes() const;

    // The first offered row with the code, for the code lookups of cell entry
    // (nothing found: the caller says "見つかりません。").
    std::optional<qsizetype> findCode(const QString &code) const;
    // The first offered row whose name equals `name` exactly.
    std::optional<qsizetype> findName(const QString &name) const;
    // The offered rows as the dividend rules read the account list.
    QList<AccountEntry> offeredAccountEntries() const;
    // Whether an account the list offers carries the securities flag "2" (the
    // dividend-tax entry may be switched on).
    bool offersSecuritiesAccount() const;

    struct [[nodiscard]] UseOutcome
    {
        bool counted = false;      // false for an index outside the list
        bool countsRestarted = false; // the count passed kUsageLimit: every count is now empty
    };
    // Counts one more use of the row picked (by its index in the current
    // order, so two rows with the same code are told apart).
    UseOutcome countUse(qsizetype index);

    // Largest usage count first; equal counts keep file order.
    void orderByUsage();
    // File order (by row number).
    void orderByFile();
    // The rows in file order, whatever the current order.
    QList<ListRow> rowsInFileOrder() const;

    // Appends a row (code and usage empty) unless a row already holds the same
    // name exactly; false when refused ("同じものが登録されております。追加できません。").
    bool appendName(const QString &name, const QString &detail = {});

    // Whether the picker of this kind is ordered by usage: for accounts and
    // sub-accounts by the book's page flags, for descriptions and clients by
    // the common settings' ShowList.
    static bool ordersByUsage(ListKind kind, const QString &pageFlags, const QString &showList);

private:
    ListKind m_kind;
    QList<ListRow> m_rows;
};

// Whether the book uses sub-accounts: its sub-account title or sub-account
// code page flag is on.
bool subAccountsInUse(const QString &pageFlags);

// A list read from its file: the model, how its row numbers were written, and
// the read's outcome. A read-only list must not be written back.
struct [[nodiscard]] LoadedList
{
    CodeList list;
    RowNumberForm rowNumberForm = RowNumberForm::Plain;
    bool readOnly = false;
    QString message;
};

LoadedList loadList(ListKind kind, const QString &path);
// Writes the list in file order. Refused for a list read only partly.
Result saveList(const QString &path, const LoadedList &loaded);

// The account list editor's form of its rows before a save: a display flag
// other than "0", "1", "2" or empty becomes "1"; "NISA口座", "特定口座" and
// "一般口座" get "2"; in the code, name, flag and usage each ideographic space
// becomes two blanks and trailing blanks go.
QList<ListRow> accountRowsForEditorSave(QList<ListRow> rows);

} // namespace cashbook
