// Files in the real window: a .map file dropped on the window opens through
// the save prompt, the "Recent files" menu keeps the last eight between runs,
// and the windows come back where they were.

#include "app_fixture.h"

#include "app/docks/cell_inspector_dock.h"
#include "app/docks/history_dock.h"
#include "app/docks/overview_dock.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/palettes/tile_palette.h"
#include "app/shell/map_file_drop.h"
#include "app/shell/picture_export.h"
#include "app/shell/recent_files.h"
#include "app/shell/startup_actions.h"
#include "core/segments/project_file.h"
#include "core/map/map_file.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QUrl>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// Writes a map with light 9 at cell (1, 1), the given width and a height of 20. It returns an
// empty string when saving fails, which is why callers check for a non-empty result.
QString WriteMap(const QString& path, int width) {
    MapGrid grid;
    grid.at(1, 1).light = 9;
    if (!SaveMapFile(path.toStdString(), grid, width, 20)) return {};
    return path;
}

// Drags `urls` onto the window and drops them where the map is; answers
// whether the window accepted the drag.
bool DragAndDrop(QWidget* window, const QList<QUrl>& urls) {
    // Lives on the stack, which is enough because sendEvent delivers both events before it
    // returns.
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint pos = window->rect().center();
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // A drag refused at the enter stage is never followed by a drop, and the helper answers false.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

// Answers the next save prompt with `button`.
void AnswerSavePrompt(QMessageBox::StandardButton button) {
    // The prompt is modal and opens inside the action that triggers it, so a 10 ms timer polls
    // until the box appears. It must therefore be armed before that action. Once it finds the box
    // the timer deletes itself.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->deleteLater();
            box->button(button)->click();
        }
    });
    timer->start(10);
}

// Answers the next file dialog with `name` in the folder it shows, of the
// type `filter`.
void AnswerFileDialog(const QString& name, const QString& filter, QString* offered = nullptr) {
    // Works the same way as AnswerSavePrompt: it polls every 10 ms for a modal file dialog and
    // removes itself after the first one.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->deleteLater();
        // Records the name the dialog proposes before the test changes it.
        if (offered) *offered = dialog->selectedFiles().value(0);
        dialog->selectNameFilter(filter);
        // Emitted by hand so that slots connected to filterSelected run as they would after a
        // user's choice.
        emit dialog->filterSelected(filter);
        // As typed: selectFile() leaves a name field that has the focus alone.
        if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) edit->setText(name);
        // Accepts through the meta-object system, as the dialog's own button would.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    timer->start(10);
}

// Reads the first bytes of a file for a signature check, giving an empty array if the file cannot
// be opened.
QByteArray Head(const QString& path, int bytes) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

// An EditorApp tied to a given folder and settings file, so a second instance can read what an
// earlier one wrote.
struct RememberingApp {
    explicit RememberingApp(const QString& folder, const QString& settings)
        : app(EditorApp::Options{folder.toStdString(), false, settings.toStdString()}) {}
    EditorApp app;
};

} // namespace

class TestMapFiles : public QObject {
    Q_OBJECT
private slots:
    void droppedMapFileOpens();
    void dropsWithoutALocalMapFileAreRefused_data();
    void dropsWithoutALocalMapFileAreRefused();
    void dropGoesThroughTheSavePrompt();
    void recentFilesKeepTheLastEight();
    void recentFileOpensWhenChosen();
    void mapNamedOnTheCommandLineJoinsRecentFiles();
    void projectNamedOnTheCommandLineOpensInTheSegmentsWindow();
    void windowPlacesAreKeptWithoutComplaint();
    void windowsComeBackWhereTheyWere();
    void exportPictureAsksWhereAndWhichKind();
    void exportPictureOfALargeMapShowsProgressAndCanStop();
};

void TestMapFiles::droppedMapFileOpens() {
    AppFixture f;
    f.show();
    // The upper-case extension is still taken as a map.
    const QString path = WriteMap(f.dir.filePath("Dropped.MAP"), 30);
    QVERIFY(!path.isEmpty());
    QVERIFY(DragAndDrop(&f.window(), {QUrl::fromLocalFile(path)}));
    // Waits, in case the open happens after the drop event has returned.
    QTRY_COMPARE(QString::fromStdString(f.session().doc().fileName), path);
    QCOMPARE(f.session().doc().width, 30);
    QCOMPARE(f.session().doc().grid.at(1, 1).light, 9);
    // A dropped file joins Recent files as the only entry.
    QCOMPARE(f.window().recentFiles()->files(), QStringList({path}));
}

void TestMapFiles::dropsWithoutALocalMapFileAreRefused_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    // Rows cover a local file that is not a map, a map behind a remote URL, and a drop carrying no
    // URLs.
    QTest::newRow("text file") << QList<QUrl>{QUrl::fromLocalFile("/tmp/notes.txt")};
    QTest::newRow("remote map") << QList<QUrl>{QUrl("https://example.org/a.map")};
    QTest::newRow("no urls") << QList<QUrl>{};
}

void TestMapFiles::dropsWithoutALocalMapFileAreRefused() {
    QFETCH(QList<QUrl>, urls);
    AppFixture f;
    f.show();
    QVERIFY(!DragAndDrop(&f.window(), urls));
}

void TestMapFiles::dropGoesThroughTheSavePrompt() {
    AppFixture f;
    f.show();
    const QString path = WriteMap(f.dir.filePath("next.map"), 30);
    // A modified document makes the drop ask about saving first.
    f.session().doc().modified = true;
    AnswerSavePrompt(QMessageBox::Cancel);
    QVERIFY(DragAndDrop(&f.window(), {QUrl::fromLocalFile(path)}));
    // Waits until the prompt has closed, then a little longer, so a deferred open would have had
    // time to happen.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QTest::qWait(50);
    QVERIFY(f.session().doc().fileName.empty()); // cancelled: nothing opened

    // No means "don't save": the open goes ahead without saving.
    AnswerSavePrompt(QMessageBox::No);
    QVERIFY(DragAndDrop(&f.window(), {QUrl::fromLocalFile(path)}));
    QTRY_COMPARE(QString::fromStdString(f.session().doc().fileName), path);
    QVERIFY(f.session().doc().modified); // Open leaves MapModified alone
}

void TestMapFiles::recentFilesKeepTheLastEight() {
    QTemporaryDir dir;
    const QString settings = dir.filePath("editor.ini");
    QStringList opened;
    {
        RememberingApp r(dir.path(), settings);
        MainWindow& w = r.app.mainWindow();
        for (int i = 0; i < 10; ++i) {
            const QString path = WriteMap(dir.filePath(QString("m%1.map").arg(i)), 20);
            QVERIFY(w.openFile(path));
            // Prepending keeps the list newest first, so after ten opens it reads m9 down to m0.
            opened.prepend(path);
        }
        QVERIFY(w.openFile(opened[5])); // again: moves to the top, listed once
        // opened[5] is m4; reopening it gives m4, m9, m8, m7, m6, m5, m3, m2 as the first eight.
        opened.move(5, 0);
        QCOMPARE(w.recentFiles()->files(), opened.mid(0, 8));
        QCOMPARE(w.recentFiles()->menu()->actions().size(), 8);
        // The item text may carry a prefix, but it ends with the path.
        QVERIFY(w.recentFiles()->menu()->actions()[0]->text().endsWith(opened[0]));
    }
    // The first app was destroyed at the end of its scope; this one reads the same settings file.
    RememberingApp next(dir.path(), settings);
    QCOMPARE(next.app.mainWindow().recentFiles()->files(), opened.mid(0, 8));
}

void TestMapFiles::recentFileOpensWhenChosen() {
    AppFixture f;
    f.show();
    const QString a = WriteMap(f.dir.filePath("a.map"), 25);
    const QString b = WriteMap(f.dir.filePath("b.map"), 35);
    QVERIFY(f.window().openFile(a));
    QVERIFY(f.window().openFile(b));
    QMenu* menu = f.window().recentFiles()->menu();
    QCOMPARE(menu->actions().size(), 2);
    // After opening a then b the list is [b, a], so index 1 is a.
    menu->actions()[1]->trigger(); // a.map
    QTRY_COMPARE(QString::fromStdString(f.session().doc().fileName), a);
    QCOMPARE(f.session().doc().width, 25);
    // Choosing a moves it to the top: [a, b].
    QCOMPARE(f.window().recentFiles()->files(), QStringList({a, b}));
}

void TestMapFiles::mapNamedOnTheCommandLineJoinsRecentFiles() {
    AppFixture f;
    f.show();
    const QString path = WriteMap(f.dir.filePath("started.map"), 30);
    QVERIFY(!path.isEmpty());
    // The path is given as the name on the command line.
    RunStartupActions(*f.app, nullptr, path);
    QCOMPARE(QString::fromStdString(f.session().doc().fileName), path);
    QCOMPARE(f.window().recentFiles()->files(), QStringList({path}));
}

// A segment project is no map: named at start (or opened from the desktop),
// it opens in the Segments window as that window's Open would, and the map
// stays as it was.
void TestMapFiles::projectNamedOnTheCommandLineOpensInTheSegmentsWindow() {
    AppFixture f;
    f.show();
    const QString path = f.dir.filePath("world.mp");
    QVERIFY(WriteProjectFile(path.toStdString(), {"w", 4, 3}).ok);
    // Records the width so the test can show that the project left the map unchanged.
    const int width = f.session().doc().width;
    RunStartupActions(*f.app, nullptr, path);
    SegmentWindow* segments = f.app->windows().segmentWindow;
    QVERIFY(segments->isVisible());
    QCOMPARE(segments->identEdit()->text(), QString("w"));
    QCOMPARE(segments->colEdit()->text(), QString("4"));
    QCOMPARE(f.session().doc().width, width);
    QVERIFY(f.session().doc().fileName.empty());
    QVERIFY(f.window().recentFiles()->files().isEmpty());
}

// Every tool bar and dock has the name its place is kept by; Qt warns of
// each one without (once per exit).
QStringList gWarnings;
void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Keeps warning-level messages only; every other type is dropped.
    if (type == QtWarningMsg) gWarnings << text;
}

void TestMapFiles::windowPlacesAreKeptWithoutComplaint() {
    QTemporaryDir dir;
    RememberingApp r(dir.path(), dir.filePath("editor.ini"));
    MainWindow& w = r.app.mainWindow();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    gWarnings.clear();
    // The handler is installed only around close(), where window places are saved, and removed
    // before any check runs.
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
    const bool closed = w.close();
    qInstallMessageHandler(previous);
    QVERIFY(closed);
    // Compares the joined text with an empty string so that a failure prints the warnings it
    // caught.
    QCOMPARE(gWarnings.filter("objectName").join("\n"), QString());
}

void TestMapFiles::windowsComeBackWhereTheyWere() {
    QTemporaryDir dir;
    const QString settings = dir.filePath("editor.ini");
    QPoint palettePos;
    {
        RememberingApp r(dir.path(), settings);
        MainWindow& w = r.app.mainWindow();
        w.resize(800, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.historyDock()->show();
        w.findAction("Overview")->trigger();
        TilePalette* tile = r.app.windows().tilePalette;
        tile->show();
        tile->move(123, 145);
        // Lets the move take effect before the position is read.
        QApplication::processEvents();
        palettePos = tile->pos();
        // Closing saves the window state into the settings file.
        QVERIFY(w.close());
    }
    RememberingApp r(dir.path(), settings);
    MainWindow& w = r.app.mainWindow();
    // true here because a saved state exists; the fresh settings file at the end gives false.
    QVERIFY(r.app.restoreMainWindowState());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(800, 600));
    // Palettes are restored after the main window is shown.
    r.app.restorePaletteState();
    QVERIFY(w.historyDock()->isVisible());
    QVERIFY(w.overviewDock()->isVisible());
    // The cell inspector was never shown, so it stays hidden.
    QVERIFY(!w.cellInspectorDock()->isVisible());
    QVERIFY(r.app.windows().tilePalette->isVisible());
    QCOMPARE(r.app.windows().tilePalette->pos(), palettePos);
    QVERIFY(!r.app.windows().tileDetail->isVisible());

    QTemporaryDir fresh;
    RememberingApp none(fresh.path(), fresh.filePath("editor.ini"));
    QVERIFY(!none.app.restoreMainWindowState());
}

void TestMapFiles::exportPictureAsksWhereAndWhichKind() {
    AppFixture f;
    f.show();
    QMenu* file = f.window().findAction("File(&F)")->menu();
    // After the specified items, before "Resolve Conflicts…".
    QAction* exportItem = file->actions().at(file->actions().size() - 2);
    QCOMPARE(exportItem->text(), QString("Export Picture…"));
    const QString map = WriteMap(f.dir.filePath("meadow.map"), 30);
    // Clears the flag so openFile meets no save prompt.
    f.session().doc().modified = false;
    QVERIFY(f.window().openFile(map));

    QString offered;
    // Armed before the trigger because the dialog runs modally inside it.
    AnswerFileDialog("overview", PictureExport::kPngFilter, &offered);
    exportItem->trigger();
    QCOMPARE(offered, f.dir.filePath("meadow.png")); // beside the map, named after it
    // The file begins with the standard PNG signature.
    QCOMPARE(Head(f.dir.filePath("overview.png"), 8), QByteArray("\x89PNG\r\n\x1a\n"));
    AnswerFileDialog("flat", PictureExport::kBmpFilter);
    exportItem->trigger();
    QCOMPARE(Head(f.dir.filePath("flat.bmp"), 2), QByteArray("BM"));
    // 30 by 20 cells at 6 by 4 pixels each gives 180 by 80.
    QCOMPARE(QImage(f.dir.filePath("flat.bmp")).size(), QSize(30 * 6, 20 * 4));
    QVERIFY(!QFile::exists(f.dir.filePath("map.bmp"))); // "Save To BMP" is another command

    // A folder in the way: the reason in an error box.
    QVERIFY(QDir(f.dir.path()).mkdir("taken.png"));
    const size_t before = f.app->host().shownMessages().size();
    // Writing to a path that is a folder fails and adds exactly one message.
    PictureExport(f.session(), f.app->host(), &f.window()).write(f.dir.filePath("taken.png"));
    QCOMPARE(f.app->host().shownMessages().size(), before + 1);
}

void TestMapFiles::exportPictureOfALargeMapShowsProgressAndCanStop() {
    AppFixture f;
    f.show();
    f.session().doc().width = 500; // 250,000 cells
    f.session().doc().height = 500;
    PictureExport exporter(f.session(), f.app->host(), &f.window());
    const QString path = f.dir.filePath("large.png");
    // Stopped at the first band: nothing written, nothing reported.
    const size_t before = f.app->host().shownMessages().size();
    bool seen = false;
    // Runs once the export's progress dialog processes events, and cancels it there.
    QTimer::singleShot(0, [&] {
        if (auto* progress = f.window().findChild<QProgressDialog*>()) {
            seen = progress->isVisible();
            progress->cancel();
        }
    });
    // A cancelled write returns false.
    QVERIFY(!exporter.write(path));
    QVERIFY(seen);
    QVERIFY(!QFile::exists(path));
    QCOMPARE(f.app->host().shownMessages().size(), before);
    // Left to run, it writes the whole picture and the dialog goes.
    QVERIFY(exporter.write(path));
    // 500 cells times 6 by 4 pixels gives 3000 by 2000.
    QCOMPARE(QImage(path).size(), QSize(3000, 2000));
    QVERIFY(!f.window().findChild<QProgressDialog*>());
    // A small map gets no dialog.
    f.session().doc().width = f.session().doc().height = 100;
    seen = false;
    QTimer::singleShot(0, [&] { seen = f.window().findChild<QProgressDialog*>() != nullptr; });
    QVERIFY(exporter.write(f.dir.filePath("small.png")));
    // Lets the queued single-shot check run after the write has finished.
    QApplication::processEvents();
    QVERIFY(!seen);
}

QTEST_MAIN(TestMapFiles)
#include "tst_map_files.moc"
