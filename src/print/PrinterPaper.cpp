/*
 * Maps a page record to a printer paper code, a size in millimetres, an orientation and a colour
 * mode, and picks a printer by name from the installed list. printerPaperOf looks the code up in
 * paperCodeMillimetres and falls back to the stored size for codes not in that table. The index
 * helpers turn stored positions into usable values, giving -1 or the A4 code when out of range.
 */
#include "print/PrinterPaper.h"

#include "print/PrintPagination.h"

#include <algorithm>

namespace cashbook {

namespace {
// Paper codes that this file sizes itself; any other code comes from the page record.
constexpr int kA4 = 9;
constexpr int kB4 = 12;
constexpr int kB5 = 13;
} // namespace

QSizeF paperCodeMillimetres(int code)
{
    switch (code) {
    case 8: return {297.0, 420.0};  // A3
    case kA4: return {210.0, 297.0};
    case 11: return {148.0, 210.0}; // A5
    case kB4: return {257.0, 364.0};
    case kB5: return {182.0, 257.0};
    // An unknown code gives an empty size, which printerPaperOf reads as a form paper to be sized
    // from its stored millimetres.
    default: return {};
    }
}

PrinterPaper printerPaperOf(const PageRecord &page)
{
    PrinterPaper paper;
    switch (page.PaperKind) {
    case printpaper::B5: paper.paperCode = kB5; break;
    case printpaper::B4: paper.paperCode = kB4; break;
    case printpaper::GB773:
    // Both pre-printed kinds use the page's stored code; every other kind, corporate and OCR
    // included, falls to A4.
    case printpaper::GB607: paper.paperCode = page.PapSize; break;
    default: paper.paperCode = kA4; break;
    }
    paper.millimetres = paperCodeMillimetres(paper.paperCode);
    if (paper.millimetres.isEmpty()) {
        // A form paper without a fixed size: the millimetres stored with it, kept sane.
        const int w = std::clamp(page.prPaperWidth, 10, 2000);
        const int h = std::clamp(page.prPaperHeight, 10, 2000);
        // Width is the smaller side and height the larger, whatever order they were stored in;
        // e.g. 300 and 5 become 10 × 300.
        paper.millimetres = QSizeF(std::min(w, h), std::max(w, h));
        paper.paperCode = page.PapSize;
    }
    paper.landscape = page.PapOrnt == 2;
    // 0: a printer that has no colour.
    paper.monochrome = page.monoColor == 1 || page.monoColor == 0;
    return paper;
}

PrinterChoice choosePrinter(const QStringList &printers, const QString &wanted, const QString &defaultName)
{
    const QString name = wanted.trimmed();
    if (!name.isEmpty()) {
        for (int i = 0; i < printers.size(); ++i) {
            if (printers.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return {printers.at(i), i};
        }
    }
    // With no case-insensitive match, the default name is used, with index -1 when indexOf's
    // case-sensitive search does not find it.
    return {defaultName, int(printers.indexOf(defaultName))};
}

int validPrinterIndex(int stored, int printerCount)
{
    return stored >= 0 && stored < printerCount ? stored : -1;
}

int paperCodeAt(const QList<int> &codes, int position)
{
    // Out-of-range positions and codes of 0 or below fall back to A4.
    if (position < 0 || position >= codes.size() || codes.at(position) <= 0)
        return kA4;
    return codes.at(position);
}

} // namespace cashbook
