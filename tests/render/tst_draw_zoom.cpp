/*
 * A 16-bit picture library is written once into a temporary folder, reopened before every test
 * with the scaled-picture cache emptied, and drawn with DrawZoom or DrawZoomTransparent onto
 * canvases filled with one colour. Each test then reads back which pixels left that colour, their
 * bounding box and their values. The tests fix the rounded drawn size, the anchor corner, black as
 * see-through only when keyed, nearest-neighbour sampling, when the source picture stays loaded,
 * and a scaled cache that follows a rewritten library.
 */
#include "core/images/image_library.h"
#include "core/images/orb_writer.h"
#include "render/draw_zoom.h"
#include "render/scaled_picture_cache.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace mapedit;

namespace {

constexpr uint32_t kRed = 0xC01010;
constexpr uint32_t kCanvas = 0x336699;

OrbPicture solid(int w, int h, uint32_t colour) { return {w, h, 0, 0, std::vector<uint32_t>(size_t(w * h), colour)}; }

QImage canvas(int w = 200, int h = 240) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(kCanvas));
    return image;
}

// A colour as a 16-bit library gives it back.
uint32_t readBack(uint32_t rgb) {
    // Each field is widened back to 8 bits by repeating its top bits below it: a 6-bit green of 40
    // becomes (40 << 2) | (40 >> 4) = 162, the 0xA2 expected in blackIsTransparentOnlyWhenAsked.
    const uint32_t v = ToRgb565(rgb), r = v >> 11 & 31, g = v >> 5 & 63, b = v & 31;
    return ((r << 3) | (r >> 2)) << 16 | ((g << 2) | (g >> 4)) << 8 | ((b << 3) | (b >> 2));
}

uint32_t at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// The bounding box of the pixels that differ from the canvas colour.
QRect drawnRect(const QImage& image) {
    // A default QRect is null, so the first differing pixel becomes the box and an untouched
    // canvas gives an empty rectangle.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) != kCanvas) r |= QRect(x, y, 1, 1);
    return r;
}

} // namespace

class TestDrawZoom : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    // Rebuilt in init, so whether a picture is loaded does not carry over from one test to the
    // next.
    std::unique_ptr<ImageLibrary> lib_;
    std::string libPath_;

    // Pictures: 0 48x32, 1 5x4, 2 27x10, 3 25x10, 4 80x120, all red;
    // 5: 4x2 left half black, right half green; 6: 10x10, every pixel its own colour;
    // 7: 0x0 (empty record).
    void writeLibrary(uint32_t firstColour = kRed) {
        std::vector<OrbPicture> pics{solid(48, 32, firstColour), solid(5, 4, kRed), solid(27, 10, kRed),
                                     solid(25, 10, kRed), solid(80, 120, kRed)};
        pics.push_back({4, 2, 0, 0, {0, 0, 0x00A000, 0x00A000, 0, 0, 0x00A000, 0x00A000}});
        OrbPicture columns{10, 10, 0, 0, {}};
        for (int y = 0; y < 10; ++y)
            for (uint32_t i = 0; i < 10; ++i) columns.pixels.push_back((i + 1) * 0x100000u + uint32_t(y) * 0x10u);
        pics.push_back(columns);
        pics.push_back({0, 0, 0, 0, {}});
        QVERIFY(WriteOrbLibrary(libPath_, pics, OrbFormat::Rgb565));
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        libPath_ = dir_.filePath(QStringLiteral("Pics.orb")).toStdString();
        // Written once for the whole run; scaledCacheFollowsTheLibraryContent rewrites the file
        // and writes the default back before it ends.
        writeLibrary();
    }
    void init() {
        // The cache is one shared instance, so without this a test could draw scaled pictures left
        // by an earlier one.
        ScaledPictureCache::instance().clear();
        lib_ = std::make_unique<ImageLibrary>(libPath_);
        QCOMPARE(lib_->initialize(), std::string());
    }

    void drawnSizes_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSize>("size");
        // Sizes round halves to even: 48 × 0.4 = 19.2 gives 19 and 32 × 0.4 = 12.8 gives 13, while
        // 27 × 0.5 = 13.5 goes up to 14 and 25 × 0.5 = 12.5 goes down to 12.
        QTest::newRow("48x32 at 0.4") << 0 << 0.4 << QSize(19, 13);
        QTest::newRow("48x32 at 0.125") << 0 << 0.125 << QSize(6, 4);
        QTest::newRow("48x32 at 1") << 0 << 1.0 << QSize(48, 32);
        QTest::newRow("48x32 at 0.05") << 0 << 0.05 << QSize(2, 2);
        QTest::newRow("5 wide at 0.5: 2.5 to even") << 1 << 0.5 << QSize(2, 2);
        QTest::newRow("27 wide at 0.5: 13.5 to even") << 2 << 0.5 << QSize(14, 5);
        QTest::newRow("25 wide at 0.5: 12.5 to even") << 3 << 0.5 << QSize(12, 5);
        QTest::newRow("80x120 at 1.5") << 4 << 1.5 << QSize(120, 180);
    }
    void drawnSizes() {
        QFETCH(int, index);
        QFETCH(double, zoom);
        QFETCH(QSize, size);
        for (bool transparent : {false, true}) {
            QImage image = canvas();
            {
                QPainter p(&image);
                if (transparent) DrawZoomTransparent(p, *lib_, 10, 7, index, zoom, true);
                else DrawZoom(p, *lib_, 10, 7, index, zoom);
            }
            QCOMPARE(drawnRect(image), QRect(QPoint(10, 7), size));
            // (9 + w, 6 + h) is the last pixel of the box, so the opposite corners must both show
            // the picture's colour.
            QCOMPARE(at(image, 10, 7), at(image, 9 + size.width(), 6 + size.height()));
        }
    }

    void anchoring() {
        QImage image = canvas(300, 300);
        {
            QPainter p(&image);
            DrawZoomTransparent(p, *lib_, 100, 200, 4, 0.5, false); // 40 x 60 standing on (100, 200)
        }
        // Unkeyed, the given point is the bottom-left corner, so the 60-high picture spans y 140
        // to 199; with the last argument true it is the top-left.
        QCOMPARE(drawnRect(image), QRect(100, 140, 40, 60));
        image = canvas(300, 300);
        {
            QPainter p(&image);
            DrawZoomTransparent(p, *lib_, 100, 200, 4, 0.5, true);
        }
        QCOMPARE(drawnRect(image), QRect(100, 200, 40, 60));
    }

    void blackIsTransparentOnlyWhenAsked() {
        QImage image = canvas();
        {
            QPainter p(&image);
            DrawZoom(p, *lib_, 0, 0, 5, 2.0);             // 8 x 4: black then green
            DrawZoomTransparent(p, *lib_, 0, 20, 5, 2.0, true);
        }
        QCOMPARE(at(image, 0, 0), 0u);
        QCOMPARE(at(image, 3, 3), 0u);
        QCOMPARE(at(image, 4, 0), 0x00A200u); // RGB565 green 0xA000 read back
        // The black left half keeps the canvas colour only in the keyed draw at y 20, while the
        // green half appears in both draws.
        QCOMPARE(at(image, 0, 20), kCanvas);
        QCOMPARE(at(image, 3, 23), kCanvas);
        QCOMPARE(at(image, 7, 23), 0x00A200u);
    }

    void nearestNeighbourSampling() {
        // Column d of a 10-wide picture drawn w wide shows source ((2d + 1) * 10) div (2w).
        for (int w : {4, 3, 7, 10, 13, 25}) {
            QImage image = canvas();
            const double zoom = w / 10.0;
            {
                QPainter p(&image);
                DrawZoom(p, *lib_, 0, 0, 6, zoom);
            }
            QCOMPARE(drawnRect(image), QRect(0, 0, w, w));
            const DecodedImage* picture = lib_->getImage(6);
            for (int dy = 0; dy < w; ++dy)
                for (int d = 0; d < w; ++d) {
                    // For w = 4, column 0 reads (1 × 10) / 8 = 1 and column 3 reads (7 × 10) / 8 =
                    // 8, the middles of four equal strips.
                    const int sx = ((2 * d + 1) * 10) / (2 * w), sy = ((2 * dy + 1) * 10) / (2 * w);
                    // Compared with the library's decoded pixels, so the 16-bit loss of the
                    // written colours does not enter the check.
                    QCOMPARE(at(image, d, dy), picture->pixels[size_t(sy * 10 + sx)]);
                }
        }
    }

    void releaseRules() {
        const double zooms[] = {0.4, 0.4, 0.0, 0.001}; // the second run draws from the scaled cache
        for (double zoom : zooms) {
            QImage image = canvas();
            QPainter p(&image);
            // Loaded first so that isCached afterwards tells whether the draw released it.
            lib_->getImage(0);
            DrawZoom(p, *lib_, 0, 0, 0, zoom);
            QCOMPARE(lib_->isCached(0), zoom < 0.01); // kept only when nothing was drawn
            lib_->releaseImage(0);
            DrawZoom(p, *lib_, 0, 0, 0, zoom);
            QCOMPARE(lib_->isCached(0), zoom < 0.01); // a picture that draws as nothing gets cached
            lib_->getImage(0);
            DrawZoomTransparent(p, *lib_, 0, 0, 0, zoom, true);
            QVERIFY(!lib_->isCached(0)); // always released
        }
        // The empty picture: nothing drawn, DrawZoom keeps it, DrawZoomTransparent releases it.
        QImage image = canvas();
        {
            QPainter p(&image);
            DrawZoom(p, *lib_, 0, 0, 7, 1.0);
            QVERIFY(lib_->isCached(7));
            DrawZoomTransparent(p, *lib_, 0, 0, 7, 1.0, true);
            QVERIFY(!lib_->isCached(7));
        }
        QVERIFY(drawnRect(image).isEmpty());
    }

    void missingPicturesDrawNothing() {
        QImage image = canvas();
        {
            QPainter p(&image);
            for (int index : {-1, 8, 1000, -1000000}) {
                DrawZoom(p, *lib_, 0, 0, index, 1.0);
                DrawZoomTransparent(p, *lib_, 0, 0, index, 1.0, false);
            }
            lib_->setLibType(LibType::LoadMemory); // only the bitmap strategy draws
            DrawZoom(p, *lib_, 0, 0, 0, 1.0);
            DrawZoomTransparent(p, *lib_, 0, 50, 0, 1.0, true);
        }
        QVERIFY(drawnRect(image).isEmpty());
    }

    void scaledCacheFollowsTheLibraryContent() {
        QImage image = canvas();
        {
            QPainter p(&image);
            DrawZoom(p, *lib_, 0, 0, 0, 0.5);
        }
        QCOMPARE(at(image, 0, 0), readBack(kRed));
        // Rewritten with a green first picture and reopened, the same index and zoom must draw
        // green, so no red scaled copy outlives the new content.
        writeLibrary(0x20E020);
        QCOMPARE(lib_->initialize(), std::string());
        {
            QPainter p(&image);
            DrawZoom(p, *lib_, 0, 0, 0, 0.5);
        }
        QCOMPARE(at(image, 0, 0), readBack(0x20E020));
        // Puts the red library back because the file is shared with every later test.
        writeLibrary();
    }

    // A size the image cannot be allocated for gives no picture instead of
    // writes through a null scan line.
    void scaleBeyondMemoryGivesNoPicture() {
        const DecodedImage one{1, 1, {kRed}};
        for (bool keyed : {false, true}) {
            QVERIFY(ScalePicture(one, 100000, 100000, keyed).isNull());
            QCOMPARE(ScalePicture(one, 3, 2, keyed).size(), QSize(3, 2));
        }
    }
};

QTEST_GUILESS_MAIN(TestDrawZoom)
#include "tst_draw_zoom.moc"
