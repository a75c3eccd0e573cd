/*
 * Prints a line item in one of several modes after scaling its points into device pixels. Only
 * Normal status prints. lastStationStatus is reset on every call and then keeps the last nonzero
 * result from drawing a station. Arrow heads are drawn from the scaled points before the line, so
 * the line lies over them. Most modes go through StyleLinePainter; Bézier curves use a
 * QPainterPath directly.
 */
#include "layout/render/LineItem.h"

#include "layout/render/StyleLinePainter.h"

#include <QPainter>
#include <QPainterPath>

namespace cashbook {

void LineItem::print(QPainter &painter, const QRect &rect, double scale, PrintStatus status) const
{
    lastStationStatus = 0;
    if (status != PrintStatus::Normal || lineWidth == 0)
        return;
    const QRect device = scaleRect(rect, scale);
    // Only the first kMaxLinePoints points are used.
    const int count = int(std::min<qsizetype>(points.size(), kMaxLinePoints));
    QPolygon work;
    work.reserve(count);
    for (int i = 0; i < count; ++i)
        work.append(device.topLeft() + QPoint(scaleInt(points[i].x(), scale), scaleInt(points[i].y(), scale)));
    // Every mode needs at least two points; with fewer, nothing is drawn.
    if (work.size() < 2)
        return;
    // A width of −1 is a hair line.
    const int width = lineWidth < 0 ? 1 : std::max(1, scaleInt(lineWidth, scale));
    StyleLinePainter line(painter, scale);
    line.setStyle(lineStyle, width);
    line.setColor(lineColor);
    line.setBrush(fillColor, true);

    auto scaled = [&](const ArrowSpec &a) {
        ArrowSpec s = a;
        // The length is truncated and the neck rounded half away from zero: length 7 and neck 3 at
        // scale 1.5 become 10 and 5.
        s.length = std::trunc(a.length * scale);
        s.neck = double(roundHalfAway(a.neck * scale));
        return s;
    };
    if (startArrow.kind >= 1)
        (void)drawArrowHead(painter, work, true, scaled(startArrow), lineColor);
    if (endArrow.kind >= 1)
        (void)drawArrowHead(painter, work, false, scaled(endArrow), lineColor);

    switch (mode) {
    case LineMode::Normal:
    case LineMode::PolyLine: line.polyline(work); break;
    // The railway uses only the first two points; stations are placed along that segment.
    case LineMode::RailWay: {
        line.setStyle(LineStyle::RailWay, width);
        (void)line.drawRailway(work[0], work[1]);
        const int stationCount = int(std::min<qsizetype>(stations.size(), kMaxStations));
        if (stationCount > 0) {
            // On paper, stations are drawn 4 page pixels wider than the line.
            line.setStyle(LineStyle::RailWay, printingToPaper ? scaleInt(lineWidth + 4, scale) : width);
            for (int i = 0; i < stationCount; ++i) {
                const QPoint s = device.topLeft() + QPoint(scaleInt(stations[i].x(), scale), scaleInt(stations[i].y(), scale));
                const int result = line.drawStation(work[0], work[1], s);
                if (result != 0)
                    lastStationStatus = result;
            }
        }
        break;
    }
    case LineMode::Polygon:
        line.setBrush(fillColor, false);
        line.polygon(work);
        break;
    case LineMode::Bezier: {
        QPainterPath path(work[0]);
        int i = 1;
        // Each cubic takes three points, and any left over become straight lines. With 6 points,
        // points 1–3 make one curve, then lines run to 4 and 5.
        for (; i + 2 < work.size(); i += 3)
            path.cubicTo(work[i], work[i + 1], work[i + 2]);
        for (; i < work.size(); ++i)
            path.lineTo(work[i]);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(lineColor, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
        break;
    }
    case LineMode::CropMarks:
        // Crop marks are one or two solid 1-pixel segments, from points 0–1 and 2–3.
        line.setStyle(LineStyle::Solid, 1);
        line.moveTo(work[0]);
        line.lineTo(work[1]);
        if (work.size() >= 4) {
            line.moveTo(work[2]);
            line.lineTo(work[3]);
        }
        break;
    }
}

} // namespace cashbook
