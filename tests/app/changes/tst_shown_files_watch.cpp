// The open map's file written by another program while the editor shows it:
// read again within a second when the map has no changes (one History row),
// told by the status bar and the bar over the map view when it has, with
// "Reload" and "Keep mine" doing what they say.

#include "app_fixture.h"

#include "app/changes/changed_on_disk_bar.h"
#include "app/changes/shown_files_watch.h"
#include "app/docks/history_dock.h"
#include "app/map_view/map_view.h"
#include "core/map/map_file.h"
#include "core/session/shown_files.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// Another editor saves the map with `light` in cell (2, 3).
void OtherSaves(const QString& path, int light) {
    MapGrid other;
    other.at(2, 3).light = uint8_t(light);
    QVERIFY(SaveMapFile(path.toStdString(), other, 20, 20));
}

int Light(AppFixture& f) { return f.session().doc().grid.at(2, 3).light; }

QString NewestRow(AppFixture& f) {
    const EditHistory& h = f.window().historyDock()->history();
    return QString::fromStdString(h.entries().empty() ? h.baseNote().tool : h.entries().back().note.tool);
}

} // namespace

class TestShownFilesWatch : public QObject {
    Q_OBJECT
private slots:
    void anUnchangedMapIsReadAgainWithinASecond();
    void aMapWithChangesIsToldAndWaitsForTheChoice();
};

void TestShownFilesWatch::anUnchangedMapIsReadAgainWithinASecond() {
    AppFixture f;
    f.show();
    const QString path = f.dir.path() + "/m.map";
    OtherSaves(path, 1);
    QVERIFY(f.window().openFile(path));
    QCOMPARE(Light(f), 1);
    ShownFilesWatch* watch = f.app->fileWatch();
    QVERIFY(watch);
    QTRY_VERIFY(watch->watched().contains(path));
    OtherSaves(path, 2);
    QTRY_COMPARE_WITH_TIMEOUT(Light(f), 2, 3000);
    QCOMPARE(NewestRow(f), QString(kReloadedNote));
    QVERIFY(!f.session().doc().modified);
    QVERIFY2(f.window().statusBar()->currentMessage().contains("m.map"),
             qPrintable(f.window().statusBar()->currentMessage()));
    QVERIFY(!watch->bar()->isVisible());
    f.session().undo();
    QCOMPARE(Light(f), 1);
    QVERIFY(f.session().doc().modified);
}

void TestShownFilesWatch::aMapWithChangesIsToldAndWaitsForTheChoice() {
    AppFixture f;
    f.show();
    const QString path = f.dir.path() + "/m.map";
    OtherSaves(path, 1);
    QVERIFY(f.window().openFile(path));
    MapGrid& grid = f.session().doc().grid;
    grid.saveUndo();
    grid.at(9, 9).light = 7;
    f.session().doc().modified = true;

    ShownFilesWatch* watch = f.app->fileWatch();
    ChangedOnDiskBar* bar = watch->bar();
    OtherSaves(path, 2);
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 3000);
    QVERIFY2(bar->label()->text().contains("m.map"), qPrintable(bar->label()->text()));
    QVERIFY(f.window().statusBar()->currentMessage().contains("m.map"));
    QCOMPARE(Light(f), 1);
    QCOMPARE(int(grid.at(9, 9).light), 7);
    // Over the top of the map, not over its scroll bars.
    const QRect viewport = f.window().mapView()->viewport()->geometry();
    QCOMPARE(bar->geometry().topLeft(), viewport.topLeft());
    QCOMPARE(bar->width(), viewport.width());

    bar->keepButton()->click();
    QVERIFY(!bar->isVisible());
    QTest::qWait(1500);
    QVERIFY2(!bar->isVisible(), "the same change is told once");
    QCOMPARE(int(grid.at(9, 9).light), 7);

    OtherSaves(path, 3);
    QTRY_VERIFY_WITH_TIMEOUT(bar->isVisible(), 3000);
    bar->reloadButton()->click();
    QVERIFY(!bar->isVisible());
    QCOMPARE(Light(f), 3);
    QCOMPARE(int(grid.at(9, 9).light), 0);
    QVERIFY(!f.session().doc().modified);
    QCOMPARE(NewestRow(f), QString(kReloadedNote));
    f.session().undo();
    QCOMPARE(int(grid.at(9, 9).light), 7);
    QVERIFY(f.session().doc().modified);
}

QTEST_MAIN(TestShownFilesWatch)
#include "tst_shown_files_watch.moc"
