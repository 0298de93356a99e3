// Moving the paste preview over the real map view: a 1920 x 1080 viewport
// on the full 999 x 999 demo map, the clipboard a square of SIDE x SIDE cells
// (a house, a quarter of a village, the whole map) following the mouse one
// cell per move in Paste mode. Each iteration is one mouse move through the
// viewport's events and the paint it causes (the offscreen platform paints
// into its backing store as a screen would), so it counts everything a move
// costs: the session's step, the cursor, the two rectangles repainted and
// the preview's pixels. A full repaint of the view is measured beside it.
//
// Run: bench_paste_preview [--benchmark_counters_tabular=true]

#include "offscreen_main.h"
#include "demo_world.h"

#include "app/map_view/map_view.h"
#include "app/shell/editor_app.h"
#include "app/shell/main_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

using namespace mapedit;

namespace {

constexpr int kViewWidth = 1920, kViewHeight = 1080;
constexpr double kZooms[] = {0.05, 0.4};

struct Setup {
    std::unique_ptr<EditorApp> editor;
    MapView* view = nullptr;

    explicit Setup(double zoom) {
        bench::World& w = bench::world();
        editor = std::make_unique<EditorApp>(EditorApp::Options{bench::demoFolder(), false, {}});
        MainWindow& window = editor->mainWindow();
        window.resize(kViewWidth + 200, kViewHeight + 200);
        window.show();
        QApplication::processEvents();
        view = window.mapView();
        // The viewport exactly 1920 x 1080, whatever the frame and bars take.
        for (int i = 0; i < 3; ++i) {
            const QSize v = view->viewport()->size();
            window.resize(window.width() + kViewWidth - v.width(), window.height() + kViewHeight - v.height());
            QApplication::processEvents();
        }
        EditorSession& session = editor->session();
        session.doc().width = session.doc().height = 999;
        for (int x = 0; x < 999; ++x)
            std::memcpy(static_cast<void*>(session.doc().grid.column(x)), w.doc.grid.column(x), EditHistory::kColumnBytes);
        session.view().zoomRate = zoom;
        session.sizeMapView();
        session.restartHistory("Open");
        view->repaintMap();
        QApplication::processEvents();
    }

    void move(QPoint pos) {
        QMouseEvent e(QEvent::MouseMove, QPointF(pos), view->viewport()->mapToGlobal(QPointF(pos)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &e);
        QApplication::processEvents(); // the paint the move asked for
    }
};

void BM_MovePastePreview(benchmark::State& state) {
    const double zoom = kZooms[state.range(0)];
    const int side = int(state.range(1));
    Setup s(zoom);
    EditorSession& session = s.editor->session();
    session.regions().setLayers(LayerSet::all());
    session.regions().select(0, 0, side, side);
    session.regions().copy();
    session.regionTool().startSelect();
    session.regionTool().startPaste();
    // The middle of the map on screen.
    s.view->horizontalScrollBar()->setValue(s.view->horizontalScrollBar()->maximum() / 2);
    s.view->verticalScrollBar()->setValue(s.view->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    const QSize v = s.view->viewport()->size();
    const int stepX = std::max(1, int(48 * zoom)), stepY = std::max(1, int(32 * zoom));
    QPoint pos(v.width() / 4, v.height() / 4);
    s.move(pos); // the preview's tiles are made on the first showing
    for (auto _ : state) {
        pos += QPoint(stepX, stepY / 2);
        if (pos.x() > v.width() * 3 / 4 || pos.y() > v.height() * 3 / 4) pos = QPoint(v.width() / 4, v.height() / 4);
        s.move(pos);
    }
    state.counters["viewW"] = v.width();
    state.counters["viewH"] = v.height();
    state.SetLabel("zoom " + std::to_string(zoom).substr(0, 4) + ", clipboard " + std::to_string(side) + "x" +
                   std::to_string(side));
}
BENCHMARK(BM_MovePastePreview)
    ->ArgsProduct({{0, 1}, {16, 200, 999}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The baseline: a full repaint of the same view, shown.
void BM_FullRepaintOfTheView(benchmark::State& state) {
    Setup s(kZooms[state.range(0)]);
    for (auto _ : state) {
        s.view->repaintMap();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FullRepaintOfTheView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) { return mapedit::bench::RunOffscreenBenchmarks<QApplication>(argc, argv); }
