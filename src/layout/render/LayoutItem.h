#pragma once

#include "layout/render/RenderTypes.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace cashbook {

// A drawable item of a page. Its bounds are page pixels relative to its
// layer; print() draws it into a rectangle already offset by the layer, on
// any painter whose coordinates are device pixels, at a print scale (1 on a
// 96-dpi screen). Printing never changes the item.
class LayoutItem
{
public:
    virtual ~LayoutItem() = default;

    QRect bounds{0, 0, 65, 17};
    bool enabled = true;
    LineStyle lineStyle = LineStyle::Solid;
    QColor lineColor = Qt::black;
    int lineWidth = 1; // page pixels; 0 draws no line

    virtual void print(QPainter &painter, const QRect &rect, double scale, PrintStatus status) const = 0;
    // On the screen: the item's own rectangle at scale 1.
    void paint(QPainter &painter) const { print(painter, QRect(QPoint(0, 0), bounds.size()), 1.0, PrintStatus::Normal); }
};

} // namespace cashbook
