// Getting around and seeing what one paints with: panning by hand, Go to
// Cell, Find Next, the layers the view can hide, the palettes' number
// fields and the strip of recent picks, all driven by real events.

#include "app_fixture.h"

#include "app/dialogs/go_to_cell_dialog.h"
#include "app/docks/cell_inspector_dock.h"
#include "app/map_view/map_canvas.h"
#include "app/map_view/map_view.h"
#include "app/palettes/palette_finder.h"
#include "app/palettes/recent_picks_bar.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/palettes/tile_palette.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// sendEvent delivers the event at once, bypassing the event queue, so each state change is visible
// on the next line. The global position is derived from the target widget.
void Mouse(QWidget* target, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Press and release are sent separately, so a test can hold Space down across a whole drag.
void Key(QWidget* target, QEvent::Type type, int key) {
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A drag from `from` by `by` with `button`; returns how far the view scrolled.
QPoint Drag(MapView* view, QPoint from, QPoint by, Qt::MouseButton button) {
    // The drag is a press, a move halfway, a move to the end, then a release, and the function
    // returns the change in scroll. When panning, a drag by (-120, -80) scrolls by (120, 80),
    // because the map follows the hand.
    const QPoint before(view->scrollX(), view->scrollY());
    QWidget* port = view->viewport();
    Mouse(port, QEvent::MouseButtonPress, from, button, button);
    Mouse(port, QEvent::MouseMove, from + by / 2, Qt::NoButton, button);
    Mouse(port, QEvent::MouseMove, from + by, Qt::NoButton, button);
    Mouse(port, QEvent::MouseButtonRelease, from + by, button, Qt::NoButton);
    return QPoint(view->scrollX(), view->scrollY()) - before;
}

// Tiles.orb holds 200 pictures, numbered 0 to 199. This is why the detail palette's finder rejects
// 200 below.
void Libraries(const QString& dir) {
    WriteLibrary(dir + "/Tiles.orb", 200);
    WriteLibrary(dir + "/SmTiles.Orb", 240);
    WriteLibrary(dir + "/Objects.orb", 10);
}

// A 200 x 200 map scrolled away from its corner.
void LargeMap(AppFixture& f) {
    EditorSession& s = f.session();
    s.doc().width = s.doc().height = 200;
    // The scroll ranges are recomputed for the 200 x 200 map before the bars are set. Otherwise
    // setValue would clamp 600 and 500 to the old, smaller range.
    s.sizeMapView();
    f.window().mapView()->repaintMap();
    f.window().mapView()->horizontalScrollBar()->setValue(600);
    f.window().mapView()->verticalScrollBar()->setValue(500);
}

bool CellsEqual(const MapGrid& a, const std::vector<MapCell>& b) {
    // Compares the whole grid byte for byte over kGridBytes, so a change to any field of any cell
    // counts.
    return std::memcmp(a.cells(), b.data(), kGridBytes) == 0;
}

} // namespace

class TestGettingAround : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Clears stored settings before each test function, so nothing saved by an earlier test
    // changes the next one.
    void init() { QSettings(QStringLiteral("mapedit"), QStringLiteral("mapedit")).clear(); }

    void middleDragPansWhereTheMiddleButtonIsFree_data();
    void middleDragPansWhereTheMiddleButtonIsFree();
    void spaceDragPansAndPaintsNothing();
    void goToCellCentresAndPinsTheCell();
    void findNextStepsThroughTheMatches();
    void hiddenLayersAreSaidAndNotDrawn();
    void paletteNumberFieldsChooseAsAClick();
    void recentPicksComeBackFromTheStrip();
};

void TestGettingAround::middleDragPansWhereTheMiddleButtonIsFree_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("pans");
    QTest::newRow("Block") << int(EditMode::Block) << true;
    QTest::newRow("Area") << int(EditMode::Area) << true;
    // Erase, Attrib and Limit use the middle button themselves, so their middle drag must leave
    // the scroll at zero.
    QTest::newRow("Erase erases with every button") << int(EditMode::Erase) << false;
    QTest::newRow("Attrib marks with the middle one") << int(EditMode::Attrib) << false;
    QTest::newRow("Limit fills with any button") << int(EditMode::Limit) << false;
}

void TestGettingAround::middleDragPansWhereTheMiddleButtonIsFree() {
    QFETCH(int, mode);
    QFETCH(bool, pans);
    AppFixture f;
    f.show();
    LargeMap(f);
    f.session().setEditMode(EditMode(mode));
    MapView* view = f.window().mapView();
    const QPoint moved = Drag(view, QPoint(300, 300), QPoint(-120, -80), Qt::MiddleButton);
    QCOMPARE(moved, pans ? QPoint(120, 80) : QPoint());
}

void TestGettingAround::spaceDragPansAndPaintsNothing() {
    AppFixture f(Libraries);
    f.show();
    LargeMap(f);
    f.session().setEditMode(EditMode::Block);
    // A big tile is chosen so that a left drag would paint if it were not panning. The unchanged
    // grid then shows that it panned.
    f.session().drawTargetItemClicked(DrawTarget::BigTile);
    f.session().tileDetailClick(3, 1);
    MapView* view = f.window().mapView();
    const std::vector<MapCell> before(f.session().doc().grid.cells(), f.session().doc().grid.cells() + kGridCells);
    Key(view, QEvent::KeyPress, Qt::Key_Space);
    QCOMPARE(view->viewport()->cursor().shape(), Qt::OpenHandCursor);
    // With Space held, the left drag pans: a hand move of (50, 40) scrolls by (-50, -40).
    QCOMPARE(Drag(view, QPoint(300, 300), QPoint(50, 40), Qt::LeftButton), QPoint(-50, -40));
    Key(view, QEvent::KeyRelease, Qt::Key_Space);
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(CellsEqual(f.session().doc().grid, before));
    QVERIFY(!f.session().doc().modified);
    // Without Space the same drag is a Block click again.
    Drag(view, QPoint(300, 300), QPoint(0, 0), Qt::LeftButton);
    QVERIFY(f.session().doc().modified);
}

void TestGettingAround::goToCellCentresAndPinsTheCell() {
    AppFixture f;
    f.window().cellInspectorDock()->toggleViewAction()->trigger();
    f.show();
    LargeMap(f);
    EditorSession& s = f.session();
    // A segment window: the cell is named in the whole segmented map.
    s.doc().segmentEditing = true;
    s.segmentOriginX = 400;
    s.segmentOriginY = 80;
    QAction* item = f.window().findAction("Go to Cell…");
    QVERIFY(item);
    QCOMPARE(item->shortcut(), QKeySequence("Ctrl+G"));
    // The single shot runs inside the modal dialog's event loop, after trigger has opened it and
    // while trigger has not yet returned.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<GoToCellDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->xBox()->minimum(), 400);
        QCOMPARE(dialog->xBox()->maximum(), 599);
        dialog->xBox()->setValue(450);
        dialog->yBox()->setValue(1000); // clamped to the last row, 279
        dialog->accept();
    });
    item->trigger();
    MapView* view = f.window().mapView();
    QCOMPARE(view->shownCell(), std::optional<QPoint>(QPoint(50, 199)));
    QCOMPARE(f.window().cellInspectorDock()->inspectedCell(), (std::optional<std::pair<int, int>>{{50, 199}}));
    QVERIFY(f.window().cellInspectorDock()->pinned());
    // The cell's middle is in the middle of the view, as far as the map reaches.
    const double zoom = s.view().zoomRate;
    // Centring puts the cell's middle, 50.5 cells × 48 px × zoom, at half the viewport width. Row
    // 199 is the last row, so the vertical bar can only reach its maximum.
    QCOMPARE(view->scrollX(), qRound(50.5 * 48 * zoom - view->viewport()->width() / 2.0));
    QCOMPARE(view->scrollY(), view->verticalScrollBar()->maximum());
    // A press on the map takes the frame away.
    Mouse(view->viewport(), QEvent::MouseButtonPress, QPointF(10, 10), Qt::RightButton, Qt::RightButton);
    QVERIFY(!view->shownCell());
}

void TestGettingAround::findNextStepsThroughTheMatches() {
    AppFixture f;
    f.show();
    LargeMap(f);
    MapGrid& grid = f.session().doc().grid;
    // Three cells hold light 9. The 4 at (60, 60) differs from the pinned cell's value, so Find
    // Next never stops there.
    for (const QPoint p : {QPoint(5, 3), QPoint(150, 3), QPoint(7, 120)}) grid.at(p.x(), p.y()).light = 9;
    grid.at(60, 60).light = 4;
    f.session().regions().setLayers(LayerSet::of(RegionLayer::Lights));
    CellInspectorDock* dock = f.window().cellInspectorDock();
    dock->pinCell(5, 3);
    QAction* item = f.window().findAction("Find Next");
    QCOMPARE(item->shortcut(), QKeySequence("F3"));
    MapView* view = f.window().mapView();
    // Starting from the pinned (5, 3), the search goes on along row 3 to (150, 3), then to row
    // 120, then wraps back to (5, 3).
    const QPoint want[] = {{150, 3}, {7, 120}, {5, 3}, {150, 3}};
    for (const QPoint& p : want) {
        item->trigger();
        QCOMPARE(view->shownCell(), std::optional<QPoint>(p));
        QCOMPARE(dock->inspectedCell(), (std::optional<std::pair<int, int>>{{p.x(), p.y()}}));
    }
    QVERIFY2(dock->isVisible(), "the dock shows what is being found");
    QVERIFY(!f.session().doc().modified);
}

void TestGettingAround::hiddenLayersAreSaidAndNotDrawn() {
    AppFixture f(Libraries);
    f.show();
    MapGrid& grid = f.session().doc().grid;
    grid.at(2, 2).light = 3;
    // At zoom 1.0 a cell is 48 x 32 pixels, which places cell (2, 2) at (96, 64) in the picture.
    f.session().view().zoomRate = 1.0;
    f.session().sizeMapView();
    MapView* view = f.window().mapView();
    view->repaintMap();
    QLabel* status = f.window().toolStatus();
    QVERIFY(!status->text().contains("hidden"));
    const QImage shown = view->pictureWithoutCursor();
    QAction* lights = f.window().findAction("Lights");
    QVERIFY(lights && lights->isChecked());
    lights->trigger();
    QVERIFY(!lights->isChecked());
    QVERIFY(status->text().endsWith("hidden: Lights"));
    view->repaintMap();
    const QImage hidden = view->pictureWithoutCursor();
    QVERIFY(hidden != shown);
    // Only the light's cell differs.
    const QRect cell(2 * 48, 2 * 32, 48, 32);
    // Sampling every third pixel is enough to show that no pixel outside the light's cell changed.
    for (int y = 0; y < shown.height(); y += 3)
        for (int x = 0; x < shown.width(); x += 3)
            if (!cell.contains(x, y)) QCOMPARE(hidden.pixel(x, y), shown.pixel(x, y));
    f.window().layerAction(Layer::Objects)->trigger();
    // Lights was hidden first, yet Objects is named first, so the status follows a fixed layer
    // order rather than the order of hiding.
    QVERIFY(status->text().endsWith("hidden: Objects, Lights"));
    lights->trigger();
    f.window().layerAction(Layer::Objects)->trigger();
    QVERIFY(!status->text().contains("hidden"));
    view->repaintMap();
    QCOMPARE(view->pictureWithoutCursor(), shown);
}

void TestGettingAround::paletteNumberFieldsChooseAsAClick() {
    AppFixture f(Libraries);
    f.show();
    const AppWindows& w = f.app->windows();
    w.tileDetail->show();
    // Typing a number and calling find() selects as a click would. That includes switching the
    // draw target to BigTile, while an out-of-range number returns false and changes nothing.
    auto* detail = w.tileDetail->findChild<PaletteFinder*>();
    QVERIFY(detail);
    detail->setText("137");
    QVERIFY(detail->find());
    QCOMPARE(f.session().selectedTile(), 137);
    QCOMPARE(f.session().tools().drawTarget, DrawTarget::BigTile);
    detail->setText("200");
    QVERIFY2(!detail->find(), "the library holds pictures 0 to 199");
    QCOMPARE(f.session().selectedTile(), 137);
    w.tilePalette->show();
    auto* sets = w.tilePalette->findChild<PaletteFinder*>();
    sets->setText("2");
    QVERIFY(sets->find());
    QCOMPARE(f.session().tools().curTileSet, 2);
    // Sets are numbered below tileSetCount, so the count itself is one past the last set and is
    // refused.
    sets->setText(QString::number(f.session().palettes().tileSetCount));
    QVERIFY(!sets->find());
}

void TestGettingAround::recentPicksComeBackFromTheStrip() {
    AppFixture f(Libraries);
    f.show();
    EditorSession& s = f.session();
    MapView* view = f.window().mapView();
    RecentPicksBar* strip = f.window().recentPicksBar();
    QVERIFY(strip && strip->actions().isEmpty());
    s.setEditMode(EditMode::Block);
    s.drawTargetItemClicked(DrawTarget::BigTile);
    s.tileDetailClick(21, 2); // picture 107
    // A press and release on the map paints with the current pick, which records it on the strip.
    Mouse(view->viewport(), QEvent::MouseButtonPress, QPointF(20, 20), Qt::LeftButton, Qt::LeftButton);
    Mouse(view->viewport(), QEvent::MouseButtonRelease, QPointF(20, 20), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(strip->actions().size(), 1);
    QCOMPARE(strip->actions().front()->text(), QString("Big tile: set 2, picture 107"));
    s.smallPalClick(3);
    s.setEditMode(EditMode::Area);
    Mouse(view->viewport(), QEvent::MouseButtonPress, QPointF(120, 120), Qt::LeftButton, Qt::LeftButton);
    Mouse(view->viewport(), QEvent::MouseButtonRelease, QPointF(120, 120), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(strip->actions().size(), 2);
    // The newest pick goes to the front, so the older big-tile pick is now last.
    QCOMPARE(strip->actions().front()->text(), QString("Small tile: set 3"));
    // The older pick, taken back from the strip, paints the same.
    s.setEditMode(EditMode::Block);
    // Triggering the older pick restores both its draw target and its picture, and the tool status
    // names the picture.
    strip->actions().back()->trigger();
    QCOMPARE(s.tools().drawTarget, DrawTarget::BigTile);
    QCOMPARE(s.selectedTile(), 107);
    QVERIFY(f.window().toolStatus()->text().contains("picture 107"));
}

QTEST_MAIN(TestGettingAround)
#include "tst_getting_around.moc"
