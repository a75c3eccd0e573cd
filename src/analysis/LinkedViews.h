#pragma once

#include "analysis/SummaryViews.h"
#include "deposit/BankAccounts.h"
#include "ledger/DepositFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

// The linked views read the cash book together with chosen deposit books.

inline const QString kLinkedOnDepositMessage =
    QStringLiteral("預金出納帳では利用できません。現金出納帳画面に変更してからご利用下さい。");
inline const QString kLinkedColumnCountMessage =
    QStringLiteral("現金出納帳と預金出納帳の列数が一致しないので使用できません。");

// Why a linked view cannot start: it is for the cash book only, and the two
// key lists must have as many columns. Nothing when it may start.
std::optional<QString> linkedViewRefusal(bool cashBookShown, const QStringList &cashKeys,
                                         const QStringList &depositKeys);

// The data rows of one deposit book (rows 1 on, as its reader gives them, the
// grand total row included), placed by the deposit key list.
struct LinkedDepositBook
{
    QString account;
    ViewRowList rows;
};

struct LinkedRowsOptions
{
    // "銀行間だけでの並べ替え": when the first listed account is among the
    // chosen books, the cash book keeps only its row 1, so its entries drop
    // out and the banks' entries are compared among themselves.
    bool banksOnly = false;
    QString firstListedAccount;
};

// The cash rows, then each deposit book's rows in the order given (the list
// order). A deposit cell goes to the cash column of the same key, so the two
// books need not place their columns alike; a key the cash book lacks is
// dropped. Rows keep their books' numbers in column 0 (the calculation
// numbers a view's rows).
ViewRowList linkedRows(const ViewRowList &cashRows, const QStringList &cashKeys, const QStringList &depositKeys,
                       const QList<LinkedDepositBook> &books, const LinkedRowsOptions &options = {});

// 連結・科目別並べ替え: the account order over the linked rows.
ViewResult linkedSortByAccount(const ViewRowList &cashRows, const QStringList &cashKeys,
                               const QStringList &depositKeys, const QList<LinkedDepositBook> &books,
                               const LinkedRowsOptions &options = {});

// 連結・科目集計表: the table of all accounts over the linked rows (every
// row; a selection plays no part).
ViewResult linkedAllAccountSummary(const ViewRowList &cashRows, const QStringList &cashKeys,
                                   const QStringList &depositKeys, const QList<LinkedDepositBook> &books,
                                   const QList<AccountEntry> &accounts, const AllAccountOptions &options,
                                   QStringList *unknown = nullptr);

// The named accounts of gKouza.txt in the working root, as the account box
// lists them; the file is only read (a missing one gives no accounts).
struct [[nodiscard]] BankAccountListRead
{
    QList<BankAccount> accounts;
    QString error; // the list could not be read
};
BankAccountListRead readBankAccountList(const QString &workingRoot, int count);

// How the chosen deposit books are read.
struct LinkedReadContext
{
    QString workingRoot;
    QStringList depositKeys;   // cellListY.ini
    GridColumnFormats formats; // cellProp.ini
    EraSettings era;
    // The calendar of the cash book: a book kept in the other one has its
    // dates shown in the cash book's, as when it is opened.
    std::optional<DateModes> shownModes;
};

struct [[nodiscard]] LinkedReadResult
{
    QList<LinkedDepositBook> books;
    QStringList messages; // the reader's messages
    bool failed = false;  // a book is missing or damaged: no view is made from part of the books
};

// Reads BankBox/<account>.csv of each chosen account, in the order given.
LinkedReadResult readLinkedBooks(const QList<BankAccount> &chosen, const LinkedReadContext &context);

} // namespace cashbook
