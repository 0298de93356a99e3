#pragma once
// A Qt GUI application object for drawing without a screen: pictures and
// fonts need one. Uses the offscreen platform unless another is asked for.

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace mapedit::cli {

class QtContext {
public:
    QtContext(int& argc, char** argv) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Qt's own notes (missing runtime folders, font fallbacks) are not
        // the job's output; only fatal messages go through.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
            if (type == QtFatalMsg || type == QtCriticalMsg)
                std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
        });
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }

private:
    std::unique_ptr<QGuiApplication> app_;
};

} // namespace mapedit::cli
