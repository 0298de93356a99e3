// Scrolling the view picture: after any sequence of moves the picture is
// pixel for pixel a full repaint at the new position, also where tall objects
// and wide pictures reach over cells that enter or leave the drawn window.

#include "core/images/library_set.h"
#include "core/images/orb_writer.h"
#include "core/map/map_document.h"
#include "core/session/view_settings.h"
#include "render/map_renderer.h"
#include "render/scaled_picture_cache.h"
#include "render/view_scroll.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace mapedit;

namespace {

OrbPicture striped(int w, int h, uint32_t colour) {
    OrbPicture p{w, h, 0, 0, std::vector<uint32_t>(size_t(w * h), colour)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y) % 7 == 0) p.pixels[size_t(y * w + x)] = 0; // black: see-through where keyed
            else if (y % 5 == 0) p.pixels[size_t(y * w + x)] = colour ^ 0x303030;
    return p;
}

// A fixed pseudo-random sequence, so a failure repeats.
struct Sequence {
    uint32_t state = 12345;
    int next(int n) {
        state = state * 1103515245u + 12345u;
        return int((state >> 8) % uint32_t(n));
    }
};

} // namespace

class TestViewScroll : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    LibrarySet libs_;
    std::unique_ptr<MapDocument> doc_;
    ViewSettings view_;

    static constexpr int kCanvasW = 320, kCanvasH = 220;
    // The window around the view is larger, but by less than the tallest
    // picture, so cells out of the drawn window can reach into the view.
    static constexpr int kWindowW = 360, kWindowH = 300;

    ViewGeometry at(int sx, int sy) const {
        const QSize box = PaintBoxSize(doc_->width, doc_->height, view_.zoomRate);
        return {sx, sy, kWindowW, kWindowH, box.width(), box.height()};
    }

    QImage fullRepaint(const ViewGeometry& g) {
        QImage canvas(kCanvasW, kCanvasH, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        MapRenderer renderer(*doc_, view_, libs_);
        renderer.setGeometry(g);
        QPainter painter(&canvas);
        renderer.mapPaintPaint(painter);
        return canvas;
    }

    static QPoint firstDifference(const QImage& a, const QImage& b) {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) return {x, y};
        return {-1, -1};
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        const std::string folder = dir_.path().toStdString() + "/";
        std::vector<OrbPicture> tiles;
        for (int i = 0; i < 100; ++i) tiles.push_back(striped(96 + (i % 3) * 20, 64 + (i % 4) * 15, 0x402000u + uint32_t(i) * 0x010305u));
        QVERIFY(WriteOrbLibrary(folder + "Tiles.orb", tiles, OrbFormat::Palette8));
        std::vector<OrbPicture> small;
        for (int i = 0; i < 60; ++i) small.push_back(striped(48 + (i % 2) * 30, 32, 0x008010u + uint32_t(i) * 0x030001u));
        QVERIFY(WriteOrbLibrary(folder + "SmTiles.Orb", small, OrbFormat::Palette8));
        QVERIFY(WriteOrbLibrary(folder + "Objects.orb",
                                {striped(40, 100, 0x2080F0), striped(30, 420, 0x30A0E0), striped(200, 64, 0xE0A030)},
                                OrbFormat::Palette8));
        libs_.openAll(dir_.path().toStdString());
    }

    void init() {
        ScaledPictureCache::instance().clear();
        doc_ = std::make_unique<MapDocument>();
        doc_->width = 70;
        doc_->height = 60;
        Sequence r;
        MapGrid& g = doc_->grid;
        for (int x = 0; x < doc_->width; ++x)
            for (int y = 0; y < doc_->height; ++y) {
                if (x % 2 == 0 && y % 2 == 0) g.setBackTile(x, y, r.next(100) + 1);
                if (r.next(3) == 0) g.setMiddleTile(x, y, r.next(60) + 1);
                if (r.next(5) == 0) g.setObject(x, y, r.next(3) + 1);
                MapCell& c = g.at(x, y);
                if (r.next(9) == 0) c.backTile |= kMarkBit;
                if (r.next(9) == 0) c.frontObject |= kMarkBit;
                if (r.next(11) == 0) c.aniFrame = 3;
                if (r.next(13) == 0) c.light = 2;
                if (r.next(13) == 0) {
                    c.door = uint8_t(r.next(256));
                    c.doorOffset = uint8_t(r.next(10));
                }
            }
        view_ = ViewSettings{};
        view_.showAttribMarks = true;
    }

    void scrolledPictureIsTheFullRepaint_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("1.0, labels") << 1.0 << true;
        QTest::newRow("0.4") << 0.4 << true;
        QTest::newRow("0.4 opaque middle") << 0.4 << false;
        QTest::newRow("0.15") << 0.15 << true;
        QTest::newRow("0.05") << 0.05 << true;
    }
    void scrolledPictureIsTheFullRepaint() {
        QFETCH(double, zoom);
        QFETCH(bool, transparent);
        view_.zoomRate = zoom;
        view_.middleTransparent = transparent;
        const QSize box = PaintBoxSize(doc_->width, doc_->height, zoom);
        const int maxX = std::max(box.width() - kCanvasW, 0), maxY = std::max(box.height() - kCanvasH, 0);
        MapRenderer renderer(*doc_, view_, libs_);
        renderer.setGeometry(at(0, 0));
        QImage canvas = fullRepaint(at(0, 0));
        Sequence r;
        int sx = 0, sy = 0;
        for (int step = 0; step < 60; ++step) {
            // Mostly wheel-sized moves, now and then a jump or a diagonal.
            const int reach = step % 10 == 9 ? 400 : 60;
            if (step % 3 != 1) sy = std::clamp(sy + r.next(2 * reach + 1) - reach, 0, maxY);
            if (step % 3 != 0) sx = std::clamp(sx + r.next(2 * reach + 1) - reach, 0, maxX);
            ScrollViewPicture(canvas, renderer, at(sx, sy));
            const QImage fresh = fullRepaint(at(sx, sy));
            QVERIFY2(canvas == fresh, qPrintable(QStringLiteral("step %1 at (%2, %3): first difference at (%4, %5)")
                                                     .arg(step).arg(sx).arg(sy)
                                                     .arg(firstDifference(canvas, fresh).x())
                                                     .arg(firstDifference(canvas, fresh).y())));
        }
    }

    void smallMoveRepaintsOnlyPartOfThePicture() {
        // Pictures no taller than a few cells: the repainted part is the
        // uncovered strip and the bands of cells entering the drawn window.
        view_.zoomRate = 0.4;
        MapGrid& g = doc_->grid;
        for (int x = 0; x < doc_->width; ++x)
            for (int y = 0; y < doc_->height; ++y)
                if (g.getObjectNumber(x, y) >= 0) g.setObject(x, y, 1);
        QTemporaryDir small;
        const std::string folder = small.path().toStdString() + "/";
        QVERIFY(WriteOrbLibrary(folder + "Tiles.orb", {striped(96, 64, 0x402000)}, OrbFormat::Palette8));
        QVERIFY(WriteOrbLibrary(folder + "SmTiles.Orb", {striped(48, 32, 0x008010)}, OrbFormat::Palette8));
        QVERIFY(WriteOrbLibrary(folder + "Objects.orb", {striped(48, 64, 0x2080F0)}, OrbFormat::Palette8));
        LibrarySet libs;
        libs.openAll(small.path().toStdString());
        MapRenderer renderer(*doc_, view_, libs);
        const QSize box = PaintBoxSize(doc_->width, doc_->height, view_.zoomRate);
        const ViewGeometry from{100, 100, kWindowW, kWindowH, box.width(), box.height()};
        renderer.setGeometry(from);
        QImage canvas(kCanvasW, kCanvasH, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        ViewGeometry to = from;
        to.scrollY += 20;
        const QRegion painted = ScrollViewPicture(canvas, renderer, to);
        qint64 area = 0;
        for (const QRect& rect : painted) area += qint64(rect.width()) * rect.height();
        QVERIFY(painted.contains(QRect(0, kCanvasH - 20, kCanvasW, 20)));
        QVERIFY2(area < qint64(kCanvasW) * kCanvasH / 2, qPrintable(QString::number(area)));
    }

    void otherWindowSizeRepaintsEverything() {
        view_.zoomRate = 0.4;
        MapRenderer renderer(*doc_, view_, libs_);
        renderer.setGeometry(at(10, 10));
        QImage canvas = fullRepaint(at(10, 10));
        ViewGeometry to = at(10, 12);
        to.windowWidth += 48;
        QCOMPARE(ScrollViewPicture(canvas, renderer, to), QRegion(canvas.rect()));
        QCOMPARE(renderer.geometry().windowWidth, to.windowWidth);
    }
};

QTEST_MAIN(TestViewScroll)
#include "tst_view_scroll.moc"
