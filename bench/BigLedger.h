#pragma once

#include "ledger/ColumnKeys.h"
#include "ledger/GspFile.h"

#include <QString>

namespace cashbook::bench {

// A monthly-closed cash book of `rows` rows (the title row not counted): a
// carry-forward, then months of 40 payments closed by their period total,
// cumulative and next carry-forward rows. Built and written by the program's
// own writer.
inline GspBook bigLedger(int rows)
{
    NewLedgerOptions options;
    options.title = QStringLiteral("現金出納帳");
    GspBook book = newLedger(options);
    book.appendRow({{key::wmd, QStringLiteral("08.04.01")}, {key::wtn, QStringLiteral("前月繰越")},
                    {key::wnk, QStringLiteral("1,000,000")}, {key::wmk, rowkind::TKR}, {key::wym, QStringLiteral("20260401")}});
    int inMonth = 0;
    while (book.table.rowCount() - 1 < rows) {
        if (inMonth == 40) {
            book.appendRow({{key::wmd, QStringLiteral("08.04.30")}, {key::wtn, QStringLiteral("*** 月次計   ***")},
                            {key::wmk, rowkind::TGK}, {key::wym, QStringLiteral("20260430")}});
            book.appendRow({{key::wmd, QStringLiteral("08.04.30")}, {key::wtn, QStringLiteral("*** 月次累計 ***")},
                            {key::wmk, rowkind::TRK}, {key::wym, QStringLiteral("20260430")}});
            book.appendRow({{key::wmd, QStringLiteral("08.05.01")}, {key::wtn, QStringLiteral("前月繰越")},
                            {key::wmk, rowkind::TKR}, {key::wym, QStringLiteral("20260501")}});
            inMonth = 0;
            continue;
        }
        const int n = book.table.rowCount();
        book.appendRow({{key::wmd, QStringLiteral("08.04.15")}, {key::wkc, QStringLiteral("831")},
                        {key::wkm, QStringLiteral("消耗品費")}, {key::wtn, QStringLiteral("事務用品 %1").arg(n)},
                        {key::wsk, QStringLiteral("1,%1").arg(n % 1000, 3, 10, QLatin1Char('0'))},
                        {key::wym, QStringLiteral("20260415")}});
        ++inMonth;
    }
    return book;
}

} // namespace cashbook::bench
