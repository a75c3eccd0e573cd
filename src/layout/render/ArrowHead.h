#pragma once

#include <QColor>
#include <QPolygon>

#include <array>

class QPainter;

namespace cashbook {

// One arrow head: 0 none, 1 filled head, 2 open head, 3 dot.
struct ArrowSpec
{
    int kind = 0;
    double angle = 0;  // half-angle of the head in degrees
    double length = 0; // device pixels
    double neck = 0;   // depth of the notch of a filled head, device pixels
};

struct [[nodiscard]] ArrowResult
{
    bool tooShort = false; // the two end points lie less than 2 pixels apart
    std::array<QPointF, 4> corners{}; // tip, barb, neck point, barb
};

// Draws the head at the start (tip at the first point) or at the end (tip at
// the last point) of a point list.
ArrowResult drawArrowHead(QPainter &painter, const QPolygon &points, bool atStart, const ArrowSpec &spec,
                          const QColor &color);

} // namespace cashbook
