// The object editor "Editor" inside a whole editor over small generated
// libraries: composing through the paint box, the palette's edit and the
// main menu item, the animation controls on "Ok", the lent "Tile Detail"
// palette, the keys, the detail grid and what the paint box shows.

#include "app_fixture.h"

#include "app/object_editor/object_editor_canvas.h"
#include "app/object_editor/object_editor_window.h"
#include "app/palettes/object_detail_grid.h"
#include "app/palettes/object_set_palette_window.h"
#include "app/palettes/palette_grid.h"
#include "app/palettes/set_grid.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/widgets/spin_edit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// Builds a fresh fixture whose setup callback writes five generated libraries into its directory,
// then shows it. The counts passed here are the column counts the tests expect: Objects.orb gives
// 10, Objects2.orb gives 5 and objects9.orb gives 3.
AppFixture* MakeEditor() {
    auto* f = new AppFixture([](const QString& dir) {
        WriteLibrary(dir + "/Tiles.orb", 10);
        WriteLibrary(dir + "/SmTiles.Orb", 60);
        WriteLibrary(dir + "/Objects.orb", 10);
        WriteLibrary(dir + "/Objects2.orb", 5);
        WriteLibrary(dir + "/objects9.orb", 3);
    });
    f->show();
    return f;
}

// Masks off the alpha byte so results compare directly with 0xRRGGBB constants. For example,
// 0xFF808080 & 0xFFFFFF gives 0x808080.
QRgb Pixel(ObjectEditorWindow* e, QPoint p) { return e->pbox()->surface().pixel(p) & 0xFFFFFF; }

// Sends a button-less move straight to the widget with sendEvent, so the handler has run by the
// time this returns. The global position is mapped from the widget so both coordinates agree.
void MoveMouse(QWidget* widget, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), widget->mapToGlobal(QPointF(pos)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// A pixel of the top edge of a cell that the dotted cursor inverts.
QPoint CursorPixel(int64_t left, int64_t top) {
    // The chosen pixel always has an even x + y. For left 10 and top 5 the sum 15 is odd, so x
    // becomes 11 and 11 + 5 is even. For left 10 and top 4, x stays 10.
    return QPoint(int(left) + int((left + top) % 2 != 0), int(top));
}

} // namespace

// Each slot gets a new fixture from init(), and the editor reads time from clock_ instead of a
// real clock, so the tests decide exactly how many ticks have passed between opening and a press.
class TestObjectEditor : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Replacing the fixture destroys the previous test's application before the new one is
        // built.
        f_.reset(MakeEditor());
        editor_ = qobject_cast<ObjectEditorWindow*>(f_->app->windows().objectEditor);
        QVERIFY(editor_);
        // The clock is set before the tick source is installed. The lambda captures this and reads
        // clock_ on every call, so later increments in the tests are seen by the editor.
        clock_ = 50000;
        editor_->setTickSource([this] { return clock_; });
    }
    void cleanup() {
        // A test that used open() leaves the editor visible and non-modal. It is rejected here
        // before the fixture it belongs to is destroyed.
        if (editor_ && editor_->isVisible()) editor_->reject();
        f_.reset();
    }
    void windowAndControlsAtStart();
    void paletteDoubleClickComposesAndOkStoresTheSet();
    void cancelKeepsTheCompositionButNotTheSet();
    void pressesWithinTheFirstSecondAreIgnored();
    void okAppliesTheAnimationControlsToEveryRecord();
    void menuItemOpensTheLastCompositionWithoutStoringIt();
    void tileDetailIsLentWhileOpenAndPicksTileMode();
    void marksCtrlClickArrowsAndClear();
    void lightsAndDoorsFromTheSpinEdits();
    void keysReachTheWindowBeforeTheFocusedControl();
    void libraryListSwitchesTheDetailGrid();
    void libraryListShowsWholeNamesInItsPopupAndTooltip();
    void opensMaximisedOverTheScreen();
    void paintBoxShowsObjectsMarksAndTheDoorTest();
    void cursorIsDrawnByInvertingAndFollowsTheMouse();

private:
    // Shows the editor (not modal) with its open guard already passed.
    void open() {
        // show() does not enter a modal loop, so the test keeps control and calls the editor
        // directly.
        editor_->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor_));
        // Advancing 1000 ticks passes the guard that pressesWithinTheFirstSecondAreIgnored checks,
        // so press() calls made right after open() take effect.
        clock_ += 1000;
    }
    // Runs the editor modally through `action` on the palette, answering
    // inside with `inside` and then pressing `close`.
    void runModal(const std::function<void()>& start, const std::function<void()>& inside,
                  bool ok) {
        // The zero-delay timer fires only once start() has entered the editor's modal loop. It
        // advances the clock past the one-second guard, runs the checks and then clicks Ok or
        // Exit, which ends the loop and lets start() return.
        QTimer::singleShot(0, editor_, [this, inside, ok] {
            QVERIFY(editor_->isVisible());
            clock_ += 1000;
            inside();
            (ok ? editor_->okButton() : editor_->exitButton())->click();
            // If the button click did not close the editor, reject() still ends the modal loop, so
            // start() returns instead of blocking the test run.
            if (editor_->isVisible()) editor_->reject();
        });
        start();
        // This is reached only after the modal loop has ended, so the editor must be hidden by
        // now.
        QVERIFY(!editor_->isVisible());
    }
    QPoint cellPoint(int c, int r) const {
        // CellOrigin maps a cell to its top-left pixel from the paint box's current size, and the
        // fixed +24/+16 offset lands inside that cell. An origin of (100, 50) gives the point
        // (124, 66).
        const auto [left, top] = CellOrigin(c, r, editor_->pbox()->width(), editor_->pbox()->height());
        return QPoint(int(left) + 24, int(top) + 16);
    }
    void press(int c, int r, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Calls the window's mouse-down handler directly, so no real mouse event and no cursor
        // drawing is involved.
        editor_->pboxMouseDown(cellPoint(c, r), mods);
    }
    // A click in the detail grid also switches the editor to Object mode, as
    // libraryListSwitchesTheDetailGrid shows.
    void pickObject(int column) { editor_->detailGrid()->clickColumn(column); }
    ObjectSetPaletteWindow* palette() const {
        return qobject_cast<ObjectSetPaletteWindow*>(f_->app->windows().objectSetPalette);
    }
    void editPaletteRow(int row) {
        // Return on the chosen row opens the editor modally, which is why the tests pass this as
        // runModal's start.
        palette()->grid()->setCurrentRow(row);
        QTest::keyClick(palette()->grid(), Qt::Key_Return);
    }

    std::unique_ptr<AppFixture> f_;
    ObjectEditorWindow* editor_ = nullptr;
    uint32_t clock_ = 0;
};

void TestObjectEditor::windowAndControlsAtStart() {
    QCOMPARE(editor_->windowTitle(), QString("Editor"));
    QVERIFY(editor_->isModal());
    QVERIFY(!editor_->isVisible());
    QCOMPARE(editor_->mode(), ComposeMode::Object);
    QVERIFY(!editor_->markFrontButton()->isChecked());
    QVERIFY(!editor_->markBackButton()->isChecked());
    QCOMPARE(editor_->markFrontButton()->text(), QString("MFR"));
    QCOMPARE(editor_->modeButton(ComposeMode::Gate)->text(), QString("Gate"));
    QVERIFY(editor_->ckViewMark()->isChecked());
    QVERIFY(!editor_->ckViewLineNumber()->isChecked());
    QCOMPARE(editor_->ckAlpha()->text(), QString::fromUtf8("默认数据"));
    // All five spin edits start at zero.
    for (SpinEdit* spin : {editor_->seAniFrame(), editor_->seAniTick(), editor_->seLight(),
                           editor_->seDoor(), editor_->seDoorOffset()})
        QCOMPARE(spin->value(), 0);
    QStringList items;
    for (int i = 0; i < editor_->cbOrbIndexList()->count(); ++i)
        items << editor_->cbOrbIndexList()->itemText(i);
    // The list has nine fixed entries even though only three object libraries exist on disk. Entry
    // 8 is objects9.orb, and entry 4 has no file.
    QCOMPARE(items, QStringList({"objects.orb", "objects2.orb", "objects3.orb", "objects4.orb",
                                 "objects5.orb", "objects6orb", "objects7.orb", "objects8.orb",
                                 "objects9.orb"}));
    QCOMPARE(editor_->cbOrbIndexList()->currentIndex(), 0);
    QCOMPARE(editor_->detailGrid()->height(), 157);
    // SeDoor's arrows stay in 0..127; typed values are used as typed.
    editor_->seDoor()->setValue(127);
    // Stepping up from 127 leaves the value at 127.
    editor_->seDoor()->stepBy(1);
    QCOMPARE(editor_->seDoor()->value(), 127);
    editor_->seDoor()->setText("-1");
    QCOMPARE(editor_->seDoor()->value(), -1);
    editor_->seDoor()->setText("abc");
    // Text that is not a number reads as 0.
    QCOMPARE(editor_->seDoor()->value(), 0);
    editor_->seLight()->setValue(500);
    editor_->seLight()->stepBy(1);
    // SeLight has no such cap, so 500 steps up to 501.
    QCOMPARE(editor_->seLight()->value(), 501);
}

void TestObjectEditor::paletteDoubleClickComposesAndOkStoresTheSet() {
    // The palette holds no sets before the first Ok.
    QCOMPARE(f_->session().objectSets().count(), 0);
    runModal([this] { editPaletteRow(0); },
             [this] {
                 QVERIFY(editor_->isMaximized() || editor_->windowState() & Qt::WindowMaximized);
                 pickObject(3);
                 press(0, 0);
                 pickObject(4);
                 // Object 4 is placed at (-1, 1), which becomes the second record. Cell
                 // coordinates may be negative.
                 press(-1, 1);
             },
             true);
    const ObjectSetPalette& sets = f_->session().objectSets();
    QCOMPARE(sets.count(), 1);
    // The grid shows two rows while the palette holds one set.
    QCOMPARE(palette()->grid()->rowCount(), 2);
    const ObjectSet* set = sets.getSet(0);
    QVERIFY(set);
    QCOMPARE(int(set->size()), 2);
    QCOMPARE((*set)[0].x, 0);
    QCOMPARE((*set)[0].objectNum, 3);
    // An object placement leaves tileImage at -1.
    QCOMPARE((*set)[0].tileImage, -1);
    QCOMPARE((*set)[1].x, -1);
    QCOMPARE((*set)[1].y, 1);
    QCOMPARE((*set)[1].objectNum, 4);
}

void TestObjectEditor::cancelKeepsTheCompositionButNotTheSet() {
    runModal([this] { editPaletteRow(0); }, [this] { pickObject(2); press(0, 0); }, true);
    // The first run stored a one-record set. Its copy is kept so it can be compared after the
    // cancelled run.
    const ObjectSet before = *f_->session().objectSets().getSet(0);
    runModal([this] { editPaletteRow(0); },
             [this] {
                 // The editor starts from a copy of the stored set, so edits here must not reach
                 // the palette.
                 QCOMPARE(int(editor_->composition().cells().size()), 1); // a copy of the set
                 pickObject(5);
                 press(2, 0);
             },
             false);
    // Exit leaves the stored set untouched, while the editor's own composition keeps the second
    // record.
    QCOMPARE(*f_->session().objectSets().getSet(0), before);
    QCOMPARE(int(editor_->composition().cells().size()), 2);
}

void TestObjectEditor::pressesWithinTheFirstSecondAreIgnored() {
    // runEditor is called directly here, so no extra 1000 ticks are added. The guard counts from
    // the 50000 that init() set.
    QTimer::singleShot(0, editor_, [this] {
        pickObject(1);
        clock_ += 999;
        // At 50999, 999 ticks in, the press is ignored.
        press(0, 0);
        QVERIFY(editor_->composition().empty());
        clock_ += 1;
        // At 51000, exactly 1000 ticks in, the press is accepted.
        press(0, 0);
        QCOMPARE(int(editor_->composition().cells().size()), 1);
        editor_->okButton()->click();
    });
    // runEditor returns true when closed with Ok.
    QVERIFY(editor_->runEditor());
}

void TestObjectEditor::okAppliesTheAnimationControlsToEveryRecord() {
    // The second record starts with aniFrame and aniTick at 0, so the loop after Ok shows that the
    // controls reach records other than the first.
    ObjectSet set(2);
    set[0].tileImage = set[1].tileImage = -1;
    set[0].objectNum = 1;
    set[1].x = 1;
    set[1].objectNum = 2;
    set[0].aniFrame = 3;
    set[0].aniTick = 6;
    // The animation controls take their values from the first record only.
    editor_->loadCells(&set);
    QTimer::singleShot(0, editor_, [this] {
        // Loaded from the first record.
        QCOMPARE(editor_->seAniFrame()->value(), 3);
        QCOMPARE(editor_->seAniTick()->value(), 6);
        QVERIFY(!editor_->ckAlpha()->isChecked());
        editor_->seAniFrame()->setValue(4);
        editor_->seAniTick()->setValue(2);
        editor_->ckAlpha()->setChecked(true);
        editor_->okButton()->click();
    });
    QVERIFY(editor_->runEditor());
    for (const ObjSetCell& c : editor_->composition().cells()) {
        QCOMPARE(int(c.aniFrame), 4);
        QCOMPARE(int(c.aniTick), 2);
        QVERIFY(c.alpha);
    }
    // Frames 0: the alpha flag does not hold.
    QTimer::singleShot(0, editor_, [this] {
        editor_->seAniFrame()->setValue(0);
        editor_->okButton()->click();
    });
    QVERIFY(editor_->runEditor());
    for (const ObjSetCell& c : editor_->composition().cells()) QVERIFY(!c.alpha);
    // Exit: nothing applied.
    QTimer::singleShot(0, editor_, [this] {
        editor_->seAniFrame()->setValue(9);
        editor_->exitButton()->click();
    });
    // runEditor returns false when closed with Exit.
    QVERIFY(!editor_->runEditor());
    // The value is still 0 from the second run, not the 9 typed before Exit.
    QCOMPARE(int(editor_->composition().cells()[0].aniFrame), 0);
}

void TestObjectEditor::menuItemOpensTheLastCompositionWithoutStoringIt() {
    // The first run ends with Exit, so no set is stored, yet the editor keeps its one-record
    // composition.
    runModal([this] { editPaletteRow(0); }, [this] { pickObject(2); press(0, 0); }, false);
    QAction* item = f_->window().findAction("Object Editor");
    QVERIFY(item);
    // The menu item reopens that same composition, and even Ok stores nothing: the palette count
    // stays 0.
    runModal([item] { item->trigger(); },
             [this] {
                 QCOMPARE(int(editor_->composition().cells().size()), 1);
                 press(1, 0);
             },
             true);
    QCOMPARE(int(editor_->composition().cells().size()), 2);
    QCOMPARE(f_->session().objectSets().count(), 0);
}

void TestObjectEditor::tileDetailIsLentWhileOpenAndPicksTileMode() {
    TileDetailPalette* tiles = f_->app->windows().tileDetail;
    // The palette's position before it is lent, compared again after the editor closes.
    const QPoint home = tiles->pos();
    runModal([this] { editPaletteRow(0); },
             [this, tiles] {
                 // While the editor is open, the palette becomes a child widget of the editor at
                 // (80, 30) rather than a separate window.
                 QCOMPARE(tiles->parentWidget(), static_cast<QWidget*>(editor_));
                 QVERIFY(!tiles->isWindow());
                 QVERIFY(tiles->isVisible());
                 QCOMPARE(tiles->pos(), QPoint(80, 30));
                 tiles->grid()->clickCell(2, 1); // picture 7
                 QCOMPARE(editor_->mode(), ComposeMode::Tile);
                 press(1, 0); // odd: a beep, nothing placed
                 QVERIFY(editor_->composition().empty());
                 // A press at cell (1, 0) places nothing, while one at (-2, 4) places the picked
                 // picture.
                 press(-2, 4);
                 QCOMPARE(editor_->composition().findCell(-2, 4)->tileImage, 7);
                 tiles->hide();
                 // The show-tile button brings back a lent palette that was hidden.
                 editor_->showTileButton()->click();
                 QVERIFY(tiles->isVisible());
             },
             true);
    // On close the palette returns to the main window as a hidden top-level window.
    QCOMPARE(tiles->parentWidget(), static_cast<QWidget*>(&f_->window()));
    QVERIFY(tiles->isWindow());
    QVERIFY(!tiles->isVisible());
    // Ok stored the tile placement as the set's first record.
    QCOMPARE(f_->session().objectSets().getSet(0)->front().tileImage, 7);
    QCOMPARE(tiles->pos(), home); // back where it stood
}

void TestObjectEditor::marksCtrlClickArrowsAndClear() {
    open();
    editor_->markFrontButton()->setChecked(true);
    press(0, 0);
    // The front mark alone gives marks 2. Both marks together give 3, so the back mark adds 1.
    QCOMPARE(int(editor_->composition().findCell(0, 0)->marks), 2);
    press(0, 0);
    // A second press with the same mark toggles it off, but the record itself remains.
    QCOMPARE(int(editor_->composition().findCell(0, 0)->marks), 0); // the record stays
    editor_->markBackButton()->setChecked(true);
    press(1, 1);
    QCOMPARE(int(editor_->composition().findCell(1, 1)->marks), 3);
    editor_->markFrontButton()->setChecked(false);
    editor_->markBackButton()->setChecked(false);
    // Ctrl+click removes every record of the cell whatever the mode.
    editor_->setMode(ComposeMode::Tile);
    // Ctrl removes the cell's records even in Tile mode, where a plain press would place a tile.
    press(1, 1, Qt::ControlModifier);
    QCOMPARE(editor_->composition().findCell(1, 1), nullptr);
    // "→" moves records without a big tile.
    editor_->setMode(ComposeMode::Object);
    pickObject(5);
    press(0, 0);
    // The (0, 0) record moves one cell right to (1, 0), leaving (0, 0) empty.
    editor_->arrowButton(ShiftDirection::Right)->click();
    QVERIFY(editor_->composition().findCell(1, 0));
    QCOMPARE(editor_->composition().findCell(0, 0), nullptr);
    editor_->clearButton()->click();
    // Clear empties the whole composition.
    QVERIFY(editor_->composition().empty());
}

void TestObjectEditor::lightsAndDoorsFromTheSpinEdits() {
    open();
    editor_->setMode(ComposeMode::Light);
    editor_->seLight()->setValue(3);
    press(2, 2);
    QCOMPARE(int(editor_->composition().findCell(2, 2)->light), 3);
    editor_->seLight()->setValue(-1);
    press(3, 3);
    // A light value of -1 creates no record at an empty cell.
    QCOMPARE(editor_->composition().findCell(3, 3), nullptr);
    editor_->setMode(ComposeMode::Door);
    editor_->seDoor()->setValue(3);
    editor_->seDoorOffset()->setValue(1);
    press(2, 2);
    editor_->setMode(ComposeMode::Gate);
    press(2, 2);
    // Door 3 followed by a Gate press gives 131, which is 128 + 3. The door offset of 1 does not
    // show in this field.
    QCOMPARE(int(editor_->composition().findCell(2, 2)->door), 131);
    editor_->setMode(ComposeMode::Door);
    editor_->seDoor()->setValue(5);
    press(2, 2);
    // A later Door press with 5 gives 133, which is 128 + 5. The added 128 survives, and every
    // press reused the same single record.
    QCOMPARE(int(editor_->composition().findCell(2, 2)->door), 133);
    QCOMPARE(int(editor_->composition().cells().size()), 1);
}

void TestObjectEditor::keysReachTheWindowBeforeTheFocusedControl() {
    open();
    editor_->seLight()->setFocus();
    // F1 is sent to the focused spin edit, yet the editor switches mode, so the window sees the
    // key first.
    QTest::keyClick(editor_->seLight(), Qt::Key_F1);
    QCOMPARE(editor_->mode(), ComposeMode::Tile);
    // Pressing F1 again does not toggle Tile mode back off.
    QTest::keyClick(editor_->seLight(), Qt::Key_F1); // a down button stays down
    QCOMPARE(editor_->mode(), ComposeMode::Tile);
    QTest::keyClick(editor_->detailGrid(), Qt::Key_F2);
    QCOMPARE(editor_->mode(), ComposeMode::Object);
    QTest::keyClick(editor_->seLight(), Qt::Key_F3);
    QVERIFY(editor_->markFrontButton()->isChecked());
    QTest::keyClick(editor_->seLight(), Qt::Key_F7);
    QVERIFY(!editor_->markFrontButton()->isChecked());
    QTest::keyClick(editor_->seLight(), Qt::Key_F4);
    QVERIFY(editor_->markBackButton()->isChecked());
    QTest::keyClick(editor_->seLight(), Qt::Key_F8);
    QVERIFY(!editor_->markBackButton()->isChecked());
    // The spin edit's value is unchanged, so none of these keys reached it as input.
    QCOMPARE(editor_->seLight()->value(), 0);
    // The main window's own keys are not the editor's.
    QTest::keyClick(&f_->window(), Qt::Key_F1);
    // F1 sent to the main window leaves the editor in Object mode.
    QCOMPARE(editor_->mode(), ComposeMode::Object);
}

void TestObjectEditor::libraryListSwitchesTheDetailGrid() {
    open();
    QCOMPARE(editor_->detailGrid()->columnCount(), 10);
    editor_->detailGrid()->clickColumn(3);
    QCOMPARE(editor_->selectedObject(), 3);
    editor_->setMode(ComposeMode::Light);
    // Picking in the grid switches Light mode back to Object mode.
    editor_->detailGrid()->clickColumn(4); // a click in the grid picks Obj mode
    QCOMPARE(editor_->mode(), ComposeMode::Object);
    editor_->cbOrbIndexList()->setCurrentIndex(1);
    QCOMPARE(editor_->objLibIndex(), 1);
    QCOMPARE(editor_->detailGrid()->columnCount(), 5);
    editor_->detailGrid()->clickColumn(2);
    press(0, 0);
    // List item 1 offsets object numbers by one library of 65535, so column 2 becomes 65537.
    QCOMPARE(editor_->composition().findCell(0, 0)->objectNum, 65535 + 2);
    // The extra library is item 8 = library 8.
    editor_->cbOrbIndexList()->setCurrentIndex(8);
    QCOMPARE(editor_->detailGrid()->columnCount(), 3);
    editor_->detailGrid()->clickColumn(1);
    // Item 8 gives 8 * 65535 + 1 = 524281.
    QCOMPARE(editor_->selectedObject(), 8 * 65535 + 1);
    // A library that is missing: one empty column, nothing selectable.
    editor_->cbOrbIndexList()->setCurrentIndex(4);
    QCOMPARE(editor_->detailGrid()->columnCount(), 1);
    // Switching to a missing library also clears the selection to -1.
    QCOMPARE(editor_->selectedObject(), -1);
    // The selected cell shows its number.
    editor_->cbOrbIndexList()->setCurrentIndex(0);
    editor_->detailGrid()->clickColumn(6);
    // The label is checked after a forced repaint of the grid's viewport.
    editor_->detailGrid()->viewport()->repaint();
    QCOMPARE(editor_->labelIndex()->text(), QString("6"));
}

// The box in the narrow panel shows only the start of a name.
void TestObjectEditor::libraryListShowsWholeNamesInItsPopupAndTooltip() {
    open();
    QComboBox* list = editor_->cbOrbIndexList();
    // The panel is 74 pixels wide at the default font, and the list matches the spin edits' width,
    // so long names are cut off in the box itself.
    QCOMPARE(list->parentWidget()->width(), 74); // the narrow panel, at the default font
    QCOMPARE(list->width(), editor_->seLight()->width());
    // The list's tooltip follows the current item, and each item carries its whole name as an item
    // tooltip.
    QCOMPARE(list->toolTip(), QString("objects.orb"));
    QCOMPARE(list->itemData(8, Qt::ToolTipRole).toString(), QString("objects9.orb"));
    list->setCurrentIndex(8);
    QCOMPARE(list->toolTip(), QString("objects9.orb"));
    list->showPopup();
    QWidget* popup = list->view()->window();
    QVERIFY(popup->isVisible());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, list->view()->fontMetrics().horizontalAdvance(list->itemText(i)));
    // The popup is wider than the closed box, and its viewport is wider than the widest item text,
    // so no name is cut off there.
    QVERIFY(popup->width() > list->width());
    QVERIFY(list->view()->viewport()->width() > widest);
    list->hidePopup();
}

// Maximised, and where nothing maximises windows (no window manager), over
// the whole free area of the screen all the same.
void TestObjectEditor::opensMaximisedOverTheScreen() {
    // runEditor is the start action itself, so the checks run inside its modal loop.
    runModal([this] { editor_->runEditor(); },
             [this] {
                 QVERIFY(editor_->windowState() & Qt::WindowMaximized);
                 // The window's frame must cover the screen's whole available area, whether or not
                 // a window manager has maximised it.
                 QVERIFY(editor_->frameGeometry().contains(editor_->screen()->availableGeometry()));
             },
             false);
}

void TestObjectEditor::paintBoxShowsObjectsMarksAndTheDoorTest() {
    open();
    pickObject(4);
    press(0, 0);
    const QPoint inside = cellPoint(0, 0);
    // With one object placed, the sampled cell shows that object's colour.
    QCOMPARE(Pixel(editor_, inside), ColourOf(4));
    // Back mark drawn at once (symbol 58 covers the cell in these libraries).
    editor_->markBackButton()->setChecked(true);
    press(0, 0);
    // With the back mark on, the same press draws symbol 58 over the object at once, without
    // waiting for a later repaint.
    QCOMPARE(Pixel(editor_, inside), ColourOf(58));
    // Without "显示标识" the repaint leaves the marks out.
    editor_->ckViewMark()->click();
    QVERIFY(!editor_->ckViewMark()->isChecked());
    // Unchecking the view-mark box repaints without marks, so the object shows again.
    QCOMPARE(Pixel(editor_, inside), ColourOf(4));
    // Door test: object 4 with door 2 offset 3 shows picture 7.
    editor_->markBackButton()->setChecked(false);
    editor_->setMode(ComposeMode::Door);
    editor_->seDoor()->setValue(2);
    editor_->seDoorOffset()->setValue(3);
    press(0, 0);
    editor_->doorTestButton()->click();
    // Door test on shows picture 7 for object 4 with door 2 and offset 3. Clicking it again
    // returns to object 4.
    QCOMPARE(Pixel(editor_, inside), ColourOf(7));
    editor_->doorTestButton()->click();
    QCOMPARE(Pixel(editor_, inside), ColourOf(4));
    // The centre lines are grey.
    const int w = editor_->pbox()->width(), h = editor_->pbox()->height();
    // The sample points sit 3 pixels from the right and bottom edges, on the horizontal and
    // vertical centre lines.
    QCOMPARE(Pixel(editor_, QPoint(w - 3, h / 2)), 0x808080u);
    QCOMPARE(Pixel(editor_, QPoint(w / 2, h - 3)), 0x808080u);
}

void TestObjectEditor::cursorIsDrawnByInvertingAndFollowsTheMouse() {
    open();
    ObjectEditorCanvas* pbox = editor_->pbox();
    const auto [left, top] = CellOrigin(2, -1, pbox->width(), pbox->height());
    // The dotted cursor's pixel on the top edge of cell (2, -1), computed before any mouse move.
    const QPoint corner = CursorPixel(left, top);
    // Copy of the surface before the cursor is drawn, used below for the double-inversion check.
    const QImage before = pbox->surface();
    MoveMouse(pbox, cellPoint(2, -1));
    // The label shows the hovered cell as "column : row".
    QCOMPARE(editor_->label1()->text(), QString("2 : -1"));
    QVERIFY(pbox->cursorShown());
    QCOMPARE(Pixel(editor_, corner), 0x000000u); // white inverted
    // Moving to another cell inverts the old pixel back to white.
    MoveMouse(pbox, cellPoint(-3, 2));
    QCOMPARE(editor_->label1()->text(), QString("-3 : 2"));
    QCOMPARE(Pixel(editor_, corner), 0xFFFFFFu);
    // A press erases the cursor before it edits.
    pickObject(1);
    // The press is at cell (5, 5), but the cursor was last drawn at (-3, 2), and that cell's
    // corner is back to white.
    press(5, 5);
    QVERIFY(!pbox->cursorShown());
    const auto [l2, t2] = CellOrigin(-3, 2, pbox->width(), pbox->height());
    QCOMPARE(Pixel(editor_, CursorPixel(l2, t2)), 0xFFFFFFu);
    // Inverting twice restores the picture exactly.
    QImage image = before.copy();
    // The rectangle reaches past the image's top-left corner. It still changes the image, and a
    // second inversion restores it pixel for pixel.
    InvertFocusRect(image, QRect(-5, -5, 48, 32));
    QVERIFY(image != before);
    InvertFocusRect(image, QRect(-5, -5, 48, 32));
    QCOMPARE(image, before);
}

QTEST_MAIN(TestObjectEditor)
#include "tst_object_editor.moc"
