#pragma once

#include "calendar/DateEntry.h"
#include "calendar/Era.h"
#include "ledger/GridColumnFormats.h"
#include "ledger/LedgerTable.h"
#include "util/FileIo.h"
#include "util/MessageLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace cashbook {

// A deposit book is BankBox/<account name>.csv: one line per grid row, each
// cell followed by a comma, CR LF line ends, the code page of the program's
// files. Its columns are named by the deposit key list (cellListY.ini), its
// number formats come from cellProp.ini; the file holds only the cells.

inline const QString kDepositFileMarker = QStringLiteral("kiv");
inline const QString kDepositTotalDescription = QStringLiteral("***** 合   計 *****");
inline const QString kDepositReadErrorMessage = QStringLiteral(
    "預金ファイル読込時にエラーが発生しました。画面を確認して下さい。\r"
    "異常があれば「ファイル．．．列設定ファイルの復元（預金）」を試して下さい。\r"
    "それでも改善されない場合、預金の画面で「ファイル．．．バックアップの読込」でcs~ファイルまたはoldファイルを開いて下さい。");

QString depositCannotOpenMessage(const QString &path);
QString depositCannotSaveMessage(const QString &path);

struct DepositMessage
{
    MsgKind kind = MsgKind::Error;
    QString text;
    bool operator==(const DepositMessage &) const = default;
};

// The rows of one deposit book as the grid shows them: row 0 the titles with
// "No" in column 0, column 0 the row numbers, the amounts with the
// separators of their columns, the last row the grand total row.
struct DepositBook
{
    QStringList keys; // the deposit key list the cells are placed by
    LedgerTable table;
    bool operator==(const DepositBook &) const = default;
};

struct DepositReadContext
{
    QStringList keys;          // the deposit key list (one entry per grid column)
    GridColumnFormats formats; // comma switches and decimals of the deposit columns
    // Year codes of rows stored without one.
    DateModes modes;
    QString yearBox; // year of "mm.dd" dates
    EraBox eraBox = EraBox::Empty;
    EraSettings era;
};

struct [[nodiscard]] DepositReadResult
{
    // Present whenever the file could be opened: a damaged file still shows
    // what was read, with readError set so it is never saved over.
    std::optional<DepositBook> book;
    bool readError = false;
    bool modified = false;   // year codes were made or blank lines dropped: the book needs saving
    bool sortedView = false; // row 1's mark ends in "X"
    int linesRead = 0;
    QList<DepositMessage> messages;

    bool failed() const { return !book || readError; }
};

// `showReadErrorMessage` is false for backup and old copies, which are
// opened to look at and get no read-error message.
DepositReadResult readDepositFile(const QString &path, const DepositReadContext &ctx,
                                  bool showReadErrorMessage = true);
DepositReadResult readDepositBytes(const QByteArray &bytes, const DepositReadContext &ctx,
                                   bool showReadErrorMessage = true);

struct DepositWriteContext
{
    QString versionText; // the program version text; its first four characters end the file
};

struct [[nodiscard]] DepositWriteResult
{
    bool failed = false; // SaveError
    QList<DepositMessage> messages;
    std::optional<FileError> error;
};

// The file's bytes; nothing when a cell holds a line break or a character the
// code page cannot hold (`messages` then says so).
std::optional<QByteArray> depositBytes(const DepositBook &book, const DepositWriteContext &ctx, const QString &path,
                                       QList<DepositMessage> &messages);
// Writes the file anew through a temporary file; a failure leaves the old
// file as it was. A path naming a cash book (".gsp") is given ".csv".
DepositWriteResult writeDepositFile(const QString &path, const DepositBook &book, const DepositWriteContext &ctx);

// The path a deposit book is written to: ".gsp" replaced by ".csv".
QString depositSavePath(const QString &path);

// What a new account's first deposit book holds: the title row, row 1 with
// the carried balance, rows 2 to 12 numbered and empty, the grand total row.
struct NewDepositBookOptions
{
    QStringList keys;   // the deposit key list
    QStringList titles; // the deposit column titles (from cellListY.ini), by column
    QString firstDate;  // the date of the cash book's row 1
    QString openingBalance; // digits without separators
    QString versionText;
};
// The lines of a new deposit book, each field followed by a comma; the total
// row's description is stored in double quotes.
QStringList newDepositBookLines(const NewDepositBookOptions &options);
std::optional<FileError> writeNewDepositBook(const QString &path, const NewDepositBookOptions &options);

} // namespace cashbook
