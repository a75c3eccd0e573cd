#include "print/OcrHeader.h"

#include <gtest/gtest.h>

using namespace cashbook;

TEST(OcrHeader, TheCashBookNamesTheFirstCashAccountAndADepositBookItsOwnAccount)
{
    const QList<ListRow> accounts = {
        {1, QStringLiteral("100"), QStringLiteral("売上"), QStringLiteral("1"), {}},
        {2, QStringLiteral("111"), QStringLiteral("小口現金"), QStringLiteral("1"), {}},
        {3, QStringLiteral("112"), QStringLiteral("現金"), QStringLiteral("1"), {}},
    };
    EXPECT_EQ(cashBookOcrAccount(accounts, QStringLiteral("7")),
              (OcrAccount{QStringLiteral("111"), QStringLiteral("現金"), QStringLiteral("7")}));
    // No cash account: the code stays empty, the name is still 現金.
    EXPECT_EQ(cashBookOcrAccount({accounts[0]}, QString()), (OcrAccount{QString(), QStringLiteral("現金"), QString()}));

    BankAccount bank;
    bank.yCode = QStringLiteral("H01");
    bank.yKouzaName = QStringLiteral("みずほ普通");
    bank.yDepoCode = QStringLiteral("131");
    // The deposit account's K code and name, never 現金.
    EXPECT_EQ(depositBookOcrAccount(bank), (OcrAccount{QStringLiteral("131"), QStringLiteral("みずほ普通"), QStringLiteral("H01")}));
}
