#include "app/recovery/crash_recovery.h"
#include "app/shell/command_line.h"
#include "app/shell/editor_app.h"
#include "app/shell/language.h"
#include "app/shell/library_folder.h"
#include "app/shell/main_window.h"
#include "app/shell/startup_actions.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QTimer>

namespace {

// MAPEDIT_SCREENSHOT=path: save a picture of the whole screen after
// MAPEDIT_SCREENSHOT_DELAY milliseconds (default 1500) and quit, for
// unattended checks of the look.
void ScheduleScreenshot(mapedit::MainWindow& window) {
    const QString path = qEnvironmentVariable("MAPEDIT_SCREENSHOT");
    if (path.isEmpty()) return;
    bool ok = false;
    int delay = qEnvironmentVariableIntValue("MAPEDIT_SCREENSHOT_DELAY", &ok);
    if (!ok) delay = 1500;
    QTimer::singleShot(delay, &window, [&window, path] {
        QScreen* screen = window.screen();
        const QPixmap shot = screen ? screen->grabWindow(0) : window.grab();
        shot.save(path);
        QApplication::quit();
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Map Editor");
    // Names the per-user folders: settings and recovery copies.
    QApplication::setOrganizationName("mapedit");
    // The Chinese and Korean texts need a CJK font behind the default one.
    QFont font = QApplication::font();
    QStringList families = font.families();
    families << "WenQuanYi Micro Hei";
    font.setFamilies(families);
    QApplication::setFont(font);

    QApplication::setApplicationVersion(MAPEDIT_VERSION);

    int exitCode = 0;
    const std::optional<mapedit::StartOptions> start = mapedit::ParseCommandLine(app, exitCode);
    if (!start) return exitCode;
    const QString mapFile = start->mapFile;

    // The user's settings file: recent files, where the windows were, the
    // library folder.
    QSettings userSettings(QSettings::IniFormat, QSettings::UserScope, "mapedit", "mapedit");
    // Before any window: every text is looked up as it is made.
    if (!start->language.isEmpty()) userSettings.setValue(mapedit::kLanguageKey, start->language);
    mapedit::InstallLanguage(mapedit::ChosenLanguage(start->language, &userSettings));
    mapedit::EditorApp::Options options;
    options.settingsFile = userSettings.fileName().toStdString();
    const QString libraries = mapedit::ChosenLibraryFolder(start->libraries, &userSettings);
    options.folder = libraries.toStdString();
    mapedit::EditorApp editor(options);
    // After the warnings of the missing libraries, which the start has shown.
    const QString hint = mapedit::MissingLibrariesHint(QString::fromStdString(editor.session().workDir()),
                                                       !libraries.isEmpty());
    if (!hint.isEmpty())
        QMessageBox::information(nullptr, QApplication::applicationName(), hint);
    mapedit::CrashRecovery recovery(editor.session(), mapedit::CrashRecovery::DefaultFolder());
    ScheduleScreenshot(editor.mainWindow());
    mapedit::MainWindow& window = editor.mainWindow();
    // A copy that cannot be written is said where the user looks while painting.
    recovery.showProblemsIn(window.statusBar());
    if (editor.restoreMainWindowState()) {
        window.show();
    } else {
        // Maximised and centred; the explicit geometry also serves desktops
        // without a window manager.
        if (QScreen* screen = QApplication::primaryScreen()) window.setGeometry(screen->availableGeometry());
        window.showMaximized();
    }
    // After the first showing, as the user would open it; the palettes come
    // back after the recovery offer.
    QTimer::singleShot(0, &window, [&editor, &recovery, mapFile] {
        mapedit::RunStartupActions(editor, &recovery, mapFile);
    });
    return app.exec();
}
