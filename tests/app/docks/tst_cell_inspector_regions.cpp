// The Cell Inspector's region buttons: "Select Same" selects every cell
// holding the inspected cell's value, "Replace…" opens the Replace dialog
// starting from it; both beep when there is nothing to start from.

#include "app_fixture.h"

#include "app/dialogs/replace_dialog.h"
#include "app/docks/cell_inspector_dock.h"
#include "app/map_view/map_view.h"
#include "app/shell/edit_menu.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

void Hover(AppFixture& f, int col, int row) {
    MapView* view = f.window().mapView();
    const double z = f.session().view().zoomRate;
    const QPointF pos(int((col + 0.5) * 48 * z) - view->scrollX(), int((row + 0.5) * 32 * z) - view->scrollY());
    QMouseEvent move(QEvent::MouseMove, pos, view->viewport()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
}

void Press(AppFixture& f, int col, int row) {
    MapView* view = f.window().mapView();
    const double z = f.session().view().zoomRate;
    const QPointF pos(int((col + 0.5) * 48 * z) - view->scrollX(), int((row + 0.5) * 32 * z) - view->scrollY());
    const QPointF global = view->viewport()->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
}

struct Fixture : AppFixture {
    Fixture() {
        show();
        EditorSession& s = session();
        for (const auto& [x, y] : {std::pair{3, 3}, std::pair{9, 4}, std::pair{15, 12}}) s.doc().grid.setLight(x, y, 3);
        s.doc().grid.setLight(6, 6, 1);
        s.regions().setLayers(LayerSet::of(RegionLayer::Lights));
        inspector()->show();
    }
    CellInspectorDock* inspector() { return window().cellInspectorDock(); }
};

} // namespace

class TestCellInspectorRegions : public QObject {
    Q_OBJECT
private slots:
    void selectSameStartsFromTheInspectedCell();
    void replaceOpensTheDialogWithTheCellsValue();
    void aClickPinsTheCellUntilEscOrThePinButton();
};

void TestCellInspectorRegions::selectSameStartsFromTheInspectedCell() {
    Fixture f;
    QVERIFY(!f.inspector()->inspectedCell());
    Hover(f, 9, 4);
    QCOMPARE(*f.inspector()->inspectedCell(), (std::pair{9, 4}));
    f.inspector()->selectSameButton()->click();
    QCOMPARE(f.session().regions().selection().count(), size_t(3));
    QVERIFY(f.session().regions().selection().contains(15, 12));
    // A cell with no chosen layer filled: nothing changes.
    Hover(f, 1, 1);
    f.inspector()->selectSameButton()->click();
    QCOMPARE(f.session().regions().selection().count(), size_t(3));
}

void TestCellInspectorRegions::replaceOpensTheDialogWithTheCellsValue() {
    Fixture f;
    Hover(f, 6, 6);
    QString layer, from;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ReplaceDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        layer = dialog->layerBox()->currentText();
        from = dialog->fromEdit()->text();
        dialog->toEdit()->setText("4");
        dialog->replaceButton()->click();
    });
    f.inspector()->replaceButton()->click();
    QVERIFY(seen);
    QCOMPARE(layer, QString("lights"));
    QCOMPARE(from, QString("1"));
    QCOMPARE(int(f.session().doc().grid.at(6, 6).light), 4);
}

// On its way to the dock's buttons the mouse crosses other cells: the one
// clicked stays, and Select Same starts from it.
void TestCellInspectorRegions::aClickPinsTheCellUntilEscOrThePinButton() {
    Fixture f;
    f.session().setEditMode(EditMode::Erase); // the click itself changes no light
    Hover(f, 6, 6);
    Press(f, 9, 4);
    QVERIFY(f.inspector()->pinned());
    QVERIFY(f.inspector()->pinButton()->isChecked());
    Hover(f, 6, 6);
    Hover(f, 1, 1);
    QCOMPARE(*f.inspector()->inspectedCell(), (std::pair{9, 4}));
    f.inspector()->selectSameButton()->click();
    QCOMPARE(f.session().regions().selection().count(), size_t(3));
    // Another click pins the cell clicked.
    Press(f, 6, 6);
    QCOMPARE(*f.inspector()->inspectedCell(), (std::pair{6, 6}));
    // Esc frees it (after ending what the Edit menu's Esc ends first).
    f.session().regions().selectNone();
    QTest::keyClick(f.window().mapView(), Qt::Key_Escape);
    QVERIFY(!f.inspector()->pinned());
    QVERIFY(!f.inspector()->pinButton()->isChecked());
    Hover(f, 15, 12);
    QCOMPARE(*f.inspector()->inspectedCell(), (std::pair{15, 12}));
    // The button pins the cell shown, and frees it again.
    f.inspector()->pinButton()->click();
    QVERIFY(f.inspector()->pinned());
    Hover(f, 1, 1);
    QCOMPARE(*f.inspector()->inspectedCell(), (std::pair{15, 12}));
    f.inspector()->pinButton()->click();
    QVERIFY(!f.inspector()->pinned());
    Hover(f, 1, 1);
    QCOMPARE(*f.inspector()->inspectedCell(), (std::pair{1, 1}));
}

QTEST_MAIN(TestCellInspectorRegions)
#include "tst_cell_inspector_regions.moc"
