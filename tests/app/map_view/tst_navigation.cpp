// Finding one's way on the map: the wheel (scrolling, Ctrl zooming about the
// mouse), scrolling that keeps the canvas exact, the overview dock and the
// cell inspector dock, all driven by real events.

#include "app_fixture.h"

#include "app/docks/cell_inspector_dock.h"
#include "app/docks/history_dock.h"
#include "app/docks/overview_dock.h"
#include "app/map_view/map_canvas.h"
#include "app/map_view/map_view.h"
#include "render/map_renderer.h"
#include "render/overview_image.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QWheelEvent>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

void Wheel(MapView* view, QPoint pos, QPoint angle, QPoint pixels = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = view->viewport();
    QWheelEvent event(QPointF(pos), target->mapToGlobal(QPointF(pos)), pixels, angle, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

void Mouse(QWidget* target, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, buttons, mods);
    QApplication::sendEvent(target, &event);
}

// Libraries with pictures of several sizes, objects taller than the window's
// margin around the view.
void WriteLibraries(const QString& dir) {
    auto picture = [](int w, int h, uint32_t colour) {
        OrbPicture p{w, h, 0, 0, std::vector<uint32_t>(size_t(w * h), colour)};
        for (int i = 0; i < w * h; i += 7) p.pixels[size_t(i)] = 0;
        return p;
    };
    std::vector<OrbPicture> tiles, small, objects;
    for (int i = 0; i < 100; ++i) tiles.push_back(picture(96, 64, 0x402000u + uint32_t(i) * 0x010203u));
    for (int i = 0; i < 60; ++i) small.push_back(picture(48, 32, 0x008040u + uint32_t(i) * 0x020301u));
    objects = {picture(40, 100, 0x2080F0), picture(30, 600, 0x30A0E0), picture(160, 60, 0xE0A030)};
    QVERIFY(WriteOrbLibrary((dir + "/Tiles.orb").toStdString(), tiles, OrbFormat::Palette8));
    QVERIFY(WriteOrbLibrary((dir + "/SmTiles.Orb").toStdString(), small, OrbFormat::Palette8));
    QVERIFY(WriteOrbLibrary((dir + "/Objects.orb").toStdString(), objects, OrbFormat::Palette8));
}

void FillMap(MapGrid& grid) {
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 200; ++y) {
            const int k = (x * 7 + y * 13) % 23;
            if (x % 2 == 0 && y % 2 == 0) grid.setBackTile(x, y, k + 1);
            if (k % 3 == 0) grid.setMiddleTile(x, y, k + 1);
            if (k % 5 == 1) grid.setObject(x, y, k % 3 + 1);
            if (k == 7) grid.at(x, y).light = 2;
        }
}

// The full repaint the canvas must equal: the same window, the same part.
QImage FreshCanvas(AppFixture& f) {
    MapView* view = f.window().mapView();
    QImage canvas(view->viewport()->size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    MapRenderer renderer(f.session().doc(), f.session().view(), f.session().libraries());
    const QSize frame = f.window().frameGeometry().size();
    renderer.setGeometry({view->scrollX(), view->scrollY(), frame.width(), frame.height(),
                          f.session().paintBoxWidth(), f.session().paintBoxHeight()});
    QPainter painter(&canvas);
    renderer.mapPaintPaint(painter);
    return canvas;
}

QImage FreshOverview(AppFixture& f, int divisor) {
    OverviewImage fresh(f.session().doc(), f.session().libraries());
    fresh.setDivisor(divisor);
    fresh.rebuild();
    return fresh.image();
}

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { QSettings(QStringLiteral("mapedit"), QStringLiteral("mapedit")).clear(); }

    void wheelScrolls_data();
    void wheelScrolls();
    void ctrlWheelZoomsThroughTheButtonSteps();
    void statusFollowsTheWheelAndTheKeys();
    void scrolledCanvasIsAFreshFullRepaint();
    void overviewClickAndDragMoveTheView();
    void overviewFollowsEditsAndUndo();
    void overviewMarksTheNineSegments();
    void inspectorShowsTheCellUnderTheMouse();
    void docksStartHidden();
};

void TestNavigation::wheelScrolls_data() {
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QPoint>("pixels");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QPoint>("lines");   // expected move in scroll-bar lines
    QTest::addColumn<QPoint>("moved");   // plus pixels
    QTest::newRow("notch towards you") << QPoint(0, -120) << QPoint() << 0 << QPoint(0, 3) << QPoint();
    QTest::newRow("notch away") << QPoint(0, 120) << QPoint() << 0 << QPoint(0, -3) << QPoint();
    QTest::newRow("shift: sideways") << QPoint(0, -120) << QPoint() << 1 << QPoint(3, 0) << QPoint();
    QTest::newRow("tilt wheel") << QPoint(120, 0) << QPoint() << 0 << QPoint(-3, 0) << QPoint();
    QTest::newRow("two half notches") << QPoint(0, -60) << QPoint() << 2 << QPoint(0, 3) << QPoint();
    QTest::newRow("touchpad pixels") << QPoint(0, -120) << QPoint(-7, -40) << 0 << QPoint() << QPoint(7, 40);
    QTest::newRow("touchpad, shift") << QPoint(0, -120) << QPoint(0, -40) << 1 << QPoint() << QPoint(40, 0);
}

void TestNavigation::wheelScrolls() {
    QFETCH(QPoint, angle);
    QFETCH(QPoint, pixels);
    QFETCH(int, shift);
    QFETCH(QPoint, lines);
    QFETCH(QPoint, moved);
    AppFixture f;
    f.show();
    MapView* view = f.window().mapView();
    view->horizontalScrollBar()->setValue(1000);
    view->verticalScrollBar()->setValue(900);
    const Qt::KeyboardModifiers mods = shift == 1 ? Qt::ShiftModifier : Qt::NoModifier;
    for (int i = 0; i < (shift == 2 ? 2 : 1); ++i) Wheel(view, QPoint(100, 100), angle, pixels, mods);
    // At the start zoom a line is four cells: 77 by 51 pixels.
    QCOMPARE(view->horizontalScrollBar()->singleStep(), 77);
    QCOMPARE(view->verticalScrollBar()->singleStep(), 51);
    const int perLine = QApplication::wheelScrollLines() / 3;
    QCOMPARE(view->scrollX(), 1000 + lines.x() * perLine * 77 + moved.x());
    QCOMPARE(view->scrollY(), 900 + lines.y() * perLine * 51 + moved.y());
}

void TestNavigation::ctrlWheelZoomsThroughTheButtonSteps() {
    AppFixture f;
    f.show();
    MapView* view = f.window().mapView();
    view->horizontalScrollBar()->setValue(1000);
    view->verticalScrollBar()->setValue(800);
    // The same steps as the buttons on a session of its own.
    EditorHost plain;
    EditorSession buttons(plain);
    const QPoint mouse(400, 300);
    const auto cellUnderMouse = [&] {
        return f.session().mouseToCell(mouse.x() + view->scrollX(), mouse.y() + view->scrollY());
    };
    const std::pair<int, int> cell = cellUnderMouse();
    QStringList labels;
    auto step = [&](int angle) {
        Wheel(view, mouse, QPoint(0, angle), {}, Qt::ControlModifier);
        if (angle > 0) buttons.zoomOut(); else buttons.zoomIn();
        QCOMPARE(f.session().view().zoomRate, buttons.view().zoomRate); // to the last bit
        labels << f.window().statusLabel(StatusPanel::ZoomRate)->text();
    };
    for (int i = 0; i < 4; ++i) step(120);
    QCOMPARE(cellUnderMouse(), cell);
    for (int i = 0; i < 9; ++i) step(-120);
    QCOMPARE(labels, QStringList({"100:60", "100:80", "100:100", "100:100", "100:80", "100:60", "100:40",
                                  "100:20", "100:15", "100:10", "100:5", "100:5", "100:5"}));
    // A part of a notch waits for the rest.
    Wheel(view, mouse, QPoint(0, 60), {}, Qt::ControlModifier);
    QCOMPARE(f.window().statusLabel(StatusPanel::ZoomRate)->text(), QString("100:5"));
    Wheel(view, mouse, QPoint(0, 60), {}, Qt::ControlModifier);
    QCOMPARE(f.window().statusLabel(StatusPanel::ZoomRate)->text(), QString("100:10"));
}

// The map moves under a mouse that stays: the status bar names the cell now
// under it, as after a move (the cursor and the inspector follow it too).
void TestNavigation::statusFollowsTheWheelAndTheKeys() {
    AppFixture f;
    f.show();
    MapView* view = f.window().mapView();
    QLabel* coord = f.window().statusLabel(StatusPanel::Coord);
    const QPoint mouse(100, 100); // cell (5, 7) at zoom 0.4
    Mouse(view->viewport(), QEvent::MouseMove, QPointF(mouse), Qt::NoButton, Qt::NoButton);
    QCOMPARE(coord->text(), QString("(x:5, y:7)"));
    const auto shown = [&] {
        const auto [col, row] = f.session().mouseToCell(mouse.x() + view->scrollX(), mouse.y() + view->scrollY());
        return QString("(x:%1, y:%2)").arg(col).arg(row);
    };
    Wheel(view, mouse, QPoint(0, -120)); // the wheel scrolls down
    QVERIFY(view->scrollY() > 0);
    QCOMPARE(coord->text(), shown());
    QVERIFY(coord->text() != QString("(x:5, y:7)"));
    const QString beforeKeys = coord->text();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_PageDown);
    QTest::keyClick(view, Qt::Key_Right);
    QCOMPARE(coord->text(), shown());
    QVERIFY(coord->text() != beforeKeys);
    QVERIFY(f.session().tools().focusShown); // the cursor follows too
    // Scrolling paints nothing, whatever the mode.
    QTest::mouseClick(f.window().modeButton(EditMode::Erase), Qt::LeftButton);
    f.session().doc().grid.setObject(30, 30, 1);
    view->verticalScrollBar()->setValue(0);
    view->horizontalScrollBar()->setValue(0);
    Mouse(view->viewport(), QEvent::MouseMove, QPointF(mouse), Qt::NoButton, Qt::NoButton);
    view->horizontalScrollBar()->setValue(int(25 * 48 * 0.4));
    view->verticalScrollBar()->setValue(int(23 * 32 * 0.4));
    QCOMPARE(coord->text(), QString("(x:30, y:30)"));
    QCOMPARE(f.session().doc().grid.getObjectNumber(30, 30), 0);
}

void TestNavigation::scrolledCanvasIsAFreshFullRepaint() {
    AppFixture f(WriteLibraries);
    f.show(900, 700);
    FillMap(f.session().doc().grid);
    MapView* view = f.window().mapView();
    view->horizontalScrollBar()->setValue(600);
    view->verticalScrollBar()->setValue(500);
    view->repaintMap();
    // A cursor on the canvas goes before the pixels move, as a repaint would take it.
    Mouse(view->viewport(), QEvent::MouseMove, QPointF(200, 150), Qt::NoButton, Qt::NoButton);
    QVERIFY(f.session().tools().focusShown);
    const struct {
        QPoint angle, pixels;
        Qt::KeyboardModifiers mods;
    } turns[] = {{{0, -120}, {}, Qt::NoModifier},   {{0, -120}, {}, Qt::ShiftModifier},
                 {{0, 120}, {}, Qt::NoModifier},    {{0, -120}, {0, -13}, Qt::NoModifier},
                 {{0, 0}, {-9, 17}, Qt::NoModifier}, {{0, 360}, {}, Qt::ShiftModifier},
                 {{0, -480}, {}, Qt::NoModifier}};
    for (const auto& turn : turns) {
        const QPoint before(view->scrollX(), view->scrollY());
        Wheel(view, QPoint(300, 200), turn.angle, turn.pixels, turn.mods);
        QVERIFY(QPoint(view->scrollX(), view->scrollY()) != before);
        // The cursor went with the old pixels and is drawn again at the cell
        // now under the mouse.
        QVERIFY(f.session().tools().focusShown);
        const auto under = f.session().mouseToCell(300 + view->scrollX(), 200 + view->scrollY());
        QCOMPARE(std::make_pair(f.session().tools().focusCol, f.session().tools().focusRow), under);
        QVERIFY2(view->pictureWithoutCursor() == FreshCanvas(f),
                 qPrintable(QStringLiteral("at %1, %2").arg(view->scrollX()).arg(view->scrollY())));
    }
    // On screen too.
    QApplication::processEvents();
    const QImage screen = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.pixel(100, 100), FreshCanvas(f).pixel(100, 100));
}

void TestNavigation::overviewClickAndDragMoveTheView() {
    AppFixture f;
    f.window().overviewDock()->toggleViewAction()->trigger();
    f.show(1000, 700);
    OverviewDock* dock = f.window().overviewDock();
    QVERIFY(dock->isVisible());
    QWidget* picture = dock->pictureWidget();
    const QRectF area = dock->mapArea();
    QVERIFY(!area.isEmpty());
    const QPointF target = area.center();
    Mouse(picture, QEvent::MouseButtonPress, target, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(qAbs(dock->viewOutline().center().x() - target.x()) <= 1.0);
    QVERIFY(qAbs(dock->viewOutline().center().y() - target.y()) <= 1.0);
    // Dragging follows; the view stops at the map's edge.
    Mouse(picture, QEvent::MouseMove, target + QPointF(-5, 3), Qt::NoButton, Qt::LeftButton);
    QVERIFY(qAbs(dock->viewOutline().center().x() - (target.x() - 5)) <= 1.0);
    Mouse(picture, QEvent::MouseMove, area.topLeft(), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(f.window().mapView()->scrollX(), 0);
    QCOMPARE(f.window().mapView()->scrollY(), 0);
    Mouse(picture, QEvent::MouseButtonRelease, area.topLeft(), Qt::LeftButton, Qt::NoButton);
    // Moving without the button does nothing.
    Mouse(picture, QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton);
    QCOMPARE(f.window().mapView()->scrollX(), 0);
}

void TestNavigation::overviewFollowsEditsAndUndo() {
    AppFixture f(WriteLibraries);
    f.window().overviewDock()->toggleViewAction()->trigger();
    f.show(1000, 700);
    OverviewDock* dock = f.window().overviewDock();
    FillMap(f.session().doc().grid);
    f.window().mapView()->repaintMap(); // what opening a map does
    dock->refresh();
    const int divisor = dock->overview().divisor();
    QCOMPARE(dock->overview().image(), FreshOverview(f, divisor));
    // A tool's edit: the undo copy first, then the cells and their redraw request.
    MapGrid& grid = f.session().doc().grid;
    grid.saveUndo();
    grid.setBackTile(40, 40, 50 + 1);
    grid.setObject(41, 43, 2 + 1);
    f.session().host().redrawCells(40, 40, 1, 1);
    f.session().host().redrawObject(41, 43);
    QVERIFY(dock->overview().pending());
    dock->refresh();
    QCOMPARE(dock->overview().image(), FreshOverview(f, divisor));
    // Ctrl+Z: the full repaint request; the overview finds what changed.
    QTest::keyClick(f.window().mapView(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(grid.getBackImage(40, 40), (40 * 7 + 40 * 13) % 23);
    dock->refresh();
    QCOMPARE(dock->overview().image(), FreshOverview(f, divisor));
}

void TestNavigation::overviewMarksTheNineSegments() {
    AppFixture f;
    f.window().overviewDock()->toggleViewAction()->trigger();
    f.show(1000, 700);
    OverviewDock* dock = f.window().overviewDock();
    // What loading a segment window leaves: 120 x 120 cells, nine names.
    EditorSession& s = f.session();
    s.doc().segmentEditing = true;
    s.doc().width = s.doc().height = 120;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) s.segments().windowNames[i][j] = "A10" + std::to_string(j) + "10" + std::to_string(i);
    s.sizeMapView();
    f.window().mapView()->repaintMap();
    dock->refresh();
    QCOMPARE(dock->overview().image().size(), QSize(120 * 48 / dock->overview().divisor(), 120 * 32 / dock->overview().divisor()));
    const QImage shown = dock->pictureWidget()->grab().toImage();
    // The border between the first and second segment column, half way down.
    const QRectF area = dock->mapArea();
    const QPoint border(qRound(area.left() + area.width() / 3), qRound(area.top() + area.height() / 6));
    const auto borderNear = [&](const QImage& image) { // the line may round to a neighbouring column
        for (int dx = -1; dx <= 1; ++dx)
            if (QColor(image.pixel(border + QPoint(dx, 0))) == QColor(255, 200, 0)) return true;
        return false;
    };
    QVERIFY(borderNear(shown));
    // Leaving segment editing leaves the map plain.
    s.doc().segmentEditing = false;
    QVERIFY(!borderNear(dock->pictureWidget()->grab().toImage()));
}

void TestNavigation::inspectorShowsTheCellUnderTheMouse() {
    AppFixture f(WriteLibraries);
    f.window().cellInspectorDock()->toggleViewAction()->trigger();
    f.show(1000, 700);
    CellInspectorDock* dock = f.window().cellInspectorDock();
    MapGrid& grid = f.session().doc().grid;
    grid.setBackTile(6, 4, 2 * 50 + 7 + 1);
    grid.at(6, 4).backTile |= kMarkBit;
    grid.setObject(6, 4, 1 + 1);
    grid.at(6, 4).light = 5;
    grid.at(6, 4).door = 0x83;
    grid.at(6, 4).doorOffset = 1;
    MapView* view = f.window().mapView();
    // Cell (6, 4) at zoom 0.4 starts at (115, 51); many moves, one update.
    for (int i = 0; i < 50; ++i)
        Mouse(view->viewport(), QEvent::MouseMove, QPointF(30 + i, 30), Qt::NoButton, Qt::NoButton);
    Mouse(view->viewport(), QEvent::MouseMove, QPointF(120, 55), Qt::NoButton, Qt::NoButton);
    using Row = CellInspectorDock::Row;
    QTRY_COMPARE(dock->text(Row::Position), QString("(x:6, y:4)"));
    QCOMPARE(dock->text(Row::Background), QString("set 2, place 7, picture 107, background mark"));
    QCOMPARE(dock->text(Row::Middle), QString("none"));
    QCOMPARE(dock->text(Row::Object), QString("Objects.orb, picture 1"));
    QCOMPARE(dock->text(Row::Light), QString("5"));
    QCOMPARE(dock->text(Row::Door), QString("core, index 3, offset 1"));
    // An edit of the cell shows without moving the mouse.
    grid.at(6, 4).light = 0;
    f.session().host().redrawCells(6, 4, 0, 0);
    QTRY_COMPARE(dock->text(Row::Light), QString("0"));
    // What the eraser leaves of an object: its library byte, which is no
    // object at all.
    grid.at(6, 4).frontObject = kMarkBit;
    grid.at(6, 4).objectLibrary = 3;
    f.session().host().redrawCells(6, 4, 0, 0);
    QTRY_COMPARE(dock->text(Row::Object), QString("no object, library byte 3, front mark"));
}

// Docks start hidden, whatever another editor on this machine remembers:
// what was open comes back through the window's own remembered state (see
// the map files test).
void TestNavigation::docksStartHidden() {
    AppFixture f;
    f.show();
    QVERIFY(!f.window().overviewDock()->isVisible());
    QVERIFY(!f.window().cellInspectorDock()->isVisible());
    QVERIFY(!f.window().historyDock()->isVisible());
    f.window().findAction("Overview")->trigger();
    QVERIFY(f.window().overviewDock()->isVisible());
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
