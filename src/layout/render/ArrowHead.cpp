/*
 * Draws one arrow head at an end of a point list and returns its four corner points. The direction
 * comes from the end segment only: the tip is the end point, and its neighbour sets the direction.
 * The two barbs are the backward unit vector rotated by plus and minus the half-angle and scaled
 * to the length. The neck point lies on the axis at length plus neck behind the tip.
 */
#include "layout/render/ArrowHead.h"

#include <QPainter>

#include <cmath>

namespace cashbook {

ArrowResult drawArrowHead(QPainter &painter, const QPolygon &points, bool atStart, const ArrowSpec &spec,
                          const QColor &color)
{
    ArrowResult result;
    // Fewer than two points, or a kind outside 1–3, returns the default result (tooShort false,
    // zero corners) and draws nothing.
    if (points.size() < 2 || spec.kind < 1 || spec.kind > 3)
        return result;
    const QPointF tip = atStart ? points.at(0) : points.at(points.size() - 1);
    const QPointF from = atStart ? points.at(1) : points.at(points.size() - 2);
    const double dx = tip.x() - from.x(), dy = tip.y() - from.y();
    const double distance = std::hypot(dx, dy);
    // An end segment under 2 pixels gives no usable direction, so nothing is drawn; the caller
    // sees this through tooShort.
    if (distance < 2) {
        result.tooShort = true;
        return result;
    }
    // Unit vector from the line into the tip.
    const double ux = dx / distance, uy = dy / distance;
    // 0.0175 is close to π/180, so this turns degrees into radians: 30 degrees gives 0.525.
    const double a = spec.angle * 0.0175;
    auto barb = [&](double angle) {
        const double rx = ux * std::cos(angle) - uy * std::sin(angle);
        const double ry = ux * std::sin(angle) + uy * std::cos(angle);
        return QPointF(tip.x() - rx * spec.length, tip.y() - ry * spec.length);
    };
    const QPointF b1 = barb(a), b2 = barb(-a);
    const QPointF neck(tip.x() - ux * (spec.length + spec.neck), tip.y() - uy * (spec.length + spec.neck));
    result.corners = {tip, b1, neck, b2};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    switch (spec.kind) {
    case 1:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // With no notch the filled head is the triangle of tip and barbs, and the neck point is
        // left out.
        if (spec.neck != 0)
            painter.drawPolygon(QPolygonF({tip, b1, neck, b2}));
        else
            painter.drawPolygon(QPolygonF({tip, b1, b2}));
        break;
    case 2:
        painter.setPen(QPen(color, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({b1, tip, b2}));
        break;
    case 3:
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(tip, spec.length, spec.length);
        break;
    }
    painter.restore();
    return result;
}

} // namespace cashbook
