// A segment project drawn one segment at a time: the tiles put together are
// the overview export's picture at 1/8 and the overview's picture of the same
// cells at the coarser scales, with pictures that reach over several
// segments; and a tile is drawn again only when cells it is drawn from change.

#include "world_fixture.h"

#include "core/images/library_set.h"
#include "core/map/map_document.h"
#include "core/segments/segment_world.h"
#include "core/segments/world_files.h"
#include "render/overview_export.h"
#include "render/overview_image.h"
#include "render/world_tile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace mapedit;
using namespace mapedit::world_test;

namespace {

QImage ReadRgb(const QString& path) { return QImage(path).convertToFormat(QImage::Format_RGB32); }

} // namespace

class TestWorldTile : public QObject {
    Q_OBJECT

private slots:
    void tilesTogetherAreTheExport() {
        QTemporaryDir dir;
        QVERIFY(WriteLibraries(dir.path()));
        auto doc = std::make_unique<MapDocument>();
        doc->width = 160, doc->height = 120;
        FillRandom(doc->grid, 0, 0, 160, 120, 5);
        QVERIFY(WriteWorld(dir.path(), doc->grid, 4, 3, {{2, 1}}));
        for (int x = 80; x < 120; ++x) // what the missing segment leaves
            for (int y = 40; y < 80; ++y) doc->grid.at(x, y) = MapCell{};

        SegmentWorld world;
        QVERIFY(world.open(dir.filePath("w.mp").toStdString()).ok);
        LibrarySet libs;
        libs.openAll(dir.path().toStdString());
        QVERIFY(ExportOverview(world, libs, dir.filePath("w.png").toStdString()).ok);

        WorldFiles files({dir.path().toStdString(), "W", 4, 3});
        files.rescan();
        WorldTileSource source(files.place(), dir.path().toStdString());
        QCOMPARE(source.drawAll(8, *files.stamps()), ReadRgb(dir.filePath("w.png")));
        for (const int divisor : {16, 32}) {
            OverviewImage overview(*doc, libs);
            overview.setDivisor(divisor);
            overview.rebuild();
            QCOMPARE(source.drawAll(divisor, *files.stamps()), overview.image());
        }
    }

    // A neighbour's change far from the border leaves the tile alone; a
    // change whose pictures reach into it does not.
    void aTileIsDrawnAgainOnlyWhenItsCellsChange() {
        QTemporaryDir dir;
        QVERIFY(WriteLibraries(dir.path()));
        auto grid = std::make_unique<MapGrid>();
        FillRandom(*grid, 0, 0, 120, 120, 9);
        QVERIFY(WriteWorld(dir.path(), *grid, 3, 3));
        WorldFiles files({dir.path().toStdString(), "W", 3, 3});
        files.rescan();
        WorldTileSource source(files.place(), dir.path().toStdString());
        const WorldTile before = source.draw(1, 1, 8, *files.stamps());
        QVERIFY(!before.image.isNull());

        struct Case {
            const char* what;
            int x, y; // cell of the whole world changed
            bool read; // the segment is one the tile is drawn from
            bool drawn;
        };
        // The tallest object reaches 28 cells up, the widest 7 cells right.
        const Case cases[] = {
            {"the bottom of the segment below", 60, 115, true, false},
            {"the middle of the segment to the right", 100, 60, false, false},
            {"the segment to the right, at the border", 80, 60, false, false}, // pictures never reach left
            {"the top row of the segment below", 60, 80, true, true},         // its objects stand up into it
            {"the last column of the segment to the left", 39, 60, true, true},
            {"its own middle", 60, 60, true, true},
        };
        for (const Case& c : cases) {
            files.rescan();
            const WorldTile now = source.draw(1, 1, 8, *files.stamps());
            MapCell& cell = grid->at(c.x, c.y);
            // The 12 x 900 object, as another picture than before.
            cell.frontObject = cell.objectLibrary == 1 && cell.frontObject == 2 ? 4 : 2;
            cell.objectLibrary = 1;
            const int col = c.x / 40, row = c.y / 40;
            QVERIFY(SaveSegment(*grid, col * 40, row * 40, SegmentFile(dir.path(), col, row)).ok);
            files.rescan();
            const WorldTile again = source.draw(1, 1, 8, *files.stamps(), &now.sources);
            QVERIFY2(again.image.isNull() != c.drawn, c.what);
            QVERIFY2((again.sources != now.sources) == c.read, c.what); // with the file's new stamp
        }
    }
};

QTEST_MAIN(TestWorldTile)
#include "tst_world_tile.moc"
