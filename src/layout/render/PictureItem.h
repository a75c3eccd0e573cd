#pragma once

#include "layout/render/BoxItem.h"

#include <QImage>
#include <QString>

namespace cashbook {

// The largest picture a frame may load (pixels); larger files draw as an empty box.
inline constexpr qint64 kMaxPicturePixels = 64LL * 1024 * 1024;

// Loads a picture only from a regular file that holds a readable image of a
// bounded size; anything else gives a null image.
QImage loadPicture(const QString &path);

// A picture stretched into its box, clipped to a rounded or circular shape.
// Without a picture the item draws an empty box.
class PictureItem final : public BoxItem
{
public:
    QImage picture;
    // Pixels of this colour are left out when the picture is transparent.
    bool transparentPicture = false;
    QColor transparentColor = Qt::white;

    void print(QPainter &painter, const QRect &rect, double scale, PrintStatus status) const override;
};

} // namespace cashbook
