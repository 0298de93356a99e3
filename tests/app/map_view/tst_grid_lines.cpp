// "Grid" in the Show menu: faint lines along the cells and stronger ones
// along the big tiles, over the map as shown but never in its pixels (so no
// export carries them), each kind only while its lines lie 4 pixels apart or
// more; the choice is remembered.

#include "app_fixture.h"

#include "app/map_view/grid_lines.h"
#include "app/map_view/map_view.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QString("-") : a->text());
    return texts;
}

int Grey(QRgb pixel) { return qGray(pixel); }

// The shown view (canvas and lines) along row `y`, at column x of the paint box.
QRgb ShownAt(MapView* view, int x, int y) {
    const QImage shown = view->viewport()->grab().toImage();
    return shown.pixel(x - view->scrollX(), y - view->scrollY());
}

int Edge(int cell, int size, double zoom) { return int((long double)cell * size * (long double)zoom); }

} // namespace

class TestGridLines : public QObject {
    Q_OBJECT
private slots:
    void gridFollowsTheSpecifiedShowItems();
    void linesAreOverTheMapNotInIt();
    void linesNeedFourPixels_data();
    void linesNeedFourPixels();
    void choiceIsRemembered();
};

void TestGridLines::gridFollowsTheSpecifiedShowItems() {
    AppFixture f;
    QMenu* show = f.window().findAction("Show(&V)")->menu();
    const QStringList items = MenuTexts(show);
    QCOMPARE(items.mid(0, 8), QStringList({"Backround Tile", "Middle Tile", "Objects", "Attrib Marks", "-",
                                           "Transparency", "-", "Grid"}));
    QAction* grid = f.window().findAction("Grid");
    QVERIFY(grid->isCheckable());
    QVERIFY(!grid->isChecked());
}

void TestGridLines::linesAreOverTheMapNotInIt() {
    AppFixture f; // no libraries: an empty white map
    f.show();
    MapView* view = f.window().mapView();
    const double zoom = f.session().view().zoomRate; // 0.4: cells 19.2 x 12.8 pixels
    const int cellLine = Edge(1, 48, zoom), bigLine = Edge(2, 48, zoom), midCell = Edge(3, 48, zoom) - 5;
    const int row = Edge(1, 32, zoom) + 5;
    QCOMPARE(Grey(ShownAt(view, cellLine, row)), 255);
    const QImage canvas = view->pictureWithoutCursor();

    f.window().findAction("Grid")->trigger();
    QVERIFY(view->gridShown());
    const int cell = Grey(ShownAt(view, cellLine, row)), big = Grey(ShownAt(view, bigLine, row));
    QVERIFY2(cell < 255, qPrintable(QString::number(cell)));
    QVERIFY2(big < cell, qPrintable(QString("%1 %2").arg(big).arg(cell))); // stronger
    QCOMPARE(Grey(ShownAt(view, midCell, row)), 255); // between lines: the map
    QCOMPARE(Grey(ShownAt(view, midCell, Edge(2, 32, zoom))), big); // a big tile's row line
    // The map's own pixels, which exports and the touch-up work on, carry no line.
    QCOMPARE(view->pictureWithoutCursor(), canvas);

    f.window().findAction("Grid")->trigger();
    QCOMPARE(Grey(ShownAt(view, cellLine, row)), 255);
}

void TestGridLines::linesNeedFourPixels_data() {
    QTest::addColumn<int>("zoomInClicks"); // from 0.4: 0.2, 0.15, 0.1, 0.05
    QTest::addColumn<bool>("cellLines");
    QTest::addColumn<bool>("bigTileLines");
    QTest::newRow("100:40") << 0 << true << true;
    QTest::newRow("100:15 (4.8 pixels a row)") << 2 << true << true;
    QTest::newRow("100:10 (3.2 a row, 6.4 a big tile)") << 3 << false << true;
    QTest::newRow("100:5 (3.2 a big tile)") << 4 << false << false;
}

void TestGridLines::linesNeedFourPixels() {
    QFETCH(int, zoomInClicks);
    QFETCH(bool, cellLines);
    QFETCH(bool, bigTileLines);
    AppFixture f;
    f.show();
    for (int i = 0; i < zoomInClicks; ++i) f.session().zoomIn();
    const double zoom = f.session().view().zoomRate;
    QCOMPARE(GridLinesAt(zoom, false), cellLines);
    QCOMPARE(GridLinesAt(zoom, true), bigTileLines);
    MapView* view = f.window().mapView();
    f.window().findAction("Grid")->trigger();
    const int row = Edge(5, 32, zoom) + 1;
    QCOMPARE(Grey(ShownAt(view, Edge(3, 48, zoom), row)) < 255, cellLines);
    QCOMPARE(Grey(ShownAt(view, Edge(4, 48, zoom), row)) < 255, bigTileLines);
}

void TestGridLines::choiceIsRemembered() {
    QTemporaryDir dir;
    const QString file = dir.filePath("editor.ini");
    {
        EditorApp app(EditorApp::Options{dir.path().toStdString(), false, file.toStdString()});
        QVERIFY(!app.mainWindow().findAction("Grid")->isChecked());
        app.mainWindow().findAction("Grid")->trigger();
    }
    EditorApp app(EditorApp::Options{dir.path().toStdString(), false, file.toStdString()});
    QVERIFY(app.mainWindow().findAction("Grid")->isChecked());
    QVERIFY(app.mainWindow().mapView()->gridShown());
}

QTEST_MAIN(TestGridLines)
#include "tst_grid_lines.moc"
