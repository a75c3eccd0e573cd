/*
 * Turns a page into output: its paper size in millimetres, a white raster image at a chosen
 * resolution, a one-page vector PDF, or a PNG. Each output scales the page's 96-dpi pixels by the
 * target resolution divided by kPageDpi and draws through PagePanel::paint. Both file writers go
 * through QSaveFile, so the file at the path is replaced only once everything was written.
 */
#include "layout/render/PageOutput.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace cashbook {

namespace {

QPageSize::PageSizeId pageSizeId(PaperSize paper)
{
    switch (paper) {
    case PaperSize::A4: return QPageSize::A4;
    case PaperSize::B4: return QPageSize::JisB4;
    case PaperSize::B5: return QPageSize::JisB5;
    case PaperSize::A3: return QPageSize::A3;
    case PaperSize::A5: return QPageSize::A5;
    case PaperSize::None: break;
    }
    return QPageSize::Custom;
}

} // namespace

QSizeF pageMillimetres(const PagePanel &page)
{
    QSizeF mm;
    if (page.paperSize == PaperSize::None) {
        // A custom page is stored in page pixels, with 378 pixels making 100 mm, so 794 × 1123
        // gives about 210.1 × 297.1 mm.
        mm = QSizeF(page.customSize) * 100.0 / kPagePixelsPer100mm;
    } else {
        mm = QPageSize(pageSizeId(page.paperSize)).size(QPageSize::Millimeter);
        if (page.landscape)
            mm.transpose();
    }
    return mm;
}

QImage renderPageImage(const PagePanel &page, double dpi)
{
    const double scale = dpi / kPageDpi;
    const QSizeF mm = pageMillimetres(page);
    // At 300 dpi the A4 width of 210 mm becomes 210 / 25.4 × 300 ≈ 2480 pixels, and the drawing
    // scale is 300 / 96 = 3.125.
    const QSize pixels(int(std::lround(mm.width() / 25.4 * dpi)), int(std::lround(mm.height() / 25.4 * dpi)));
    QImage image(pixels, QImage::Format_RGB32);
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.paint(painter, scale, false);
    painter.end();
    return image;
}

std::optional<QString> writePagePdf(const PagePanel &page, const QString &path, const QString &title)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1").arg(path);
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("cashbook"));
        const QSizeF mm = pageMillimetres(page);
        // The page box is the paper as oriented, so that viewers show it upright.
        writer.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return QStringLiteral("cannot write %1").arg(path);
        page.paint(painter, writer.resolution() / kPageDpi, false);
        painter.end();
    }
    if (!file.commit())
        return QStringLiteral("cannot write %1").arg(path);
    return std::nullopt;
}

std::optional<QString> writePagePng(const PagePanel &page, const QString &path, double dpi)
{
    const QImage image = renderPageImage(page, dpi);
    QSaveFile file(path);
    // Short-circuiting skips commit once open or save fails, so a half-written PNG does not
    // replace the file.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        return QStringLiteral("cannot write %1").arg(path);
    return std::nullopt;
}

} // namespace cashbook
