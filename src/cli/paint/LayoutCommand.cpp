/*
 * Registers the layout command, which reads a cash book's page board and frames and renders the
 * first page to a PDF or PNG, chosen by OUT's extension.
 */
#include "cli/CliCommand.h"
#include "cli/GspCli.h"
#include "cli/PaintCommands.h"
#include "layout/render/FrameItems.h"
#include "layout/render/PageOutput.h"

#include <QFileInfo>

namespace cashbook::cli {

namespace {

constexpr double kPngDpi = 150;

// The page of a book: its paper and orientation; a paper without a fixed
// size takes the stored millimetres.
PagePanel pageOfBook(const GspBook &book)
{
    PagePanel page;
    page.paperSize = paperFromPrinterCode(book.board.PapSize);
    // Orientation code 2 means landscape; any other value gives portrait.
    page.landscape = book.board.PapOrnt == 2;
    if (page.paperSize == PaperSize::None) {
        // The stored millimetres are clamped to 10 through 2000, then scaled by
        // kPagePixelsPer100mm; for example, 210 mm at a factor of 1000 would give 2100 pixels.
        const int w = std::clamp(book.board.prPaperWidth, 10, 2000);
        const int h = std::clamp(book.board.prPaperHeight, 10, 2000);
        page.customSize = QSize(int(w * kPagePixelsPer100mm / 100.0), int(h * kPagePixelsPer100mm / 100.0));
    }
    FrameItemOptions options;
    options.pageNumber = 1;
    // The frames are laid out once, as page 1, on the page's own size.
    page.layers.push_back(layerForFrames(book.frames, page.pageSize(), options));
    return page;
}

int runLayout(const QStringList &arguments)
{
    QStringList args = arguments;
    if (args.size() < 2)
        throw CliError{QStringLiteral("usage: layout [--root DIR] FILE OUT")};
    // OUT and FILE are taken from the end, so the options before them stay in args for the reader.
    const QString out = args.takeLast();
    const QString path = args.takeLast();
    const GspBook book = readGspForCli(args, path);
    if (!args.isEmpty())
        throw CliError{QStringLiteral("unexpected argument: %1").arg(args.first())};
    const PagePanel page = pageOfBook(book);
    // The extension is lowered first, so ".PDF" and ".PNG" are accepted too.
    const QString suffix = QFileInfo(out).suffix().toLower();
    std::optional<QString> error;
    if (suffix == QLatin1String("pdf"))
        error = writePagePdf(page, out, book.title);
    else if (suffix == QLatin1String("png"))
        error = writePagePng(page, out, kPngDpi);
    else
        throw CliError{QStringLiteral("OUT must end in .pdf or .png: %1").arg(out)};
    if (error)
        throw CliError{*error};
    return 0;
}

const bool registered = registerCommand(
    {QString::fromLatin1(kPaintCommands[0].name), QString::fromUtf8(kPaintCommands[0].usage), &runLayout, true});

} // namespace

} // namespace cashbook::cli
