#pragma once

#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"
#include "util/Amount.h"

#include "ledger/GridColumnFormats.h"

#include <QList>
#include <QString>

namespace cashbook {

// One row of the account list as the dividend rules read it.
struct AccountEntry
{
    QString code;
    QString name;
    QString displayFlag; // "2": a securities account
};

inline const QString kDividendTaxRowText = QStringLiteral("所得税・住民税");
inline const QString kTaxAccountName = QStringLiteral("租税公課");
inline const QString kDividendCheckMessage = QStringLiteral("科目や金額を正しく入力して下さい。");
inline const QString kNoSecuritiesAccountMessage =
    QStringLiteral("科目リストに株式口座名がありません。\r例：100 NISA口座、101 特定口座、102 一般口座\r「設定．．．科目リストの作成」で登録して下さい。");

// Whether the account list holds a securities account (dividend management
// may be switched on).
bool hasSecuritiesAccount(const QList<AccountEntry> &accounts);

struct [[nodiscard]] DividendTaxOutcome
{
    int insertedRows = 0;  // tax rows added below dividend rows
    int writtenRows = 0;   // tax rows written (new or recomputed)
    bool rowLimit = false; // a tax row could not be inserted: the scan stopped
    // The last examined row with an account title was not a dividend row
    // (or there was none): the user is asked to check the entries.
    bool askToCheck = false;
};

// The tax rows of dividend receipts. Rows from 1 up to the first grand total
// row whose account title is a securities account are dividend rows; below
// each, unless the row there already is a tax row, an empty row is inserted
// and filled with the tax account (租税公課), "所得税・住民税", the dividend
// row's date and year code, and in payments the whole part of receipts ×
// (`incomeTaxPercent` + `residentTaxPercent`) / 100, truncated and shown in
// the payments column's format ("0" for an account whose title contains "NISA"). Column 0 is renumbered.
DividendTaxOutcome insertDividendTaxRows(LedgerTable &table, const ColumnMap &columns,
                                         const QList<AccountEntry> &accounts, Amount incomeTaxPercent,
                                         Amount residentTaxPercent, const ColumnFormat &paymentFormat);

} // namespace cashbook
