#include "offscreen_app.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace mapedit::fuzz {

void EnsureOffscreenApp() {
    if (QGuiApplication::instance()) return;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's notes (missing runtime folders, font fallbacks) would flood the log.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type == QtFatalMsg) std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
    });
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends; libFuzzer never returns to main.
    new QGuiApplication(argc, argv);
}

} // namespace mapedit::fuzz
