/*
 * Reads, writes, checks and saves the bank account list, a CP932 text file in which each account
 * is a run of lines in the order of BankAccount::values(). It also manages the per-account book
 * files named after the accounts. readBankAccountFile writes a default list when the file is
 * missing, and parses records through parseBankAccountLines, rewriting the file when it holds
 * older record layouts. saveBankAccountList trims and completes the edited rows, writes the list,
 * then deletes the books of accounts no longer named and creates books for accounts that lack one.
 * accountNameRefusal screens every name before it can become a file name, when validating, saving
 * and renaming.
 */
#include "deposit/BankAccounts.h"

#include "ledger/ColumnKeys.h"
#include "ledger/DepositFile.h"
#include "ledger/GridNumber.h"
#include "util/CommaText.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace cashbook {

namespace {

// Records stored before these versions lack their later lines.
constexpr int kFlagsVersion = 200;
constexpr int kTitleVersion = 219;

// Surrounding spaces are ignored. Non-numeric text gives nullopt, which the parser treats as
// damage.
std::optional<int> intValue(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QString bankBox(const QString &root)
{
    return QDir(root).filePath(kBankBoxFolder);
}

QString bookPath(const QString &root, const QString &name)
{
    // A book lives at ROOT/kBankBoxFolder/NAME.csv.
    return QDir(bankBox(root)).filePath(name + QStringLiteral(".csv"));
}

bool sameName(const QString &a, const QString &b)
{
    // Names compare without regard to letter case, both in the duplicate check and when deciding
    // which books to remove.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString trimTrailingSpaces(const QString &s)
{
    // Only trailing ASCII spaces and ideographic spaces (U+3000) are removed; leading ones stay. A
    // name made only of spaces becomes empty.
    qsizetype e = s.size();
    while (e > 0 && (s.at(e - 1) == u' ' || s.at(e - 1) == QChar(0x3000)))
        --e;
    return s.left(e);
}

QStringList BankAccount::values() const
{
    // Twelve values in file order; the two integers are written as decimal text.
    return {yCode,     yKouzaName, yDepoCode,  yDepoKind,  yKouzaZan, yCheck, QString::number(yVersion),
            yCodeData, yKouzaList, yDepoTitle, yDmyStr,    QString::number(yDmyInt)};
}

QList<BankAccount> defaultBankAccounts(int version)
{
    struct Row { const char *code, *name, *depoCode, *kind, *balance; };
    const Row rows[] = {
        {"01", "ＡＢＣ銀行普通", "131", "普通預金", "311800"},
        {"02", "東京下町銀行", "121", "当座預金", "56000"},
        {"03", "高ノ宮信用金庫", "141", "定期預金", "1590394"},
    };
    QList<BankAccount> accounts;
    for (const Row &r : rows) {
        BankAccount a;
        a.yCode = QString::fromUtf8(r.code);
        a.yKouzaName = QString::fromUtf8(r.name);
        a.yDepoCode = QString::fromUtf8(r.depoCode);
        a.yDepoKind = QString::fromUtf8(r.kind);
        a.yKouzaZan = QString::fromUtf8(r.balance);
        a.yCheck = kConfirmedMark;
        a.yVersion = version;
        a.yCodeData = kDefaultKeyList;
        a.yKouzaList = kDefaultDepositFlags;
        a.yDepoTitle = kPlaceholderDepositTitle;
        accounts.append(a);
    }
    // Each default account is confirmed, carries the default keys, flags and placeholder title,
    // and is stamped with the given version.
    return accounts;
}

QString bankAccountOpenFailedMessage(const QString &path)
{
    return QStringLiteral("口座名ファイル「") + path + QStringLiteral("」がオープンできません。\r")
        + QStringLiteral("「設定．．．預金口座名の作成」で内容を確認してください。");
}

QString bankAccountWriteFailedMessage(const QString &path)
{
    return QStringLiteral("口座名ファイル「") + path + QStringLiteral("」が書き込みできません。");
}

std::optional<QStringList> bankAccountFileLines(const QList<BankAccount> &accounts, int version)
{
    QStringList lines;
    // Every value of every record becomes one line; the version and both reserved fields are
    // overwritten for storage.
    lines.reserve(accounts.size() * kBankAccountLines);
    for (const BankAccount &a : accounts) {
        BankAccount stored = a;
        stored.yVersion = version;
        stored.yDmyStr = kReservedText;
        stored.yDmyInt = 0;
        for (const QString &v : stored.values()) {
            // A value holding a line break would split into two lines and shift every later field,
            // so the whole list is refused.
            if (v.contains(u'\n') || v.contains(u'\r'))
                return std::nullopt;
            lines.append(v);
        }
    }
    return lines;
}

Result writeBankAccountFile(const QString &path, const QList<BankAccount> &accounts, int version)
{
    const std::optional<QStringList> lines = bankAccountFileLines(accounts, version);
    // A missing line list, or any non-empty result from writeCp932Lines, counts as failure.
    if (!lines || writeCp932Lines(path, *lines))
        return Result::failure(bankAccountWriteFailedMessage(path));
    return Result::success();
}

BankAccountsParse parseBankAccountLines(const QStringList &lines, int count, int version)
{
    BankAccountsParse result;
    // Example: a count of 60 reads at most kMaxBankAccounts records, and a negative count reads
    // none.
    count = std::clamp(count, 0, kMaxBankAccounts);
    // fail discards the records read so far and clears older, so a damaged file yields no
    // accounts.
    auto fail = [&] {
        result.accounts.clear();
        result.damaged = true;
        result.older = false;
        return result;
    };
    qsizetype at = 0;
    auto next = [&](QString &out) {
        if (at >= lines.size())
            return false;
        out = lines.at(at++);
        return true;
    };
    for (int i = 0; i < count; ++i) {
        BankAccount a;
        QString versionLine;
        // A missing code or name line, or an empty name, ends the list normally; records past it
        // are not read.
        if (!next(a.yCode) || !next(a.yKouzaName) || a.yKouzaName.isEmpty())
            break;
        // A named record cut short is damage, not the end of the list.
        if (!next(a.yDepoCode) || !next(a.yDepoKind) || !next(a.yKouzaZan) || !next(a.yCheck) || !next(versionLine)
            || !next(a.yCodeData))
            return fail();
        const std::optional<int> stored = intValue(versionLine);
        if (!stored)
            return fail();
        a.yVersion = *stored;
        // From version 219 a record has twelve lines. From 200 to 218 it stops after the flags
        // line (nine lines), and below 200 it stops after the key list (eight lines), with the
        // flags taking the default. Older records are upgraded in memory to the current version,
        // with the placeholder title.
        if (*stored < kTitleVersion) {
            result.older = true;
            if (*stored < kFlagsVersion)
                a.yKouzaList = kDefaultDepositFlags;
            else if (!next(a.yKouzaList))
                return fail();
            a.yVersion = version;
            a.yDepoTitle = kPlaceholderDepositTitle;
            a.yDmyStr = QStringLiteral("dumystring");
            a.yDmyInt = 0;
        } else {
            QString reserved;
            if (!next(a.yKouzaList) || !next(a.yDepoTitle) || !next(a.yDmyStr) || !next(reserved))
                return fail();
            const std::optional<int> dmy = intValue(reserved);
            if (!dmy)
                return fail();
            a.yDmyInt = *dmy;
        }
        result.accounts.append(a);
    }
    return result;
}

BankAccountsReadResult readBankAccountFile(const QString &path, int count, int version)
{
    BankAccountsReadResult result;
    // A missing file is replaced by the defaults, which are written at once. With three default
    // accounts, countChanged is true unless count was 3. A failed write still returns the
    // defaults, with failed set.
    if (!QFileInfo::exists(path)) {
        result.accounts = defaultBankAccounts(version);
        result.created = true;
        result.countChanged = count != int(result.accounts.size());
        const Result written = writeBankAccountFile(path, result.accounts, version);
        if (written.failed()) {
            result.failed = true;
            result.message = written.message();
        }
        return result;
    }
    const std::optional<TextLines> file = readCp932Lines(path);
    BankAccountsParse parsed;
    if (file && file->encodingOk)
        parsed = parseBankAccountLines(file->lines, count, version);
    // Bad encoding and damaged records both give the same open-failed message and no accounts.
    if (!file || !file->encodingOk || parsed.damaged) {
        result.failed = true;
        result.message = bankAccountOpenFailedMessage(path);
        return result;
    }
    result.accounts = parsed.accounts;
    // The comparison uses the clamped count: a count of 5 with four records read is a change.
    result.countChanged = int(result.accounts.size()) != std::clamp(count, 0, kMaxBankAccounts);
    if (parsed.older) {
        // The file is written again with every record it holds: records past
        // the count in use are kept, not cut off. A file whose later lines do
        // not read as records is left as it is.
        const BankAccountsParse whole = parseBankAccountLines(file->lines, kMaxBankAccounts, version);
        // A full reparse that fails, or that yields fewer records than the first pass, leaves the
        // file unchanged, and the upgraded accounts are still returned.
        if (whole.damaged || whole.accounts.size() < parsed.accounts.size())
            return result;
        const Result written = writeBankAccountFile(path, whole.accounts, version);
        if (written.failed()) {
            result.failed = true;
            result.message = written.message();
        } else {
            result.rewritten = true;
        }
    }
    return result;
}

Result deleteBankAccountFile(const QString &path)
{
    // A file that does not exist counts as deleted.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        return Result::failure(path + QStringLiteral("の削除に失敗しました。エクスプローラで消して下さい。"));
    return Result::success();
}

BankAccountsReadResult restoreInstalledBankAccounts(const QString &path, int version)
{
    const Result deleted = deleteBankAccountFile(path);
    if (deleted.failed()) {
        BankAccountsReadResult r;
        r.failed = true;
        r.message = deleted.message();
        return r;
    }
    // The first read finds no file and writes the defaults. The second read loads them back with
    // their own count, so the result is what is on disk, and countChanged is always true.
    const BankAccountsReadResult first = readBankAccountFile(path, 0, version);
    if (first.failed)
        return first;
    BankAccountsReadResult second = readBankAccountFile(path, int(first.accounts.size()), version);
    second.created = first.created;
    second.countChanged = true;
    return second;
}

int accountForBookPath(const QList<BankAccount> &accounts, const QString &path)
{
    const QString file = QFileInfo(path).fileName();
    // The test dot > 0 keeps a name whose only dot is its first character whole; "Bank A.csv"
    // gives the stem "Bank A". Matching is exact, letter case included, only named accounts match,
    // and the result is -1 when none does.
    const qsizetype dot = file.lastIndexOf(u'.');
    const QString stem = dot > 0 ? file.left(dot) : file;
    for (int i = 0; i < accounts.size(); ++i) {
        if (accounts.at(i).hasName() && accounts.at(i).yKouzaName == stem)
            return i;
    }
    return -1;
}

// ---------------------------------------------------------------- names

std::optional<QString> accountNameRefusal(int row, const QString &name)
{
    // row is the 1-based number shown in the message; it plays no part in the checks.
    const QString refusal = QString::number(row) + QStringLiteral("行目の口座名「") + name
        + QStringLiteral("」はファイル名に使えません。\r")
        + QStringLiteral("記号 \\ / : * ? \" < > | と制御文字は使えず、「.」で終わる名前も使えません。");
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c))
            return refusal;
    }
    if (name.endsWith(u'.') || name.trimmed().isEmpty())
        return refusal;
    // Names the system keeps for devices, with or without an extension.
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL")};
    if (devices.contains(stem)
        || (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
            && stem.at(3) >= u'1' && stem.at(3) <= u'9'))
        return refusal;
    // Last, the name must encode in CP932, the file's encoding; this refusal has its own message.
    if (!encodeCp932(name))
        return QString::number(row) + QStringLiteral("行目の口座名「") + name
            + QStringLiteral("」には保存できない文字が含まれています。");
    return std::nullopt;
}

std::optional<QString> validateBankAccounts(const QList<BankAccount> &rows)
{
    // Only the first kMaxBankAccounts rows are checked. lastNamed marks the end of the list, so
    // blank rows after it are allowed.
    const int n = int(std::min<qsizetype>(rows.size(), kMaxBankAccounts));
    int lastNamed = -1;
    for (int i = 0; i < n; ++i) {
        if (rows.at(i).hasName())
            lastNamed = i;
    }
    if (lastNamed < 0)
        return kNoAccountMessage;
    for (int i = 0; i < n; ++i) {
        const BankAccount &a = rows.at(i);
        const QString number = QString::number(i + 1);
        if (!a.hasName()) {
            // Example: with names in rows 1 and 3 and row 2 blank, row 2 is refused; blank rows
            // after row 3 pass.
            if (i < lastNamed)
                return number + QStringLiteral("行目が空白です。空白行は「編集．．．行の削除」で消して下さい。");
            continue;
        }
        if (a.yCode.isEmpty())
            return number + QStringLiteral("行目の「Hコード」が空白です。\r「Hコード」を入力して下さい。例：01～09のどれか");
        if (const std::optional<QString> refusal = accountNameRefusal(i + 1, a.yKouzaName))
            return refusal;
        // Each named row is compared with every later row. Codes must differ when both are
        // non-empty, and names must differ without regard to letter case. Row numbers in the
        // messages are 1-based.
        for (int j = i + 1; j < n; ++j) {
            const BankAccount &b = rows.at(j);
            const QString pair = number + QStringLiteral("行と") + QString::number(j + 1);
            if (!b.yCode.isEmpty() && b.yCode == a.yCode)
                return pair + QStringLiteral("行のコードが重複しています。");
            if (b.hasName() && sameName(b.yKouzaName, a.yKouzaName))
                return pair + QStringLiteral("行の口座名が重複しています。");
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- renaming

std::optional<QString> renameStartRefusal(const QString &oldName, const QString &shownDepositAccount)
{
    // Renaming is refused while the book of that very account is on screen; an empty shown name
    // never matches.
    if (!shownDepositAccount.isEmpty() && shownDepositAccount == oldName)
        return oldName + QStringLiteral("の預金出納帳が画面に表示されています。変更できません。");
    return std::nullopt;
}

QString renameQuestion(const QString &oldName, const QString &newName)
{
    return QStringLiteral("前回の預金口座名『") + oldName + QStringLiteral("』を『") + newName
        + QStringLiteral("』に変更します。");
}

Result renameDepositBook(const QString &workingRoot, const QString &oldName, const QString &newName)
{
    // The new name must pass the same file-name checks as on saving; the row number 1 only fills
    // the message text, which is not used.
    if (accountNameRefusal(1, newName) || oldName.isEmpty())
        return Result::failure(kRenameFailedMessage);
    const QString from = bookPath(workingRoot, oldName);
    const QString to = bookPath(workingRoot, newName);
    // Another account's book is never overwritten; QFile::rename refuses an
    // existing target, and a name differing only in letter case counts as
    // the same file where the system says so.
    if (!QFileInfo::exists(from) || QFileInfo::exists(to) || !QFile::rename(from, to))
        return Result::failure(kRenameFailedMessage);
    return Result::success();
}

QString deleteAccountQuestion(const QString &name)
{
    return QStringLiteral("口座名「") + name + QStringLiteral("」は削除されます。よろしいですか？");
}

// ---------------------------------------------------------------- saving

BankListSaveResult saveBankAccountList(const QList<BankAccount> &rows, const QList<BankAccount> &previous,
                                       const QList<bool> &renamed, const BankListSaveContext &ctx)
{
    BankListSaveResult result;
    const int n = int(std::min<qsizetype>(rows.size(), kMaxBankAccounts));
    int count = 0;
    // count is the run of named rows from the top. The first blank row ends it, and rows after it
    // are not saved.
    while (count < n && !trimTrailingSpaces(rows.at(count).yKouzaName).isEmpty())
        ++count;
    // A name that cannot name a file must never reach the disk.
    for (int i = 0; i < count; ++i) {
        // Every name is checked before anything is written, so a refused name leaves the disk
        // untouched.
        if (std::optional<QString> refusal = accountNameRefusal(i + 1, trimTrailingSpaces(rows.at(i).yKouzaName))) {
            result.failed = true;
            result.message = *refusal;
            return result;
        }
    }
    QString flags = kDefaultDepositFlags;
    // Accounts without flags get the default flags, with the first character set from
    // ctx.eraDates.
    flags[0] = ctx.eraDates ? u'1' : u'0';
    const QString keys = toCommaText(ctx.depositKeys);
    for (int i = 0; i < count; ++i) {
        BankAccount a = rows.at(i);
        a.yCode = trimTrailingSpaces(a.yCode);
        a.yKouzaName = trimTrailingSpaces(a.yKouzaName);
        a.yDepoCode = trimTrailingSpaces(a.yDepoCode);
        a.yDepoKind = trimTrailingSpaces(a.yDepoKind);
        // The grid shows balances with separators; they are stored after removeSeparators.
        a.yKouzaZan = removeSeparators(trimTrailingSpaces(a.yKouzaZan));
        a.yCheck = kConfirmedMark;
        a.yVersion = ctx.version;
        // A renamed row's stored keys are replaced by the current deposit keys, and so is an empty
        // key list. A row without flags or title gets the defaults, with the title built around
        // the account name.
        if (a.yCodeData.isEmpty() || (i < renamed.size() && renamed.at(i)))
            a.yCodeData = keys;
        if (a.yKouzaList.isEmpty())
            a.yKouzaList = flags;
        if (a.yDepoTitle.isEmpty())
            a.yDepoTitle = QStringLiteral("預金出納帳（") + a.yKouzaName + QStringLiteral("）");
        a.yDmyStr = kReservedText;
        a.yDmyInt = 0;
        // accountBox gets every saved name; kindBox gets each distinct non-empty kind, in row
        // order.
        result.accountBox.append(a.yKouzaName);
        if (!a.yDepoKind.isEmpty() && !result.kindBox.contains(a.yDepoKind))
            result.kindBox.append(a.yDepoKind);
        result.accounts.append(a);
    }

    // The list file is written before any book is deleted or created, so a failure here changes no
    // book.
    const Result written =
        writeBankAccountFile(QDir(ctx.workingRoot).filePath(kBankAccountFileName), result.accounts, ctx.version);
    if (written.failed()) {
        result.failed = true;
        result.message = written.message();
        return result;
    }

    // Books of accounts removed in this edit, with their backups.
    auto stillNamed = [&](const QString &name) {
        for (const BankAccount &a : result.accounts) {
            if (sameName(a.yKouzaName, name))
                return true;
        }
        return false;
    };
    // A previous account's book is kept when its name is still saved, compared without letter
    // case. Names that fail the file-name checks are skipped, so no unusable path is built. Both
    // the .csv and the .cs~ file are removed, and a removal that fails is not reported.
    for (const BankAccount &old : previous) {
        if (!old.hasName() || stillNamed(old.yKouzaName) || accountNameRefusal(1, old.yKouzaName))
            continue;
        for (const char *suffix : {".csv", ".cs~"}) {
            const QString file = QDir(bankBox(ctx.workingRoot)).filePath(old.yKouzaName + QLatin1String(suffix));
            if (QFileInfo::exists(file) && QFile::remove(file))
                result.deletedFiles.append(file);
        }
    }

    // A book for every account that has none.
    if (!QDir().mkpath(bankBox(ctx.workingRoot))) {
        result.failed = true;
        result.message = depositCannotSaveMessage(bankBox(ctx.workingRoot));
        return result;
    }
    // Books that already exist are left as they are, and a new book opens with the account's
    // stored balance. A write failure stops the loop; by then the list is saved and the earlier
    // books are created.
    for (const BankAccount &a : result.accounts) {
        const QString file = bookPath(ctx.workingRoot, a.yKouzaName);
        if (QFileInfo::exists(file))
            continue;
        NewDepositBookOptions o;
        o.keys = ctx.depositKeys;
        o.titles = ctx.depositTitles;
        o.firstDate = ctx.cashFirstDate;
        o.openingBalance = a.yKouzaZan;
        o.versionText = ctx.versionText;
        if (writeNewDepositBook(file, o)) {
            result.failed = true;
            result.message = depositCannotSaveMessage(file);
            return result;
        }
        result.createdBooks.append(file);
    }
    return result;
}

// ---------------------------------------------------------------- column count

std::optional<QString> depositColumnCountMismatch(const QList<BankAccount> &accounts, const QStringList &depositKeys,
                                                  ColumnCheckCaller caller)
{
    // Only the first named account whose stored key list has a different count from depositKeys is
    // reported; unnamed rows are skipped.
    for (const BankAccount &a : accounts) {
        if (!a.hasName())
            continue;
        if (fromCommaText(a.yCodeData).size() == depositKeys.size())
            continue;
        const QString &name = a.yKouzaName;
        // The editor's message asks for the account to be deleted; the message for any other
        // caller asks the user to check the columns and save.
        if (caller == ColumnCheckCaller::Editor)
            return QStringLiteral("預金出納帳（") + name + QStringLiteral("）の列数が異常です。\r")
                + QStringLiteral("「預金口座名の作成」で口座名「") + name + QStringLiteral("」を削除してください。\r")
                + QStringLiteral("口座名「") + name
                + QStringLiteral("」を残しておきたい場合は「表示．．．預金出納帳」を行って下さい。");
        return QStringLiteral("預金出納帳（") + name + QStringLiteral("）の列数が変わっていませんか？\r")
            + QStringLiteral("列の数を確認して正常ならば《ファイル．．．上書き保存》を行って下さい。");
    }
    return std::nullopt;
}

} // namespace cashbook
