// A newcomer's first minutes: the demo pack paints right in the window's own
// canvas straight after each click (no full repaint in between), and the
// sample map the pack holds opens from the command line.

#include "app_fixture.h"

#include "app/map_view/map_canvas.h"
#include "app/map_view/map_view.h"
#include "app/palettes/palette_grid.h"
#include "app/palettes/tile_detail_palette.h"
#include "app/shell/startup_actions.h"
#include "demo_assets/art.h"
#include "render/draw_zoom.h"
#include "render/map_renderer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

using namespace mapedit;
using namespace mapedit::testing;

namespace {

constexpr double kZoom = 0.4; // the zoom at start

void WriteDemoTiles(const QString& dir, bool opaquePicture99) {
    std::vector<OrbPicture> tiles = demo::MakeBigTiles();
    if (opaquePicture99) tiles[99] = tiles[50]; // what the pack held before: a full tile
    QVERIFY(WriteOrbLibrary((dir + "/Tiles.orb").toStdString(), tiles, OrbFormat::Rgb565));
}

int CellLeft(int x) { return int((long double)x * 48 * kZoom); }
int CellTop(int y) { return int((long double)y * 32 * kZoom); }

void Click(MapView* view, int col, int row) {
    const QPoint pos(CellLeft(col) + 2 - view->scrollX(), CellTop(row) + 2 - view->scrollY());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), view->viewport()->mapToGlobal(QPointF(pos)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), view->viewport()->mapToGlobal(QPointF(pos)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
}

// Cells of the slots around an Area block at (x, y) whose pixels differ from
// their big tile drawn alone. Each cell is checked inside a one-pixel margin,
// where neighbouring tiles (a pixel apart in size from their spacing) may
// overlap.
QStringList WrongCells(EditorSession& session, const QImage& canvas, QPoint origin, int x, int y,
                       int& checked) {
    QStringList wrong;
    for (int a = x - 2; a <= x + 4; a += 2)
        for (int b = y - 2; b <= y + 4; b += 2) {
            const int image = session.doc().grid.getBackImage(a, b);
            if (image < 0) continue;
            QImage alone(canvas.size(), QImage::Format_RGB32);
            alone.fill(Qt::white);
            QPainter painter(&alone);
            DrawZoom(painter, session.libraries().tiles(), CellLeft(a) - origin.x(), CellTop(b) - origin.y(),
                     image, kZoom);
            painter.end();
            for (int c = a; c <= a + 1; ++c)
                for (int r = b; r <= b + 1; ++r) {
                    const QRect cell(QPoint(CellLeft(c) + 1, CellTop(r) + 1) - origin,
                                     QPoint(CellLeft(c + 1) - 2, CellTop(r + 1) - 2) - origin);
                    ++checked;
                    bool same = true;
                    for (int py = cell.top(); same && py <= cell.bottom(); ++py)
                        for (int px = cell.left(); same && px <= cell.right(); ++px)
                            same = canvas.pixel(px, py) == alone.pixel(px, py);
                    if (!same) wrong << QString("(%1, %2) of picture %3").arg(c).arg(r).arg(image);
                }
        }
    return wrong;
}

// Pixels of the view's canvas that differ from a full repaint of the same view.
int PixelsUnlikeFullRepaint(EditorSession& session, MapView* view) {
    const QImage& canvas = view->canvas().image();
    const QSize window = view->window()->frameGeometry().size();
    const QImage full = RenderViewPicture(session.doc(), session.view(), session.libraries(), window.width(),
                                          window.height(), view->scrollX(), view->scrollY());
    const int w = std::min(canvas.width(), full.width()), h = std::min(canvas.height(), full.height());
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) differ += canvas.pixel(x, y) != full.pixel(x, y);
    return differ;
}

} // namespace

class TestFirstRun : public QObject {
    Q_OBJECT
private slots:
    void areaPatchShowsItsTilesRightAfterTheClick_data();
    void areaPatchShowsItsTilesRightAfterTheClick();
    void smallTilesAndTreesShowRightAfterEachClick();
    void emptyPicturesShowEmptyCellsInTileDetail();
    void sampleMapOpensFromTheCommandLine();
    void missingFileShowsTheErrorAndKeepsTheEmptyMap();
};

void TestFirstRun::areaPatchShowsItsTilesRightAfterTheClick_data() {
    QTest::addColumn<bool>("opaquePicture99");
    QTest::addColumn<int>("tileSet");
    QTest::newRow("demo pack, grass") << false << 0;
    QTest::newRow("demo pack, water") << false << 2;
    QTest::newRow("demo pack, lava") << false << 6;
    // A pack whose picture 99 is a whole tile, drawn by the cell redraw over
    // every odd cell: the touch-up after the edit puts the right tiles back.
    QTest::newRow("picture 99 drawn") << true << 2;
}

void TestFirstRun::areaPatchShowsItsTilesRightAfterTheClick() {
    QFETCH(bool, opaquePicture99);
    QFETCH(int, tileSet);
    AppFixture f([&](const QString& dir) { WriteDemoTiles(dir, opaquePicture99); });
    f.show();
    MapView* view = f.window().mapView();
    f.session().mainPalClick(tileSet);
    f.session().setEditMode(EditMode::Area);
    view->repaintMap();

    // Two blocks touching at a corner, so that joints and outer corners are
    // painted over pieces of the first click.
    const QPoint origin(view->canvas().originX(), view->canvas().originY());
    for (const QPoint block : {QPoint(8, 8), QPoint(12, 12)}) {
        Click(view, block.x(), block.y());
        QCOMPARE(f.session().doc().grid.getBackImage(block.x(), block.y()) / 50, tileSet);
        int checked = 0;
        const QStringList wrong =
            WrongCells(f.session(), view->canvas().image(), origin, block.x(), block.y(), checked);
        QVERIFY(checked >= 36);
        QVERIFY2(wrong.isEmpty(), qPrintable("cells not showing their tile: " + wrong.join(", ")));
        QCOMPARE(PixelsUnlikeFullRepaint(f.session(), view), 0);
    }
}

void TestFirstRun::smallTilesAndTreesShowRightAfterEachClick() {
    AppFixture f([&](const QString& dir) {
        WriteDemoTiles(dir, false);
        QVERIFY(WriteOrbLibrary((dir + "/SmTiles.Orb").toStdString(), demo::MakeSmallTiles(),
                                OrbFormat::Palette8));
        QVERIFY(WriteOrbLibrary((dir + "/Objects.orb").toStdString(), demo::MakeObjects(1), OrbFormat::Rgb565));
    });
    f.show();
    MapView* view = f.window().mapView();
    // Grass under everything and trees standing on it, drawn by a full repaint.
    f.session().mainPalClick(0);
    f.session().setEditMode(EditMode::Area);
    for (int x = 2; x <= 24; x += 4)
        for (int y = 2; y <= 24; y += 4) Click(view, x, y);
    for (const QPoint tree : {QPoint(9, 10), QPoint(14, 11), QPoint(17, 17), QPoint(5, 6)})
        f.session().doc().grid.setObject(tree.x(), tree.y(), 1);
    view->repaintMap();
    QCOMPARE(PixelsUnlikeFullRepaint(f.session(), view), 0);

    // Big tiles painted again under a tree: the cell redraw covers it, the
    // touch-up puts it back on top.
    Click(view, 4, 6);
    QCOMPARE(PixelsUnlikeFullRepaint(f.session(), view), 0);

    // Overlapping patches of a small-tile path: each click rewrites edges and
    // corners of the one before, in cells whose big tiles are redrawn whole.
    f.session().smallPalClick(1);
    for (const QPoint cell : {QPoint(9, 9), QPoint(10, 11), QPoint(13, 10), QPoint(16, 16)}) {
        Click(view, cell.x(), cell.y());
        QVERIFY(f.session().doc().grid.getMiddleImage(cell.x(), cell.y()) >= 0);
        QCOMPARE(PixelsUnlikeFullRepaint(f.session(), view), 0);
    }

    // Dragging with Ctrl held paints at every move and leaves the XOR cursor on the
    // last cell; taken off, it leaves the full repaint's pixels.
    for (int col = 6; col <= 12; ++col) {
        const QPoint pos(CellLeft(col) + 2 - view->scrollX(), CellTop(20) + 2 - view->scrollY());
        QMouseEvent move(QEvent::MouseMove, QPointF(pos), view->viewport()->mapToGlobal(QPointF(pos)),
                         Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
        QApplication::sendEvent(view->viewport(), &move);
    }
    QVERIFY(f.session().doc().grid.getMiddleImage(12, 20) >= 0);
    QVERIFY(f.session().tools().focusShown);
    view->drawFocus(f.session().tools().focusCol, f.session().tools().focusRow);
    QCOMPARE(PixelsUnlikeFullRepaint(f.session(), view), 0);
}

void TestFirstRun::emptyPicturesShowEmptyCellsInTileDetail() {
    const std::vector<OrbPicture> tiles = demo::MakeBigTiles();
    QCOMPARE(int(tiles.size()), 400);
    for (int set = 0; set < 8; ++set)
        for (int place : {9, 14, 19, 24, 49}) {
            const OrbPicture& p = tiles[size_t(set * 50 + place)];
            QVERIFY(p.width == 0 && p.height == 0 && p.pixels.empty());
        }
    for (int place : {0, 5, 10, 15, 20, 21, 22, 23}) QVERIFY(tiles[size_t(50 + place)].width >= 96);

    AppFixture f([&](const QString& dir) { WriteDemoTiles(dir, false); });
    f.show();
    QCOMPARE(f.session().libraries().tiles().imageCount(), 400);
    // In "Tile Detail", picture 99 (row 19, column 4) is an empty white cell;
    // picture 100 beside it, the first centre of set 2, is drawn.
    TileDetailPalette* palette = f.app->windows().tileDetail;
    palette->show();
    QVERIFY(QTest::qWaitForWindowExposed(palette));
    PaletteGrid* grid = palette->grid();
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->value() + grid->cellRect(0, 19).top());
    QApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    const QRect empty = grid->cellRect(4, 19), drawn = grid->cellRect(0, 20);
    QVERIFY(shot.rect().contains(empty) && shot.rect().contains(drawn));
    int white = 0, notWhite = 0;
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x) {
            white += (shot.pixel(empty.topLeft() + QPoint(x, y)) & 0xFFFFFF) == 0xFFFFFF;
            notWhite += (shot.pixel(drawn.topLeft() + QPoint(x, y)) & 0xFFFFFF) != 0xFFFFFF;
        }
    QCOMPARE(white, empty.width() * empty.height());
    QCOMPARE(notWhite, drawn.width() * drawn.height());
}

void TestFirstRun::sampleMapOpensFromTheCommandLine() {
    AppFixture f([](const QString& dir) {
        WriteDemoTiles(dir, false);
        QVERIFY(WriteOrbLibrary((dir + "/SmTiles.Orb").toStdString(), demo::MakeSmallTiles(),
                                OrbFormat::Palette8));
        for (int lib = 1; lib <= 4; ++lib) {
            const QString name = lib == 1 ? "Objects.orb" : QString("Objects%1.orb").arg(lib);
            QVERIFY(WriteOrbLibrary((dir + "/" + name).toStdString(), demo::MakeObjects(lib), OrbFormat::Rgb565));
        }
        QVERIFY(demo::WriteSampleMap(dir));
    });
    f.show();
    const QString path = f.dir.filePath("village.map");
    RunStartupActions(*f.app, nullptr, path);
    const MapDocument& doc = f.session().doc();
    QCOMPARE(doc.width, 120);
    QCOMPARE(doc.height, 120);
    QCOMPARE(QString::fromStdString(doc.fileName), path);
    QVERIFY(!doc.modified);
    // Ground on every slot of the map; paths, objects, lights and doors on some.
    int paths = 0, objects = 0, lights = 0, doors = 0, marks = 0;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 120; ++y) {
            if (x % 2 == 0 && y % 2 == 0) QVERIFY2(doc.grid.getBackImage(x, y) >= 0, qPrintable(QString("%1,%2").arg(x).arg(y)));
            paths += doc.grid.getMiddleImage(x, y) >= 0;
            objects += doc.grid.getObjectNumber(x, y) >= 0;
            const MapCell& c = doc.grid.at(x, y);
            lights += c.light > 0;
            doors += c.door > 0;
            marks += (c.backTile & kMarkBit) != 0 || (c.frontObject & kMarkBit) != 0;
        }
    QVERIFY(paths > 200);
    QVERIFY(objects > 50);
    QVERIFY(lights >= 5);
    QVERIFY(doors >= 5);
    QVERIFY(marks >= 5);
    // Seen through the window at the start zoom, the ground leaves no pixel
    // of the white the canvas starts from, not even between slots. (The
    // renderer's visible window, from the main window's size, may end a few
    // cells before the viewport's right edge, so only a part is checked.)
    f.session().toggleLayer(Layer::Middle);
    f.session().toggleLayer(Layer::Objects);
    MapView* view = f.window().mapView();
    view->repaintMap();
    const QImage& canvas = view->canvas().image();
    QVERIFY(canvas.width() >= 800 && canvas.height() >= 500);
    int white = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 800; ++x) white += (canvas.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
    QCOMPARE(white, 0);
    // Made again, the map is the same byte for byte.
    QFile first(path);
    QVERIFY(first.open(QIODevice::ReadOnly));
    const QByteArray bytes = first.readAll();
    QTemporaryDir again;
    for (const QString& name : QDir(f.dir.path()).entryList({"*.orb", "*.Orb", "*.ORX"}))
        QVERIFY(QFile::copy(f.dir.filePath(name), again.filePath(name)));
    QVERIFY(demo::WriteSampleMap(again.path()));
    QFile second(again.filePath("village.map"));
    QVERIFY(second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), bytes);
}

void TestFirstRun::missingFileShowsTheErrorAndKeepsTheEmptyMap() {
    AppFixture f;
    f.show();
    const int before = int(f.app->host().shownMessages().size());
    RunStartupActions(*f.app, nullptr, f.dir.filePath("nowhere.map"));
    QCOMPARE(f.session().doc().width, 200);
    QVERIFY(f.session().doc().fileName.empty());
    QVERIFY(int(f.app->host().shownMessages().size()) > before);
    QVERIFY(f.app->host().shownMessages().back().find("nowhere.map") != std::string::npos);
}

QTEST_MAIN(TestFirstRun)
#include "tst_first_run.moc"
