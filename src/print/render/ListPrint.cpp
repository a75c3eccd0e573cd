/*
 * Lays out a PrintableList on A4 and renders it to a painter, a PDF or PNG files. The constructor
 * settles everything shared by later calls: rows per page, page count, column widths and, for the
 * matrix kind, the horizontal parts its columns are split into. pagePanel then builds one page and
 * part from those values as a single layer of shading boxes, cell texts and ruled lines, with the
 * title and page label above. paintPage prints that panel, and writeListPdf and writeListPngs walk
 * every page and part, all of them 1-based.
 */
#include "print/render/ListPrint.h"

#include "layout/render/BoxItem.h"
#include "layout/render/LineItem.h"
#include "layout/render/PageOutput.h"
#include "layout/render/TextFrameItem.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace cashbook {

namespace {

constexpr int kMarginMm = 20;          // top and bottom margin, also left and right
constexpr int kTitleBandMm = 20;       // the title and page label above the table
constexpr int kTitleHeight = 40;       // page pixels
constexpr int kTableTop = 48;          // page pixels under the layer's top
constexpr int kCellPadding = 6;
const QColor kShade = colorFromBgr(16772310); // light blue of the matrix's totals

// Rounds to the nearest page pixel through kPagePixelsPer100mm, so fractional millimetres never
// truncate toward zero.
int millimetresToPixels(double mm)
{
    return int(std::lround(mm * kPagePixelsPer100mm / 100.0));
}

QString fontFamilyOf(const PrintableList &list)
{
    return list.fontFamily.isEmpty() ? QStringLiteral("IPAGothic") : list.fontFamily;
}

// The two side margins add up to one kCellPadding, which fits inside the 2 * kCellPadding a
// measured column adds to its text. With no line and a transparent fill, a cell's own shading box
// shows through.
std::unique_ptr<TextFrameItem> textItem(const QRect &bounds, const QString &text, const QString &family,
                                        double pointSize, TextXAlign align, bool bold = false)
{
    auto item = std::make_unique<TextFrameItem>();
    item->bounds = bounds;
    item->text = text;
    item->fontFamily = family;
    item->pointSize = pointSize;
    item->bold = bold;
    item->xAlign = align;
    item->yAlign = TextYAlign::Center;
    item->marginLeft = kCellPadding / 2;
    item->marginRight = kCellPadding / 2;
    item->lineWidth = 0;
    item->transparent = true;
    return item;
}

// Bounds are the smallest rectangle holding both ends, one pixel larger each way so a straight
// line keeps a nonzero size, and the points are relative to it: (0,48) to (300,48) gives bounds
// (0,48,301,1) and points (0,0),(300,0).
std::unique_ptr<LineItem> lineItem(QPoint from, QPoint to)
{
    auto item = std::make_unique<LineItem>();
    const QPoint origin(std::min(from.x(), to.x()), std::min(from.y(), to.y()));
    item->bounds = QRect(origin, QSize(std::abs(to.x() - from.x()) + 1, std::abs(to.y() - from.y()) + 1));
    item->points = {from - origin, to - origin};
    item->lineWidth = 1;
    return item;
}

// Any item that is not a text frame, the shading boxes included, reports the line message.
std::optional<QString> failureOf(const LayoutItem &item)
{
    if (dynamic_cast<const TextFrameItem *>(&item))
        return QStringLiteral("文字枠の印刷に失敗しました。");
    return QStringLiteral("線の印刷に失敗しました。");
}

// Item bounds are relative to the layer, so they are moved by the rect's top-left. The painter is
// checked before and after each item because it goes inactive when its device stops, and the item
// in hand names the failure.
std::optional<QString> printLayer(const LayoutLayer &layer, QPainter &painter, const QRect &rect, double scale)
{
    for (const auto &item : layer.items) {
        if (!item || !item->enabled)
            continue;
        if (!painter.isActive())
            return failureOf(*item);
        item->print(painter, item->bounds.translated(rect.topLeft()), scale, PrintStatus::Normal);
        if (!painter.isActive())
            return failureOf(*item);
    }
    return std::nullopt;
}

} // namespace

ListPrintJob::ListPrintJob(PrintableList list, double screenScale)
    : m_list(std::move(list))
{
    m_paper.paperSize = PaperSize::A4;
    // The matrix's sixteen columns are read across the sheet.
    m_paper.landscape = m_list.kind == ListPrintKind::Matrix;
    const int margin = millimetresToPixels(kMarginMm);
    m_paper.marginTop = m_paper.marginBottom = m_paper.marginLeft = m_paper.marginRight = margin;

    // Rows per page from the paper's height and the grid's row height.
    const double paperMm = m_paper.landscape ? 210.0 : 297.0;
    // At least 1, so the division below cannot be by zero.
    const int rowHeight = std::max(1, m_list.rowHeight);
    // Row height is taken in 0.254 mm units: portrait A4 with row height 25 gives (297 - 40 - 20)
    // / 6.35 = 37.3, so 37 rows.
    const int fitting = int(std::trunc((paperMm - 2 * kMarginMm - kTitleBandMm) / (rowHeight * 0.254)));
    m_rowsPerPage = std::max(1, int(std::lround(fitting * (screenScale > 0 ? screenScale : 1.0))));
    // Integer division plus one: 50 rows at 37 per page give 2 pages. Other kinds get a single
    // page, so pagePanel shows only their first m_rowsPerPage rows.
    if (m_list.kind == ListPrintKind::Accounts || m_list.kind == ListPrintKind::Descriptions)
        m_pages = int(m_list.rows.size()) / m_rowsPerPage + 1;
    else
        m_pages = 1;

    // Column widths: the grid's, else as wide as the texts need.
    const qsizetype columns = m_list.columnTitles.size();
    QFont font(fontFamilyOf(m_list));
    font.setPointSizeF(m_list.pointSize);
    const QFontMetricsF metrics(font);
    for (int c = 0; c < columns; ++c) {
        // A zero width keeps m_widths indexed by column number while leaving the column out of
        // every part.
        if (m_list.hiddenColumns.contains(c)) {
            m_widths.append(0);
            continue;
        }
        // QList::value gives 0 for a column past the grid's list, so such a column is measured
        // instead.
        int width = m_list.columnWidths.value(c);
        if (width <= 0) {
            double widest = metrics.horizontalAdvance(m_list.columnTitles[c]);
            for (const QStringList &row : m_list.rows)
                widest = std::max(widest, metrics.horizontalAdvance(row.value(c)));
            width = int(std::ceil(widest)) + 2 * kCellPadding;
        }
        // Even a column of empty texts keeps room for its padding.
        m_widths.append(std::max(width, 2 * kCellPadding));
    }

    const int usable = m_paper.pageSize().width() - m_paper.marginLeft - m_paper.marginRight;
    if (m_list.kind == ListPrintKind::Matrix) {
        // Horizontal parts, each led by the row titles.
        const int lead = m_widths.value(0);
        // Every part starts with column 0, the row titles, so each printed part can be read alone.
        QList<int> part{0};
        int used = lead;
        for (int c = 1; c < columns; ++c) {
            if (m_widths[c] == 0)
                continue;
            // The size check makes a part take at least one data column even if that column alone
            // overflows. With usable 1000, lead 100 and widths 400, 400, 400, the parts are
            // {0,1,2} and {0,3}.
            if (part.size() > 1 && used + m_widths[c] > usable) {
                m_parts.append(part);
                part = {0};
                used = lead;
            }
            part.append(c);
            used += m_widths[c];
        }
        m_parts.append(part);
    } else {
        // A list wider than the paper is narrowed to it.
        int total = 0;
        for (int w : m_widths)
            total += w;
        // Proportional with integer division, so the sum can fall a few pixels short: 600 and 600
        // on 1000 become 500 and 500.
        if (total > usable && total > 0) {
            for (int &w : m_widths)
                w = w * usable / total;
        }
        QList<int> all;
        for (int c = 0; c < columns; ++c)
            if (m_widths[c] > 0)
                all.append(c);
        m_parts.append(all);
    }
}

// Parts are 1-based; an out-of-range part gives an empty list, hence a page with no table columns.
QList<int> ListPrintJob::partColumns(int part) const
{
    return m_parts.value(part - 1);
}

QSizeF ListPrintJob::paperMillimetres() const
{
    return pageMillimetres(m_paper);
}

// Built afresh on each call, copying only the paper and margins of m_paper, so a page is composed
// only when asked for.
PagePanel ListPrintJob::pagePanel(int page, int part) const
{
    PagePanel panel;
    panel.paperSize = m_paper.paperSize;
    panel.landscape = m_paper.landscape;
    panel.marginTop = m_paper.marginTop;
    panel.marginBottom = m_paper.marginBottom;
    panel.marginLeft = m_paper.marginLeft;
    panel.marginRight = m_paper.marginRight;
    const QRect client = panel.clientRect();
    LayoutLayer layer;
    layer.bounds = client;
    const QString family = fontFamilyOf(m_list);

    layer.items.push_back(textItem(QRect(0, 0, client.width(), kTitleHeight), title(), family, 16,
                                   TextXAlign::Center, true));
    // Matrix pages add the part, as in "Page: 2-3".
    QString label = QStringLiteral("Page: ") + QString::number(page);
    if (m_list.kind == ListPrintKind::Matrix)
        label += u'-' + QString::number(part);
    layer.items.push_back(textItem(QRect(client.width() - 160, 0, 160, kTitleHeight / 2), label, family, 9,
                                   TextXAlign::Right));

    const QList<int> columns = partColumns(part);
    // A page past the last row gives shown = 0, leaving only the title row.
    const int first = (page - 1) * m_rowsPerPage;
    const int last = std::min<int>(int(m_list.rows.size()), first + m_rowsPerPage);
    const int shown = std::max(0, last - first);
    // Shrinks the pitch so the header row plus m_rowsPerPage rows fit under kTableTop, but never
    // below 8: a client height of 1000 with 37 rows allows (1000 - 48) / 38 = 25.
    const int pitch = std::max(8, std::min(m_list.rowHeight, (client.height() - kTableTop) / (m_rowsPerPage + 1)));
    int tableWidth = 0;
    for (int c : columns)
        tableWidth += m_widths[c];
    const int tableHeight = pitch * (shown + 1);

    // Shading under the text: the totals rows and the half-year columns.
    auto shade = [&](const QRect &r) {
        auto box = std::make_unique<BoxItem>();
        box->bounds = r;
        box->brushType = BrushType::Color;
        box->brushColor = kShade;
        box->lineWidth = 0;
        layer.items.push_back(std::move(box));
    };
    // shadedRows holds list row indices, not page positions; the +1 skips the header row.
    for (int r = first; r < last; ++r)
        if (m_list.shadedRows.contains(r))
            shade(QRect(0, kTableTop + pitch * (r - first + 1), tableWidth, pitch));
    {
        int x = 0;
        for (int c : columns) {
            if (m_list.shadedColumns.contains(c))
                shade(QRect(x, kTableTop, m_widths[c], tableHeight));
            x += m_widths[c];
        }
    }

    // The titles, then the page's rows.
    auto rowItems = [&](const QStringList &cells, int top, bool header) {
        int x = 0;
        for (int c : columns) {
            const TextXAlign align = header ? TextXAlign::Center
                                            : (m_list.rightAligned.value(c) ? TextXAlign::Right : TextXAlign::Left);
            // Headers are trimmed and centred; an empty cell gets no item, but its width still
            // advances x.
            const QString text = header ? cells.value(c).trimmed() : cells.value(c);
            if (!text.isEmpty())
                layer.items.push_back(textItem(QRect(x, top, m_widths[c], pitch), text, family, m_list.pointSize, align));
            x += m_widths[c];
        }
    };
    rowItems(m_list.columnTitles, kTableTop, true);
    for (int r = first; r < last; ++r)
        rowItems(m_list.rows[r], kTableTop + pitch * (r - first + 1), false);

    // Ruled lines round every cell.
    for (int i = 0; i <= shown + 1; ++i) {
        const int y = kTableTop + pitch * i;
        layer.items.push_back(lineItem(QPoint(0, y), QPoint(tableWidth, y)));
    }
    int x = 0;
    layer.items.push_back(lineItem(QPoint(0, kTableTop), QPoint(0, kTableTop + tableHeight)));
    for (int c : columns) {
        x += m_widths[c];
        layer.items.push_back(lineItem(QPoint(x, kTableTop), QPoint(x, kTableTop + tableHeight)));
    }
    panel.layers.push_back(std::move(layer));
    return panel;
}

// Each layer is offset by its bounds, the client rect, so items land inside the margins. The first
// failing item ends the page.
std::optional<QString> ListPrintJob::paintPage(QPainter &painter, int page, int part, double scale) const
{
    const PagePanel panel = pagePanel(page, part);
    for (const LayoutLayer &layer : panel.layers) {
        if (auto failed = printLayer(layer, painter, layer.bounds, scale))
            return failed;
    }
    return std::nullopt;
}

std::optional<QString> writeListPdf(const ListPrintJob &job, const QString &path)
{
    // QSaveFile writes to a temporary file; commit replaces `path` only after every sheet
    // succeeded, and cancelWriting discards it on any failure.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setTitle(job.title());
        writer.setCreator(QStringLiteral("cashbook"));
        writer.setResolution(600);
        // The page is exactly the paper's size with zero margins because the panel already places
        // its content inside its own margins.
        writer.setPageSize(QPageSize(job.paperMillimetres(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return QStringLiteral("cannot write %1").arg(path);
        }
        // Converts page pixels to PDF device pixels at the writer's 600 dpi.
        const double scale = writer.resolution() / kPageDpi;
        bool firstSheet = true;
        for (int p = 1; p <= job.pageCount(); ++p) {
            for (int part = 1; part <= job.partCount(); ++part) {
                // The writer starts with one page, so newPage is called only before each later
                // sheet; pages run in the outer loop and parts in the inner, so all parts of page
                // 1 come before page 2.
                if (!firstSheet && !writer.newPage()) {
                    painter.end();
                    file.cancelWriting();
                    return QStringLiteral("cannot write %1").arg(path);
                }
                firstSheet = false;
                if (auto failed = job.paintPage(painter, p, part, scale)) {
                    painter.end();
                    file.cancelWriting();
                    return failed;
                }
            }
        }
        // Ending the painter and leaving the block destroys the writer, which finishes the PDF
        // before the file is checked and committed.
        painter.end();
    }
    if (file.error() != QFileDevice::NoError || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

std::optional<QString> writeListPngs(const ListPrintJob &job, const QString &folder, double dpi)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create %1").arg(folder);
    for (int p = 1; p <= job.pageCount(); ++p) {
        for (int part = 1; part <= job.partCount(); ++part) {
            // Zero-padded to three digits, as page-007, with a -part suffix only when a matrix
            // splits into several parts.
            QString name = QStringLiteral("page-%1").arg(p, 3, 10, QLatin1Char('0'));
            if (job.partCount() > 1)
                name += u'-' + QString::number(part);
            // The first failing file stops the loop; files already written stay in the folder.
            if (auto error = writePagePng(job.pagePanel(p, part), QDir(folder).filePath(name + QStringLiteral(".png")), dpi))
                return error;
        }
    }
    return std::nullopt;
}

} // namespace cashbook
