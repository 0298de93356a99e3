#include "app/recovery/crash_recovery.h"
#include "app/shell/command_line.h"
#include "app/shell/editor_app.h"
#include "app/shell/language.h"
#include "app/shell/library_folder.h"
#include "app/shell/main_window.h"
#include "app/shell/startup_actions.h"
#include "app/widgets/user_settings.h"

#include <QApplication>
#include <QDir>
#include <QFont>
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
    int exitCode = 0;
    std::optional<mapedit::StartOptions> start;
    {
        // --help, --version and wrong usage are answered before anything
        // needs a window system, so they work from a terminal with no display.
        QCoreApplication probe(argc, argv);
        QCoreApplication::setApplicationVersion(MAPEDIT_VERSION);
        start = mapedit::ParseCommandLine(mapedit::WithoutQtOptions(probe.arguments()), exitCode);
    }
    if (!start) return exitCode;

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
    const QString mapFile = start->mapFile;

    // The user's settings file: recent files, where the windows were, the
    // library folder.
    QSettings userSettings = mapedit::UserSettings();
    // Before any window: every text is looked up as it is made.
    if (!start->language.isEmpty()) userSettings.setValue(mapedit::kLanguageKey, start->language);
    mapedit::InstallLanguage(mapedit::ChosenLanguage(start->language, &userSettings));
    mapedit::EditorApp::Options options;
    options.settingsFile = userSettings.fileName().toStdString();
    QString libraries = mapedit::ChosenLibraryFolder(start->libraries, &userSettings);
    // A first start from a desktop menu (home folder, nothing chosen): the
    // folder is offered before the libraries are read, so their warnings
    // name only what is still missing.
    if (mapedit::NeedsLibraryFolderOffer(libraries, QDir::currentPath()))
        libraries = mapedit::OfferLibraryFolder(nullptr, &userSettings, QDir::currentPath());
    options.folder = libraries.toStdString();
    mapedit::EditorApp editor(options);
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
