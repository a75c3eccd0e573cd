#pragma once

#include "layout/render/RenderTypes.h"

#include <QColor>
#include <QPoint>
#include <QPolygon>

#include <vector>

class QPainter;

namespace cashbook {

// Draws lines and outlines in the dash styles and the railway-map style on a
// painter whose coordinates are device pixels. The print scale is the factor
// by which the caller enlarged its page coordinates; the pattern is measured
// in page units and carried over with that scale, so a dash is as long on
// paper as it is on a 96-dpi screen. The dash phase runs on across the
// segments of a polyline until the next moveTo.
class StyleLinePainter final
{
public:
    StyleLinePainter(QPainter &painter, double printScale);

    // width: device pixels (values ≤ 0 draw 1 pixel wide).
    void setStyle(LineStyle style, int width);
    void setColor(const QColor &color) { m_color = color; }
    // The fill of rectangles, rounded shapes and ellipses; none when transparent.
    void setBrush(const QColor &color, bool transparent)
    {
        m_brush = color;
        m_transparent = transparent;
    }

    LineStyle style() const { return m_style; }
    int lineWidth() const { return m_width; }
    double printScale() const { return m_scale; }
    // Segment lengths in device pixels: drawn, gap, drawn, gap, ...
    const std::vector<int> &pattern() const { return m_pattern; }
    int unitLength() const { return m_unit; }

    void moveTo(QPoint p);
    void lineTo(QPoint p);
    void polyline(const QPolygon &points);
    void polygon(const QPolygon &points);
    // Corners are inclusive-exclusive as for a filled rectangle: the outline
    // runs along x1, x2 − 1, y1 and y2 − 1.
    void rectangle(int x1, int y1, int x2, int y2);
    // rx, ry: width and height of the corner ellipse.
    void roundRect(int x1, int y1, int x2, int y2, int rx, int ry);
    void ellipse(int x1, int y1, int x2, int y2);

    // The railway line from a to b. With a station: 0 drawn, 1 no track point
    // near the station, 2 the station would start at a negative coordinate.
    int drawRailway(QPoint a, QPoint b);
    int drawStation(QPoint a, QPoint b, QPoint station);
    // The quadrilateral around a segment: 1 near-white, 2 filled with the line
    // colour, 3 its two long edges, 4 a wider near-white station.
    void drawDot(QPointF a, QPointF b, int mode);

private:
    void buildPattern();
    void drawRun(QPointF from, QPointF to); // one drawn piece of a line
    void walk(QPointF from, QPointF to, bool railway);
    void dashedArc(const QRectF &box, double startDeg, double spanDeg, double radius);

    QPainter &m_p;
    double m_scale = 1.0;
    LineStyle m_style = LineStyle::Solid;
    int m_width = 1;
    QColor m_color = Qt::black;
    QColor m_brush = Qt::white;
    bool m_transparent = true;
    std::vector<int> m_pattern{20, 20};
    int m_unit = 40;
    size_t m_segment = 0; // current pattern segment
    double m_inSegment = 0; // position inside it
    QPoint m_pos;
};

} // namespace cashbook
