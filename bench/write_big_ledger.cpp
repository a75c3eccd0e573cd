// Writes the benchmarks' big cash book to a file, for timing the command
// line on it:  write_big_ledger OUT.gsp [ROWS] [PAPER_KIND]
// (ROWS defaults to 9999; with a paper kind 0–8 the book gets that paper and
// its initial print layout.)
#include "BigLedger.h"

#include "layout/InitialLayout.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace cashbook;

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: write_big_ledger OUT.gsp [ROWS] [PAPER_KIND]\n");
        return 2;
    }
    const int rows = argc >= 3 ? std::atoi(argv[2]) : 9999;
    if (rows < 1) {
        std::fprintf(stderr, "ROWS must be a positive number\n");
        return 2;
    }
    GspBook book = bench::bigLedger(rows);
    if (argc == 4) {
        const int kind = std::atoi(argv[3]);
        if (kind < 0 || kind > 8) {
            std::fprintf(stderr, "PAPER_KIND must be 0 to 8\n");
            return 2;
        }
        // The corporate form and the widest OCR form lie on landscape A4.
        const bool landscape = kind == paperkind::Corporate || kind == paperkind::JDL577;
        book.board.PaperKind = kind;
        book.board.PapSize = 9;
        book.board.PapOrnt = landscape ? 2 : 1;
        book.board.prPaperWidth = landscape ? 297 : 210;
        book.board.prPaperHeight = landscape ? 210 : 297;
        InitialLayoutInput input;
        input.paperKind = kind;
        input.landscape = landscape;
        input.page.width = landscape ? 1123 : 794;
        input.page.height = landscape ? 794 : 1123;
        input.page.plainPaper = kind <= paperkind::Corporate;
        input.title = book.title;
        input.monthCaption = QStringLiteral("　4月分");
        int width = 0;
        for (const QString &w : book.widths)
            width += w.toInt();
        input.tableWidth = std::min(width, input.page.width - 72);
        if (!restoreInitialLayout(book.frames, input)) {
            std::fprintf(stderr, "cannot lay the page out\n");
            return 1;
        }
    }
    const GspWriteResult written = writeGspFile(QString::fromLocal8Bit(argv[1]), book, GspWriteContext{});
    if (written.failed) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
