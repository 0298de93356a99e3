// What you see is the map: the real map view on the demo pack's sample map,
// driven by seeded random sequences of edit modes, draw targets, palette
// clicks, buttons, modifiers, clicks and drags (also beyond the view's
// edges), hover moves, zooms, scrolls, layer switches, Ctrl+Z, F5, History
// jumps, Cell Move and Map Scroll. After every event the view's canvas (the
// XOR cursor taken off) must equal a fresh full repaint of the same view,
// pixel for pixel. A failure prints its seed and the steps that led to it.
//
// MAPEDIT_VIEW_EVENTS=N runs sequences until N events were checked (the long
// mode); MAPEDIT_VIEW_SEED=S runs the one sequence of seed S.

#include "app_fixture.h"
#include "map_view/full_repaint.h"

#include "app/dialogs/door_dialog.h"
#include "app/dialogs/light_dialog.h"
#include "app/dialogs/scroll_map_dialog.h"
#include "app/docks/cell_inspector_dock.h"
#include "app/docks/history_dock.h"
#include "app/map_view/map_canvas.h"
#include "app/map_view/map_view.h"
#include "demo_assets/art.h"
#include "render/map_renderer.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <random>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// Events checked when no variable is set. The loop starts a new seed until this many have been
// reached.
constexpr int kDefaultEvents = 320;
// Steps per seed; a step may be several events when it is a press and drag.
constexpr int kStepsPerSequence = 60;

// QVERIFY inside a void function returns from it on the first failed write, skipping the files
// after it.
void WriteDemoPack(const QString& dir) {
    QVERIFY(WriteOrbLibrary((dir + "/Tiles.orb").toStdString(), demo::MakeBigTiles(), OrbFormat::Rgb565));
    QVERIFY(WriteOrbLibrary((dir + "/SmTiles.Orb").toStdString(), demo::MakeSmallTiles(), OrbFormat::Palette8));
    for (int lib = 1; lib <= 4; ++lib) {
        // Library 1 is named Objects.orb, and libraries 2 to 4 are named Objects2.orb to
        // Objects4.orb.
        const QString name = lib == 1 ? "Objects.orb" : QString("Objects%1.orb").arg(lib);
        QVERIFY(WriteOrbLibrary((dir + "/" + name).toStdString(), demo::MakeObjects(lib), OrbFormat::Rgb565));
    }
    QVERIFY(demo::WriteSampleMap(dir));
}

// Three object sets: a tree on grass with a mark, a lit doorway, a cluster.
void AddObjectSets(ObjectSetPalette& sets) {
    // Builds one cell of a set at an offset from the set's anchor. doorOffset is 1 whenever a door
    // is given and 0 otherwise.
    auto cell = [](int x, int y, int tile, int object, uint8_t light = 0, uint8_t door = 0, uint8_t marks = 0) {
        ObjSetCell c;
        c.x = x;
        c.y = y;
        c.tileImage = tile;
        c.objectNum = object;
        c.light = light;
        c.door = door;
        c.doorOffset = door ? 1 : 0;
        c.marks = marks;
        return c;
    };
    sets.insertSet(0, ObjectSet{cell(0, 0, 2, 3, 0, 0, kSetFrontMark), cell(1, 0, -1, -1, 2)});
    sets.insertSet(1, ObjectSet{cell(0, 0, 100, 65535 + 2, 3, 0x85), cell(0, 1, -1, 4)});
    // The third set reaches into a negative column, so stamping it near the left edge covers cells
    // outside the map.
    sets.insertSet(2, ObjectSet{cell(0, 0, -1, 1), cell(1, 1, -1, 2), cell(-1, 2, 52, 5, 0, 0, kSetBackMark)});
}

class Driver {
public:
    Driver(AppFixture& f, uint32_t seed) : f_(f), view_(f.window().mapView()), rng_(seed) {}

    const QStringList& log() const { return log_; }
    int events() const { return events_; }

    // One random step (one or more events), each event checked; false on
    // the first difference, described in `why`.
    bool step(QString& why) {
        // Out of 100: mode 8, target 6, palette 10, zoom 4, scroll 5, layer 3, key 4, History jump
        // 3, Cell Move 2, Map Scroll 1, hover 8, and the remaining 46 a press and drag.
        const int kind = pick(100);
        if (kind < 8) return checked(chooseMode(), why);
        if (kind < 14) return checked(chooseTarget(), why);
        if (kind < 24) return checked(clickPalette(), why);
        if (kind < 28) return checked(zoom(), why);
        if (kind < 33) return checked(scroll(), why);
        if (kind < 36) return checked(toggleLayer(), why);
        if (kind < 40) return checked(key(), why);
        if (kind < 43) return checked(jump(), why);
        if (kind < 45) return checked(cellMove(), why);
        if (kind < 46) return checked(mapScroll(), why);
        if (kind < 54) return checked(hover(), why);
        // Checks after its press, after each move and after its release, rather than once through
        // checked().
        return pressAndDrag(why);
    }

    // The canvas against a full repaint once the events are handled.
    bool same(QString& why) {
        // Counted even when the comparison fails, so the test's total includes the failing event.
        ++events_;
        // Handles posted events before reading the canvas, so a lazy repaint is not taken for a
        // stale picture.
        QApplication::processEvents();
        const QImage shown = view_->pictureWithoutCursor();
        const QImage full = FullRepaint(f_.session(), view_);
        // Only the painted box of the map is compared, not the viewport's area outside the map.
        const QRect box = view_->paintBoxOnViewport();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (shown.pixel(x, y) != full.pixel(x, y)) {
                    // Canvas pixels are viewport coordinates; adding the scroll offsets gives map
                    // coordinates for the cell lookup.
                    const auto [col, row] = f_.session().mouseToCell(x + view_->scrollX(), y + view_->scrollY());
                    why = QString("pixel (%1, %2) of the view, in cell (%3, %4): %5 shown, %6 in a full repaint")
                              .arg(x)
                              .arg(y)
                              .arg(col)
                              .arg(row)
                              .arg(shown.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0'))
                              .arg(full.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0'));
                    return false;
                }
        return true;
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(int percent) { return pick(100) < percent; }
    // Every action is followed by a comparison; its own result is not used.
    bool checked(bool, QString& why) { return same(why); }
    void note(const QString& what) { log_ << what; }

    Qt::KeyboardModifiers modifiers() {
        Qt::KeyboardModifiers mods;
        if (chance(25)) mods |= Qt::ShiftModifier;
        if (chance(30)) mods |= Qt::ControlModifier;
        if (chance(20)) mods |= Qt::AltModifier;
        return mods;
    }
    static QString modsText(Qt::KeyboardModifiers mods) {
        QString t;
        if (mods & Qt::ShiftModifier) t += "Shift+";
        if (mods & Qt::ControlModifier) t += "Ctrl+";
        if (mods & Qt::AltModifier) t += "Alt+";
        return t;
    }

    bool chooseMode() {
        // Any of six edit modes, numbered 0 to 5, clicked through the mode's button like a user
        // would.
        const int mode = pick(6);
        note(QString("mode %1").arg(mode));
        QTest::mouseClick(f_.window().modeButton(EditMode(mode)), Qt::LeftButton);
        return true;
    }

    bool chooseTarget() {
        static const DrawTarget targets[] = {DrawTarget::BigTile, DrawTarget::Object,    DrawTarget::ObjectSet,
                                             DrawTarget::SmallTile, DrawTarget::Light, DrawTarget::Door};
        const DrawTarget target = targets[pick(6)];
        note(QString("target %1").arg(int(target)));
        f_.window().drawTargetAction(target)->trigger();
        return true;
    }

    bool clickPalette() {
        EditorSession& s = f_.session();
        switch (pick(5)) {
        case 0: {
            const int row = pick(9);
            note(QString("Tile row %1").arg(row));
            s.mainPalClick(row);
            break;
        }
        case 1: {
            const int row = pick(40), col = pick(5);
            note(QString("Tile Detail %1, %2").arg(row).arg(col));
            s.tileDetailClick(row, col);
            break;
        }
        case 2: {
            const int row = pick(4);
            note(QString("Small Tile row %1").arg(row));
            s.smallPalClick(row);
            break;
        }
        case 3: {
            const int library = pick(4), col = pick(12);
            note(QString("Object library %1 column %2").arg(library).arg(col));
            // The library is selected before the column click, so the column refers to that
            // library's grid.
            s.objectBrowser().cbOrbIndexListChange(library);
            s.objectBrowser().objGridClick(col);
            break;
        }
        default: {
            const int row = pick(4);
            note(QString("Object Set row %1").arg(row));
            s.objectSetGridClick(row);
        }
        }
        return true;
    }

    bool zoom() {
        const bool in = chance(50);
        note(in ? "zoom in" : "zoom out");
        in ? f_.session().zoomIn() : f_.session().zoomOut();
        return true;
    }

    bool scroll() {
        QScrollBar* bar = chance(50) ? view_->horizontalScrollBar() : view_->verticalScrollBar();
        // Any value from minimum to maximum inclusive.
        const int to = bar->minimum() + pick(bar->maximum() - bar->minimum() + 1);
        note(QString("scroll %1 to %2").arg(bar == view_->horizontalScrollBar() ? "across" : "down").arg(to));
        bar->setValue(to);
        return true;
    }

    bool toggleLayer() {
        const Layer layer = Layer(pick(5));
        note(QString("layer %1").arg(int(layer)));
        f_.window().layerAction(layer)->trigger();
        return true;
    }

    bool key() {
        if (chance(70)) {
            note("Ctrl+Z");
            QTest::keyClick(view_, Qt::Key_Z, Qt::ControlModifier);
        } else {
            note("F5");
            QTest::keyClick(view_, Qt::Key_F5);
        }
        return true;
    }

    bool jump() {
        HistoryDock* dock = f_.window().historyDock();
        const auto& entries = dock->history().entries();
        uint64_t serial = dock->history().baseSerial();
        // Eight times in ten an existing entry's serial, else the base serial; the base is also
        // used when History is empty.
        if (!entries.empty() && chance(80)) serial = entries[size_t(pick(int(entries.size())))].serial;
        note(QString("History jump to %1").arg(serial));
        f_.session().jumpToHistory(serial);
        return true;
    }

    bool cellMove() {
        const QString picture = QString::number(pick(12));
        if (chance(50)) {
            // The offset ranges from -1 to 3.
            const QString offset = QString::number(pick(5) - 1);
            note(QString("Cell Move insert %1 by %2").arg(picture, offset));
            f_.session().cellMoveInsert(picture.toStdString(), offset.toStdString());
        } else {
            note(QString("Cell Move delete %1").arg(picture));
            f_.session().cellMoveDelete(picture.toStdString());
        }
        return true;
    }

    bool mapScroll() {
        // Each shift ranges from -3 to 3 cells.
        const QString dx = QString::number(pick(7) - 3), dy = QString::number(pick(7) - 3);
        note(QString("Map Scroll %1, %2").arg(dx, dy));
        // Queued before the trigger: the trigger opens the modal dialog, whose event loop then
        // runs this timer to fill in and accept the dialog. If no such dialog is active, nothing
        // happens.
        QTimer::singleShot(0, [=] {
            if (auto* dialog = qobject_cast<ScrollMapDialog*>(QApplication::activeModalWidget())) {
                dialog->xEdit()->setText(dx);
                dialog->yEdit()->setText(dy);
                dialog->accept();
            }
        });
        f_.window().findAction("Map Scroll")->trigger();
        return true;
    }

    QPoint somewhere() {
        const QRect box = view_->paintBoxOnViewport();
        // std::max keeps pick's argument at least 1 when the painted box is empty.
        return {box.left() + pick(std::max(1, box.width())), box.top() + pick(std::max(1, box.height()))};
    }

    bool hover() {
        const QPoint pos = somewhere();
        note(QString("hover (%1, %2)").arg(pos.x()).arg(pos.y()));
        send(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        return true;
    }

    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods) {
        QWidget* target = view_->viewport();
        QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, buttons, mods);
        QApplication::sendEvent(target, &event);
    }

    // The light and door questions opened by a click are answered at once.
    void answerDialogs() {
        // All answers are drawn before the timer is queued, whether or not a dialog opens. This
        // keeps the generator's sequence the same for a given seed.
        const int light = pick(5), door = pick(4), offset = pick(3);
        const bool core = chance(30), ok = chance(80);
        QTimer::singleShot(0, [=] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<LightDialog*>(modal)) {
                dialog->edit()->setText(QString::number(light));
                dialog->accept();
            } else if (auto* dialog = qobject_cast<DoorDialog*>(modal)) {
                dialog->indexEdit()->setText(QString::number(door));
                dialog->offsetEdit()->setText(QString::number(offset));
                dialog->coreBox()->setChecked(core);
                // Two times in ten the door dialog is cancelled, so a refused door edit is checked
                // too.
                ok ? dialog->accept() : dialog->reject();
            }
        });
    }

    bool pressAndDrag(QString& why) {
        // Left is listed three times, so it is pressed three times in five.
        static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::LeftButton, Qt::LeftButton,
                                                  Qt::RightButton, Qt::MiddleButton};
        const Qt::MouseButton button = buttons[pick(5)];
        const Qt::KeyboardModifiers mods = modifiers();
        QPoint pos = somewhere();
        note(QString("press %1%2 at (%3, %4)")
                 .arg(modsText(mods))
                 .arg(button == Qt::LeftButton ? "left" : button == Qt::RightButton ? "right" : "middle")
                 .arg(pos.x())
                 .arg(pos.y()));
        // Queued before the press, because the press may open a light or door dialog modally.
        answerDialogs();
        send(QEvent::MouseButtonPress, pos, button, button, mods);
        if (!same(why)) return false;
        // Zero to six moves; with zero moves the press is released where it landed.
        const int moves = pick(7);
        for (int i = 0; i < moves; ++i) {
            // Mostly a few cells on, now and then out of the view.
            const int reach = chance(10) ? 400 : 40;
            // Steps of up to 40 pixels each way, or up to 400 one time in ten. Moves are
            // cumulative and can go beyond the viewport.
            pos += QPoint(pick(2 * reach + 1) - reach, pick(2 * reach + 1) - reach);
            note(QString("  drag to (%1, %2)").arg(pos.x()).arg(pos.y()));
            // The pressed button is reported as held during each move, as in a real drag.
            send(QEvent::MouseMove, pos, Qt::NoButton, button, mods);
            if (!same(why)) return false;
        }
        note("  release");
        send(QEvent::MouseButtonRelease, pos, button, Qt::NoButton, mods);
        return same(why);
    }

    AppFixture& f_;
    MapView* view_;
    std::mt19937 rng_;
    QStringList log_;
    int events_ = 0;
};

} // namespace

class TestViewInvariant : public QObject {
    Q_OBJECT
private slots:
    void canvasIsAFullRepaintAfterEveryEvent();
    void erasingUnderTheMouseShowsAtOnceInViewAndInspector();
};

void TestViewInvariant::canvasIsAFullRepaintAfterEveryEvent() {
    AppFixture f(WriteDemoPack);
    f.show();
    const QString map = f.dir.filePath("village.map");
    AddObjectSets(f.session().objectSets());
    bool haveEvents = false, haveSeed = false;
    const int wanted = qEnvironmentVariableIntValue("MAPEDIT_VIEW_EVENTS", &haveEvents);
    const uint32_t onlySeed = uint32_t(qEnvironmentVariableIntValue("MAPEDIT_VIEW_SEED", &haveSeed));
    // With a seed the loop condition runs exactly one sequence, whatever the budget.
    const int budget = haveSeed ? 1 : haveEvents ? wanted : kDefaultEvents;
    int events = 0;
    // Without a seed, seeds 1, 2, 3 and so on run until the events checked reach the budget; the
    // last sequence may overshoot it.
    for (uint32_t seed = haveSeed ? onlySeed : 1; haveSeed ? seed == onlySeed : events < budget; ++seed) {
        // Cleared before reopening, so openFile sees an unmodified document even after the
        // previous sequence's edits.
        f.session().doc().modified = false;
        // Each sequence starts from the sample map as saved, not from the previous sequence's
        // edits.
        QVERIFY(f.window().openFile(map));
        Driver driver(f, seed);
        QString why;
        bool ok = true;
        for (int i = 0; ok && i < kStepsPerSequence; ++i) ok = driver.step(why);
        // Adds every event the driver checked, including a failing one.
        events += driver.events();
        if (!ok) {
            qWarning().noquote() << "seed" << seed << "(MAPEDIT_VIEW_SEED=" + QString::number(seed) + "), steps:\n  "
                                 << driver.log().join("\n  ");
            // Names the last step logged before the difference and the pixel found.
            QFAIL(qPrintable(QString("seed %1, after \"%2\": %3").arg(seed).arg(driver.log().back(), why)));
        }
    }
    qInfo("%d events checked", events);
}

// The Erase tool redraws nothing itself: the tree under the mouse must go
// from the view and from the Cell Inspector without any other event.
void TestViewInvariant::erasingUnderTheMouseShowsAtOnceInViewAndInspector() {
    AppFixture f(WriteDemoPack);
    f.show();
    f.session().doc().modified = false;
    QVERIFY(f.window().openFile(f.dir.filePath("village.map")));
    const MapGrid& grid = f.session().doc().grid;
    MapView* view = f.window().mapView();
    QPoint tree(-1, -1);
    // Scans rows from 2 and columns from 2, taking the first cell that holds an object.
    for (int y = 2; y < 25 && tree.x() < 0; ++y)
        for (int x = 2; x < 35 && tree.x() < 0; ++x)
            if (grid.getObjectNumber(x, y) >= 0) tree = QPoint(x, y);
    QVERIFY(tree.x() >= 0);
    CellInspectorDock* inspector = f.window().cellInspectorDock();
    inspector->show();
    const double zoom = f.session().view().zoomRate;
    // A point three pixels inside the cell's top-left corner, converted to viewport coordinates by
    // subtracting the scroll.
    const QPoint pos(int(tree.x() * 48 * zoom) + 3 - view->scrollX(), int(tree.y() * 32 * zoom) + 3 - view->scrollY());
    QTest::mouseMove(view->viewport(), pos);
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), view->viewport()->mapToGlobal(QPointF(pos)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // A move sent straight to the viewport, so the view records the hovered cell before the
    // inspector reads it.
    QApplication::sendEvent(view->viewport(), &move);
    inspector->showCell();
    QVERIFY(inspector->text(CellInspectorDock::Row::Object).contains("picture"));
    const QImage before = view->pictureWithoutCursor();

    QTest::mouseClick(f.window().modeButton(EditMode::Erase), Qt::LeftButton);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), view->viewport()->mapToGlobal(QPointF(pos)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    // The press alone erases; no move or release is sent.
    QCOMPARE(grid.getObjectNumber(tree.x(), tree.y()), -1);
    // The canvas changed at once, before any paint event, to the full repaint.
    const QImage after = view->pictureWithoutCursor();
    // Read straight after the press, so the canvas must already differ, before any paint event
    // runs.
    QVERIFY(after != before);
    QCOMPARE(after, FullRepaint(f.session(), view));
    // Polls for a while, letting the inspector update through later events.
    QTRY_VERIFY(!inspector->text(CellInspectorDock::Row::Object).contains("picture"));
}

QTEST_MAIN(TestViewInvariant)
#include "tst_view_invariant.moc"
