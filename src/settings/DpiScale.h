#pragma once

#include <QtGlobal>

namespace cashbook {

// Pixel sizes stated for 96 DPI are used as round(dpiScale × v ÷ 10000), where
// dpiScale = round(dpi ÷ 96 × 10000); both roundings go half to even.
qint64 dpiScaleFor(int dpi);
int scaledPixels(qint64 dpiScale, int pixelsAt96);

} // namespace cashbook
