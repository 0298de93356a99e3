// The map view: the XOR focus cursor on the visible-part canvas, full
// repaints, and mouse positions turned into paint-box coordinates.

#include "app_fixture.h"

#include "app/map_view/map_canvas.h"
#include "app/map_view/map_view.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// Sends the event synchronously, so its handlers have run before the next line. Positions go to
// the widget as given, so points outside it, even negative ones, reach the handlers.
void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, buttons, mods);
    QApplication::sendEvent(target, &event);
}

// Mouse input goes to the viewport, not the scroll area. Passing held buttons turns the move into
// a drag.
void Move(MapView* view, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton) {
    SendMouse(view->viewport(), QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false only counts the paint; the widget still receives and handles it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

QString Coord(AppFixture& f) { return f.window().statusLabel(StatusPanel::Coord)->text(); }

// Right and bottom are exclusive, so the outline runs along the last column and row inside. For
// {4, 4, 5, 5} only (4, 4) is on it.
bool OnOutline(const PixelRect& r, int x, int y) {
    const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    return inside && (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1);
}

} // namespace

// Lets PixelRect be a column type in QTest data tables.
Q_DECLARE_METATYPE(PixelRect)

class TestMapView : public QObject {
    Q_OBJECT
private slots:
    void outlineInvertsEachDotOnce_data();
    void outlineInvertsEachDotOnce();
    void cursorEraseAndRedrawCycle();
    void fullRepaintClearsFocusShown();
    void objectSetOutlineDrawnTwiceRestores();
    void mouseUsesPaintBoxCoordinates();
    void pressesOutsideThePaintBoxAreIgnored();
    void dragBeyondTheViewGivesNegativeCoordinates();
    void repaintAndRedrawDrawThroughTheRenderer();
    void saveToBmpWritesIntoTheWorkingFolder();
    void fullRepaintPaintsOnce();
};

// One-pixel, one-wide and one-high rects make opposite sides share pixels, which would cancel out
// if each side were inverted separately. The later rows push parts of the rect before the canvas
// origin or the paint box edge.
void TestMapView::outlineInvertsEachDotOnce_data() {
    QTest::addColumn<PixelRect>("rect");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("one pixel") << PixelRect{4, 4, 5, 5} << QPoint(0, 0);
    QTest::newRow("one wide") << PixelRect{4, 2, 5, 9} << QPoint(0, 0);
    QTest::newRow("one high") << PixelRect{2, 6, 11, 7} << QPoint(0, 0);
    QTest::newRow("two by two") << PixelRect{6, 6, 8, 8} << QPoint(0, 0);
    QTest::newRow("a cell at 0.4") << PixelRect{96, 89, 115, 102} << QPoint(90, 80);
    QTest::newRow("cut by the top-left edge") << PixelRect{-5, -3, 14, 10} << QPoint(0, 0);
    QTest::newRow("cut by the origin") << PixelRect{95, 85, 114, 98} << QPoint(100, 90);
    QTest::newRow("odd origin") << PixelRect{101, 93, 120, 106} << QPoint(101, 93);
}

void TestMapView::outlineInvertsEachDotOnce() {
    QFETCH(PixelRect, rect);
    QFETCH(QPoint, origin);
    EditorHost host;
    EditorSession session(host);
    MapCanvas canvas(session);
    canvas.setSize(QSize(40, 30));
    canvas.setOrigin(origin.x(), origin.y());
    const QImage clean = canvas.image().copy();
    canvas.invertOutline(rect);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // The dot pattern is checked in paint-box coordinates. Dots land where px + py is
            // even, wherever the canvas origin lies.
            const int px = x + origin.x(), py = y + origin.y();
            const bool dot = OnOutline(rect, px, py) && ((px + py) & 1) == 0;
            const QRgb expected = dot ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            if (canvas.image().pixel(x, y) != expected)
                QFAIL(qPrintable(QString("pixel %1,%2 of the paint box").arg(px).arg(py)));
        }
    // Inverting again must restore every pixel, which only holds if each dot was inverted once.
    canvas.invertOutline(rect);
    QCOMPARE(canvas.image(), clean);
}

void TestMapView::cursorEraseAndRedrawCycle() {
    AppFixture f;
    f.show();
    MapView* view = f.window().mapView();
    view->repaintMap();
    const QImage clean = view->canvas().image().copy();
    // (100, 100) at zoom 0.4 is cell (5, 7): outline 96..114 x 89..101.
    Move(view, QPoint(100, 100));
    QVERIFY(f.session().tools().focusShown);
    QCOMPARE(Coord(f), QString("(x:5, y:7)"));
    // 97 + 89 is even, so that pixel is a dot. 96 + 89 is odd, so (96, 89) stays white although it
    // lies on the outline.
    QCOMPARE(view->canvas().image().pixel(97, 89), qRgb(0, 0, 0));
    QCOMPARE(view->canvas().image().pixel(96, 89), qRgb(255, 255, 255));
    const QImage withCursor = view->canvas().image().copy();
    // Drawing the same cursor again erases it exactly; a third time restores it.
    view->drawFocus(5, 7);
    QCOMPARE(view->canvas().image(), clean);
    view->drawFocus(5, 7);
    QCOMPARE(view->canvas().image(), withCursor);
    // A move to another cell erases the old cursor and draws the new one only.
    Move(view, QPoint(300, 200));
    QImage expected = clean.copy();
    {
        // A second canvas, repainted in full and given the outline of cell (15, 15), is what the
        // view must hold. The mouse at (300, 200) is 300 / 19.2 = 15.6 and 200 / 12.8 = 15.6, so
        // cell (15, 15).
        MapCanvas reference(f.session());
        reference.setSize(clean.size());
        reference.repaintAll();
        QCOMPARE(reference.image(), clean);
        for (const PixelRect& r : f.session().focusRects(15, 15)) reference.invertOutline(r);
        expected = reference.image().copy();
    }
    QCOMPARE(f.session().tools().focusCol, 15);
    QCOMPARE(f.session().tools().focusRow, 15);
    QCOMPARE(view->canvas().image(), expected);
}

void TestMapView::fullRepaintClearsFocusShown() {
    AppFixture f;
    f.show();
    MapView* view = f.window().mapView();
    view->repaintMap();
    const QImage clean = view->canvas().image().copy();
    Move(view, QPoint(100, 100));
    QVERIFY(f.session().tools().focusShown);
    // The repaint wipes the outline, so focusShown must drop. Otherwise the next move would invert
    // an outline that is gone and leave a stray one.
    view->repaintMap();
    QVERIFY(!f.session().tools().focusShown);
    QCOMPARE(view->canvas().image(), clean);
    // The next move draws afresh instead of erasing.
    Move(view, QPoint(100, 100));
    QVERIFY(f.session().tools().focusShown);
    QCOMPARE(view->canvas().image().pixel(97, 89), qRgb(0, 0, 0));
}

void TestMapView::objectSetOutlineDrawnTwiceRestores() {
    AppFixture f;
    f.show();
    MapView* view = f.window().mapView();
    view->repaintMap();
    const QImage clean = view->canvas().image().copy();
    // The list holds a cell marked false and a repeated cell. The count of 4 pins down how many
    // outlines these give.
    const std::vector<EditorSession::SelectionCell> cells = {
        {0, 0, true}, {1, 0, true}, {0, 1, false}, {1, 1, true}, {1, 1, true}};
    f.session().setSelection(&cells);
    f.session().tools().drawTarget = DrawTarget::ObjectSet;
    QCOMPARE(f.session().focusRects(3, 3).size(), size_t(4));
    view->drawFocus(3, 3);
    QVERIFY(view->canvas().image() != clean);
    // A second draw of the whole set must undo the first exactly.
    view->drawFocus(3, 3);
    QCOMPARE(view->canvas().image(), clean);
}

void TestMapView::mouseUsesPaintBoxCoordinates() {
    AppFixture f;
    f.show();
    MapView* view = f.window().mapView();
    view->horizontalScrollBar()->setValue(500);
    view->verticalScrollBar()->setValue(64);
    QCOMPARE(view->scrollX(), 500);
    Move(view, QPoint(10, 10));
    // (510, 74) / 48 / 0.4 and / 32 / 0.4.
    QCOMPARE(Coord(f), QString("(x:26, y:5)"));
    QCOMPARE(view->canvas().originX(), 500);
    QCOMPARE(view->canvas().originY(), 64);
    // Zooming gives the arrow steps of four cells.
    f.session().zoomOut();
    // One zoom out from 0.4 gives 0.6. Four cells are then 4 × 48 × 0.6 = 115.2, rounded to 115,
    // and 4 × 32 × 0.6 = 76.8, rounded to 77.
    QCOMPARE(view->horizontalScrollBar()->singleStep(), 115);
    QCOMPARE(view->verticalScrollBar()->singleStep(), 77);
}

void TestMapView::pressesOutsideThePaintBoxAreIgnored() {
    AppFixture f;
    f.show();
    f.session().doc().width = 2;
    f.session().doc().height = 2;
    f.session().sizeMapView();
    MapView* view = f.window().mapView();
    QCOMPARE(view->paintBoxOnViewport(), QRect(0, 0, 39, 27));
    f.session().setEditMode(EditMode::Erase);
    // (200, 200) lies outside the 39 × 27 paint box of the 2 × 2 map. Neither the press nor the
    // drag may show a cell or a cursor.
    SendMouse(view->viewport(), QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton,
              Qt::LeftButton);
    Move(view, QPoint(200, 200), Qt::LeftButton);
    QCOMPARE(Coord(f), QString());
    QVERIFY(!f.session().tools().focusShown);
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, QPoint(200, 200), Qt::LeftButton,
              Qt::NoButton);
    Move(view, QPoint(20, 20));
    // 20 / 19.2 = 1.04 and 20 / 12.8 = 1.56 give cell (1, 1).
    QCOMPARE(Coord(f), QString("(x:1, y:1)"));
}

void TestMapView::dragBeyondTheViewGivesNegativeCoordinates() {
    AppFixture f;
    f.show();
    MapView* view = f.window().mapView();
    f.session().setEditMode(EditMode::Erase);
    SendMouse(view->viewport(), QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton,
              Qt::LeftButton);
    Move(view, QPoint(-5, 10), Qt::LeftButton);
    // -5 is taken as 65531: 65531 / 48 / 0.4 = 3413.
    QCOMPARE(Coord(f), QString("(x:3413, y:0)"));
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, QPoint(-5, 10), Qt::LeftButton,
              Qt::NoButton);
    // Without a button, x = -8 would read as 65528 / 19.2 = 3412.9, so column 3412. Column 3413
    // still showing means this move outside the view was not taken.
    Move(view, QPoint(-8, 10));
    QCOMPARE(Coord(f), QString("(x:3413, y:0)"));
}

void TestMapView::repaintAndRedrawDrawThroughTheRenderer() {
    AppFixture f([](const QString& dir) { WriteLibrary(dir + "/Tiles.orb", 60); });
    f.show();
    MapView* view = f.window().mapView();
    MapGrid& grid = f.session().doc().grid;
    // The middle argument of WriteLibrary in the fixture is 60, so picture 5 lies within that
    // library.
    grid.setBackTile(0, 0, 5 + 1); // stored as picture + 1
    QCOMPARE(grid.getBackImage(0, 0), 5);
    view->repaintMap();
    // The mask drops the alpha byte before comparing colours.
    QCOMPARE(view->canvas().image().pixel(3, 3) & 0xFFFFFF, ColourOf(5));
    // A partial redraw paints over the canvas without clearing the rest.
    grid.setBackTile(4, 2, 7 + 1);
    // Cell (0, 0) is cleared in the grid but not redrawn. Its old colour staying on the canvas
    // proves the redraw touched only cell (4, 2).
    grid.setBackTile(0, 0, 0);
    view->redrawCells(4, 2, 0, 0);
    QCOMPARE(view->canvas().image().pixel(4 * 19 + 3, 2 * 12 + 3) & 0xFFFFFF, ColourOf(7));
    QCOMPARE(view->canvas().image().pixel(3, 3) & 0xFFFFFF, ColourOf(5));
    // What is on screen is the canvas, where the paint box is.
    QApplication::processEvents();
    const QImage screen = view->viewport()->grab().toImage();
    QCOMPARE(screen.pixel(4 * 19 + 3, 2 * 12 + 3) & 0xFFFFFF, ColourOf(7));
}

void TestMapView::saveToBmpWritesIntoTheWorkingFolder() {
    AppFixture f;
    f.show();
    f.window().saveToBmp();
    QVERIFY(QFileInfo(f.dir.path() + "/map.bmp").size() > 0);
    // A folder in the way: the system's reason is shown in an error box.
    QFile::remove(f.dir.path() + "/map.bmp");
    // A folder named map.bmp makes the write fail.
    QVERIFY(QDir(f.dir.path()).mkdir("map.bmp"));
    const size_t before = f.app->host().shownMessages().size();
    f.window().saveToBmp();
    QCOMPARE(f.app->host().shownMessages().size(), before + 1);
    // Exactly one message box is expected, and its text must not be empty.
    QVERIFY(!f.app->host().shownMessages().back().empty());
}

// A full repaint draws the canvas inside the paint event that shows it; it
// must not ask for yet another paint from there.
void TestMapView::fullRepaintPaintsOnce() {
    AppFixture f;
    f.show();
    MapView* view = f.window().mapView();
    // Lets the paints from showing the window finish before counting starts.
    QTest::qWait(50);
    PaintCounter counter;
    view->viewport()->installEventFilter(&counter);
    view->paintBoxResized(); // asks for a full repaint
    // Long enough for any paint requested from inside the first one to arrive and be counted.
    QTest::qWait(200);
    QCOMPARE(counter.paints, 1);
}

QTEST_MAIN(TestMapView)
#include "tst_map_view.moc"
