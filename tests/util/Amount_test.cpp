#include "util/Amount.h"

#include <gtest/gtest.h>

using cashbook::Amount;

TEST(Amount, ParsesCellText)
{
    struct Case { const char *text; qint64 raw; };
    const Case cases[] = {
        {"0", 0}, {"1,234", 12340000}, {" -1,234.5 ", -12345000}, {"１２３", 1230000},
        {"－５", -50000}, {"9,223,372,036,854.7758", Q_INT64_C(9223372036854775800) - 42},
        {"0.00005", 1}, {"0.00004", 0}, {"+7", 70000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Amount::fromCellText(QString::fromUtf8(c.text)).raw(), c.raw) << c.text;
}
