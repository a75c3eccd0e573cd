// The cash book reader on arbitrary bytes. Besides not crashing, a file the
// program wrote must read back to the same bytes: write(read(x)) is a fixed
// point after one round.
#include "ledger/GspFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

using namespace cashbook;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    GspReadContext ctx;
    ctx.now = 45000.5;
    ctx.workingRoot = QStringLiteral("/nonexistent/root");
    ctx.askHeisei = [&](const QString &) { return size % 2 == 0; };
    ctx.fonts = WindowFontContext{QStringLiteral("WindowFont"), QStringLiteral("SystemFont"),
                                  [](const QString &name) { return !name.startsWith(u'X'); }};
    GspReadResult first = readGspBytes(bytes, QStringLiteral("fuzz.gsp"), ctx);
    if (first.failed())
        return 0;

    QList<GspMessage> messages;
    const std::optional<QByteArray> written = gspBytes(*first.book, GspWriteContext{}, messages);
    if (!written)
        return 0;
    GspReadResult second = readGspBytes(*written, QStringLiteral("fuzz.gsp"), ctx);
    if (second.failed())
        std::abort(); // what the program wrote, it must read
    const std::optional<QByteArray> again = gspBytes(*second.book, GspWriteContext{}, messages);
    if (!again || *again != *written)
        std::abort();
    return 0;
}
