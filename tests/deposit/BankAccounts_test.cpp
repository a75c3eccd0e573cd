/*
 * Tests the file layer for the bank account list and the deposit books named after its accounts.
 * It checks reading, creating and upgrading the Shift-JIS (CP932) list file, the refusal of
 * damaged files and of values with line breaks, and the validation messages for the editor's rows.
 * It also checks renaming a book, saving the list (which trims values, fills records, deletes
 * books of removed accounts and creates missing books), the column-count check, deleting and
 * restoring the list file, and matching a book path to its account. Every test works inside a
 * temporary folder.
 */
#include "deposit/BankAccounts.h"

#include "ledger/ColumnKeys.h"
#include "ledger/DepositFile.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// The record version the program writes. Records read from the tests' files carry it after a
// rewrite.
constexpr int kVersion = 303;

// Encodes to CP932. value() assumes the text is encodable, which holds for every literal passed
// here.
QByteArray sjis(const char *utf8)
{
    return encodeCp932(QString::fromUtf8(utf8)).value();
}

// An ASSERT failure here returns from this helper only, so the test goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds an account with only a code, name and balance, leaving every other field empty.
BankAccount named(const char *code, const char *name, const char *balance = "0")
{
    BankAccount a;
    a.yCode = QString::fromUtf8(code);
    a.yKouzaName = QString::fromUtf8(name);
    a.yKouzaZan = QString::fromUtf8(balance);
    return a;
}

} // namespace

TEST(BankAccounts, AMissingFileGetsTheDefaultList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kBankAccountFileName);
    // With no file the three default accounts are written. countChanged reports that 3 differs
    // from the expected count of 0.
    const BankAccountsReadResult read = readBankAccountFile(path, 0, kVersion);
    EXPECT_FALSE(read.failed);
    EXPECT_TRUE(read.created);
    EXPECT_TRUE(read.countChanged);
    ASSERT_EQ(read.accounts.size(), 3);
    EXPECT_EQ(read.accounts.at(2).yKouzaName, QStringLiteral("高ノ宮信用金庫"));
    // Each record is twelve CRLF-ended lines. The default key list, flags, title, placeholder and
    // a final 0 follow the visible fields.
    const QByteArray first = sjis("01\r\nＡＢＣ銀行普通\r\n131\r\n普通預金\r\n311800\r\n確定\r\n303\r\n"
                                  "wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym\r\n10000000000000000000000000000\r\n"
                                  "kiv預金出納帳\r\ndumyString\r\n0\r\n");
    const QByteArray second = sjis("02\r\n東京下町銀行\r\n121\r\n当座預金\r\n56000\r\n確定\r\n303\r\n"
                                   "wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym\r\n10000000000000000000000000000\r\n"
                                   "kiv預金出納帳\r\ndumyString\r\n0\r\n");
    const QByteArray third = sjis("03\r\n高ノ宮信用金庫\r\n141\r\n定期預金\r\n1590394\r\n確定\r\n303\r\n"
                                  "wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym\r\n10000000000000000000000000000\r\n"
                                  "kiv預金出納帳\r\ndumyString\r\n0\r\n");
    EXPECT_EQ(readWholeFile(path).value(), first + second + third);
    // Read again: the same three accounts, nothing rewritten.
    const BankAccountsReadResult again = readBankAccountFile(path, 3, kVersion);
    EXPECT_FALSE(again.created || again.rewritten || again.countChanged || again.failed);
    EXPECT_EQ(again.accounts, read.accounts);
}

TEST(BankAccounts, OlderRecordsAreReadAndTheFileRewritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kBankAccountFileName);
    // Version 150: eight lines; 210: nine lines; 303: twelve lines.
    writeBytes(path, sjis("01\r\n古い口座\r\n131\r\n普通預金\r\n100\r\n確定\r\n150\r\nwno,wmd,wtn,wnk,wsk,wzk,wmk,wym\r\n"
                          "02\r\n中間口座\r\n121\r\n当座預金\r\n200\r\n確定\r\n210\r\nwno,wmd,wtn\r\n"
                          "00000000000000000000000000000\r\n"
                          "03\r\n新しい口座\r\n141\r\n定期預金\r\n300\r\n確定\r\n250\r\nk\r\n"
                          "10000000000000000000000000001\r\n預金出納帳（新しい口座）\r\ndumyString\r\n0\r\n"));
    // Reading the older records makes the file rewrite itself. The count of 3 matches, so
    // countChanged stays false.
    const BankAccountsReadResult read = readBankAccountFile(path, 3, kVersion);
    ASSERT_FALSE(read.failed) << read.message.toStdString();
    EXPECT_TRUE(read.rewritten);
    EXPECT_FALSE(read.countChanged);
    ASSERT_EQ(read.accounts.size(), 3);
    EXPECT_EQ(read.accounts.at(0).yKouzaList, kDefaultDepositFlags);
    EXPECT_EQ(read.accounts.at(0).yDepoTitle, kPlaceholderDepositTitle);
    EXPECT_EQ(read.accounts.at(0).yVersion, kVersion);
    EXPECT_EQ(read.accounts.at(1).yKouzaList, QStringLiteral("00000000000000000000000000000"));
    // A flag string of zeros reads as not using era dates.
    EXPECT_FALSE(read.accounts.at(1).eraDates());
    // The in-memory version stays 250, yet the file below is written with 303.
    EXPECT_EQ(read.accounts.at(2).yVersion, 250); // kept as stored
    EXPECT_EQ(read.accounts.at(2).yDepoTitle, QStringLiteral("預金出納帳（新しい口座）"));
    const QByteArray expected =
        sjis("01\r\n古い口座\r\n131\r\n普通預金\r\n100\r\n確定\r\n303\r\nwno,wmd,wtn,wnk,wsk,wzk,wmk,wym\r\n"
             "10000000000000000000000000000\r\nkiv預金出納帳\r\ndumyString\r\n0\r\n"
             "02\r\n中間口座\r\n121\r\n当座預金\r\n200\r\n確定\r\n303\r\nwno,wmd,wtn\r\n"
             "00000000000000000000000000000\r\nkiv預金出納帳\r\ndumyString\r\n0\r\n"
             "03\r\n新しい口座\r\n141\r\n定期預金\r\n300\r\n確定\r\n303\r\nk\r\n"
             "10000000000000000000000000001\r\n預金出納帳（新しい口座）\r\ndumyString\r\n0\r\n");
    EXPECT_EQ(readWholeFile(path).value(), expected);
}

TEST(BankAccounts, AnAccountWithoutANameEndsTheList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kBankAccountFileName);
    writeBytes(path, sjis("01\r\nA\r\n131\r\n普通預金\r\n1\r\n確定\r\n303\r\nk\r\nf\r\nt\r\ndumyString\r\n0\r\n"
                          "02\r\n\r\n121\r\n\r\n\r\n\r\n303\r\nk\r\nf\r\nt\r\ndumyString\r\n0\r\n"));
    // The nameless second record ends the list, so only one of the five expected accounts is read
    // and the count is reported as changed.
    const BankAccountsReadResult read = readBankAccountFile(path, 5, kVersion);
    EXPECT_FALSE(read.failed);
    EXPECT_TRUE(read.countChanged);
    ASSERT_EQ(read.accounts.size(), 1);
    // Only `count` records are read.
    const BankAccountsReadResult none = readBankAccountFile(path, 0, kVersion);
    EXPECT_TRUE(none.accounts.isEmpty());
    EXPECT_FALSE(none.countChanged);
}

TEST(BankAccounts, DamagedFilesFailWithTheMessageAndStayAsTheyAre)
{
    struct Case { const char *name; QByteArray bytes; };
    // Damaged cases: a record cut short, a version that is not a number, a last line that is not a
    // number, and bytes that are not valid CP932.
    const Case cases[] = {
        {"record cut short", sjis("01\r\nA\r\n131\r\n普通預金\r\n")},
        {"version that is no number", sjis("01\r\nA\r\n131\r\nx\r\n1\r\n確定\r\nv3\r\nk\r\nf\r\nt\r\nd\r\n0\r\n")},
        {"reserved number that is none", sjis("01\r\nA\r\n131\r\nx\r\n1\r\n確定\r\n303\r\nk\r\nf\r\nt\r\nd\r\nz\r\n")},
        {"invalid code page bytes", QByteArray("01\r\n\x81\x20\r\n")},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(kBankAccountFileName);
        writeBytes(path, c.bytes);
        const BankAccountsReadResult read = readBankAccountFile(path, 3, kVersion);
        EXPECT_TRUE(read.failed) << c.name;
        EXPECT_TRUE(read.accounts.isEmpty()) << c.name;
        // The message names the path, and CR separates its two lines. The bytes check below shows
        // the file is left untouched.
        EXPECT_EQ(read.message, QStringLiteral("口座名ファイル「") + path
                                    + QStringLiteral("」がオープンできません。\r「設定．．．預金口座名の作成」で内容を確認してください。"))
            << c.name;
        EXPECT_EQ(readWholeFile(path).value(), c.bytes) << c.name;
    }
}

TEST(BankAccounts, AValueWithALineBreakIsNotWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kBankAccountFileName);
    BankAccount a = named("01", "A");
    a.yDepoKind = QStringLiteral("two\nlines");
    // A line break inside a field would shift every later line of the record, so the write fails
    // and no file is created.
    const Result written = writeBankAccountFile(path, {a}, kVersion);
    EXPECT_TRUE(written.failed());
    EXPECT_EQ(written.message(), QStringLiteral("口座名ファイル「") + path + QStringLiteral("」が書き込みできません。"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(BankAccounts, ValidationMessages)
{
    struct Case { const char *name; QList<BankAccount> rows; const char *message; };
    // A null message means only the "row 1, account name" start is checked. Duplicate names are
    // compared regardless of case, and names unusable as file names are refused.
    const Case cases[] = {
        {"nothing named", {BankAccount{}, BankAccount{}}, "未登録です。最低１行は登録して下さい。"},
        {"row 1 empty, row 2 named", {BankAccount{}, named("01", "A")},
         "1行目が空白です。空白行は「編集．．．行の削除」で消して下さい。"},
        {"name without code", {named("01", "A"), named("", "B")},
         "2行目の「Hコード」が空白です。\r「Hコード」を入力して下さい。例：01～09のどれか"},
        {"same code", {named("01", "A"), named("01", "B")}, "1行と2行のコードが重複しています。"},
        {"same name", {named("01", "A"), named("02", "B"), named("03", "A")}, "1行と3行の口座名が重複しています。"},
        {"same name but case", {named("01", "abc"), named("02", "ABC")}, "1行と2行の口座名が重複しています。"},
        {"path separator", {named("01", "a/b")}, nullptr},
        {"back slash", {named("01", "..\\b")}, nullptr},
        {"dot dot", {named("01", "..")}, nullptr},
        {"dot", {named("01", ".")}, nullptr},
        {"control character", {named("01", "a\tb")}, nullptr},
        {"device name", {named("01", "CON")}, nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<QString> message = validateBankAccounts(c.rows);
        ASSERT_TRUE(message) << c.name;
        if (c.message)
            EXPECT_EQ(*message, QString::fromUtf8(c.message)) << c.name;
        else
            EXPECT_TRUE(message->startsWith(QStringLiteral("1行目の口座名「"))) << c.name;
    }
    // A blank row after the named ones does not count as an empty row.
    const QList<BankAccount> fine = {named("01", "ＡＢＣ銀行普通"), named("02", "東京下町銀行"), BankAccount{}};
    EXPECT_FALSE(validateBankAccounts(fine));
    // A name the code page cannot hold.
    const std::optional<QString> emoji = accountNameRefusal(4, QStringLiteral("銀行\U0001F600"));
    ASSERT_TRUE(emoji);
    EXPECT_TRUE(emoji->startsWith(QStringLiteral("4行目の口座名「")));
}

TEST(BankAccounts, RenamingMovesTheBookAndNeverOverwritesAnother)
{
    QTemporaryDir dir;
    const QString bank = dir.filePath(kBankBoxFolder);
    ASSERT_TRUE(QDir().mkpath(bank));
    writeBytes(bank + QStringLiteral("/A.csv"), "a");
    writeBytes(bank + QStringLiteral("/B.csv"), "b");

    // A rename is refused only when the account's book is the one shown on screen.
    EXPECT_EQ(renameStartRefusal(QStringLiteral("A"), QStringLiteral("A")).value_or(QString()),
              QStringLiteral("Aの預金出納帳が画面に表示されています。変更できません。"));
    EXPECT_FALSE(renameStartRefusal(QStringLiteral("A"), QString()));
    EXPECT_FALSE(renameStartRefusal(QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_EQ(renameQuestion(QStringLiteral("A"), QStringLiteral("C")),
              QStringLiteral("前回の預金口座名『A』を『C』に変更します。"));

    // An existing book, a name leaving the folder and an empty name all fail with the same
    // message, and both files keep their bytes.
    for (const QString &target : {QStringLiteral("B"), QStringLiteral("../A2"), QStringLiteral("")}) {
        const Result r = renameDepositBook(dir.path(), QStringLiteral("A"), target);
        EXPECT_TRUE(r.failed()) << target.toStdString();
        EXPECT_EQ(r.message(), kRenameFailedMessage);
    }
    EXPECT_EQ(readWholeFile(bank + QStringLiteral("/A.csv")).value(), QByteArray("a"));
    EXPECT_EQ(readWholeFile(bank + QStringLiteral("/B.csv")).value(), QByteArray("b"));
    EXPECT_TRUE(renameDepositBook(dir.path(), QStringLiteral("Missing"), QStringLiteral("C")).failed());

    // A successful rename moves the book, so the old file is gone and its content sits under the
    // new name.
    EXPECT_TRUE(renameDepositBook(dir.path(), QStringLiteral("A"), QStringLiteral("C")).succeeded());
    EXPECT_FALSE(QFile::exists(bank + QStringLiteral("/A.csv")));
    EXPECT_EQ(readWholeFile(bank + QStringLiteral("/C.csv")).value(), QByteArray("a"));
}

TEST(BankAccounts, SavingTheListCompletesTheRecordsAndTendsTheBooks)
{
    QTemporaryDir dir;
    const QString bank = dir.filePath(kBankBoxFolder);
    ASSERT_TRUE(QDir().mkpath(bank));
    for (const char *f : {"Gone.csv", "Gone.cs~", "Gone.old", "keep.csv", "keep.cs~", "Gone_2023.csv", "Other.csv"})
        writeBytes(bank + u'/' + QString::fromUtf8(f), f);

    // The name ends in full-width and ASCII blanks, and the balance carries a thousands comma;
    // both are trimmed when saved.
    BankAccount kept = named("01", "Keep　 ", "1,000");
    kept.yDepoKind = QStringLiteral("普通預金");
    kept.yCodeData = QStringLiteral("old,keys");
    kept.yKouzaList = QStringLiteral("00000000000000000000000000000");
    kept.yDepoTitle = QStringLiteral("題");
    BankAccount added = named("02", "新口座", "56,000");
    added.yDepoKind = QStringLiteral("普通預金");
    const QList<BankAccount> previous = {named("01", "Keep"), named("02", "Gone")};

    BankListSaveContext ctx;
    ctx.workingRoot = dir.path();
    ctx.depositKeys = kDefaultKeyList.split(u',');
    ctx.depositTitles = {" No", "年月日", "Kｺｰﾄﾞ", "科目", "摘　要", "a", "b", "c", "ﾏｰｸ", "西暦符号"};
    ctx.eraDates = false;
    ctx.cashFirstDate = QStringLiteral("2024.04.01");
    ctx.version = kVersion;
    ctx.versionText = QStringLiteral("3.03");
    const BankListSaveResult saved = saveBankAccountList({kept, added, BankAccount{}, named("09", "after blank")},
                                                         previous, {true, false}, ctx);
    ASSERT_FALSE(saved.failed) << saved.message.toStdString();
    ASSERT_EQ(saved.accounts.size(), 2); // rows after the first empty one are not kept
    const BankAccount &k = saved.accounts.at(0);
    EXPECT_EQ(k.yKouzaName, QStringLiteral("Keep")); // trailing blanks, full-width too
    EXPECT_EQ(k.yKouzaZan, QStringLiteral("1000"));
    EXPECT_EQ(k.yCheck, kConfirmedMark);
    // A renamed account's key list is replaced by the current keys from the context.
    EXPECT_EQ(k.yCodeData, kDefaultKeyList); // renamed: the current keys
    EXPECT_EQ(k.yKouzaList, QStringLiteral("00000000000000000000000000000"));
    EXPECT_EQ(k.yDepoTitle, QStringLiteral("題"));
    const BankAccount &n = saved.accounts.at(1);
    EXPECT_EQ(n.yCodeData, kDefaultKeyList);
    EXPECT_EQ(n.yKouzaList, QStringLiteral("00000000000000000000000000000")); // Western ledger
    // A new account gets a title built from its name and the Western-date flags, since eraDates is
    // false.
    EXPECT_EQ(n.yDepoTitle, QStringLiteral("預金出納帳（新口座）"));
    EXPECT_EQ(saved.accountBox, QStringList({"Keep", "新口座"}));
    // Both accounts are ordinary deposits, so the kind list holds one entry.
    EXPECT_EQ(saved.kindBox, QStringList({"普通預金"}));

    // The removed account's book and backup go; its old copy, other files and
    // the kept account's files (matched without case) stay.
    EXPECT_FALSE(QFile::exists(bank + QStringLiteral("/Gone.csv")));
    EXPECT_FALSE(QFile::exists(bank + QStringLiteral("/Gone.cs~")));
    for (const char *f : {"Gone.old", "keep.csv", "keep.cs~", "Gone_2023.csv", "Other.csv"})
        EXPECT_TRUE(QFile::exists(bank + u'/' + QString::fromUtf8(f))) << f;
    EXPECT_EQ(saved.deletedFiles.size(), 2);

    // Books for accounts without one: Keep (the file system here tells case)
    // and the new account with its opening balance in row 1.
    const QByteArray book = readWholeFile(bank + QStringLiteral("/新口座.csv")).value();
    // Row 1 opens the book on cashFirstDate with the balance without its comma. Row 2 is numbered
    // and otherwise empty.
    EXPECT_TRUE(book.startsWith(sjis("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                                     "1,2024.04.01,,,繰越残高,56000,,56000,NKR,,\r\n2,,,,,,,,,,\r\n")));

    // The list file holds the two accounts.
    const BankAccountsReadResult read = readBankAccountFile(dir.filePath(kBankAccountFileName), 2, kVersion);
    ASSERT_FALSE(read.failed);
    EXPECT_EQ(read.accounts, saved.accounts);
}

TEST(BankAccounts, AnUnusableNameStopsTheSaveBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    BankListSaveContext ctx;
    ctx.workingRoot = dir.path();
    ctx.depositKeys = kDefaultKeyList.split(u',');
    ctx.version = kVersion;
    // The name check comes first, so neither the list file nor any book is written.
    const BankListSaveResult saved = saveBankAccountList({named("01", "../escape")}, {}, {}, ctx);
    EXPECT_TRUE(saved.failed);
    EXPECT_FALSE(QFile::exists(dir.filePath(kBankAccountFileName)));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape.csv"))));
}

TEST(BankAccounts, ColumnCountCheck)
{
    BankAccount a = named("01", "A");
    a.yCodeData = kDefaultKeyList;
    BankAccount b = named("02", "B");
    // B holds eleven keys against ten expected, so it is the account reported.
    b.yCodeData = QStringLiteral("wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym,wbc");
    const QStringList keys = kDefaultKeyList.split(u',');
    EXPECT_FALSE(depositColumnCountMismatch({a}, keys, ColumnCheckCaller::Editor));
    EXPECT_EQ(depositColumnCountMismatch({a, b}, keys, ColumnCheckCaller::Editor).value_or(QString()),
              QStringLiteral("預金出納帳（B）の列数が異常です。\r「預金口座名の作成」で口座名「B」を削除してください。\r"
                             "口座名「B」を残しておきたい場合は「表示．．．預金出納帳」を行って下さい。"));
    // The same mismatch gets a different message when the caller is not the editor.
    EXPECT_EQ(depositColumnCountMismatch({a, b}, keys, ColumnCheckCaller::Other).value_or(QString()),
              QStringLiteral("預金出納帳（B）の列数が変わっていませんか？\r列の数を確認して正常ならば《ファイル．．．上書き保存》を行って下さい。"));
}

TEST(BankAccounts, DeletingAndRestoringTheListFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kBankAccountFileName);
    ASSERT_TRUE(writeBankAccountFile(path, {named("01", "A")}, kVersion).succeeded());
    EXPECT_TRUE(deleteBankAccountFile(path).succeeded());
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(writeBankAccountFile(path, {named("01", "A")}, kVersion).succeeded());
    // Restoring replaces the list that was just written with the installed default accounts.
    const BankAccountsReadResult restored = restoreInstalledBankAccounts(path, kVersion);
    ASSERT_FALSE(restored.failed);
    EXPECT_EQ(restored.accounts, defaultBankAccounts(kVersion));
    // A folder in the file's place cannot be deleted as a file.
    const QString folder = dir.filePath(QStringLiteral("sub"));
    // A folder with content in it stands where the file would be.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/x")));
    const Result r = deleteBankAccountFile(folder);
    EXPECT_TRUE(r.failed());
    EXPECT_EQ(r.message(), folder + QStringLiteral("の削除に失敗しました。エクスプローラで消して下さい。"));
}

TEST(BankAccounts, TheBookPathNamesItsAccountExactly)
{
    const QList<BankAccount> accounts = {named("01", "A"), named("02", "AB"), named("03", "x.y")};
    struct Case { const char *path; int index; };
    // A path matches only when it lies in the bank folder and its stem, before .csv, .cs~ or .old,
    // equals a name exactly: ABC matches neither A nor AB, and x.y keeps its inner dot.
    const Case cases[] = {
        {"/r/BankBox/AB.csv", 1}, {"/r/BankBox/A.csv", 0}, {"/r/BankBox/A.cs~", 0}, {"/r/BankBox/AB.old", 1},
        {"/r/BankBox/x.y.csv", 2}, {"/r/BankBox/ABC.csv", -1}, {"/r/A/other.csv", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(accountForBookPath(accounts, QString::fromUtf8(c.path)), c.index) << c.path;
}

// Rewriting a file of older records never drops a record it holds, even when
// fewer are in use (the settings' count); a file whose later lines are no
// records is left as it is.
TEST(BankAccounts, RewritingAnOlderFileKeepsEveryRecordItHolds)
{
    // Three version-150 records of eight lines each.
    const char *three = "01\r\nA\r\n131\r\n普通預金\r\n100\r\n確定\r\n150\r\nk\r\n"
                        "02\r\nB\r\n121\r\n当座預金\r\n200\r\n確定\r\n150\r\nk\r\n"
                        "03\r\nC\r\n141\r\n定期預金\r\n300\r\n確定\r\n150\r\nk\r\n";
    auto record = [](const char *code, const char *name, const char *depo, const char *kind, const char *balance) {
        return QString::fromUtf8("%1\r\n%2\r\n%3\r\n%4\r\n%5\r\n確定\r\n303\r\nk\r\n10000000000000000000000000000\r\n"
                                 "kiv預金出納帳\r\ndumyString\r\n0\r\n")
            .arg(QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(depo), QString::fromUtf8(kind),
                 QString::fromUtf8(balance));
    };
    const QByteArray all = encodeCp932(record("01", "A", "131", "普通預金", "100") + record("02", "B", "121", "当座預金", "200")
                                       + record("03", "C", "141", "定期預金", "300"))
                               .value();
    struct Case { const char *name; QByteArray file; int count; int read; QByteArray after; };
    // Even with one or two in use, all three records are upgraded. Extra lines after the records
    // in use leave the file unchanged.
    const Case cases[] = {
        {"three in use", sjis(three), 3, 3, all},
        {"two in use", sjis(three), 2, 2, all},
        {"one in use", sjis(three), 1, 1, all},
        {"damage after the records in use", sjis(three) + "04\r\nD\r\n", 3, 3, sjis(three) + "04\r\nD\r\n"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(kBankAccountFileName);
        writeBytes(path, c.file);
        const BankAccountsReadResult read = readBankAccountFile(path, c.count, kVersion);
        ASSERT_FALSE(read.failed) << c.name;
        EXPECT_EQ(read.accounts.size(), c.read) << c.name;
        EXPECT_EQ(readWholeFile(path).value(), c.after) << c.name;
    }
}
