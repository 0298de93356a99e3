// Regions in the real window: Select mode through the map view's mouse
// (drag, Shift and Ctrl, Ctrl+A, Esc, a click outside, double click), the
// overlay over the map but never in its pixels or exports, the paste preview
// that follows the mouse and repaints only where it was and is, stamping
// copies until Esc, "Skip Empty", one History row and undo step per
// command, and the system clipboard between two editors (also one with
// other libraries, which warns once) and into a segment window.

#include "app_fixture.h"

#include "app/docks/history_dock.h"
#include "app/map_view/map_view.h"
#include "app/shell/edit_menu.h"
#include "app/shell/menu_shortcuts.h"
#include "app/shell/system_clipboard.h"
#include "app/shell/tool_hints.h"
#include "core/regions/clipboard_bytes.h"
#include "render/map_export.h"

#include <QAction>
#include <QScrollBar>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

void WriteLibraries(const QString& dir) {
    WriteLibrary(dir + "/Tiles.orb", 150);
    WriteLibrary(dir + "/SmTiles.Orb", 120);
    WriteLibrary(dir + "/Objects.orb", 20);
}

// A 60 x 50 map: ground everywhere (big tiles), a tree (object) at (10, 11)
// and (30, 21), a small tile at (12, 12).
void FillMap(EditorSession& s) {
    s.doc().width = 60;
    s.doc().height = 50;
    for (int x = 0; x < 60; x += 2)
        for (int y = 0; y < 50; y += 2) s.doc().grid.setBackTile(x, y, 3);
    s.doc().grid.setObject(10, 11, 5);
    s.doc().grid.setObject(30, 21, 5);
    s.doc().grid.setMiddleTile(12, 12, 8);
    s.sizeMapView();
    s.restartHistory("Open");
    s.doc().modified = false;
}

struct Editor : AppFixture {
    explicit Editor(bool extraLibrary = false)
        : AppFixture([extraLibrary](const QString& dir) {
              WriteLibraries(dir);
              if (extraLibrary) WriteLibrary(dir + "/objects9.orb", 4);
          }) {
        show();
        FillMap(session());
        window().mapView()->repaintMap();
        QApplication::processEvents();
    }
    MapView* view() { return window().mapView(); }
    QWidget* viewport() { return view()->viewport(); }
    EditMenu& edit() { return *window().editMenu(); }
    const CellSelection& selection() { return session().regions().selection(); }

    // The middle of cell (c, r) on the viewport.
    QPoint at(int c, int r) {
        const double z = session().view().zoomRate;
        return QPoint(int((c + 0.5) * 48 * z) - view()->scrollX(), int((r + 0.5) * 32 * z) - view()->scrollY());
    }
    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, QPointF(pos), viewport()->mapToGlobal(QPointF(pos)), button, buttons, mods);
        QApplication::sendEvent(viewport(), &e);
    }
    void move(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButtons held = Qt::NoButton) {
        send(QEvent::MouseMove, p, Qt::NoButton, held, mods);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, mods);
        move(to, mods, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, mods);
    }
    void click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) { drag(p, p, mods); }
    void doubleClick(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        click(p, mods);
        send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, mods);
        send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(view(), Qt::Key(k), mods); }
    void activate() {
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
        view()->setFocus();
    }
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const auto& e : window().historyDock()->history().entries()) out.push_back(e.note.tool);
        return out;
    }
};

QImage Shown(MapView* view) { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Records the areas the viewport paints.
struct PaintSpy : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

} // namespace

class TestRegions : public QObject {
    Q_OBJECT
private slots:
    void selectButtonAndMenuItemSwitchTheMode();
    void mouseSelectsAddsRemovesAndClears();
    void keysSelectAllAndClear();
    void doubleClickSelectsTheSamePicture();
    void overlayIsNeverInTheMapsPixels();
    void pastePreviewFollowsTheMouseAndStamps();
    void previewMovesRepaintOnlyWhereItWasAndIs();
    void skipEmptyKeepsTheGround();
    void eachCommandIsOneHistoryRowAndOneUndo();
    void clipboardTravelsBetweenTwoEditors();
    void otherLibrariesWarnOnce();
    void cellsTravelIntoASegmentWindow();
    void editKeysAreListed();
};

void TestRegions::selectButtonAndMenuItemSwitchTheMode() {
    Editor e;
    QToolButton* select = e.window().selectButton();
    QCOMPARE(select->text(), QString("Select"));
    QVERIFY(select->toolTip().startsWith("Select: "));
    select->click();
    QCOMPARE(e.session().regionTool().mode(), RegionToolMode::Select);
    QVERIFY(!e.window().modeButton(EditMode::Block)->isChecked());
    QVERIFY(e.edit().selectModeAction()->isChecked());
    // A specified mode takes the mouse back.
    e.window().modeButton(EditMode::Fill)->click();
    QVERIFY(!e.session().regionTool().active());
    QVERIFY(!select->isChecked());
    QVERIFY(!e.edit().selectModeAction()->isChecked());
    e.edit().selectModeAction()->trigger();
    QVERIFY(select->isChecked());
    QCOMPARE(e.session().tools().editMode, EditMode::Fill); // kept for when Select ends
}

void TestRegions::mouseSelectsAddsRemovesAndClears() {
    Editor e;
    e.window().selectButton()->click();
    e.session().regions().setLayers(LayerSet::of(RegionLayer::Objects)); // cell by cell
    e.drag(e.at(2, 3), e.at(5, 6));
    QCOMPARE(e.selection().count(), size_t(16));
    QCOMPARE(e.selection().bounds(), (CellBox{2, 3, 6, 7}));
    e.drag(e.at(20, 20), e.at(21, 21), Qt::ShiftModifier);
    QCOMPARE(e.selection().count(), size_t(20));
    e.drag(e.at(2, 3), e.at(2, 6), Qt::ControlModifier);
    QCOMPARE(e.selection().count(), size_t(16));
    QVERIFY(!e.selection().contains(2, 4));
    // A click inside keeps it, a click outside (or beside the map) empties it.
    e.click(e.at(4, 4));
    QCOMPARE(e.selection().count(), size_t(16));
    e.click(e.at(40, 40));
    QVERIFY(e.selection().empty());
    e.drag(e.at(2, 3), e.at(5, 6));
    e.view()->horizontalScrollBar()->setValue(e.view()->horizontalScrollBar()->maximum());
    const QPoint beside(e.view()->paintBoxOnViewport().right() + 5, 20);
    if (beside.x() < e.viewport()->width()) {
        e.click(beside);
        QVERIFY(e.selection().empty());
    }
    // With background chosen the rectangle holds whole big tiles.
    e.view()->horizontalScrollBar()->setValue(0);
    e.session().regions().setLayers(LayerSet::all());
    e.drag(e.at(3, 3), e.at(4, 4));
    QCOMPARE(e.selection().bounds(), (CellBox{2, 2, 6, 6}));
}

void TestRegions::keysSelectAllAndClear() {
    Editor e;
    e.activate();
    e.key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(e.selection().count(), size_t(60 * 50));
    e.key(Qt::Key_Escape);
    QVERIFY(e.selection().empty());
    // Ctrl+A and Esc work in the specified modes too; their tools keep the mouse.
    QVERIFY(!e.session().regionTool().active());
}

void TestRegions::doubleClickSelectsTheSamePicture() {
    Editor e;
    e.window().selectButton()->click();
    e.edit().layerAction(RegionLayer::Background)->trigger(); // background off: objects first
    QVERIFY(!e.session().regions().layers().has(RegionLayer::Background));
    e.doubleClick(e.at(10, 11));
    QCOMPARE(e.selection().count(), size_t(2));
    QVERIFY(e.selection().contains(30, 21));
    e.doubleClick(e.at(12, 12), Qt::ShiftModifier);
    QCOMPARE(e.selection().count(), size_t(3));
}

void TestRegions::overlayIsNeverInTheMapsPixels() {
    Editor e;
    const QImage canvas = e.view()->pictureWithoutCursor();
    const QString before = e.dir.filePath("before.png"), after = e.dir.filePath("after.png");
    QVERIFY(SaveMapPicture(e.session().doc(), e.session().libraries(), before.toStdString()));
    const QImage shownBefore = Shown(e.view());
    e.window().selectButton()->click();
    e.drag(e.at(2, 2), e.at(9, 9));
    e.drag(e.at(5, 2), e.at(5, 5), Qt::ControlModifier); // a notch, columns 4 and 5 (big tiles)
    e.edit().copy();
    e.edit().paste();
    e.move(e.at(20, 4));
    QApplication::processEvents();
    QVERIFY(e.window().mapView()->regionOverlay().previewArea());
    // On screen: tint, outline and preview; the tint on selected cells only.
    const QImage shown = Shown(e.view());
    QVERIFY(shown != shownBefore);
    for (const auto& [c, r, tinted] : {std::tuple{3, 3, true}, std::tuple{7, 3, true}, std::tuple{4, 3, false},
                                       std::tuple{5, 5, false}, std::tuple{5, 6, true}, std::tuple{12, 3, false}})
        QVERIFY2((shown.pixel(e.at(c, r)) != shownBefore.pixel(e.at(c, r))) == tinted,
                 qPrintable(QString("cell %1,%2").arg(c).arg(r)));
    // Not in the canvas, not in an export.
    QCOMPARE(e.view()->pictureWithoutCursor(), canvas);
    QVERIFY(SaveMapPicture(e.session().doc(), e.session().libraries(), after.toStdString()));
    QCOMPARE(QImage(after), QImage(before));
}

void TestRegions::pastePreviewFollowsTheMouseAndStamps() {
    Editor e;
    e.window().selectButton()->click();
    e.drag(e.at(10, 10), e.at(11, 11)); // the tree's big tile
    e.edit().copy();
    e.edit().paste();
    QCOMPARE(e.session().regionTool().mode(), RegionToolMode::Paste);
    e.move(e.at(21, 7));
    QCOMPARE(*e.session().regionTool().previewBox(), (CellBox{20, 6, 22, 8})); // big tiles keep their parity
    const QImage canvas = e.view()->pictureWithoutCursor();
    e.click(e.at(21, 7));
    QCOMPARE(e.session().doc().grid.getObjectNumber(20, 7), 4);
    QVERIFY(e.view()->pictureWithoutCursor() != canvas); // drawn at once
    e.move(e.at(40, 30));
    e.click(e.at(40, 30));
    QCOMPARE(e.session().doc().grid.getObjectNumber(40, 31), 4);
    QCOMPARE(e.session().regionTool().mode(), RegionToolMode::Paste);
    e.activate();
    e.key(Qt::Key_Escape);
    QCOMPARE(e.session().regionTool().mode(), RegionToolMode::Select);
    QApplication::processEvents();
    QVERIFY(!e.window().mapView()->regionOverlay().previewArea());
    // Started from a specified mode, Esc goes back to it.
    e.window().modeButton(EditMode::Area)->click();
    e.edit().paste();
    e.key(Qt::Key_Escape);
    QVERIFY(!e.session().regionTool().active());
    QVERIFY(e.window().modeButton(EditMode::Area)->isChecked());
}

void TestRegions::previewMovesRepaintOnlyWhereItWasAndIs() {
    Editor e;
    e.window().selectButton()->click();
    e.drag(e.at(10, 10), e.at(13, 13));
    e.edit().copy();
    e.edit().paste();
    e.move(e.at(20, 20));
    QApplication::processEvents();
    const QRect was = *e.view()->regionOverlay().previewArea();
    PaintSpy spy;
    e.viewport()->installEventFilter(&spy);
    e.move(e.at(22, 21));
    QApplication::processEvents();
    const QRect now = *e.view()->regionOverlay().previewArea();
    QVERIFY(now != was);
    // Besides the two places only the one-cell cursor is painted.
    QRegion allowed = QRegion(was.translated(-e.view()->scrollX(), -e.view()->scrollY())) +
                      now.translated(-e.view()->scrollX(), -e.view()->scrollY());
    for (const auto& [c, r] : {std::pair{20, 20}, std::pair{22, 21}})
        for (const PixelRect& p : e.session().focusRects(c, r))
            allowed += QRect(QPoint(p.left, p.top), QPoint(p.right, p.bottom)).translated(-e.view()->scrollX(), -e.view()->scrollY());
    QVERIFY(!spy.painted.isEmpty());
    QVERIFY2(spy.painted.subtracted(allowed).isEmpty(), "painted outside the preview's places");
}

void TestRegions::skipEmptyKeepsTheGround() {
    Editor e;
    e.window().selectButton()->click();
    e.edit().layerAction(RegionLayer::Background)->trigger();
    e.edit().layerAction(RegionLayer::Middle)->trigger();
    e.drag(e.at(10, 11), e.at(11, 11)); // the tree and an empty cell
    e.edit().copy();
    e.session().doc().grid.setObject(21, 5, 9);
    e.edit().skipEmptyAction()->trigger();
    QVERIFY(e.session().regionTool().skipEmpty());
    e.edit().paste();
    e.move(e.at(20, 5));
    e.click(e.at(20, 5));
    QCOMPARE(e.session().doc().grid.getObjectNumber(20, 5), 4);
    QCOMPARE(e.session().doc().grid.getObjectNumber(21, 5), 8); // kept
    e.edit().skipEmptyAction()->trigger();
    e.click(e.at(20, 5));
    QCOMPARE(e.session().doc().grid.getObjectNumber(21, 5), -1); // the empty cell wrote its emptiness
}

void TestRegions::eachCommandIsOneHistoryRowAndOneUndo() {
    Editor e;
    e.window().historyDock()->show();
    e.window().selectButton()->click();
    e.drag(e.at(10, 10), e.at(11, 11));
    MapGrid& grid = e.session().doc().grid;
    const struct {
        const char* row;
        std::function<void()> act;
        QPoint cell; // a cell the command changes
    } steps[] = {
        {"Cut", [&] { e.edit().cut(); }, {10, 11}},
        {"Paste", [&] { e.edit().paste(); e.move(e.at(30, 30)); e.click(e.at(30, 30)); e.key(Qt::Key_Escape); }, {30, 31}},
        {"Delete", [&] { e.edit().deleteCells(); }, {30, 31}},
    };
    e.activate();
    for (const auto& step : steps) {
        const size_t rowsBefore = e.rows().size();
        e.session().doc().modified = false;
        const MapCell before = grid.at(step.cell.x(), step.cell.y());
        step.act();
        QCOMPARE(e.rows().size(), rowsBefore + 1);
        QCOMPARE(e.rows().back(), std::string(step.row));
        QVERIFY(e.session().doc().modified);
        QApplication::processEvents();
        // What the command changed is on screen as a full repaint draws it.
        const QImage canvas = e.view()->pictureWithoutCursor();
        e.view()->repaintMap();
        QCOMPARE(canvas, e.view()->pictureWithoutCursor());
        // Ctrl+Z: back to the state before it.
        e.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(std::memcmp(&grid.at(step.cell.x(), step.cell.y()), &before, sizeof(MapCell)) == 0);
    }
}

void TestRegions::clipboardTravelsBetweenTwoEditors() {
    Editor a, b;
    a.window().selectButton()->click();
    a.drag(a.at(10, 10), a.at(13, 13));
    a.edit().copy();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime->hasFormat(kClipboardMimeType));
    QImage picture;
    QVERIFY(picture.loadFromData(mime->data("image/png"), "PNG"));
    // As drawn at the view's zoom: at least the 4 x 4 cells' ground, opaque,
    // and transparent where nothing is drawn.
    QVERIFY(picture.width() >= int(4 * 48 * 0.4));
    int opaque = 0, clear = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) (picture.pixelColor(x, y).alpha() == 255 ? opaque : clear) += 1;
    QVERIFY(opaque >= 4 * int(48 * 0.4) * int(32 * 0.4)); // the test's tiles cover one cell of their 2 x 2
    QVERIFY(clear > 0);
    // No empty margin around the cells: the picture is their own rectangle
    // where nothing is drawn beyond them.
    QVERIFY2(picture.width() <= int(4 * 48 * 0.4) + 2 && picture.height() <= int(4 * 32 * 0.4) + 2,
             qPrintable(QString("%1 x %2").arg(picture.width()).arg(picture.height())));

    b.session().doc().grid.setObject(10, 11, 0);
    const size_t messages = b.app->host().shownMessages().size(); // the start's missing libraries
    b.edit().paste();
    QCOMPARE(b.session().regionTool().mode(), RegionToolMode::Paste);
    b.move(b.at(40, 40));
    b.click(b.at(40, 40));
    QCOMPARE(b.session().doc().grid.getObjectNumber(40, 41), 4);
    QCOMPARE(b.app->host().shownMessages().size(), messages); // same libraries: no warning
    // And back: B cuts, A pastes B's cells.
    b.session().regionTool().escape();
    b.drag(b.at(40, 40), b.at(41, 41));
    b.edit().cut();
    QCOMPARE(b.session().doc().grid.getObjectNumber(40, 41), -1);
    a.session().doc().grid.setObject(50, 41, 0);
    a.edit().paste();
    a.move(a.at(50, 40));
    a.click(a.at(50, 40));
    QCOMPARE(a.session().doc().grid.getObjectNumber(50, 41), 4);
}

void TestRegions::otherLibrariesWarnOnce() {
    Editor a, b(true);
    a.window().selectButton()->click();
    a.drag(a.at(10, 10), a.at(11, 11));
    a.edit().copy();
    for (int i = 0; i < 2; ++i) {
        b.edit().paste();
        b.session().regionTool().escape();
    }
    const std::vector<std::string>& shown = b.app->host().shownMessages();
    QCOMPARE(int(std::count(shown.begin(), shown.end(), SystemClipboard::otherLibrariesText().toStdString())), 1);
    QVERIFY(!b.session().regions().clipboard().empty());
    // Unreadable cells on the clipboard: told, and the own clipboard stays.
    auto* broken = new QMimeData;
    broken->setData(kClipboardMimeType, "not cells");
    QGuiApplication::clipboard()->setMimeData(broken);
    const size_t kept = b.session().regions().clipboard().cells.size();
    b.edit().paste();
    QVERIFY(QString::fromStdString(b.app->host().shownMessages().back()).startsWith("The cells on the clipboard cannot be pasted"));
    QCOMPARE(b.session().regions().clipboard().cells.size(), kept);
}

void TestRegions::cellsTravelIntoASegmentWindow() {
    Editor e;
    e.window().selectButton()->click();
    e.drag(e.at(10, 10), e.at(11, 11));
    e.edit().copy();
    SegmentProject& project = e.session().segments();
    QVERIFY(project.btnNewClick());
    project.projectDir = e.dir.path().toStdString() + "/"; // as if saved there
    QVERIFY(project.btnEditClick() == EditOutcome::Editing);
    QVERIFY(e.session().doc().segmentEditing);
    QVERIFY(e.selection().empty()); // another map in the grid
    e.edit().paste();
    e.move(e.at(50, 50));
    e.click(e.at(50, 50));
    QCOMPARE(e.session().doc().grid.getObjectNumber(50, 51), 4);
    QVERIFY(e.session().doc().modified);
}

void TestRegions::editKeysAreListed() {
    Editor e;
    const struct {
        const char* item;
        const char* keys;
    } keys[] = {{"Copy", "Ctrl+C"}, {"Cut", "Ctrl+X"}, {"Delete", "Del"}, {"Paste", "Ctrl+V"}, {"Select All", "Ctrl+A"}};
    for (const auto& k : keys) {
        QAction* action = e.window().findAction(k.item);
        QVERIFY2(action, k.item);
        QCOMPARE(action->shortcut(), QKeySequence(k.keys));
    }
    // The Keys and Mouse window tells the mode, the paste and the keys.
    QStringList help;
    for (const KeyHelpRow& row : KeysHelpRows()) help << row.where + " | " + row.keys + " | " + row.does;
    const QString all = help.join('\n');
    for (const char* expected : {"Select mode", "Shift-drag, Ctrl-drag", "double click", "Paste (Ctrl+V)",
                                 "Skip Empty", "Edit(E) > Copy", "Edit(E) > Select All"})
        QVERIFY2(all.contains(expected), expected);
    e.activate();
    e.window().selectButton()->click();
    e.drag(e.at(10, 10), e.at(11, 11));
    e.key(Qt::Key_C, Qt::ControlModifier);
    QVERIFY(!e.session().regions().clipboard().empty());
    e.key(Qt::Key_Delete);
    QCOMPARE(e.session().doc().grid.getObjectNumber(10, 11), -1);
    e.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(e.session().regionTool().mode(), RegionToolMode::Paste);
}

QTEST_MAIN(TestRegions)
#include "tst_regions.moc"
