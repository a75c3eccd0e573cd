/*
 * Classifies ledger paths by suffix into the ledger itself, its backup copy (gs~ or cs~), its old
 * copy (.old) or anything else, and derives each copy's path from the others. Those paths drive
 * the three-day old-copy refresh, the open, save and delete checks and their refusal texts, and
 * the short file-history list. It also fills a new ledger's first rows and builds the ledger
 * title. The anonymous-namespace path helpers split on both '/' and '\', so each function works
 * the same on stored Windows paths and on paths from Qt dialogs.
 */
#include "ledger/LedgerFileRules.h"

#include "ledger/ColumnKeys.h"
#include "ledger/GridNumber.h"
#include "ledger/LedgerTable.h"
#include "util/CommaText.h"
#include "util/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cashbook {

namespace {

// Paths come from settings written on Windows as well as from Qt dialogs, so
// both separators count.
qsizetype lastSeparator(const QString &path)
{
    // lastIndexOf gives -1 for a missing separator, so the result is -1 only when the path has
    // neither kind.
    return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString fileNamePart(const QString &path)
{
    // With no separator the index is -1, and mid(0) returns the whole path as the file name.
    return path.mid(lastSeparator(path) + 1);
}

QString folderPart(const QString &path)
{
    const qsizetype sep = lastSeparator(path);
    // A path with no separator has no folder part, and a path whose only separator is its first
    // character also gives an empty string, because left(0) is empty.
    return sep < 0 ? QString() : path.left(sep);
}

// The last extension in lower case, without the dot; empty when none.
QString suffixOf(const QString &path)
{
    // The dot is looked for in the file name only, so in "a.b/c" the dot in the folder name is not
    // taken as an extension and the suffix is empty.
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// The path with its last extension replaced (the dot included in `dotSuffix`).
QString withSuffix(const QString &path, const QString &dotSuffix)
{
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return path + dotSuffix;
    // path.size() - name.size() is where the name starts in the whole path; adding `dot` gives the
    // dot's position. For "D:\Box\a.b.gsp" (14 characters, name "a.b.gsp" of 7, dot at 3) this
    // keeps "D:\Box\a.b" and appends the new suffix, so only the last extension changes.
    return path.left(path.size() - name.size() + dot) + dotSuffix;
}

QString normalised(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    p = QDir::cleanPath(p);
    // Trailing slashes are stripped but a lone "/" is kept, so "C:/Box/" and "C:/Box" compare
    // equal in samePath.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

QString ledgerSuffix(LedgerKind kind)
{
    return kind == LedgerKind::Cash ? QStringLiteral("gsp") : QStringLiteral("csv");
}

QString backupSuffix(LedgerKind kind)
{
    return kind == LedgerKind::Cash ? QStringLiteral("gs~") : QStringLiteral("cs~");
}

QString homeFolderName(LedgerKind kind)
{
    return kind == LedgerKind::Cash ? QStringLiteral("CashBox") : QStringLiteral("BankBox");
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString kindOf(const LedgerTable &table, const ColumnMap &columns, int row)
{
    const int col = columns.wmk();
    // A ledger without a row-kind column yields an empty kind, which never equals any rowkind
    // value, so kind-based checks then skip every row.
    return col < 0 ? QString() : table.cell(col, row).trimmed();
}

// Whether an amount cell holds anything that is not zero. Text that does not
// read as a number counts as an amount: a row must not slip past the date
// check because its amount is malformed.
bool holdsAmount(const QString &cell)
{
    const QString text = removeSeparators(cell).trimmed();
    if (text.isEmpty())
        return false;
    const std::optional<Amount> value = Amount::parse(text);
    // An unparseable amount counts as held, so "abc" in a deposit cell still forces the blank-date
    // refusal in rowsBeforeSaveRefusal.
    return !value || !value->isZero();
}

} // namespace

// ------------------------------------------------------------ copies

CopyKind copyKindOf(const QString &path, LedgerKind kind)
{
    const QString suffix = suffixOf(path);
    // suffixOf lower-cases, so "A.GSP" is a cash ledger. Every non-cash kind uses csv and cs~.
    // ".old" counts as an old copy whatever the kind.
    if (suffix == ledgerSuffix(kind))
        return CopyKind::Ledger;
    if (suffix == backupSuffix(kind))
        return CopyKind::Backup;
    if (suffix == QLatin1String("old"))
        return CopyKind::Old;
    return CopyKind::Other;
}

bool isBackupOrOldCopy(const QString &path, LedgerKind kind)
{
    const CopyKind k = copyKindOf(path, kind);
    return k == CopyKind::Backup || k == CopyKind::Old;
}

QString backupCopyPath(const QString &ledgerPath)
{
    // The backup suffix follows the path's own extension, not a kind. Any other extension gives an
    // empty string, which backupPassPath treats as "no backup".
    const QString suffix = suffixOf(ledgerPath);
    if (suffix == QLatin1String("gsp"))
        return withSuffix(ledgerPath, QStringLiteral(".gs~"));
    if (suffix == QLatin1String("csv"))
        return withSuffix(ledgerPath, QStringLiteral(".cs~"));
    return QString();
}

QString oldCopyPath(const QString &path)
{
    return withSuffix(path, QStringLiteral(".old"));
}

QString ledgerPathForCopy(const QString &path, LedgerKind kind)
{
    if (!isBackupOrOldCopy(path, kind))
        return path;
    // Swaps a copy's suffix for the kind's ledger suffix: "a.gs~" as cash gives "a.gsp", and
    // "a.old" as deposit gives "a.csv". Other paths pass through unchanged.
    return withSuffix(path, QLatin1Char('.') + ledgerSuffix(kind));
}

bool oldCopyDue(const QDate &ledgerDate, const std::optional<QDate> &oldCopyDate)
{
    // A missing or invalid old-copy date makes a refresh due at once.
    if (!oldCopyDate || !oldCopyDate->isValid())
        return true;
    // An old copy dated the 1st is refreshed once the ledger's date is the 4th (3 > 2) but not on
    // the 3rd. An old copy newer than the ledger gives a negative count and is never due.
    return oldCopyDate->daysTo(ledgerDate) > 2;
}

OldCopyOutcome refreshOldCopy(const QString &path)
{
    const QFileInfo ledger(path);
    if (path.isEmpty() || !ledger.isFile())
        return OldCopyOutcome::NoLedger;
    const QString oldPath = oldCopyPath(path);
    // oldCopyPath of a path that already ends in ".old" is that same path, so an old copy open as
    // the ledger is never copied onto itself.
    if (samePath(oldPath, path))
        return OldCopyOutcome::UpToDate; // an old copy opened as the ledger
    const QFileInfo old(oldPath);
    std::optional<QDate> oldDate;
    if (old.exists())
        oldDate = old.lastModified().date();
    const QDateTime ledgerTime = ledger.lastModified();
    if (!oldCopyDue(ledgerTime.date(), oldDate))
        return OldCopyOutcome::UpToDate;

    const std::optional<QByteArray> bytes = readWholeFile(path);
    if (!bytes)
        return OldCopyOutcome::Failed;
    // A true result from writeFileAtomically is treated as a failed write.
    if (writeFileAtomically(oldPath, *bytes))
        return OldCopyOutcome::Failed;
    QFile copy(oldPath);
    // The copy takes the ledger's modification time. The next oldCopyDue then compares the
    // ledger's new date with the date it had when copied. The stamp is set only if the copy opens,
    // and the outcome is Refreshed either way.
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(ledgerTime, QFileDevice::FileModificationTime);
    return OldCopyOutcome::Refreshed;
}

// ------------------------------------------------------------ file history

void addToFileHistory(FileHistory &history, const QString &path)
{
    // If the path is already listed, the entries after it move up one and the last slot is
    // cleared. From [A,B,C,D], adding C first gives [A,B,D,""].
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (history[i] == path) {
            for (std::size_t j = i; j + 1 < history.size(); ++j)
                history[j] = history[j + 1];
            history.back().clear();
            break;
        }
    }
    // Every entry then moves down one slot, dropping the last, and the path goes first: [A,B,D,""]
    // becomes [C,A,B,D], and adding E to [A,B,C,D] gives [E,A,B,C]. The history must have at least
    // one slot.
    for (std::size_t j = history.size() - 1; j > 0; --j)
        history[j] = history[j - 1];
    history[0] = path;
}

bool hasFileHistory(const FileHistory &history)
{
    for (const QString &entry : history) {
        if (!entry.isEmpty())
            return true;
    }
    return false;
}

void clearFileHistory(FileHistory &history)
{
    for (QString &entry : history)
        entry.clear();
}

QString fileHistoryCaption(const QString &path)
{
    if (path.isEmpty())
        return QString();
    // Keeps the first twelve characters of the native path, then "...", a separator and the file
    // name: on Windows "C:\Users\me\CashBox\a.gsp" shows as "C:\Users\me\...\a.gsp".
    return native(path).left(12) + QStringLiteral("...") + QDir::separator() + fileNamePart(path);
}

// ------------------------------------------------------------ folders and names

QString ledgerHomeFolder(const QString &root, LedgerKind kind)
{
    // Cash ledgers live in CashBox and every other kind in BankBox, directly under the data root.
    return root + QLatin1Char('/') + homeFolderName(kind);
}

QString existingFolderOr(const QString &folder, const QString &root, LedgerKind kind)
{
    // Only the given folder is checked for existence; the home folder is returned without a check.
    if (!folder.isEmpty() && QDir(folder).exists())
        return folder;
    return ledgerHomeFolder(root, kind);
}

QString newLedgerPath(const QString &root, LedgerKind kind, bool internal, const QString &bankAccountName)
{
    const QString folder = ledgerHomeFolder(root, kind) + QLatin1Char('/');
    // Fixed default names (the cash one uses a full-width digit); no check is made that the file
    // exists.
    if (kind == LedgerKind::Cash)
        return folder + QStringLiteral("新規１.gsp");
    if (internal)
        return folder + QStringLiteral("新規1.csv");
    return folder + bankAccountName + QStringLiteral(".csv");
}

QString ledgerFileFilter(const QString &title, LedgerKind kind, bool copies)
{
    // ";;" separates Qt filter entries; the copy filter lists the kind's backup suffix and .old,
    // the ledger filter adds an all-files entry.
    if (copies) {
        return title + QStringLiteral("(*.") + backupSuffix(kind) + QStringLiteral(" *.old)");
    }
    return title + QStringLiteral("(*.") + ledgerSuffix(kind) + QStringLiteral(");;すべてのﾌｧｲﾙ(*.*)");
}

QString ledgerDefaultSuffix(LedgerKind kind)
{
    return ledgerSuffix(kind);
}

// ------------------------------------------------------------ opening

bool isOpenableLedgerName(const QString &path, LedgerKind kind)
{
    // Ledgers, backup copies and old copies can all be opened; only other suffixes are rejected.
    return copyKindOf(path, kind) != CopyKind::Other;
}

bool isCsvPathForCash(const QString &path)
{
    return suffixOf(path) == QLatin1String("csv");
}

QString folderMissingAtStartMessage(const QString &folder)
{
    return QStringLiteral("フォルダ『") + native(folder) + QStringLiteral("』が見つからないので自動読込ができません。")
        + QStringLiteral("\r《ファイル．．．開く》で捜し、手動で読み込んで下さい。");
}

QString fileNotFoundMessage(const QString &path, bool networkSharing)
{
    QString text = native(path) + QStringLiteral(" が見つからないので自動読込ができません。")
        + QStringLiteral("\r《ファイル．．．開く》で捜し、手動で読み込んで下さい。");
    if (networkSharing)
        text += QStringLiteral("\rまた、《設定．．．詳細設定．．．データ共有》で〔データの保存場所〕が正しいか確認下さい。");
    return text;
}

std::optional<QString> copyOpenNotice(const QString &path, LedgerKind kind)
{
    const QString advice = kind == LedgerKind::Cash
        ? QStringLiteral("\r継続使用する場合は「ファイル．．．名前を付けて保存」を行って下さい。")
        : QStringLiteral("\r継続使用する場合は預金出納帳ファイル（.csv）に変更して保存して下さい。");
    // Only backup and old copies get a notice, and the advice differs between cash and deposit
    // ledgers.
    switch (copyKindOf(path, kind)) {
    case CopyKind::Backup:
        return QStringLiteral("これから表示されるファイルは自動バックアップされたものです。") + advice;
    case CopyKind::Old:
        return QStringLiteral("これから表示されるファイルは３日前までの旧いファイルです。") + advice;
    default:
        return std::nullopt;
    }
}

QString readFailedMessage(const QString &fileName, LedgerKind kind)
{
    return QStringLiteral("「") + fileName + QStringLiteral("」が異常です。ＰＣを再起動してみて下さい。")
        + QStringLiteral("\r再起動しても改善されない場合、「ファイル．．．バックアップの読込」で")
        + (kind == LedgerKind::Cash ? QStringLiteral("gs~ファイルまたはoldファイルを開いて下さい。")
                                    : QStringLiteral("cs~ファイルまたはoldファイルを開いて下さい。"));
}

QString readErrorPressMessage(const QString &path, LedgerKind kind)
{
    return path + QStringLiteral(" の読み込みに失敗しております。\r復旧するには「ファイル．．．バックアップの読込」で")
        + (kind == LedgerKind::Cash ? QStringLiteral("gs~ファイルまたはoldファイルを開いて下さい。")
                                    : QStringLiteral("cs~ファイルまたはoldファイルを開いて下さい。"));
}

bool hasPeriodTotalsInYearlyLedger(const LedgerTable &table, const ColumnMap &columns, QChar closingFlag)
{
    // Applies only when the closing flag is '0', the same flag for which fillNewLedgerRows writes
    // a previous-year carry-forward row.
    if (closingFlag != QLatin1Char('0'))
        return false;
    const int wzk = columns.wzk();
    // Row 0 holds titles, so data rows start at 1. Any TGK or TRK row with a non-blank wzk cell
    // makes the result true.
    for (int r = 1; r < table.rowCount(); ++r) {
        const QString kind = kindOf(table, columns, r);
        if ((kind == rowkind::TGK || kind == rowkind::TRK) && !table.cell(wzk, r).trimmed().isEmpty())
            return true;
    }
    return false;
}

bool row1DateEmpty(const LedgerTable &table, const ColumnMap &columns)
{
    const int wmd = columns.wmd();
    // A ledger without a date column never counts as having an empty first date.
    return wmd >= 0 && table.cell(wmd, 1).trimmed().isEmpty();
}

// ------------------------------------------------------------ saving

std::optional<QString> overwriteRefusal(LedgerKind kind, const QString &pathName, const QString &bankPathName,
                                        bool sortedView, bool summaryView)
{
    QString copyPath;
    // A cash ledger's own path is checked first. Otherwise the deposit path is checked as a
    // deposit copy, whatever `kind` is. A copy name refuses before the sorted and summary views
    // are considered.
    if (kind == LedgerKind::Cash && isBackupOrOldCopy(pathName, LedgerKind::Cash))
        copyPath = pathName;
    else if (isBackupOrOldCopy(bankPathName, LedgerKind::Deposit))
        copyPath = bankPathName;
    if (!copyPath.isEmpty()) {
        return native(copyPath)
            + QStringLiteral("\rこのファイル名では上書き保存できません。「名前を付けて保存」を行って下さい。");
    }
    if (sortedView)
        return QStringLiteral("これは並べ替えられたデータです。\r名前を付けて保存」を行って下さい。");
    if (summaryView) {
        return QStringLiteral(
            "集計表を上書き保存すると元データが消えます。「名前を付けて保存」を行って下さい。\r"
            "あなたは「名前を付けて保存」がどういうことか理解してますか？\r"
            "意味が判らない方は、大切なデータを無くす恐れがあります。集計表を保存をしないで下さい。");
    }
    return std::nullopt;
}

QString overwriteMissingMessage(const QString &path)
{
    return QStringLiteral("上書きしようとしましたが") + native(path) + QStringLiteral("が見つかりません。")
        + QStringLiteral("\r「名前を付けて保存」を行って下さい。");
}

std::optional<QString> rowsBeforeSaveRefusal(const LedgerTable &table, const ColumnMap &columns)
{
    // Row 0 is joined to comma text and split again; if that round trip gives a different count
    // than the table's columns, saving stops, and the message quotes the count.
    const int titleCount = int(fromCommaText(toCommaText(table.row(0))).size());
    if (titleCount != table.columnCount())
        return QString::number(titleCount) + QStringLiteral("列以降が異常です。\r保存を中止します。");

    const int wmd = columns.wmd();
    // Without a date column there is no blank-date check at all.
    if (wmd < 0)
        return std::nullopt;
    const int wnk = columns.wnk();
    const int wsk = columns.wsk();
    for (int r = 1; r < table.rowCount(); ++r) {
        const QString kind = kindOf(table, columns, r);
        // NGK, SK and KSK rows may keep a blank date.
        if (kind == rowkind::NGK || kind == rowkind::SK || kind == rowkind::KSK)
            continue;
        if (!table.cell(wmd, r).trimmed().isEmpty())
            continue;
        // A blank-dated row is refused only if its wnk or wsk cell holds a non-zero or unreadable
        // amount, and the first such row is named: row 5 with a blank date and "1,000" in wnk
        // gives "5行目…". "0" and blank pass.
        if (!holdsAmount(table.cell(wnk, r)) && !holdsAmount(table.cell(wsk, r)))
            continue;
        return QString::number(r) + QStringLiteral("行目の年月日が空白です。")
            + QStringLiteral("\r入出金のある行は必ず入力して下さい。\r保存を中止します。");
    }
    return std::nullopt;
}

ProposedName proposedSaveAsName(const QString &currentPath, LedgerKind kind)
{
    // For a backup or old copy the proposal is the matching ledger name with the flag set; any
    // other path is proposed as it is.
    if (isBackupOrOldCopy(currentPath, kind))
        return {ledgerPathForCopy(currentPath, kind), true};
    return {currentPath, false};
}

std::optional<QString> copyNameRefusal(const QString &chosenPath)
{
    const QString suffix = suffixOf(chosenPath);
    // All three copy suffixes are refused whatever the ledger kind.
    if (suffix == QLatin1String("gs~") || suffix == QLatin1String("cs~") || suffix == QLatin1String("old"))
        return native(chosenPath) + QStringLiteral("　このファイル名では保存できません。");
    return std::nullopt;
}

QString folderRefusalMessage(const QString &root, LedgerKind kind)
{
    QString text = QStringLiteral("ホルダを変更して保存することはできません。正規のホルダ〔")
        + native(ledgerHomeFolder(root, kind)) + QStringLiteral("〕に保存して下さい。");
    if (kind == LedgerKind::Cash) {
        text += QStringLiteral("\rバックアップ目的の場合は《ファイル．．．バックアップ保存》をご利用下さい。")
            + QStringLiteral("\rまた、ファイル保存を熟知している方は「設定．．．詳細設定．．．画面と印刷．．．")
            + QStringLiteral("保存先を自分で決める」がご利用できます。");
    }
    return text;
}

std::optional<QString> folderRefusal(const QString &chosenPath, const QString &root, LedgerKind kind)
{
    // Only the home folder itself passes; a subfolder of it is refused. samePath ignores case and
    // separator style.
    if (samePath(folderPart(chosenPath), ledgerHomeFolder(root, kind)))
        return std::nullopt;
    return folderRefusalMessage(root, kind);
}

bool samePath(const QString &a, const QString &b)
{
    // Case is ignored, so "C:/Box/A.gsp" and "c:\box\a.GSP" name the same file.
    return normalised(a).compare(normalised(b), Qt::CaseInsensitive) == 0;
}

std::optional<QString> saveAsRefusal(const SaveAsCheck &check)
{
    // Checks in this order: damaged read, copy suffix, saving a summary or sorted view under the
    // ledger's own name, then the home-folder rule, which is skipped for external media or a free
    // choice of folder.
    if (check.readError)
        return kReadErrorSaveMessage;
    if (std::optional<QString> refusal = copyNameRefusal(check.chosenPath))
        return refusal;
    const bool ownName = samePath(check.chosenPath, check.ledgerPath);
    if (check.summaryView && ownName)
        return kSummaryOwnNameMessage;
    if (check.sortedView && ownName)
        return kSortedOwnNameMessage;
    if (!check.externalMedia && !check.freeFolder)
        return folderRefusal(check.chosenPath, check.root, check.kind);
    return std::nullopt;
}

QString cashWritePath(const QString &path)
{
    // A cash ledger read from a csv path is written as gsp: "a.csv" becomes "a.gsp". Other paths
    // are kept.
    return suffixOf(path) == QLatin1String("csv") ? withSuffix(path, QStringLiteral(".gsp")) : path;
}

QString backupPassPath(const QString &ledgerPath, bool backupCopies)
{
    if (!backupCopies)
        return ledgerPath;
    // With copies on, a ledger whose extension has no backup form is written to its own path.
    const QString backup = backupCopyPath(ledgerPath);
    return backup.isEmpty() ? ledgerPath : backup;
}

// ------------------------------------------------------------ new ledger

bool showZeroBalanceHint(LedgerKind kind, QChar showFlag5, Amount balance)
{
    return kind == LedgerKind::Cash && showFlag5 == QLatin1Char('0') && !balance.isZero();
}

Amount lastRowBalance(const LedgerTable &table, const ColumnMap &columns)
{
    // A table with only the title row has no balance and gives a default Amount.
    if (table.rowCount() < 2)
        return Amount();
    return Amount::fromCellText(removeSeparators(table.cell(columns.wzk(), table.rowCount() - 1)));
}

void fillNewLedgerRows(LedgerTable &table, const ColumnMap &columns, const NewLedgerRowsInput &input)
{
    // The row changes are bracketed by beginBulkChange and endBulkChange.
    table.beginBulkChange();
    // qMin keeps the title row if there is one, and copes with an empty table, before the table
    // grows to the fixed new-ledger size.
    table.setRowCount(qMin(table.rowCount(), 1));
    table.setRowCount(kNewLedgerRowCount);
    // Column 0 gets the row numbers 1 to kNewLedgerRowCount - 1.
    for (int r = 1; r < kNewLedgerRowCount; ++r)
        table.setCell(0, r, QString::number(r));

    QString description;
    const QString *kind = nullptr;
    // The closing flag picks the carry-forward row: '0' yearly (NKR), '1' monthly (TKR), and any
    // other value daily (HKR).
    if (input.closing == QLatin1Char('0')) {
        description = QStringLiteral("前年度繰越");
        kind = &rowkind::NKR;
    } else if (input.closing == QLatin1Char('1')) {
        description = QStringLiteral("前月繰越");
        kind = &rowkind::TKR;
    } else {
        description = QStringLiteral("前日繰越");
        kind = &rowkind::HKR;
    }
    const PickerDate &d = input.today;
    table.setCell(columns.wmd(), 1, todayDateText(input.eraDates, false, d, input.era));
    table.setCell(columns.wtn(), 1, description);
    table.setCell(columns.wmk(), 1, *kind);
    table.setCell(columns.wzk(), 1, formatAmountForColumn(input.balanceFormat, input.balance));
    // wym holds the date as eight zero-padded digits: four for the year, then two each for month
    // and day.
    table.setCell(columns.wym(), 1,
                  QStringLiteral("%1%2%3")
                      .arg(d.year, 4, 10, QLatin1Char('0'))
                      .arg(d.month, 2, 10, QLatin1Char('0'))
                      .arg(d.day, 2, 10, QLatin1Char('0')));
    table.endBulkChange();
}

// ------------------------------------------------------------ ledger title

bool titleMustBeBuilt(bool firstRun, bool afterNewLedger, LedgerKind kind, const QString &depositTitle)
{
    if (firstRun || afterNewLedger)
        return true;
    // A deposit ledger whose title is still the placeholder is rebuilt.
    return kind == LedgerKind::Deposit && depositTitle == kDepositTitlePlaceholder;
}

QString buildLedgerTitle(const TitleInput &in)
{
    static const QString nendo = QStringLiteral("年度");
    static const QString depositName = QStringLiteral("預金出納帳");
    const bool nameOnly = in.nameOnlyFlag == QLatin1Char('1');
    QString box = in.titleBox;
    if (!nameOnly) {
        // Unless the flag is '1', everything up to and including the first "年度" is removed, so a
        // stored "05年度現金出納帳" becomes "現金出納帳".
        const qsizetype at = box.indexOf(nendo);
        if (at >= 0)
            box = box.mid(at + nendo.size());
    }
    const QString name = in.kind == LedgerKind::Cash ? box : depositName;
    QString title;
    if (nameOnly) {
        title = name;
    } else {
        const QString source = in.yearBox.isEmpty() ? in.row1Date : in.yearBox;
        // Era dates take the first two characters of the year source; western dates take
        // characters 2 and 3, the last two digits of a four-digit year. The year box wins over the
        // first row's date when it is set.
        title = (in.eraDates ? source.mid(0, 2) : source.mid(2, 2)) + nendo + name;
    }
    if (in.kind == LedgerKind::Deposit) {
        // Deposit titles end with the lower-cased file name without ".csv": "Bank.CSV" adds
        // "(bank)".
        QString file = fileNamePart(in.depositFileName).toLower();
        if (file.endsWith(QLatin1String(".csv")))
            file.chop(4);
        title += QLatin1Char('(') + file + QLatin1Char(')');
    }
    return title;
}

// ------------------------------------------------------------ closing and deleting

bool isDeletableLedgerName(const QString &path, LedgerKind kind)
{
    // Only the ledger suffix itself may be deleted; backup and old copies may not.
    return copyKindOf(path, kind) == CopyKind::Ledger;
}

QString deleteNotLedgerMessage(const QString &title)
{
    return title + QStringLiteral("以外が指定されました。削除できません。");
}

QString deleteQuestion(const QString &path)
{
    // The question names the file only, not its folder.
    return fileNamePart(path) + QStringLiteral("を削除します。よろしいですか");
}

} // namespace cashbook
