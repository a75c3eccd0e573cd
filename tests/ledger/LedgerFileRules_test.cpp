/*
 * Checks the rules for cash and deposit ledger files: how backup and old copies are named and
 * recognised, when an old copy on disk is refreshed, the four-slot recent-file history, which
 * names may be opened, the messages shown, refusals for overwrite and save-as, row checks before a
 * save, the rows of a new ledger, the window title, and the automatic-save counter. Most tests
 * walk a local Case array and call SCOPED_TRACE so a failure names its case. The Ledger helper
 * builds a table whose row 0 holds the column keys and whose ColumnMap gives each field's column.
 * Disk tests work inside a QTemporaryDir.
 */
#include "ledger/AutoSaveCounter.h"
#include "ledger/ColumnKeys.h"
#include "ledger/LedgerFileRules.h"
#include "ledger/LedgerTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// Converts a UTF-8 literal to QString, needed because many expected messages and names in these
// tests are non-ASCII text.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A ledger with the default columns: titles in row 0, `rows` rows in all.
struct Ledger
{
    // Column indexes follow the order of the default key list, split at each comma.
    ColumnMap map{kDefaultKeyList.split(QLatin1Char(','))};
    // The table starts with one column per key and a single row, the title row 0.
    LedgerTable table{int(map.keys().size()), 1};

    Ledger()
    {
        // Row 0 holds each column's key in key order, so the map's indexes line up with the cells.
        for (int c = 0; c < table.columnCount(); ++c)
            table.setCell(c, 0, map.keys().at(c));
    }
    // Appends a row: date, kind, receipts, payments, balance.
    int add(const char *date, const char *kind, const char *in, const char *out, const char *balance = "")
    {
        // The new row's index is the old row count, so the first add on a fresh Ledger returns 1.
        const int r = table.rowCount();
        table.setRowCount(r + 1);
        // Column 0 carries the row number as text; the new-ledger test later expects the same
        // numbering in every row.
        table.setCell(0, r, QString::number(r));
        table.setCell(map.wmd(), r, u(date));
        table.setCell(map.wmk(), r, u(kind));
        table.setCell(map.wnk(), r, u(in));
        table.setCell(map.wsk(), r, u(out));
        table.setCell(map.wzk(), r, u(balance));
        // The index is returned so tests can predict the row number that appears in a refusal
        // message.
        return r;
    }
};

// The file must be opened before setFileTime can change it; false from either step makes the
// caller's ASSERT stop the test.
bool setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    // Reopening the file leaves its contents alone, so only the modification time changes.
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

// WriteOnly truncates the file, and success needs every byte written, so a short write fails the
// assertion.
bool writeText(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An unopenable or missing file yields an empty array, which then differs from any expected
// contents.
QByteArray readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// ------------------------------------------------------------ copies

TEST(LedgerFileRulesCopies, PathsAndKinds)
{
    // One path and, for the given kind, its copy kind, backup path, old-copy path and ledger path.
    struct Case
    {
        const char *path;
        LedgerKind kind;
        CopyKind copyKind;
        const char *backup;
        const char *old;
        const char *ledger; // ledgerPathForCopy
    };
    // From these rows: only the file name's extension counts, case-insensitively; the backup name
    // swaps the last extension character for '~' (gsp gives gs~, csv gives cs~); the old name
    // swaps the extension for .old, or appends it when there is none. Copies map back to a
    // lower-case ledger extension. A backup or old copy has no backup path. A file whose extension
    // does not fit the kind is Other and maps to itself.
    const Case cases[] = {
        {"/r/CashBox/A.gsp", LedgerKind::Cash, CopyKind::Ledger, "/r/CashBox/A.gs~", "/r/CashBox/A.old", "/r/CashBox/A.gsp"},
        {"/r/CashBox/A.GSP", LedgerKind::Cash, CopyKind::Ledger, "/r/CashBox/A.gs~", "/r/CashBox/A.old", "/r/CashBox/A.GSP"},
        {"/r/CashBox/A.gs~", LedgerKind::Cash, CopyKind::Backup, "", "/r/CashBox/A.old", "/r/CashBox/A.gsp"},
        {"/r/CashBox/A.old", LedgerKind::Cash, CopyKind::Old, "", "/r/CashBox/A.old", "/r/CashBox/A.gsp"},
        {"/r/BankBox/B.csv", LedgerKind::Deposit, CopyKind::Ledger, "/r/BankBox/B.cs~", "/r/BankBox/B.old", "/r/BankBox/B.csv"},
        {"/r/BankBox/B.cs~", LedgerKind::Deposit, CopyKind::Backup, "", "/r/BankBox/B.old", "/r/BankBox/B.csv"},
        {"/r/BankBox/B.old", LedgerKind::Deposit, CopyKind::Old, "", "/r/BankBox/B.old", "/r/BankBox/B.csv"},
        // A deposit backup is no cash book copy.
        {"/r/BankBox/B.cs~", LedgerKind::Cash, CopyKind::Other, "", "/r/BankBox/B.old", "/r/BankBox/B.cs~"},
        // Folder and file names that merely contain "old" or a dot.
        {"/r/old.d/gold.gsp", LedgerKind::Cash, CopyKind::Ledger, "/r/old.d/gold.gs~", "/r/old.d/gold.old", "/r/old.d/gold.gsp"},
        {"C:\\a.old\\A.gsp", LedgerKind::Cash, CopyKind::Ledger, "C:\\a.old\\A.gs~", "C:\\a.old\\A.old", "C:\\a.old\\A.gsp"},
        {"C:\\a.b\\noext", LedgerKind::Cash, CopyKind::Other, "", "C:\\a.b\\noext.old", "C:\\a.b\\noext"},
        {"/r/BankBox/cellListY.ini", LedgerKind::Deposit, CopyKind::Other, "", "/r/BankBox/cellListY.old", "/r/BankBox/cellListY.ini"},
    };
    for (const Case &c : cases) {
        // Labels every failure with the path under test.
        SCOPED_TRACE(c.path);
        const QString path = u(c.path);
        EXPECT_EQ(copyKindOf(path, c.kind), c.copyKind);
        EXPECT_EQ(backupCopyPath(path), u(c.backup));
        EXPECT_EQ(oldCopyPath(path), u(c.old));
        EXPECT_EQ(ledgerPathForCopy(path, c.kind), u(c.ledger));
    }
}

TEST(LedgerFileRulesCopies, OldCopyDueByDatePart)
{
    // All cases are measured against this ledger date.
    const QDate ledger(2024, 5, 20);
    struct Case
    {
        std::optional<QDate> old;
        bool due;
    };
    // The rule these rows pin down: due when there is no old copy or the ledger's date is three or
    // more days after it; 2024-05-17 is three days before and due, 2024-05-18 is two and kept, and
    // an old copy dated after the ledger is never due.
    const Case cases[] = {
        {std::nullopt, true},
        {QDate(2024, 5, 16), true},  // four days newer
        {QDate(2024, 5, 17), true},  // three days
        {QDate(2024, 5, 18), false}, // two days: not more than two
        {QDate(2024, 5, 20), false},
        {QDate(2024, 5, 25), false}, // the old copy is newer
        {QDate(2023, 12, 31), true}, // across a year
    };
    for (const Case &c : cases) {
        // The trace shows the old copy's date in ISO form, or "none" when it is absent.
        SCOPED_TRACE(c.old ? c.old->toString(Qt::ISODate).toStdString() : std::string("none"));
        EXPECT_EQ(oldCopyDue(ledger, c.old), c.due);
    }
}

TEST(LedgerFileRulesCopies, RefreshOldCopyOnDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ledger = dir.filePath(QStringLiteral("A.gsp"));
    const QString old = dir.filePath(QStringLiteral("A.old"));
    // The ledger's modification time; only its date enters the comparison.
    const QDateTime written(QDate(2024, 5, 20), QTime(10, 0));

    // Without a ledger on disk nothing is copied and the outcome says so.
    EXPECT_EQ(refreshOldCopy(ledger), OldCopyOutcome::NoLedger);

    ASSERT_TRUE(writeText(ledger, "new contents"));
    // Set after writing, because the write itself updates the modification time.
    ASSERT_TRUE(setModified(ledger, written));

    // Without an old copy one is made, dated like the ledger.
    EXPECT_EQ(refreshOldCopy(ledger), OldCopyOutcome::Refreshed);
    // The new old copy holds the ledger's bytes, and the next line checks that its modification
    // date is the ledger's date, not today's.
    EXPECT_EQ(readText(old), QByteArray("new contents"));
    EXPECT_EQ(QFileInfo(old).lastModified().date(), written.date());
    // A second call right away finds equal dates and leaves the copy alone.
    EXPECT_EQ(refreshOldCopy(ledger), OldCopyOutcome::UpToDate);

    // Ledger written four days after its old copy: refreshed.
    ASSERT_TRUE(writeText(old, "stale"));
    // 2024-05-16 against 2024-05-20 is four days, past the limit, so the stale contents are
    // replaced.
    ASSERT_TRUE(setModified(old, written.addDays(-4)));
    EXPECT_EQ(refreshOldCopy(ledger), OldCopyOutcome::Refreshed);
    EXPECT_EQ(readText(old), QByteArray("new contents"));

    // Only one day apart, late in the evening against early morning: kept.
    ASSERT_TRUE(writeText(old, "recent"));
    // 00:05 on 2024-05-19 is about 34 hours before the ledger but only one calendar day, so the
    // copy counts as current.
    ASSERT_TRUE(setModified(old, QDateTime(QDate(2024, 5, 19), QTime(0, 5))));
    EXPECT_EQ(refreshOldCopy(ledger), OldCopyOutcome::UpToDate);
    EXPECT_EQ(readText(old), QByteArray("recent"));

    // An old copy opened as the ledger is never copied onto itself.
    EXPECT_EQ(refreshOldCopy(old), OldCopyOutcome::UpToDate);
    EXPECT_EQ(readText(old), QByteArray("recent"));
}

// ------------------------------------------------------------ file history

TEST(LedgerFileRulesHistory, Updates)
{
    // A name for the trace, the paths opened in order, and the history expected afterwards.
    struct Case
    {
        const char *name;
        std::vector<const char *> opened;
        FileHistory expected;
    };
    // FileHistory has four slots, newest first, with empty strings for unused slots. Reopening a
    // listed path moves it to the front without a duplicate, a fifth path drops the oldest, and
    // paths that differ only in case count as different entries.
    const Case cases[] = {
        {"A B A", {"A", "B", "A"}, {u("A"), u("B"), {}, {}}},
        {"five files", {"A", "B", "C", "D", "E"}, {u("E"), u("D"), u("C"), u("B")}},
        {"oldest reopened with a full list", {"A", "B", "C", "D", "A"}, {u("A"), u("D"), u("C"), u("B")}},
        {"same file twice", {"A", "A"}, {u("A"), {}, {}, {}}},
        {"case-sensitive", {"C:/x/a.gsp", "C:/x/A.gsp"}, {u("C:/x/A.gsp"), u("C:/x/a.gsp"), {}, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty history.
        FileHistory h;
        for (const char *p : c.opened)
            addToFileHistory(h, u(p));
        EXPECT_EQ(h, c.expected);
    }
}

TEST(LedgerFileRulesHistory, CaptionsAndClearing)
{
    // A path long enough to need shortening in the caption.
    const QString path = QStringLiteral("/home/taro/Cash7Kiv/CashBox/") + u("一般用.gsp");
    // In this case the caption keeps the first twelve characters of the path, then "...", a native
    // separator and the file name, with the kept prefix in native separators.
    EXPECT_EQ(fileHistoryCaption(path),
              QDir::toNativeSeparators(QStringLiteral("/home/taro/C")) + QStringLiteral("...") + QDir::separator()
                  + u("一般用.gsp"));
    // Only the last nine characters are compared: "...", one separator and the five-character file
    // name.
    EXPECT_EQ(fileHistoryCaption(u("C:\\Users\\t\\Cash7Kiv\\CashBox\\x.gsp")).right(9),
              QStringLiteral("...") + QDir::separator() + QStringLiteral("x.gsp"));
    // An empty path gives an empty caption.
    EXPECT_TRUE(fileHistoryCaption(QString()).isEmpty());

    FileHistory h;
    // An empty history reports no entries; one add turns that on and clearing turns it off again.
    EXPECT_FALSE(hasFileHistory(h));
    addToFileHistory(h, u("A"));
    EXPECT_TRUE(hasFileHistory(h));
    clearFileHistory(h);
    EXPECT_FALSE(hasFileHistory(h));
}

// ------------------------------------------------------------ opening

TEST(LedgerFileRulesOpen, AcceptedNames)
{
    struct Case
    {
        const char *path;
        LedgerKind kind;
        bool ok;
    };
    // A name opens only when its final extension fits the kind, case-insensitively: cash takes
    // gsp, gs~ and old; deposit takes csv, cs~ and old. A second extension such as .txt, or a
    // folder named old, does not make a name acceptable.
    const Case cases[] = {
        {"C:/d/x.txt", LedgerKind::Cash, false},
        {"C:/d/x.gsp", LedgerKind::Cash, true},
        {"C:/d/X.GS~", LedgerKind::Cash, true},
        {"C:/d/x.old", LedgerKind::Cash, true},
        {"C:/d/x.csv", LedgerKind::Cash, false},
        {"C:/d/x.gsp.txt", LedgerKind::Cash, false},
        {"C:/old/x.txt", LedgerKind::Cash, false},
        {"C:/d/x.csv", LedgerKind::Deposit, true},
        {"C:/d/x.cs~", LedgerKind::Deposit, true},
        {"C:/d/x.old", LedgerKind::Deposit, true},
        {"C:/d/x.gsp", LedgerKind::Deposit, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isOpenableLedgerName(u(c.path), c.kind), c.ok);
    }
    // The refusal text is fixed and compared as it stands.
    EXPECT_EQ(kNotLedgerMessage, u("出納帳以外が指定されました。読込できません。"));
}

TEST(LedgerFileRulesOpen, Messages)
{
    // Backup and old copies get a notice whose text depends on the copy kind and on the ledger
    // kind.
    EXPECT_EQ(copyOpenNotice(u("/r/A.gs~"), LedgerKind::Cash),
              u("これから表示されるファイルは自動バックアップされたものです。\r"
                "継続使用する場合は「ファイル．．．名前を付けて保存」を行って下さい。"));
    EXPECT_EQ(copyOpenNotice(u("/r/B.old"), LedgerKind::Deposit),
              u("これから表示されるファイルは３日前までの旧いファイルです。\r"
                "継続使用する場合は預金出納帳ファイル（.csv）に変更して保存して下さい。"));
    // A plain ledger name gives no notice, even inside a folder whose name contains "old".
    EXPECT_EQ(copyOpenNotice(u("/gold/A.gsp"), LedgerKind::Cash), std::nullopt);

    // The message starts with the path in native separators.
    const QString path = QDir::toNativeSeparators(u("/r/A.gsp"));
    const QString base = path + u(" が見つからないので自動読込ができません。\r《ファイル．．．開く》で捜し、手動で読み込んで下さい。");
    // The second argument appends one further sentence; the first part is the same either way.
    EXPECT_EQ(fileNotFoundMessage(u("/r/A.gsp"), false), base);
    EXPECT_EQ(fileNotFoundMessage(u("/r/A.gsp"), true),
              base + u("\rまた、《設定．．．詳細設定．．．データ共有》で〔データの保存場所〕が正しいか確認下さい。"));

    // The message quotes the given file name and names the backup extension that fits the kind:
    // gs~ for cash.
    EXPECT_EQ(readFailedMessage(u("A.gsp"), LedgerKind::Cash),
              u("「A.gsp」が異常です。ＰＣを再起動してみて下さい。\r再起動しても改善されない場合、"
                "「ファイル．．．バックアップの読込」でgs~ファイルまたはoldファイルを開いて下さい。"));
    // Only the end of the deposit message is checked, where cs~ takes the place of gs~.
    EXPECT_TRUE(readFailedMessage(u("B.csv"), LedgerKind::Deposit).endsWith(u("cs~ファイルまたはoldファイルを開いて下さい。")));
}

TEST(LedgerFileRulesOpen, ChecksAfterReading)
{
    // A yearly ledger whose first row opens with a balance.
    Ledger yearly;
    yearly.add("2024.04.01", "NKR", "", "", "100");
    // A TGK row whose balance cell is empty does not count; the TRK row added next, with a
    // balance, does.
    yearly.add("2024.04.30", "TGK", "0", "0", "");
    EXPECT_FALSE(hasPeriodTotalsInYearlyLedger(yearly.table, yearly.map, QLatin1Char('0'))); // no balance
    yearly.add("2024.04.30", "TRK", "0", "0", "100");
    EXPECT_TRUE(hasPeriodTotalsInYearlyLedger(yearly.table, yearly.map, QLatin1Char('0')));
    // The same table gives false when the closing flag passed is '1' instead of '0'.
    EXPECT_FALSE(hasPeriodTotalsInYearlyLedger(yearly.table, yearly.map, QLatin1Char('1')));

    // Only row 1's date cell matters; clearing it flips the answer.
    EXPECT_FALSE(row1DateEmpty(yearly.table, yearly.map));
    yearly.table.setCell(yearly.map.wmd(), 1, QString());
    EXPECT_TRUE(row1DateEmpty(yearly.table, yearly.map));
}

// ------------------------------------------------------------ saving

TEST(LedgerFileRulesSave, OverwriteRefusals)
{
    // Added after the native path of whichever copy caused the refusal.
    const QString copyMessageTail = u("\rこのファイル名では上書き保存できません。「名前を付けて保存」を行って下さい。");
    struct Case
    {
        const char *name;
        LedgerKind kind;
        const char *pathName;
        const char *bankPathName;
        bool sorted, summary;
        std::optional<QString> expected;
    };
    // Paths in messages appear with native separators, so the expected texts are built the same
    // way.
    const QString gs = QDir::toNativeSeparators(u("/r/CashBox/A.gs~"));
    const QString cs = QDir::toNativeSeparators(u("/r/BankBox/B.cs~"));
    const QString sortedText = u("これは並べ替えられたデータです。\r名前を付けて保存」を行って下さい。");
    // These rows show the order of checks: a backup or old name in the bank path refuses for
    // either kind, and in the cash path only for Cash; an empty bank path refuses nothing. A copy
    // name wins over a sorted view. Only then come the sorted view and the summary, each with its
    // own text.
    const Case cases[] = {
        {"cash ledger", LedgerKind::Cash, "/r/CashBox/A.gsp", "/r/BankBox/B.csv", false, false, std::nullopt},
        {"cash from backup", LedgerKind::Cash, "/r/CashBox/A.gs~", "/r/BankBox/B.csv", false, false, gs + copyMessageTail},
        {"cash from old", LedgerKind::Cash, "/r/CashBox/A.old", "", false, false,
         QDir::toNativeSeparators(u("/r/CashBox/A.old")) + copyMessageTail},
        {"cash with a backup deposit", LedgerKind::Cash, "/r/CashBox/A.gsp", "/r/BankBox/B.cs~", false, false,
         cs + copyMessageTail},
        {"deposit ignores the cash path", LedgerKind::Deposit, "/r/CashBox/A.gs~", "/r/BankBox/B.csv", false, false,
         std::nullopt},
        {"deposit from backup", LedgerKind::Deposit, "/r/CashBox/A.gsp", "/r/BankBox/B.cs~", false, false,
         cs + copyMessageTail},
        {"copy name before the view", LedgerKind::Cash, "/r/CashBox/A.gs~", "", true, false, gs + copyMessageTail},
        {"sorted", LedgerKind::Cash, "/r/CashBox/A.gsp", "", true, false, sortedText},
        {"summary", LedgerKind::Cash, "/r/CashBox/A.gsp", "", false, true,
         u("集計表を上書き保存すると元データが消えます。「名前を付けて保存」を行って下さい。\r"
           "あなたは「名前を付けて保存」がどういうことか理解してますか？\r"
           "意味が判らない方は、大切なデータを無くす恐れがあります。集計表を保存をしないで下さい。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // nullopt means overwriting is allowed.
        EXPECT_EQ(overwriteRefusal(c.kind, u(c.pathName), u(c.bankPathName), c.sorted, c.summary), c.expected);
    }
}

TEST(LedgerFileRulesSave, BackupOpenedLedgerIsSavedUnderItsLedgerName)
{
    const QString root = QStringLiteral("/r");
    const QString opened = QStringLiteral("/r/CashBox/A.gs~");
    // The opened backup cannot be overwritten, so a new name must be proposed.
    ASSERT_TRUE(overwriteRefusal(LedgerKind::Cash, opened, QString(), false, false).has_value());

    // The proposal swaps the copy's extension for the kind's ledger extension and records that it
    // came from a copy.
    const ProposedName proposed = proposedSaveAsName(opened, LedgerKind::Cash);
    EXPECT_EQ(proposed.path, QStringLiteral("/r/CashBox/A.gsp"));
    EXPECT_TRUE(proposed.fromCopy);

    SaveAsCheck check;
    check.chosenPath = proposed.path;
    check.ledgerPath = opened;
    check.root = root;
    check.readError = !proposed.fromCopy; // the proposal cleared ReadError
    // Under the home folder below root and with no read error, the proposed name is accepted, so
    // the backup's contents can be saved as A.gsp.
    EXPECT_EQ(saveAsRefusal(check), std::nullopt);

    // compare returns 0 on equal strings, so EXPECT_FALSE asserts that a deposit old copy proposes
    // B.csv.
    EXPECT_FALSE(proposedSaveAsName(QStringLiteral("/r/BankBox/B.old"), LedgerKind::Deposit).path.compare(
        QStringLiteral("/r/BankBox/B.csv")));
    // A plain ledger path is not marked as coming from a copy.
    EXPECT_FALSE(proposedSaveAsName(QStringLiteral("/r/CashBox/A.gsp"), LedgerKind::Cash).fromCopy);
}

TEST(LedgerFileRulesSave, SaveAsChecks)
{
    const QString root = QStringLiteral("/r");
    // The cash folder message names root plus CashBox in native separators.
    const QString cashFolderMessage =
        u("ホルダを変更して保存することはできません。正規のホルダ〔") + QDir::toNativeSeparators(u("/r/CashBox"))
        + u("〕に保存して下さい。\rバックアップ目的の場合は《ファイル．．．バックアップ保存》をご利用下さい。\r"
            "また、ファイル保存を熟知している方は「設定．．．詳細設定．．．画面と印刷．．．保存先を自分で決める」がご利用できます。");
    // The deposit message names BankBox and stops after the first sentence.
    const QString bankFolderMessage = u("ホルダを変更して保存することはできません。正規のホルダ〔")
        + QDir::toNativeSeparators(u("/r/BankBox")) + u("〕に保存して下さい。");

    struct Case
    {
        const char *name;
        LedgerKind kind;
        const char *chosen;
        bool readError, sorted, summary, external, freeFolder;
        std::optional<QString> expected;
    };
    // The rows show: a read error is reported first; backup and old names are refused even on
    // external media. The folder must be root's CashBox (or BankBox for deposit), matched
    // case-insensitively, and a subfolder does not count. External media or freeFolder lift the
    // folder check. A sorted or summary view may not be saved under the ledger's own path,
    // compared case-insensitively, though a summary may be saved under a new name.
    const Case cases[] = {
        {"home folder", LedgerKind::Cash, "/r/CashBox/B.gsp", false, false, false, false, false, std::nullopt},
        {"home folder, other case", LedgerKind::Cash, "/R/cashbox/B.gsp", false, false, false, false, false, std::nullopt},
        {"other folder, position 14 '0'", LedgerKind::Cash, "/r/Other/B.gsp", false, false, false, false, false,
         cashFolderMessage},
        {"subfolder of the home folder", LedgerKind::Cash, "/r/CashBox/sub/B.gsp", false, false, false, false, false,
         cashFolderMessage},
        {"other folder, position 14 '1'", LedgerKind::Cash, "/r/Other/B.gsp", false, false, false, false, true,
         std::nullopt},
        {"external media", LedgerKind::Cash, "/media/usb/B.gsp", false, false, false, true, false, std::nullopt},
        {"deposit other folder", LedgerKind::Deposit, "/r/CashBox/B.csv", false, false, false, false, false,
         bankFolderMessage},
        {"read error first", LedgerKind::Cash, "/r/CashBox/A.gs~", true, false, false, false, false,
         kReadErrorSaveMessage},
        {"backup name", LedgerKind::Cash, "/r/CashBox/B.gs~", false, false, false, false, false,
         QDir::toNativeSeparators(u("/r/CashBox/B.gs~")) + u("　このファイル名では保存できません。")},
        {"old name, even on external media", LedgerKind::Deposit, "/media/B.old", false, false, false, true, false,
         QDir::toNativeSeparators(u("/media/B.old")) + u("　このファイル名では保存できません。")},
        {"summary under its own name", LedgerKind::Cash, "/r/CashBox/a.GSP", false, false, true, false, false,
         kSummaryOwnNameMessage},
        {"sorted under its own name", LedgerKind::Cash, "/r/CashBox/A.gsp", false, true, false, false, false,
         kSortedOwnNameMessage},
        {"summary under a new name", LedgerKind::Cash, "/r/CashBox/Sum.gsp", false, false, true, false, false,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SaveAsCheck check;
        check.kind = c.kind;
        check.chosenPath = u(c.chosen);
        // Every case shares this ledger path, so the own-name cases compare against A.gsp.
        check.ledgerPath = QStringLiteral("/r/CashBox/A.gsp");
        check.root = root;
        check.readError = c.readError;
        check.sortedView = c.sorted;
        check.summaryView = c.summary;
        check.externalMedia = c.external;
        check.freeFolder = c.freeFolder;
        EXPECT_EQ(saveAsRefusal(check), c.expected);
    }
}

TEST(LedgerFileRulesSave, RowChecks)
{
    // The refused row's number opens the message.
    const auto dateMessage = [](int row) {
        return QString::number(row)
            + u("行目の年月日が空白です。\r入出金のある行は必ず入力して下さい。\r保存を中止します。");
    };
    struct Case
    {
        const char *name;
        const char *kind;
        const char *in;
        const char *out;
        bool refused;
    };
    // The rule these rows pin down: a row without a date is refused once it holds a nonzero
    // amount. Empty, "0" and "0.00" count as zero; a negative or unreadable amount does not. SK
    // and KSK rows are exempt, but a TGK row still needs its date.
    const Case cases[] = {
        {"no amounts", "", "", "", false},
        {"both zero", "", "0", "0", false},
        {"zero and empty", "", "0", "", false},
        {"zero with decimals", "", "0.00", "", false},
        {"receipts", "", "1,000", "", true},
        {"payments", "", "", "500", true},
        {"negative", "", "-1", "", true},
        {"unreadable amount", "", "abc", "", true},
        {"subtotal", "SK", "1,000", "", false},
        {"account subtotal", "KSK", "1,000", "", false},
        {"period total needs its date", "TGK", "1,000", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ledger l;
        // A dated opening row, so only the tested row can be at fault.
        l.add("2024.04.01", "TKR", "", "", "1,000");
        // The tested row lands at index 2, the number the message must carry.
        const int r = l.add("", c.kind, c.in, c.out);
        l.add("", "NGK", "1,000", "0", "1,000"); // the total row has no date
        // The expected value is either nullopt or the message naming row r.
        EXPECT_EQ(rowsBeforeSaveRefusal(l.table, l.map), c.refused ? std::optional(dateMessage(r)) : std::nullopt);
    }

    // Titles with commas, quotes, blanks or nothing at all survive the file's
    // comma text and must not stop the save.
    Ledger titled;
    titled.add("2024.04.01", "TKR", "", "", "1,000");
    // Title cells in row 0 are left out of the check: a comma and quotes, an empty title and a
    // leading blank all still let the save go ahead.
    titled.table.setCell(titled.map.wtn(), 0, u("摘要, \"メモ\""));
    titled.table.setCell(titled.map.wym(), 0, QString());
    titled.table.setCell(titled.map.wkm(), 0, u(" 科目"));
    EXPECT_EQ(rowsBeforeSaveRefusal(titled.table, titled.map), std::nullopt);
}

TEST(LedgerFileRulesSave, WritePaths)
{
    struct Case
    {
        const char *path;
        bool backupOn;
        const char *cashWrite;
        const char *backupPass;
    };
    // cashWritePath always swaps the extension for gsp, even for a csv path. backupPassPath gives
    // the '~' form of the path's own extension when the backup is on, and the path itself
    // otherwise.
    const Case cases[] = {
        {"/r/CashBox/A.gsp", true, "/r/CashBox/A.gsp", "/r/CashBox/A.gs~"},
        {"/r/CashBox/A.gsp", false, "/r/CashBox/A.gsp", "/r/CashBox/A.gsp"},
        {"/r/CashBox/A.csv", true, "/r/CashBox/A.gsp", "/r/CashBox/A.cs~"},
        {"/r/BankBox/B.csv", true, "/r/BankBox/B.gsp", "/r/BankBox/B.cs~"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(cashWritePath(u(c.path)), u(c.cashWrite));
        EXPECT_EQ(backupPassPath(u(c.path), c.backupOn), u(c.backupPass));
    }
}

// ------------------------------------------------------------ new ledger

TEST(LedgerFileRulesNew, RowsAfterABalance)
{
    // An old ledger whose last row is an undated NGK total carrying the balance.
    Ledger old;
    old.add("2024.04.01", "TKR", "", "", "10,000");
    old.add("2024.04.03", "", "2,345", "", "12,345");
    old.add("", "NGK", "2,345", "0", "12,345");
    // The last row's "12,345" is read back as 12345 units.
    const Amount kept = lastRowBalance(old.table, old.map);
    EXPECT_EQ(kept, Amount::fromUnits(12345));

    // A number format with thousands separators, so the balance is written back as "12,345".
    ColumnFormat balance;
    balance.number = true;
    balance.comma = true;

    struct Case
    {
        char closing;
        bool era;
        const char *date;
        const char *description;
        const QString &kind;
    };
    // The closing flag picks row 1's description and kind; era dates change only the date text,
    // where the same day appears as 06.05.20.
    const Case cases[] = {
        {'1', false, "2024.05.20", "前月繰越", rowkind::TKR},
        {'0', false, "2024.05.20", "前年度繰越", rowkind::NKR},
        {'2', true, "06.05.20", "前日繰越", rowkind::HKR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date);
        // Each case fills a copy, so the old ledger stays intact for the row-0 comparison.
        Ledger l = old;
        NewLedgerRowsInput in;
        in.today = {2024, 5, 20};
        in.eraDates = c.era;
        in.closing = QLatin1Char(c.closing);
        in.balance = kept;
        in.balanceFormat = balance;
        // Fills the table from the title row, the balance and the date.
        fillNewLedgerRows(l.table, l.map, in);

        // The result has fifteen rows: the unchanged title row, the carry-forward row 1 and
        // thirteen blank rows numbered in column 0.
        ASSERT_EQ(l.table.rowCount(), 15);
        EXPECT_EQ(l.table.row(0), old.table.row(0));
        EXPECT_EQ(l.table.cell(l.map.wmd(), 1), u(c.date));
        EXPECT_EQ(l.table.cell(l.map.wtn(), 1), u(c.description));
        EXPECT_EQ(l.table.cell(l.map.wmk(), 1), c.kind);
        EXPECT_EQ(l.table.cell(l.map.wzk(), 1), u("12,345"));
        // This column takes the date as yyyyMMdd even when era dates are on.
        EXPECT_EQ(l.table.cell(l.map.wym(), 1), u("20240520"));
        // The carried balance goes to the balance column, never to receipts.
        EXPECT_EQ(l.table.cell(l.map.wnk(), 1), QString());
        for (int r = 1; r < 15; ++r)
            EXPECT_EQ(l.table.cell(0, r), QString::number(r));
        for (int r = 2; r < 15; ++r)
            for (int col = 1; col < l.table.columnCount(); ++col)
                EXPECT_TRUE(l.table.cell(col, r).isEmpty()) << r << "," << col;
    }

    // The hint appears only for a cash ledger with closing flag '0' and a nonzero balance; each of
    // the next lines changes one of these and turns it off.
    EXPECT_TRUE(showZeroBalanceHint(LedgerKind::Cash, QLatin1Char('0'), kept));
    EXPECT_FALSE(showZeroBalanceHint(LedgerKind::Cash, QLatin1Char('1'), kept));
    EXPECT_FALSE(showZeroBalanceHint(LedgerKind::Cash, QLatin1Char('0'), Amount()));
    EXPECT_FALSE(showZeroBalanceHint(LedgerKind::Deposit, QLatin1Char('0'), kept));
}

TEST(LedgerFileRulesNew, ProvisionalPaths)
{
    // With false the provisional cash name ends in a full-width digit, while the deposit call with
    // true gets an ASCII 1; a given name replaces the provisional one.
    EXPECT_EQ(newLedgerPath(u("/r"), LedgerKind::Cash, false), u("/r/CashBox/新規１.gsp"));
    EXPECT_EQ(newLedgerPath(u("/r"), LedgerKind::Deposit, true), u("/r/BankBox/新規1.csv"));
    EXPECT_EQ(newLedgerPath(u("/r"), LedgerKind::Deposit, false, u("みずほ普通")), u("/r/BankBox/みずほ普通.csv"));
    // A provisional name carries the marker that identifies it.
    EXPECT_TRUE(newLedgerPath(u("/r"), LedgerKind::Cash, false).contains(kProvisionalNameMarker));
}

// ------------------------------------------------------------ title

TEST(LedgerFileRulesTitle, Building)
{
    struct Case
    {
        const char *name;
        LedgerKind kind;
        char flag6;
        bool era;
        const char *box;
        const char *yearBox;
        const char *row1;
        const char *expected;
    };
    // The rows show: a two-digit year goes before the title text, so 2024 gives 24 while an era
    // year stays as typed; with no year box the year comes from row 1's date; any year prefix
    // already in the box is replaced. Flag '1' keeps a cash box unchanged. A deposit ignores the
    // box and appends the deposit file's base name, lower-cased, in parentheses, and with flag '1'
    // drops the year.
    const Case cases[] = {
        {"era year box", LedgerKind::Cash, '0', true, "現金出納帳", "06", "", "06年度現金出納帳"},
        {"old year cut off", LedgerKind::Cash, '0', true, "05年度現金出納帳", "06", "", "06年度現金出納帳"},
        {"western year box", LedgerKind::Cash, '0', false, "現金出納帳", "2024", "", "24年度現金出納帳"},
        {"western from row 1", LedgerKind::Cash, '0', false, "現金出納帳", "", "2025.04.01", "25年度現金出納帳"},
        {"era from row 1", LedgerKind::Cash, '0', true, "現金出納帳", "", "07.04.01", "07年度現金出納帳"},
        {"name only keeps the box", LedgerKind::Cash, '1', true, "05年度現金出納帳", "06", "", "05年度現金出納帳"},
        {"deposit", LedgerKind::Deposit, '0', true, "現金出納帳", "06", "", "06年度預金出納帳(mizuho)"},
        {"deposit name only", LedgerKind::Deposit, '1', true, "x", "06", "", "預金出納帳(mizuho)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TitleInput in;
        in.kind = c.kind;
        in.nameOnlyFlag = QLatin1Char(c.flag6);
        in.eraDates = c.era;
        in.titleBox = u(c.box);
        in.yearBox = u(c.yearBox);
        in.row1Date = u(c.row1);
        // The same deposit path serves every case; only deposit titles use it.
        in.depositFileName = u("C:\\r\\BankBox\\Mizuho.CSV");
        EXPECT_EQ(buildLedgerTitle(in), u(c.expected));
    }
    // A deposit titled with the placeholder needs a new title, a cash ledger with the same text
    // does not, and the second flag forces one even for an empty cash title.
    EXPECT_TRUE(titleMustBeBuilt(false, false, LedgerKind::Deposit, kDepositTitlePlaceholder));
    EXPECT_FALSE(titleMustBeBuilt(false, false, LedgerKind::Cash, kDepositTitlePlaceholder));
    EXPECT_TRUE(titleMustBeBuilt(false, true, LedgerKind::Cash, QString()));
}

// ------------------------------------------------------------ automatic save

TEST(AutoSaveCounter, SecondsModeSavesAfterQuiet)
{
    AutoSaveCounter c;
    // Com flag '1' selects counting in seconds.
    const auto mode = AutoSaveCounter::modeFromComFlag(QLatin1Char('1'));
    ASSERT_EQ(mode, AutoSaveCounter::Mode::Seconds);
    // With a limit of 5, four active ticks are not enough.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(c.tick(true, mode, 5));
    c.activity(); // a key press restarts the wait
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(c.tick(true, mode, 5));
    EXPECT_FALSE(c.tick(false, mode, 5)); // inactive ticks do not count
    // The fifth active tick since the last activity saves, and the count starts again from zero.
    EXPECT_TRUE(c.tick(true, mode, 5));
    EXPECT_EQ(c.secondsCount(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(c.tick(true, mode, 5));
    // The next save comes after another five active ticks.
    EXPECT_TRUE(c.tick(true, mode, 5));
}

TEST(AutoSaveCounter, MinutesMode)
{
    struct Case
    {
        int bakTime;
        int savesAt;
    };
    // 200 minutes lies beyond a 10800-second wrap and must still save.
    const Case cases[] = {{1, 60}, {20, 1200}, {200, 12000}, {0, 60}};
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.bakTime);
        AutoSaveCounter c;
        const auto mode = AutoSaveCounter::modeFromComFlag(QLatin1Char('0'));
        int savedAt = -1;
        // The loop stops at the first save; savedAt stays -1 if no save comes within 20000 ticks.
        for (int s = 1; s <= 20000 && savedAt < 0; ++s) {
            if (s % 7 == 0)
                c.activity(); // activity does not delay the minutes mode
            if (c.tick(true, mode, cs.bakTime))
                savedAt = s;
        }
        EXPECT_EQ(savedAt, cs.savesAt);
        // After saving, the minutes count is back at zero.
        EXPECT_EQ(c.minutesCount(), 0);
    }
}
