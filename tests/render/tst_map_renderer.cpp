/*
 * Checks where the map renderer, the view picture and the map picture export put tiles, objects,
 * marks and labels, using solid-colour picture libraries written into a temporary folder once per
 * run. Each test sets cells on a fresh 30 x 20 document and paints onto a canvas pre-filled with a
 * sentinel colour. It then finds what was drawn by searching for each picture's distinct colour.
 * Object pictures are stored as 16-bit, so tests look for their read-back colours rather than the
 * written ones. The scaled-picture cache is a shared singleton and is cleared before each test.
 */
#include "core/images/library_set.h"
#include "core/map/map_document.h"
#include "core/images/orb_writer.h"
#include "core/session/view_settings.h"
#include "render/map_export.h"
#include "render/map_renderer.h"
#include "render/scaled_picture_cache.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace mapedit;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// Fill colour of every canvas; a pixel still holding it was never painted.
constexpr uint32_t kSentinel = 0x336699;

// Each index gives a distinct colour through the green byte, e.g. i = 7 gives 0x400720, so a tile
// can be found by colour alone.
uint32_t tileColour(int i) { return 0x400000u | uint32_t(i) << 8 | 0x20u; }
// The index enters the red byte as i + 1, e.g. i = 58 gives 0x3B8010.
uint32_t smallColour(int i) { return 0x008010u | uint32_t(i + 1) << 16; }
constexpr uint32_t kObjectA = 0x2080F0; // 40 x 100
constexpr uint32_t kObjectB = 0x30A0E0; // 48 x 96
constexpr uint32_t kObjectC = 0xE0A030; // 48 x 64

// A w x h picture of one colour, with w * h pixels.
OrbPicture solid(int w, int h, uint32_t colour) { return {w, h, 0, 0, std::vector<uint32_t>(size_t(w * h), colour)}; }

// A colour as a 16-bit library gives it back.
uint32_t readBack(uint32_t rgb) {
    // Converts to 5-6-5 bits, then widens each channel by copying its top bits into the freed low
    // bits, so a 5-bit 31 comes back as 255 and 0 stays 0.
    const uint32_t v = ToRgb565(rgb), r = v >> 11 & 31, g = v >> 5 & 63, b = v & 31;
    return ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
}
// Objects.orb is written as Rgb565, so tests look for these colours, not kObjectA..C.
const uint32_t kShownA = readBack(kObjectA);
const uint32_t kShownB = readBack(kObjectB);
const uint32_t kShownC = readBack(kObjectC);

// Drops the alpha byte so pixels compare with plain 0xRRGGBB values.
uint32_t at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// Bounding box of all pixels of the colour, not their exact area; an empty QRect when none match.
QRect rectOf(const QImage& image, uint32_t colour) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) == colour) r |= QRect(x, y, 1, 1);
    return r;
}

// Bounding box of the differing pixels; b is read at a's coordinates, so b must be at least as
// large as a.
QRect changed(const QImage& a, const QImage& b) {
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (at(a, x, y) != at(b, x, y)) r |= QRect(x, y, 1, 1);
    return r;
}

// Packs library and zero-based picture into one code, e.g. picture 1 of library 0 is stored as 2.
void setObject(MapDocument& doc, int x, int y, int library, int picture) {
    doc.grid.setObject(x, y, library * kObjectMultiplier + picture + 1);
}

} // namespace

class TestMapRenderer : public QObject {
    Q_OBJECT

private:
    // Holds the libraries and the saved pictures for the whole run.
    QTemporaryDir dir_;
    // Opened once in initTestCase and shared by every test.
    LibrarySet libs_;
    std::unique_ptr<MapDocument> doc_;
    // Reset to defaults with zoom 1 before each test.
    ViewSettings view_;

    // A canvas covering the whole paint box, painted with the given scroll
    // position (the painter compensates the renderer's translation).
    QImage paintAll(int scrollX = 0, int scrollY = 0, int winW = 4000, int winH = 4000) {
        // The canvas is exactly the paint box, so the border and clipping show at its edges.
        const QSize box = PaintBoxSize(doc_->width, doc_->height, view_.zoomRate);
        QImage image(box, QImage::Format_RGB32);
        image.fill(QColor::fromRgb(kSentinel));
        MapRenderer r(*doc_, view_, libs_);
        // The default 4000 x 4000 window covers the whole box at every zoom used here.
        r.setGeometry({scrollX, scrollY, winW, winH, box.width(), box.height()});
        QPainter p(&image);
        p.translate(scrollX, scrollY);
        r.mapPaintPaint(p);
        return image;
    }

    // The image is taken by value, so the caller keeps the unredrawn picture to compare with;
    // scroll is zero, so cell coordinates are canvas coordinates.
    QImage redraw(QImage image, int x0, int y0, int w, int h) {
        MapRenderer r(*doc_, view_, libs_);
        r.setGeometry({0, 0, 4000, 4000, image.width(), image.height()});
        QPainter p(&image);
        r.redrawCells(p, x0, y0, w, h);
        return image;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const std::string folder = dir_.path().toStdString() + "/";
        std::vector<OrbPicture> tiles;
        // 100 tiles, so that picture 99, which redrawCells draws at odd cells, exists.
        for (int i = 0; i < 100; ++i) tiles.push_back(solid(96, 64, tileColour(i)));
        QVERIFY(WriteOrbLibrary(folder + "Tiles.orb", tiles, OrbFormat::Palette8));
        std::vector<OrbPicture> small;
        // Pictures 57 to 59 serve as the light and mark pictures in marksAndLabels.
        for (int i = 0; i < 60; ++i) small.push_back(solid(48, 32, smallColour(i)));
        for (int y = 0; y < 32; ++y) // picture 1: left half transparent
            for (int x = 0; x < 24; ++x) small[1].pixels[size_t(y * 48 + x)] = 0;
        QVERIFY(WriteOrbLibrary(folder + "SmTiles.Orb", small, OrbFormat::Palette8));
        QVERIFY(WriteOrbLibrary(folder + "Objects.orb",
                                {solid(40, 100, kObjectA), solid(48, 96, kObjectB), solid(48, 64, kObjectC)},
                                OrbFormat::Rgb565));
        QVERIFY(WriteOrbLibrary(folder + "Objects2.orb", {solid(48, 64, 0x102030)}, OrbFormat::Palette8));
        libs_.openAll(dir_.path().toStdString());
    }
    void init() {
        // Renderers share this singleton; clearing it keeps pictures scaled in an earlier test
        // from being reused.
        ScaledPictureCache::instance().clear();
        doc_ = std::make_unique<MapDocument>();
        doc_->width = 30;
        doc_->height = 20;
        view_ = ViewSettings{};
        view_.zoomRate = 1.0;
    }

    void emptyMapIsUntouchedButForTheBorder() {
        const QImage image = paintAll();
        // Cells are 48 x 32 at zoom 1, plus one pixel for the right and bottom border.
        QCOMPARE(image.size(), QSize(30 * 48 + 1, 20 * 32 + 1));
        for (int x = 0; x < image.width(); ++x) QCOMPARE(at(image, x, image.height() - 1), 0u);
        for (int y = 1; y < image.height(); ++y) QCOMPARE(at(image, image.width() - 1, y), 0u);
        QCOMPARE(at(image, image.width() - 1, 0), kSentinel); // the line's last point stays
        // Everything but the border keeps the sentinel: an empty map paints no background.
        QCOMPARE(rectOf(image, kSentinel), QRect(0, 0, image.width(), image.height() - 1));
    }

    void positionsAndSizes_data() {
        QTest::addColumn<double>("zoom");
        QTest::newRow("1") << 1.0;
        QTest::newRow("0.4") << 0.4;
        QTest::newRow("0.15") << 0.15;
    }
    void positionsAndSizes() {
        QFETCH(double, zoom);
        view_.zoomRate = zoom;
        doc_->grid.setBackTile(4, 2, 7 + 1);
        doc_->grid.setBackTile(7, 3, 8 + 1); // odd anchor: never drawn by the full repaint
        doc_->grid.setMiddleTile(9, 5, 3 + 1);
        setObject(*doc_, 12, 8, 0, 1);
        const QImage image = paintAll();
        const long double z = zoom;
        // Cell corners truncate and picture sizes round; at zoom 0.4 the tile at (4, 2) lands at
        // (76, 25) with size 38 x 26.
        auto left = [&](int x) { return int(std::trunc(x * 48 * z)); };
        auto top = [&](int y) { return int(std::trunc(y * 32 * z)); };
        auto len = [&](int n) { return int(std::nearbyint(n * z)); };
        QCOMPARE(rectOf(image, tileColour(7)), QRect(left(4), top(2), len(96), len(64)));
        QVERIFY(rectOf(image, tileColour(8)).isEmpty());
        QCOMPARE(rectOf(image, smallColour(3)), QRect(left(9), top(5), len(48), len(32)));
        const QRect object = rectOf(image, kShownB);
        // The object's bottom meets the top of row 9, which is the bottom of its own row 8.
        QCOMPARE(object, QRect(left(12), top(9) - len(96), len(48), len(96)));
    }

    void objectStandsOnTheBottomOfItsCell() {
        doc_->width = 40, doc_->height = 30;
        setObject(*doc_, 10, 20, 0, 1);
        const QImage image = paintAll();
        // Cell (10, 20) starts at x = 480 and ends at y = 21 * 32 = 672; 672 - 96 = 576.
        QCOMPARE(rectOf(image, kShownB), QRect(480, 576, 48, 96));
    }

    void passOrderAndRowOrder() {
        doc_->grid.setBackTile(2, 2, 0 + 1);
        doc_->grid.setMiddleTile(2, 2, 2 + 1);
        setObject(*doc_, 2, 2, 0, 2);           // 48 x 64 over cells (2, 1..2)
        setObject(*doc_, 2, 3, 0, 1);           // 48 x 96, one row lower: covers the first object
        const QImage image = paintAll();
        QCOMPARE(at(image, 100, 70), kShownB); // the lower row's object on top
        // The middle tile at y 64..95 lies under both objects, which are drawn after the middle
        // layer.
        QCOMPARE(rectOf(image, smallColour(2)), QRect());
        QCOMPARE(at(image, 150, 70), tileColour(0)); // the big tile's right half shows
        QCOMPARE(at(image, 96, 32), kShownB);      // 96 high from y = 128 reaches 32
        QCOMPARE(at(image, 96, 31), kSentinel);
    }

    void layerSwitchesAndTransparency() {
        doc_->grid.setBackTile(0, 0, 5 + 1);
        doc_->grid.setMiddleTile(0, 0, 1 + 1); // left half black
        setObject(*doc_, 1, 1, 0, 2);
        QImage image = paintAll();
        // In cell (0, 0), x = 5 falls in the middle tile's transparent left half, so the back tile
        // shows; x = 30 is in its opaque right half.
        QCOMPARE(at(image, 5, 5), tileColour(5));
        QCOMPARE(at(image, 30, 5), smallColour(1));

        view_.middleTransparent = false;
        image = paintAll();
        // With transparency off, the zero pixels paint black.
        QCOMPARE(at(image, 5, 5), 0u);

        view_ = ViewSettings{};
        view_.zoomRate = 1.0;
        view_.showBackground = false;
        view_.showObjects = false;
        image = paintAll();
        // The object at (1, 1) spans x 48..95, so these points test only the tile layers.
        QCOMPARE(at(image, 5, 5), kSentinel);
        QCOMPARE(at(image, 30, 5), smallColour(1));
        QCOMPARE(rectOf(image, kShownC), QRect());

        view_.showMiddle = false;
        view_.showObjects = true;
        image = paintAll();
        QCOMPARE(at(image, 30, 5), kSentinel);
        // Object C's 64 rows end at the bottom of row 1, y = 64, so it starts at y = 0.
        QCOMPARE(rectOf(image, kShownC), QRect(48, 0, 48, 64));
    }

    void marksAndLabels() {
        // The mark bit shows picture 58 on the back tile and picture 59 on the front object, but
        // only with attrib marks on.
        doc_->grid.at(1, 1).backTile = kMarkBit;
        doc_->grid.at(3, 1).frontObject = kMarkBit;
        doc_->grid.at(5, 1).aniFrame = 3;
        doc_->grid.at(7, 1).light = 4;
        doc_->grid.at(9, 1).door = 3;
        doc_->grid.at(9, 1).doorOffset = 2;
        // The expected label "Dx5/0" shows this door as x and 5 with offset 0.
        doc_->grid.at(12, 1).door = 133;

        // Attrib marks off: the light and the door labels still show.
        QImage image = paintAll();
        QVERIFY(rectOf(image, smallColour(58)).isEmpty());
        QVERIFY(rectOf(image, smallColour(59)).isEmpty());
        // Cell (7, 1) with a light is covered by picture 57 even with attrib marks off.
        QCOMPARE(rectOf(image, smallColour(57)), QRect(7 * 48, 32, 48, 32));
        const QFontMetrics metrics(MapLabelFont());
        QCOMPARE(changed(image, paintAll()), QRect()); // deterministic
        QCOMPARE(rectOf(image, kWhite).topLeft(), QPoint(9 * 48, 32));
        // Labels are white text at the cell's top-left corner; the last lit pixel of the top row
        // sits one before the text's advance.
        QCOMPARE(at(image, 9 * 48 + metrics.horizontalAdvance("D3/2") - 1, 32), kWhite);
        QCOMPARE(at(image, 9 * 48 + metrics.horizontalAdvance("D3/2"), 32), kSentinel);
        QCOMPARE(at(image, 12 * 48 + metrics.horizontalAdvance("Dx5/0") - 1, 32), kWhite);
        QCOMPARE(at(image, 12 * 48 + metrics.horizontalAdvance("Dx5/0"), 32), kSentinel);
        QCOMPARE(at(image, 5 * 48, 32), kSentinel); // no "*" without attrib marks

        view_.showAttribMarks = true;
        image = paintAll();
        QCOMPARE(rectOf(image, smallColour(58)), QRect(48, 32, 48, 32));
        QCOMPARE(rectOf(image, smallColour(59)), QRect(3 * 48, 32, 48, 32));
        // The animation frame shows as a "*" at the cell corner, as wide as its advance.
        QCOMPARE(at(image, 5 * 48, 32), kWhite);
        QCOMPARE(at(image, 5 * 48 + metrics.horizontalAdvance("*"), 32), kSentinel);
    }

    void doorLabelZoomThresholds() {
        doc_->grid.at(2, 2).door = 0x85;
        struct Case {
            double zoom;
            bool full, redraw;
        };
        // nextafter gives the largest double below each threshold, so each boundary is tested on
        // both sides: the full paint labels at zoom 0.9 and up, the cell redraw down to 0.8.
        const Case cases[] = {{1.0, true, true},
                              {0.9, true, true},
                              {std::nextafter(0.9, 0.0), false, true},
                              {0.8, false, true},
                              {std::nextafter(0.8, 0.0), false, false}};
        for (const Case& c : cases) {
            view_.zoomRate = c.zoom;
            const QImage full = paintAll();
            QCOMPARE(!rectOf(full, kWhite).isEmpty(), c.full);
            // Redrawing the empty cell over the full paint leaves only the label as a difference.
            const QImage after = redraw(full, 2, 2, 0, 0);
            const QRect label = changed(full, after);
            QCOMPARE(!label.isEmpty(), c.redraw);
            if (c.redraw) {
                const int px = int(std::trunc(2 * 48 * (long double)c.zoom)), py = int(std::trunc(2 * 32 * (long double)c.zoom));
                // A short label sits 16 right of and 26 above the cell corner; at zoom 0.8 the
                // corner is (76, 51), so the label starts at (92, 25).
                if (!c.full) QCOMPARE(label.topLeft(), QPoint(px + 16, py - 26));
                // Where the full paint labels, the redraw writes the whole "Dx5/0"; otherwise it
                // writes only "Dx".
                QCOMPARE(rectOf(after, kWhite).width(), QFontMetrics(MapLabelFont()).horizontalAdvance(c.full ? "Dx5/0" : "Dx"));
            }
        }
    }

    void redrawCellsUsesPicture99AtOddCells() {
        doc_->grid.setBigTile(2, 2, 4 + 1);
        doc_->grid.setMiddleTile(3, 3, 6 + 1);
        setObject(*doc_, 2, 3, 0, 2);
        QImage base(PaintBoxSize(doc_->width, doc_->height, 1.0), QImage::Format_RGB32);
        base.fill(QColor::fromRgb(kSentinel));
        // With w = h = 1 the redrawn area spans cells 2..3 on both axes, as the union rect 96..239
        // by 64..159 below shows.
        const QImage image = redraw(base, 2, 2, 1, 1);
        QCOMPARE(at(image, 2 * 48, 2 * 32), tileColour(4));
        // Odd cells draw the whole picture 99 at their own corner, in cell order.
        QCOMPARE(at(image, 3 * 48 + 60, 2 * 32 + 5), tileColour(99));
        QCOMPARE(rectOf(image, tileColour(99)) | rectOf(image, smallColour(6)), QRect(96, 64, 48 + 96, 32 + 64));
        // The middle tile at (3, 3) lies on top of that cell's picture 99.
        QCOMPARE(rectOf(image, smallColour(6)), QRect(3 * 48, 3 * 32, 48, 32));
        QVERIFY(rectOf(image, kShownC).isEmpty()); // no objects
        QCOMPARE(at(image, image.width() - 1, 0), kSentinel); // no border
    }

    void redrawObjectDrawsObjectAndMarks() {
        setObject(*doc_, 4, 4, 0, 2);
        doc_->grid.at(4, 4).backTile = kMarkBit | 1;
        doc_->grid.at(4, 4).aniFrame = 1;
        view_.showAttribMarks = true;
        QImage image(PaintBoxSize(doc_->width, doc_->height, 1.0), QImage::Format_RGB32);
        image.fill(QColor::fromRgb(kSentinel));
        {
            MapRenderer r(*doc_, view_, libs_);
            r.setGeometry({0, 0, 4000, 4000, image.width(), image.height()});
            QPainter p(&image);
            r.redrawObject(p, 4, 4);
        }
        // Object C would span y 96..159; the mark picture drawn afterwards over its own cell hides
        // the lower half, leaving 96..127.
        QCOMPARE(rectOf(image, kShownC), QRect(4 * 48, 5 * 32 - 64, 48, 64 - 32));
        QCOMPARE(rectOf(image, smallColour(58)), QRect(4 * 48, 4 * 32, 48, 32));
        // redrawObject paints no tiles, even though the cell has a back tile.
        QVERIFY(rectOf(image, tileColour(0)).isEmpty());
        QVERIFY(rectOf(image, kWhite).isEmpty()); // no "*"
    }

    void visibleWindowFollowsTheScrollPosition() {
        doc_->width = 60;
        for (int x = 0; x < 60; ++x) doc_->grid.setMiddleTile(x, 0, 10 + 1);
        MapRenderer r(*doc_, view_, libs_);
        // Scroll 1000, 0, window 1024 x 480, paint box 60 * 48 + 1 by 20 * 32 + 1.
        r.setGeometry({1000, 0, 1024, 480, 2881, 641});
        // sx = 1000 div 48 = 20 and ex = 20 + 1024 div 48 = 41.
        QCOMPARE(r.visibleWindow().sx, 20);
        QCOMPARE(r.visibleWindow().ex, 41);
        const QImage image = paintAll(1000, 0, 1024, 480);
        // The paint covers cells 19 to 41, one column more on the left than the window.
        QCOMPARE(rectOf(image, smallColour(10)), QRect(19 * 48, 0, 23 * 48, 32));

        // The double 0.4 lies above 0.4: (1000 div 48) / 0.4 = 49.99... and 21 / 0.4 = 52.49...
        view_.zoomRate = 0.4;
        // Calling setGeometry again recomputes the window under the new zoom: sx = 49 and ex = 49
        // + 52 = 101.
        r.setGeometry({1000, 0, 1024, 480, 100, 100});
        QCOMPARE(r.visibleWindow().sx, 49);
        QCOMPARE(r.visibleWindow().ex, 101);
    }

    void renderViewPictureIsClippedToThePaintBox() {
        doc_->grid.setMiddleTile(0, 0, 1);
        // Asked for more than the box, the picture is cut to the box; unpainted areas are white
        // here, not the sentinel.
        const QImage whole = RenderViewPicture(*doc_, view_, libs_, 5000, 5000, 0, 0);
        QCOMPARE(whole.size(), QSize(30 * 48 + 1, 20 * 32 + 1));
        QCOMPARE(at(whole, 0, 0), smallColour(0));
        QCOMPARE(at(whole, 100, 100), kWhite);
        QCOMPARE(at(whole, 100, whole.height() - 1), 0u);
        const QImage part = RenderViewPicture(*doc_, view_, libs_, 200, 100, 1400, 600);
        // From (1400, 600) only 1441 - 1400 by 641 - 600 pixels remain, and they include the
        // border.
        QCOMPARE(part.size(), QSize(41, 41));
        QCOMPARE(at(part, 40, 0), 0u);
        QCOMPARE(at(part, 0, 40), 0u);
        QCOMPARE(at(part, 0, 0), kWhite);
        // An origin beyond the box leaves nothing to draw, giving a null image.
        QVERIFY(RenderViewPicture(*doc_, view_, libs_, 100, 100, 5000, 0).isNull());
    }

    void exportPicture() {
        doc_->width = 100, doc_->height = 80;
        view_.showBackground = view_.showMiddle = view_.showObjects = false; // the view plays no part
        QImage image = RenderMapPicture(*doc_, libs_);
        // The export ignores the view settings and draws each 48 x 32 cell as 6 x 4, an eighth, on
        // white.
        QCOMPARE(image.size(), QSize(600, 320));
        QCOMPARE(rectOf(image, kWhite), QRect(0, 0, 600, 320));

        doc_->grid.setBackTile(4, 2, 9 + 1);
        doc_->grid.setBackTile(5, 2, 8 + 1); // odd: not drawn
        doc_->grid.setMiddleTile(7, 7, 1 + 1);
        setObject(*doc_, 3, 5, 0, 0);
        setObject(*doc_, 20, 20, 1, 0);
        setObject(*doc_, 20, 22, 9, 0); // library not loaded
        doc_->grid.at(30, 30).light = 5;
        doc_->grid.at(30, 30).door = 5;
        doc_->grid.at(31, 30).backTile = kMarkBit;
        image = RenderMapPicture(*doc_, libs_);
        // The tile at (4, 2) lands at (24, 8) and shrinks to 96 / 8 by 64 / 8.
        QCOMPARE(rectOf(image, tileColour(9)), QRect(24, 8, 12, 8));
        QVERIFY(rectOf(image, tileColour(8)).isEmpty());
        QCOMPARE(rectOf(image, smallColour(1)), QRect(45, 28, 3, 4)); // left half transparent
        // The 40 x 100 object shrinks to 5 x 12.5, whose 12.5 rows round to 12, with its bottom at
        // 6 * 4 = 24.
        QCOMPARE(rectOf(image, kShownA), QRect(18, 12, 5, 12));      // kObjectA read back
        // Library 1's picture at (20, 20): x = 120, bottom 21 * 4 = 84, and 64 / 8 = 8 rows high.
        QCOMPARE(rectOf(image, 0x102030), QRect(120, 76, 6, 8));
        QCOMPARE(rectOf(image, kWhite).size(), QSize(600, 320));
        // Cell (30, 30) starts at (180, 120) and stays white: lights, doors and marks are not
        // exported.
        QCOMPARE(at(image, 180, 120), kWhite);
    }

    void savePicture() {
        doc_->width = 10, doc_->height = 10;
        doc_->grid.setBackTile(0, 0, 1);
        const QString bmp = dir_.filePath("map.bmp");
        QVERIFY(SaveMapPicture(*doc_, libs_, bmp.toStdString()).ok);
        QImage read(bmp);
        // The 10 x 10 map exports at 6 x 4 pixels per cell.
        QCOMPARE(read.size(), QSize(60, 40));
        QCOMPARE(at(read, 0, 0), tileColour(0));
        QVERIFY(SaveMapPicture(*doc_, libs_, bmp.toStdString()).ok); // overwrites
        const QString png = dir_.filePath("map.PNG");
        // The extension picks the format regardless of case, as the PNG signature shows.
        QVERIFY(SaveMapPicture(*doc_, libs_, png.toStdString()).ok);
        QFile file(png);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(4), QByteArray("\x89PNG"));

        const std::string bad = dir_.filePath("missing/map.bmp").toStdString();
        const FileResult result = SaveMapPicture(*doc_, libs_, bad);
        QVERIFY(!result.ok);
        QVERIFY(!result.reason.empty());
        // A failed save reports a reason and leaves no file behind.
        QVERIFY(!QFile::exists(QString::fromStdString(bad)));
    }
};

QTEST_MAIN(TestMapRenderer)
#include "tst_map_renderer.moc"
