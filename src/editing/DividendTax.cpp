/*
 * Writes income and resident tax rows under dividend rows of the ledger. It reads the account list
 * to learn which titles are securities accounts and which code and title the tax account has.
 * insertDividendTaxRows scans the rows above the first NGK row and adds a row under each dividend
 * row that lacks a tax row. It then recomputes every tax row's cells inside one bulk change.
 * hasSecuritiesAccount only checks the list. The outcome counts inserted and written rows and
 * flags a stop at the row limit.
 */
#include "editing/DividendTax.h"

#include "editing/CellCommit.h"
#include "editing/CursorMoves.h"
#include "ledger/GridNumber.h"

#include <QSet>

namespace cashbook {

bool hasSecuritiesAccount(const QList<AccountEntry> &accounts)
{
    // Only the exact flag "2" counts; " 2" or "02" do not.
    for (const AccountEntry &a : accounts)
        if (a.displayFlag == QLatin1String("2"))
            return true;
    return false;
}

DividendTaxOutcome insertDividendTaxRows(LedgerTable &table, const ColumnMap &columns,
                                         const QList<AccountEntry> &accounts, Amount incomeTaxPercent,
                                         Amount residentTaxPercent, const ColumnFormat &paymentFormat)
{
    DividendTaxOutcome out;
    QString taxCode, taxName;
    QSet<QString> securities;
    bool taxFound = false;
    // The first entry named kTaxAccountName supplies the code and title; with none, both stay
    // empty and the tax rows get empty code and title cells.
    for (const AccountEntry &a : accounts) {
        if (!taxFound && a.name == kTaxAccountName) {
            taxCode = a.code;
            taxName = a.name;
            taxFound = true;
        }
        if (a.displayFlag == QLatin1String("2"))
            securities.insert(a.name);
    }
    // Example: 15 and 5 give 20, so receipts of 1,234 give a tax of 246 (1,234 × 20 / 100 = 246.8,
    // truncated).
    const Amount percent = incomeTaxPercent + residentTaxPercent;
    const int wkm = columns.wkm(), wtn = columns.wtn(), wmk = columns.wmk();

    // end is the first NGK row; without one, or with no wmk column, every row is scanned.
    int end = table.rowCount();
    for (int r = 1; r < table.rowCount(); ++r) {
        if (wmk >= 0 && table.cell(wmk, r) == rowkind::NGK) {
            end = r;
            break;
        }
    }

    bool lastWasDividend = false;
    table.beginBulkChange();
    // end grows with each inserted row, so the NGK row stays out of the scan.
    for (int r = 1; r < end; ++r) {
        const QString name = table.cell(wkm, r);
        if (name.isEmpty())
            continue;
        // Rows with an empty title leave lastWasDividend unchanged, so askToCheck follows the last
        // titled row reached.
        lastWasDividend = securities.contains(name);
        if (!lastWasDividend)
            continue;
        const int taxRow = r + 1;
        // An existing tax row directly below (description equal to kDividendTaxRowText) is reused
        // and rewritten, so running the command again adds no rows and only recomputes.
        if (wtn < 0 || taxRow >= table.rowCount() || table.cell(wtn, taxRow) != kDividendTaxRowText) {
            // At the row limit the scan stops; tax rows already written stay, and the bulk change
            // is still closed below.
            if (table.rowCount() - 1 >= kMaxLedgerRows) {
                out.rowLimit = true;
                break;
            }
            table.insertRows(taxRow);
            // Every row from the inserted one down is renumbered in column 0.
            for (int n = taxRow; n < table.rowCount(); ++n)
                table.setCell(0, n, QString::number(n));
            ++end;
            ++out.insertedRows;
        }
        if (columns.wkc() >= 0)
            table.setCell(columns.wkc(), taxRow, taxCode);
        table.setCell(wkm, taxRow, taxName);
        table.setCell(wtn, taxRow, kDividendTaxRowText);
        table.setCell(columns.wmd(), taxRow, table.cell(columns.wmd(), r));
        table.setCell(columns.wym(), taxRow, table.cell(columns.wym(), r));
        QString tax = QStringLiteral("0");
        // Separators are stripped before parsing. Receipts that do not parse count as zero, and so
        // does a failed percentage computation.
        if (!name.contains(QLatin1String("NISA"))) {
            const Amount receipts = Amount::parse(removeSeparators(table.cell(columns.wnk(), r))).value_or(Amount());
            tax = formatAmountForColumn(paymentFormat, wholePercentOf(receipts, percent).value_or(Amount()));
        }
        table.setCell(columns.wsk(), taxRow, tax);
        ++out.writtenRows;
        // With the loop's increment, the next examined row is the one after the tax row.
        r = taxRow; // the tax row is not examined
    }
    table.endBulkChange();
    out.askToCheck = !lastWasDividend;
    return out;
}

} // namespace cashbook
