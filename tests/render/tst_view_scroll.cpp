// Scrolling the view picture: after any sequence of moves the picture is
// pixel for pixel a full repaint at the new position, also where tall objects
// and wide pictures reach over cells that enter or leave the drawn window.

#include "drawn_map_fixture.h"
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

using drawn_map::Sequence;
using drawn_map::Striped;

// libs_ is opened once for all slots, while doc_ and view_ are rebuilt before each test in init.
class TestViewScroll : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    LibrarySet libs_;
    std::unique_ptr<MapDocument> doc_;
    ViewSettings view_;

    // The canvas is the visible part and is smaller than the window the renderer is given.
    static constexpr int kCanvasW = 320, kCanvasH = 220;
    // The window around the view is larger, but by less than the tallest
    // picture, so cells out of the drawn window can reach into the view.
    static constexpr int kWindowW = 360, kWindowH = 300;

    // Geometry for scroll position (sx, sy). The window size stays fixed, and the paint box comes
    // from the map size and the current zoom, so the zoom must be set before calling this.
    ViewGeometry at(int sx, int sy) const {
        const QSize box = PaintBoxSize(doc_->width, doc_->height, view_.zoomRate);
        return {sx, sy, kWindowW, kWindowH, box.width(), box.height()};
    }

    QImage fullRepaint(const ViewGeometry& g) {
        return drawn_map::FullRepaint(*doc_, view_, libs_, g, QSize(kCanvasW, kCanvasH));
    }

    // Used only for the failure message; it returns (-1, -1) when the images match and expects
    // both to be the same size.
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
        QVERIFY(drawn_map::WriteLibraries(folder));
        libs_.openAll(dir_.path().toStdString());
    }

    void init() {
        // The cache is one instance for the whole process, so clearing it keeps pictures scaled in
        // an earlier test from carrying into this one.
        ScaledPictureCache::instance().clear();
        doc_ = drawn_map::FilledMap(70, 60);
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
        // The scroll limits keep the view inside the paint box. They are 0 when the box is no
        // larger than the canvas.
        const int maxX = std::max(box.width() - kCanvasW, 0), maxY = std::max(box.height() - kCanvasH, 0);
        MapRenderer renderer(*doc_, view_, libs_);
        renderer.setGeometry(at(0, 0));
        QImage canvas = fullRepaint(at(0, 0));
        Sequence r;
        int sx = 0, sy = 0;
        for (int step = 0; step < 60; ++step) {
            // Mostly wheel-sized moves, now and then a jump or a diagonal.
            const int reach = step % 10 == 9 ? 400 : 60;
            // Steps with step % 3 == 0 move only vertically, 1 only horizontally, and 2 both at
            // once.
            if (step % 3 != 1) sy = std::clamp(sy + r.next(2 * reach + 1) - reach, 0, maxY);
            if (step % 3 != 0) sx = std::clamp(sx + r.next(2 * reach + 1) - reach, 0, maxX);
            // The canvas carries over from step to step, so a flaw in scrolling adds up and shows
            // in the comparison that follows.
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
        // Each library holds one picture no taller than 64 pixels.
        QVERIFY(WriteOrbLibrary(folder + "Tiles.orb", {Striped(96, 64, 0x402000)}, OrbFormat::Palette8));
        QVERIFY(WriteOrbLibrary(folder + "SmTiles.Orb", {Striped(48, 32, 0x008010)}, OrbFormat::Palette8));
        QVERIFY(WriteOrbLibrary(folder + "Objects.orb", {Striped(48, 64, 0x2080F0)}, OrbFormat::Palette8));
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
        // Scrolling down by 20 uncovers the bottom 20-pixel strip, which must be painted. The rest
        // must mostly be moved, not repainted: less than 320 * 220 / 2 = 35200 pixels.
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
        // A new window size repaints the whole canvas and makes the renderer take on the new
        // geometry.
        QCOMPARE(ScrollViewPicture(canvas, renderer, to), QRegion(canvas.rect()));
        QCOMPARE(renderer.geometry().windowWidth, to.windowWidth);
    }
};

QTEST_MAIN(TestViewScroll)
#include "tst_view_scroll.moc"
