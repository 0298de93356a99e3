#pragma once
// A whole editor on the offscreen platform, working in a fresh temporary
// folder (no libraries unless a test writes them), with message boxes logged
// instead of shown so that nothing waits for a person.

#include "app/shell/editor_app.h"
#include "app/shell/main_window.h"
#include "core/images/orb_writer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace mapedit::testing {

// A library of `count` plain 48 x 32 pictures, picture i in colour colourOf(i).
inline uint32_t ColourOf(int i) { return 0x000040u + uint32_t(i) * 0x010203u; }

inline void WriteLibrary(const QString& path, int count) {
    std::vector<OrbPicture> pictures;
    for (int i = 0; i < count; ++i) {
        OrbPicture p;
        p.width = 48;
        p.height = 32;
        p.pixels.assign(48 * 32, ColourOf(i));
        pictures.push_back(std::move(p));
    }
    QVERIFY(WriteOrbLibrary(path.toStdString(), pictures, OrbFormat::Palette8));
}

struct AppFixture {
    QTemporaryDir dir;
    std::unique_ptr<EditorApp> app;

    // `prepare` may write files into the folder before the editor starts.
    template <typename Prepare>
    explicit AppFixture(Prepare prepare) {
        prepare(dir.path());
        app = std::make_unique<EditorApp>(EditorApp::Options{dir.path().toStdString(), false, {}});
    }
    AppFixture() : AppFixture([](const QString&) {}) {}

    MainWindow& window() { return app->mainWindow(); }
    EditorSession& session() { return app->session(); }

    // Shown at a fixed size (the first showing runs the session's formShow).
    void show(int w = 900, int h = 700) {
        window().resize(w, h);
        window().show();
        QVERIFY(QTest::qWaitForWindowExposed(&window()));
        QApplication::processEvents();
    }
};

} // namespace mapedit::testing
