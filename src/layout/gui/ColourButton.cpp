#include "layout/gui/ColourButton.h"

#include "layout/gui/ColourPaletteDialog.h"

namespace cashbook {

namespace {

QColor toColor(int bgr)
{
    const quint32 v = quint32(bgr);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace

ColourButton::ColourButton(int bgr, QWidget *parent)
    : QPushButton(QStringLiteral("　　　"), parent)
{
    setColour(bgr);
    connect(this, &QPushButton::clicked, this, &ColourButton::choose);
}

void ColourButton::setColour(int bgr)
{
    // Stored as given: values outside the plain colours are carried unchanged.
    m_bgr = bgr;
    setProperty("bgr", m_bgr);
    // Only the button itself: a style sheet without a selector would also colour
    // every widget opened from it.
    setStyleSheet(QStringLiteral("cashbook--ColourButton { background-color: %1; }").arg(toColor(m_bgr & 0xFFFFFF).name()));
    Q_EMIT colourChanged(m_bgr);
}

void ColourButton::choose()
{
    // Parented to the window: the dialog keeps the normal palette, only its sample shows the colour.
    ColourPaletteDialog palette(m_bgr, window());
    if (palette.exec() == QDialog::Accepted && palette.colour() != m_bgr)
        setColour(palette.colour());
}

} // namespace cashbook
