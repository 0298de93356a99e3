// A long painting session in the real window: 10,000 Area clicks at random
// places of the full 999 x 999 demo map, through the map view's mouse events
// on the offscreen platform, with the History attached as in the editor.
// Reports the mean time per click (press, edit, History, touch-up, release)
// and the resident memory every 1,000 clicks, against the History's budget.
//
// Run: bench_history_soak [--benchmark_counters_tabular=true]
//      MAPEDIT_SOAK_CLICKS=N changes the number of clicks.

#include "offscreen_main.h"
#include "demo_world.h"

#include "app/docks/history_dock.h"
#include "app/map_view/map_view.h"
#include "app/shell/editor_app.h"
#include "app/shell/main_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

using namespace mapedit;

namespace {

// Reads the second field of /proc/self/statm, the resident size in pages, and turns it into MiB
// with the system page size; if the file cannot be read, both fields stay 0 and the result is 0.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// Sends a press and then a release at the same viewport point, each delivered at once by
// sendEvent; the press lists the left button as held, the release lists no button, as after
// letting go.
void Click(QWidget* viewport, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

void BM_SoakAreaClicks(benchmark::State& state) {
    // MAPEDIT_SOAK_CLICKS, read with atoi, replaces the default of 10,000 clicks.
    const int clicks = std::getenv("MAPEDIT_SOAK_CLICKS") ? std::atoi(std::getenv("MAPEDIT_SOAK_CLICKS")) : 10000;
    for (auto _ : state) {
        state.PauseTiming();
        bench::World& w = bench::world(); // the filled map and the demo libraries
        // All the setup up to the first click runs with the timer paused, so only the clicks and
        // their scrolls reach the benchmark's own time.
        EditorApp editor(EditorApp::Options{bench::demoFolder(), false, {}});
        MainWindow& window = editor.mainWindow();
        EditorSession& session = editor.session();
        window.resize(1940, 1200);
        window.show();
        QApplication::processEvents();
        session.doc().width = session.doc().height = 999;
        // Copies the demo world's cells into the session's grid one column at a time, 999 columns
        // of kColumnBytes each.
        for (int x = 0; x < 999; ++x)
            std::memcpy(static_cast<void*>(session.doc().grid.column(x)), w.doc.grid.column(x), EditHistory::kColumnBytes);
        session.sizeMapView();
        session.restartHistory("Open");
        session.drawTargetItemClicked(DrawTarget::BigTile);
        session.setEditMode(EditMode::Area);
        session.tools().curTileSet = 3;
        MapView* view = window.mapView();
        QWidget* viewport = view->viewport();
        QApplication::processEvents();
        const EditHistory& history = window.historyDock()->history();
        // A fixed seed, so every run scrolls and clicks at the same places in the same order.
        std::mt19937 random(7);
        state.counters["startMB"] = ResidentMegabytes();
        double spent = 0;
        state.ResumeTiming();
        for (int i = 1; i <= clicks; ++i) {
            // Now and then the designer scrolls elsewhere, as over a working day.
            if (i % 50 == 1) {
                state.PauseTiming();
                // The modulus is the maximum plus one, so both ends of the scroll range can be
                // drawn; a maximum of 0 always gives 0.
                view->horizontalScrollBar()->setValue(int(random() % uint32_t(view->horizontalScrollBar()->maximum() + 1)));
                view->verticalScrollBar()->setValue(int(random() % uint32_t(view->verticalScrollBar()->maximum() + 1)));
                QApplication::processEvents();
                state.ResumeTiming();
            }
            const QPoint at(int(random() % uint32_t(viewport->width())), int(random() % uint32_t(viewport->height())));
            // Only the press and release are timed here, so meanClickMs leaves out the scrolls and
            // the event processing done between them.
            const auto start = std::chrono::steady_clock::now();
            Click(viewport, at);
            spent += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (i % 1000 == 0) {
                state.PauseTiming();
                // Pending events are handled before memory is read, so the figure includes the
                // work they cause; the counters are keyed MB@1000, MB@2000 and so on.
                QApplication::processEvents();
                state.counters["MB@" + std::to_string(i)] = ResidentMegabytes();
                // The History's size is its entries' bytes plus its mirror's bytes, as in the
                // historyMB counter.
                std::printf("clicks %6d  resident %7.1f MB  history %6.1f MB  entries %zu  mean click %.3f ms\n", i,
                            ResidentMegabytes(), double(history.bytesUsed() + history.mirrorBytes()) / (1 << 20),
                            history.entries().size(), spent / i);
                std::fflush(stdout);
                state.ResumeTiming();
            }
        }
        state.PauseTiming();
        state.counters["meanClickMs"] = spent / clicks;
        // The shift truncates the budget to whole MiB.
        state.counters["budgetMB"] = double(history.budget() >> 20);
        state.counters["historyMB"] = double(history.bytesUsed() + history.mirrorBytes()) / (1 << 20);
        // With no entries the average would divide by zero, so 0 is reported instead.
        state.counters["entryBytes"] = history.entries().empty() ? 0 : double(history.bytesUsed()) / double(history.entries().size());
        state.ResumeTiming();
    }
}
// One iteration only: the soak itself is the measurement, reported in seconds.
BENCHMARK(BM_SoakAreaClicks)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

// Runs on QApplication rather than the default, since the window and its docks are widgets.
int main(int argc, char** argv) { return mapedit::bench::RunOffscreenBenchmarks<QApplication>(argc, argv); }
