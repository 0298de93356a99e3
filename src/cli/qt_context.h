#pragma once
// A Qt GUI application object for drawing without a screen: pictures and
// fonts need one. Uses the offscreen platform unless another is asked for.

#include <QGuiApplication>

#include <cstdlib>
#include <memory>

namespace mapedit::cli {

class QtContext {
public:
    QtContext(int& argc, char** argv) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }

private:
    std::unique_ptr<QGuiApplication> app_;
};

} // namespace mapedit::cli
