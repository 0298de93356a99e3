// The overview export written band by band against the whole picture drawn
// at once, a segment project's world against the same cells as one map, and
// the TMX export drawn by Tiled's rasterizer against the overview.

#include "core/images/library_set.h"
#include "core/images/orb_writer.h"
#include "core/map/grid_cells.h"
#include "core/map/map_document.h"
#include "core/map/map_file.h"
#include "core/map/map_file_cells.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"
#include "core/segments/segment_world.h"
#include "render/map_export.h"
#include "render/overview_export.h"
#include "render/tmx_export.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace mapedit;

namespace {

// splitmix64: the same map on every run.
struct Rng {
    uint64_t s;
    uint32_t next(uint32_t n) {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) % n);
    }
};

// Pictures of every kind of size (odd sizes round half to even at 1/8, tall
// objects reach over several bands) with black holes. `blocks` makes every
// 8 x 8 block one colour, so that any sampling phase at 1/8 picks the same.
std::vector<OrbPicture> pictures(int count, std::vector<QSize> sizes, uint32_t seed, bool blocks) {
    std::vector<OrbPicture> out;
    for (int i = 0; i < count; ++i) {
        const QSize s = sizes[size_t(i) % sizes.size()];
        OrbPicture p{s.width(), s.height(), 0, 0, std::vector<uint32_t>(size_t(s.width() * s.height()))};
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                const int bx = blocks ? x / 8 : x, by = blocks ? y / 8 : y;
                const uint32_t h = uint32_t(bx * 73856093 ^ by * 19349663 ^ (i + 1) * 83492791 ^ seed);
                p.pixels[size_t(y * s.width() + x)] = h % 5 == 0 ? 0u : (h * 2654435761u) & 0xFFFFFF;
            }
        out.push_back(std::move(p));
    }
    return out;
}

void writeLibraries(const QString& dir, bool blocks) {
    const auto path = [&](const char* name) { return QDir(dir).filePath(name).toStdString(); };
    if (blocks) {
        QVERIFY(WriteOrbLibrary(path("Tiles.orb"), pictures(12, {{96, 64}, {96, 128}}, 1, true), OrbFormat::Rgb565).ok);
        QVERIFY(WriteOrbLibrary(path("SmTiles.Orb"), pictures(10, {{48, 32}, {48, 64}}, 2, true), OrbFormat::Rgb565).ok);
        QVERIFY(WriteOrbLibrary(path("Objects.orb"), pictures(6, {{48, 96}, {96, 160}, {40, 32}}, 3, true), OrbFormat::Rgb565).ok);
        QVERIFY(WriteOrbLibrary(path("Objects2.orb"), pictures(4, {{48, 48}, {144, 64}}, 4, true), OrbFormat::Palette8).ok);
        return;
    }
    QVERIFY(WriteOrbLibrary(path("Tiles.orb"), pictures(12, {{96, 64}, {100, 60}, {5, 300}}, 1, false), OrbFormat::Rgb565).ok);
    QVERIFY(WriteOrbLibrary(path("SmTiles.Orb"), pictures(10, {{48, 32}, {30, 45}}, 2, false), OrbFormat::Palette8).ok);
    QVERIFY(WriteOrbLibrary(path("Objects.orb"), pictures(6, {{40, 100}, {48, 600}, {300, 20}}, 3, false), OrbFormat::Rgb565).ok);
    QVERIFY(WriteOrbLibrary(path("Objects2.orb"), pictures(4, {{47, 33}, {12, 900}}, 4, false), OrbFormat::Palette8).ok);
}

// Random cells over the whole map: big tiles on 2 x 2 blocks and odd cells,
// middle tiles, objects of both libraries and of a missing one, pictures
// beyond the libraries.
void fillRandom(MapGrid& grid, int w, int h, uint64_t seed) {
    Rng rng{seed};
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            MapCell& c = grid.at(x, y);
            if (rng.next(3) != 0) c.backTile = uint16_t(rng.next(14));
            if (rng.next(2) == 0) c.middleTile = uint16_t(rng.next(12));
            if (rng.next(3) == 0) {
                c.frontObject = uint16_t(1 + rng.next(7));
                c.objectLibrary = uint8_t(rng.next(10) == 0 ? 5 : rng.next(2));
            }
        }
}

// The picture as it shows on white paper (Tiled's rasterizer leaves the
// cells where nothing is drawn transparent; the map's background is white).
QImage readPicture(const QString& path) {
    const QImage read(path);
    QImage out(read.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter(&out).drawImage(0, 0, read);
    return out;
}

} // namespace

class TestOverviewExport : public QObject {
    Q_OBJECT

private slots:
    void bandsMatchTheWholePicture_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bandRows");
        QTest::addColumn<QString>("name");
        QTest::newRow("bmp one row per band") << 37 << 29 << 1 << "a.bmp";
        QTest::newRow("png one row per band") << 37 << 29 << 1 << "a.png";
        QTest::newRow("bmp odd bands, odd width") << 63 << 51 << 7 << "b.bmp";
        QTest::newRow("png odd bands") << 64 << 50 << 13 << "b.PNG";
        QTest::newRow("bmp chosen bands") << 120 << 90 << 0 << "c.bmp";
        QTest::newRow("png one band") << 20 << 10 << 1000 << "c.png";
    }

    void bandsMatchTheWholePicture() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bandRows);
        QFETCH(QString, name);
        QTemporaryDir dir;
        writeLibraries(dir.path(), false);
        LibrarySet libs;
        libs.openAll(dir.path().toStdString() + "/");
        auto doc = std::make_unique<MapDocument>();
        doc->width = width, doc->height = height;
        fillRandom(doc->grid, width, height, uint64_t(width * 1000 + height));
        const QImage whole = RenderMapPicture(*doc, libs);

        GridCells cells(doc->grid, width, height);
        const QString out = dir.filePath(name);
        QVERIFY(ExportOverview(cells, libs, out.toStdString(), bandRows).ok);
        const QImage banded = readPicture(out);
        QCOMPARE(banded.size(), whole.size());
        QCOMPARE(banded, whole.convertToFormat(QImage::Format_RGB32));
    }

    void worldIsTheSameCellsAsOneMap() {
        QTemporaryDir dir;
        writeLibraries(dir.path(), false);
        LibrarySet libs;
        libs.openAll(dir.path().toStdString() + "/");
        auto doc = std::make_unique<MapDocument>();
        doc->width = 120, doc->height = 80;
        fillRandom(doc->grid, 120, 80, 7);
        const std::string project = dir.filePath("w.mp").toStdString();
        QVERIFY(WriteProjectFile(project, {" W ", 3, 2}).ok);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                QVERIFY(SaveSegment(doc->grid, c * 40, r * 40, dir.filePath(QString::fromStdString(SegmentName("W", c, r) + ".sem")).toStdString()).ok);
        SegmentWorld world;
        QVERIFY(world.open(project).ok);
        QVERIFY(ExportOverview(world, libs, dir.filePath("w.png").toStdString(), 9).ok);
        QCOMPARE(readPicture(dir.filePath("w.png")), RenderMapPicture(*doc, libs).convertToFormat(QImage::Format_RGB32));

        // A missing segment draws nothing: the cells of a map where it is empty.
        QVERIFY(QFile::remove(dir.filePath("W101100.sem")));
        for (int x = 0; x < 40; ++x)
            for (int y = 40; y < 80; ++y) doc->grid.at(x, y) = MapCell{};
        QVERIFY(ExportOverview(world, libs, dir.filePath("w.bmp").toStdString()).ok);
        QCOMPARE(readPicture(dir.filePath("w.bmp")), RenderMapPicture(*doc, libs).convertToFormat(QImage::Format_RGB32));
    }

    void refusals() {
        QTemporaryDir dir;
        LibrarySet libs;
        libs.openAll(dir.path().toStdString() + "/");
        auto doc = std::make_unique<MapDocument>();
        GridCells none(doc->grid, 0, 5);
        FileResult r = ExportOverview(none, libs, dir.filePath("x.bmp").toStdString());
        QVERIFY(!r.ok);
        QVERIFY(QString::fromStdString(r.reason).contains("x.bmp"));
        GridCells cells(doc->grid, 10, 10);
        r = ExportOverview(cells, libs, dir.filePath("missing/x.png").toStdString());
        QVERIFY(!r.ok);
        QVERIFY(QString::fromStdString(r.reason).contains("missing/x.png"));
        SegmentWorld world;
        QVERIFY(WriteProjectFile(dir.filePath("e.mp").toStdString(), {"E", 0, 3}).ok);
        QVERIFY(!world.open(dir.filePath("e.mp").toStdString()).ok);
        QVERIFY(!world.open(dir.filePath("none.mp").toStdString()).ok);
    }

    // With pictures made of 8 x 8 blocks every sampling at 1/8 picks the
    // same pixels, so Tiled's rendering of the TMX export must be the
    // overview exactly: layer order, tile anchoring, transparency, ids.
    void tmxRendersLikeTheOverview() {
        const QString rasterizer = QStandardPaths::findExecutable("tmxrasterizer");
        if (rasterizer.isEmpty()) QFAIL("tmxrasterizer is not installed (Debian package tiled)");
        QTemporaryDir dir;
        writeLibraries(dir.path(), true);
        LibrarySet libs;
        libs.openAll(dir.path().toStdString() + "/");
        auto doc = std::make_unique<MapDocument>();
        doc->width = 41, doc->height = 33;
        Rng rng{11};
        for (int x = 0; x < 41; ++x)
            for (int y = 0; y < 33; ++y) {
                if (x % 2 == 0 && y % 2 == 0 && rng.next(4) != 0) doc->grid.setBigTile(x, y, int(1 + rng.next(12)));
                if (rng.next(3) == 0) doc->grid.setMiddleTile(x, y, int(1 + rng.next(10)));
                if (rng.next(4) == 0) doc->grid.setObject(x, y, int(rng.next(2) * kObjectMultiplier + 1 + rng.next(4)));
            }
        doc->grid.setBigTile(40, 32, 3); // the last row and column: half outside the map
        const std::string mapPath = dir.filePath("m.map").toStdString();
        QVERIFY(SaveMapFile(mapPath, doc->grid, 41, 33).ok);
        MapFileCells cells;
        QVERIFY(cells.load(mapPath).ok);
        const QString tmx = dir.filePath("m.tmx");
        QVERIFY(ExportTmx(cells, libs, tmx.toStdString()).ok);

        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.start(rasterizer, {"-s", "0.125", "--no-smoothing", tmx, dir.filePath("t.png")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(readPicture(dir.filePath("t.png")), RenderMapPicture(*doc, libs).convertToFormat(QImage::Format_RGB32));
    }
};

QTEST_MAIN(TestOverviewExport)
#include "tst_overview_export.moc"
