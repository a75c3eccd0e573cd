#include "deposit/BankAccounts.h"
#include "ledger/ColumnKeys.h"
#include "ledger/ColumnLists.h"
#include "ledger/DepositFile.h"
#include "ledger/GspFile.h"
#include "lists/CodeList.h"
#include "lists/ListFile.h"
#include "settings/CommonSettings.h"
#include "support/CliRunner.h"
#include "util/Amount.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cashbook;

using cashbook::test::CliRun;
using cashbook::test::runCli;

// What a fresh data root holds after `init`, read as the program reads it:
// the sample books, the lists and the bank accounts fit together.
namespace {

struct Ledger
{
    QString file;
    QStringList keys;
    LedgerTable table;
};

class InstalledData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const CliRun r = runCli({QStringLiteral("init"), QStringLiteral("--root"), m_dir.path()});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        m_root = QDir(m_dir.path());
    }

    QString path(const QString &relative) const { return m_root.filePath(relative); }

    CodeList accounts() const
    {
        const ListReadResult read = readListFile(path(QStringLiteral("CashCode/kamoku3.kmd")));
        EXPECT_TRUE(read.ok()) << read.message.toStdString();
        return CodeList(ListKind::Accounts, read.rows);
    }

    QList<Ledger> cashBooks() const
    {
        QList<Ledger> books;
        const QDir cash(path(QStringLiteral("CashBox")));
        for (const QString &f : cash.entryList({QStringLiteral("*.gsp")}, QDir::Files, QDir::Name)) {
            const GspReadResult read = readGspFile(cash.filePath(f), GspReadContext{});
            EXPECT_FALSE(read.failed()) << f.toStdString();
            if (read.book)
                books.append({cash.filePath(f), read.book->keys, read.book->table});
        }
        return books;
    }

    QList<Ledger> depositBooks() const
    {
        QList<Ledger> books;
        const QDir bank(path(QStringLiteral("BankBox")));
        DepositReadContext ctx;
        ctx.keys = kDefaultKeyList.split(u',');
        setDefaultNumberSwitches(ctx.formats, ColumnIndex::fromKeys(ctx.keys));
        for (const QString &f : bank.entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
            const DepositReadResult read = readDepositFile(bank.filePath(f), ctx);
            EXPECT_FALSE(read.failed()) << f.toStdString();
            EXPECT_TRUE(read.messages.isEmpty()) << f.toStdString();
            if (read.book)
                books.append({bank.filePath(f), read.book->keys, read.book->table});
        }
        return books;
    }

    QTemporaryDir m_dir;
    QDir m_root;
};

} // namespace

TEST_F(InstalledData, EveryAccountCodeOfEverySampleIsInTheInstalledList)
{
    const CodeList list = accounts();
    QList<Ledger> books = cashBooks();
    ASSERT_EQ(books.size(), 4);
    books += depositBooks();
    ASSERT_EQ(books.size(), 7);
    for (const Ledger &book : books) {
        SCOPED_TRACE(book.file.toStdString());
        const ColumnMap c(book.keys);
        int coded = 0;
        for (int r = 1; r < book.table.rowCount(); ++r) {
            const QString code = book.table.cell(c.wkc(), r);
            if (code.isEmpty())
                continue;
            ++coded;
            const std::optional<qsizetype> at = list.findCode(code);
            ASSERT_TRUE(at.has_value()) << "row " << r << " code " << code.toStdString();
            EXPECT_EQ(list.rows().at(*at).name, book.table.cell(c.wkm(), r)) << "row " << r;
            // A sub-account sits in the file named after its account's code.
            if (c.skc() > 0 && !book.table.cell(c.skc(), r).isEmpty()) {
                const ListReadResult subs = readListFile(path(QStringLiteral("CashCode/min") + code + QStringLiteral(".txt")));
                ASSERT_TRUE(subs.ok()) << code.toStdString();
                const CodeList sub(ListKind::SubAccounts, subs.rows);
                const auto s = sub.findCode(book.table.cell(c.skc(), r));
                ASSERT_TRUE(s.has_value()) << "row " << r;
                EXPECT_EQ(sub.rows().at(*s).name, book.table.cell(c.skm(), r));
            }
        }
        EXPECT_GE(coded, 2);
    }
    // Every description of the installed description list names an account of the list.
    const ListReadResult descriptions = readListFile(path(QStringLiteral("CashCode/tekiyou.tkd")));
    ASSERT_TRUE(descriptions.ok());
    for (const ListRow &row : descriptions.rows)
        EXPECT_TRUE(list.findName(row.accountName())) << row.name.toStdString();
}

// The default bank accounts: each K code is an account of the list with the
// deposit kind as its name, each has its deposit book, and the stored balance
// is that book's closing balance.
TEST_F(InstalledData, BankAccountsMatchTheListAndTheirBooks)
{
    const QString listFile = path(kBankAccountFileName);
    ASSERT_TRUE(QFileInfo::exists(listFile));
    const BankAccountsReadResult read = readBankAccountFile(listFile, 3, kProgramVersion);
    ASSERT_FALSE(read.failed) << read.message.toStdString();
    ASSERT_FALSE(read.created);
    ASSERT_EQ(read.accounts.size(), 3);
    for (const char *f : {"cellListY.ini", "cellProp.ini"})
        EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("BankBox/") + QString::fromLatin1(f)))) << f;
    const CodeList list = accounts();
    const QList<Ledger> books = depositBooks();
    ASSERT_EQ(books.size(), 3);
    // Closing balances worked by hand from the books' rows.
    const QMap<QString, QString> closing = {{QStringLiteral("ＡＢＣ銀行普通"), QStringLiteral("311800")},
                                            {QStringLiteral("東京下町銀行"), QStringLiteral("56000")},
                                            {QStringLiteral("高ノ宮信用金庫"), QStringLiteral("1590394")}};
    for (const BankAccount &a : read.accounts) {
        SCOPED_TRACE(a.yKouzaName.toStdString());
        const auto at = list.findCode(a.yDepoCode);
        ASSERT_TRUE(at.has_value()) << a.yDepoCode.toStdString();
        EXPECT_EQ(list.rows().at(*at).name, a.yDepoKind);
        EXPECT_EQ(a.yKouzaZan, closing.value(a.yKouzaName));
        const QString bookPath = path(QStringLiteral("BankBox/") + a.yKouzaName + QStringLiteral(".csv"));
        const auto book = std::find_if(books.begin(), books.end(), [&](const Ledger &l) { return l.file == bookPath; });
        ASSERT_NE(book, books.end());
        const ColumnMap c(book->keys);
        const int last = book->table.rowCount() - 1;
        EXPECT_EQ(book->table.cell(c.wmk(), last), QStringLiteral("NGK"));
        EXPECT_EQ(Amount::fromCellText(book->table.cell(c.wzk(), last)), Amount::fromCellText(a.yKouzaZan));
        // Not one of the book's own account rows names the deposit itself.
        for (int r = 1; r < last; ++r)
            EXPECT_NE(book->table.cell(c.wkc(), r), a.yDepoCode) << r;
    }
}

// Every summary and sort view of the データ menu runs on every installed
// sample, linked views with the deposit books included, without a message.
TEST_F(InstalledData, EveryViewRunsOnEverySampleWithoutAMessage)
{
    const QString root = m_dir.path();
    QList<Ledger> books = cashBooks() + depositBooks();
    ASSERT_EQ(books.size(), 7);
    for (const Ledger &book : books) {
        const bool cash = book.file.endsWith(QStringLiteral(".gsp"));
        const ColumnMap c(book.keys);
        // The first account and description the book uses.
        QString account, description;
        for (int r = 1; r < book.table.rowCount() && account.isEmpty(); ++r) {
            account = book.table.cell(c.wkm(), r);
            description = book.table.cell(c.wtn(), r);
        }
        QList<QStringList> views = {
            {QStringLiteral("all-accounts")},
            {QStringLiteral("sort-account")},
            {QStringLiteral("sort-date")},
            {QStringLiteral("account"), account},
            {QStringLiteral("description"), description},
            {QStringLiteral("search"), description.left(2)},
        };
        // The linked views join books of the same columns (the corporate
        // sample's extra columns are refused by the rule of those views).
        if (cash && book.keys == kDefaultKeyList.split(u',')) {
            views.append({QStringLiteral("all-accounts"), QStringLiteral("--with"), QStringLiteral("ＡＢＣ銀行普通,東京下町銀行,高ノ宮信用金庫")});
            views.append({QStringLiteral("sort-account"), QStringLiteral("--with"), QStringLiteral("ＡＢＣ銀行普通")});
        }
        if (c.skm() > 0)
            views.append({QStringLiteral("sort-sub-account")});
        // The column sort takes the columns that are not the ledger's own.
        if (c.col(QStringLiteral("wbc")) > 0)
            views.append({QStringLiteral("sort-column"), QStringLiteral("wbc")});
        for (const QStringList &view : views) {
            SCOPED_TRACE((QFileInfo(book.file).fileName() + u' ' + view.join(u' ')).toStdString());
            const CliRun r = runCli(QStringList{QStringLiteral("view"), QStringLiteral("--root"), root, book.file} + view);
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            EXPECT_GT(r.out.count(u'\n'), 3);
        }
    }
}
