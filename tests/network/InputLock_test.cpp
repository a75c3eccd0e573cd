/*
 * Tests the network sharing helpers over temporary folders. These cover how an input-lock line is
 * matched to a computer and a book tag, and the administrator check driven by ComList and
 * svrCompName. They also cover the InputLock file, in which each computer appends a "name%&TAG"
 * line per book it takes and removes the line on release. Further tests check how failures are
 * reported without touching the file, the shared-folder check, and the LanPath file round trip.
 * Names and paths go to disk in the code page rather than UTF-8, and the tests compare the raw
 * bytes.
 */
#include "network/InputLock.h"
#include "network/LanPathFile.h"
#include "network/SharedFolder.h"
#include "settings/CommonSettings.h"
#include "settings/Sharing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one read
// the same.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A failing ASSERT returns only from this helper; the calling test carries on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct NameCase
{
    const char *line;
    const char *computer;
    bool own;   // the computer's entry for GENKIN
    bool other; // another computer's entry for GENKIN
};

} // namespace

// Whole-entry comparison: the name before the last "%&", trimmed, ignoring
// case; never a substring.
TEST(LockEntryTest, ComparesWholeNames)
{
    // Both predicates are false whenever the tag is not GENKIN or the line has no separator, and
    // no row has both set.
    const NameCase cases[] = {
        {"PC1%&GENKIN", "PC1", true, false},
        {"PC10%&GENKIN", "PC1", false, true},   // PC1 is a prefix of PC10
        {"PC1%&GENKIN", "PC10", false, true},
        {"XPC1%&GENKIN", "PC1", false, true},   // and a suffix of XPC1
        {"pc1%&GENKIN", "PC1", true, false},    // letter case
        {"  PC1 %&GENKIN ", "PC1", true, false}, // blanks around name and tag
        {"PC1%&GENKIN", " pc1 ", true, false},
        {"PC1%&YOKIN", "PC1", false, false},    // the other tag is neither
        {"PC2%&YOKIN", "PC1", false, false},
        {"PC2%&genkin", "PC1", false, false},   // tags are stored in capitals
        {"PC2%&GENKINX", "PC1", false, false},
        {"A%&B%&GENKIN", "A%&B", true, false},  // the last separator splits
        {"PC1GENKIN", "PC1", false, false},     // no separator: no entry
        {"", "PC1", false, false},
        {"%&GENKIN", "PC1", false, true},       // an entry without a name is someone else's
        {"%&GENKIN", "", false, true},          // and never an empty name's own
        {"パソコン１%&GENKIN", "パソコン１", true, false},
    };
    for (const NameCase &c : cases) {
        const QString line = QString::fromUtf8(c.line);
        const QString computer = QString::fromUtf8(c.computer);
        // BookTag::Cash is stored as GENKIN, as the take test's file bytes show.
        EXPECT_EQ(isEntryOf(line, computer, BookTag::Cash), c.own) << c.line << " / " << c.computer;
        EXPECT_EQ(isEntryOfOther(line, computer, BookTag::Cash), c.other) << c.line << " / " << c.computer;
    }
}

TEST(LockEntryTest, AdministratorTestIsTrimmedAndIgnoresCase)
{
    ComSettings c;
    // The ninth character, at index 8, is '1', which switches sharing on; the end of the test sets
    // it to '0'.
    c.ComList = QStringLiteral("000000001000000000000000000000");
    // Refused unless both names are non-empty and equal after trimming, ignoring case.
    struct Row { const char *admin; const char *me; bool refused; } rows[] = {
        {"SERVER", "SERVER", false}, {"server", "SERVER", false}, {" SERVER ", "SERVER", false},
        {"SERVER", "SERVER2", true}, {"SERVER2", "SERVER", true}, {"", "SERVER", true},
        {"SERVER", "", true},
    };
    for (const Row &r : rows) {
        c.svrCompName = QString::fromUtf8(r.admin);
        EXPECT_EQ(refusedAsNotAdministrator(c, QString::fromUtf8(r.me)), r.refused) << r.admin << " / " << r.me;
    }
    // Sharing off: nobody is refused.
    c.ComList[8] = u'0';
    c.svrCompName = QStringLiteral("SERVER");
    EXPECT_FALSE(refusedAsNotAdministrator(c, QStringLiteral("OTHER")));
    EXPECT_EQ(notAdministratorMessage(), QStringLiteral("管理者以外は使用できません。"));
}

TEST(InputLockTest, TakeWritesTheEntryInTheStoredForm)
{
    QTemporaryDir dir;
    const InputLock lock(dir.path(), QStringLiteral("PC1"));
    EXPECT_EQ(lock.filePath(), dir.filePath(QStringLiteral("Wratxcnv.dll")));
    // No file: free, and the first take creates it with one line.
    const auto before = lock.status(BookTag::Cash);
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->ownEntry);
    EXPECT_FALSE(before->heldByOther());
    // The first take creates the file and writes one CRLF-terminated line in the form computer
    // name, "%&", tag.
    EXPECT_EQ(lock.take(BookTag::Cash).kind, TakeOutcome::Kind::Taken);
    EXPECT_EQ(readBytes(lock.filePath()), QByteArray("PC1%&GENKIN\r\n"));
    // Taking again writes nothing.
    EXPECT_EQ(lock.take(BookTag::Cash).kind, TakeOutcome::Kind::Taken);
    EXPECT_EQ(readBytes(lock.filePath()), QByteArray("PC1%&GENKIN\r\n"));
    // Deposit is stored as YOKIN and appended after the cash line. Each release removes only its
    // own tag's line.
    EXPECT_EQ(lock.take(BookTag::Deposit).kind, TakeOutcome::Kind::Taken);
    EXPECT_EQ(readBytes(lock.filePath()), QByteArray("PC1%&GENKIN\r\nPC1%&YOKIN\r\n"));
    ASSERT_TRUE(lock.release(BookTag::Cash).succeeded());
    EXPECT_EQ(readBytes(lock.filePath()), QByteArray("PC1%&YOKIN\r\n"));
    ASSERT_TRUE(lock.release(BookTag::Deposit).succeeded());
    // After the last release the file is either empty or gone; readBytes cannot tell which.
    EXPECT_EQ(readBytes(lock.filePath()), QByteArray());
}

TEST(InputLockTest, CodePageNamesAreStoredInTheCodePage)
{
    QTemporaryDir dir;
    const InputLock lock(dir.path(), QStringLiteral("経理"));
    ASSERT_EQ(lock.take(BookTag::Deposit).kind, TakeOutcome::Kind::Taken);
    // 経 = 8C 6F, 理 = 97 9D in the code page.
    EXPECT_EQ(readBytes(lock.filePath()), QByteArray("\x8C\x6F\x97\x9D%&YOKIN\r\n"));
}

TEST(InputLockTest, AnotherComputerBlocksItsTagOnly)
{
    QTemporaryDir dir;
    const InputLock pc1(dir.path(), QStringLiteral("PC1"));
    const InputLock pc10(dir.path(), QStringLiteral("PC10"));
    // PC10 takes the deposit book first, and PC1 is blocked on it even though its name is a prefix
    // of PC10. The holder is reported as the whole line.
    ASSERT_EQ(pc10.take(BookTag::Deposit).kind, TakeOutcome::Kind::Taken);

    const TakeOutcome blocked = pc1.take(BookTag::Deposit);
    EXPECT_EQ(blocked.kind, TakeOutcome::Kind::HeldByOther);
    EXPECT_EQ(blocked.holder, QStringLiteral("PC10%&YOKIN"));
    const auto st = pc1.status(BookTag::Deposit);
    ASSERT_TRUE(st);
    EXPECT_FALSE(st->ownEntry);
    EXPECT_EQ(st->otherHolder, QStringLiteral("PC10%&YOKIN"));
    // The cash book is free for PC1.
    EXPECT_EQ(pc1.take(BookTag::Cash).kind, TakeOutcome::Kind::Taken);
    // PC1's release leaves PC10's entry alone.
    ASSERT_TRUE(pc1.release(BookTag::Deposit).succeeded());
    ASSERT_TRUE(pc1.release(BookTag::Cash).succeeded());
    EXPECT_EQ(readBytes(pc1.filePath()), QByteArray("PC10%&YOKIN\r\n"));
}

TEST(InputLockTest, OwnEntryInOtherCaseCountsAndIsReleased)
{
    QTemporaryDir dir;
    // The file already holds PC1's cash entry, in other case and with blanks. The take counts it
    // as own and writes nothing, and the release drops only that line, keeping the line that is
    // not an entry.
    writeBytes(lockFilePath(dir.path()), "other%&YOKIN\r\n pc1 %&GENKIN\r\nnot an entry\r\n");
    const InputLock pc1(dir.path(), QStringLiteral("PC1"));
    EXPECT_EQ(pc1.take(BookTag::Cash).kind, TakeOutcome::Kind::Taken);
    EXPECT_EQ(readBytes(pc1.filePath()), QByteArray("other%&YOKIN\r\n pc1 %&GENKIN\r\nnot an entry\r\n"));
    ASSERT_TRUE(pc1.release(BookTag::Cash).succeeded());
    EXPECT_EQ(readBytes(pc1.filePath()), QByteArray("other%&YOKIN\r\nnot an entry\r\n"));
}

TEST(InputLockTest, UnreadableFileFailsClosed)
{
    QTemporaryDir dir;
    const QString path = lockFilePath(dir.path());
    // A byte sequence that is no text of the code page.
    writeBytes(path, "PC2%&GENKIN\r\n\x81\x20\x81\r\n");
    const InputLock pc1(dir.path(), QStringLiteral("PC1"));
    // Take, status and release all fail on a file that cannot be read as text, and the take
    // message names the native path.
    const TakeOutcome outcome = pc1.take(BookTag::Cash);
    EXPECT_EQ(outcome.kind, TakeOutcome::Kind::Failed);
    EXPECT_EQ(outcome.message, QDir::toNativeSeparators(path) + QStringLiteral("の読込に失敗しました。SaveUseNet()"));
    QString message;
    EXPECT_FALSE(pc1.status(BookTag::Cash, &message));
    EXPECT_EQ(message, QStringLiteral("WaiteProgres()で異常が発生しました。"));
    EXPECT_TRUE(pc1.release(BookTag::Cash).failed());
    // Nothing was written over the damaged file.
    EXPECT_EQ(readBytes(path), QByteArray("PC2%&GENKIN\r\n\x81\x20\x81\r\n"));

    // A folder in the file's place cannot be read either.
    QTemporaryDir dir2;
    // A folder named like the lock file cannot be opened as a file, so take fails as well.
    ASSERT_TRUE(QDir(dir2.path()).mkdir(QStringLiteral("Wratxcnv.dll")));
    EXPECT_EQ(InputLock(dir2.path(), QStringLiteral("PC1")).take(BookTag::Cash).kind, TakeOutcome::Kind::Failed);
}

TEST(InputLockTest, EmptyComputerNameRefusesSharing)
{
    QTemporaryDir dir;
    // A name of blanks counts as empty after trimming. The take fails before the lock file is
    // created.
    const InputLock nameless(dir.path(), QStringLiteral("  "));
    const TakeOutcome outcome = nameless.take(BookTag::Cash);
    EXPECT_EQ(outcome.kind, TakeOutcome::Kind::Failed);
    EXPECT_EQ(outcome.message, QStringLiteral("あなたのコンピュータ名が取得できません。\r《設定．．．詳細設定．．．データ共有》で"
                                              "「ネットワークドライブでデータを共有をする」チェックを外して下さい。"));
    EXPECT_FALSE(QFile::exists(nameless.filePath()));
    // With an empty name the folder check fails with the same message, even with the flag '0',
    // which otherwise skips the test.
    const SharedFolderCheck check = checkSharedFolder(dir.path(), u'0', QString());
    EXPECT_FALSE(check.usable);
    EXPECT_EQ(check.message, outcome.message);
}

TEST(InputLockTest, ClearRemovesEveryEntry)
{
    QTemporaryDir dir;
    const InputLock lock(dir.path(), QStringLiteral("PC1"));
    // Clearing a folder that has no lock file reports AlreadyClear.
    EXPECT_EQ(lock.clear(), InputLock::ClearOutcome::AlreadyClear);
    EXPECT_EQ(InputLock::clearMessage(InputLock::ClearOutcome::AlreadyClear), QStringLiteral("初期化は完了しています。"));
    ASSERT_EQ(InputLock(dir.path(), QStringLiteral("PC2")).take(BookTag::Cash).kind, TakeOutcome::Kind::Taken);
    // Clear removes another computer's entry along with the file itself, and a later take starts
    // over.
    EXPECT_EQ(lock.clear(), InputLock::ClearOutcome::Cleared);
    EXPECT_EQ(InputLock::clearMessage(InputLock::ClearOutcome::Cleared), QStringLiteral("初期化完了しました。"));
    EXPECT_FALSE(QFile::exists(lock.filePath()));
    EXPECT_EQ(lock.take(BookTag::Cash).kind, TakeOutcome::Kind::Taken);
    EXPECT_EQ(InputLock::clearMessage(InputLock::ClearOutcome::Failed), QStringLiteral("初期化に失敗しました。"));
}

TEST(SharedFolderTest, FolderMustBeReachableWritableAndHoldSettings)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone"));
    const QString base = QStringLiteral("ネットワークドライブ(") + QDir::toNativeSeparators(missing)
                         + QStringLiteral(")が見つかりません。\rネットワークが切断された可能性があります。マイコンピュータで確認下さい。");
    // A missing folder gives the base message for 'C', the base plus an extra line for '1', and no
    // failure for '0'.
    SharedFolderCheck check = checkSharedFolder(missing, u'C', QStringLiteral("PC1"));
    EXPECT_FALSE(check.usable);
    EXPECT_EQ(check.message, base);
    check = checkSharedFolder(missing, u'1', QStringLiteral("PC1"));
    EXPECT_EQ(check.message, base + QStringLiteral("\rまたは「データをネットワークドライブに保存する」チェックを外して下さい。"));
    // No test with the flag '0'.
    EXPECT_TRUE(checkSharedFolder(missing, u'0', QStringLiteral("PC1")).usable);
    // A folder without a settings file of its own is not the shared folder.
    EXPECT_FALSE(checkSharedFolder(dir.path(), u'1', QStringLiteral("PC1")).usable);
    // The folder counts as shared only once it holds ZodeVod.ini; the file's content here is
    // arbitrary.
    writeBytes(dir.filePath(QStringLiteral("ZodeVod.ini")), "76\r\n");
    EXPECT_TRUE(checkSharedFolder(dir.path(), u'1', QStringLiteral("PC1")).usable);
}

TEST(LanPathFileTest, WritesAndReadsBack)
{
    QTemporaryDir dir;
    QString message;
    // A missing LanPath file is no record, and it gives no message.
    EXPECT_FALSE(readLanPathFile(dir.path(), &message));
    EXPECT_TRUE(message.isEmpty());
    const QString comList = QStringLiteral("0100100010000000000020100000000000");
    // Written as ComList in Latin-1, a CRLF, then the path in the code page with a final CRLF.
    ASSERT_TRUE(writeLanPathFile(dir.path(), {comList, QStringLiteral("/mnt/共有")}).succeeded());
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("LanPath.txt"))),
              comList.toLatin1() + QByteArray("\r\n/mnt/\x8B\xA4\x97\x4C\r\n"));
    const auto record = readLanPathFile(dir.path());
    ASSERT_TRUE(record);
    // The written ComList has 34 characters, and only the first 30 are read back.
    EXPECT_EQ(record->comList, comList.left(30));
    EXPECT_EQ(record->lanPath, QStringLiteral("/mnt/共有"));

    // Not writable: a folder in the file's place.
    QTemporaryDir dir2;
    // A folder named LanPath.txt makes the write fail, and the message names the native file path.
    ASSERT_TRUE(QDir(dir2.path()).mkdir(QStringLiteral("LanPath.txt")));
    const Result r = writeLanPathFile(dir2.path(), {comList, QStringLiteral("/x")});
    ASSERT_TRUE(r.failed());
    EXPECT_EQ(r.message(), QStringLiteral("ネットワークパスファイル「") + QDir::toNativeSeparators(dir2.filePath(QStringLiteral("LanPath.txt")))
                               + QStringLiteral("」が書き込みできません。"));
}
