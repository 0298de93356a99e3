// Map renderer figures on a 999 x 999 map built from the demo libraries:
// every slot a big tile, every other cell a small tile, every fourth cell an
// object. The libraries come from MAPEDIT_DEMO_DIR, or are generated into a
// temporary folder with the mapedit-demo-assets program of this build.

#include "offscreen_main.h"
#include "demo_world.h"
#include "render/draw_zoom.h"
#include "render/map_export.h"
#include "render/map_renderer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>


using namespace mapedit;
using namespace mapedit::bench;

namespace {

// Sets the zoom on the shared world, so it stays set for benchmarks that run later. The scroll
// offset centres a 1920 x 1080 window on the map box and is clamped at 0 when the box is smaller:
// a box 1000 wide gives sx = max(500 - 960, 0) = 0.
void fullRepaint(benchmark::State& state, double zoom) {
    World& w = world();
    w.view.zoomRate = zoom;
    const QSize box = PaintBoxSize(w.doc.width, w.doc.height, zoom);
    QImage canvas(1920, 1080, QImage::Format_RGB32);
    MapRenderer renderer(w.doc, w.view, w.libraries);
    const int sx = std::max(box.width() / 2 - 960, 0), sy = std::max(box.height() / 2 - 540, 0);
    renderer.setGeometry({sx, sy, 1920, 1080, box.width(), box.height()});
    for (auto _ : state) {
        // The canvas is cleared and a new painter opened in every iteration; the painter ends when
        // the iteration's scope closes.
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        renderer.mapPaintPaint(p);
    }
}

void BM_FullRepaint_Zoom040(benchmark::State& s) { fullRepaint(s, 0.4); }
void BM_FullRepaint_Zoom005(benchmark::State& s) { fullRepaint(s, 0.05); }

void BM_RedrawCells2x2(benchmark::State& state) {
    World& w = world();
    w.view.zoomRate = 0.4;
    const QSize box = PaintBoxSize(w.doc.width, w.doc.height, 0.4);
    QImage canvas(1920, 1080, QImage::Format_RGB32);
    // Here the painter is made once, outside the loop, and the canvas is never cleared again.
    canvas.fill(Qt::white);
    MapRenderer renderer(w.doc, w.view, w.libraries);
    // Offset 0, 0 keeps the redrawn cells in the top-left corner of the canvas.
    renderer.setGeometry({0, 0, 1920, 1080, box.width(), box.height()});
    QPainter p(&canvas);
    int i = 0;
    for (auto _ : state) {
        // Cycles through 40 x 30 = 1200 even positions, x from 0 to 78 and y from 0 to 58; i = 41
        // gives x = 2, y = 2.
        const int x = 2 * (i % 40), y = 2 * ((i / 40) % 30);
        renderer.redrawCells(p, x, y, 1, 1);
        ++i;
    }
}

void BM_ExportWholeMap(benchmark::State& state) {
    World& w = world();
    // DoNotOptimize keeps the returned picture, so the export cannot be dropped as unused.
    for (auto _ : state) benchmark::DoNotOptimize(RenderMapPicture(w.doc, w.libraries));
}

// Draws tile 3 at a fixed position and zoom in every iteration, so the timed loop repeats one
// identical draw.
void drawCached(benchmark::State& state, double zoom, bool transparent) {
    World& w = world();
    QImage canvas(256, 256, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    ImageLibrary& tiles = w.libraries.tiles();
    for (auto _ : state) {
        if (transparent) DrawZoomTransparent(p, tiles, 40, 100, 3, zoom, false);
        else DrawZoom(p, tiles, 40, 40, 3, zoom);
    }
}

void BM_DrawZoom_Cached_040(benchmark::State& s) { drawCached(s, 0.4, false); }
void BM_DrawZoom_Cached_005(benchmark::State& s) { drawCached(s, 0.05, false); }
void BM_DrawZoomTransparent_Cached_040(benchmark::State& s) { drawCached(s, 0.4, true); }
void BM_DrawZoomTransparent_Cached_005(benchmark::State& s) { drawCached(s, 0.05, true); }

} // namespace

BENCHMARK(BM_FullRepaint_Zoom040)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint_Zoom005)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawCells2x2)->Unit(benchmark::kMicrosecond);
// A whole-map export is slow, so it is fixed at three iterations.
BENCHMARK(BM_ExportWholeMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawZoom_Cached_040);
BENCHMARK(BM_DrawZoom_Cached_005);
BENCHMARK(BM_DrawZoomTransparent_Cached_040);
BENCHMARK(BM_DrawZoomTransparent_Cached_005);

int main(int argc, char** argv) { return mapedit::bench::RunOffscreenBenchmarks(argc, argv); }
