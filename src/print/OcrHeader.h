#pragma once

#include "deposit/BankAccounts.h"
#include "lists/ListFile.h"

#include <QList>
#include <QString>

namespace cashbook {

// The account the header band of the OCR forms names: its code (item 2),
// its name (item 3) and the sub-account code (item 4).
struct OcrAccount
{
    QString code;
    QString name;
    QString subAccountCode;

    bool operator==(const OcrAccount &) const = default;
};

// The cash book: the code of the first account (in file order) whose name
// contains "現金", the name "現金", and the settings' sub-account code.
OcrAccount cashBookOcrAccount(const QList<ListRow> &accounts, const QString &subAccountCode);

// A deposit book: the account's ledger code (its K code), its name and its own code (H code).
OcrAccount depositBookOcrAccount(const BankAccount &account);

} // namespace cashbook
