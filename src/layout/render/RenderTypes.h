#pragma once

#include <QColor>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace cashbook {

// Item positions and sizes are pixels of a 96-dpi page; printing multiplies
// them by the print scale (device pixels per page pixel).
inline constexpr int kPagePixelsPer100mm = 378;
inline constexpr double kPageDpi = 96.0;

enum class PrintMode { None, Print, Preview, Paginate, Cancel };
enum class PrintStatus { Normal, LineOnly, EndNow };
enum class LineStyle { Solid, Dash, Dot, DashDot, DashDotDot, RailWay };
enum class BoxShape { Angle, Rounded, Circle };
enum class BrushType { Clear, Color, Line, Grade, Image };
enum class GradeFigure { Bands, Diagonal, Rectangles, Diamonds, Ellipses };

inline long long roundHalfAway(double x)
{
    return x < 0 ? -static_cast<long long>(std::floor(-x + 0.5)) : static_cast<long long>(std::floor(x + 0.5));
}

// Every product of a page length and the scale is truncated toward zero.
inline int scaleInt(double value, double scale)
{
    return int(std::trunc(value * scale));
}

inline QRect scaleRect(const QRect &r, double scale)
{
    const int x1 = scaleInt(r.left(), scale);
    const int y1 = scaleInt(r.top(), scale);
    const int x2 = scaleInt(r.left() + r.width(), scale);
    const int y2 = scaleInt(r.top() + r.height(), scale);
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

// Stored colours are $00BBGGRR.
inline QColor colorFromBgr(int bgr)
{
    const quint32 v = quint32(bgr);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

inline LineStyle lineStyleFromInt(int value)
{
    return (value >= 0 && value <= 5) ? LineStyle(value) : LineStyle::Solid;
}

} // namespace cashbook
