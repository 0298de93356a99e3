// One wheel notch on the map view: the canvas of a 1920 x 1080 view moved by
// three scroll-bar lines (three times four cells' height) and the uncovered
// strip painted, against a full repaint of the same view in the same run.

#include "offscreen_main.h"
#include "demo_world.h"
#include "core/util/zoom_math.h"
#include "render/map_renderer.h"
#include "render/view_scroll.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

using namespace mapedit;
using namespace mapedit::bench;

namespace {

constexpr int kViewW = 1920, kViewH = 1080;
// The main window around the view: frame, menus, tool bar, status bar.
constexpr int kWindowW = 1940, kWindowH = 1200;

ViewGeometry viewAt(const QSize& box, int y) {
    return {std::max(box.width() / 2 - kViewW / 2, 0), y, kWindowW, kWindowH, box.width(), box.height()};
}

void wheelNotch(benchmark::State& state, double zoom, bool full) {
    World& w = world();
    w.view.zoomRate = zoom;
    const QSize box = PaintBoxSize(w.doc.width, w.doc.height, zoom);
    const int notch = 3 * int(RoundHalfEven(128.0L * zoom));
    const int top = std::max(box.height() / 2 - kViewH / 2 - notch, 0);
    QImage canvas(kViewW, kViewH, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    MapRenderer renderer(w.doc, w.view, w.libraries);
    renderer.setGeometry(viewAt(box, top));
    {
        QPainter p(&canvas);
        renderer.mapPaintPaint(p);
    }
    bool down = true;
    for (auto _ : state) {
        const ViewGeometry to = viewAt(box, down ? top + notch : top);
        if (full) {
            renderer.setGeometry(to);
            canvas.fill(Qt::white);
            QPainter p(&canvas);
            renderer.mapPaintPaint(p);
        } else {
            benchmark::DoNotOptimize(ScrollViewPicture(canvas, renderer, to));
        }
        down = !down;
    }
}

void BM_WheelNotch_Zoom005(benchmark::State& s) { wheelNotch(s, 0.05, false); }
void BM_WheelNotch_Zoom040(benchmark::State& s) { wheelNotch(s, 0.4, false); }
void BM_FullRepaintBaseline_Zoom005(benchmark::State& s) { wheelNotch(s, 0.05, true); }
void BM_FullRepaintBaseline_Zoom040(benchmark::State& s) { wheelNotch(s, 0.4, true); }

} // namespace

BENCHMARK(BM_WheelNotch_Zoom005)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelNotch_Zoom040)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaintBaseline_Zoom005)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaintBaseline_Zoom040)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return mapedit::bench::RunOffscreenBenchmarks(argc, argv); }
