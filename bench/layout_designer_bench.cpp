// Dragging one frame in the layout designer on a page of 255 frames: the
// move and the repaint of the changed region, as one mouse-move step.
#include "layout/LayoutEditing.h"
#include "layout/gui/LayoutDesigner.h"
#include "util/MemoryReuse.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

// Fills a page with kMaxFrameCount frames, created by the designer's own createDrawnFrame from two
// drag corners. The tools cycle through eight kinds, and text frames get two lines of text.
FrameTable fullPage()
{
    FrameTable frames;
    FrameFontDefaults font;
    font.FoName = QStringLiteral("IPAGothic");
    font.prtFoName = font.FoName;
    font.FoSize = 9;
    const DesignPage page;
    const DrawTool tools[] = {DrawTool::Text, DrawTool::Rectangle, DrawTool::Text, DrawTool::Line, DrawTool::Text,
                              DrawTool::RoundedRectangle, DrawTool::Circle, DrawTool::VHLine};
    // A 15 by 17 grid has 255 cells; with integer division a cell is 52 px wide (794 / 15) and 66
    // px high (1123 / 17).
    const int columns = 15, cellW = 794 / columns, cellH = 1123 / 17;
    for (int i = 0; i < kMaxFrameCount; ++i) {
        // Frame i sits at column i % 15 and row i / 15, inset 4 px. For example, i = 16 gives left
        // 52 + 4 = 56 and top 66 + 4 = 70.
        const int left = (i % columns) * cellW + 4, top = (i / columns) * cellH + 4;
        const auto k = createDrawnFrame(frames, tools[i % 8], {left, top}, {left + cellW - 8, top + cellH - 8}, font, page);
        // Creation can yield no index, so text is set only when a frame exists and is a text
        // frame.
        if (k && frames[*k].BmpKind == bmpkind::Text)
            setFrameText(frames[*k], {QStringLiteral("見本 %1").arg(i), QStringLiteral("二行目")});
    }
    return frames;
}

void send(QWidget *canvas, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // Moves report no triggering button, while press and release report the left one. The held
    // buttons are passed separately.
    QMouseEvent e(type, QPointF(at), canvas->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(canvas, &e);
}

void BM_DragOneFrameOf255(benchmark::State &state)
{
    FrameTable frames = fullPage();
    DesignerSetup setup;
    LayoutDesigner designer(frames, setup);
    designer.resize(900, 1200);
    designer.show();
    QApplication::processEvents();
    QWidget *canvas = designer.canvas();
    // The box in the middle of the page.
    const FrameBounds b = pointToImage(frames[113]);
    const QPoint start(b.left + b.width / 2, b.top + b.height / 2);
    // The press comes before the loop, so every timed move is a drag step of an already grabbed
    // frame.
    send(canvas, QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // The offset cycles through 1..19 and back to 0, so the frame stays within 19 px of where
        // it was grabbed.
        step = (step + 1) % 20;
        send(canvas, QEvent::MouseMove, start + QPoint(step, step), Qt::LeftButton);
        canvas->repaint(); // the whole page: at most what the changed region costs
    }
    // The release ends the drag after timing.
    send(canvas, QEvent::MouseButtonRelease, start, Qt::NoButton);
    state.counters["frames"] = frames.count;
}
BENCHMARK(BM_DragOneFrameOf255)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    cashbook::keepFreedMemoryForReuse();
    // Falls back to the offscreen platform only when none is set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
