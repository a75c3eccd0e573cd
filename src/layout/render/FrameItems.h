#pragma once

#include "layout/FrameRecords.h"
#include "layout/render/LayoutItem.h"
#include "layout/render/PagePanel.h"

#include <memory>

namespace cashbook {

struct FrameItemOptions
{
    // The resolution whose font metrics place the characters (the printer's).
    double metricsDpi = 600;
    // Page-number frames show this number in place of their trailing digits; 0 keeps the text.
    int pageNumber = 0;
};

// Largest coordinate, line width and font size a frame record may drive.
inline constexpr int kMaxFrameCoordinate = 100000;
inline constexpr int kMaxFrameLineWidth = 100;
inline constexpr int kMaxFrameMargin = 10000;
// The frame dialog accepts margins down to −100: the text then starts outside its inner edge.
inline constexpr int kMinFrameMargin = -100;

// The one place where a frame record becomes a layout item. The record is
// only read. The main table frame becomes its outline; kinds that print
// nothing give null.
std::unique_ptr<LayoutItem> itemForFrame(const FrameRecord &record, const FrameItemOptions &options = {});

// A layer holding the items of every frame in use, in index order, over a
// page of the given size (page pixels).
LayoutLayer layerForFrames(const FrameTable &frames, QSize page, const FrameItemOptions &options = {});

// The lines of a text frame broken at the frame's inner width, as the printed
// item measures its characters; a line never begins with 。、？）」 (the last
// character of the line before goes down with it). The stored line breaks
// stay. Another kind of frame gives its lines as stored.
QStringList wrappedFrameLines(const FrameRecord &record, const FrameItemOptions &options = {});

} // namespace cashbook
