// The deposit book reader on arbitrary bytes. A book read without error,
// saved and read again, gives the same cells. The column formats and the
// calendar vary with the input's length.
#include "ledger/ColumnKeys.h"
#include "ledger/DepositFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace cashbook;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QStringList keys = kDefaultKeyList.split(u',');
    DepositReadContext ctx;
    ctx.keys = keys;
    const ColumnMap map(keys);
    const bool comma = size % 2 == 0;
    const int decimals = int(size / 2 % 3);
    const bool showZero = size / 6 % 2 == 1;
    for (int c : {map.wnk(), map.wsk(), map.wzk()}) {
        ctx.formats.setNumber(c, true);
        ctx.formats.setComma(c, comma);
        ctx.formats.setDecimals(c, decimals);
        ctx.formats.setShowZero(c, showZero);
    }
    ctx.modes.era = size / 12 % 2 == 1;
    ctx.yearBox = ctx.modes.era ? QStringLiteral("06") : QStringLiteral("2024");
    ctx.eraBox = EraBox::Reiwa;

    const DepositReadResult first = readDepositBytes(bytes, ctx);
    if (first.failed())
        return 0;
    QList<DepositMessage> messages;
    const DepositWriteContext write{QStringLiteral("3.03")};
    const std::optional<QByteArray> written = depositBytes(*first.book, write, QStringLiteral("fuzz.csv"), messages);
    if (!written)
        return 0; // refused with a message; nothing is written
    const DepositReadResult second = readDepositBytes(*written, ctx);
    if (second.failed())
        std::abort(); // what the program wrote, it must read
    if (*second.book != *first.book)
        std::abort();
    return 0;
}
