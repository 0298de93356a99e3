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
#include "app/shell/recent_files.h"
#include "core/map/map_file.h"

#include <QDragEnterEvent>
#include <QDropEvent>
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

QString WriteMap(const QString& path, int width) {
    MapGrid grid;
    grid.at(1, 1).light = 9;
    if (!SaveMapFile(path.toStdString(), grid, width, 20)) return {};
    return path;
}

// Drags `urls` onto the window and drops them where the map is; answers
// whether the window accepted the drag.
bool DragAndDrop(QWidget* window, const QList<QUrl>& urls) {
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint pos = window->rect().center();
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

// Answers the next save prompt with `button`.
void AnswerSavePrompt(QMessageBox::StandardButton button) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            timer->deleteLater();
            box->button(button)->click();
        }
    });
    timer->start(10);
}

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
    void windowsComeBackWhereTheyWere();
};

void TestMapFiles::droppedMapFileOpens() {
    AppFixture f;
    f.show();
    const QString path = WriteMap(f.dir.filePath("Dropped.MAP"), 30);
    QVERIFY(!path.isEmpty());
    QVERIFY(DragAndDrop(&f.window(), {QUrl::fromLocalFile(path)}));
    QTRY_COMPARE(QString::fromStdString(f.session().doc().fileName), path);
    QCOMPARE(f.session().doc().width, 30);
    QCOMPARE(f.session().doc().grid.at(1, 1).light, 9);
    QCOMPARE(f.window().recentFiles()->files(), QStringList({path}));
}

void TestMapFiles::dropsWithoutALocalMapFileAreRefused_data() {
    QTest::addColumn<QList<QUrl>>("urls");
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
    f.session().doc().modified = true;
    AnswerSavePrompt(QMessageBox::Cancel);
    QVERIFY(DragAndDrop(&f.window(), {QUrl::fromLocalFile(path)}));
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QTest::qWait(50);
    QVERIFY(f.session().doc().fileName.empty()); // cancelled: nothing opened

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
            opened.prepend(path);
        }
        QVERIFY(w.openFile(opened[5])); // again: moves to the top, listed once
        opened.move(5, 0);
        QCOMPARE(w.recentFiles()->files(), opened.mid(0, 8));
        QCOMPARE(w.recentFiles()->menu()->actions().size(), 8);
        QVERIFY(w.recentFiles()->menu()->actions()[0]->text().endsWith(opened[0]));
    }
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
    menu->actions()[1]->trigger(); // a.map
    QTRY_COMPARE(QString::fromStdString(f.session().doc().fileName), a);
    QCOMPARE(f.session().doc().width, 25);
    QCOMPARE(f.window().recentFiles()->files(), QStringList({a, b}));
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
        QApplication::processEvents();
        palettePos = tile->pos();
        QVERIFY(w.close());
    }
    RememberingApp r(dir.path(), settings);
    MainWindow& w = r.app.mainWindow();
    QVERIFY(r.app.restoreMainWindowState());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), QSize(800, 600));
    r.app.restorePaletteState();
    QVERIFY(w.historyDock()->isVisible());
    QVERIFY(w.overviewDock()->isVisible());
    QVERIFY(!w.cellInspectorDock()->isVisible());
    QVERIFY(r.app.windows().tilePalette->isVisible());
    QCOMPARE(r.app.windows().tilePalette->pos(), palettePos);
    QVERIFY(!r.app.windows().tileDetail->isVisible());

    QTemporaryDir fresh;
    RememberingApp none(fresh.path(), fresh.filePath("editor.ini"));
    QVERIFY(!none.app.restoreMainWindowState());
}

QTEST_MAIN(TestMapFiles)
#include "tst_map_files.moc"
