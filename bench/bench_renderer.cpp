// Map renderer figures on a 999 x 999 map built from the demo libraries:
// every slot a big tile, every other cell a small tile, every fourth cell an
// object. The libraries come from MAPEDIT_DEMO_DIR, or are generated into a
// temporary folder with the mapedit-demo-assets program of this build.

#include "core/images/library_set.h"
#include "core/map/map_document.h"
#include "core/session/view_settings.h"
#include "render/draw_zoom.h"
#include "render/map_export.h"
#include "render/map_renderer.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace mapedit;
namespace fs = std::filesystem;

namespace {

std::string demoFolder() {
    if (const char* env = std::getenv("MAPEDIT_DEMO_DIR")) return env;
    const fs::path dir = fs::temp_directory_path() / "mapedit_bench_demo";
    if (!fs::exists(dir / "Tiles.orb")) {
        const fs::path tool = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "mapedit-demo-assets";
        std::string command = "'";
        command.append(tool.string()).append("' '").append(dir.string()).append("'");
        if (std::system(command.c_str()) != 0) std::abort();
    }
    return dir.string();
}

struct World {
    LibrarySet libraries;
    MapDocument doc;
    ViewSettings view;
    World() {
        libraries.openAll(demoFolder());
        doc.width = doc.height = 999;
        const int sets = std::max(libraries.tiles().imageCount() / 50, 1);
        const int smallSets = std::max(libraries.smallTiles().imageCount() / 60, 1);
        for (int x = 0; x < 999; ++x)
            for (int y = 0; y < 999; ++y) {
                if (x % 2 == 0 && y % 2 == 0) doc.grid.setBackTile(x, y, ((x / 2 + y / 2) % sets) * 50 + (x * 7 + y * 3) % 24 + 1);
                if ((x + y) % 2 == 0) doc.grid.setMiddleTile(x, y, ((x / 8) % smallSets) * 60 + (x + y * 5) % 56 + 1);
                if (x % 2 == 0 && y % 2 == 1) {
                    const int lib = (x / 2 + y) % 8;
                    const int count = std::max(libraries.objects(lib).imageCount(), 1);
                    doc.grid.setObject(x, y, lib * kObjectMultiplier + (x * 13 + y) % count + 1);
                }
            }
    }
};

World& world() {
    static World w;
    return w;
}

void fullRepaint(benchmark::State& state, double zoom) {
    World& w = world();
    w.view.zoomRate = zoom;
    const QSize box = PaintBoxSize(w.doc.width, w.doc.height, zoom);
    QImage canvas(1920, 1080, QImage::Format_RGB32);
    MapRenderer renderer(w.doc, w.view, w.libraries);
    const int sx = std::max(box.width() / 2 - 960, 0), sy = std::max(box.height() / 2 - 540, 0);
    renderer.setGeometry({sx, sy, 1920, 1080, box.width(), box.height()});
    for (auto _ : state) {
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
    canvas.fill(Qt::white);
    MapRenderer renderer(w.doc, w.view, w.libraries);
    renderer.setGeometry({0, 0, 1920, 1080, box.width(), box.height()});
    QPainter p(&canvas);
    int i = 0;
    for (auto _ : state) {
        const int x = 2 * (i % 40), y = 2 * ((i / 40) % 30);
        renderer.redrawCells(p, x, y, 1, 1);
        ++i;
    }
}

void BM_ExportWholeMap(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) benchmark::DoNotOptimize(RenderMapPicture(w.doc, w.libraries));
}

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
BENCHMARK(BM_ExportWholeMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawZoom_Cached_040);
BENCHMARK(BM_DrawZoom_Cached_005);
BENCHMARK(BM_DrawZoomTransparent_Cached_040);
BENCHMARK(BM_DrawZoomTransparent_Cached_005);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
