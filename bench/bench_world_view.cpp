// The World window over a world of 50 x 50 segments (2,000 x 2,000 cells) of
// the demo pack: the first complete picture (with the longest time the
// window thread was kept from its events meanwhile), a pan step and a zoom
// step of a 1600 x 1000 view, one segment file changed on disk and drawn
// again, and the memory the pictures take.

#include "offscreen_main.h"
#include "demo_world.h"
#include "app/world/world_tiles.h"
#include "app/world/world_view.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <malloc.h>
#include <ctime>

#include <algorithm>
#include <memory>

using namespace mapedit;
using namespace mapedit::bench;

namespace {

constexpr int kSegments = 50;
constexpr int kViewW = 1600, kViewH = 1000;

// The demo pack with a 50 x 50 project w.mp beside it.
std::string worldFolder() {
    const fs::path dir = fs::temp_directory_path() / "mapedit_bench_world50";
    if (!fs::exists(dir / "w.mp")) {
        const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "mapedit-demo-assets";
        const std::string command = "'" + tool.string() + "' '" + dir.string() + "' --world w.mp 50 50 >/dev/null";
        if (std::system(command.c_str()) != 0) std::abort();
    }
    return dir.string();
}

ProjectPlace worldPlace() { return {worldFolder(), "W", kSegments, kSegments}; }

double threadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Waits {
    double longestGap = 0;  // a 5 ms timer kept waiting, in ms (other processes count too)
    double showing = 0;     // the window thread's first turn: the window shown and painted
    double longestBusy = 0; // its longest work after that between two looks at its events
};

// Runs the window thread's events until the drawing is done.
Waits runUntilIdle(WorldTiles& tiles) {
    Waits waits;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    for (bool first = true; !tiles.idle(); first = false) {
        const double before = threadMs();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        (first ? waits.showing : waits.longestBusy) = std::max(first ? 0.0 : waits.longestBusy, threadMs() - before);
    }
    waits.longestGap = double(longest) / 1e6;
    return waits;
}

struct Shown {
    WorldTiles tiles{worldFolder()};
    WorldView view{tiles};
    Shown() {
        view.resize(kViewW, kViewH);
        tiles.setPlace(worldPlace());
        view.show();
        tiles.setActive(true);
        view.fitAll();
    }
};

void BM_WorldFirstCompletePicture(benchmark::State& state) {
    Waits longest;
    for (auto _ : state) {
        Shown shown; // libraries opened, files looked at, drawing started
        const Waits waits = runUntilIdle(shown.tiles);
        longest.longestGap = std::max(longest.longestGap, waits.longestGap);
        longest.longestBusy = std::max(longest.longestBusy, waits.longestBusy);
        longest.showing = std::max(longest.showing, waits.showing);
        if (!shown.tiles.complete()) state.SkipWithError("not complete");
        state.PauseTiming();
        state.counters["tiles_drawn"] = shown.tiles.drawCount();
        state.counters["picture_MB"] = double(shown.tiles.pictureBytes()) / (1 << 20);
        state.ResumeTiming();
    }
    state.counters["longest_wait_ms"] = longest.longestGap;
    state.counters["longest_busy_ms"] = longest.longestBusy;
    state.counters["showing_ms"] = longest.showing;
}

// Steps of the view over drawn tiles: each moves or zooms and repaints.
// zoomStep 0: the whole world; below -100: that many steps finer than it.
void viewSteps(benchmark::State& state, int zoomStep, bool zoom) {
    Shown shown;
    if (zoomStep < -100) shown.view.setZoomStep(shown.view.zoomStep() + (-100 - zoomStep));
    else if (zoomStep != 0) shown.view.setZoomStep(zoomStep);
    runUntilIdle(shown.tiles);
    const QPointF origin = shown.view.origin();
    const int step = shown.view.zoomStep();
    bool there = false;
    for (auto _ : state) {
        there = !there;
        if (zoom) shown.view.setZoomStep(there ? step + 1 : step);
        else shown.view.setOrigin(origin + QPointF(there ? 24 / shown.view.scale() : 0, 0));
        shown.view.repaint();
    }
    state.counters["tile_divisor"] = shown.view.tileDivisor();
}

// The repaint once the view rests after a step: pictures scaled smoothly.
void restRepaint(benchmark::State& state, int zoomStep) {
    Shown shown;
    if (zoomStep != 0) shown.view.setZoomStep(zoomStep);
    runUntilIdle(shown.tiles);
    for (auto _ : state) {
        state.PauseTiming();
        shown.view.setOrigin(shown.view.origin() + QPointF(1 / shown.view.scale(), 0));
        QThread::msleep(200);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        shown.view.repaint();
    }
}

void BM_WorldPanStep_Whole(benchmark::State& s) { viewSteps(s, 0, false); }
void BM_WorldPanStep_WholeFiner(benchmark::State& s) { viewSteps(s, -101, false); }
void BM_WorldPanStep_Overview(benchmark::State& s) { viewSteps(s, WorldView::kOverviewStep, false); }
void BM_WorldPanStep_Finest(benchmark::State& s) { viewSteps(s, WorldView::kFinestStep, false); }
void BM_WorldRestRepaint_Whole(benchmark::State& s) { restRepaint(s, 0); }
void BM_WorldRestRepaint_Overview(benchmark::State& s) { restRepaint(s, WorldView::kOverviewStep + 1); }
void BM_WorldZoomStep_Whole(benchmark::State& s) { viewSteps(s, 0, true); }
void BM_WorldZoomStep_Overview(benchmark::State& s) { viewSteps(s, WorldView::kOverviewStep, true); }

// Another editor saves one segment: the look at the files, the segment drawn
// again (and its neighbours checked), shown.
void BM_WorldChangedSegment(benchmark::State& state) {
    Shown shown;
    runUntilIdle(shown.tiles);
    const std::string path = SegmentPath(worldFolder(), SegmentName("W", 25, 25));
    auto grid = std::make_unique<MapGrid>();
    if (!LoadSegment(*grid, 0, 0, path)) state.SkipWithError("no segment");
    const MapCell kept = grid->at(20, 30);
    int round = 0;
    int drawn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        grid->at(20, 30).middleTile = uint16_t(++round % 2 ? 3 : kept.middleTile);
        SaveSegment(*grid, 0, 0, path);
        const int before = shown.tiles.drawCount();
        state.ResumeTiming();
        shown.tiles.rescan();
        runUntilIdle(shown.tiles);
        shown.view.repaint();
        drawn = shown.tiles.drawCount() - before;
    }
    grid->at(20, 30) = kept;
    SaveSegment(*grid, 0, 0, path);
    state.counters["tiles_drawn"] = drawn;
}

// The heap the World view takes: the whole world drawn, then a look at the
// overview's scale in the middle and a pan of a few screens there.
void BM_WorldMemory(benchmark::State& state) {
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        {
            Shown shown;
            runUntilIdle(shown.tiles);
            shown.view.setZoomStep(WorldView::kOverviewStep);
            runUntilIdle(shown.tiles);
            for (int i = 0; i < 6; ++i) {
                shown.view.setOrigin(shown.view.origin() + QPointF(kViewW / 2 / shown.view.scale(), 0));
                runUntilIdle(shown.tiles);
            }
            shown.view.setZoomStep(WorldView::kFinestStep);
            runUntilIdle(shown.tiles);
            shown.view.repaint();
            state.counters["heap_MB"] = double(mallinfo2().uordblks - before) / (1 << 20);
            state.counters["picture_MB"] = double(shown.tiles.pictureBytes()) / (1 << 20);
        }
    }
}

} // namespace

BENCHMARK(BM_WorldFirstCompletePicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WorldPanStep_Whole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldPanStep_WholeFiner)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldPanStep_Overview)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldPanStep_Finest)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldRestRepaint_Whole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_WorldRestRepaint_Overview)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_WorldZoomStep_Whole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldZoomStep_Overview)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorldChangedSegment)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_WorldMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) { return mapedit::bench::RunOffscreenBenchmarks<QApplication>(argc, argv); }
