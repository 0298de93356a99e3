// The overview picture of a full 999 x 999 demo-like map at its largest scale
// (6 x 4 pixels a cell): building it whole, and bringing it up to date after
// one Area click and after a big-tile fill over the whole map. The redraw
// requests of the edit are recorded untimed; the timed part is handing them
// to the overview and redrawing what they changed.

#include "offscreen_main.h"
#include "demo_world.h"
#include "core/tools/big_tile_painter.h"
#include "core/tools/fill_tools.h"
#include "render/map_export.h"
#include "render/overview_image.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <vector>

using namespace mapedit;
using namespace mapedit::bench;

namespace {

struct Request {
    int x0, y0, x1, y1;
};

class RecordingHost : public EditorHost {
public:
    std::vector<Request> requests;
    void redrawCells(int x0, int y0, int w, int h) override { requests.push_back({x0, y0, x0 + w, y0 + h}); }
    void redrawObject(int x, int y) override { requests.push_back({x, y, x, y}); }
};

void replay(OverviewImage& overview, const std::vector<Request>& requests) {
    for (const Request& r : requests) overview.cellsChanged(r.x0, r.y0, r.x1, r.y1);
    benchmark::DoNotOptimize(overview.flush());
}

void BM_OverviewRebuild(benchmark::State& state) {
    World& w = world();
    OverviewImage overview(w.doc, w.libraries);
    overview.setDivisor(OverviewImage::kExportDivisor);
    overview.rebuild(); // pictures scaled once, as after the first showing
    for (auto _ : state) overview.rebuild();
}

void BM_OverviewAfterAreaClick(benchmark::State& state) {
    World& w = world();
    OverviewImage overview(w.doc, w.libraries);
    overview.rebuild();
    RecordingHost host;
    ToolState tools;
    tools.curTileSet = 1;
    ToolContext ctx{w.doc, tools, host};
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host.requests.clear();
        PaintBigArea(ctx, 40 + 8 * (i % 110), 40 + 8 * ((i / 110) % 110));
        ++i;
        state.ResumeTiming();
        replay(overview, host.requests);
    }
    state.counters["requests"] = double(host.requests.size());
}

void BM_OverviewAfterFullMapFill(benchmark::State& state) {
    World& w = world();
    OverviewImage overview(w.doc, w.libraries);
    RecordingHost host;
    ToolState tools;
    tools.fillSourceSet = -1;
    ToolContext ctx{w.doc, tools, host};
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.doc.grid.zeroCells();
        overview.rebuild();
        host.requests.clear();
        tools.curTileSet = 1 + i++ % 3;
        FillBigTiles(ctx, 498, 498);
        state.ResumeTiming();
        replay(overview, host.requests);
    }
    state.counters["requests"] = double(host.requests.size());
}

// The export draws the same picture through QPainter, one call per picture.
void BM_ExportBaseline(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) benchmark::DoNotOptimize(RenderMapPicture(w.doc, w.libraries));
}

} // namespace

BENCHMARK(BM_OverviewRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewAfterAreaClick)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExportBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);
// Last: it leaves the shared map filled with one set.
BENCHMARK(BM_OverviewAfterFullMapFill)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) { return mapedit::bench::RunOffscreenBenchmarks(argc, argv); }
