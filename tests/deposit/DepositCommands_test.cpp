/*
 * Runs the command-line tool through runCli against files in temporary directories and checks its
 * exit code, standard output and the bytes it writes. The show command prints a deposit book or
 * the bank account list as tab-separated rows, resave writes the file again, recalc prints the
 * book with recalculated balances, and banks reads or creates the account list under --root. With
 * --root, the root's column settings, cell properties, settings file and account list decide how a
 * book is read, including the year of month-day dates. Other tests check that a damaged book is
 * never written and that the account list never loses records.
 */
#include "deposit/BankAccounts.h"
#include "ledger/ColumnKeys.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/DepositFile.h"
#include "settings/CommonSettings.h"
#include "support/CliRunner.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;
using namespace cashbook::test;

namespace {

// The tool reads CP932 files, so each fixture is encoded first. value() presumes the text has a
// CP932 form.
QByteArray sjis(const char *utf8)
{
    return encodeCp932(QString::fromUtf8(utf8)).value();
}

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open lets the calling
// test go on without the file.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The header starts with kiv, the second row's description is quoted because it contains a comma,
// and the total row starts with the version text 3.03. The amounts carry no separators, which is
// the form the program writes.
const char *const kBook = "kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                          "1,2024.04.01,,,繰越残高,311800,,311800,NKR,20240401,\r\n"
                          "2,2024.04.05,131,普通預金,\"利息,4月\",1234567,,1546367, ,20240405,\r\n"
                          "3.03,,,,***** 合   計 *****,1234567,,1546367,NGK,,\r\n";

// The common settings of a data root with a few values set.
void writeSettings(const QString &root, int accountCount, const char *saveYear)
{
    SettingsContext ctx;
    ctx.root = root;
    ctx.windowFontName = QStringLiteral("IPAGothic");
    // The defaults fill every other setting. Only the account count and the saved year vary
    // between tests, and the write must report Written.
    ComSettings settings = ComSettings::defaults(ctx);
    settings.gKouzaCount = accountCount;
    settings.saveYear = QString::fromUtf8(saveYear);
    ASSERT_EQ(SettingsFile(root).write(settings), SettingsFile::WriteOutcome::Written);
}

// Three records of a version below 200: eight lines each.
const char *const kThreeOldAccounts = "01\r\nA\r\n131\r\n普通預金\r\n100\r\n確定\r\n150\r\nk\r\n"
                                      "02\r\nB\r\n121\r\n当座預金\r\n200\r\n確定\r\n150\r\nk\r\n"
                                      "03\r\nC\r\n141\r\n定期預金\r\n300\r\n確定\r\n150\r\nk\r\n";

} // namespace

// Without --root the ten default keys head the output. Amounts gain separators (311800 becomes
// 311,800), the quoted description loses its quotes, the blank mark prints empty and the total
// row's version cell prints empty.
TEST(DepositCommands, ShowPrintsTheRowsWithTheDefaultColumns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ＡＢＣ銀行普通.csv"));
    writeBytes(path, sjis(kBook));
    const CliRun run = runCli({QStringLiteral("show"), path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("wno\twmd\twkc\twkm\twtn\twnk\twsk\twzk\twmk\twym\n"
                                      "1\t2024.04.01\t\t\t繰越残高\t311,800\t\t311,800\tNKR\t20240401\n"
                                      "2\t2024.04.05\t131\t普通預金\t利息,4月\t1,234,567\t\t1,546,367\t\t20240405\n"
                                      "\t\t\t\t***** 合   計 *****\t1,234,567\t\t1,546,367\tNGK\t\n"));
}

TEST(DepositCommands, ResaveOfAFileTheProgramWroteGivesTheSameBytes)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.csv"));
    writeBytes(in, sjis(kBook));
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    const CliRun run = runCli({QStringLiteral("resave"), in, out});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Because the input already has the program's own form, the resaved file matches it byte for
    // byte: the quoted cell, the separator-free amounts, the version cell and the CRLF endings.
    EXPECT_EQ(readWholeFile(out).value(), sjis(kBook));
}

TEST(DepositCommands, TheRootSuppliesKeysAndFormats)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("BankBox"))));
    // Eleven columns with a section code; amounts shown without separators.
    const QStringList keys = QStringLiteral("wno,wmd,wkc,wkm,wbc,wtn,wnk,wsk,wzk,wmk,wym").split(u',');
    ColumnLists lists = defaultDepositColumns(keys, 11, 10000, false);
    const ColumnSettingsFiles files(dir.path());
    ASSERT_EQ(files.write(LedgerKind::Deposit, lists, ColumnFileContext{}).outcome, ColumnWriteResult::Outcome::Written);
    GridColumnFormats formats;
    // Only the number switch is set on those columns, with no comma switch, which is why 5000
    // prints without a separator.
    for (int c : {6, 7, 8})
        formats.setNumber(c, true);
    // A false result here means the properties were written without error.
    ASSERT_FALSE(files.writeDepositProperties(formats, 11));
    const QString path = dir.filePath(QStringLiteral("BankBox/口座.csv"));
    const QByteArray book = sjis("kiv,年月日,Kｺｰﾄﾞ,科目,項目0,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                                 "1,2024.04.01,,,B1,繰越残高,5000,,5000,NKR,20240401,\r\n"
                                 "3.03,,,,,,5000,,5000,NGK,,\r\n");
    writeBytes(path, book);
    // --root makes show take its eleven keys and amount formats from the files written above, not
    // from the defaults.
    const CliRun run = runCli({QStringLiteral("show"), QStringLiteral("--root"), dir.path(), path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("wno\twmd\twkc\twkm\twbc\twtn\twnk\twsk\twzk\twmk\twym\n"
                                      "1\t2024.04.01\t\t\tB1\t繰越残高\t5000\t\t5000\tNKR\t20240401\n"
                                      "\t\t\t\t\t\t5000\t\t5000\tNGK\t\n"));
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    const CliRun resave = runCli({QStringLiteral("resave"), QStringLiteral("--root"), dir.path(), path, out});
    EXPECT_EQ(resave.exitCode, 0) << resave.err.toStdString();
    // resave with the root's settings also gives back the input bytes, including the
    // separator-free amounts.
    EXPECT_EQ(readWholeFile(out).value(), book);
    const CliRun recalc = runCli({QStringLiteral("recalc"), QStringLiteral("--root"), dir.path(), path});
    EXPECT_EQ(recalc.exitCode, 0) << recalc.err.toStdString();
    // recalc prints under the same eleven-key header, so it also reads the root's settings.
    EXPECT_TRUE(recalc.out.startsWith(QStringLiteral("wno\twmd\twkc\twkm\twbc\twtn\t"))) << recalc.out.toStdString();
}

TEST(DepositCommands, ADamagedBookIsShownButNeverWritten)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("bad.csv"));
    // The receipts cell 12x cannot be read as an amount.
    writeBytes(in, sjis("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                        "1,2024.04.01,,,a,12x,,, ,20240401,\r\n"));
    const QString out = dir.filePath(QStringLiteral("out.csv"));
    const CliRun resave = runCli({QStringLiteral("resave"), in, out});
    // resave exits non-zero, prints the read error on stderr and creates no output file.
    EXPECT_NE(resave.exitCode, 0);
    EXPECT_TRUE(resave.err.contains(QStringLiteral("預金ファイル読込時にエラーが発生しました。")));
    EXPECT_FALSE(QFile::exists(out));
    const CliRun show = runCli({QStringLiteral("show"), in});
    // show also exits non-zero, yet it still prints from the header on.
    EXPECT_NE(show.exitCode, 0);
    EXPECT_TRUE(show.out.startsWith(QStringLiteral("wno\twmd")));
}

TEST(DepositCommands, RecalcTakesADepositBook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.csv"));
    // The carried row gives 1000, and the second row holds a receipt of 500 with no balance.
    writeBytes(path, sjis("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                          "1,2024.04.01,,,繰越,,,1000,NKR,20240401,\r\n"
                          "2,2024.04.02,,,a,500,,, ,20240402,\r\n"
                          "3.03,,,,,,,,NGK,,\r\n"));
    const CliRun run = runCli({QStringLiteral("recalc"), path});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // 1,000 + 500 = 1,500 becomes the second row's balance, printed with a separator.
    EXPECT_TRUE(run.out.contains(QStringLiteral("\ta\t500\t\t1,500\t"))) << run.out.toStdString();
}

TEST(DepositCommands, BankAccountListShowResaveAndBanks)
{
    QTemporaryDir dir;
    // "banks" writes the default list when there is none.
    const CliRun banks = runCli({QStringLiteral("banks"), QStringLiteral("--root"), dir.path()});
    EXPECT_EQ(banks.exitCode, 0) << banks.err.toStdString();
    const QString list = dir.filePath(kBankAccountFileName);
    EXPECT_TRUE(QFile::exists(list));
    const QStringList lines = banks.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // The second default record prints all twelve fields, with version 303 and the default key
    // list filled in.
    EXPECT_EQ(lines.at(1), QStringLiteral("02\t東京下町銀行\t121\t当座預金\t56000\t確定\t303\t"
                                          "wno,wmd,wkc,wkm,wtn,wnk,wsk,wzk,wmk,wym\t10000000000000000000000000000\t"
                                          "kiv預金出納帳\tdumyString\t0"));
    const CliRun show = runCli({QStringLiteral("show"), list});
    EXPECT_EQ(show.exitCode, 0) << show.err.toStdString();
    // show of the list file prints exactly what banks printed.
    EXPECT_EQ(show.out, banks.out);
    const QString out = dir.filePath(QStringLiteral("copy/gKouza.txt"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("copy"))));
    const CliRun resave = runCli({QStringLiteral("resave"), list, out});
    EXPECT_EQ(resave.exitCode, 0) << resave.err.toStdString();
    // resave into another folder copies the list byte for byte.
    EXPECT_EQ(readWholeFile(out).value(), readWholeFile(list).value());

    // An older record: shown in the current form, the file itself untouched
    // by show; "banks" writes it again as the program does.
    const QByteArray older = sjis("01\r\nA\r\n131\r\n普通預金\r\n1\r\n確定\r\n210\r\nk\r\nf\r\n");
    // This record has version 210 and only nine lines.
    writeBytes(list, older);
    const CliRun showOld = runCli({QStringLiteral("show"), list});
    // show fills the three fields the older record lacks and prints version 303.
    EXPECT_EQ(showOld.out, QStringLiteral("01\tA\t131\t普通預金\t1\t確定\t303\tk\tf\tkiv預金出納帳\tdumystring\t0\n"));
    EXPECT_EQ(readWholeFile(list).value(), older);
    const CliRun banksOld = runCli({QStringLiteral("banks"), QStringLiteral("--root"), dir.path()});
    EXPECT_EQ(banksOld.exitCode, 0) << banksOld.err.toStdString();
    // banks rewrites the record as twelve CRLF-ended lines with version 303.
    EXPECT_EQ(readWholeFile(list).value(),
              sjis("01\r\nA\r\n131\r\n普通預金\r\n1\r\n確定\r\n303\r\nk\r\nf\r\nkiv預金出納帳\r\ndumyString\r\n0\r\n"));
}

// "banks" reads as many records as the settings say are in use, as the window
// does, and never writes the list back with fewer records than it holds;
// "show" and "resave" of the file take every record it holds.
TEST(DepositCommands, TheBankAccountListKeepsEveryRecord)
{
    // A settingsCount of 0 means no settings file is written. printed is the number of lines banks
    // is expected to print.
    struct Case { const char *name; int settingsCount; int printed; };
    const Case cases[] = {
        {"three in use", 3, 3},
        {"two in use", 2, 2},
        {"no settings file", 0, 3}, // the default count, 3
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        // A settings count of 2 makes banks print two of the three records, and no settings file
        // gives the default of 3.
        if (c.settingsCount > 0)
            writeSettings(dir.path(), c.settingsCount, "");
        const QString list = dir.filePath(kBankAccountFileName);
        writeBytes(list, sjis(kThreeOldAccounts));
        const CliRun banks = runCli({QStringLiteral("banks"), QStringLiteral("--root"), dir.path()});
        EXPECT_EQ(banks.exitCode, 0) << c.name << banks.err.toStdString();
        // Each printed record ends with exactly one newline, so the count of newlines is the count
        // of records.
        EXPECT_EQ(banks.out.count(u'\n'), c.printed) << c.name << banks.out.toStdString();
        // The file was written again in the current form with all three.
        const CliRun show = runCli({QStringLiteral("show"), list});
        EXPECT_EQ(show.exitCode, 0) << c.name;
        EXPECT_TRUE(show.out.startsWith(QStringLiteral("01\tA\t131\t普通預金\t100\t確定\t303\tk\t")))
            << c.name << show.out.toStdString();
        EXPECT_TRUE(show.out.contains(QStringLiteral("\n03\tC\t141\t定期預金\t300\t確定\t303\tk\t")))
            << c.name << show.out.toStdString();
        // Whatever banks printed, the file afterwards holds all three records in the current form,
        // with 200 and 300 on the second and third records unchanged.
        EXPECT_EQ(show.out.count(u'\n'), 3) << c.name;
    }

    QTemporaryDir dir;
    const QString list = dir.filePath(kBankAccountFileName);
    writeBytes(list, sjis(kThreeOldAccounts));
    // Without banks, show reads the old-form file directly and still gives three records.
    const CliRun show = runCli({QStringLiteral("show"), list});
    EXPECT_EQ(show.out.count(u'\n'), 3) << show.out.toStdString();
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("copy"))));
    const QString out = dir.filePath(QStringLiteral("copy/gKouza.txt"));
    const CliRun resave = runCli({QStringLiteral("resave"), list, out});
    EXPECT_EQ(resave.exitCode, 0) << resave.err.toStdString();
    // The copy holds all three, now in the current form.
    const CliRun copy = runCli({QStringLiteral("show"), out});
    EXPECT_EQ(copy.out.count(u'\n'), 3) << copy.out.toStdString();
    EXPECT_TRUE(copy.out.contains(QStringLiteral("\n03\tC\t141\t定期預金\t300\t確定\t303\tk\t"))) << copy.out.toStdString();
}

// A book stored with month-day dates and no year codes reads with the year
// the window's year box holds: the year stored in the data root's settings,
// in the book's own calendar.
TEST(DepositCommands, MonthDayDatesTakeTheYearOfTheDataRoot)
{
    // saveYear is the year stored in the settings, and code is the year code expected after the
    // carried row's NKR mark. The test names label the flags "era" when the first flag is 1.
    struct Case { const char *name; const char *flags; const char *saveYear; const char *code; };
    // The era year 06 and the Western 2024 both give 20240401, and the Western 2023 stored for an
    // era book gives 20230401.
    const Case cases[] = {
        {"western book, western year", "00000000000000000000000000000", "2024", "20240401"},
        {"era book, era year", "10000000000000000000000000000", "06", "20240401"},
        {"western book, era year stored", "00000000000000000000000000000", "06", "20240401"},
        {"era book, western year stored", "10000000000000000000000000000", "2023", "20230401"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("BankBox"))));
        const QStringList keys = kDefaultKeyList.split(u',');
        const ColumnSettingsFiles files(dir.path());
        ColumnLists lists = defaultDepositColumns(keys, 10, 10000, false);
        ASSERT_EQ(files.write(LedgerKind::Deposit, lists, ColumnFileContext{}).outcome, ColumnWriteResult::Outcome::Written);
        writeSettings(dir.path(), 1, c.saveYear);
        // The account's record carries the flag string of the case, and its name matches the
        // book's file name 口座.csv.
        writeBytes(dir.filePath(kBankAccountFileName),
                   sjis("01\r\n口座\r\n131\r\n普通預金\r\n0\r\n確定\r\n303\r\n") + kDefaultKeyList.toLatin1() + "\r\n"
                       + c.flags + sjis("\r\nkiv預金出納帳\r\ndumyString\r\n0\r\n"));
        const QString path = dir.filePath(QStringLiteral("BankBox/口座.csv"));
        // The carried row's date 04.01 has no year and its year-code cell is empty, so the year
        // can only come from the root.
        writeBytes(path, sjis("kiv,年月日,Kｺｰﾄﾞ,科目,摘　要,預入金額,払戻金額,差引残高,ﾏｰｸ,西暦符号,\r\n"
                              "1,04.01,,,繰越残高,5000,,5000,NKR,,\r\n"
                              "3.03,,,,,5000,,5000,NGK,,\r\n"));
        // show and recalc must each fill in the same year code.
        for (const char *command : {"show", "recalc"}) {
            const CliRun run = runCli({QString::fromLatin1(command), QStringLiteral("--root"), dir.path(), path});
            EXPECT_EQ(run.exitCode, 0) << c.name << " " << command << " " << run.err.toStdString();
            EXPECT_TRUE(run.out.contains(QStringLiteral("\tNKR\t") + QString::fromLatin1(c.code)))
                << c.name << " " << command << " " << run.out.toStdString();
        }
        const QString out = dir.filePath(QStringLiteral("out.csv"));
        const CliRun resave = runCli({QStringLiteral("resave"), QStringLiteral("--root"), dir.path(), path, out});
        EXPECT_EQ(resave.exitCode, 0) << c.name << resave.err.toStdString();
        // resave writes the filled year code into the file. value_or keeps a missing file from
        // throwing, so the check just fails.
        EXPECT_TRUE(readWholeFile(out).value_or(QByteArray()).contains("NKR," + QByteArray(c.code) + ",")) << c.name;
    }
}
