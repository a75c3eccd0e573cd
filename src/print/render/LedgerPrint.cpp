/*
 * Lays out and exports printed pages of a cash ledger. The LedgerPrintJob constructor settles the
 * paper, finds the main table frame, paginates the ledger and builds the title, keeping any error
 * for error(). pagePanel then builds one page at a time: layout papers get tableLayer (the page's
 * frames plus one SheetItem holding the table's fills, rules and cell texts), and the other paper
 * kinds get fixedFormLayer (texts placed on a fixed column grid). paintPage walks a page's layers
 * with printLayer, and writeLedgerPdf and writeLedgerPngs loop it over a page range after checking
 * the job's error.
 */
#include "print/render/LedgerPrint.h"

#include "print/PaperFonts.h"
#include "print/PrinterPaper.h"

#include "layout/PageNumberText.h"
#include "layout/render/FrameItems.h"
#include "layout/render/LineItem.h"
#include "layout/render/PictureItem.h"
#include "layout/render/PageOutput.h"
#include "layout/render/TextFrameItem.h"
#include "ledger/GridNumber.h"
#include "ledger/LedgerTable.h"
#include "ledger/RowKinds.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <array>
#include <cmath>

namespace cashbook {

namespace {

// ---- A sheet of fills, rules and texts painted as one item ----

struct SheetFill
{
    // In page pixels, in the same space as the item's bounds; print() shifts it to where the item
    // lands and multiplies by the scale.
    QRectF rect;
    QColor color;
};

struct SheetRule
{
    QLineF line;
    QColor color;
    // Page pixels; print() scales it and never draws thinner than one device pixel.
    double width = 1;
};

struct SheetText
{
    QRectF rect;
    QString text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    double pointSize = 10;
    double pitch = 0; // extra page pixels between characters
    bool bold = false;
    bool narrowed = false; // a text wider than its box is narrowed to fit it, not cut
};

// The family a print font name stands for here: an installed one as it is,
// otherwise the IPA font of its kind.
QString printFamily(const QString &name)
{
    // Keyed by the name exactly as passed, untrimmed, so each distinct spelling asks the font
    // database only once.
    static QHash<QString, QString> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QString family = name.trimmed();
    // An empty or uninstalled name falls back by its wording: a name holding 明朝 or "mincho" in any
    // case gives IPAMincho, and anything else gives IPAGothic.
    if (family.isEmpty() || !QFontDatabase::hasFamily(family)) {
        const bool mincho = family.contains(QStringLiteral("明朝")) || family.contains(QLatin1String("Mincho"), Qt::CaseInsensitive);
        family = mincho ? QStringLiteral("IPAMincho") : QStringLiteral("IPAGothic");
    }
    cache.insert(name, family);
    return family;
}

// Paints fills first, then rules, then texts, so rules and characters stay visible over coloured
// columns.
class SheetItem final : public LayoutItem
{
public:
    QString family = QStringLiteral("IPAGothic");
    QColor textColor = Qt::black;
    std::vector<SheetFill> fills;
    std::vector<SheetRule> rules;
    std::vector<SheetText> texts;

    void print(QPainter &painter, const QRect &rect, double scale, PrintStatus) const override
    {
        // Items store positions in layer coordinates; origin moves them to the rect they are
        // printed at. For example, bounds at (0,0) printed at (30,10) with scale 2 map a point
        // (5,5) to (70,30).
        const QPointF origin = QPointF(rect.topLeft() - bounds.topLeft());
        const auto map = [&](const QPointF &p) { return (p + origin) * scale; };
        const auto mapRect = [&](const QRectF &r) { return QRectF(map(r.topLeft()), map(r.bottomRight())); };
        painter.save();
        for (const SheetFill &f : fills)
            painter.fillRect(mapRect(f.rect), f.color);
        for (const SheetRule &r : rules) {
            // For example, width 1 at scale 0.5 would give 0.5 and is raised to 1.
            QPen pen(r.color, std::max(1.0, r.width * scale));
            // Flat caps end each rule at its endpoints instead of half a pen width beyond, so
            // crossing rules do not overshoot the table edge.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QLineF(map(r.line.p1()), map(r.line.p2())));
        }
        painter.setPen(textColor);
        // One font per distinct pixel size, pitch and weight within this call, so texts that share
        // a size do not each build a QFont.
        QHash<quint64, QFont> fonts;
        for (const SheetText &t : texts) {
            if (t.text.isEmpty())
                continue;
            // Points to device pixels: points become page pixels at kPageDpi, then the output
            // scale applies.
            const double pixels = t.pointSize * kPageDpi / 72.0 * scale;
            // Size and pitch are rounded to 1/64 pixel before they go into the key, so texts that
            // differ by less than that share a font.
            const quint64 key = (quint64(std::llround(pixels * 64)) << 24) ^ (quint64(std::llround(t.pitch * scale * 64)) << 1)
                ^ quint64(t.bold);
            auto it = fonts.find(key);
            if (it == fonts.end()) {
                QFont font(family);
                // Never below one pixel, so very small sizes at small scales still make a valid
                // font.
                font.setPixelSize(std::max(1, int(std::lround(pixels))));
                font.setBold(t.bold);
                if (t.pitch != 0)
                    font.setLetterSpacing(QFont::AbsoluteSpacing, t.pitch * scale);
                // Without kerning, each character's advance does not depend on its neighbours,
                // which keeps the measured width and the added spacing consistent.
                font.setKerning(false);
                it = fonts.insert(key, font);
            }
            painter.setFont(*it);
            const QRectF box = mapRect(t.rect);
            // Measured only for narrowed texts; the 0 for the others makes the next test fail, so
            // they are drawn as they are.
            const double advance = t.narrowed ? QFontMetricsF(*it, painter.device()).horizontalAdvance(t.text) : 0;
            // A too-wide text is squeezed horizontally only: an advance of 120 in a box of 100
            // draws at x scale 100/120 from the box's left edge, while the height stays the same.
            if (advance > box.width() && box.width() > 0) {
                painter.save();
                painter.translate(box.left(), 0);
                painter.scale(box.width() / advance, 1.0);
                painter.drawText(QRectF(0, box.top(), advance, box.height()), int(t.align | Qt::TextSingleLine), t.text);
                painter.restore();
            } else {
                painter.drawText(box, int(t.align | Qt::TextSingleLine), t.text);
            }
        }
        painter.restore();
    }
};

// The print font name wins whenever it holds anything but spaces; otherwise the display font name
// is used.
QString fontNameOf(const FrameRecord &r)
{
    return !r.FontPname.trimmed().isEmpty() ? r.FontPname : r.FontName;
}

double pointSizeOf(const FrameRecord &r)
{
    // A size of 0 or less falls back to dispFont, and the result is held to 5..58 points; for
    // example, FontSize100 of 0 with dispFont 72 gives 58.
    const int size = r.FontSize100 > 0 ? r.FontSize100 : r.dispFont;
    return std::clamp(size, 5, 58);
}

QString amountText(const GridColumnFormats &formats, int col, Amount value)
{
    // A negative column means the key has no column in the map, so the amount prints as nothing.
    if (col < 0)
        return {};
    return formatAmountForColumn(formats.column(col), value);
}

// The fixed columns of the pre-printed and OCR forms.
struct FixedColumn
{
    // In page pixels from the form's left edge (L plus offset); key is the ledger column code the
    // column prints.
    int left, width;
    const char *key;
};

struct FixedForm
{
    std::vector<FixedColumn> columns;
    // Distance in page pixels from the form's top (T) to row position 0; pitch is the step between
    // positions.
    int firstTop = 0;
    int pitch = 32;
    int offset = 0; // added to every column's left
};

// Paper kinds without a case here get an empty form: no columns, so only the header texts
// fixedFormLayer places by kind are printed.
FixedForm fixedForm(int paperKind)
{
    switch (paperKind) {
    case printpaper::GB773:
        return {{{0, 42, "wmd"}, {43, 74, "wkm"}, {120, 332, "wtn"}, {446, 95, "wnk"}, {543, 95, "wsk"}, {638, 95, "wzk"}}, 95, 32, 0};
    case printpaper::GB607:
        return {{{0, 45, "wmd"}, {45, 109, "wkm"}, {158, 189, "wtn"}, {352, 104, "wnk"}, {458, 104, "wsk"}, {564, 104, "wzk"}}, 60, 32, 0};
    case printpaper::JDL461:
        return {{{12, 26, "wmd"}, {52, 152, "wtn"}, {215, 57, "wkc"}, {277, 64, "wkm"}, {350, 106, "wnk"}, {456, 106, "wsk"}, {564, 113, "wzk"}},
                123, 34, 0};
    case printpaper::JDL577:
        return {{{2, 26, "wmd"}, {34, 77, "wbc"}, {124, 250, "wtn"}, {373, 57, "wkc"}, {438, 64, "wkm"}, {504, 53, "whc"},
                 {613, 118, "wnk"}, {728, 118, "wsk"}, {844, 102, "wzk"}},
                143, 34, 30};
    case printpaper::JDL465:
        return {{{0, 26, "wmd"}, {45, 144, "wtn"}, {192, 60, "wkc"}, {255, 72, "wkm"}, {323, 62, "whc"}, {386, 104, "wnk"},
                 {492, 104, "wsk"}, {595, 98, "wzk"}},
                123, 34, 5};
    default: return {};
    }
}

bool isAmountKey(const QString &key)
{
    return key == key::wnk || key == key::wsk || key == key::wzk;
}

// Keeps the last characters; for example, "1,234,567,890,123" with 12 gives ",567,890,123".
// Shorter texts come back unchanged.
QString rightmost(const QString &text, int characters)
{
    return text.size() > characters ? text.right(characters) : text;
}

} // namespace

LedgerPrintJob::LedgerPrintJob(LedgerPrintSetup setup)
    : m_setup(std::move(setup))
{
    const PageRecord &record = m_setup.page;
    // The same paper the printer is given.
    const PrinterPaper paper = printerPaperOf(record);
    m_paper.paperSize = paperFromPrinterCode(paper.paperCode);
    m_paper.landscape = paper.landscape;
    if (m_paper.paperSize == PaperSize::None) {
        // Only papers without a named size need a custom size; the millimetres are swapped for
        // landscape so the width is the page's across, then converted to page pixels.
        QSizeF mm = paper.millimetres;
        if (paper.landscape)
            mm.transpose();
        m_paper.customSize = QSize(int(mm.width() * kPagePixelsPer100mm / 100.0), int(mm.height() * kPagePixelsPer100mm / 100.0));
    }

    // The frame count is held to 0..kMaxFrameCount before indexing. The first MainTable frame is
    // the main one, and any later ones are ignored here.
    const int count = std::clamp(m_setup.frames.count, 0, kMaxFrameCount);
    for (int i = 0; i < count; ++i) {
        if (m_setup.frames[i].wakuKind == wakukind::MainTable) {
            m_mainFrame = i;
            break;
        }
    }
    // With no main frame the height stays 0 and rowsPerPage is worked out from that.
    int tableHeight = 0;
    if (m_mainFrame >= 0)
        tableHeight = pointToImage(m_setup.frames[m_mainFrame]).height;

    PrintSource source;
    source.table = m_setup.table;
    source.columns = ColumnMap(m_setup.columns.codeList);
    source.pageList = record.pageList;
    source.paperKind = record.PaperKind;
    source.rowsPerPage = printRowsPerPage(record, tableHeight, m_setup.screenScale);
    source.sorted = m_setup.sorted;
    // Without a table the job keeps this message and skips pagination, so m_pagination stays as it
    // was default-built.
    if (!m_setup.table) {
        m_error = QStringLiteral("印刷する出納帳がありません。");
        return;
    }
    m_pagination = paginateLedger(source);
    // Pagination can fail on its own; its error becomes the job's, and the export functions check
    // it first.
    m_error = m_pagination.error;

    QString titleFrameText;
    // Only the first Title frame that is a text frame supplies its text to the title.
    for (int i = 0; i < count; ++i) {
        if (m_setup.frames[i].wakuKind == wakukind::Title && m_setup.frames[i].BmpKind == bmpkind::Text) {
            titleFrameText = m_setup.frames[i].MojiStr;
            break;
        }
    }
    QString firstYearCode;
    const int yearCol = source.columns.col(key::wym);
    // Starts at row 1 because row 0 holds the column titles; the first year cell of at least 8
    // characters after trimming is used, and none leaves the code empty.
    for (int r = 1; r < m_setup.table->rowCount(); ++r) {
        const QString code = m_setup.table->cell(yearCol, r).trimmed();
        if (code.size() >= 8) {
            firstYearCode = code;
            break;
        }
    }
    m_title = printTitle(titleFrameText, m_setup.ledgerTitle, record.pageList, firstYearCode);
}

QSizeF LedgerPrintJob::paperMillimetres() const
{
    return pageMillimetres(m_paper);
}

PagePanel LedgerPrintJob::pagePanel(int pageNumber) const
{
    PagePanel panel;
    panel.paperSize = m_paper.paperSize;
    panel.landscape = m_paper.landscape;
    panel.customSize = m_paper.customSize;
    // A page outside 1..pageCount gets a panel with only the paper and no layers, so painting it
    // draws nothing.
    if (pageNumber < 1 || pageNumber > pageCount())
        return panel;
    // The fine position: tenths of a millimetre, right and down.
    const QPoint fine(int(std::lround(std::clamp(m_setup.page.pXmove, -100, 100) * kPagePixelsPer100mm / 1000.0)),
                      int(std::lround(std::clamp(m_setup.page.pYmove, -100, 100) * kPagePixelsPer100mm / 1000.0)));
    const int kind = m_setup.page.PaperKind;
    // Layout papers draw the designed frames and table; every other kind prints onto the fixed
    // column grid.
    if (isLayoutPaper(kind)) {
        panel.layers.push_back(tableLayer(pageNumber));
    } else {
        panel.layers.push_back(fixedFormLayer(pageNumber));
    }
    // The shift is applied after the layers are built, so all their items move together.
    for (LayoutLayer &layer : panel.layers)
        layer.bounds.translate(fine);
    return panel;
}

namespace {

// Picks the message by the first matching item class; any other item counts as a box.
QString failureOf(const LayoutItem &item)
{
    if (dynamic_cast<const TextFrameItem *>(&item))
        return kTextPrintFailed;
    if (dynamic_cast<const PictureItem *>(&item))
        return kPicturePrintFailed;
    if (dynamic_cast<const LineItem *>(&item))
        return kLinePrintFailed;
    return kBoxPrintFailed;
}

// Prints a layer's enabled items, then its enabled children, and stops at the first item that
// leaves the painter inactive, skipping the rest of the page. Both checks are needed: before an
// item to catch a painter that had already stopped, and after it to catch one that stopped while
// drawing it.
std::optional<QString> printLayer(const LayoutLayer &layer, QPainter &painter, const QRect &rect, double scale)
{
    for (const auto &item : layer.items) {
        if (!item || !item->enabled)
            continue;
        if (!painter.isActive())
            return failureOf(*item);
        // Item bounds are relative to their layer, so they are moved by the rect the layer is
        // printed at.
        item->print(painter, item->bounds.translated(rect.topLeft()), scale, PrintStatus::Normal);
        if (!painter.isActive())
            return failureOf(*item);
    }
    for (const LayoutLayer &child : layer.children) {
        if (!child.enabled)
            continue;
        // Child bounds are also relative, so a child sits inside its parent's rect, which is how
        // the mirroring shift in tableLayer reaches its items.
        if (auto failed = printLayer(child, painter, child.bounds.translated(rect.topLeft()), scale))
            return failed;
    }
    return std::nullopt;
}

} // namespace

// Rebuilds the page's panel on every call; nothing from an earlier page is reused.
std::optional<QString> LedgerPrintJob::paintPage(QPainter &painter, int page, double scale) const
{
    const PagePanel panel = pagePanel(page);
    for (const LayoutLayer &layer : panel.layers) {
        if (!layer.enabled)
            continue;
        if (auto failed = printLayer(layer, painter, layer.bounds, scale))
            return failed;
    }
    return std::nullopt;
}

// Expects pageNumber within 1..pageCount; pagePanel checks that before calling.
LayoutLayer LedgerPrintJob::tableLayer(int pageNumber) const
{
    const PrintedPage &page = m_pagination.pages[pageNumber - 1];
    const PageRecord &record = m_setup.page;
    const PageFlags flags(record.pageList);
    const QSize pageSize = m_paper.pageSize();
    const bool corporate = record.PaperKind == printpaper::Corporate;
    // The number printed on the page starts from firstPageNumber rather than from 1.
    const int number = printedPageNumber(pageNumber, m_setup.firstPageNumber);

    LayoutLayer layer;
    layer.bounds = QRect(QPoint(0, 0), pageSize);
    // The title gets a layer of its own, so the mirroring shift below, which moves only the table
    // layer, leaves the title where it was.
    LayoutLayer titleLayer;
    titleLayer.bounds = layer.bounds;

    QRect tableRect;
    if (m_mainFrame >= 0) {
        const FrameBounds b = pointToImage(m_setup.frames[m_mainFrame]);
        tableRect = QRect(b.left, b.top, b.width, b.height);
    }

    const int count = std::clamp(m_setup.frames.count, 0, kMaxFrameCount);
    for (int i = 0; i < count; ++i) {
        const FrameRecord &r = m_setup.frames[i];
        // The main table frame adds only its own item (outline); the cells are painted by the
        // SheetItem built below.
        if (r.wakuKind == wakukind::MainTable) {
            if (auto outline = itemForFrame(r))
                layer.items.push_back(std::move(outline));
            continue;
        }
        // Month labels are dropped unless the month-heading flag is on; the corporate paper keeps
        // them but prints them empty.
        if (r.wakuKind == wakukind::MonthLabel && !flags.isOn(PageFlag::PrintMonthHeading) && !corporate)
            continue;
        std::unique_ptr<LayoutItem> item = itemForFrame(r);
        if (!item)
            continue;
        auto *text = dynamic_cast<TextFrameItem *>(item.get());
        if (text) {
            switch (r.wakuKind) {
            case wakukind::Title: {
                text->text = m_title;
                // The title is measured at its point size in page pixels, plus 10 pixels of slack.
                // For example, a frame at left 100, width 200 (centre 200) with a title needing
                // 300 becomes left 50, width 300.
                QFont font(printFamily(text->fontFamily));
                font.setPixelSize(std::max(1, int(std::lround(text->pointSize * kPageDpi / 72.0))));
                const int width = int(std::ceil(QFontMetricsF(font).horizontalAdvance(m_title))) + 10;
                if (width > item->bounds.width()) {
                    // Widened to the title, around its middle.
                    const int centre = item->bounds.center().x();
                    // setLeft moves only the left edge and changes the width, so setWidth must
                    // come after it to place the right edge.
                    item->bounds.setLeft(centre - width / 2);
                    item->bounds.setWidth(width);
                }
                break;
            }
            case wakukind::PageNumber: {
                // The frame's height follows the font, four pixels taller than its line height, so
                // the number is never cut off.
                text->text = pageNumberText(r.MojiStr, number);
                QFont font(printFamily(text->fontFamily));
                font.setPixelSize(std::max(1, int(std::lround(text->pointSize * kPageDpi / 72.0))));
                item->bounds.setHeight(int(std::ceil(QFontMetricsF(font).height())) + 4);
                break;
            }
            case wakukind::MonthLabel:
                text->text = corporate ? QString() : monthCaption(page.month);
                break;
            case wakukind::CorporateYearMonth:
                // A page with no month (0 or less) prints nothing here.
                text->text = page.month > 0 ? QStringLiteral("%1年%2月分").arg(page.yearDigits).arg(page.month) : QString();
                break;
            case wakukind::CorporatePreviousSheet:
                text->text = page.broughtForward.balance.format(0, true);
                break;
            case wakukind::CorporateReceiptsCarried:
                text->text = page.runningTotals.received.format(0, true);
                break;
            case wakukind::CorporatePaymentsCarried:
                text->text = page.runningTotals.paid.format(0, true);
                break;
            case wakukind::CorporateBalanceCarried:
                text->text = page.runningTotals.balance.format(0, true);
                break;
            default: break;
            }
            if (text->text.isEmpty())
                text->text = QStringLiteral(" ");
        }
        // Everything but the title goes into the table layer, which mirroring may move.
        if (r.wakuKind == wakukind::Title)
            titleLayer.items.push_back(std::move(item));
        else
            layer.items.push_back(std::move(item));
    }

    // The sheet needs both the main frame's rect and the table; without either, the page has only
    // its frames.
    if (m_mainFrame >= 0 && m_setup.table) {
        const FrameRecord &frame = m_setup.frames[m_mainFrame];
        auto sheet = std::make_unique<SheetItem>();
        sheet->bounds = layer.bounds;
        sheet->family = printFamily(fontNameOf(frame));
        sheet->textColor = colorFromBgr(frame.FontColor);
        const double pointSize = pointSizeOf(frame);
        const LedgerTable &table = *m_setup.table;
        const ColumnMap columns(m_setup.columns.codeList);
        // One position for the column titles, one per printed row, and one more when there is a
        // bottom row; for example, 30 rows with a bottom row give 32.
        const int positions = 1 + m_pagination.rowsPerPage + (m_pagination.bottomRow ? 1 : 0);
        // RowPixels (at least 1) plus 4, but never more than an equal share of the table height;
        // for example, RowPixels 20 gives 24, and a 600-pixel table with 32 positions gives 18.75.
        const double rowHeight = std::min<double>(std::max(1, record.RowPixels) + 4, double(tableRect.height()) / positions);
        const QColor ruleColor = colorFromBgr(record.inLineColor);
        const bool lineNumbers = flags.isOn(PageFlag::PrintRowNumbers);

        // The printed columns and their edges.
        struct Column
        {
            int col;
            double left, right;
            bool number;
        };
        std::vector<Column> printed;
        double x = tableRect.left();
        // Column 0 holds line numbers and is taken only when the row-number flag is on; other
        // columns print only when their prtList entry is "1".
        for (int c = lineNumbers ? 0 : 1; c < m_setup.columns.count(); ++c) {
            if (c > 0 && m_setup.columns.prtList.value(c) != QLatin1String("1"))
                continue;
            const int width = std::max(0, columnWidthFromText(m_setup.columns.colList.value(c)));
            // A line-number column without a width gets 40 pixels; the loop stops once x reaches
            // the table's right side, and the last column is cut at the table's right edge.
            const int w = c == 0 && width == 0 ? 40 : width;
            if (x >= tableRect.right())
                break;
            const double right = std::min<double>(x + w, tableRect.left() + tableRect.width());
            // Line numbers and numeric columns count as numbers: right-aligned and ending short of
            // the column edge.
            printed.push_back({c, x, right, c == 0 || m_setup.formats.isNumber(c)});
            const QString colour = m_setup.columns.colorList.value(c);
            // A column colour fills the column below the title row; an empty entry, white or an
            // entry that does not parse as an integer leaves it unfilled.
            if (!colour.isEmpty() && colour != kColorWhite) {
                bool ok = false;
                const int bgr = colour.toInt(&ok);
                if (ok)
                    sheet->fills.push_back({QRectF(x, tableRect.top() + rowHeight, right - x, tableRect.height() - rowHeight), colorFromBgr(bgr)});
            }
            x = right;
        }
        if (corporate)
            sheet->fills.push_back({QRectF(tableRect.left(), tableRect.top(), tableRect.width(), rowHeight), m_setup.emphasis});

        // Rules: under every position but the last, coloured by the row above them with page flag 24.
        const bool coloured = flags.isOn(PageFlag::RowColoursInPrint);
        // Becomes one past the index of the last non-empty line, that is, the position under that
        // line; it is 0 when the page has none.
        int lastRowPosition = 0;
        for (int p = 0; p < page.lines.size(); ++p) {
            if (page.lines[p].kind != PrintLineKind::Empty)
                lastRowPosition = p + 1;
        }
        for (int position = 0; position + 1 < positions; ++position) {
            QColor colour = ruleColor;
            // The rule under the title row always keeps the plain colour. Otherwise the row's wmk
            // cell picks the index, then 10 under the last filled line, then 11 on even positions.
            // For example, a plain row at position 4 that is not the last gets 11. A negative
            // selLineColor entry keeps the plain colour.
            if (coloured && position > 0) {
                int k = 0;
                const PrintLine line = page.lines.value(position - 1);
                if (line.kind == PrintLineKind::Row) {
                    k = rowColourIndex(table.cell(columns.wmk(), line.gridRow));
                }
                if (k == 0 && position == lastRowPosition)
                    k = 10;
                if (k == 0 && position % 2 == 0)
                    k = 11;
                if (k > 0 && record.selLineColor[size_t(k)] >= 0)
                    colour = colorFromBgr(record.selLineColor[size_t(k)]);
            }
            // Each rule runs along the bottom edge of its position.
            const double y = tableRect.top() + (position + 1) * rowHeight;
            sheet->rules.push_back({QLineF(tableRect.left(), y, tableRect.left() + tableRect.width(), y), colour,
                                    double(std::max(1, record.inLineWidth))});
        }
        // Vertical rules go only between printed columns, none after the last.
        for (size_t i = 0; i + 1 < printed.size(); ++i)
            sheet->rules.push_back({QLineF(printed[i].right, tableRect.top(), printed[i].right, tableRect.top() + tableRect.height()),
                                    ruleColor, double(std::max(1, record.inLineWidth))});

        // Cells.
        const int dateCol = columns.wmd();
        // Cells start 5 pixels inside their column; numbers end 2 pixels before its right edge.
        const auto cellRect = [&](const Column &c, int position) {
            const double top = tableRect.top() + position * rowHeight;
            // Numbers and line numbers end just before the column's edge.
            const double right = c.number ? c.right - 2 : c.right;
            return QRectF(c.left + 5, top, std::max(0.0, right - c.left - 5), rowHeight);
        };
        for (const Column &c : printed) {
            // Column titles come from table row 0; on the corporate paper the date column is
            // always titled 日付.
            QString title = table.cell(c.col, 0).trimmed();
            if (corporate && c.col == dateCol)
                title = QStringLiteral("日付");
            sheet->texts.push_back({QRectF(c.left, tableRect.top(), c.right - c.left, rowHeight), title, Qt::AlignCenter, pointSize});
        }
        for (int p = 0; p < page.lines.size(); ++p) {
            const PrintLine &line = page.lines[p];
            const int position = p + 1;
            for (const Column &c : printed) {
                QString text;
                const QString &key = m_setup.columns.codeList.value(c.col);
                switch (line.kind) {
                case PrintLineKind::Empty: break;
                case PrintLineKind::Row:
                    // Only positive line numbers are shown. The wmk column stays blank because its
                    // value only colours rules, and the corporate date column keeps its last two
                    // characters.
                    if (c.col == 0)
                        text = line.lineNumber > 0 ? QString::number(line.lineNumber) : QString();
                    else if (key == key::wmk)
                        text.clear();
                    else if (corporate && c.col == dateCol)
                        text = table.cell(c.col, line.gridRow).trimmed().right(2);
                    else
                        text = table.cell(c.col, line.gridRow).trimmed();
                    break;
                case PrintLineKind::Carry:
                case PrintLineKind::PageSubtotal:
                case PrintLineKind::CarryNext: {
                    // Carry lines use the totals brought forward, subtotals the page's sums, and
                    // carry-next lines the running totals.
                    const PrintTotals &t = line.kind == PrintLineKind::Carry ? page.broughtForward
                        : line.kind == PrintLineKind::PageSubtotal              ? page.pageSums
                                                                                : page.runningTotals;
                    // The wtn column gets the line's caption and the three amount columns their
                    // totals in the column's format; any other column stays blank on these lines.
                    if (key == key::wtn)
                        text = line.kind == PrintLineKind::Carry ? kCarryFromPreviousPage
                            : line.kind == PrintLineKind::PageSubtotal ? kPageSubtotal
                                                                       : kCarryToNextPage;
                    else if (key == key::wnk)
                        text = amountText(m_setup.formats, c.col, t.received);
                    else if (key == key::wsk)
                        text = amountText(m_setup.formats, c.col, t.paid);
                    else if (key == key::wzk)
                        text = amountText(m_setup.formats, c.col, t.balance);
                    break;
                }
                }
                // Empty cells add no text, so the sheet holds only texts that will draw.
                if (!text.isEmpty())
                    sheet->texts.push_back({cellRect(c, position), text,
                                            (c.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, pointSize});
            }
        }
        layer.items.push_back(std::move(sheet));
    }

    // Even pages mirror the margins: the table's left margin becomes its right one.
    if (flags.isOn(PageFlag::MirrorMargins) && pageNumber % 2 == 0 && tableRect.isValid()) {
        // For example, a page 1000 wide with the table at left 100 and width 700 has a right
        // margin of 200, so the layer moves 100 to the right.
        const int right = pageSize.width() - (tableRect.left() + tableRect.width());
        layer.bounds.translate(right - tableRect.left(), 0);
    }
    // The table and title layers become children of one full-page layer, so they are printed in
    // that order and mirroring stays inside the table child.
    LayoutLayer all;
    all.bounds = QRect(QPoint(0, 0), pageSize);
    all.children.push_back(std::move(layer));
    all.children.push_back(std::move(titleLayer));
    return all;
}

LayoutLayer LedgerPrintJob::fixedFormLayer(int pageNumber) const
{
    const PrintedPage &page = m_pagination.pages[pageNumber - 1];
    const PageRecord &record = m_setup.page;
    const int kind = record.PaperKind;
    const FixedForm form = fixedForm(kind);
    const QSize pageSize = m_paper.pageSize();
    const int number = printedPageNumber(pageNumber, m_setup.firstPageNumber);
    const ColumnMap columns(m_setup.columns.codeList);
    const LedgerTable &table = *m_setup.table;

    // Fixed starting point and an empty font name when there is no main frame; the font is then
    // settled by checkPrintFontForPaper.
    int L = 40, T = 80;
    QString fontName;
    if (m_mainFrame >= 0) {
        const FrameRecord &frame = m_setup.frames[m_mainFrame];
        const FrameBounds b = pointToImage(frame);
        L = b.left;
        T = b.top;
        fontName = fontNameOf(frame);
    }
    // The forms take only the fonts their columns and readers are made for.
    const bool fixedPitch = QFontDatabase::hasFamily(fontName) ? QFontDatabase::isFixedPitch(fontName) : looksFixedPitch(fontName);
    fontName = checkPrintFontForPaper(kind, fontName, fixedPitch).font;
    LayoutLayer layer;
    layer.bounds = QRect(QPoint(0, 0), pageSize);
    auto sheet = std::make_unique<SheetItem>();
    sheet->bounds = layer.bounds;
    sheet->family = printFamily(fontName);

    const auto addText = [&](QRectF rect, const QString &text, double size, Qt::Alignment align, double pitch = 0,
                             bool narrowed = false) {
        sheet->texts.push_back({rect, text, align | Qt::AlignVCenter, size, pitch, false, narrowed});
    };

    // Title centred on a fixed x for these papers, measured at 16 points in page pixels; the page
    // number sits at a fixed spot per paper.
    if (isHisagoPaper(kind)) {
        const bool gb607 = kind == printpaper::GB607;
        QFont titleFont(sheet->family);
        titleFont.setPixelSize(int(std::lround(16 * kPageDpi / 72.0)));
        const double titleWidth = QFontMetricsF(titleFont).horizontalAdvance(m_title);
        const double x = (gb607 ? 330 : 351) - titleWidth / 2;
        addText(QRectF(L + x, T + 4, titleWidth + 10, 28), m_title, 16, Qt::AlignLeft);
        addText(QRectF(L + (gb607 ? 595 : 680), T + (gb607 ? 7 : 63), 50, 20), QString::number(number), 12, Qt::AlignLeft);
    } else {
        // The OCR header band.
        const bool k6 = kind == printpaper::JDL461, k7 = kind == printpaper::JDL577, k8 = kind == printpaper::JDL465;
        const double bandTop = T + ((k6 || k8) ? 70 : 81);
        // Reads the page's first grid row; from the last eight characters of its wmd cell,
        // characters 0-1 are the year and 3-4 the month. For example, "05/04/01" gives " 5 4", a
        // leading zero becoming a space. With no first grid row both parts are empty.
        const auto yearMonth = [&] {
            const int yearCol = columns.wmd();
            const QString date = page.firstGridRow > 0 ? table.cell(yearCol, page.firstGridRow).trimmed().right(8) : QString();
            QString year = date.left(2), month = date.mid(3, 2);
            if (year.startsWith(u'0'))
                year[0] = u' ';
            if (month.startsWith(u'0'))
                month[0] = u' ';
            return year + month;
        };
        addText(QRectF(L + (k6 ? 70 : k7 ? 77 : 84), T + ((k6 || k8) ? 18 : 28), 200, 22), m_setup.companyName, 12, Qt::AlignLeft);
        addText(QRectF(L + (k6 ? 590 : k8 ? 612 : 960), T + (k6 ? 16 : k8 ? 21 : 26), 54, 18), QString::number(number), 12,
                Qt::AlignLeft, (k6 || k8) ? 7 : 6);
        addText(QRectF(L + (k8 ? 22 : 10), bandTop, 65, 19), yearMonth(), 12, Qt::AlignLeft, 5);
        addText(QRectF(L + (k7 ? 70 : k8 ? 88 : 80), bandTop, 56, 19), m_setup.accountCode, 12, Qt::AlignRight, 5);
        addText(QRectF(L + (k7 ? 136 : k8 ? 151 : 145), bandTop, 65, 19), m_setup.accountName, 11, Qt::AlignLeft);
        addText(QRectF(L + (k6 ? 211 : k8 ? 220 : 190), bandTop, 56, 19), m_setup.subAccountCode, 12, Qt::AlignRight);
        // The caption appears only when there is a sub-account code, printed with one pixel less
        // between characters.
        addText(QRectF(L + (k8 ? 283 : 277), bandTop, 65, 19),
                m_setup.subAccountCode.trimmed().isEmpty() ? QString() : QStringLiteral("銀行預金"), 11, Qt::AlignLeft, -1);
        addText(QRectF(L + (k6 ? 335 : k7 ? 627 : 344), bandTop, 65, 19), m_setup.sectionCode, 12, Qt::AlignRight, 5);
        addText(QRectF(L + (k6 ? 563 : k7 ? 872 : 600), bandTop, k7 ? 102 : k8 ? 98 : 113, 19),
                page.broughtForward.balance.toPlainString(), 12, Qt::AlignRight, k7 ? 3 : k8 ? 2 : 5);
    }

    // Position 0 is the form's title row; on GB607 it sits 8 pixels higher. For example, on GB773
    // with T 80, position 2 gives 80+95+64+8 = 247, and columnRect takes the quarter pitch off
    // again for a 32-high box from 239.
    const auto rowTop = [&](int position) {
        double top = T + form.firstTop + position * form.pitch;
        if (kind == printpaper::GB607 && position == 0)
            top -= 8;
        return top + form.pitch / 4;
    };
    // The date ("MM DD") is wider than its printed box on the OCR forms: it may
    // use the gap up to the next column, short of a small space before it, and
    // is narrowed to fit there rather than lose its day or run into the next column.
    constexpr double kDateGap = 3;
    // When a form has at least two columns, the date box may widen to the second column's left
    // minus the gap; for example, on JDL461 it grows from 26 to 52-12-3 = 37.
    const auto columnRect = [&](const FixedColumn &c, int position) {
        double width = c.width;
        if (QLatin1StringView(c.key) == key::wmd && form.columns.size() > 1)
            width = std::max(width, double(form.columns[1].left - c.left) - kDateGap);
        return QRectF(L + form.offset + c.left, rowTop(position) - form.pitch / 4, width, form.pitch);
    };
    // GB773 prints wkm at 10 and its other columns at the chosen size; JDL461 and JDL465 use the
    // OCR size for wtn and wkm; the chosen sizes are held to 9..14, and everything else is 12.
    const auto textSize = [&](const QString &key) -> double {
        if (kind == printpaper::GB773)
            return key == key::wkm ? 10 : std::clamp(m_setup.gb773TextSize, 9, 14);
        if ((kind == printpaper::JDL461 || kind == printpaper::JDL465) && (key == key::wtn || key == key::wkm))
            return std::clamp(m_setup.ocrTextSize, 9, 14);
        return 12;
    };
    // GB773 keeps separators and its last 12 characters; the other forms drop separators and keep
    // the last 10, with 2 pixels between characters on GB607.
    const auto amountCell = [&](const QString &text) -> std::pair<QString, double> {
        if (kind == printpaper::GB773)
            return {rightmost(text.trimmed(), 12), 0};
        return {rightmost(removeSeparators(text.trimmed()), 10), kind == printpaper::GB607 ? 2 : 0};
    };

    // The header line.
    for (const FixedColumn &c : form.columns) {
        // On position 0 the date column shows the page's year digits; GB773 also prints each
        // column's title from row 0 with a leading space.
        const QString key = QString::fromLatin1(c.key);
        if (key == key::wmd) {
            addText(columnRect(c, 0), page.yearDigits, 12, Qt::AlignLeft);
        } else if (kind == printpaper::GB773) {
            addText(columnRect(c, 0), QStringLiteral(" ") + table.cell(columns.col(key), 0).trimmed(), textSize(key), Qt::AlignLeft);
        }
    }
    for (int p = 0; p < page.lines.size(); ++p) {
        const PrintLine &line = page.lines[p];
        const int position = p + 1;
        if (line.kind == PrintLineKind::Empty)
            continue;
        // Null for table rows, which read their cells instead.
        const PrintTotals *totals = line.kind == PrintLineKind::Carry ? &page.broughtForward
            : line.kind == PrintLineKind::PageSubtotal              ? &page.pageSums
            : line.kind == PrintLineKind::CarryNext                 ? &page.runningTotals
                                                                    : nullptr;
        for (const FixedColumn &c : form.columns) {
            const QString key = QString::fromLatin1(c.key);
            const int col = columns.col(key);
            QString text;
            if (totals) {
                if (key == key::wtn)
                    text = line.kind == PrintLineKind::Carry ? kCarryFromPreviousPage
                        : line.kind == PrintLineKind::PageSubtotal ? kPageSubtotal
                                                                   : kCarryToNextPage;
                else if (key == key::wnk)
                    text = amountText(m_setup.formats, col, totals->received);
                else if (key == key::wsk)
                    text = amountText(m_setup.formats, col, totals->paid);
                else if (key == key::wzk)
                    text = amountText(m_setup.formats, col, totals->balance);
            } else {
                text = table.cell(col, line.gridRow);
                if (key == key::wmd) {
                    // The date's last five characters become "MM DD": for example, "04/01" prints
                    // as "04 01". A date shorter than five characters is kept as it is.
                    const QString date = text.trimmed().right(5);
                    text = date.size() == 5 ? date.left(2) + QStringLiteral(" ") + date.right(2) : date;
                }
            }
            // Blank amounts add nothing; other columns print left-aligned, number columns trimmed,
            // and only the date may be narrowed.
            if (isAmountKey(key)) {
                if (text.trimmed().isEmpty())
                    continue;
                const auto [shown, pitch] = amountCell(text);
                addText(columnRect(c, position), shown, textSize(key), Qt::AlignRight, pitch);
            } else {
                const bool number = col >= 0 && m_setup.formats.isNumber(col);
                addText(columnRect(c, position), number ? text.trimmed() : text, textSize(key), Qt::AlignLeft, 0,
                        key == key::wmd);
            }
        }
    }
    layer.items.push_back(std::move(sheet));
    return layer;
}

// The job's error comes first. The range is held to 1..pageCount and to no earlier than from; zero
// pages returns a message before the file is opened.
std::optional<QString> writeLedgerPdf(const LedgerPrintJob &job, int from, int to, const QString &path)
{
    if (job.error())
        return job.error();
    const int first = std::clamp(from, 1, std::max(1, job.pageCount()));
    const int last = std::clamp(to, first, std::max(1, job.pageCount()));
    if (job.pageCount() == 0)
        return QStringLiteral("印刷するページがありません。");
    // Pages are written through QSaveFile, so every failure path below cancels writing and the
    // file at path is replaced only by a finished document.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    {
        // The writer lives in this block so it is gone, and its output flushed into the file,
        // before commit.
        QPdfWriter writer(&file);
        writer.setTitle(job.title());
        writer.setCreator(QStringLiteral("cashbook"));
        writer.setResolution(600);
        const QSizeF mm = job.paperMillimetres();
        // An exact page size with zero margins keeps page pixel (0,0) at the paper's corner.
        writer.setPageSize(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return QStringLiteral("cannot write %1").arg(path);
        }
        // Page pixels to PDF device pixels at 600 dpi.
        const double scale = writer.resolution() / kPageDpi;
        for (int p = first; p <= last; ++p) {
            // A new page is started only between pages, never before the first one.
            if (p > first && !writer.newPage()) {
                painter.end();
                file.cancelWriting();
                return QStringLiteral("cannot write %1").arg(path);
            }
            if (auto failed = job.paintPage(painter, p, scale)) {
                painter.end();
                file.cancelWriting();
                return *failed;
            }
        }
        painter.end();
    }
    // Commit runs only after the painter and writer are finished; an earlier device error also
    // counts as a failure.
    if (file.error() != QFileDevice::NoError || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}

std::optional<QString> writeLedgerPngs(const LedgerPrintJob &job, int from, int to, const QString &folder, double dpi)
{
    if (job.error())
        return job.error();
    // The folder is created first, and a failure there ends the export before any page is written.
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create %1").arg(folder);
    const int first = std::clamp(from, 1, std::max(1, job.pageCount()));
    const int last = std::clamp(to, first, std::max(1, job.pageCount()));
    // The extra bound stops the loop when the job has no pages, so nothing is written and no error
    // is returned.
    for (int p = first; p <= last && p <= job.pageCount(); ++p) {
        // Names are padded to three digits, for example page-007.png, and the first page that
        // fails stops the export.
        const QString path = QDir(folder).filePath(QStringLiteral("page-%1.png").arg(p, 3, 10, QLatin1Char('0')));
        if (auto error = writePagePng(job.pagePanel(p), path, dpi))
            return error;
    }
    return std::nullopt;
}

} // namespace cashbook
