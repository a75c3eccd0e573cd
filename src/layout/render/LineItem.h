#pragma once

#include "layout/render/ArrowHead.h"
#include "layout/render/LayoutItem.h"

#include <QList>
#include <QPoint>

namespace cashbook {

enum class LineMode { Normal, RailWay, PolyLine, Polygon, Bezier, CropMarks };

// The most points and stations a line keeps.
inline constexpr int kMaxLinePoints = 641;
inline constexpr int kMaxStations = 11;

// A straight line, polyline, polygon, Bézier curve, railway line or crop
// marks, with optional arrow heads at either end.
class LineItem final : public LayoutItem
{
public:
    LineItem() { bounds = QRect(0, 0, 100, 10); }

    LineMode mode = LineMode::Normal;
    QList<QPoint> points;   // relative to the item's top-left corner, page pixels
    QList<QPoint> stations; // railway stations, same coordinates
    QColor fillColor = Qt::white; // polygons
    bool printingToPaper = false;
    // Heads: angle in degrees, length and neck in page pixels.
    ArrowSpec startArrow, endArrow;

    // The status of the last railway station (0 drawn); not part of the item.
    mutable int lastStationStatus = 0;

    void print(QPainter &painter, const QRect &rect, double scale, PrintStatus status) const override;
};

} // namespace cashbook
