/*
 * Computes gradation colours and paints them into a rectangle. colorStep does integer
 * interpolation and is also used by box bevels. colorAt maps a fraction to a colour, through the
 * optional middle colour. paintGradation hands bands and diagonals to QLinearGradient. For
 * rectangles, diamonds and ellipses it fills with the start colour, then paints concentric rings
 * from the outside in, each smaller ring over the one before.
 */
#include "layout/render/Gradation.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>

namespace cashbook {

QColor colorStep(const QColor &from, const QColor &to, int step, int count)
{
    // A non-positive count gives the end colour and avoids dividing by zero.
    if (count <= 0)
        return to;
    // Integer division truncates: red from 0 to 255 at step 1 of 3 gives 85.
    auto channel = [&](int a, int b) { return a + (b - a) * step / count; };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

namespace {

// The colour at a fraction 0..1 of the gradation.
QColor colorAt(const GradationSpec &spec, const QColor &start, const QColor &end, double f)
{
    // The fraction becomes a step of 10000 so colorStep's integer steps are fine enough.
    constexpr int kSteps = 10000;
    if (!spec.middle)
        return colorStep(start, end, int(f * kSteps), kSteps);
    // Below the middle point the fraction is stretched over start→middle, and above it over
    // middle→end. With area 25 and f 0.5, the colour is one third of the way from middle to end.
    const double mid = std::clamp(spec.area, 1, 99) / 100.0;
    if (f < mid)
        return colorStep(start, *spec.middle, int(f / mid * kSteps), kSteps);
    return colorStep(*spec.middle, end, int((f - mid) / (1 - mid) * kSteps), kSteps);
}

} // namespace

void paintGradation(QPainter &painter, const QRect &rect, const GradationSpec &spec)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // Angles 2 and 3 swap start and end; angles 0 and 2 make bands run top to bottom.
    const bool swap = spec.angle == 2 || spec.angle == 3;
    const QColor start = swap ? spec.end : spec.start;
    const QColor end = swap ? spec.start : spec.end;
    const bool vertical = spec.angle == 0 || spec.angle == 2;
    switch (spec.figure) {
    case GradeFigure::Bands:
    case GradeFigure::Diagonal: {
        QLinearGradient g;
        if (spec.figure == GradeFigure::Diagonal)
            g = QLinearGradient(rect.topLeft(), rect.bottomRight());
        else if (vertical)
            g = QLinearGradient(rect.left(), rect.top(), rect.left(), rect.bottom());
        else
            g = QLinearGradient(rect.left(), rect.top(), rect.right(), rect.top());
        g.setColorAt(0, start);
        if (spec.middle)
            g.setColorAt(std::clamp(spec.area, 1, 99) / 100.0, *spec.middle);
        g.setColorAt(1, end);
        painter.fillRect(rect, g);
        return;
    }
    case GradeFigure::Rectangles:
    case GradeFigure::Diamonds:
    case GradeFigure::Ellipses: break;
    }
    // Concentric figures shrink from the outline towards the centre; the
    // number of rings is bounded so a large page stays quick.
    const int shorter = std::min(rect.width(), rect.height());
    // Half the shorter side gives the ring count, clamped to 1–128. For a 200×40 rectangle that is
    // 20 rings, each 5 pixels narrower on the left and right and 1 pixel on the top and bottom.
    const int rings = std::clamp(shorter / 2, 1, 128);
    const double sx = rect.width() / 2.0 / rings, sy = rect.height() / 2.0 / rings;
    painter.save();
    painter.fillRect(rect, start);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing, spec.figure != GradeFigure::Rectangles);
    for (int i = 0; i < rings; ++i) {
        // Ring i takes fraction i/rings, so the innermost ring stops one step short of the end
        // colour.
        painter.setBrush(colorAt(spec, start, end, double(i) / rings));
        const QRectF r(rect.left() + sx * i, rect.top() + sy * i, rect.width() - 2 * sx * i, rect.height() - 2 * sy * i);
        if (spec.figure == GradeFigure::Rectangles) {
            painter.drawRect(r);
        } else if (spec.figure == GradeFigure::Ellipses) {
            painter.drawEllipse(r);
        } else {
            const QPointF c = r.center();
            painter.drawPolygon(QPolygonF({QPointF(c.x(), r.top()), QPointF(r.right(), c.y()), QPointF(c.x(), r.bottom()),
                                           QPointF(r.left(), c.y())}));
        }
    }
    painter.restore();
}

} // namespace cashbook
