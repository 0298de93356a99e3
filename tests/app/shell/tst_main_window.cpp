// The main window at start-up and its controls: menus, mode buttons, the
// draw-target radio items, the status bar and the key preview.

#include "app_fixture.h"

#include "app/shell/edit_menu.h"

#include "app/map_view/map_view.h"
#include "app/palettes/object_browser_window.h"
#include "app/palettes/small_tile_palette.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/palettes/tile_palette.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>

using namespace mapedit;
using namespace mapedit::testing;

// Checks the main window as it comes up and as its controls are used: the menu bar and every
// menu's items in order, the mode buttons as one exclusive group, the Tools menu's draw-target
// marks kept apart from the session's draw target, the status labels a one-second timer rewrites,
// key handling on the map view, the progress dialog's ownership and the History step keys. Each
// test builds its own AppFixture, so no state passes from one test to the next. The metatype
// declaration lets DrawTarget serve as a column in drawTargetItems_data.
Q_DECLARE_METATYPE(DrawTarget)

namespace {

// Turns a menu into its item texts in order, with each separator written as "-", so a whole menu
// can be compared with one string list.
QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QString("-") : a->text());
    return texts;
}

// Collects the texts of the checked draw-target items in this fixed order. An empty list means no
// item carries a mark, whatever value the session's drawTarget holds.
QStringList CheckedTargets(MainWindow& w) {
    QStringList checked;
    for (DrawTarget t : {DrawTarget::BigTile, DrawTarget::SmallTile, DrawTarget::Object,
                         DrawTarget::ObjectSet, DrawTarget::Light, DrawTarget::Door})
        if (w.drawTargetAction(t)->isChecked()) checked << w.drawTargetAction(t)->text();
    return checked;
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void menusHaveEveryItemInOrder();
    void startUpState();
    void statusTextsAfterATimerTick();
    void drawTargetItems_data();
    void drawTargetItems();
    void paletteClicksLeaveCheckMarks();
    void modeButtonsFormOneGroup();
    void keysArePreviewedOnce();
    void layerItemsToggleTheSession();
    void closingAsksNothingWhenUnmodified();
    void batchProgressHasOneOwner();
    void toolStatusSaysModeTargetAndPick();
    void stepKeysWalkTheHistory();
};

void TestMainWindow::menusHaveEveryItemInOrder() {
    AppFixture f;
    QStringList bar;
    // Menu titles in bar order; the mnemonic markers are part of the compared text.
    for (QAction* a : f.window().menuBar()->actions()) bar << a->text();
    // The specified menus in their order, with "Edit(&E)" right after "File(&F)".
    QCOMPARE(bar, QStringList({"File(&F)", "Edit(&E)", "Palette(&P)", "Obj Editor(&O)", "Tools(&T)", "Show(&V)",
                               "Options(&Q)", "Help(&H)"}));
    // Index 1 of the bar is Edit, checked first before it is taken out of the list.
    QList<QAction*> menus = f.window().menuBar()->actions();
    QCOMPARE(MenuTexts(menus[1]->menu()),
             QStringList({"Copy", "Cut", "Delete", "Paste", "Skip Empty", "-", "Select", "Select All", "Select None",
                          "-", "Replace…", "-", "Layers", "-", "Step Back", "Step Forward", "-", "Pick",
                          "Paint Selection"}));
    // With Edit removed the indexes shift: 0 File, 1 Palette, 2 Obj Editor, 3 Tools, 4 Show, 5
    // Options, 6 Help.
    menus.removeAt(1);
    QCOMPARE(MenuTexts(menus[0]->menu()),
             QStringList({"New", "-", "Clear Edited", "Segment Map", "Resize", "-", "Open(&O)",
                          "Open Old Format", "Save", "Save As", "-", "Batch Convert(Old)", "-",
                          "Save To BMP", "-", "Recent files", "-", "Exit", "-", "Export Picture…",
                          "Resolve Conflicts…"}));
    QCOMPARE(MenuTexts(menus[1]->menu()),
             QStringList({"Tile", "Tile Detail", "Object Set", "Object", "Small Tile"}));
    QCOMPARE(MenuTexts(menus[2]->menu()), QStringList({"Object Editor"}));
    QCOMPARE(MenuTexts(menus[3]->menu()),
             QStringList({"Big Tile", "Object", "Object Tile Set", "Small Tile", "Light Effect",
                          "Update Door", "-", "Map Scroll", "-", "Cell Move", "-", "Go to Cell…",
                          "Find Next"}));
    QCOMPARE(MenuTexts(menus[4]->menu()), QStringList({"Backround Tile", "Middle Tile", "Objects",
                                                       "Attrib Marks", "-", "Transparency", "-", "Grid",
                                                       "-", "Lights", "Door Labels", "Region Overlay",
                                                       "-", "Overview", "Cell Inspector", "World", "History"}));
    QCOMPARE(MenuTexts(menus[5]->menu()), QStringList({"View Normal Size", "-", "Library Folder…", "Language"}));
    QCOMPARE(MenuTexts(menus[6]->menu()), QStringList({"About(&A)", "Keys and Mouse"}));
}

void TestMainWindow::startUpState() {
    AppFixture f;
    f.show();
    MainWindow& w = f.window();
    // Block is the starting mode, on the button and in the session alike.
    QVERIFY(w.modeButton(EditMode::Block)->isChecked());
    QCOMPARE(f.session().tools().editMode, EditMode::Block);
    // No draw-target item is checked at start, although the session's drawTarget is BigTile: the
    // marks and the value are separate.
    QVERIFY(CheckedTargets(w).isEmpty());
    QCOMPARE(f.session().tools().drawTarget, DrawTarget::BigTile);
    QStringList shown;
    for (Layer l : {Layer::Background, Layer::Middle, Layer::Objects, Layer::AttribMarks,
                    Layer::Transparency})
        shown << (w.layerAction(l)->isChecked() ? "on" : "off");
    // Attrib Marks is the one layer shown unchecked at start.
    QCOMPARE(shown, QStringList({"on", "on", "on", "off", "on"}));
    QVERIFY(!w.findAction("View Normal Size")->isChecked());
    // The palettes and dialogs wait hidden.
    const AppWindows& all = f.app->windows();
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             all.tilePalette, all.tileDetail, all.smallTile, all.objectBrowser, all.objectEditor,
             all.objectSetPalette, all.segmentWindow})
        QVERIFY(!hidden->isVisible());
    // No library in the folder: each missing one warned, start-up went on.
    QVERIFY(f.app->host().shownMessages().size() >= 10);
    // The paint box has these exact sizes right after start-up.
    QCOMPARE(f.session().paintBoxWidth(), 3841);
    QCOMPARE(f.session().paintBoxHeight(), 2561);
}

void TestMainWindow::statusTextsAfterATimerTick() {
    AppFixture f;
    f.show();
    MainWindow& w = f.window();
    // Before the first tick the label still holds its initial text.
    QCOMPARE(w.statusLabel(StatusPanel::MapName)->text(), QString("Untitled.map"));
    QVERIFY(w.timer1()->isActive());
    QCOMPARE(w.timer1()->interval(), 1000);
    // The timer ticks every 1000 ms, so waiting up to 3000 ms allows for several ticks before the
    // text is expected to change.
    QTRY_COMPARE_WITH_TIMEOUT(w.statusLabel(StatusPanel::MapName)->text(), QString("未命名"), 3000);
    QCOMPARE(w.statusLabel(StatusPanel::FileName)->text(), QString("未命名"));
    QCOMPARE(w.statusLabel(StatusPanel::ZoomRate)->text(), QString("100:40"));
    QCOMPARE(w.statusLabel(StatusPanel::Coord)->width(), 89);
    QCOMPARE(w.statusLabel(StatusPanel::ZoomRate)->width(), 64);
    QCOMPARE(w.statusLabel(StatusPanel::MapName)->width(), 88);
    QCOMPARE(w.statusLabel(StatusPanel::MapName)->alignment(), Qt::AlignCenter);
    // Only the flag changes here; no signal is sent, so the label changes on a later tick, which
    // is why the check waits again.
    f.session().doc().modified = true;
    QTRY_COMPARE_WITH_TIMEOUT(w.statusLabel(StatusPanel::MapName)->text(), QString("未保存"), 3000);
}

// Each row gives the Tools items clicked in turn, the item texts expected to stay checked, and the
// drawTarget expected afterwards. For example, two clicks on "Light Effect" leave no mark, yet
// drawTarget stays Light.
void TestMainWindow::drawTargetItems_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<DrawTarget>("target");
    QTest::newRow("one item") << QStringList{"Object"} << QStringList{"Object"} << DrawTarget::Object;
    QTest::newRow("again unchecks, value stays")
        << QStringList{"Light Effect", "Light Effect"} << QStringList{} << DrawTarget::Light;
    QTest::newRow("another moves the mark")
        << QStringList{"Big Tile", "Update Door"} << QStringList{"Update Door"} << DrawTarget::Door;
    QTest::newRow("after unchecking, a click checks")
        << QStringList{"Small Tile", "Small Tile", "Small Tile"} << QStringList{"Small Tile"}
        << DrawTarget::SmallTile;
    QTest::newRow("object tile set")
        << QStringList{"Object Tile Set"} << QStringList{"Object Tile Set"} << DrawTarget::ObjectSet;
}

void TestMainWindow::drawTargetItems() {
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, checked);
    QFETCH(DrawTarget, target);
    AppFixture f;
    f.show();
    // On the full bar index 4 is Tools(&T): File, Edit, Palette, Obj Editor, Tools.
    QMenu* tools = f.window().menuBar()->actions()[4]->menu();
    for (const QString& text : clicks) {
        QAction* item = nullptr;
        // Exact text equality, so "Object" does not match "Object Tile Set".
        for (QAction* a : tools->actions())
            if (a->text() == text) item = a;
        // Stops the test before a null item could be triggered.
        QVERIFY(item);
        // trigger() toggles a checkable action just as a click does, which is how a second click
        // removes the mark.
        item->trigger();
    }
    QCOMPARE(CheckedTargets(f.window()), checked);
    QCOMPARE(f.session().tools().drawTarget, target);
    const std::optional<DrawTarget> sessionChecked = f.session().checkedDrawTargetItem();
    // The session's record of a checked item must exist exactly when the menu shows a mark.
    QCOMPARE(sessionChecked.has_value(), !checked.isEmpty());
}

void TestMainWindow::paletteClicksLeaveCheckMarks() {
    AppFixture f;
    f.show();
    f.window().drawTargetAction(DrawTarget::Object)->trigger();
    // A palette click changes the value only; the mark set through the Tools menu stays on Object.
    f.session().smallPalClick(0);
    QCOMPARE(f.session().tools().drawTarget, DrawTarget::SmallTile);
    QCOMPARE(CheckedTargets(f.window()), QStringList{"Object"});
}

void TestMainWindow::modeButtonsFormOneGroup() {
    AppFixture f;
    f.show();
    MainWindow& w = f.window();
    const EditMode modes[] = {EditMode::Area, EditMode::Block, EditMode::Fill,
                              EditMode::Limit, EditMode::Attrib, EditMode::Erase};
    const char* texts[] = {"Area", "Block", "Fill", "Limit", "Attrib", "Erase"};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(w.modeButton(modes[i])->text(), QString(texts[i]));
        // All six buttons share one fixed size.
        QCOMPARE(w.modeButton(modes[i])->size(), QSize(40, 25));
    }
    for (EditMode pressed : {EditMode::Fill, EditMode::Erase, EditMode::Area}) {
        QTest::mouseClick(w.modeButton(pressed), Qt::LeftButton);
        QCOMPARE(f.session().tools().editMode, pressed);
        // After each press exactly one button is checked, the one pressed.
        for (EditMode m : modes) QCOMPARE(w.modeButton(m)->isChecked(), m == pressed);
    }
    // A click in "Tile Detail" switches to Block; the button follows.
    f.session().tileDetailClick(0, 0);
    // Area was the last button pressed, so this shows the group moved its mark to Block.
    QVERIFY(w.modeButton(EditMode::Block)->isChecked());
    QVERIFY(!w.modeButton(EditMode::Area)->isChecked());
}

void TestMainWindow::keysArePreviewedOnce() {
    AppFixture f;
    f.show();
    MapGrid& grid = f.session().doc().grid;
    // Ctrl+Z restores the snapshot, whichever widget has the key first.
    for (QWidget* target : {static_cast<QWidget*>(f.window().mapView()),
                            static_cast<QWidget*>(f.window().mapView()->viewport()),
                            static_cast<QWidget*>(&f.window())}) {
        // A fresh snapshot in each round, taken before the light is set, so Ctrl+Z brings (3, 4)
        // back to 0.
        grid.saveUndo();
        grid.setLight(3, 4, 2);
        QTest::keyClick(target, Qt::Key_Z);
        QCOMPARE(int(grid.at(3, 4).light), 2); // Z alone does nothing
        QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(int(grid.at(3, 4).light), 0);
        // Sets the light again so the Ctrl+F11 step has something to undo.
        grid.setLight(3, 4, 2);
        QTest::keyClick(target, Qt::Key_F11, Qt::ControlModifier);
        // Ctrl+F11 undoes just as Ctrl+Z does.
        QCOMPARE(int(grid.at(3, 4).light), 0);
    }
}

void TestMainWindow::layerItemsToggleTheSession() {
    AppFixture f;
    f.show();
    QAction* objects = f.window().layerAction(Layer::Objects);
    // Each trigger flips both the session flag and the check mark, tested in both directions.
    objects->trigger();
    QVERIFY(!f.session().view().showObjects);
    QVERIFY(!objects->isChecked());
    objects->trigger();
    QVERIFY(f.session().view().showObjects);
    QVERIFY(objects->isChecked());
}

void TestMainWindow::closingAsksNothingWhenUnmodified() {
    AppFixture f;
    f.show();
    // close() returns true because an unmodified document raises no prompt that could refuse it.
    QVERIFY(f.window().close());
}

// The progress dialog belongs to the main window like every dialog; the host
// only watches it, so whichever goes first nothing is deleted twice.
void TestMainWindow::batchProgressHasOneOwner() {
    // On the heap so reset() can destroy the whole fixture mid-test while the QPointer is still
    // checked.
    auto f = std::make_unique<AppFixture>();
    GuiHost& host = f->app->host();
    host.startBatchProgress(5);
    // The QPointer turns null when the dialog is deleted, which is how the test sees each
    // deletion.
    QPointer<QProgressDialog> dialog = host.batchProgress();
    QVERIFY(dialog);
    QCOMPARE(dialog->parent(), &f->window());
    // Ending the batch deletes the dialog.
    host.endBatch();
    QVERIFY(!dialog);
    host.startBatchProgress(5);
    dialog = host.batchProgress();
    f.reset(); // the main window goes first and takes the dialog with it
    QVERIFY(!dialog);
}

// The field after the specified panels says what a left click does; the
// tool bar's target button shows the draw target in force, while the Tools
// menu's marks stay as its own items set them.
void TestMainWindow::toolStatusSaysModeTargetAndPick() {
    AppFixture f;
    f.show();
    MainWindow& w = f.window();
    QLabel* field = w.toolStatus();
    QVERIFY(field);
    QVERIFY(field->isVisible());
    // Positions are compared in window coordinates, which puts the field to the right of the
    // FileName panel.
    QVERIFY(field->mapTo(&w, QPoint()).x() > w.statusLabel(StatusPanel::FileName)->mapTo(&w, QPoint()).x());
    QCOMPARE(field->text(), QString("Block · Big Tile · no picture")); // no library here
    f.session().setEditMode(EditMode::Area);
    // In Area mode the third part shows the set, here "set 0".
    QCOMPARE(field->text(), QString("Area · Big Tile · set 0"));
    f.session().smallPalClick(0);
    QCOMPARE(field->text(), QString("Area · Small Tile · set 0"));
    QCOMPARE(w.targetButton()->text(), QString("Small Tile"));
    QVERIFY(w.targetButtonAction(DrawTarget::SmallTile)->isChecked());
    // The tool bar's target button follows the value while the Tools menu's marks stay empty.
    QCOMPARE(CheckedTargets(w), QStringList());
    w.targetButtonAction(DrawTarget::Object)->trigger();
    QCOMPARE(f.session().tools().drawTarget, DrawTarget::Object);
    QCOMPARE(field->text(), QString("Area · Object · no object"));
    // An item on the target button leaves the Tools menu's marks alone as well.
    QCOMPARE(CheckedTargets(w), QStringList());
    QVERIFY(!w.targetButtonAction(DrawTarget::SmallTile)->isChecked());
    w.drawTargetAction(DrawTarget::Light)->trigger();
    // For Light Effect the field has no third part.
    QCOMPARE(field->text(), QString("Area · Light Effect"));
    QVERIFY(w.targetButtonAction(DrawTarget::Light)->isChecked());
    f.session().regions().setLayers(LayerSet::of(RegionLayer::Objects));
    // Changing layers alone does not rebuild the field; it is rebuilt after toolStateChanged is
    // called.
    f.session().host().toolStateChanged();
    QCOMPARE(field->text(), QString("Area · Light Effect · layers: Objects"));
    w.selectButton()->click();
    QVERIFY(field->text().startsWith("Select"));
    w.pickButton()->click();
    // Pick mode turns on with the region tool off, and the Edit menu's Pick item is checked to
    // match.
    QVERIFY(f.session().pickMode());
    QVERIFY(!f.session().regionTool().active());
    QVERIFY(w.editMenu()->pickAction()->isChecked());
}

// Alt+Left and Alt+Right step through the History from the map view.
void TestMainWindow::stepKeysWalkTheHistory() {
    AppFixture f;
    f.show();
    f.window().activateWindow();
    // The window must be active before key events will reach the focused map view.
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    EditorSession& s = f.session();
    // In Attrib mode each left click sets a non-zero backTile, which mark() tests.
    s.setEditMode(EditMode::Erase);
    s.setEditMode(EditMode::Attrib);
    s.mouseDownAtCell(MouseButton::Left, {}, 4, 4);
    s.mouseDownAtCell(MouseButton::Left, {}, 8, 8);
    // Reads through a const session, so the check itself goes through the const doc() overload.
    const auto mark = [&](int x, int y) { return std::as_const(s).doc().grid.at(x, y).backTile != 0; };
    QVERIFY(mark(4, 4) && mark(8, 8));
    MapView* view = f.window().mapView();
    view->setFocus();
    // The first step back removes only the later click at (8, 8).
    QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(mark(4, 4) && !mark(8, 8));
    QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(!mark(4, 4));
    // Stepping forward restores (4, 4) but not (8, 8), so Step Forward stays enabled.
    QTest::keyClick(view, Qt::Key_Right, Qt::AltModifier);
    QVERIFY(mark(4, 4) && !mark(8, 8));
    QVERIFY(f.window().editMenu()->stepForwardAction()->isEnabled());
}

// Builds the application object and runs every private slot as a test.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
