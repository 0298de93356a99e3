#include "app/editor_app.h"
#include "app/main_window.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QTimer>

namespace {

// MAPEDIT_SCREENSHOT=path: save a picture of the main window shortly after
// start and quit (for unattended checks of the look).
void ScheduleScreenshot(mapedit::MainWindow& window) {
    const QString path = qEnvironmentVariable("MAPEDIT_SCREENSHOT");
    if (path.isEmpty()) return;
    QTimer::singleShot(1500, &window, [&window, path] {
        window.grab().save(path);
        QApplication::quit();
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Map Editor");
    // The Chinese and Korean texts need a CJK font behind the default one.
    QFont font = QApplication::font();
    QStringList families = font.families();
    families << "WenQuanYi Micro Hei";
    font.setFamilies(families);
    QApplication::setFont(font);

    mapedit::EditorApp editor({});
    ScheduleScreenshot(editor.mainWindow());
    editor.mainWindow().showMaximized();
    return app.exec();
}
