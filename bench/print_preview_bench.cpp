// Turning a page in the print preview of a 9,999-row cash book: the page is
// composed from the rows, painted at 100 % and shown (offscreen).
#include "BigLedger.h"

#include "layout/InitialLayout.h"
#include "print/gui/PrintWindows.h"
#include "util/MemoryReuse.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

// Restores the initial layout for the given paper kind into the book's frames, then builds a print
// job from a setup that refers to the book.
struct Fixture
{
    // The default member initializer runs before the constructor body, so the book exists when its
    // title is read.
    GspBook book = bench::bigLedger(9999);
    std::shared_ptr<LedgerPrintJob> job;

    explicit Fixture(int paperKind)
    {
        InitialLayoutInput input;
        input.paperKind = paperKind;
        input.title = book.title;
        input.tableWidth = 720;
        // The frames are replaced before they are copied into the setup.
        restoreInitialLayout(book.frames, input);
        book.board.PaperKind = paperKind;
        LedgerPrintSetup setup;
        // The setup keeps a pointer to this book's table, so the fixture must outlive the job and
        // the window.
        setup.table = &book.table;
        setup.columns = book.columnLists();
        setup.formats = book.formats;
        setup.page = book.board;
        setup.frames = book.frames;
        setup.ledgerTitle = book.title;
        job = std::make_shared<LedgerPrintJob>(std::move(setup));
    }
};

void turnPage(benchmark::State &state)
{
    Fixture f(int(state.range(0)));
    PrintPreviewWindow window(f.job, QStringLiteral("PDF"), false);
    const int pages = f.job->pageCount();
    int page = 1;
    for (auto _ : state) {
        // Cycles through 1..pages. With 3 pages, for example, it goes 1, 2, 3, 1, so the first
        // page shown is 2.
        page = page % pages + 1;
        window.showPage(page);
        benchmark::DoNotOptimize(window.pageImage().constBits());
    }
    state.counters["pages"] = pages;
}
// Plain A4, GB607 and JDL461.
BENCHMARK(turnPage)->Arg(0)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    cashbook::keepFreedMemoryForReuse();
    // Keeps an existing platform setting; otherwise it uses offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
