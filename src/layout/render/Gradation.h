#pragma once

#include "layout/render/RenderTypes.h"

#include <QColor>
#include <QRect>

#include <optional>

class QPainter;

namespace cashbook {

// A gradation fill: from the start colour to the end colour, through the
// middle colour when one is given. Angle 0 and 2 run top to bottom, 1 and 3
// left to right; 2 and 3 swap the ends. The area (0–100, 50 = centre) places
// the middle colour.
struct GradationSpec
{
    QColor start = Qt::white;
    std::optional<QColor> middle;
    QColor end = QColor(0, 0, 255);
    int angle = 1;
    GradeFigure figure = GradeFigure::Bands;
    int area = 50;
};

// Paints the gradation over `rect` (device pixels) through the painter's
// current clip.
void paintGradation(QPainter &painter, const QRect &rect, const GradationSpec &spec);

// The colour `step` of `count` from `from` to `to`, channel by channel (truncated).
QColor colorStep(const QColor &from, const QColor &to, int step, int count);

} // namespace cashbook
