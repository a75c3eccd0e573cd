// Writes the seed corpora of the reader fuzz targets, each file made by the
// program's own writers:  make_fuzz_seeds OUTDIR  creates OUTDIR/lists,
// OUTDIR/deposit and OUTDIR/banks.
#include "deposit/BankAccounts.h"
#include "ledger/ColumnKeys.h"
#include "ledger/DepositFile.h"
#include "lists/DefaultLists.h"
#include "lists/ListFile.h"
#include "util/TextCodec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace cashbook;

namespace {

// Returns false when the writer refused (no bytes), when the file cannot be opened, or when fewer
// bytes were written than given. Truncate lets a rerun overwrite earlier seeds.
bool put(const QString &dir, const QString &name, const std::optional<QByteArray> &bytes)
{
    if (!bytes)
        return false;
    QFile f(QDir(dir).filePath(name));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(*bytes) == bytes->size();
}

// The first field is always 0; the others come from the UTF-8 literals.
ListRow row(const char *code, const char *name, const char *detail, const char *usage)
{
    return ListRow{0, QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(detail),
                   QString::fromUtf8(usage)};
}

// Each default list is written twice, once in each row number form. The plain and padded files of
// one list share its number n, e.g. plain-1 and padded-1.
bool writeLists(const QString &dir)
{
    bool ok = true;
    int n = 0;
    for (const DefaultList &list : defaultLists()) {
        // The default lists are long; their first rows are seed enough.
        const QList<ListRow> rows = list.rows.mid(0, 40);
        ok &= put(dir, QStringLiteral("plain-%1").arg(++n), listFileBytes(rows, RowNumberForm::Plain));
        ok &= put(dir, QStringLiteral("padded-%1").arg(n), listFileBytes(rows, RowNumberForm::PaddedToFive));
    }
    // Fields with spaces, double quotes and a comma, and a row whose fields are all empty, so the
    // seeds reach the writer's quoting and empty-field cases.
    const QList<ListRow> odd{row("K 1", "青葉 商会", "", "3"), row("", "\"引用\"", "1", ""),
                             row("9", "a,b", "x y", "12"), row("", "", "", "")};
    ok &= put(dir, QStringLiteral("quoted-plain"), listFileBytes(odd, RowNumberForm::Plain));
    ok &= put(dir, QStringLiteral("quoted-padded"), listFileBytes(odd, RowNumberForm::PaddedToFive));
    return ok;
}

// Writes two new-account books, one with a western and one with an era first date, then three
// books with entries, all through the program's own writers.
bool writeDepositBooks(const QString &dir)
{
    const QStringList keys = kDefaultKeyList.split(u',');
    bool ok = true;
    // A new account's first book, as the bank account list's save makes it.
    NewDepositBookOptions fresh;
    fresh.keys = keys;
    fresh.firstDate = QStringLiteral("2024.04.01");
    fresh.openingBalance = QStringLiteral("311800");
    fresh.versionText = QStringLiteral("3.03");
    ok &= put(dir, QStringLiteral("new-book"), encodeCp932(joinLinesCrLf(newDepositBookLines(fresh))));
    // The same options with an era-form first date give a second fresh-book seed.
    fresh.firstDate = QStringLiteral("06.04.01");
    ok &= put(dir, QStringLiteral("new-book-era"), encodeCp932(joinLinesCrLf(newDepositBookLines(fresh))));

    // Books with entries written by the deposit writer.
    const ColumnMap map(keys);
    // One entry per data row; its fields fill the wmd through wym columns below, in that order.
    struct Entry { const char *date, *code, *title, *text, *in, *out, *balance, *mark, *year; };
    // The first book has western dates, comma and decimal amounts, a comma and quotes in the text,
    // and a last all-empty entry. The second has month.day dates and a "-" amount, and the third
    // era dates and an "X" mark.
    const QList<QList<Entry>> books{
        {{"2024.04.01", "", "", "繰越残高", "311,800", "", "311,800", "NKR", "20240401"},
         {"2024.04.05", "131", "普通預金", "利息,4月", "1,234,567", "", "1,546,367", "", "20240405"},
         {"2024.04.25", "", "", "\"家賃\"", "", "80,000.50", "1,466,366.50", "", "20240425"},
         {"", "", "", "", "", "", "", "", ""}},
        {{"04.01", "", "", "繰越残高", "5,000", "", "5,000", "NKR", "20240401"},
         {"04.02", "", "", "振替 入金", "-", "", "5,000", "", "20240402"},
         {"05.10", "", "", "", "", "1,000", "4,000", "", "20240510"}},
        {{"06.04.01", "", "", "繰越", "0", "", "0", "NKR", "20240401"},
         {"06.04.03", "", "", "a", "12", "3", "9", "X", "20240403"}},
    };
    int n = 0;
    for (const QList<Entry> &entries : books) {
        DepositBook book;
        book.keys = keys;
        LedgerTable &t = book.table;
        t.setColumnCount(int(keys.size()));
        // Row 0 for titles, one row per entry, and a last row for the total.
        t.setRowCount(int(entries.size()) + 2);
        // The title row holds "No" and then each key after the first.
        t.setCell(0, 0, QStringLiteral("No"));
        for (int c = 1; c < keys.size(); ++c)
            t.setCell(c, 0, keys.at(c));
        for (int i = 0; i < entries.size(); ++i) {
            const Entry &e = entries.at(i);
            const int r = i + 1;
            // Column 0 holds the one-based row number.
            t.setCell(0, r, QString::number(r));
            t.setCell(map.wmd(), r, QString::fromUtf8(e.date));
            t.setCell(map.wkc(), r, QString::fromUtf8(e.code));
            t.setCell(map.wkm(), r, QString::fromUtf8(e.title));
            t.setCell(map.wtn(), r, QString::fromUtf8(e.text));
            t.setCell(map.wnk(), r, QString::fromUtf8(e.in));
            t.setCell(map.wsk(), r, QString::fromUtf8(e.out));
            t.setCell(map.wzk(), r, QString::fromUtf8(e.balance));
            t.setCell(map.wmk(), r, QString::fromUtf8(e.mark));
            t.setCell(map.wym(), r, QString::fromUtf8(e.year));
        }
        // The last row is the total row: its description and NGK mark, nothing else.
        const int last = t.rowCount() - 1;
        t.setCell(map.wtn(), last, kDepositTotalDescription);
        t.setCell(map.wmk(), last, QStringLiteral("NGK"));
        QList<DepositMessage> messages;
        // A refusal by depositBytes reaches put as no bytes, so it counts as a failed seed.
        ok &= put(dir, QStringLiteral("book-%1").arg(++n),
                  depositBytes(book, DepositWriteContext{QStringLiteral("3.03")}, QStringLiteral("seed.csv"), messages));
    }
    return ok;
}

bool writeBankLists(const QString &dir)
{
    auto bytesOf = [](const QList<BankAccount> &accounts) -> std::optional<QByteArray> {
        const std::optional<QStringList> lines = bankAccountFileLines(accounts, 303);
        if (!lines)
            return std::nullopt;
        return encodeCp932(joinLinesCrLf(*lines));
    };
    // Accounts 1 and 2 are edited below, so the default list must hold at least three accounts.
    QList<BankAccount> accounts = defaultBankAccounts(303);
    bool ok = put(dir, QStringLiteral("default"), bytesOf(accounts));
    accounts[1].yKouzaList = QStringLiteral("00000000000000000000000000000");
    accounts[1].yDepoTitle = QStringLiteral("預金出納帳（東京下町銀行）");
    accounts[2].yCodeData = QStringLiteral("wno,wmd,wkc,wkm,wbc,wtn,wnk,wsk,wzk,wmk,wym");
    // An added account with a space in its name and a negative amount as text.
    accounts.append(BankAccount{QStringLiteral("04"), QStringLiteral("郵便 貯金"), QString(), QString(),
                                QStringLiteral("-1200"), QString(), 303, QString(), QString(), QString()});
    ok &= put(dir, QStringLiteral("edited"), bytesOf(accounts));
    // A list of the first account alone.
    ok &= put(dir, QStringLiteral("one"), bytesOf(accounts.mid(0, 1)));
    return ok;
}

} // namespace

// Exits with 2 on a wrong argument count and 1 if any directory or seed could not be made. Every
// writer runs even after an earlier one fails, since ok only collects the results.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    // mkpath also succeeds when the directory already exists.
    for (const char *name : {"lists", "deposit", "banks"})
        ok &= out.mkpath(QString::fromLatin1(name));
    ok &= writeLists(out.filePath(QStringLiteral("lists")));
    ok &= writeDepositBooks(out.filePath(QStringLiteral("deposit")));
    ok &= writeBankLists(out.filePath(QStringLiteral("banks")));
    if (!ok)
        std::fprintf(stderr, "make_fuzz_seeds: a seed could not be written\n");
    return ok ? 0 : 1;
}
