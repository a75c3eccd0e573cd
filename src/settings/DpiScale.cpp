#include "settings/DpiScale.h"

namespace cashbook {

namespace {

// Integer division of a non-negative numerator rounded half to even; the sign is
// carried separately so negative sizes round symmetrically.
qint64 divRoundHalfEven(qint64 num, qint64 den)
{
    const bool negative = (num < 0) != (den < 0);
    quint64 n = quint64(num < 0 ? -num : num);
    const quint64 d = quint64(den < 0 ? -den : den);
    quint64 q = n / d;
    const quint64 r = n % d;
    if (2 * r > d || (2 * r == d && (q % 2) == 1))
        ++q;
    return negative ? -qint64(q) : qint64(q);
}

} // namespace

qint64 dpiScaleFor(int dpi)
{
    return divRoundHalfEven(qint64(dpi) * 10000, 96);
}

int scaledPixels(qint64 dpiScale, int pixelsAt96)
{
    return int(divRoundHalfEven(dpiScale * pixelsAt96, 10000));
}

} // namespace cashbook
