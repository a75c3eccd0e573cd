#pragma once

#include "layout/render/LayoutItem.h"

#include <QPointF>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace cashbook {

enum class PaperSize { None, A4, B4, B5, A3, A5 };

// The page of a paper in page pixels, portrait; None gives an empty size.
QSize paperPixels(PaperSize paper);
// The paper code a printer takes for the paper (0 for None).
int printerPaperCode(PaperSize paper);
// The paper of a printer paper code; None for codes without a fixed page.
PaperSize paperFromPrinterCode(int code);

// A group of items and child layers, printed in order at its own offset.
class LayoutLayer final
{
public:
    QRect bounds; // page pixels relative to the parent
    bool enabled = true;
    std::vector<std::unique_ptr<LayoutItem>> items;
    std::vector<LayoutLayer> children;

    void print(QPainter &painter, const QRect &rect, double scale, PrintStatus status) const;
};

// The page: paper, orientation, margins, zoom, the print mode with its page
// counter, the printer's resolution and the layers. A misuse is answered
// with the message that explains it.
class PagePanel final
{
public:
    PaperSize paperSize = PaperSize::A4;
    bool landscape = false;
    double zoom = 1.0;
    QSize customSize{794, 1123}; // the page when the paper is None
    int marginTop = 36, marginLeft = 36, marginRight = 36, marginBottom = 36;
    int firstPage = 0, lastPage = 0; // 0: no limit
    // Printer pixels: resolutions (dots per inch) and the unprintable offset.
    int printerDpi = 600;
    int screenDpi = 96;
    int pixelsPerInch = 96; // the resolution the owner wants honoured
    QPointF printerOffset;  // printer pixels
    std::vector<LayoutLayer> layers;

    QSize pageSize() const;
    QRect clientRect() const; // the page inside the margins
    PrintMode printMode() const { return m_mode; }
    int pageNumber() const { return m_mode == PrintMode::None ? 0 : m_page; }
    // The number of pages counted by pagination; a message before any.
    std::optional<int> totalPages(QString *message = nullptr) const;
    // Device pixels per page pixel on the printer.
    double printScale() const;

    [[nodiscard]] std::optional<QString> beginDoc();
    // Prints one page on a printer's painter; returns whether the page was
    // output (pages outside the range are only laid out).
    [[nodiscard]] std::optional<QString> printPage(QPainter &painter, bool *output = nullptr);
    void endDoc();
    [[nodiscard]] std::optional<QString> beginPreview();
    // Clears the page to white and prints it at scale 1.
    [[nodiscard]] std::optional<QString> preview(QPainter &painter);
    void endPreview();
    [[nodiscard]] std::optional<QString> beginPaginate();
    [[nodiscard]] std::optional<QString> paginate();
    void endPaginate();

    // Draws every enabled layer at a scale; to paper, the printer's offset
    // moves each layer left and up.
    void paint(QPainter &painter, double scale, bool toPaper = false) const;

private:
    PrintMode m_mode = PrintMode::None;
    int m_page = 0;
    int m_counted = -1;
};

} // namespace cashbook
