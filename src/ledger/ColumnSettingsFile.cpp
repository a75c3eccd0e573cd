/*
 * Reads and writes the column settings files of the cash and deposit ledgers, the deposit
 * number-format property file and a dated old copy of the deposit settings. `ColumnSettingsFiles`
 * resolves each path under the working root. `write`, `readCash` and `readDeposit` share
 * `openColumnFile`, which creates a missing file from the caller's lists. Every operation returns
 * a result with an outcome and, where needed, a `ColumnMessage`; none shows anything itself. Files
 * are CP932 lines: the column file holds the six lists as comma text, one per line, and the
 * property file holds five numbers per column.
 */
#include "ledger/ColumnSettingsFile.h"

#include "ledger/LedgerTable.h"
#include "settings/CommonSettings.h"
#include "util/CommaText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cashbook {

namespace {

// One line per list, in the order of `ColumnLists::all()`.
constexpr int kColumnFileLines = 6;
// For each column, in this order: number, comma, decimals, show-zero and minus.
constexpr int kPropertyLinesPerColumn = 5;

// The program's own names are fixed, but a data folder copied from a
// case-insensitive file system may spell them differently.
QString resolveInFolder(const QString &folder, const QString &name)
{
    // The exact name is tried first, so the usual case needs no directory listing. When nothing
    // matches, the exact path is returned so that a writer can create it.
    const QString exact = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + e;
    }
    return exact;
}

QString shortName(LedgerKind kind)
{
    // The name used in messages, not a path.
    return kind == LedgerKind::Cash ? QStringLiteral("cellList") : QStringLiteral("cellListY");
}

ColumnMessage writeFailedMessage(const QString &path)
{
    return {MsgKind::Error, QStringLiteral("重大エラー！　設定ファイル「") + QDir::toNativeSeparators(path)
                                + QStringLiteral("」が書き込みできません。")};
}

ColumnMessage damagedMessage(LedgerKind kind)
{
    return {MsgKind::Warning,
            QStringLiteral("設定ファイル「") + shortName(kind) + QStringLiteral("」は表異常のため読込できません。")};
}

ColumnMessage readFailedMessage(const QString &path)
{
    return {MsgKind::Error, QStringLiteral("重大エラー！　設定ファイル「") + QDir::toNativeSeparators(path)
                                + QStringLiteral("」がオープンできません。")};
}

void putTitles(LedgerTable *grid, const QStringList &titles)
{
    // A null grid only skips the titles; the lists are still updated by the callers.
    if (!grid)
        return;
    for (int c = 0; c < titles.size(); ++c)
        grid->setCell(c, 0, titles.at(c));
}

bool usable(const ColumnLists &lists)
{
    // A ledger's own lists count as usable only when they are parallel and their count lies within
    // kMinStoredColumns..kMaxLedgerColumns.
    return lists.isParallel() && lists.count() >= kMinStoredColumns && lists.count() <= kMaxLedgerColumns;
}

} // namespace

QStringList columnFileLines(const ColumnLists &lists)
{
    QStringList lines;
    for (const QStringList &l : lists.all())
        lines.append(toCommaText(l));
    return lines;
}

std::optional<ColumnLists> parseColumnFile(const QStringList &lines)
{
    // Fewer than six lines is damaged; lines after the sixth are ignored.
    if (lines.size() < kColumnFileLines)
        return std::nullopt;
    ColumnLists lists;
    lists.colList = fromCommaText(lines.at(0));
    lists.codeList = fromCommaText(lines.at(1));
    lists.itemList = fromCommaText(lines.at(2));
    lists.prtList = fromCommaText(lines.at(3));
    lists.colorList = fromCommaText(lines.at(4));
    lists.dumyList2 = fromCommaText(lines.at(5));
    // A file written without the year column still counts: the column is
    // appended after reading, and the count with it must fit the limits.
    const int withYear = lists.count() + (lists.codeList.contains(key::wym) ? 0 : 1);
    // A file that has exactly kMaxLedgerColumns columns but no year column is rejected, because
    // appending that column would pass the limit.
    if (!lists.isParallel() || withYear < kMinStoredColumns || withYear > kMaxLedgerColumns)
        return std::nullopt;
    return lists;
}

DepositFileColumns depositFileColumnCount(const QString &depositBookPath)
{
    DepositFileColumns r;
    // A missing or unopenable book gives only the message; `r.count` keeps its default.
    const auto lines = readCp932Lines(depositBookPath);
    if (!lines) {
        r.message = ColumnMessage{MsgKind::Warning, QDir::toNativeSeparators(depositBookPath)
                                                        + QStringLiteral("　預金口座が見つかりません。")};
        return r;
    }
    // The count is the number of fields on the first line. An empty file gives 0.
    r.count = lines->lines.isEmpty() ? 0 : int(splitCsvLine(lines->lines.first()).size());
    return r;
}

ColumnSettingsFiles::ColumnSettingsFiles(QString workingRoot) : m_root(std::move(workingRoot)) {}

QString ColumnSettingsFiles::path(LedgerKind kind) const
{
    return kind == LedgerKind::Cash ? resolveInFolder(m_root + QStringLiteral("/CashBox"), kCashColumnFileName)
                                    : resolveInFolder(m_root + QStringLiteral("/BankBox"), kDepositColumnFileName);
}

QString ColumnSettingsFiles::depositOldPath() const
{
    return resolveInFolder(m_root + QStringLiteral("/BankBox"), kDepositColumnOldName);
}

QString ColumnSettingsFiles::propertyPath() const
{
    return resolveInFolder(m_root + QStringLiteral("/BankBox"), kDepositPropertyFileName);
}

ColumnWriteResult ColumnSettingsFiles::write(LedgerKind kind, ColumnLists &lists,
                                             const ColumnFileContext &ctx) const
{
    ColumnWriteResult r;
    // The year column is appended before anything else, so the caller's lists can change even when
    // nothing is written, and the count check below includes it.
    r.yearColumnAdded = ensureYearColumn(lists, ctx.dpiScale);
    if (lists.count() < kMinStoredColumns) {
        r.outcome = ColumnWriteResult::Outcome::RefusedShortKeyList;
        r.message = ColumnMessage{MsgKind::Warning, QStringLiteral("設定ファイル「") + shortName(kind)
                                                        + QStringLiteral("」は表異常のため保存できません。")};
        // `clearModified` is set only for the deposit ledger.
        r.clearModified = kind == LedgerKind::Deposit;
        return r;
    }
    // A save error or an empty width list skips the write silently, with no message.
    if (ctx.saveError) {
        r.outcome = ColumnWriteResult::Outcome::SkippedSaveError;
        return r;
    }
    if (lists.colList.isEmpty()) {
        r.outcome = ColumnWriteResult::Outcome::SkippedNoWidths;
        return r;
    }
    const QString target = path(kind);
    // On success, `outcome` keeps its default.
    if (auto err = writeCp932Lines(target, columnFileLines(lists))) {
        r.outcome = ColumnWriteResult::Outcome::Failed;
        r.error = err;
        r.message = writeFailedMessage(target);
    }
    return r;
}

namespace {

struct ColumnFileOpening
{
    bool finished = false;            // the result is complete: created or unreadable
    std::optional<ColumnLists> lists; // the file's lists; nullopt when damaged
};

// The part both readers share: a missing file is written from the current
// lists, an unreadable one is reported, otherwise its lists are parsed.
ColumnFileOpening openColumnFile(const ColumnSettingsFiles &files, LedgerKind kind, ColumnLists &current,
                                 const ColumnFileContext &ctx, ColumnReadResult &r)
{
    const QString file = files.path(kind);
    // A missing file is written from the caller's current lists, and `write` may append the year
    // column to them.
    if (!QFileInfo::exists(file)) {
        r.outcome = ColumnReadResult::Outcome::Created;
        r.written = files.write(kind, current, ctx);
        r.yearColumnAdded = r.written->yearColumnAdded;
        return {true, std::nullopt};
    }
    const auto text = readCp932Lines(file);
    if (!text) {
        r.outcome = ColumnReadResult::Outcome::Failed;
        r.message = readFailedMessage(file);
        return {true, std::nullopt};
    }
    // A file in the wrong encoding is handled like one that does not parse: both give nullopt.
    return {false, text->encodingOk ? parseColumnFile(text->lines) : std::nullopt};
}

} // namespace

ColumnReadResult ColumnSettingsFiles::readCash(ColumnLists &cash, LedgerTable *grid, ComSettings &settings,
                                               const ColumnFileContext &ctx) const
{
    ColumnReadResult r;
    const ColumnFileOpening opening = openColumnFile(*this, LedgerKind::Cash, cash, ctx, r);
    if (opening.finished)
        return r;
    const std::optional<ColumnLists> &fromFile = opening.lists;
    // The columns of the ledger just read win over a file that does not match
    // them, and over a damaged file. Equal titles over different keys (titles
    // can be renamed) must not load either: the ledger's cells would be read
    // under the wrong keys.
    const bool mismatch = fromFile && !cash.itemList.isEmpty()
        && (fromFile->itemList != cash.itemList || (!cash.codeList.isEmpty() && fromFile->codeList != cash.codeList));
    // A damaged file is rewritten from the ledger's lists when they are usable, and the damage is
    // still reported.
    if (mismatch || (!fromFile && usable(cash))) {
        r.outcome = ColumnReadResult::Outcome::KeptLedgerColumns;
        if (!fromFile)
            r.message = damagedMessage(LedgerKind::Cash);
        r.written = write(LedgerKind::Cash, cash, ctx);
        r.yearColumnAdded = r.written->yearColumnAdded;
        // Only a mismatch sets the LayoutRefit flag to '0'.
        if (mismatch)
            settings.setShowFlag(ShowFlag::LayoutRefit, u'0');
        return r;
    }
    // The file is damaged and the ledger's lists cannot replace it, so `cash` is left as it was.
    if (!fromFile) {
        r.outcome = ColumnReadResult::Outcome::Damaged;
        r.message = damagedMessage(LedgerKind::Cash);
        return r;
    }
    cash = *fromFile;
    putTitles(grid, cash.itemList);
    r.yearColumnAdded = ensureYearColumn(cash, ctx.dpiScale, grid);
    return r;
}

// Unlike `readCash`, nothing here compares the file with the ledger, and a damaged file is only
// reported, never rewritten.
ColumnReadResult ColumnSettingsFiles::readDeposit(ColumnLists &deposit, LedgerTable *grid,
                                                  const ColumnFileContext &ctx) const
{
    ColumnReadResult r;
    const ColumnFileOpening opening = openColumnFile(*this, LedgerKind::Deposit, deposit, ctx, r);
    if (opening.finished)
        return r;
    const std::optional<ColumnLists> &fromFile = opening.lists;
    if (!fromFile) {
        r.outcome = ColumnReadResult::Outcome::Damaged;
        r.message = damagedMessage(LedgerKind::Deposit);
        return r;
    }
    deposit = *fromFile;
    putTitles(grid, deposit.itemList);
    r.yearColumnAdded = ensureYearColumn(deposit, ctx.dpiScale, grid);
    return r;
}

DefaultBuildResult ColumnSettingsFiles::buildDefaultColumns(LedgerKind kind, ColumnLists &lists,
                                                            const QStringList &depositKeys, int depositColumnCount,
                                                            bool westernDates, LedgerTable *grid,
                                                            ComSettings &settings, GridColumnFormats *formats,
                                                            const ColumnFileContext &ctx) const
{
    DefaultBuildResult r;
    // A key list shorter than kMinStoredColumns is replaced by the default key list.
    const QStringList keys = depositKeys.size() < kMinStoredColumns ? kDefaultKeyList.split(QLatin1Char(','))
                                                                     : depositKeys;
    // The lists are emptied first. `readCash` therefore sees no ledger titles, so there is no
    // mismatch, and a damaged file gives `Damaged` instead of being overwritten from stale lists.
    lists.clear();
    if (QFileInfo::exists(path(kind))) {
        const ColumnReadResult read = kind == LedgerKind::Cash ? readCash(lists, grid, settings, ctx)
                                                               : readDeposit(lists, grid, ctx);
        // Any outcome other than `Loaded` falls back to the defaults, and the read's message is
        // kept.
        r.fromFile = read.outcome == ColumnReadResult::Outcome::Loaded;
        if (!r.fromFile)
            r.message = read.message;
    }
    if (!r.fromFile) {
        lists = kind == LedgerKind::Cash
            ? defaultCashColumns(ctx.dpiScale, westernDates)
            : defaultDepositColumns(keys, depositColumnCount, ctx.dpiScale, westernDates);
        if (grid) {
            // The grid only grows here, never shrinks. Titles go in only for the cash ledger.
            if (grid->columnCount() < lists.count())
                grid->setColumnCount(lists.count());
            if (kind == LedgerKind::Cash)
                putTitles(grid, lists.itemList);
        }
        r.written = write(kind, lists, ctx);
        // A write message is used only when no earlier message exists.
        if (r.written->message && !r.message)
            r.message = r.written->message;
    }
    const CodeToColResult cols = mapColumnKeys(lists.codeList, settings.PathName);
    r.index = cols.index;
    r.readError = cols.readError;
    // A key-mapping message replaces any earlier one.
    if (cols.message)
        r.message = cols.message;
    // The default number switches are applied whether the lists came from the file or from the
    // defaults.
    if (formats)
        setDefaultNumberSwitches(*formats, r.index);
    return r;
}

DepositStartResult ColumnSettingsFiles::checkDepositColumnsAtStart(ColumnLists &deposit,
                                                                    const QStringList &depositKeys,
                                                                    int depositFileColumns, bool westernDates,
                                                                    const ColumnFileContext &ctx) const
{
    DepositStartResult r;
    const QString file = path(LedgerKind::Deposit);
    if (QFileInfo::exists(file)) {
        ColumnLists fromFile;
        const ColumnReadResult read = readDeposit(fromFile, nullptr, ctx);
        // Compared with the count the defaults would build, so that a short
        // deposit book does not rebuild the file at every start.
        if (read.outcome == ColumnReadResult::Outcome::Loaded
            && fromFile.count() == clampDepositColumnCount(depositFileColumns)) {
            deposit = fromFile;
            return r;
        }
        QFile::remove(file);
    }
    // The rebuilt lists are returned in `deposit` even when writing them fails.
    deposit = defaultDepositColumns(depositKeys, depositFileColumns, ctx.dpiScale, westernDates);
    r.written = write(LedgerKind::Deposit, deposit, ctx);
    r.rebuilt = true;
    // A file that could not be stored is reported as such, not as created.
    r.message = r.written->message
        ? *r.written->message
        : ColumnMessage{MsgKind::Information,
                        QStringLiteral("預金の設定ファイル「cellListY」を新規作成しました。一旦終了します。")};
    return r;
}

PropertyReadResult ColumnSettingsFiles::readDepositProperties(GridColumnFormats &formats, int columnCount) const
{
    PropertyReadResult r;
    // The column count is bounded to 0..kMaxLedgerColumns, so a negative count writes or reads
    // nothing.
    const int count = qBound(0, columnCount, kMaxLedgerColumns);
    const QString file = propertyPath();
    // A missing property file is created from the formats as they stand, and they are left
    // unchanged.
    if (!QFileInfo::exists(file)) {
        r.created = true;
        r.error = writeDepositProperties(formats, count);
        return r;
    }
    FileError err;
    const auto text = readCp932Lines(file, &err);
    if (!text) {
        r.error = err;
        r.damaged = true;
        return r;
    }
    const QStringList &lines = text->lines;
    // A short file or a bad encoding marks the file damaged, but reading goes on. The early return
    // below leaves the remaining columns unchanged.
    if (!text->encodingOk || lines.size() < qsizetype(count) * kPropertyLinesPerColumn)
        r.damaged = true;
    for (int c = 0; c < count; ++c) {
        for (int k = 0; k < kPropertyLinesPerColumn; ++k) {
            const qsizetype line = qsizetype(c) * kPropertyLinesPerColumn + k;
            if (line >= lines.size())
                return r;
            bool ok = false;
            const int v = lines.at(line).trimmed().toInt(&ok);
            // A value that is not a number or lies outside 0..255 marks the file damaged. That one
            // setting keeps its current value, and reading goes on.
            if (!ok || v < 0 || v > 255) {
                r.damaged = true;
                continue;
            }
            switch (k) {
            // The number and comma switches are decoded with the column index; show-zero and minus
            // are decoded without it.
            case 0: formats.setNumber(c, indexSwitchIsOn(v, c)); break;
            case 1: formats.setComma(c, indexSwitchIsOn(v, c)); break;
            case 2: formats.setDecimals(c, v); break;
            case 3: formats.setShowZero(c, flagSwitchIsOn(v)); break;
            default: formats.setMinus(c, flagSwitchIsOn(v)); break;
            }
        }
    }
    return r;
}

QStringList depositPropertyLines(const GridColumnFormats &formats, int columnCount)
{
    const int count = qBound(0, columnCount, kMaxLedgerColumns);
    auto sw = [](bool on, int c) { return QString::number(storedColumnSwitch(on, c)); };
    QStringList lines;
    // The lines are written in the order the reader expects: five per column, with decimals stored
    // as a plain number.
    for (int c = 0; c < count; ++c) {
        lines.append(sw(formats.isNumber(c), c));
        lines.append(sw(formats.comma(c), c));
        lines.append(QString::number(formats.decimals(c)));
        lines.append(sw(formats.showZero(c), c));
        lines.append(sw(formats.minus(c), c));
    }
    return lines;
}

std::optional<FileError> ColumnSettingsFiles::writeDepositProperties(const GridColumnFormats &formats,
                                                                     int columnCount) const
{
    return writeCp932Lines(propertyPath(), depositPropertyLines(formats, columnCount));
}

OldCopyResult ColumnSettingsFiles::rotateDepositOldCopy() const
{
    OldCopyResult r;
    const QFileInfo ini(path(LedgerKind::Deposit));
    if (!ini.exists())
        return r;
    const QFileInfo old(depositOldPath());
    const QDateTime stamp = ini.lastModified();
    // The copy is skipped when an old copy exists and its date is at most four days before the
    // settings' date. With settings dated day 10, an old copy from day 7 (3 days) is kept, and one
    // from day 5 (5 days) is replaced. An old copy newer than the settings gives a negative count,
    // so it is also kept.
    if (old.exists() && old.lastModified().date().daysTo(stamp.date()) <= 4)
        return r;
    FileError err;
    const auto bytes = readWholeFile(ini.filePath(), &err);
    if (!bytes) {
        r.error = err;
        return r;
    }
    // The bytes are copied unchanged, not re-encoded.
    if (auto e = writeFileAtomically(old.filePath(), *bytes)) {
        r.error = e;
        return r;
    }
    // The copy keeps the original's date, as a file copy does, so that the
    // next rotation counts from the settings it holds.
    QFile copy(old.filePath());
    // When the copy cannot be opened, its date is left as written, and the rotation still reports
    // success.
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(stamp, QFileDevice::FileModificationTime);
    r.copied = true;
    return r;
}

ColumnMessage ColumnSettingsFiles::restoreDepositQuestion()
{
    return {MsgKind::Confirmation,
            QStringLiteral("預金の列設定ファイル（cellListY）を５日前にバックアップされたものに変更します。")};
}

RestoreResult ColumnSettingsFiles::restoreDepositFromOld() const
{
    RestoreResult r;
    const QString old = depositOldPath();
    FileError err;
    const auto bytes = readWholeFile(old, &err);
    // Only a sound old copy replaces the current settings.
    const std::optional<ColumnLists> parsed =
        bytes ? parseColumnFile(splitLines(decodeCp932(*bytes).text)) : std::nullopt;
    if (!parsed) {
        r.message = readFailedMessage(old);
        return r;
    }
    const QString target = path(LedgerKind::Deposit);
    if (writeFileAtomically(target, *bytes)) {
        r.message = writeFailedMessage(target);
        return r;
    }
    r.restored = true;
    // The caller is asked to close the program so that the restored settings are read at the next
    // start.
    r.closeProgram = true;
    r.message = ColumnMessage{MsgKind::Information, QStringLiteral("５日前の設定ファイルに戻されました。一旦終了します。")};
    return r;
}

} // namespace cashbook
