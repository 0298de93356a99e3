// Random region steps through the real window: Select mode on and off,
// drags with Shift and Ctrl, clicks, double clicks, Esc, Copy, Cut, Delete,
// Paste with stamps, Skip Empty, the layer choice, Ctrl+Z, zooms and
// scrolls. After every step: the canvas equals a full repaint (the overlay
// and the edits left nothing wrong in the map's pixels), the overlay stands
// where the session's selection and preview are, and each region edit added
// at most one History row. A failure prints its seed and steps.
//
// MAPEDIT_REGION_VIEW_SEQUENCES=N runs N sequences, MAPEDIT_REGION_VIEW_SEED=S
// starts at seed S.

#include "app_fixture.h"
#include "map_view/full_repaint.h"

#include "app/docks/history_dock.h"
#include "app/map_view/map_canvas.h"
#include "app/map_view/map_view.h"
#include "app/shell/edit_menu.h"
#include "render/map_renderer.h"

#include <QAction>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include <random>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// Maps a cell box to the view pixels its overlay should cover, scaled by zoom, with edges
// truncated toward zero. The right and bottom pixel is one before the scaled far edge. For
// example, left 2 and right 4 at zoom 1 give x from 96 to 4*48-1 = 191. std::max keeps a box whose
// far edge truncates onto its near edge at least one pixel wide.
QRect CellsRect(const CellBox& b, double zoom) {
    // The product is formed in long double so that large cells at fractional zoom truncate from
    // the exact value.
    auto edge = [zoom](int cell, int size) { return int(std::trunc(static_cast<long double>(cell) * size * zoom)); };
    const int left = edge(b.left, 48), top = edge(b.top, 32);
    return QRect(QPoint(left, top), QPoint(std::max(left, edge(b.right, 48) - 1), std::max(top, edge(b.bottom, 32) - 1)));
}

class Driver {
public:
    // Each Driver draws every choice from its own generator seeded with `seed`, so a printed seed
    // replays the same steps.
    Driver(AppFixture& f, uint32_t seed) : f_(f), view_(f.window().mapView()), rng_(seed) {}
    // One line per step, in order, printed when a check fails.
    QStringList log;

    void step() {
        EditMenu& edit = *f_.window().editMenu();
        // A drag of the specified tools may edit at every cell it passes.
        paintingDrag_ = false;
        // Read before the step runs, because the step itself may turn the region tool on or off.
        const bool painting = !f_.session().regionTool().active();
        switch (pick(14)) {
        case 0: say("select mode"), f_.window().selectButton()->click(); break;
        case 1: say("block mode"), f_.window().modeButton(EditMode::Block)->click(); break;
        case 2:
        case 3:
        case 4:
            drag();
            // A drag made while the region tool was off may add many History rows, so check()
            // skips its row limit for this step only.
            paintingDrag_ = painting;
            break;
        case 5: {
            const QPoint p = somewhere();
            say(QString("double click %1,%2").arg(p.x()).arg(p.y()));
            // Qt delivers a double click after a press, so only the release is sent after it.
            send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, mods());
            send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            break;
        }
        case 6: say("esc"), QTest::keyClick(view_, Qt::Key_Escape); break;
        case 7: say("copy"), edit.copy(); break;
        // The comma operator runs say() first, so log.back() is the word just picked and chooses
        // between cut and delete.
        case 8: say(pick(2) ? "cut" : "delete"), (log.back() == "cut" ? edit.cut() : edit.deleteCells()); break;
        case 9: say("paste"), edit.paste(); break;
        case 10: say("skip empty"), edit.skipEmptyAction()->trigger(); break;
        case 11: {
            const auto layer = RegionLayer(pick(kRegionLayerCount));
            say(QString("layer %1").arg(LayerName(layer)));
            edit.layerAction(layer)->trigger();
            break;
        }
        case 12: say("undo"), QTest::keyClick(view_, Qt::Key_Z, Qt::ControlModifier); break;
        default:
            if (pick(2)) {
                say("zoom"), pick(2) ? f_.session().zoomIn() : f_.session().zoomOut();
            } else {
                // pick(maximum + 1) gives any value from 0 to maximum inclusive, and 0 when the
                // bar cannot scroll.
                const int v = pick(view_->horizontalScrollBar()->maximum() + 1);
                say(QString("scroll %1").arg(v));
                view_->horizontalScrollBar()->setValue(v);
            }
            break;
        }
        // Lets the posted repaints and the overlay updates run, so check() sees the state after
        // the step.
        QApplication::processEvents();
    }

    // Empty when every invariant holds.
    QString check(size_t rowsBefore) {
        const QImage shown = view_->pictureWithoutCursor();
        // Compares the whole canvas, without the cursor, not just the changed area.
        if (shown != FullRepaint(f_.session(), view_)) return "the canvas is not a full repaint";
        const RegionOverlay& overlay = view_->regionOverlay();
        const CellBox bounds = f_.session().regions().selection().bounds();
        const double zoom = f_.session().view().zoomRate;
        const std::optional<QRect> drawn = overlay.selectionArea();
        // An empty selection must draw no selection area. A non-empty one must draw exactly
        // CellsRect of its bounds at the current zoom.
        const bool placed = bounds.empty() ? !drawn.has_value() : drawn && *drawn == CellsRect(bounds, zoom);
        if (!placed) return "the selection's overlay is not where the selection is";
        // Only presence is compared: a preview box in the session must have a preview overlay, and
        // none must have none.
        if (overlay.previewArea().has_value() != f_.session().regionTool().previewBox().has_value())
            return "the preview's overlay does not follow the paste";
        const size_t rows = f_.window().historyDock()->history().entries().size();
        // rowsBefore is read before step(). A step other than a painting drag may add zero or one
        // row; undo may remove rows.
        if (!paintingDrag_ && rows > rowsBefore + 1) return QString("one step added %1 History rows").arg(rows - rowsBefore);
        return {};
    }
    size_t rows() const { return f_.window().historyDock()->history().entries().size(); }

private:
    // Uniform over 0 to n-1; n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    void say(const QString& s) { log << s; }
    Qt::KeyboardModifiers mods() {
        const int m = pick(4);
        // Values 0 and 3 both give no modifier, so half the drags and double clicks are plain and
        // a quarter each use Shift or Ctrl.
        return m == 1 ? Qt::ShiftModifier : m == 2 ? Qt::ControlModifier : Qt::NoModifier;
    }
    QPoint somewhere() {
        const QSize v = view_->viewport()->size();
        // Any pixel of the viewport; pick needs a width and height of at least 1.
        return QPoint(pick(v.width()), pick(v.height()));
    }
    void send(QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held, Qt::KeyboardModifiers m) {
        QWidget* vp = view_->viewport();
        QMouseEvent e(type, QPointF(p), vp->mapToGlobal(QPointF(p)), b, held, m);
        QApplication::sendEvent(vp, &e);
    }
    void drag() {
        // One time in three the end equals the start, making the drag a plain click.
        const QPoint a = somewhere(), b = pick(3) ? somewhere() : a;
        const Qt::KeyboardModifiers m = mods();
        say(QString("drag %1,%2 -> %3,%4 mods %5").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()).arg(int(m)));
        // A button-less move to the start comes first, so the press lands where the pointer
        // already hovers.
        send(QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton, m);
        send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, m);
        // One move at the midpoint, so the drag passes cells between its ends before reaching the
        // end.
        send(QEvent::MouseMove, (a + b) / 2, Qt::NoButton, Qt::LeftButton, m);
        send(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton, m);
        send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, m);
    }

    AppFixture& f_;
    MapView* view_;
    std::mt19937 rng_;
    bool paintingDrag_ = false;
};

} // namespace

class TestRegionViewInvariant : public QObject {
    Q_OBJECT
private slots:
    void randomRegionStepsKeepTheViewTrue();
};

void TestRegionViewInvariant::randomRegionStepsKeepTheViewTrue() {
    // Without the variable, six sequences run.
    const int sequences = qEnvironmentVariableIsSet("MAPEDIT_REGION_VIEW_SEQUENCES")
                              ? qEnvironmentVariableIntValue("MAPEDIT_REGION_VIEW_SEQUENCES")
                              : 6;
    // Without the variable, the first seed is 1; each later sequence uses the next seed.
    const uint32_t first = qEnvironmentVariableIsSet("MAPEDIT_REGION_VIEW_SEED")
                               ? uint32_t(qEnvironmentVariableIntValue("MAPEDIT_REGION_VIEW_SEED"))
                               : 1;
    for (uint32_t seed = first; seed < first + uint32_t(sequences); ++seed) {
        // A fresh window per seed, with tile libraries of 150, 120 and 20 entries, so no state
        // carries between sequences.
        AppFixture f([](const QString& dir) {
            WriteLibrary(dir + "/Tiles.orb", 150);
            WriteLibrary(dir + "/SmTiles.Orb", 120);
            WriteLibrary(dir + "/Objects.orb", 20);
        });
        f.show(700, 500);
        EditorSession& s = f.session();
        // A second generator with the same seed fills the map, so the map also follows from the
        // printed seed.
        std::mt19937 fill(seed);
        s.doc().width = 80;
        s.doc().height = 60;
        for (int x = 0; x < 80; ++x)
            for (int y = 0; y < 60; ++y) {
                // Back tiles only on cells with both coordinates even, numbered 1 to 3; the other
                // layers are scattered at random.
                if (x % 2 == 0 && y % 2 == 0) s.doc().grid.setBackTile(x, y, 1 + int(fill() % 3));
                if (fill() % 5 == 0) s.doc().grid.setMiddleTile(x, y, 1 + int(fill() % 4));
                if (fill() % 7 == 0) s.doc().grid.setObject(x, y, 1 + int(fill() % 5));
                if (fill() % 11 == 0) s.doc().grid.setLight(x, y, 1 + int(fill() % 3));
            }
        // Sizes the view to the 80 by 60 map filled above. History is restarted so the fill is its
        // base rather than undoable steps. The map is then repainted before the first check.
        s.sizeMapView();
        s.restartHistory("Open");
        f.window().mapView()->repaintMap();
        QApplication::processEvents();
        Driver d(f, seed);
        // Thirty steps per seed, each measured against the History row count read just before it.
        for (int i = 0; i < 30; ++i) {
            const size_t rows = d.rows();
            d.step();
            const QString why = d.check(rows);
            // The message carries the seed and every step so far, one per line.
            QVERIFY2(why.isEmpty(), qPrintable(QString("seed %1: %2 after:\n  %3").arg(seed).arg(why, d.log.join("\n  "))));
        }
    }
}

QTEST_MAIN(TestRegionViewInvariant)
#include "tst_region_view_invariant.moc"
