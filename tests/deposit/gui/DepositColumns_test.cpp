/*
 * Checks that inserting or deleting a column in the shown deposit book rewrites every account's
 * deposit book, the deposit column settings file and each account's stored key list together. It
 * also checks that a write failure part way through leaves all of these untouched. SetUp builds a
 * data root with a cash book, default deposit column settings and three bank accounts. It keeps
 * each account's small book as raw bytes in before, then opens the first account's book through
 * the Deposit1 command. Helpers read back the books as CP932 lines, the key line of cellListY.ini
 * and the accounts' key lists.
 */
#include "deposit/BankAccounts.h"
#include "deposit/gui/DepositController.h"
#include "ledger/Book.h"
#include "ledger/ColumnSettingsFile.h"
#include "ledger/DepositColumnRewrite.h"
#include "ledger/DepositFile.h"
#include "ledger/GspFile.h"
#include "ledger/gui/LedgerGrid.h"
#include "settings/CommonSettings.h"
#include "startup/gui/StartupController.h"
#include "support/TestStartup.h"
#include "util/CommaText.h"
#include "util/FileIo.h"
#include "util/TextCodec.h"
#include "util/gui/CommandRegistry.h"
#include "util/gui/MessageBox.h"
#include "window/gui/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace cashbook;

namespace {

// The default keys in order; kCols maps each key to its column index, and the insert test shows
// there are ten.
const QStringList kKeys = kDefaultKeyList.split(u',');
const ColumnMap kCols(kKeys);
// Each name serves both as an account name and as the file name of its book under BankBox.
const QStringList kBanks = {QStringLiteral("Ａ銀行"), QStringLiteral("Ｂ銀行"), QStringLiteral("Ｃ銀行")};

// A cash book and three bank accounts, each with a small deposit book; the
// first account's book is shown.
class DepositColumnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = data.path();
        QDir dir(root);
        dir.mkpath(QStringLiteral("CashBox"));
        dir.mkpath(QStringLiteral("BankBox"));
        const QString cashPath = root + QStringLiteral("/CashBox/帳簿.gsp");
        GspBook cash = newLedger(NewLedgerOptions{});
        cash.title = QStringLiteral("現金出納帳");
        cash.appendRow({{"wmd", "08.12.01"}, {"wtn", "前月繰越"}, {"wzk", "50,000"}, {"wmk", "TKR"}, {"wym", "20261201"}});
        cash.appendRow({});
        ASSERT_FALSE(writeGspFile(cashPath, cash, GspWriteContext{}).failed);

        const ColumnSettingsFiles files(root);
        // The same lists that are written as the deposit column file also supply the title row of
        // every book below.
        ColumnLists lists = defaultDepositColumns(kKeys, 10, 10000, false);
        ASSERT_EQ(files.write(LedgerKind::Deposit, lists, ColumnFileContext{}).outcome,
                  ColumnWriteResult::Outcome::Written);
        GridColumnFormats formats;
        setDefaultNumberSwitches(formats, kCols);
        ASSERT_FALSE(files.writeDepositProperties(formats, 10));

        QList<BankAccount> accounts;
        for (int i = 0; i < kBanks.size(); ++i) {
            const QString path = bookPath(i);
            // Ten columns by four rows: a title row, the carry-forward row, an empty numbered row
            // and the total row.
            LedgerTable t(10, 4);
            for (int c = 0; c < kKeys.size(); ++c)
                t.setCell(c, 0, lists.itemList.at(c));
            // Column 0 numbers the data rows.
            t.setCell(0, 1, QStringLiteral("1"));
            t.setCell(kCols.wmd(), 1, QStringLiteral("08.12.01"));
            t.setCell(kCols.wtn(), 1, kBanks.at(i) + QStringLiteral("繰越"));
            t.setCell(kCols.wnk(), 1, QStringLiteral("1,000"));
            t.setCell(kCols.wzk(), 1, QStringLiteral("1,000"));
            t.setCell(kCols.wmk(), 1, QStringLiteral("TKR"));
            t.setCell(kCols.wym(), 1, QStringLiteral("20261201"));
            t.setCell(0, 2, QStringLiteral("2"));
            // Row 3 is the total row, marked NGK.
            t.setCell(kCols.wtn(), 3, QStringLiteral("***** 合   計 *****"));
            t.setCell(kCols.wzk(), 3, QStringLiteral("1,000"));
            t.setCell(kCols.wmk(), 3, QStringLiteral("NGK"));
            ASSERT_FALSE(writeDepositFile(path, DepositBook{kKeys, t}, DepositWriteContext{"3.03"}).failed);
            // The raw bytes are kept so the tests can demand byte-for-byte equality for books that
            // must stay unchanged.
            before << *readWholeFile(path);
            BankAccount a;
            a.yCode = QString::number(i + 1);
            a.yKouzaName = kBanks.at(i);
            a.yDepoCode = QStringLiteral("111");
            a.yDepoKind = QStringLiteral("普通預金");
            a.yKouzaZan = QStringLiteral("1000");
            a.yCheck = kConfirmedMark;
            a.yVersion = kProgramVersion;
            // Every account starts with the default key list, so a column change has to rewrite
            // all three stored key lists.
            a.yCodeData = kDefaultKeyList;
            a.yKouzaList = kDefaultDepositFlags;
            a.yDepoTitle = kBanks.at(i) + QStringLiteral("通帳");
            accounts << a;
        }
        ASSERT_TRUE(writeBankAccountFile(root + QStringLiteral("/gKouza.txt"), accounts, kProgramVersion));

        const SettingsContext ctx{root, QStringLiteral("IPAGothic"), 10, 10000};
        ComSettings c = ComSettings::defaults(ctx);
        c.PathName = cashPath;
        // The first bank is the account that Deposit1 shows.
        c.useKouzaName = kBanks.first();
        // All three accounts are read.
        c.gKouzaCount = 3;
        c.setShowFlag(ShowFlag::PrintTested, u'1');
        ASSERT_EQ(SettingsFile(root).write(c), SettingsFile::WriteOutcome::Written);

        setMessageBoxResponder([this](MessageDialog &d) {
            messages.append(d.labelText().remove(u'\r').remove(u'\n'));
            return msgresult::OK;
        });
        com() = ComSettings();
        window = std::make_unique<MainWindow>(test::startupInput(program.path(), root));
        window->show();
        // Waiting for exposure makes the commands below act on a window that is actually shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        deposit = window->findChild<DepositController *>();
        ASSERT_NE(deposit, nullptr);
        // Deposit1 swaps the open book for the selected account's deposit book; the asserts pin it
        // to the first bank's file.
        window->commands().action(QStringLiteral("Deposit1"))->trigger();
        ASSERT_EQ(window->book().kind(), LedgerKind::Deposit);
        ASSERT_EQ(window->book().path(), bookPath(0));
        // Startup messages are dropped so each test sees only its own.
        messages.clear();
    }

    void TearDown() override
    {
        // Both flags are cleared so that at close nothing counts as unsaved, in either the book or
        // the settings.
        window->book().setModified(false);
        com().changed = false;
        window->startup()->closeWithoutQuestions();
        window.reset();
        setMessageBoxResponder(nullptr);
    }

    QString bookPath(int i) const { return root + QStringLiteral("/BankBox/") + kBanks.at(i) + QStringLiteral(".csv"); }
    QStringList lines(int i) const { return splitLines(decodeCp932(*readWholeFile(bookPath(i))).text); }
    QStringList depositKeysFile() const
    {
        // The second line of cellListY.ini holds the key list as comma text; value(1) yields an
        // empty string instead of failing when that line is missing.
        return fromCommaText(readCp932Lines(root + QStringLiteral("/BankBox/cellListY.ini"))->lines.value(1));
    }
    QStringList accountKeys() const
    {
        // Three accounts are read, to match the fixture.
        const BankAccountsReadResult read = readBankAccountFile(root + QStringLiteral("/gKouza.txt"), 3, kProgramVersion);
        QStringList out;
        for (const BankAccount &a : read.accounts)
            out << a.yCodeData;
        return out;
    }
    void trigger(const char *id)
    {
        QAction *a = window->commands().action(QString::fromLatin1(id));
        // A fatal assert here ends only this helper, not the calling test, which then carries on
        // with its own checks.
        ASSERT_TRUE(a && a->isEnabled()) << id;
        a->trigger();
    }

    QTemporaryDir program, data;
    QString root;
    QList<QByteArray> before;
    QStringList messages;
    std::unique_ptr<MainWindow> window;
    DepositController *deposit = nullptr;
};

} // namespace

TEST_F(DepositColumnsTest, AnInsertedColumnReachesEveryBookAndTheColumnFiles)
{
    EXPECT_FALSE(window->grid()->horizontalHeader()->sectionsMovable()); // no dragging in deposit books
    // With the cursor on the wtn column of row 2, the new column goes in front of wtn, at index 4,
    // as the key list below shows.
    window->grid()->setCurrentCell(kCols.wtn(), 2);
    trigger("InsertCol");
    ASSERT_TRUE(messages.isEmpty()) << qPrintable(messages.join(u'|'));
    // tempK0 sits between wkm and wtn; every list now has eleven keys.
    const QStringList keys = QStringLiteral("wno,wmd,wkc,wkm,tempK0,wtn,wnk,wsk,wzk,wmk,wym").split(u',');
    EXPECT_EQ(window->book().columnLists().codeList, keys);
    // Not modified, because the shown book is written as part of the column change.
    EXPECT_FALSE(window->book().isModified());
    for (int i = 0; i < 3; ++i) {
        const QStringList l = lines(i);
        ASSERT_EQ(l.size(), 4) << i;
        // Fields 3 to 5 of the title line are wkm's title, the new column's title and wtn's title,
        // and this holds in every book, not only the shown one.
        EXPECT_EQ(splitCsvLine(l.at(0)).mid(3, 3), (QStringList{"科目", "項目0", "摘　要"})) << i;
        // Row 1 keeps its carry-forward text, moved one field to the right, with the new field
        // left empty.
        EXPECT_EQ(splitCsvLine(l.at(1)).mid(3, 3), (QStringList{"", "", kBanks.at(i) + "繰越"})) << i;
        EXPECT_EQ(splitCsvLine(l.at(1)).size(), 11) << i;
    }
    EXPECT_EQ(depositKeysFile(), keys);
    // Every account's stored key list becomes the comma text of the new keys.
    EXPECT_EQ(accountKeys(), QStringList(3, toCommaText(keys)));

    // Deleting it again puts every other book back as it was; the one on
    // screen is written as shown.
    window->grid()->setCurrentCell(4, 2);
    // Column 4 is the inserted tempK0 column, so DeleteCol asks one confirmation naming its title,
    // which the responder answers OK.
    trigger("DeleteCol");
    EXPECT_EQ(messages, QStringList{QStringLiteral("【項目0】 を削除します。よろしいですか？")});
    // Books 1 and 2 must match their SetUp bytes exactly.
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(*readWholeFile(bookPath(i)), before.at(i)) << i;
    // Book 0 is checked only field by field, because it is rewritten from the screen.
    EXPECT_EQ(splitCsvLine(lines(0).at(1)).mid(3, 2), (QStringList{"", kBanks.at(0) + "繰越"}));
    EXPECT_EQ(depositKeysFile(), kKeys);
}

TEST_F(DepositColumnsTest, AFailureOnTheSecondBookLeavesEveryBookAndTheScreenAsTheyWere)
{
    // io starts as the standard set and has only its temporary write replaced; standard is a
    // separate copy, so the replacement can still reach the real write.
    DepositRewriteIo io = DepositRewriteIo::standard();
    const DepositRewriteIo standard = DepositRewriteIo::standard();
    int writes = 0;
    io.writeTemporary = [&](const QString &path, const QByteArray &bytes) -> std::optional<FileError> {
        // The second temporary write fails; the message below shows that this is Ｂ銀行's book.
        if (++writes == 2)
            return FileError{FileError::Kind::CannotWrite, path, QStringLiteral("disk full")};
        return standard.writeTemporary(path, bytes);
    };
    deposit->setColumnRewriteIo(io);
    // Snapshots of both shared files, to prove that neither is rewritten after the failure.
    const QByteArray settingsBefore = *readWholeFile(root + QStringLiteral("/BankBox/cellListY.ini"));
    const QByteArray accountsBefore = *readWholeFile(root + QStringLiteral("/gKouza.txt"));
    window->grid()->setCurrentCell(kCols.wtn(), 2);
    trigger("InsertCol");
    EXPECT_EQ(messages, QStringList{QStringLiteral("預金出納帳（Ｂ銀行.csv）の列を変更できませんでした。"
                                                   "預金出納帳はどれも変更されていません。")});
    // Ａ銀行's book, whose temporary write succeeded, stays unchanged as well.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(*readWholeFile(bookPath(i)), before.at(i)) << i;
    EXPECT_EQ(*readWholeFile(root + QStringLiteral("/BankBox/cellListY.ini")), settingsBefore);
    EXPECT_EQ(*readWholeFile(root + QStringLiteral("/gKouza.txt")), accountsBefore);
    // The shown book keeps its old keys.
    EXPECT_EQ(window->book().columnLists().codeList, kKeys);
    // No *.colnew file is left behind in BankBox after the failure.
    EXPECT_TRUE(QDir(root + QStringLiteral("/BankBox")).entryList({QStringLiteral("*.colnew")}).isEmpty());
}
