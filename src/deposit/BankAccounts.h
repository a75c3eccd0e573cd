#pragma once

#include "util/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

// The bank account list gKouza.txt in the working data root: twelve lines per
// account, one value a line, CR LF, the code page of the program's files.

inline const QString kBankAccountFileName = QStringLiteral("gKouza.txt");
inline const QString kBankBoxFolder = QStringLiteral("BankBox");
inline const QString kConfirmedMark = QStringLiteral("確定");
inline const QString kDefaultDepositFlags = QStringLiteral("10000000000000000000000000000");
inline const QString kPlaceholderDepositTitle = QStringLiteral("kiv預金出納帳");
inline const QString kReservedText = QStringLiteral("dumyString");
inline constexpr int kBankAccountLines = 12;
inline constexpr int kMaxBankAccounts = 50; // rows of the editor

struct BankAccount
{
    QString yCode;      // H code, required and unique
    QString yKouzaName; // also the deposit book's file name
    QString yDepoCode;  // K code: ledger account code of the deposit
    QString yDepoKind;  // deposit kind
    QString yKouzaZan;  // balance, digits without separators
    QString yCheck;     // kConfirmedMark when the name is confirmed
    int yVersion = 0;
    QString yCodeData;  // the deposit book's column keys as comma text
    QString yKouzaList; // the deposit book's 29 option flags; position 1 its calendar mode
    QString yDepoTitle; // print title
    QString yDmyStr = kReservedText;
    int yDmyInt = 0;

    bool hasName() const { return !yKouzaName.isEmpty(); }
    // The deposit book's dates: '1' era years, '0' Western years.
    bool eraDates() const { return yKouzaList.isEmpty() || yKouzaList.at(0) != u'0'; }
    // The twelve values in file order, line 7 the stored version.
    QStringList values() const;
    bool operator==(const BankAccount &) const = default;
};

// Trailing blanks, full-width ones included, as the editor drops them.
QString trimTrailingSpaces(const QString &s);

// The list written when there is none: three accounts, each confirmed, with
// the default keys, flags and title.
QList<BankAccount> defaultBankAccounts(int version);

QString bankAccountOpenFailedMessage(const QString &path);
QString bankAccountWriteFailedMessage(const QString &path);
// Added when the editor opens after a failed read.
inline const QString kBankAccountRecoverHint =
    QStringLiteral("口座名が復旧できない場合は「ファイル．．．口座名ファイルの削除」をご利用ください。");

struct [[nodiscard]] BankAccountsReadResult
{
    QList<BankAccount> accounts;
    bool failed = false;
    QString message;          // for the user when failed
    bool created = false;     // the file was missing: the default list was written
    bool rewritten = false;   // an older record was read: the file was written in the current form
    bool countChanged = false; // the number of accounts differs from `count`: the settings need saving
};

// The records of the file's lines: `count` accounts at most, the first
// without a name ending the list; `older` when a record of an earlier version
// was among them (it then carries the current version).
struct BankAccountsParse
{
    QList<BankAccount> accounts;
    bool older = false;
    bool damaged = false; // a named record cut short or a number that is none
};
BankAccountsParse parseBankAccountLines(const QStringList &lines, int count, int version);

// Reads `count` accounts (gKouzaCount); the first account without a name ends
// the list. Writes the default list when the file is missing and the whole
// file, every record (past `count` too), when an older record was read.
BankAccountsReadResult readBankAccountFile(const QString &path, int count, int version);
// The file's lines; nothing when a value holds a line break (it would shift
// every record after it).
std::optional<QStringList> bankAccountFileLines(const QList<BankAccount> &accounts, int version);
Result writeBankAccountFile(const QString &path, const QList<BankAccount> &accounts, int version);

// "口座名ファイルの削除": deletes the file; the caller then empties the list.
inline const QString kDeleteBankAccountFileQuestion = QStringLiteral(
    "口座名ファイルが削除され、画面に表示されている口座が全て消えます。\r"
    "ただし、預金出納帳は消えません。\r"
    "口座名ファイルを削除してよろしいですか？");
inline const QString kBackToInstalledQuestion = QStringLiteral(
    "口座名ファイルが削除され、画面表示がインストール時の戻されます。\r"
    "ただし、預金出納帳は消えません。\r"
    "開始してよろしいですか？");
Result deleteBankAccountFile(const QString &path);
// "インストール時に戻す": deletes the file and reads it twice (the first read
// writes the default list, the second loads it).
BankAccountsReadResult restoreInstalledBankAccounts(const QString &path, int version);

// The account whose deposit book a path names: its file name without the
// extension (.csv, .cs~ or .old) equals the account's name. A name merely
// contained in the path (account "A" in "AB.csv") is no match. -1 for none.
int accountForBookPath(const QList<BankAccount> &accounts, const QString &path);

// ---------------------------------------------------------------- names

inline const QString kNoAccountMessage = QStringLiteral("未登録です。最低１行は登録して下さい。");
inline const QString kSavedMessage = QStringLiteral("保存しました。");

// Why a name cannot name a deposit book file: a path separator or another
// character a file name cannot hold, "." or "..", a name ending in a dot,
// a device name, control characters, or text the code page cannot hold.
// Nothing when the name is usable.
std::optional<QString> accountNameRefusal(int row, const QString &name);

// Checks the editor's rows (row 1 first) before the list is saved; the first
// failure's message, nothing when the rows may be saved. Names are compared
// without letter case, as their files are.
std::optional<QString> validateBankAccounts(const QList<BankAccount> &rows);

// ---------------------------------------------------------------- renaming

inline const QString kRenameStartedMessage =
    QStringLiteral("預金口座名を変更した後は『編集．．．口座名変更の確定』を必ずクリックして下さい。");
inline const QString kRenameFailedMessage =
    QStringLiteral("口座名変更に失敗しました。この口座を開いて内容が正常かどうか確認して下さい。");
inline const QString kRenameLeaveCellMessage = QStringLiteral(
    "●厳重注意\r『編集．．．口座名変更の確定』がクリックされておりません。\r中止される場合は『編集．．．変更中止』をクリックして下さい。");
inline const QString kRenameCloseMessage = QStringLiteral(
    "「編集．．．口座名変更の確定」をクリックしてください。\r   \r元に戻す場合は『編集．．．変更中止』を選びます。");
inline const QString kConfirmedNameKeyMessage = QStringLiteral("変更するには『編集．．．口座名の変更』を選んで下さい。");

// Refuses the rename of the account whose deposit book is on screen
// (`shownDepositAccount` is empty while the cash book is shown).
std::optional<QString> renameStartRefusal(const QString &oldName, const QString &shownDepositAccount);
QString renameQuestion(const QString &oldName, const QString &newName); // OK / Cancel
// Moves BankBox/<old>.csv to BankBox/<new>.csv. Fails, leaving both files as
// they were, when the new name cannot name a file, when the old book is
// missing or when the new name's book already exists.
Result renameDepositBook(const QString &workingRoot, const QString &oldName, const QString &newName);

// ---------------------------------------------------------------- deleting a row

inline const QString kDeleteWhileDepositShownMessage = QStringLiteral(
    "預金出納帳画面が表示中は削除できません。現金出納帳の画面に変更してから削除して下さい。");
QString deleteAccountQuestion(const QString &name); // OK / Cancel

// ---------------------------------------------------------------- saving

struct BankListSaveContext
{
    QString workingRoot;
    QStringList depositKeys;   // the current deposit key list
    QStringList depositTitles; // the deposit column titles, by column
    bool eraDates = true;      // the shown ledger's calendar mode
    QString cashFirstDate;     // date of the cash book's row 1, for new books
    int version = 0;
    QString versionText;
};

struct [[nodiscard]] BankListSaveResult
{
    bool failed = false;
    QString message;
    QList<BankAccount> accounts; // the new table
    QStringList accountBox;      // names for the toolbar's account box
    QStringList kindBox;         // deposit kinds, each once
    QStringList deletedFiles;
    QStringList createdBooks;
};

// Saves the editor's rows: the records are completed, gKouza.txt written, the
// deposit books (and their backups) of accounts in `previous` that are no
// longer named are deleted, and every named account without a book gets a new
// one. `renamed[i]` marks a row renamed in this edit: it takes the current key
// list. Files of accounts not removed in this edit, archives and files the
// program did not make are never touched. Validation is the caller's.
BankListSaveResult saveBankAccountList(const QList<BankAccount> &rows, const QList<BankAccount> &previous,
                                       const QList<bool> &renamed, const BankListSaveContext &ctx);

// ---------------------------------------------------------------- column count

enum class ColumnCheckCaller { Editor, Other };
// The first named account whose stored key count differs from the current
// deposit key list, as the caller's message; nothing when all match.
std::optional<QString> depositColumnCountMismatch(const QList<BankAccount> &accounts, const QStringList &depositKeys,
                                                  ColumnCheckCaller caller);

} // namespace cashbook
