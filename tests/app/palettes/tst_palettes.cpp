// The three tile palettes over small generated libraries: rows, pictures,
// clicks into the tool state and the "#" flags.

#include "app_fixture.h"

#include "app/docks/history_dock.h"
#include "app/map_view/map_view.h"
#include "app/palettes/object_browser_window.h"
#include "app/palettes/palette_grid.h"
#include "app/palettes/small_tile_palette.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/palettes/tile_palette.h"

#include <QAction>
#include <QFile>
#include <QScrollBar>
#include <QToolButton>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

// 120 big tiles (3 sets) and 61 small tiles (2 sets).
AppFixture* MakeEditor() {
    auto* f = new AppFixture([](const QString& dir) {
        WriteLibrary(dir + "/Tiles.orb", 120);
        WriteLibrary(dir + "/SmTiles.Orb", 61);
    });
    f->show();
    return f;
}

void Click(PaletteGrid* grid, int col, int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->cellRect(col, row).center());
}

QRgb PixelIn(PaletteGrid* grid, int col, int row) {
    const QImage shot = grid->viewport()->grab().toImage();
    return shot.pixel(grid->cellRect(col, row).topLeft() + QPoint(5, 5)) & 0xFFFFFF;
}

} // namespace

class TestPalettes : public QObject {
    Q_OBJECT
private slots:
    void init() { f_.reset(MakeEditor()); }
    void cleanup() { f_.reset(); }
    void paletteWindowsStayOnTopAndShowFromTheMenu();
    void tilePaletteRowsPicturesAndClicks();
    void tilePaletteF1FlipsTheFlagFile();
    void tileDetailPicksAPictureAndBlockMode();
    void smallTilePaletteRowsPicturesAndClicks();
    void rowCountsBeyondThePixelRangeStillScroll();
    void palettesOpenBesideTheDocks();

private:
    std::unique_ptr<AppFixture> f_;
};

void TestPalettes::paletteWindowsStayOnTopAndShowFromTheMenu() {
    const AppWindows& w = f_->app->windows();
    const std::pair<QWidget*, QString> palettes[] = {
        {w.tilePalette, "Tile"}, {w.tileDetail, "Tile Detail"}, {w.smallTile, "Small Tile"}};
    for (const auto& [window, caption] : palettes) {
        QCOMPARE(window->windowTitle(), caption);
        // Tool windows of the main window: kept above it by the window manager.
        QCOMPARE(window->windowType(), Qt::Tool);
        QCOMPARE(window->parentWidget(), &f_->window());
        QVERIFY(!window->isVisible());
        f_->window().findAction(caption)->trigger();
        QVERIFY(window->isVisible());
    }
    QCOMPARE(w.tilePalette->width(), 171);
}

void TestPalettes::tilePaletteRowsPicturesAndClicks() {
    TilePalette* pal = f_->app->windows().tilePalette;
    pal->show();
    PaletteGrid* grid = pal->grid();
    QCOMPARE(f_->session().palettes().tileSetCount, 3);
    QCOMPARE(grid->rowCount(), 4);
    QCOMPARE(PixelIn(grid, 0, 1), ColourOf(72));
    QCOMPARE(PixelIn(grid, 1, 1), ColourOf(50));
    QCOMPARE(PixelIn(grid, 2, 1), ColourOf(71));
    QCOMPARE(grid->cellRect(1, 1).topLeft(), QPoint(50, 34)); // 2-pixel grid lines
    f_->session().tools().drawTarget = DrawTarget::Light;
    Click(grid, 2, 2);
    QCOMPARE(f_->session().tools().curTileSet, 2);
    QCOMPARE(f_->session().tools().drawTarget, DrawTarget::BigTile);
    // The empty last row names no set: only the draw target changes.
    f_->session().tools().drawTarget = DrawTarget::Light;
    Click(grid, 0, 3);
    QCOMPARE(f_->session().tools().curTileSet, 2);
    QCOMPARE(f_->session().tools().drawTarget, DrawTarget::BigTile);
}

void TestPalettes::tilePaletteF1FlipsTheFlagFile() {
    TilePalette* pal = f_->app->windows().tilePalette;
    pal->show();
    Click(pal->grid(), 0, 1);
    const QImage before = pal->grid()->viewport()->grab().toImage();
    QTest::keyClick(pal->grid(), Qt::Key_F1);
    QVERIFY(f_->session().palettes().setFlags.isFlagged(1));
    QFile file(f_->dir.path() + "/Tile.Atr");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("0\r\n1\r\n0\r\n0\r\n"));
    // The "#" shows in column 0 of the flagged row.
    QVERIFY(pal->grid()->viewport()->grab().toImage() != before);
    QTest::keyClick(pal->grid(), Qt::Key_F1);
    QVERIFY(!f_->session().palettes().setFlags.isFlagged(1));
}

void TestPalettes::tileDetailPicksAPictureAndBlockMode() {
    TileDetailPalette* pal = f_->app->windows().tileDetail;
    f_->session().setEditMode(EditMode::Area);
    pal->show();
    PaletteGrid* grid = pal->grid();
    QCOMPARE(grid->rowCount(), 24);
    QCOMPARE(PixelIn(grid, 3, 2), ColourOf(13));
    Click(grid, 3, 2);
    QCOMPARE(f_->session().selectedTile(), 13);
    QCOMPARE(f_->session().tools().editMode, EditMode::Block);
    QVERIFY(f_->window().modeButton(EditMode::Block)->isChecked());
    // Arrow keys move the current cell like a click.
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(f_->session().selectedTile(), 14);
}

void TestPalettes::smallTilePaletteRowsPicturesAndClicks() {
    SmallTilePalette* pal = f_->app->windows().smallTile;
    QCOMPARE(f_->session().palettes().smallSetCount, 2);
    QCOMPARE(pal->grid()->rowCount(), 3);
    pal->show(); // each showing counts whole sets of the library
    PaletteGrid* grid = pal->grid();
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(PixelIn(grid, 0, 0), ColourOf(33));
    QCOMPARE(PixelIn(grid, 1, 0), ColourOf(0));
    QCOMPARE(PixelIn(grid, 2, 0), ColourOf(17));
    // Full size: the picture's far corner is inside the 48 x 32 cell.
    const QImage shot = grid->viewport()->grab().toImage();
    QCOMPARE(shot.pixel(grid->cellRect(1, 0).topLeft() + QPoint(47, 31)) & 0xFFFFFF, ColourOf(0));
    f_->session().tools().curSmallSet = 1;
    Click(grid, 1, 0);
    QCOMPARE(f_->session().tools().curSmallSet, 0);
    QCOMPARE(f_->session().tools().drawTarget, DrawTarget::SmallTile);
}

// A library header can give any picture count: rows x pitch is taken in 64
// bits and clamped, so a huge count still gives a grid that scrolls.
void TestPalettes::rowCountsBeyondThePixelRangeStillScroll() {
    PaletteGrid grid(5, 1);
    grid.resize(264, 483);
    grid.setRowCount(100000000); // 3.3e9 pixels
    QScrollBar* bar = grid.verticalScrollBar();
    QVERIFY(bar->maximum() > 1000000000);
    grid.clickCell(4, 99999999);
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(grid.currentRow(), 99999999);
    QVERIFY(bar->value() > 0 && bar->value() <= bar->maximum());
}

// At their first showing the palettes stand over the map view, not over the
// docks beside it (the History, the Cell Inspector); the Small Tile palette
// is wide enough for its whole title.
void TestPalettes::palettesOpenBesideTheDocks() {
    f_->show(1400, 900);
    MainWindow& main = f_->window();
    main.historyDock()->show();
    QApplication::processEvents();
    const QRect dock(main.historyDock()->mapToGlobal(QPoint()), main.historyDock()->size());
    const QRect map(main.mapView()->viewport()->mapToGlobal(QPoint()), main.mapView()->viewport()->size());
    QVERIFY(dock.isValid() && map.isValid());
    const AppWindows& w = f_->app->windows();
    for (QWidget* palette : {static_cast<QWidget*>(w.tilePalette), static_cast<QWidget*>(w.tileDetail),
                             static_cast<QWidget*>(w.smallTile), w.objectSetPalette,
                             static_cast<QWidget*>(w.objectBrowser)}) {
        palette->show();
        QApplication::processEvents();
        const QRect frame = palette->frameGeometry();
        QVERIFY2(!frame.intersects(dock), qPrintable(palette->windowTitle()));
        QVERIFY2(frame.right() <= map.right(), qPrintable(palette->windowTitle()));
    }
    // The "Tile" palette stands at the map view's top right corner.
    const QRect tile = w.tilePalette->frameGeometry();
    QVERIFY2(qAbs(map.right() - 20 - tile.right()) <= 8 && tile.top() >= map.top() && tile.top() <= map.top() + 60,
             qPrintable(QString("tile palette at %1,%2").arg(tile.right()).arg(tile.top())));
    QFont bold = w.smallTile->font();
    bold.setBold(true);
    QVERIFY(w.smallTile->width() > QFontMetrics(bold).horizontalAdvance(w.smallTile->windowTitle()) + 90);
}

QTEST_MAIN(TestPalettes)
#include "tst_palettes.moc"
