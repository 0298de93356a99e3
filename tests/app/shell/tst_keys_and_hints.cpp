// Keys, hints and help in the real window: the File menu's standard keys
// (shown in the menu, working, and on no key the editor uses already), the
// save dialog offering the map's own file, a tooltip on every tool-bar button
// and palette, and the "Keys and Mouse" window on F1 (but F1 in the "Tile"
// palette still flags the set).

#include "app_fixture.h"

#include "app/dialogs/keys_help_window.h"
#include "app/map_view/map_view.h"
#include "app/palettes/object_browser_window.h"
#include "app/palettes/palette_grid.h"
#include "app/palettes/small_tile_palette.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/palettes/tile_palette.h"
#include "app/shell/menu_shortcuts.h"
#include "app/shell/tool_hints.h"
#include "core/map/map_file.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// Closes the next file dialog, telling what its name field held.
void ReadSaveDialogName(QString& name, bool& seen) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &name, &seen] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        timer->deleteLater();
        seen = true;
        if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) name = edit->text();
        const QStringList files = dialog->selectedFiles();
        if (!files.isEmpty()) name = files.first();
        dialog->reject();
    });
    timer->start(10);
}

} // namespace

class TestKeysAndHints : public QObject {
    Q_OBJECT
private slots:
    void fileCommandsHaveStandardKeys_data();
    void fileCommandsHaveStandardKeys();
    void everyTableRowFindsItsItem();
    void keysWorkFromTheMapView();
    void saveDialogOffersTheMapsFile();
    void everyToolBarButtonAndPaletteHasAHint();
    void f1OpensTheKeysWindowButFlagsInTheTilePalette();
};

void TestKeysAndHints::fileCommandsHaveStandardKeys_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("keys");
    QTest::newRow("New") << "New" << "Ctrl+N";
    QTest::newRow("Open") << "Open(&O)" << "Ctrl+O";
    QTest::newRow("Save") << "Save" << "Ctrl+S";
    QTest::newRow("Save As") << "Save As" << "Ctrl+Shift+S";
    QTest::newRow("Exit") << "Exit" << "Ctrl+Q";
    QTest::newRow("Keys and Mouse") << QString(kKeysHelpItem) << "F1";
}

void TestKeysAndHints::fileCommandsHaveStandardKeys() {
    QFETCH(QString, item);
    QFETCH(QString, keys);
    AppFixture f;
    QAction* action = f.window().findAction(item);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(keys));
    // None of the keys the editor answers already: Ctrl+Z, Ctrl+F11, F5.
    for (const char* taken : {"Ctrl+Z", "Ctrl+F11", "F5"}) QVERIFY(action->shortcut() != QKeySequence(taken));
}

void TestKeysAndHints::everyTableRowFindsItsItem() {
    AppFixture f;
    QVERIFY(ApplyMenuShortcuts(f.window().menuBar()).empty());
    QSet<QString> keys;
    for (const MenuShortcut& row : MenuShortcuts()) {
        QVERIFY2(!keys.contains(row.keys), row.keys); // each key once
        keys.insert(row.keys);
    }
}

// The keys reach their commands from wherever the main window has the focus:
// Ctrl+N asks for the new map's size, Ctrl+Q closes.
void TestKeysAndHints::keysWorkFromTheMapView() {
    for (const bool exit : {false, true}) {
        AppFixture f;
        f.show();
        f.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window()));
        MapView* view = f.window().mapView();
        view->setFocus();
        if (exit) {
            QTest::keyClick(view, Qt::Key_Q, Qt::ControlModifier);
            QTRY_VERIFY(!f.window().isVisible());
            continue;
        }
        bool asked = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                asked = true;
                static_cast<QDialog*>(modal)->reject();
            }
        });
        QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(asked);
    }
}

void TestKeysAndHints::saveDialogOffersTheMapsFile() {
    AppFixture f;
    f.show();
    const QString path = f.dir.filePath("meadow.map");
    QVERIFY(SaveMapFile(path.toStdString(), f.session().doc().grid, 30, 30));
    QVERIFY(f.window().openFile(path));
    QString name;
    bool seen = false;
    ReadSaveDialogName(name, seen);
    f.window().findAction("Save As")->trigger();
    QVERIFY(seen);
    QCOMPARE(name, path);
    // During segment editing Save As writes the segment window: the map's
    // file is not offered.
    f.session().doc().segmentEditing = true;
    seen = false;
    name.clear();
    ReadSaveDialogName(name, seen);
    f.window().findAction("Save As")->trigger();
    QVERIFY(seen);
    QVERIFY(!name.endsWith("meadow.map"));
    f.session().doc().segmentEditing = false;
}

void TestKeysAndHints::everyToolBarButtonAndPaletteHasAHint() {
    AppFixture f;
    QToolBar* bar = f.window().findChild<QToolBar*>();
    QVERIFY(bar);
    const QList<QToolButton*> buttons = bar->findChildren<QToolButton*>();
    int named = 0;
    for (QToolButton* button : buttons) {
        if (button->text().isEmpty()) continue; // the bar's own extension arrow
        ++named;
        const QString hint = button->toolTip();
        QVERIFY2(hint.startsWith(button->text() + ": "), qPrintable(button->text() + " -> " + hint));
        QVERIFY2(!hint.contains('\n'), qPrintable(hint)); // one line
    }
    QCOMPARE(named, 17); // the specified fourteen, "Select", "Pick" and the draw target
    // The hints name the modifiers the tools answer.
    QVERIFY(f.window().modeButton(EditMode::Area)->toolTip().contains("Ctrl-drag paints along the path"));
    QVERIFY(f.window().modeButton(EditMode::Erase)->toolTip().contains("Alt"));
    QVERIFY(f.window().modeButton(EditMode::Block)->toolTip().contains("Alt-click clears"));
    const AppWindows& w = f.app->windows();
    const std::pair<QWidget*, const char*> palettes[] = {{w.tilePalette, "Tile: "},
                                                          {w.tileDetail, "Tile Detail: "},
                                                          {w.smallTile, "Small Tile: "},
                                                          {w.objectBrowser, "Objects: "},
                                                          {w.objectSetPalette, "Object Set: "}};
    for (const auto& [palette, name] : palettes) {
        const QString hint = palette->toolTip();
        QVERIFY2(hint.startsWith(name), qPrintable(hint));
        QVERIFY(!hint.contains('\n'));
    }
}

void TestKeysAndHints::f1OpensTheKeysWindowButFlagsInTheTilePalette() {
    AppFixture f([](const QString& dir) { WriteLibrary(dir + "/Tiles.orb", 150); });
    f.show();
    QVERIFY(!f.window().keysHelp());
    f.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    f.window().mapView()->setFocus();
    QTest::keyClick(f.window().mapView(), Qt::Key_F1);
    KeysHelpWindow* help = f.window().keysHelp();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QString("Keys and Mouse"));
    // One table: modes, draw targets, buttons, modifiers, keys.
    QStringList all;
    for (int r = 0; r < help->table()->rowCount(); ++r)
        for (int c = 0; c < 3; ++c) all << help->table()->item(r, c)->text();
    const QString text = all.join('\n');
    for (const char* expected : {"Area mode", "Block mode", "Fill mode", "Limit mode", "Attrib mode", "Erase mode",
                                 "Light Effect", "Update Door", "Object Tile Set", "Ctrl+Z, Ctrl+F11", "F5",
                                 "Ctrl+Shift+S", "Ctrl+wheel", "right click", "Shift", "Alt"})
        QVERIFY2(text.contains(expected), expected);
    help->close();

    // In the "Tile" palette F1 keeps its own meaning: the set's flag.
    TilePalette* tile = f.app->windows().tilePalette;
    tile->show();
    QVERIFY(QTest::qWaitForWindowExposed(tile));
    tile->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(tile));
    tile->grid()->setFocus();
    QVERIFY(!f.session().palettes().setFlags.isFlagged(0));
    QTest::keyClick(tile->grid(), Qt::Key_F1);
    QVERIFY(f.session().palettes().setFlags.isFlagged(0));
    QVERIFY(!help->isVisible());
}

QTEST_MAIN(TestKeysAndHints)
#include "tst_keys_and_hints.moc"
