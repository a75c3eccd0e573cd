/*
 * Builds the account shown in the OCR forms' header band: for the cash book from the account list,
 * and for a deposit book from its bank account record.
 */
#include "print/OcrHeader.h"

namespace cashbook {

OcrAccount cashBookOcrAccount(const QList<ListRow> &accounts, const QString &subAccountCode)
{
    OcrAccount out;
    out.name = QStringLiteral("現金");
    out.subAccountCode = subAccountCode;
    for (const ListRow &row : accounts) {
        // Only the first match counts; with no match the code stays empty.
        if (row.name.contains(QStringLiteral("現金"))) {
            out.code = row.code.trimmed();
            break;
        }
    }
    return out;
}

OcrAccount depositBookOcrAccount(const BankAccount &account)
{
    return {account.yDepoCode.trimmed(), account.yKouzaName, account.yCode.trimmed()};
}

} // namespace cashbook
