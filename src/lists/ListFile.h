#pragma once

#include "util/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

// The four kinds of master list file. All share one line form: five comma-text
// fields (row number, code, name, a kind-specific field, usage count).
enum class ListKind {
    Accounts,     // .kmd
    SubAccounts,  // min + account code + .txt
    Descriptions, // .tkd
    Clients,      // .cld
};

// One row of a list file. The row number is the row's position in file order
// (from 1); whatever the file held there is ignored and renumbered on reading.
struct ListRow
{
    int number = 0;
    QString code;
    // The account name, description or client name.
    QString name;
    // Accounts and sub-accounts: the display flag ("0", "1", "2" or empty);
    // descriptions: the account name the description implies; clients: empty.
    QString detail;
    // The usage count as stored: a decimal integer, or empty for 0.
    QString usage;

    const QString &displayFlag() const { return detail; }
    const QString &accountName() const { return detail; }
    // The usage count as a number; empty or not a number counts as 0.
    qint64 usageCount() const;

    bool operator==(const ListRow &) const = default;
};

// How the row number field is written: plain ("7"), or right-aligned in five
// characters (stored quoted as "    7"), as the client picker writes it.
enum class RowNumberForm { Plain, PaddedToFive };

struct [[nodiscard]] ListReadResult
{
    QList<ListRow> rows;   // every row read; the rows before a damaged line
    RowNumberForm rowNumberForm = RowNumberForm::Plain;
    // Set when the file was missing, damaged or held bytes outside the code
    // page: the rows are partial and the caller must not write the file back.
    bool readOnly = false;
    QString message;       // for the user; empty when all went well
    bool ok() const { return !readOnly; }
};

// Splits list text (already decoded) into rows.
ListReadResult parseListText(QStringView text);
// Decodes the bytes of a list file and splits them into rows; bytes outside
// the code page end the rows at the line that holds them.
ListReadResult parseListBytes(const QByteArray &bytes);
ListReadResult readListFile(const QString &path);

// The lines of a list file, in the order given, each row numbered by its
// position (from 1).
QStringList listFileLines(const QList<ListRow> &rows, RowNumberForm form = RowNumberForm::Plain);
// The file's bytes: the lines in the code page with CR LF line ends. Nothing
// (and why in `refusal`) when a field holds a line break or a character
// outside the code page.
std::optional<QByteArray> listFileBytes(const QList<ListRow> &rows, RowNumberForm form, QString *refusal = nullptr);
// The rows written in the code page with CR LF line ends. Fails, writing
// nothing, when a character is outside the code page.
Result writeListFile(const QString &path, const QList<ListRow> &rows, RowNumberForm form = RowNumberForm::Plain);

// The kind of list a file name stands for: .kmd, .tkd, .cld, or min*.txt
// (case ignored); nothing for any other name.
std::optional<ListKind> listKindOfFileName(const QString &fileName);

struct [[nodiscard]] SubAccountPath
{
    QString path;    // empty when refused
    QString message; // why the code cannot name a file
    bool ok() const { return !path.isEmpty(); }
};

// The sub-account list file of an account: the folder followed by "min", the
// code and ".txt". A code that is empty, holds a path separator, "..", a
// character a file name cannot hold, or text outside the code page is
// refused, so the file always stays inside the folder.
SubAccountPath subAccountFilePath(const QString &folder, const QString &accountCode);

} // namespace cashbook
