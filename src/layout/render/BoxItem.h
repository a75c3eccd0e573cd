#pragma once

#include "layout/render/Gradation.h"
#include "layout/render/LayoutItem.h"

#include <QImage>
#include <QPainterPath>

namespace cashbook {

// A box: rectangle, rounded rectangle or ellipse with a fill (colour or
// gradation) and a styled outline.
class BoxItem : public LayoutItem
{
public:
    BoxItem() { bounds = QRect(0, 0, 100, 60); }

    BoxShape shape = BoxShape::Angle;
    BrushType brushType = BrushType::Clear;
    QColor brushColor = Qt::white;
    bool transparent = false; // no fill at all
    bool lineOnly = false;
    GradationSpec gradation;

    // A semi-transparent box blends onto the picture under it: the picture
    // keeps the weight (0–255) in every channel, the box the rest.
    bool semiTransparent = false;
    QImage underPicture;
    int blendWeight = 128;

    // Button bevel: 1 raised edges, 2 with a drop shadow, 3 with an inset
    // drop shadow; 0 a plain outline.
    int buttonKind = 0;
    QColor brightColor = Qt::white;
    QColor darkColor = Qt::black;
    int buttonHeight = 8;     // bevel lines
    int buttonEdgeSize = 2;   // inset of the drop shadow of kind 3
    int buttonDropShadow = 2; // drop shadow lines of kinds 2 and 3
    int edgeGrade = 1;

    // Corner radii in page pixels, 0–100 each; with synchronised corners
    // the top-left radius is copied to the others.
    void setRoundSync(bool sync) { m_roundSync = sync; }
    void setRoundTopLeft(int v);
    void setRoundTopRight(int v) { m_tr = m_roundSize = std::clamp(v, 0, 100); }
    void setRoundBottomLeft(int v) { m_bl = m_roundSize = std::clamp(v, 0, 100); }
    void setRoundBottomRight(int v) { m_br = m_roundSize = std::clamp(v, 0, 100); }
    int roundTopLeft() const { return m_tl; }
    int roundTopRight() const { return m_tr; }
    int roundBottomLeft() const { return m_bl; }
    int roundBottomRight() const { return m_br; }
    int roundSize() const { return m_roundSize; }

    void print(QPainter &painter, const QRect &rect, double scale, PrintStatus status) const override;

protected:
    // The fill and the outline of the box in the device rectangle.
    void printBox(QPainter &painter, const QRect &device, double scale) const;
    void printOutline(QPainter &painter, const QRect &device, double scale) const;
    void printBevel(QPainter &painter, const QRect &device, double scale) const;
    // The box's shape in device pixels (the clip of gradations and pictures).
    QPainterPath shapePath(const QRect &device, double scale) const;
    bool isRounded() const { return shape == BoxShape::Rounded || m_roundSize > 0; }

private:
    bool m_roundSync = false;
    int m_tl = 0, m_tr = 0, m_bl = 0, m_br = 0, m_roundSize = 0;
};

} // namespace cashbook
