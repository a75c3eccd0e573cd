#pragma once

#include "layout/FrameRecords.h"

#include <QString>

namespace cashbook {

enum class SampleLayoutStyle { Plain, Graphic };

// The print layout a sample cash book comes with: title, page number and the
// main table over a page of the given size (page pixels); the graphic style
// adds decorated frames that show what a layout can hold.
void addSampleLayout(FrameTable &frames, const QString &title, int pageWidth, int pageHeight, SampleLayoutStyle style);

} // namespace cashbook
