// Painting a full layout page: 255 frames of every kind into a 150-dpi image,
// as the preview and the command line do.
#include "layout/render/FrameItems.h"
#include "layout/render/PageOutput.h"
#include "util/MemoryReuse.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace cashbook;

namespace {

// Builds kMaxFrameCount frames directly with createFrame, cycling ten kinds. Their points and
// drawing fields are set by hand, so every kind and several text options are painted.
FrameTable mixedFrames(const QString &picturePath)
{
    FrameTable frames;
    FrameFontDefaults font;
    font.FoName = QStringLiteral("IPAGothic");
    font.prtFoName = font.FoName;
    font.FoSize = 8;
    const int columns = 15;
    // The page is landscape here, so the cell is 74 px wide (1123 / 15) and 46 px high (794 / 17).
    const int cellW = 1123 / columns, cellH = 794 / 17;
    for (int i = 0; i < kMaxFrameCount; ++i) {
        const int kinds[] = {bmpkind::Text, bmpkind::Rectangle, bmpkind::Text, bmpkind::Line, bmpkind::Text,
                             bmpkind::RoundedRectangle, bmpkind::Text, bmpkind::Circle, bmpkind::VHLine, bmpkind::Picture};
        const int kind = kinds[i % 10];
        // The returned index is dereferenced unchecked.
        const int k = *frames.createFrame(kind, wakukind::User, font);
        FrameRecord &r = frames[k];
        const int left = (i % columns) * cellW + 4, top = (i / columns) * cellH + 4;
        const int right = left + cellW - 8, bottom = top + cellH - 8;
        r.wkPointMax = 2;
        r.wakuPoint[0] = {left, top};
        // A VHLine's second point keeps the first point's y, making it a horizontal line of one
        // cell width.
        r.wakuPoint[1] = {right, kind == bmpkind::VHLine ? top : bottom};
        r.Level = kind == bmpkind::VHLine ? 1 : 0;
        // The line style cycles 0 to 4, and the colour cycles 0, 0x203040 and 0x406080 (i % 3
        // times the base).
        r.SenStyle = i % 5;
        r.SenColor = 0x203040 * (i % 3);
        r.tParent = i % 2;
        r.BackColor = 0xE0F0FF;
        if (kind == bmpkind::RoundedRectangle)
            r.Sub2Kind = -3;
        if (kind == bmpkind::Picture)
            r.ImagePath = picturePath;
        if (kind == bmpkind::Text) {
            // Three lines separated by CRLF, matching MLineMax.
            r.MojiStr = QStringLiteral("現金出納帳 %1\r\n摘要 旅費交通費\r\n金額 12,345円").arg(i);
            r.MLineMax = 3;
            r.sParent = 1;
            r.MojiXset = i % 4;
            // The extra text options go only to text frames whose index is divisible by 8, 12 or
            // 16, so each applies to a share of the text frames.
            if (i % 8 == 0) {
                r.FukuroMj = 1;
                r.FukuroWidth = 1;
                r.FukuroColor = 0x00FFFF;
            }
            if (i % 12 == 0) {
                r.ShadowTP = 2;
                r.ShadowWidth = 1;
            }
            if (i % 16 == 0)
                r.MojiOrient = 1;
        }
    }
    return frames;
}

void BM_PaintLayoutPage150Dpi(benchmark::State &state)
{
    QTemporaryDir dir;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(120, 180, 90));
    const QString picturePath = dir.filePath(QStringLiteral("p.png"));
    // The image is saved to the temporary directory, so picture frames load a real file; the path
    // stays valid while `dir` lives.
    picture.save(picturePath);
    PagePanel page;
    page.landscape = true;
    page.layers.push_back(layerForFrames(mixedFrames(picturePath), page.pageSize()));
    const double dpi = 150;
    // The page size in pixels is scaled from kPageDpi to 150 dpi, and the image is sized as 1123
    // by 794 times that scale.
    const double scale = dpi / kPageDpi;
    QImage image(int(1123 * scale), int(794 * scale), QImage::Format_RGB32);
    for (auto _ : state) {
        // Cleared to white each time, so every paint starts from a blank page.
        image.fill(Qt::white);
        QPainter p(&image);
        page.paint(p, scale);
        // The painter is ended before reading the bits, so all drawing is finished.
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_PaintLayoutPage150Dpi)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    cashbook::keepFreedMemoryForReuse();
    // Offscreen unless a platform is already set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
