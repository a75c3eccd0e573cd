/*
 * Strokes lines and shape outlines on a device-pixel painter in a repeating drawn/gap pattern
 * built from the style and the pen width. setStyle rebuilds the pattern and resets the phase.
 * lineTo draws solid runs directly and sends the other styles through walk, which carries the
 * position inside the pattern (m_segment, m_inSegment) from call to call until moveTo or setStyle
 * resets it. Rectangles and polygons are built from moveTo/lineTo, rounded corners and dashed
 * ellipses from dashedArc, and railway lines from walk combined with drawDot quadrilaterals.
 */
#include "layout/render/StyleLinePainter.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace cashbook {

namespace {
// Page pixels per point: the pattern is stated in points.
constexpr double kPagePixelsPerPoint = kPageDpi / 72.0;
constexpr double kPi = std::numbers::pi;
} // namespace

// A scale of 0 or less is taken as 1, so buildPattern never divides by zero.
StyleLinePainter::StyleLinePainter(QPainter &painter, double printScale)
    : m_p(painter), m_scale(printScale > 0 ? printScale : 1.0)
{
}

void StyleLinePainter::setStyle(LineStyle style, int width)
{
    m_style = style;
    m_width = width <= 0 ? 1 : width;
    buildPattern();
    // The phase restarts, so the next walk begins with a drawn segment.
    m_segment = 0;
    m_inSegment = 0;
}

void StyleLinePainter::buildPattern()
{
    // The pen width back in page pixels; the pattern grows with the line.
    const double w = m_width / m_scale;
    // Each value is in points and becomes page pixels (× 96/72), then device pixels (× scale),
    // rounded half away from zero and at least 1. Dash at width 1 and scale 1 gives w = 1, points
    // {24, 8}, pattern {32, 11} and unit 43. At width 2 and scale 2, w is still 1 and the pattern
    // doubles to {64, 21}.
    std::vector<double> points;
    switch (m_style) {
    case LineStyle::Solid: points = {20, 20}; break;
    case LineStyle::Dash: points = {w + 23, 2 * w + 6}; break;
    case LineStyle::Dot: points = {w + 3, 2 * w + 2}; break;
    case LineStyle::DashDot: points = {2 * w + 10, 2 * w + 6, w + 3, 2 * w + 6}; break;
    case LineStyle::DashDotDot: points = {2 * w + 10, 2 * w + 2, w + 3, 2 * w + 2, w + 3, 2 * w + 2}; break;
    case LineStyle::RailWay: points = {w + 3, w + 3}; break;
    }
    m_pattern.clear();
    m_unit = 0;
    for (double v : points) {
        const int len = std::max(1, int(roundHalfAway(v * kPagePixelsPerPoint * m_scale)));
        m_pattern.push_back(len);
        m_unit += len;
    }
}

void StyleLinePainter::moveTo(QPoint p)
{
    // A new path restarts the pattern, so each side drawn after a moveTo begins with a drawn
    // segment.
    m_pos = p;
    m_segment = 0;
    m_inSegment = 0;
}

void StyleLinePainter::drawRun(QPointF from, QPointF to)
{
    // Ends are rounded to whole pixels, and a run that rounds to a single point draws nothing.
    const int x0 = int(std::lround(from.x())), y0 = int(std::lround(from.y()));
    const int x1 = int(std::lround(to.x())), y1 = int(std::lround(to.y()));
    if (x0 == x1 && y0 == y1)
        return;
    // Axis-aligned runs are filled rectangles that cover the start pixel and stop short of the end
    // pixel in either direction. 10 → 5 fills x 6..10 and 5 → 10 fills 5..9, so consecutive runs
    // along one line share no pixel. The width is centred: width 3 covers y−1..y+1 and width 2
    // covers y−1..y.
    const int half = m_width / 2;
    if (y0 == y1) {
        const int left = x1 > x0 ? x0 : x1 + 1;
        m_p.fillRect(QRect(left, y0 - half, std::abs(x1 - x0), m_width), m_color);
        return;
    }
    if (x0 == x1) {
        const int top = y1 > y0 ? y0 : y1 + 1;
        m_p.fillRect(QRect(x0 - half, top, m_width, std::abs(y1 - y0)), m_color);
        return;
    }
    // Slanted runs use a flat-capped pen without antialiasing, so they do not reach past their
    // ends.
    m_p.save();
    m_p.setRenderHint(QPainter::Antialiasing, false);
    m_p.setPen(QPen(m_color, m_width, Qt::SolidLine, Qt::FlatCap));
    m_p.drawLine(from, to);
    m_p.restore();
}

void StyleLinePainter::walk(QPointF from, QPointF to, bool railway)
{
    const double dx = to.x() - from.x(), dy = to.y() - from.y();
    const double length = std::hypot(dx, dy);
    if (length <= 0)
        return;
    // Even pattern indices are drawn and odd ones are gaps. Each pass takes whichever is shorter,
    // the rest of the current segment or the rest of the line, so one segment can span several
    // calls. With pattern {32, 11}, a 40-pixel line draws 32 pixels and uses 8 of the gap, and the
    // next line starts with the remaining 3 pixels of gap.
    const double ux = dx / length, uy = dy / length;
    double t = 0;
    while (t < length) {
        const double left = m_pattern[m_segment] - m_inSegment;
        const double step = std::min(left, length - t);
        if (m_segment % 2 == 0) {
            const QPointF a(from.x() + ux * t, from.y() + uy * t);
            const QPointF b(from.x() + ux * (t + step), from.y() + uy * (t + step));
            if (railway)
                drawDot(a, b, 2);
            else
                drawRun(a, b);
        }
        t += step;
        m_inSegment += step;
        // The small tolerance lets a segment finish despite floating-point remainders, instead of
        // leaving a sliver of it for the next line.
        if (m_inSegment >= m_pattern[m_segment] - 1e-9) {
            m_segment = (m_segment + 1) % m_pattern.size();
            m_inSegment = 0;
        }
    }
}

void StyleLinePainter::lineTo(QPoint p)
{
    // A repeated point draws nothing and leaves the pattern phase where it was.
    if (p == m_pos)
        return;
    // Solid lines bypass the pattern and leave its phase unchanged.
    if (m_style == LineStyle::Solid)
        drawRun(m_pos, p);
    else
        walk(m_pos, p, false);
    m_pos = p;
}

void StyleLinePainter::polyline(const QPolygon &points)
{
    if (points.isEmpty())
        return;
    moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        lineTo(points.at(i));
}

void StyleLinePainter::polygon(const QPolygon &points)
{
    // Fewer than two points draw nothing. The fill is painted first so the outline lies on top,
    // and the closing lineTo back to the first point continues the same dash phase.
    if (points.size() < 2)
        return;
    if (!m_transparent) {
        m_p.save();
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(m_brush);
        m_p.drawPolygon(points);
        m_p.restore();
    }
    polyline(points);
    lineTo(points.first());
}

void StyleLinePainter::rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    if (!m_transparent)
        m_p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), m_brush);
    // The pen stays inside the rectangle, as a filled shape would.
    const int in = m_width / 2;
    // Example: x1 0, x2 10 and width 3 give in 1, l 1 and r 8, so the pen covers 0..2 and 7..9 and
    // stays inside 0..9. The max keeps r ≥ l and b ≥ t when the box is narrower than the pen.
    const int l = x1 + in, t = y1 + in, r = std::max(l, x2 - 1 - (m_width - 1 - in)),
              b = std::max(t, y2 - 1 - (m_width - 1 - in));
    // The outline is one path from the top-left corner round all four sides, so the dash phase
    // runs on across the corners.
    moveTo(QPoint(l, t));
    lineTo(QPoint(r, t));
    lineTo(QPoint(r, b));
    lineTo(QPoint(l, b));
    lineTo(QPoint(l, t));
}

void StyleLinePainter::dashedArc(const QRectF &box, double startDeg, double spanDeg, double radius)
{
    if (radius <= 0 || box.width() <= 0 || box.height() <= 0)
        return;
    // Each step is an angle whose arc along the radius is π × f pixels, tripled for Dash and
    // doubled for the dash-dot styles, or π × the pen width for Dot; f is a third of the pen
    // width, at least 1. Example: Dash at width 3 and radius 30 gives f = 1 and a step of π / 30 ×
    // 3 ≈ 0.314 rad, so a 90° corner takes 5 steps.
    const double f = std::max(m_width / 3.0, 1.0);
    double step = 0;
    switch (m_style) {
    case LineStyle::Dot: step = kPi / (radius / m_width); break;
    case LineStyle::Dash: step = kPi / (radius / f) * 3; break;
    case LineStyle::DashDot:
    case LineStyle::DashDotDot: step = kPi / (radius / f) * 2; break;
    default: step = kPi / (radius / f); break;
    }
    // The clamp keeps a tiny radius from taking more than a quarter turn per step and a huge
    // radius from taking thousands of steps.
    step = std::clamp(step, 0.002, kPi / 2);
    const double span = spanDeg * kPi / 180.0;
    const int steps = int(span / step);
    QPainterPath path;
    auto add = [&](double a0, double a1) {
        path.arcMoveTo(box, startDeg + a0 * 180.0 / kPi);
        path.arcTo(box, startDeg + a0 * 180.0 / kPi, (a1 - a0) * 180.0 / kPi);
    };
    // Steps are shown or skipped by index: Dot alternates, Dash leaves out one step in four,
    // DashDot two in six and DashDotDot three in eight. In the 5-step Dash corner above, steps 1
    // to 3 are drawn.
    auto drawn = [&](int i) {
        switch (m_style) {
        case LineStyle::Dot: return i % 2 == 0;
        case LineStyle::Dash: return i % 4 != 0;
        case LineStyle::DashDot: return i % 6 != 0 && i % 6 != 2;
        case LineStyle::DashDotDot: return i % 8 != 0 && i % 8 != 2 && i % 8 != 4;
        default: return true;
        }
    };
    for (int i = 0; i < steps; ++i)
        if (drawn(i))
            add(i * step, (i + 1) * step);
    // A leftover of more than 0.001 rad becomes one last partial step, if its index is drawn.
    if (span - steps * step > 0.001 && drawn(steps))
        add(steps * step, span);
    m_p.save();
    m_p.setRenderHint(QPainter::Antialiasing, true);
    m_p.setPen(QPen(m_color, m_width, Qt::SolidLine, Qt::FlatCap));
    m_p.setBrush(Qt::NoBrush);
    m_p.drawPath(path);
    m_p.restore();
}

void StyleLinePainter::roundRect(int x1, int y1, int x2, int y2, int rx, int ry)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    // The corner ellipse is limited to the box. Qt's rounded-rect radii are half the ellipse's
    // width and height, which is why rx and ry are halved below.
    rx = std::clamp(rx, 0, x2 - x1);
    ry = std::clamp(ry, 0, y2 - y1);
    const double in = m_width / 2.0;
    // The outline box is inset by half the pen, so the stroke stays within x1..x2 like the fill.
    const QRectF box(x1 + in, y1 + in, std::max(0.0, x2 - x1 - 2 * in), std::max(0.0, y2 - y1 - 2 * in));
    if (!m_transparent) {
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing, true);
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(m_brush);
        m_p.drawRoundedRect(QRectF(x1, y1, x2 - x1, y2 - y1), rx / 2.0, ry / 2.0);
        m_p.restore();
    }
    if (m_style == LineStyle::Solid) {
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing, true);
        m_p.setPen(QPen(m_color, m_width));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRoundedRect(box, rx / 2.0, ry / 2.0);
        m_p.restore();
        return;
    }
    // A dashed outline is four straight sides, each restarting the phase at its moveTo, plus four
    // quarter arcs. Angles run counter-clockwise from three o'clock, so 90 is the top-left corner,
    // 0 the top-right, 180 the bottom-left and 270 the bottom-right.
    const double hx = rx / 2.0, hy = ry / 2.0;
    const int l = int(box.left()), t = int(box.top()), r = int(box.right()), b = int(box.bottom());
    moveTo(QPoint(l + int(hx), t));
    lineTo(QPoint(r - int(hx), t));
    moveTo(QPoint(r, t + int(hy)));
    lineTo(QPoint(r, b - int(hy)));
    moveTo(QPoint(r - int(hx), b));
    lineTo(QPoint(l + int(hx), b));
    moveTo(QPoint(l, b - int(hy)));
    lineTo(QPoint(l, t + int(hy)));
    // The arc step uses half the corner width as its radius, at least 1 pixel.
    const double radius = std::max(hx, 1.0);
    dashedArc(QRectF(l, t, rx, ry), 90, 90, radius);
    dashedArc(QRectF(r - rx, t, rx, ry), 0, 90, radius);
    dashedArc(QRectF(l, b - ry, rx, ry), 180, 90, radius);
    dashedArc(QRectF(r - rx, b - ry, rx, ry), 270, 90, radius);
}

void StyleLinePainter::ellipse(int x1, int y1, int x2, int y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    // Same inset as roundRect; the fill covers the full box beneath the outline.
    const double in = m_width / 2.0;
    const QRectF box(x1 + in, y1 + in, std::max(0.0, x2 - x1 - 2 * in), std::max(0.0, y2 - y1 - 2 * in));
    m_p.save();
    m_p.setRenderHint(QPainter::Antialiasing, true);
    if (!m_transparent) {
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(m_brush);
        m_p.drawEllipse(QRectF(x1, y1, x2 - x1, y2 - y1));
    }
    if (m_style == LineStyle::Solid) {
        m_p.setPen(QPen(m_color, m_width));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawEllipse(box);
    }
    m_p.restore();
    // Dashed ellipses go through dashedArc, outside the save/restore above, with half the longer
    // side less 1 as the radius for the step size.
    if (m_style != LineStyle::Solid)
        dashedArc(box, 0, 360, std::max(box.width(), box.height()) / 2.0 - 1);
}

void StyleLinePainter::drawDot(QPointF a, QPointF b, int mode)
{
    // The quadrilateral is the segment widened by r on each side along its normal (sin θ, −cos θ).
    // Width 5 gives r = 2, and a station (mode 4) adds 3, making r = 5.
    const double theta = std::atan2(b.y() - a.y(), b.x() - a.x());
    double r = std::trunc(m_width / 2.0);
    if (mode == 4)
        r += 3;
    const QPointF off(r * std::sin(theta), -r * std::cos(theta));
    const QPolygonF quad({a + off, b + off, b - off, a - off});
    m_p.save();
    m_p.setRenderHint(QPainter::Antialiasing, false);
    if (mode == 3) {
        // The rail edges are at least 1 device pixel wide and grow with the whole-number part of
        // the scale.
        m_p.setPen(QPen(m_color, std::max(1, int(m_scale)), Qt::SolidLine, Qt::FlatCap));
        m_p.drawLine(a + off, b + off);
        m_p.drawLine(a - off, b - off);
    } else {
        m_p.setPen(Qt::NoPen);
        // The near-white of an unfilled rail stays distinguishable from paper.
        m_p.setBrush(mode == 2 ? m_color : QColor(0xFE, 0xFF, 0xFF));
        m_p.drawPolygon(quad);
    }
    m_p.restore();
}

int StyleLinePainter::drawRailway(QPoint a, QPoint b)
{
    // The railway pattern is used only for this call. The caller's style is rebuilt afterwards,
    // which also resets the phase.
    const LineStyle keep = m_style;
    if (m_style != LineStyle::RailWay)
        setStyle(LineStyle::RailWay, m_width);
    // Drawing order matters: the near-white body goes first, then the filled blocks of the railway
    // pattern over it, then the two edge lines on top. The phase reset makes each railway start
    // with a filled block at a.
    drawDot(a, b, 1);
    m_segment = 0;
    m_inSegment = 0;
    walk(a, b, true);
    drawDot(a, b, 3);
    if (keep != LineStyle::RailWay)
        setStyle(keep, m_width);
    // The pen position moves to b, so a following lineTo continues from the end of the track.
    m_pos = b;
    return 0;
}

int StyleLinePainter::drawStation(QPoint a, QPoint b, QPoint station)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    if (length <= 0)
        return 1;
    const double ux = dx / length, uy = dy / length;
    // The tolerance works out to 8 times the scale in both branches.
    const double tolerance = m_scale != 1.0 ? 8 * m_scale : 8;
    const int stepLength = m_pattern.empty() ? 1 : m_pattern.front();
    // The scan moves in whole-pixel steps from a and takes the first point whose distance from the
    // station is within the tolerance on both axes; only that one station block is drawn.
    for (int t = 0; t <= int(length); ++t) {
        const QPointF p(a.x() + ux * t, a.y() + uy * t);
        if (std::abs(p.x() - station.x()) > tolerance || std::abs(p.y() - station.y()) > tolerance)
            continue;
        // The block spans one first-pattern segment before and one after the found point, clamped
        // to the start and end of the line.
        const QPointF from(a.x() + ux * std::max(0, t - stepLength), a.y() + uy * std::max(0, t - stepLength));
        const double end = std::min(length, double(t + stepLength));
        const QPointF to(a.x() + ux * end, a.y() + uy * end);
        const double r = std::trunc(m_width / 2.0) + 3;
        // Returns 2 before drawing anything if the widened block would reach a negative x or y.
        if (std::min(from.x(), to.x()) - r < 0 || std::min(from.y(), to.y()) - r < 0)
            return 2;
        drawDot(from, to, 4);
        // The station's box is outlined so that it shows on white paper.
        const double theta = std::atan2(to.y() - from.y(), to.x() - from.x());
        const QPointF off(r * std::sin(theta), -r * std::cos(theta));
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing, false);
        m_p.setPen(QPen(m_color, std::max(1, int(m_scale)), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawPolygon(QPolygonF({from + off, to + off, to - off, from - off}));
        m_p.restore();
        return 0;
    }
    return 1;
}

} // namespace cashbook
