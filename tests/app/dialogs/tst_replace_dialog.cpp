// "Replace…": the count as the fields change, values that do not read or
// do not fit the layer (refused as typed, never cut to the layer's bits),
// the selection or the whole map, and the replace itself as one edit (one
// History row, the modified flag, one Ctrl+Z back).

#include "app_fixture.h"

#include "app/dialogs/replace_dialog.h"
#include "app/docks/history_dock.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// A 30 x 20 map: middle tile 7 in columns 0..9, 8 elsewhere; object 2:5 at
// (3, 3), (4, 4) and (20, 10); a light of 2 at (5, 5).
void FillMap(EditorSession& s) {
    s.doc().width = 30;
    s.doc().height = 20;
    for (int x = 0; x < 30; ++x)
        for (int y = 0; y < 20; ++y) s.doc().grid.setMiddleTile(x, y, x < 10 ? 7 : 8);
    for (const auto& [x, y] : {std::pair{3, 3}, std::pair{4, 4}, std::pair{20, 10}})
        s.doc().grid.setObject(x, y, 2 * kObjectMultiplier + 5);
    s.doc().grid.setLight(5, 5, 2);
    s.sizeMapView();
    s.restartHistory("Open");
    s.doc().modified = false;
}

} // namespace

class TestReplaceDialog : public QObject {
    Q_OBJECT
private slots:
    void countsAndReplaces_data();
    void countsAndReplaces();
    void valuesThatDoNotReadCannotReplace();
    void valuesOutsideTheLayerAreRefused_data();
    void valuesOutsideTheLayerAreRefused();
    void aLayerChosenAfterTheValuesSaysItsRange();
    void startsFromACellsValue();
};

void TestReplaceDialog::countsAndReplaces_data() {
    QTest::addColumn<QString>("layer");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("inSelection");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("label");
    QTest::newRow("middle, whole map") << "middle" << "7" << "9" << false << 200 << "200 cells hold this value.";
    QTest::newRow("middle, in the selection") << "middle" << "7" << "9" << true << 16 << "16 cells hold this value.";
    QTest::newRow("objects with library") << "objects" << "2:5" << "3:6" << false << 3 << "3 cells hold this value.";
    QTest::newRow("objects of another library") << "objects" << "1:5" << "3:6" << false << 0 << "0 cells hold this value.";
    QTest::newRow("one light") << "lights" << "2" << "4" << false << 1 << "1 cell holds this value.";
}

void TestReplaceDialog::countsAndReplaces() {
    QFETCH(QString, layer);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, inSelection);
    QFETCH(int, count);
    QFETCH(QString, label);
    AppFixture f;
    f.show();
    FillMap(f.session());
    f.session().regions().select(6, 0, 8, 4); // columns 6..13, rows 0..3 (no big-tile rounding below 16)
    ReplaceDialog dialog(f.session(), &f.window());
    dialog.prepare(std::nullopt);
    QVERIFY(dialog.selectionButton()->isChecked()); // a selection: it is the default
    dialog.layerBox()->setCurrentText(layer);
    dialog.fromEdit()->setText(from);
    dialog.toEdit()->setText(to);
    (inSelection ? dialog.selectionButton() : dialog.mapButton())->setChecked(true);
    QCOMPARE(dialog.countLabel()->text(), label);
    const size_t rowsBefore = f.window().historyDock()->history().entries().size();
    const std::vector<MapCell> before(f.session().doc().grid.cells(), f.session().doc().grid.cells() + kGridCells);
    dialog.replaceButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(f.session().doc().modified, count > 0);
    const auto& entries = f.window().historyDock()->history().entries();
    QCOMPARE(entries.size(), rowsBefore + (count > 0 ? 1 : 0));
    if (count > 0) QCOMPARE(entries.back().note.tool, std::string("Replace"));
    if (layer == "middle") {
        QCOMPARE(f.session().doc().grid.getMiddleImage(7, 2), 8); // stored 9
        QCOMPARE(f.session().doc().grid.getMiddleImage(2, 10), inSelection ? 6 : 8);
    }
    // One Ctrl+Z gives the map as it was.
    f.session().undo();
    QVERIFY(std::memcmp(f.session().doc().grid.cells(), before.data(), kGridBytes) == 0);
}

void TestReplaceDialog::valuesThatDoNotReadCannotReplace() {
    AppFixture f;
    f.show();
    FillMap(f.session());
    ReplaceDialog dialog(f.session(), &f.window());
    dialog.prepare(std::nullopt);
    // No selection: the whole map, and the selection cannot be chosen.
    QVERIFY(dialog.mapButton()->isChecked());
    QVERIFY(!dialog.selectionButton()->isEnabled());
    dialog.layerBox()->setCurrentText("objects");
    dialog.fromEdit()->setText("5");
    dialog.toEdit()->setText("2:6");
    QVERIFY(!dialog.replaceButton()->isEnabled());
    QCOMPARE(dialog.countLabel()->text(), QString("Type both values as LIBRARY:VALUE."));
    dialog.layerBox()->setCurrentText("middle");
    dialog.fromEdit()->setText("x");
    QVERIFY(!dialog.replaceButton()->isEnabled());
    QCOMPARE(dialog.countLabel()->text(), QString("Type both values as numbers."));
    dialog.fromEdit()->setText("8");
    dialog.toEdit()->setText("1");
    QVERIFY(dialog.replaceButton()->isEnabled());
}

// Typed key by key: the key that would leave the layer's range is refused.
void TestReplaceDialog::valuesOutsideTheLayerAreRefused_data() {
    QTest::addColumn<QString>("layer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("middle 65536") << "middle" << "65536" << "6553";
    QTest::newRow("middle 65535") << "middle" << "65535" << "65535";
    QTest::newRow("background -1") << "background" << "-1" << "-";
    QTest::newRow("background 32768") << "background" << "32768" << "3276";
    QTest::newRow("lights 256") << "lights" << "256" << "25";
    QTest::newRow("doors 1000") << "doors" << "1000" << "100";
    QTest::newRow("objects library 256") << "objects" << "256:1" << "25:1";
    QTest::newRow("objects picture 32768") << "objects" << "2:32768" << "2:3276";
    QTest::newRow("objects 255:32767") << "objects" << "255:32767" << "255:32767";
}

void TestReplaceDialog::valuesOutsideTheLayerAreRefused() {
    QFETCH(QString, layer);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    AppFixture f;
    f.show();
    FillMap(f.session());
    ReplaceDialog dialog(f.session(), &f.window());
    dialog.prepare(std::nullopt);
    dialog.layerBox()->setCurrentText(layer);
    QTest::keyClicks(dialog.toEdit(), typed);
    QCOMPARE(dialog.toEdit()->text(), kept);
    QTest::keyClicks(dialog.fromEdit(), typed);
    QCOMPARE(dialog.fromEdit()->text(), kept);
}

// Values typed for one layer, then a layer that cannot hold them: the count
// line names the layer's range and Replace cannot be pressed; nothing is
// cut to the layer's bits.
void TestReplaceDialog::aLayerChosenAfterTheValuesSaysItsRange() {
    AppFixture f;
    f.show();
    FillMap(f.session());
    ReplaceDialog dialog(f.session(), &f.window());
    dialog.prepare(std::nullopt);
    dialog.layerBox()->setCurrentText("middle");
    dialog.fromEdit()->setText("7");
    dialog.toEdit()->setText("40000");
    QVERIFY(dialog.replaceButton()->isEnabled());
    dialog.layerBox()->setCurrentText("background");
    QVERIFY(!dialog.rule());
    QVERIFY(!dialog.replaceButton()->isEnabled());
    QCOMPARE(dialog.countLabel()->text(), QString("40000 does not fit background (0 to 32767)"));
    dialog.layerBox()->setCurrentText("middle");
    dialog.toEdit()->setText("65536"); // set, not typed: still refused
    QVERIFY(!dialog.replaceButton()->isEnabled());
    QCOMPARE(dialog.countLabel()->text(), QString("65536 does not fit middle (0 to 65535)"));
    dialog.replaceButton()->click();
    QCOMPARE(f.session().doc().grid.getMiddleImage(2, 2), 6); // stored 7, not erased
    QVERIFY(!f.session().doc().modified);
}

void TestReplaceDialog::startsFromACellsValue() {
    AppFixture f;
    f.show();
    FillMap(f.session());
    f.session().regions().setLayers(LayerSet::of(RegionLayer::Objects));
    ReplaceDialog dialog(f.session(), &f.window());
    dialog.toEdit()->setText("left over");
    dialog.prepare(f.session().regions().valueAt(4, 4));
    QCOMPARE(dialog.layerBox()->currentText(), QString("objects"));
    QCOMPARE(dialog.fromEdit()->text(), QString("2:5"));
    QVERIFY(dialog.toEdit()->text().isEmpty());
    dialog.toEdit()->setText("2:5");
    QCOMPARE(dialog.countLabel()->text(), QString("3 cells hold this value."));
}

QTEST_MAIN(TestReplaceDialog)
#include "tst_replace_dialog.moc"
