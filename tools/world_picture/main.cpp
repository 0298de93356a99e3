// mapedit-world-picture DIR PROJECT.mp OUT.png [W H] [--window COL ROW]
//                       [--held COL ROW TEXT]...
// Starts the editor without a screen in DIR (its libraries), opens the
// segment project, optionally loads the segment window whose top-left
// segment is (COL, ROW) and marks segments as held, shows the World window
// W x H pixels large (default 900 x 600), waits until every segment is
// drawn and writes the window as a picture: the manual's picture of it.

#include "app/segments/segment_window.h"
#include "app/shell/editor_app.h"
#include "app/world/world_tiles.h"
#include "app/world/world_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace mapedit;

namespace {

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s DIR PROJECT.mp OUT.png [W H] [--window COL ROW] [--held COL ROW TEXT]...\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Window places go to a folder of this run, not the user's settings.
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) return usage(argv[0]);
    int width = 900, height = 600, windowCol = -1, windowRow = -1;
    std::vector<HeldSegment> held;
    int i = 4;
    if (i + 1 < args.size() && !args[i].startsWith("--")) {
        width = args[i].toInt(), height = args[i + 1].toInt();
        i += 2;
    }
    for (; i < args.size(); ++i) {
        if (args[i] == "--window" && i + 2 < args.size()) {
            windowCol = args[i + 1].toInt(), windowRow = args[i + 2].toInt();
            i += 2;
        } else if (args[i] == "--held" && i + 3 < args.size()) {
            held.push_back({args[i + 1].toInt(), args[i + 2].toInt(), args[i + 3]});
            i += 3;
        } else {
            return usage(argv[0]);
        }
    }
    if (width < 200 || height < 150) return usage(argv[0]);

    EditorApp editor(EditorApp::Options{args[1].toStdString(), false, {}});
    SegmentWindow& segments = *editor.windows().segmentWindow;
    segments.openProject(args[2]);
    if (editor.session().segments().projectDir.empty()) {
        std::fprintf(stderr, "%s: the project could not be opened\n", argv[2]);
        return 1;
    }
    if (windowCol >= 0) segments.moveWindowTo(windowCol, windowRow);
    segments.hide();
    WorldWindow& world = *segments.worldWindow();
    world.setHeldSegmentsSource([held] { return held; });
    world.resize(width, height);
    segments.showWorld();
    QElapsedTimer waited;
    waited.start();
    // Drawn, and the line below and the view shown as they are then (both
    // follow the drawing a few times a second).
    while ((!world.tiles().idle() || world.progressLine()->isVisible()) && waited.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (QElapsedTimer settle; !settle.isValid() || settle.elapsed() < 300;) {
        if (!settle.isValid()) settle.start();
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!world.grab().save(args[3])) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}
