/*
 * Loads pictures after checking the file and the image size. It then prints a PictureItem
 * stretched into its box, with the page rectangle scaled to device pixels. A missing picture draws
 * an outline box instead. In a transparent picture, pixels of the key colour are cleared on a
 * copy. Circular or rounded shapes clip the drawing to the box's path.
 */
#include "layout/render/PictureItem.h"

#include "layout/render/StyleLinePainter.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace cashbook {

QImage loadPicture(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return {};
    QImageReader reader(path);
    const QSize size = reader.size();
    // The size is read from the header before decoding, so an oversized image is refused without
    // being allocated; 10000 × 10000 exceeds the limit. The 64-bit product avoids int overflow,
    // and a reader that cannot tell the size also refuses.
    if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPicturePixels)
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

void PictureItem::print(QPainter &painter, const QRect &rect, double scale, PrintStatus status) const
{
    // Only the Normal status draws; LineOnly and EndNow leave the picture out.
    if (status != PrintStatus::Normal)
        return;
    const QRect device = scaleRect(rect, scale);
    if (device.width() <= 0 || device.height() <= 0)
        return;
    if (picture.isNull()) {
        // An unreadable picture leaves its place on the page as an empty box.
        painter.save();
        StyleLinePainter line(painter, scale);
        line.setStyle(LineStyle::Solid, std::max(1, scaleInt(std::max(lineWidth, 1), scale)));
        // The placeholder outline is at least 1 device pixel wide, and with lineWidth 0 it still
        // shows, in gray.
        line.setColor(lineWidth > 0 ? lineColor : QColor(Qt::gray));
        line.rectangle(device.left(), device.top(), device.left() + device.width(), device.top() + device.height());
        painter.restore();
        return;
    }
    QImage image = picture;
    if (transparentPicture) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        // Alpha is forced to full on both sides, so only RGB is compared, and matching pixels
        // become 0, fully transparent. The copy shares data with picture until scanLine detaches
        // it, so the stored picture keeps its key colour.
        const QRgb key = transparentColor.rgb() | 0xFF000000u;
        for (int y = 0; y < image.height(); ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] | 0xFF000000u) == key)
                    line[x] = 0;
        }
    }
    painter.save();
    if (shape == BoxShape::Circle || isRounded()) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        // IntersectClip keeps any clip the caller already set, and restore removes this clip
        // afterwards.
        painter.setClipPath(shapePath(device, scale), Qt::IntersectClip);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(device), image);
    painter.restore();
}

} // namespace cashbook
