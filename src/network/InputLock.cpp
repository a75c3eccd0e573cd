/*
 * Keeps a text lock file in a shared folder, with one line for each computer and book holding
 * input: the computer name, "%&", then GENKIN for the cash book or YOKIN for the deposit book.
 * Every read-modify-write of that file, by take, release or clear, runs under a second lock file
 * beside it (the path plus ".lock"), taken with acquireSideLock. take refuses when another
 * computer holds the same book; otherwise it appends this computer's line and reads the file back
 * to confirm it. release drops this computer's lines for the book, and clear deletes the whole
 * file.
 */
#include "network/InputLock.h"

#include "settings/Sharing.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QLockFile>
#include <QRandomGenerator>
#include <QThread>

#include <utility>

namespace cashbook {

namespace {

// Separates the computer name from the book tag in each line.
const QString kSeparator = QStringLiteral("%&");

// The side lock is held only for one read-modify-write; a holder that died
// leaves a lock file that counts as stale after this long.
constexpr int kSideLockStaleMs = 10000;
// The side lock is waited for up to this long before take, release or clear gives up.
constexpr int kSideLockWaitMs = 15000;

// QLockFile's own waiting doubles its pause up to seconds; a short
// read-modify-write wants to be retried at once, in small random steps so
// that waiting computers do not retry in step.
bool acquireSideLock(QLockFile &side)
{
    side.setStaleLockTime(kSideLockStaleMs);
    QDeadlineTimer deadline(kSideLockWaitMs);
    for (;;) {
        if (side.tryLock(0))
            return true;
        // Permission and unknown errors end the wait at once; only a lock that is held, or stale,
        // is retried.
        if (side.error() == QLockFile::PermissionError || side.error() == QLockFile::UnknownError)
            return false;
        if (deadline.hasExpired())
            return false;
        // Pauses last from 1000 to 4999 microseconds, since bounded(4000) returns 0 to 3999.
        QThread::usleep(1000 + QRandomGenerator::global()->bounded(4000));
    }
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString readFailedMessage(const QString &path)
{
    return nativePath(path) + QStringLiteral("の読込に失敗しました。SaveUseNet()");
}

QString writeFailedMessage(const QString &path)
{
    return nativePath(path) + QStringLiteral(" の書き込みに失敗しました。マイコンピュータでネットワーク接続を確認下さい。");
}

QString notVerifiedMessage(const QString &path)
{
    return nativePath(path) + QStringLiteral(" の書き込みに失敗しました。SaveUseNet(1)");
}

// The lines of the lock file; a missing file has none. nullopt when the file
// is there but cannot be read or is not text of the code page.
std::optional<QStringList> readLockLines(const QString &path)
{
    // A missing lock file reads as an empty list, so no book counts as held.
    if (!QFileInfo::exists(path))
        return QStringList();
    const auto text = readCp932Lines(path);
    if (!text || !text->encodingOk)
        return std::nullopt;
    QStringList lines;
    for (const QString &line : text->lines)
        if (!trimBlanks(line).isEmpty())
            lines << line;
    return lines;
}

} // namespace

QString bookTagText(BookTag tag)
{
    return tag == BookTag::Cash ? QStringLiteral("GENKIN") : QStringLiteral("YOKIN");
}

std::optional<BookTag> bookTagFromText(const QString &text)
{
    if (text == QLatin1String("GENKIN"))
        return BookTag::Cash;
    if (text == QLatin1String("YOKIN"))
        return BookTag::Deposit;
    return std::nullopt;
}

QString lockFilePath(const QString &sharedFolder)
{
    return QDir(sharedFolder).filePath(QString::fromLatin1(kLockFileName));
}

std::optional<LockEntry> parseLockEntry(const QString &line)
{
    // The line is split at the last separator, so a computer name that itself contains "%&" stays
    // whole: "PC %& A %& YOKIN" gives the computer "PC %& A" and the tag "YOKIN".
    const qsizetype at = line.lastIndexOf(kSeparator);
    if (at < 0)
        return std::nullopt;
    return LockEntry{trimBlanks(line.left(at)), trimBlanks(line.mid(at + kSeparator.size()))};
}

QString lockEntryLine(const QString &computer, BookTag tag)
{
    return trimBlanks(computer) + kSeparator + bookTagText(tag);
}

bool isEntryOf(const QString &line, const QString &computer, BookTag tag)
{
    const auto entry = parseLockEntry(line);
    // The tag must match exactly, while computer names are compared through sameComputerName.
    return entry && entry->tag == bookTagText(tag) && sameComputerName(entry->computer, computer);
}

bool isEntryOfOther(const QString &line, const QString &computer, BookTag tag)
{
    const auto entry = parseLockEntry(line);
    return entry && entry->tag == bookTagText(tag) && !sameComputerName(entry->computer, computer);
}

QString noComputerNameMessage()
{
    return QStringLiteral("あなたのコンピュータ名が取得できません。\r《設定．．．詳細設定．．．データ共有》で"
                          "「ネットワークドライブでデータを共有をする」チェックを外して下さい。");
}

// The computer name is trimmed once here, so every entry line and comparison uses the same form.
InputLock::InputLock(QString sharedFolder, QString computerName)
    : m_folder(std::move(sharedFolder)), m_computer(trimBlanks(computerName))
{
}

QString InputLock::filePath() const
{
    return lockFilePath(m_folder);
}

std::optional<LockStatus> InputLock::status(BookTag tag, QString *message) const
{
    const auto lines = readLockLines(filePath());
    if (!lines) {
        if (message)
            *message = QStringLiteral("WaiteProgres()で異常が発生しました。");
        return std::nullopt;
    }
    LockStatus st;
    // Any own line sets ownEntry, while otherHolder keeps only the first line of another computer
    // for this book.
    for (const QString &line : *lines) {
        if (isEntryOf(line, m_computer, tag))
            st.ownEntry = true;
        else if (st.otherHolder.isEmpty() && isEntryOfOther(line, m_computer, tag))
            st.otherHolder = line;
    }
    return st;
}

TakeOutcome InputLock::take(BookTag tag) const
{
    const QString path = filePath();
    // Without a computer name, take fails before touching either file.
    if (m_computer.isEmpty())
        return {TakeOutcome::Kind::Failed, {}, noComputerNameMessage()};
    QLockFile side(path + QStringLiteral(".lock"));
    if (!acquireSideLock(side))
        return {TakeOutcome::Kind::Failed, {}, writeFailedMessage(path)};

    auto lines = readLockLines(path);
    if (!lines)
        return {TakeOutcome::Kind::Failed, {}, readFailedMessage(path)};
    bool own = false;
    // Another computer's entry wins even when this computer also has one, and the file is then
    // left unchanged.
    for (const QString &line : *lines) {
        if (isEntryOfOther(line, m_computer, tag))
            return {TakeOutcome::Kind::HeldByOther, line, {}};
        if (isEntryOf(line, m_computer, tag))
            own = true;
    }
    // An existing own entry counts as taken without rewriting the file.
    if (own)
        return {TakeOutcome::Kind::Taken, {}, {}};

    lines->append(lockEntryLine(m_computer, tag));
    // A truthy result from the write is treated as failure.
    if (writeCp932Lines(path, *lines))
        return {TakeOutcome::Kind::Failed, {}, writeFailedMessage(path)};

    // Read back: a share that accepted the write without keeping it must not
    // leave this computer believing it holds the lock.
    const auto check = readLockLines(path);
    if (!check)
        return {TakeOutcome::Kind::Failed, {}, writeFailedMessage(path)};
    int mine = 0;
    for (const QString &line : *check) {
        if (isEntryOfOther(line, m_computer, tag))
            return {TakeOutcome::Kind::Failed, {}, notVerifiedMessage(path)};
        if (isEntryOf(line, m_computer, tag))
            ++mine;
    }
    // Exactly one own line must come back: none fails, and so does more than one.
    if (mine != 1)
        return {TakeOutcome::Kind::Failed, {}, notVerifiedMessage(path)};
    return {TakeOutcome::Kind::Taken, {}, {}};
}

Result InputLock::release(BookTag tag) const
{
    const QString path = filePath();
    if (m_computer.isEmpty())
        return Result::failure(noComputerNameMessage(), MsgKind::Information);
    // A missing file has nothing to release, so success is returned without taking the side lock.
    if (!QFileInfo::exists(path))
        return Result::success();
    QLockFile side(path + QStringLiteral(".lock"));
    if (!acquireSideLock(side))
        return Result::failure(writeFailedMessage(path), MsgKind::Information);
    const auto lines = readLockLines(path);
    if (!lines)
        return Result::failure(readFailedMessage(path), MsgKind::Information);
    QStringList kept;
    for (const QString &line : *lines)
        if (!isEntryOf(line, m_computer, tag))
            kept << line;
    // When no line was removed, the file is not rewritten.
    if (kept.size() == lines->size())
        return Result::success();
    if (writeCp932Lines(path, kept))
        return Result::failure(writeFailedMessage(path), MsgKind::Information);
    return Result::success();
}

InputLock::ClearOutcome InputLock::clear() const
{
    const QString path = filePath();
    QLockFile side(path + QStringLiteral(".lock"));
    if (!acquireSideLock(side))
        return ClearOutcome::Failed;
    // Both the existence check and the removal happen while the side lock is held.
    if (!QFileInfo::exists(path))
        return ClearOutcome::AlreadyClear;
    return QFile::remove(path) ? ClearOutcome::Cleared : ClearOutcome::Failed;
}

QString InputLock::clearMessage(ClearOutcome outcome)
{
    switch (outcome) {
    case ClearOutcome::Cleared:
        return QStringLiteral("初期化完了しました。");
    case ClearOutcome::AlreadyClear:
        return QStringLiteral("初期化は完了しています。");
    case ClearOutcome::Failed:
        break;
    }
    return QStringLiteral("初期化に失敗しました。");
}

} // namespace cashbook
