/*
 * Sizes a page and drives its print, preview and pagination runs through one mode field and one
 * page counter. beginDoc, beginPreview and beginPaginate each refuse to start while a print run is
 * on, and each resets the counter. printPage, preview and paginate advance the counter by one page
 * per call. Each end call returns its own mode to None, and endPaginate keeps the count for
 * totalPages. All drawing goes through paint, which lets each enabled layer print its items and
 * child layers, offset by the layer's own top-left corner.
 */
#include "layout/render/PagePanel.h"

#include <QPainter>

namespace cashbook {

QSize paperPixels(PaperSize paper)
{
    switch (paper) {
    case PaperSize::None: return {};
    case PaperSize::A4: return {794, 1123};
    case PaperSize::B4: return {971, 1376};
    case PaperSize::B5: return {688, 971};
    case PaperSize::A3: return {1123, 1587};
    case PaperSize::A5: return {561, 794};
    }
    return {};
}

int printerPaperCode(PaperSize paper)
{
    switch (paper) {
    case PaperSize::None: return 0;
    case PaperSize::A4: return 9;
    case PaperSize::B4: return 12;
    case PaperSize::B5: return 13;
    case PaperSize::A3: return 8;
    case PaperSize::A5: return 11;
    }
    return 0;
}

PaperSize paperFromPrinterCode(int code)
{
    switch (code) {
    case 9: return PaperSize::A4;
    case 12: return PaperSize::B4;
    case 13: return PaperSize::B5;
    case 8: return PaperSize::A3;
    case 11: return PaperSize::A5;
    default: return PaperSize::None;
    }
}

void LayoutLayer::print(QPainter &painter, const QRect &rect, double scale, PrintStatus status) const
{
    // EndNow stops the layer before any item; other statuses pass on unchanged. Items go first and
    // child layers after, so children draw over items. Only the top-left of rect is used: it
    // shifts each item's and each child's bounds, so offsets add up through nested layers.
    if (status == PrintStatus::EndNow)
        return;
    for (const auto &item : items) {
        if (!item || !item->enabled)
            continue;
        item->print(painter, item->bounds.translated(rect.topLeft()), scale, status);
    }
    for (const LayoutLayer &child : children) {
        if (child.enabled)
            child.print(painter, child.bounds.translated(rect.topLeft()), scale, status);
    }
}

QSize PagePanel::pageSize() const
{
    // A custom size is used as stored, because landscape transposes only a standard paper; a
    // custom page must already be given in its orientation.
    QSize size = paperSize == PaperSize::None ? customSize : paperPixels(paperSize);
    if (landscape && paperSize != PaperSize::None)
        size.transpose();
    // Zoom truncates each side: A4 portrait at zoom 1.5 gives 1191 × 1684.
    if (zoom != 1.0)
        size = QSize(int(size.width() * zoom), int(size.height() * zoom));
    return size;
}

QRect PagePanel::clientRect() const
{
    const QSize s = pageSize();
    // Margins wider than the page give a zero-size rect, not a negative one.
    return QRect(marginLeft, marginTop, std::max(0, s.width() - marginLeft - marginRight),
                 std::max(0, s.height() - marginTop - marginBottom));
}

std::optional<int> PagePanel::totalPages(QString *message) const
{
    // While pagination runs this returns 0. m_counted stays −1 until the first endPaginate, and
    // the message is only given before that.
    if (m_mode == PrintMode::Paginate)
        return 0;
    if (m_counted < 0) {
        if (message)
            *message = QStringLiteral("Paginate処理で総ページ数を取得してください．");
        return std::nullopt;
    }
    return m_counted;
}

double PagePanel::printScale() const
{
    // Worked values: printerDpi 600 with pixelsPerInch 96 gives 600 / 96 = 6.25. With
    // pixelsPerInch 120 it gives trunc(600 × 120 / 96) = 750, and 750 / 96 = 7.8125. A custom page
    // ignores both the screen and the wanted resolution and uses 600 / 96. A screen resolution of
    // 0 or less counts as 96.
    const double b = printerDpi, c = screenDpi > 0 ? screenDpi : 96;
    if (b <= 0)
        return 1.0;
    if (paperSize == PaperSize::None)
        return b / kPageDpi;
    const double e = pixelsPerInch <= 96 ? b : std::trunc(b * pixelsPerInch / 96.0);
    return e / c;
}

std::optional<QString> PagePanel::beginDoc()
{
    if (m_mode == PrintMode::Print)
        return QStringLiteral("プリンタは印刷中です．");
    if (m_mode == PrintMode::Paginate)
        return QStringLiteral("Paginate中です、印刷できません．");
    // An inverted range is first reduced to the single first page and then the error is returned,
    // so the next beginDoc can start. A lastPage of 0 means no upper limit and never counts as
    // inverted.
    if (lastPage != 0 && lastPage < firstPage) {
        lastPage = firstPage;
        return QStringLiteral("印刷ページ範囲が正しくありません．");
    }
    // A running preview is closed, so printing starts its own count from page 0.
    if (m_mode == PrintMode::Preview)
        endPreview();
    m_mode = PrintMode::Print;
    m_page = 0;
    return std::nullopt;
}

std::optional<QString> PagePanel::printPage(QPainter &painter, bool *output)
{
    if (m_mode == PrintMode::None)
        return QStringLiteral("BeginDocが呼び出されていません．");
    ++m_page;
    // The counter advances even for pages that are not output. With firstPage 2 and lastPage 3,
    // the first call only lays out page 1, the next two calls draw, and the fourth is skipped
    // again.
    const bool inRange = m_page >= firstPage && (lastPage == 0 || m_page <= lastPage);
    if (output)
        *output = inRange;
    if (!inRange)
        return std::nullopt; // laid out, not output
    // Only a Print run applies the printer offset in paint.
    paint(painter, printScale(), m_mode == PrintMode::Print);
    return std::nullopt;
}

void PagePanel::endDoc()
{
    if (m_mode == PrintMode::Print)
        m_mode = PrintMode::None;
}

std::optional<QString> PagePanel::beginPreview()
{
    if (m_mode == PrintMode::Print)
        return QStringLiteral("プリンタが印刷中のため、プレビューを開始できません．");
    if (m_mode == PrintMode::Paginate)
        return QStringLiteral("Paginate中です、プレビュー表示できません．");
    m_mode = PrintMode::Preview;
    m_page = 0;
    return std::nullopt;
}

std::optional<QString> PagePanel::preview(QPainter &painter)
{
    if (m_mode != PrintMode::Preview)
        return QStringLiteral("BeginDocが呼び出されていません．");
    ++m_page;
    // The cleared area follows pageSize, which includes zoom, but the drawing itself stays at
    // scale 1.
    painter.fillRect(QRect(QPoint(0, 0), pageSize()), Qt::white);
    paint(painter, 1.0, false);
    return std::nullopt;
}

void PagePanel::endPreview()
{
    if (m_mode == PrintMode::Preview) {
        m_mode = PrintMode::None;
        m_page = 0;
    }
}

std::optional<QString> PagePanel::beginPaginate()
{
    if (m_mode == PrintMode::Print)
        return QStringLiteral("印刷中のため、Paginateを開始できません．");
    if (m_mode == PrintMode::Preview)
        endPreview();
    m_mode = PrintMode::Paginate;
    m_page = 0;
    return std::nullopt;
}

std::optional<QString> PagePanel::paginate()
{
    if (m_mode != PrintMode::Paginate)
        return QStringLiteral("BeginPaginateが呼び出されていません．");
    ++m_page;
    return std::nullopt;
}

void PagePanel::endPaginate()
{
    if (m_mode == PrintMode::Paginate) {
        // The count is kept only when a pagination run ends here. Starting other runs does not
        // clear it.
        m_counted = m_page;
        m_mode = PrintMode::None;
    }
}

void PagePanel::paint(QPainter &painter, double scale, bool toPaper) const
{
    for (const LayoutLayer &layer : layers) {
        if (!layer.enabled)
            continue;
        QRect rect = layer.bounds;
        // printerOffset is in printer pixels, so it is divided back into page pixels and
        // truncated. An offset of (50, 30) at scale 6.25 moves each layer 8 left and 4 up.
        if (toPaper && scale > 0)
            rect.translate(-int(printerOffset.x() / scale), -int(printerOffset.y() / scale));
        layer.print(painter, rect, scale, PrintStatus::Normal);
    }
}

} // namespace cashbook
