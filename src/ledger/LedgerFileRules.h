#pragma once

#include "calendar/Era.h"
#include "ledger/ColumnCatalogue.h" // LedgerKind
#include "ledger/GridColumnFormats.h"
#include "util/Amount.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace cashbook {

class LedgerTable;
class ColumnMap;

// ------------------------------------------------------------ copies

// What a path names, judged by its extension (case-insensitive). Judging by
// the extension rather than by "contains" keeps a folder such as "D:\old\"
// or a file "gold.gsp" from passing for an old copy.
enum class CopyKind {
    Ledger, // .gsp / .csv
    Backup, // .gs~ / .cs~
    Old,    // .old
    Other,
};
CopyKind copyKindOf(const QString &path, LedgerKind kind);
bool isBackupOrOldCopy(const QString &path, LedgerKind kind);

// ".gsp" -> ".gs~", ".csv" -> ".cs~"; empty for any other extension.
QString backupCopyPath(const QString &ledgerPath);
// The last extension replaced by ".old" (cellListY.ini -> cellListY.old);
// ".old" appended to a name without one.
QString oldCopyPath(const QString &path);
// A backup or old copy's ledger name: the extension changed back to .gsp or
// .csv. Other paths are returned unchanged.
QString ledgerPathForCopy(const QString &path, LedgerKind kind);

// The old copy is refreshed when there is none, or when the ledger's last
// write (date part) is more than two days after the old copy's.
bool oldCopyDue(const QDate &ledgerDate, const std::optional<QDate> &oldCopyDate);

enum class [[nodiscard]] OldCopyOutcome { NoLedger, UpToDate, Refreshed, Failed };
// Applies the rule to a file and its old copy. The copy goes through a
// temporary file and a rename, so a failure never leaves a half old copy;
// it keeps the ledger's modification time, as a file copy does, so that the
// next comparison measures the age of the copied version.
OldCopyOutcome refreshOldCopy(const QString &path);

// ------------------------------------------------------------ file history

using FileHistory = std::array<QString, 4>; // BfileName[1..4], newest first

// Puts `path` first; an equal entry (exact, case-sensitive) is removed first,
// the fourth entry drops out.
void addToFileHistory(FileHistory &history, const QString &path);
bool hasFileHistory(const FileHistory &history);
void clearFileHistory(FileHistory &history);
// Menu caption: the first 12 characters of the path, "..." and the native
// separator, then the file name. Empty for an empty entry (item hidden).
// A menu must still double any "&" before using it as an item text.
QString fileHistoryCaption(const QString &path);

inline const QString kHistoryDepositRefusal = QStringLiteral("預金出納帳では使用できません。");
inline const QString kAdministratorOnlyMessage = QStringLiteral("管理者以外は使用できません。");
inline const QString kNoFileHistoryMessage = QStringLiteral("ファイル履歴はありません。");
inline const QString kClearFileHistoryQuestion = QStringLiteral("ファイルの履歴が消えます。よろしいですか？"); // Yes / No

// ------------------------------------------------------------ folders and names

// <root>/CashBox or <root>/BankBox.
QString ledgerHomeFolder(const QString &root, LedgerKind kind);
// `folder` when it exists, else the kind's home folder under `root`.
QString existingFolderOr(const QString &folder, const QString &root, LedgerKind kind);

// Provisional names of a new ledger: <root>/CashBox/新規１.gsp; a deposit
// book made internally <root>/BankBox/新規1.csv, otherwise the account name.
QString newLedgerPath(const QString &root, LedgerKind kind, bool internal, const QString &bankAccountName = {});

// Filters for QFileDialog: the ledger title with the kind's pattern and all
// files; with `copies` the backup and old copies only.
QString ledgerFileFilter(const QString &title, LedgerKind kind, bool copies);
QString ledgerDefaultSuffix(LedgerKind kind); // "gsp" / "csv"

// ------------------------------------------------------------ opening

// Whether a name chosen in the open dialog is a ledger of the kind (its
// extension is the ledger's, the backup's or .old).
bool isOpenableLedgerName(const QString &path, LedgerKind kind);
inline const QString kNotLedgerMessage = QStringLiteral("出納帳以外が指定されました。読込できません。");

// A cash book path naming a .csv file: converted by another command.
bool isCsvPathForCash(const QString &path);
inline const QString kConvertCsvMessage = QStringLiteral("《ファイル．．．VQ-->KIVへのデータ変換》 を行って下さい。");

QString folderMissingAtStartMessage(const QString &folder);
inline const QString kNoFileNameMessage = QStringLiteral("ファイルを新規に作成します。");
QString fileNotFoundMessage(const QString &path, bool networkSharing);
// Shown before a backup or old copy is displayed; nothing for a ledger.
std::optional<QString> copyOpenNotice(const QString &path, LedgerKind kind);
// After a failed read; `fileName` is shown as given.
QString readFailedMessage(const QString &fileName, LedgerKind kind);
// A mouse press on the grid while the last read failed: how to recover.
QString readErrorPressMessage(const QString &path, LedgerKind kind);

// Checks after reading.
inline const QString kYearlyPeriodTotalMessage = QStringLiteral(
    "年締めで「月次計」は使用できません。「月次計」及び「月次累計」行を削除して下さい。\r"
    "「月次計」を使いたい場合は【設定．．．詳細設定】で月次締めを選んで下さい。");
inline const QString kReceiptsTooNarrowMessage = QStringLiteral("【収入金額】のセル巾が狭すぎます。直ぐに広げて下さい。");
inline const QString kPaymentsTooNarrowMessage = QStringLiteral("【支出金額】のセル巾が狭すぎます。直ぐに広げて下さい。");
inline const QString kBalanceTooNarrowMessage = QStringLiteral("【差引残高】のセル巾が狭すぎます。直ぐに広げて下さい。");
inline const QString kRow1DateEmptyWarning =
    QStringLiteral("【警告】１行目の年月日が空白です。印刷不良となる場合がありますのでご注意下さい。");
// A yearly-closed ledger (page flag 2 '0') holding a TGK or TRK row with a balance.
bool hasPeriodTotalsInYearlyLedger(const LedgerTable &table, const ColumnMap &columns, QChar closingFlag);
bool row1DateEmpty(const LedgerTable &table, const ColumnMap &columns);

// ------------------------------------------------------------ saving

// Overwrite by the user: backup and old copies, sorted and summary views
// must be saved under a new name. For a cash book a backup deposit path
// refuses too. Nothing when the overwrite may go on.
std::optional<QString> overwriteRefusal(LedgerKind kind, const QString &pathName, const QString &bankPathName,
                                        bool sortedView, bool summaryView);
inline const QString kOverwriteQuestion = QStringLiteral("元の内容に上書きされます。よろしいですか？"); // OK / Cancel, Cancel preselected
QString overwriteMissingMessage(const QString &path);
inline const QString kCalculationFailedSaveMessage =
    QStringLiteral("計算異常のため保存できません。ＰＣを再起動してみて下さい。");

// Rows before saving: row 0 must give back as many titles as columns after
// the comma-text round trip the file takes; a row (the total row aside) with
// an amount needs a date unless it is a SK or KSK subtotal.
std::optional<QString> rowsBeforeSaveRefusal(const LedgerTable &table, const ColumnMap &columns);

// The name the save dialog proposes: the current file, a backup or old copy
// changed back to the ledger's extension (`fromCopy` then clears ReadError).
struct ProposedName
{
    QString path;
    bool fromCopy = false;
};
ProposedName proposedSaveAsName(const QString &currentPath, LedgerKind kind);

inline const QString kReadErrorSaveMessage = QStringLiteral(
    "データエラーのため保存できません。\r「ファイル．．．バックアップの読込」を行ってください。");
inline const QString kSummaryOwnNameMessage = QStringLiteral("これは集計されたデータです。元のファイル名では保存できません。");
inline const QString kSortedOwnNameMessage = QStringLiteral("これは並べ替えられたデータです。元のファイル名では保存できません。");

// Save-as / external media checks on the chosen name, in their order.
struct SaveAsCheck
{
    LedgerKind kind = LedgerKind::Cash;
    QString chosenPath;
    QString ledgerPath;   // PathName or BankPathName: the ledger a view came from
    QString root;         // working data root
    bool readError = false;
    bool sortedView = false;
    bool summaryView = false;
    bool externalMedia = false;
    bool freeFolder = false; // ComList position 14 '1'
};
std::optional<QString> saveAsRefusal(const SaveAsCheck &check);
// The single checks saveAsRefusal runs.
std::optional<QString> copyNameRefusal(const QString &chosenPath);
std::optional<QString> folderRefusal(const QString &chosenPath, const QString &root, LedgerKind kind);
QString folderRefusalMessage(const QString &root, LedgerKind kind);
// Same file name, compared as the file system of the data folder would (no case).
bool samePath(const QString &a, const QString &b);

// A cash book is always written as .gsp.
QString cashWritePath(const QString &path);
// The backup pass writes to the backup copy when ComList position 2 is '1',
// else to the ledger's own path again.
QString backupPassPath(const QString &ledgerPath, bool backupCopies);

inline const QString kSavePromptQuestion = QStringLiteral("現金出納帳の内容が変更されています。保存しますか？"); // Yes / No

// ------------------------------------------------------------ new ledger

inline constexpr int kNewLedgerRowCount = 15; // row 0 and rows 1..14

inline const QString kNewDepositQuestion = QStringLiteral(
    "画面の預金出納帳はディスクから消えます。\r"
    "バックアップ、もしくは別名保存してない場合は「キャンセル」ボタンをお勧めします。\r"
    "新規作成してよろしいですか？"); // OK / Cancel, Cancel preselected
inline const QString kZeroBalanceHintTitle = QStringLiteral("ファイル新規作成");
inline const QString kZeroBalanceHint = QStringLiteral(
    "★１行目の残高をゼロ円にしたい場合\rマウスで残高欄をクリックしてから【Delete】キーで残高を消して下さい。");
// The hint shows for a cash book with a carried balance while ShowList
// position 5 is '0'.
bool showZeroBalanceHint(LedgerKind kind, QChar showFlag5, Amount balance);

// The balance the new ledger carries: the balance cell of the last row.
Amount lastRowBalance(const LedgerTable &table, const ColumnMap &columns);

struct NewLedgerRowsInput
{
    PickerDate today;
    bool eraDates = true;          // page flag 1
    QChar closing = QLatin1Char('1'); // page flag 2: '0' yearly, '1' monthly, else daily
    Amount balance;
    EraSettings era;
    ColumnFormat balanceFormat;    // the wzk column's number format
};
// Clears every row but the titles, makes rows 1..14 with their numbers and
// fills row 1: today's date, the carry-forward text and kind, the balance and
// the year code.
void fillNewLedgerRows(LedgerTable &table, const ColumnMap &columns, const NewLedgerRowsInput &input);

// ------------------------------------------------------------ ledger title

inline const QString kDepositTitlePlaceholder = QStringLiteral("kiv預金出納帳");

// Whether the title is built rather than taken as stored: during a first
// run, once after a new ledger, and for a deposit book still carrying the
// placeholder title.
bool titleMustBeBuilt(bool firstRun, bool afterNewLedger, LedgerKind kind, const QString &depositTitle);

struct TitleInput
{
    LedgerKind kind = LedgerKind::Cash;
    QString titleBox;           // TitleEditBox text
    QChar nameOnlyFlag = QLatin1Char('0'); // page flag 6
    bool eraDates = true;       // page flag 1
    QString yearBox;
    QString row1Date;           // date cell of row 1, used when the year box is empty
    QString depositFileName;    // deposit book path or file name
};
QString buildLedgerTitle(const TitleInput &input);

// ------------------------------------------------------------ closing and deleting

inline const QString kBrokenLedgerCloseMessage = QStringLiteral("出納帳データが異常です。保存できません。");
inline const QString kCloseSaveQuestion = QStringLiteral("内容が変更されています。保存しますか？"); // Yes / No / Cancel
inline const QString kProvisionalNameMarker = QStringLiteral("新規１");
inline const QString kProvisionalNameWarning = QStringLiteral(
    "ファイル名が「新規１」のまま変更されておりません。\r"
    "このまま使い続けるとデータが消えてしまうこともありますので\r"
    "「ファイル．．．名前を付けて保存」でファイル名を書き換えて保存してください。");
inline const QString kPrintTestReminder =
    QStringLiteral("印刷テストが済んでいません。納得いく印刷ができるかどうか早急にプリントして下さい。");

inline const QString kDeleteCashDialogTitle = QStringLiteral("削除出納帳一覧");
inline const QString kDeleteDepositDialogTitle = QStringLiteral("削除口座名一覧");
inline const QString kDeleteDepositNotice =
    QStringLiteral("預金出納帳を削除するには「設定．．．預金口座名の作成」で行います。"); // OK / Cancel
// A name to delete must be a ledger of the kind (.gsp / .csv).
bool isDeletableLedgerName(const QString &path, LedgerKind kind);
QString deleteNotLedgerMessage(const QString &title);
QString deleteQuestion(const QString &path); // confirmation, Yes / No, Yes preselected

} // namespace cashbook
