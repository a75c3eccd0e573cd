#pragma once

#include "ledger/ColumnKeys.h"
#include "ledger/LedgerTable.h"

#include <QStringList>

namespace cashbook::test {

// One small cash book for the exchange tests: a carry-forward row, a receipt
// whose description holds a comma, a payment with the tax flag and a
// sub-account, a plain payment, a subtotal row and the totals row.
inline const QStringList kSmallBookKeys = {"wno", "wmd", "wkc", "wkm", "skc", "skm", "wsz",
                                           "wtn", "wnk", "wsk", "wzk", "wmk", "wym"};

inline LedgerTable smallBook()
{
    const QList<QStringList> rows = {
        {"No", "年月日", "ｺｰﾄﾞ", "勘定科目", "補助ｺｰﾄﾞ", "補助科目", "税区分", "摘要", "入金", "出金", "残高", "区分", "西暦"},
        {"1", "2026.04.01", "", "", "", "", "", "前月繰越", "", "", "50,000", "TKR", "20260401"},
        {"2", "2026.04.02", "511", "売上高", "", "", "", "商品売上, 店頭", "12,000", "", "62,000", "", "20260402"},
        {"3", "2026.04.03", "831", "消耗品費", "2", "文具", "1", "コピー用紙", "", "1,100", "60,900", "", "20260403"},
        {"4", "2026.04.05", "741", "旅費交通費", "", "", "", "電車代", "", "480", "60,420", "", "20260405"},
        {"5", "2026.04.30", "", "", "", "", "", "*** 小計 ***", "12,000", "1,580", "60,420", "SK", "20260430"},
        {"6", "", "", "", "", "", "", "***** 合   計 *****", "12,000", "1,580", "60,420", "NGK", ""},
    };
    LedgerTable t(int(kSmallBookKeys.size()), int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        t.setRow(r, rows[r]);
    return t;
}

} // namespace cashbook::test
