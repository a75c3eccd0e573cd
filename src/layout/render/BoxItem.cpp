/*
 * Paints a box in device pixels. print scales the page rectangle and may first draw the picture
 * underneath and lower the opacity; printBox then fills the shape and printOutline strokes it.
 * shapePath is shared by the colour fill, the gradation clip and the rounded outline, so corner
 * radii are worked out in one place. The outline is an ellipse, a rounded path, a bevel or a plain
 * rectangle. Bevels are built from filled strips rather than strokes. Corner radii change only
 * through the clamping setters, and m_roundSize keeps the last value set.
 */
#include "layout/render/BoxItem.h"

#include "layout/render/StyleLinePainter.h"

#include <QPainter>

namespace cashbook {

// The value is clamped to 0–100 and also becomes the shared round size. With sync on, a positive
// radius is copied to the other three corners; 0 leaves them unchanged.
void BoxItem::setRoundTopLeft(int v)
{
    m_tl = m_roundSize = std::clamp(v, 0, 100);
    if (m_roundSync && m_tl > 0)
        m_tr = m_bl = m_br = m_tl;
}

QPainterPath BoxItem::shapePath(const QRect &device, double scale) const
{
    QPainterPath path;
    if (shape == BoxShape::Circle) {
        path.addEllipse(QRectF(device));
        return path;
    }
    // isRounded also holds for an Angle box whose round size is above 0.
    if (!isRounded()) {
        path.addRect(QRectF(device));
        return path;
    }
    // Corners without their own radius stay square unless they are synchronised.
    auto radius = [&](int own) {
        // A corner uses its own radius when positive. Otherwise it borrows m_roundSize only when
        // synchronised, and stays square if not. With sync off, m_tl 10 and m_tr 0, the top-left
        // is 10 and the top-right 0.
        const int r = (m_roundSync || own > 0) ? (own > 0 ? own : m_roundSize) : 0;
        return double(roundHalfAway(r * scale));
    };
    // Radii are capped at half the shorter side so arcs never overlap: a 40×20 box with radius 30
    // gets 10.
    const double maxR = std::min(device.width(), device.height()) / 2.0;
    const double tl = std::min(radius(m_tl), maxR), tr = std::min(radius(m_tr), maxR);
    const double bl = std::min(radius(m_bl), maxR), br = std::min(radius(m_br), maxR);
    const QRectF r(device);
    // The path runs clockwise. Each arcTo sweeps −90 degrees from the end of the straight edge
    // before it, so edges and arcs join into one closed outline.
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

void BoxItem::printOutline(QPainter &painter, const QRect &device, double scale) const
{
    // A non-positive page width, or one that scales to 0, prints no outline.
    const int width = scaleInt(lineWidth, scale);
    if (lineWidth <= 0 || width <= 0)
        return;
    StyleLinePainter line(painter, scale);
    line.setStyle(lineStyle, width);
    line.setColor(lineColor);
    line.setBrush(brushColor, true);
    // x2 and y2 are left+width and top+height, one past QRect's right() and bottom().
    const int x2 = device.left() + device.width(), y2 = device.top() + device.height();
    if (shape == BoxShape::Circle) {
        line.ellipse(device.left(), device.top(), x2, y2);
    } else if (isRounded()) {
        // roundRect takes a single radius, so corners that differ, or a solid line, are stroked
        // along shapePath instead.
        const bool sameCorners = m_roundSync || (m_tl == m_tr && m_tl == m_bl && m_tl == m_br);
        if (lineStyle == LineStyle::Solid || !sameCorners) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(QPen(lineColor, width));
            painter.setBrush(Qt::NoBrush);
            // The path is inset by half the pen width, floored on the top-left and ceiled on the
            // bottom-right, so the stroke stays inside the device rectangle. Width 3 insets by 1
            // and 2.
            const double in = width / 2.0;
            painter.drawPath(shapePath(device.adjusted(int(in), int(in), -int(std::ceil(in)), -int(std::ceil(in))), scale));
            painter.restore();
        } else {
            // Twice the scaled round size: a round size of 5 at scale 2 gives 20.
            const int r = int(roundHalfAway(m_roundSize * scale)) * 2;
            line.roundRect(device.left(), device.top(), x2, y2, r, r);
        }
    } else if (buttonKind >= 1 && buttonKind <= 3) {
        printBevel(painter, device, scale);
    } else {
        line.rectangle(device.left(), device.top(), x2, y2);
    }
}

void BoxItem::printBevel(QPainter &painter, const QRect &device, double scale) const
{
    // One page pixel in device pixels, at least 1, so every bevel and shadow line has the same
    // thickness.
    const int step = std::max(1, scaleInt(1, scale));
    QRect face = device;
    if (buttonKind >= 2) {
        // The drop shadow: its line next to the face is near black, the
        // others light grey on the screen and white on paper.
        const int lines = std::clamp(buttonDropShadow, 0, 20);
        // The shadow takes its room out of the face on the right and bottom: 2 lines at step 3
        // shrink the face by 6 each way.
        face.adjust(0, 0, -lines * step, -lines * step);
        const int inset = buttonKind == 3 ? std::clamp(buttonEdgeSize, 0, 20) * step : 0;
        // Line i sits i steps outside the face. The bottom strip starts after the inset and grows
        // one step per line, so it meets the right strip at the corner.
        for (int i = 0; i < lines; ++i) {
            const QColor c = i == 0 ? QColor(1, 1, 1) : (scale > 1 ? QColor(Qt::white) : QColor(0xE3, 0xE3, 0xE3));
            const int o = i * step;
            painter.fillRect(QRect(face.left() + inset, face.bottom() + 1 + o, face.width() - inset + o + step, step), c);
            painter.fillRect(QRect(face.right() + 1 + o, face.top() + inset, step, face.height() - inset + o), c);
        }
    }
    // Bevel lines are capped so light and dark frames from opposite sides can't cross: a face 20
    // pixels high at step 2 allows at most 5.
    const int lines = std::clamp(buttonHeight, 0, std::max(0, std::min(face.width(), face.height()) / (2 * step)));
    // Kind 1 with a bevel height of 2 always uses grade 0.
    const int grade = (buttonKind == 1 && buttonHeight == 2) ? 0 : edgeGrade;
    for (int i = 0; i < lines; ++i) {
        const int o = i * step;
        // With grade 1 the outer light line is the brush colour, moving towards bright inwards,
        // and the dark edge fades from dark to brush. Any other grade starts light at bright,
        // fading to brush, and keeps the dark edge solid.
        const QColor light = grade == 1 ? colorStep(brushColor, brightColor, i, lines) : colorStep(brightColor, brushColor, i, lines);
        const QColor dark = grade == 1 ? colorStep(darkColor, brushColor, i, lines) : darkColor;
        painter.fillRect(QRect(face.left() + o, face.top() + o, face.width() - 2 * o, step), light);
        painter.fillRect(QRect(face.left() + o, face.top() + o, step, face.height() - 2 * o), light);
        painter.fillRect(QRect(face.left() + o, face.bottom() - o - step + 1, face.width() - 2 * o, step), dark);
        painter.fillRect(QRect(face.right() - o - step + 1, face.top() + o, step, face.height() - 2 * o), dark);
    }
}

void BoxItem::printBox(QPainter &painter, const QRect &device, double scale) const
{
    if (device.width() <= 0 || device.height() <= 0)
        return;
    // A gradation is clipped to the box's shape and is painted even when transparent or lineOnly
    // is set.
    if (brushType == BrushType::Grade) {
        painter.save();
        painter.setClipPath(shapePath(device, scale), Qt::IntersectClip);
        paintGradation(painter, device, gradation);
        painter.restore();
    } else if (!transparent && !lineOnly) {
        painter.save();
        if (shape == BoxShape::Circle || isRounded()) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::NoPen);
            painter.setBrush(brushColor);
            painter.drawPath(shapePath(device, scale));
        } else {
            painter.fillRect(device, brushColor);
        }
        painter.restore();
    }
    // The outline is drawn after the fill so it lies on top.
    printOutline(painter, device, scale);
}

void BoxItem::print(QPainter &painter, const QRect &rect, double scale, PrintStatus) const
{
    // The frame of a box prints in every status.
    const QRect device = scaleRect(rect, scale);
    // The picture is drawn at full opacity, then the box over it with opacity 1 − weight/255. A
    // weight of 128 leaves the box at about 0.5. Without a picture the box prints opaque.
    if (semiTransparent && !underPicture.isNull()) {
        painter.save();
        painter.drawImage(QRectF(device), underPicture);
        painter.setOpacity((255 - std::clamp(blendWeight, 0, 255)) / 255.0);
        printBox(painter, device, scale);
        painter.restore();
        return;
    }
    printBox(painter, device, scale);
}

} // namespace cashbook
