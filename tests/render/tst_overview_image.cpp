// The overview picture: the export's picture at divisor 8, and after edits
// reported cell by cell or found by comparing the grid, the same pixels as a
// picture built from scratch.

#include "core/images/library_set.h"
#include "core/images/orb_writer.h"
#include "core/map/map_document.h"
#include "render/map_export.h"
#include "render/overview_image.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace mapedit;

namespace {

// Fills a w x h picture with `colour`, then sets to 0 every pixel where (x * 3 + y) % 5 == 0, such
// as (0, 0), (1, 2) and (3, 1). This gives a diagonal pattern, so a picture drawn at the wrong
// offset or scale yields different pixels.
OrbPicture patterned(int w, int h, uint32_t colour) {
    OrbPicture p{w, h, 0, 0, std::vector<uint32_t>(size_t(w * h), colour)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x * 3 + y) % 5 == 0) p.pixels[size_t(y * w + x)] = 0;
    return p;
}

// A linear congruential sequence seeded with 777, so every run builds the same maps and edits. The
// arithmetic wraps modulo 2^32, and next(n) takes the bits above the lowest 8 to return a value in
// [0, n).
struct Sequence {
    uint32_t state = 777;
    int next(int n) {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % uint32_t(n));
    }
};

// The order of the r.next calls is part of the test data: reordering them changes every map and
// edit after this point. The ternary draws next(30) only when next(4) is not 0.
void randomCell(MapGrid& g, Sequence& r, int x, int y) {
    // Back tiles go only on cells where both coordinates are even. A quarter of them are 0; the
    // rest are 1..30, one for each of the 30 pictures in Tiles.orb.
    if (x % 2 == 0 && y % 2 == 0) g.setBackTile(x, y, r.next(4) == 0 ? 0 : r.next(30) + 1);
    // One cell in three gets a middle tile 1..20, one for each of the 20 pictures in SmTiles.Orb.
    g.setMiddleTile(x, y, r.next(3) == 0 ? r.next(20) + 1 : 0);
    // The cell is re-randomised in later rounds, so the old object is cleared first; otherwise it
    // would survive whenever the one-in-four branch below is not taken.
    g.at(x, y).frontObject = 0;
    // The added 1..3 picks one of the three pictures written into each object library.
    if (r.next(4) == 0) g.setObject(x, y, r.next(2) * kObjectMultiplier + r.next(3) + 1);
}

} // namespace

class TestOverviewImage : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Opened once in initTestCase from dir_ and shared by every slot.
    LibrarySet libs_;

    // Builds the reference picture: a new OverviewImage of the same document, rebuilt from scratch
    // at `divisor`.
    QImage freshPicture(const MapDocument& doc, int divisor) {
        OverviewImage fresh(doc, libs_);
        fresh.setDivisor(divisor);
        fresh.rebuild();
        return fresh.image();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const std::string folder = dir_.path().toStdString() + "/";
        std::vector<OrbPicture> tiles;
        // Widths alternate between 96 and 136 and heights cycle through 64, 84 and 104, so tile
        // pictures of different sizes overlap their neighbours.
        for (int i = 0; i < 30; ++i) tiles.push_back(patterned(96 + (i % 2) * 40, 64 + (i % 3) * 20, 0x402000u + uint32_t(i) * 0x010305u));
        QVERIFY(WriteOrbLibrary(folder + "Tiles.orb", tiles, OrbFormat::Palette8));
        std::vector<OrbPicture> small;
        for (int i = 0; i < 20; ++i) small.push_back(patterned(48, 32, 0x008010u + uint32_t(i) * 0x030001u));
        QVERIFY(WriteOrbLibrary(folder + "SmTiles.Orb", small, OrbFormat::Palette8));
        QVERIFY(WriteOrbLibrary(folder + "Objects.orb",
                                {patterned(40, 100, 0x2080F0), patterned(30, 300, 0x30A0E0), patterned(150, 64, 0xE0A030)},
                                OrbFormat::Palette8));
        QVERIFY(WriteOrbLibrary(folder + "Objects2.orb",
                                {patterned(48, 64, 0x102030), patterned(60, 90, 0x605040), patterned(20, 20, 0x405060)},
                                OrbFormat::Palette8));
        libs_.openAll(dir_.path().toStdString());
    }

    void divisorEightIsTheExportPicture() {
        auto doc = std::make_unique<MapDocument>();
        doc->width = 57;
        doc->height = 43;
        Sequence r;
        // Cells are filled over 60 x 50 while the map is only 57 x 43, so the picture must leave
        // out content lying past the map's width and height.
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 50; ++y) randomCell(doc->grid, r, x, y);
        OverviewImage overview(*doc, libs_);
        overview.rebuild();
        // No divisor is set, so the default applies; each cell takes 6 x 4 pixels, giving 57 * 6 =
        // 342 by 43 * 4 = 172.
        QCOMPARE(overview.image().size(), QSize(57 * 6, 43 * 4));
        QVERIFY(overview.image() == RenderMapPicture(*doc, libs_));
    }

    void updatesMatchARebuild_data() {
        QTest::addColumn<int>("divisor");
        QTest::addColumn<bool>("reported"); // cell by cell, or found by comparison
        QTest::newRow("6 x 4, reported") << 8 << true;
        QTest::newRow("6 x 4, compared") << 8 << false;
        QTest::newRow("divisor 13, reported") << 13 << true;
        QTest::newRow("one pixel a cell, compared") << 48 << false;
    }
    void updatesMatchARebuild() {
        QFETCH(int, divisor);
        QFETCH(bool, reported);
        auto doc = std::make_unique<MapDocument>();
        doc->width = 90;
        doc->height = 70;
        Sequence r;
        for (int x = 0; x < 90; ++x)
            for (int y = 0; y < 70; ++y) randomCell(doc->grid, r, x, y);
        OverviewImage overview(*doc, libs_);
        overview.setDivisor(divisor);
        overview.rebuild();
        for (int round = 0; round < 12; ++round) {
            // A few scattered blocks change, as tools change them.
            for (int block = 0; block < 3; ++block) {
                // w and h are 0..5, so a block spans 1..6 cells per side. The edit is clipped at
                // column 89 and row 69, but the report is not: x0 = 87 and w = 5 edit columns
                // 87..89 and report 87..92.
                const int x0 = r.next(90), y0 = r.next(70), w = r.next(6), h = r.next(6);
                for (int x = x0; x <= std::min(x0 + w, 89); ++x)
                    for (int y = y0; y <= std::min(y0 + h, 69); ++y) randomCell(doc->grid, r, x, y);
                if (reported) overview.cellsChanged(x0, y0, x0 + w, y0 + h);
            }
            // Without per-block reports, the overview must find the changed cells itself by
            // comparing against the grid it last drew.
            if (!reported) overview.mapChanged();
            QVERIFY(overview.pending());
            const QRect redrawn = overview.flush();
            QVERIFY(!overview.pending());
            // Three small blocks must not lead to a redraw of the whole picture.
            QVERIFY2(redrawn != overview.image().rect(), "a few blocks redraw part of the picture");
            // The comparison runs every round, so errors that pile up over rounds also fail, and
            // the message names the round.
            QVERIFY2(overview.image() == freshPicture(*doc, divisor), qPrintable(QString::number(round)));
        }
    }

    void unchangedMapRedrawsNothing() {
        auto doc = std::make_unique<MapDocument>();
        Sequence r;
        // Only cells on the diagonal are filled. A mapChanged with no edit must leave nothing
        // pending and make flush return an empty rectangle.
        for (int x = 0; x < 40; ++x) randomCell(doc->grid, r, x, x);
        OverviewImage overview(*doc, libs_);
        overview.rebuild();
        overview.mapChanged();
        QVERIFY(!overview.pending());
        QVERIFY(overview.flush().isEmpty());
    }

    void newSizeOrDivisorRebuilds() {
        auto doc = std::make_unique<MapDocument>();
        OverviewImage overview(*doc, libs_);
        overview.rebuild();
        doc->width = 120;
        overview.mapChanged();
        QVERIFY(overview.pending());
        // 720 is the new width of 120 cells times 6 pixels; 800 is the default height of 200 cells
        // times 4.
        QCOMPARE(overview.flush(), QRect(0, 0, 720, 800));
        overview.setDivisor(16);
        // A new divisor alone, with no mapChanged, makes the next flush redraw the whole picture
        // at 3 x 2 pixels per cell.
        QCOMPARE(overview.flush(), QRect(0, 0, 360, 400));
    }

    void divisorToFit_data() {
        QTest::addColumn<QSize>("map");
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("divisor");
        // At 6 x 4 pixels a cell, 40 x 30 cells need exactly 240 x 120, which fits at 8. One pixel
        // less moves to 16.
        QTest::newRow("room for 6 x 4") << QSize(40, 30) << QSize(240, 120) << 8;
        QTest::newRow("one pixel short") << QSize(40, 30) << QSize(239, 120) << 16;
        // At 16, 30 rows need 60 pixels and 59 is short, so the divisor is 32 even though the
        // width has room.
        QTest::newRow("height decides") << QSize(40, 30) << QSize(500, 59) << 32;
        QTest::newRow("999 in 1500") << QSize(999, 999) << QSize(1500, 1000) << 32;
        // The divisor is 32 even when nothing fits, so the area never makes the result fail.
        QTest::newRow("nothing fits") << QSize(999, 999) << QSize(10, 10) << 32;
    }
    void divisorToFit() {
        QFETCH(QSize, map);
        QFETCH(QSize, area);
        QFETCH(int, divisor);
        QCOMPARE(OverviewImage::divisorToFit(map.width(), map.height(), area), divisor);
    }
};

QTEST_MAIN(TestOverviewImage)
#include "tst_overview_image.moc"
