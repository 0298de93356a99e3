// The map view at low zoom with its kept picture of the whole map, against
// the floor measured in the same run: one copy of the view's pixels (a
// 1920 x 1080 picture). Counters: cpu_ms (median), floor_cpu_ms and
// ratio_to_floor, for
// - a full repaint at zoom 0.05, the whole map in view (picture kept);
// - the same drawn cell by cell, as before the picture was kept;
// - a wheel notch at 0.05 (picture kept) and at 0.4 (too large to keep:
//   the pixels move and the uncovered strip is drawn);
// - the first repaint at a new zoom (the view's tiles drawn);
// - an edit of a 2 x 2 block and its touch-up at 0.05.

#include "offscreen_main.h"
#include "demo_world.h"
#include "ratio_clock.h"
#include "core/util/zoom_math.h"
#include "render/low_zoom_picture.h"
#include "render/map_renderer.h"
#include "render/view_scroll.h"

#include <benchmark/benchmark.h>

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace mapedit;
using namespace mapedit::bench;

namespace {

constexpr int kViewW = 1920, kViewH = 1080;
// The main window around the view: frame, menus, tool bar, status bar.
constexpr int kWindowW = 1940, kWindowH = 1200;

// One copy of the view's pixels: the floor of any repaint.
double viewBlitNanos() {
    QImage from(kViewW, kViewH, QImage::Format_RGB32), to(kViewW, kViewH, QImage::Format_RGB32);
    from.fill(Qt::green);
    to.fill(Qt::white);
    return MedianNanos(
        [&] {
            std::memcpy(to.bits(), from.constBits(), size_t(from.sizeInBytes()));
            benchmark::DoNotOptimize(to.bits());
            benchmark::ClobberMemory();
        },
        41);
}

ViewGeometry viewAt(const QSize& box, int y) {
    return {std::max(box.width() / 2 - kViewW / 2, 0), y, kWindowW, kWindowH, box.width(), box.height()};
}

int middleTop(const QSize& box) { return std::max(box.height() / 2 - kViewH / 2, 0); }

// The view in the middle of the map at zoom 0.05, its kept picture and its
// renderer.
struct MiddleView005 {
    World& w = world();
    ViewGeometry g;
    QImage canvas{kViewW, kViewH, QImage::Format_RGB32};
    LowZoomPicture picture{w.doc, w.view, w.libraries};
    MapRenderer renderer{w.doc, w.view, w.libraries};
    MiddleView005() {
        w.view.zoomRate = 0.05;
        const QSize box = PaintBoxSize(w.doc.width, w.doc.height, 0.05);
        g = viewAt(box, middleTop(box));
        renderer.setGeometry(g);
    }
};

void fullRepaint(benchmark::State& state, bool kept) {
    MiddleView005 v;
    auto& [w, g, canvas, picture, renderer] = v;
    if (kept && !picture.paintView(canvas, g, canvas.rect())) state.SkipWithError("picture not used");
    RatioClock clock;
    for (auto _ : state) {
        clock.start();
        if (kept) {
            picture.mapChanged(); // as every full repaint does
            picture.paintView(canvas, g, canvas.rect());
        } else {
            canvas.fill(Qt::white);
            QPainter p(&canvas);
            renderer.mapPaintPaint(p);
        }
        clock.stop();
    }
    clock.report(state, viewBlitNanos());
}
void BM_FullRepaint005_Kept(benchmark::State& s) { fullRepaint(s, true); }
void BM_FullRepaint005_CellByCell(benchmark::State& s) { fullRepaint(s, false); }

// Three scroll-bar lines of four cells each, down and up again.
void wheelNotch(benchmark::State& state, double zoom) {
    World& w = world();
    w.view.zoomRate = zoom;
    const QSize box = PaintBoxSize(w.doc.width, w.doc.height, zoom);
    const int notch = 3 * int(RoundHalfEven(128.0L * zoom));
    const int top = std::max(middleTop(box) - notch, 0);
    QImage canvas(kViewW, kViewH, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    LowZoomPicture picture(w.doc, w.view, w.libraries);
    MapRenderer renderer(w.doc, w.view, w.libraries);
    renderer.setGeometry(viewAt(box, top));
    {
        QPainter p(&canvas);
        renderer.mapPaintPaint(p);
    }
    // Both positions drawn once, as a designer's first turns do.
    picture.paintView(canvas, viewAt(box, top + notch), canvas.rect());
    picture.paintView(canvas, viewAt(box, top), canvas.rect());
    bool down = true;
    RatioClock clock;
    for (auto _ : state) {
        const ViewGeometry to = viewAt(box, down ? top + notch : top);
        clock.start();
        // What MapCanvas::scrollTo does.
        if (picture.kept())
            benchmark::DoNotOptimize(ScrollViewPicture(canvas, renderer, to, [&](QImage& c, const QRect& area) {
                picture.paintView(c, to, area);
            }));
        else
            benchmark::DoNotOptimize(ScrollViewPicture(canvas, renderer, to));
        clock.stop();
        down = !down;
    }
    clock.report(state, viewBlitNanos());
    state.counters["kept"] = picture.kept() ? 1 : 0;
}
void BM_WheelNotch005(benchmark::State& s) { wheelNotch(s, 0.05); }
void BM_WheelNotch040(benchmark::State& s) { wheelNotch(s, 0.4); }

// The first repaint after a zoom: the view's tiles are drawn.
void BM_FirstRepaintAtNewZoom005(benchmark::State& state) {
    World& w = world();
    w.view.zoomRate = 0.05;
    const QSize box = PaintBoxSize(w.doc.width, w.doc.height, 0.05);
    const ViewGeometry g = viewAt(box, middleTop(box));
    QImage canvas(kViewW, kViewH, QImage::Format_RGB32);
    RatioClock clock;
    for (auto _ : state) {
        LowZoomPicture picture(w.doc, w.view, w.libraries);
        clock.start();
        picture.paintView(canvas, g, canvas.rect());
        clock.stop();
        state.counters["tiles"] = picture.tilesDrawn();
    }
    clock.report(state, viewBlitNanos());
}

// A 2 x 2 block changed (as a big tile's click): the picture's tiles it
// reaches are drawn again, then the touch-up copies the block's reach into
// the view.
void BM_EditTouchUp005(benchmark::State& state) {
    MiddleView005 v;
    auto& [w, g, canvas, picture, renderer] = v;
    picture.paintView(canvas, g, canvas.rect());
    RatioClock clock;
    int i = 0;
    for (auto _ : state) {
        const int x = 400 + 2 * (i % 50), y = 400 + 2 * ((i / 50) % 50);
        clock.start();
        picture.cellsChanged(x, y, x + 1, y + 1);
        const QRect reach = renderer.cellsReach(x, y, x + 1, y + 1).translated(-g.scrollX, -g.scrollY);
        picture.paintView(canvas, g, reach);
        clock.stop();
        ++i;
    }
    clock.report(state, viewBlitNanos());
}

} // namespace

BENCHMARK(BM_FullRepaint005_Kept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaint005_CellByCell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelNotch005)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelNotch040)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRepaintAtNewZoom005)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EditTouchUp005)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return mapedit::bench::RunOffscreenBenchmarks(argc, argv); }
