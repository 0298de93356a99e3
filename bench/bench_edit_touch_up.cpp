// One step of a brush drag on the 999 x 999 demo world, as the window runs
// it: the session's tool call, the History finding the changed cells, and the
// touch-up that paints the cells it names as a full repaint would, into a
// 1920 x 1080 view at the start zoom. Against it, in the same run: the
// touch-up alone, and a full repaint of the same view (what the window would
// have to do without knowing which cells changed).

#include "offscreen_main.h"
#include "demo_world.h"
#include "core/session/editor_session.h"
#include "render/map_renderer.h"

#include <benchmark/benchmark.h>

#include <QPainter>

#include <cstring>

using namespace mapedit;
using namespace mapedit::bench;

namespace {

constexpr int kViewW = 1920, kViewH = 1080;
constexpr int kWindowW = 1940, kWindowH = 1200;

// Paints the cells the session names into the view, as the map view does.
class TouchUpHost : public EditorHost {
public:
    MapRenderer* renderer = nullptr;
    QImage* canvas = nullptr;
    void cellsChanged(int x0, int y0, int x1, int y1) override {
        const ViewGeometry& g = renderer->geometry();
        const QRect area = renderer->cellsReach(x0, y0, x1, y1)
                               .intersected(QRect(g.scrollX, g.scrollY, canvas->width(), canvas->height()));
        if (area.isEmpty()) return;
        QPainter painter(canvas);
        painter.fillRect(area.translated(-g.scrollX, -g.scrollY), Qt::white);
        renderer->paintArea(painter, area);
    }
};

struct Editor {
    TouchUpHost host;
    EditorSession session{host};
    EditHistory history;
    QImage canvas{kViewW, kViewH, QImage::Format_RGB32};
    std::unique_ptr<MapRenderer> renderer;

    Editor() {
        session.formCreate(demoFolder());
        session.formShow();
        // The world's cells, in the session's own grid.
        const MapGrid& from = world().doc.grid;
        MapGrid& to = session.doc().grid;
        for (int x = 0; x < 999; ++x) std::memcpy(to.column(x), from.column(x), kGridSize * sizeof(MapCell));
        session.doc().width = session.doc().height = 999;
        session.sizeMapView();
        session.attachHistory(&history);
        renderer = std::make_unique<MapRenderer>(session.doc(), session.view(), session.libraries());
        renderer->setGeometry({8000, 6000, kWindowW, kWindowH, session.paintBoxWidth(), session.paintBoxHeight()});
        canvas.fill(Qt::white);
        QPainter painter(&canvas);
        renderer->mapPaintPaint(painter);
        host.renderer = renderer.get();
        host.canvas = &canvas;
        session.setEditMode(EditMode::Attrib);
    }
};

Editor& editor() {
    static Editor e;
    return e;
}

// Cell (430, 490) lies in the middle of the view at zoom 0.4.
void BM_BrushStepWithTouchUp(benchmark::State& state) {
    Editor& e = editor();
    bool clear = false;
    for (auto _ : state) {
        ShiftState held;
        held.left = true;
        held.ctrl = clear; // sets, then clears, the background mark: a change every step
        e.session.mouseMoveAtCell(held, 430, 490);
        clear = !clear;
    }
}

void BM_TouchUpAlone(benchmark::State& state) {
    Editor& e = editor();
    for (auto _ : state) e.host.cellsChanged(430, 490, 430, 490);
}

void BM_FullRepaintBaseline(benchmark::State& state) {
    Editor& e = editor();
    for (auto _ : state) {
        e.canvas.fill(Qt::white);
        QPainter painter(&e.canvas);
        e.renderer->mapPaintPaint(painter);
    }
}

} // namespace

BENCHMARK(BM_BrushStepWithTouchUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TouchUpAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaintBaseline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return mapedit::bench::RunOffscreenBenchmarks(argc, argv); }
