#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>

namespace cashbook::test {

// Runs of dark pixels (grey below 128) along a row or a column, as
// first..last pairs.
inline QList<QPair<int, int>> darkRuns(const QImage &image, int index, bool column = false)
{
    QList<QPair<int, int>> runs;
    const int n = column ? image.height() : image.width();
    int start = -1;
    for (int i = 0; i <= n; ++i) {
        const bool dark = i < n && qGray(column ? image.pixel(index, i) : image.pixel(i, index)) < 128;
        if (dark && start < 0)
            start = i;
        if (!dark && start >= 0) {
            runs.append({start, i - 1});
            start = -1;
        }
    }
    return runs;
}

// The bounding box of every pixel that is not white, or of one colour.
inline QRect paintedBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

inline QRect colourBox(const QImage &image, bool (*match)(QRgb))
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

inline QImage whiteImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace cashbook::test
