// The low-zoom picture of the whole map: after any sequence of edits, told
// cell by cell or found by comparing, it is pixel for pixel the cell-by-cell
// drawing of the whole map; and wherever it paints a view, the view is pixel
// for pixel that view's full repaint.

#include "drawn_map_fixture.h"
#include "core/images/library_set.h"
#include "core/map/map_document.h"
#include "core/session/view_settings.h"
#include "render/low_zoom_picture.h"
#include "render/map_renderer.h"
#include "render/scaled_picture_cache.h"
#include "render/view_scroll.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace mapedit;
using drawn_map::Sequence;

class TestLowZoomPicture : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    LibrarySet libs_;
    std::unique_ptr<MapDocument> doc_;
    ViewSettings view_;

    QImage wholeMapByCells() {
        return RenderViewPicture(*doc_, view_, libs_, 1 << 20, 1 << 20, 0, 0);
    }

    QImage fullRepaint(const ViewGeometry& g, QSize size) {
        return drawn_map::FullRepaint(*doc_, view_, libs_, g, size);
    }

    static QString firstDifference(const QImage& a, const QImage& b) {
        if (a.size() != b.size()) return QStringLiteral("sizes differ");
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) return QStringLiteral("first difference at (%1, %2)").arg(x).arg(y);
        return {};
    }

    // A random edit of a block of cells, up to a few cells past the map's
    // edges (cells there are drawn where the paint box reaches them).
    QRect editBlock(Sequence& r) {
        const int w = 1 + r.next(r.next(4) == 0 ? 20 : 3), h = 1 + r.next(3);
        const int x0 = r.next(doc_->width + 3), y0 = r.next(doc_->height + 3);
        for (int x = x0; x < x0 + w && x < kMapLimit; ++x)
            for (int y = y0; y < y0 + h && y < kMapLimit; ++y) {
                doc_->grid.at(x, y) = MapCell{};
                if (r.next(4) != 0) drawn_map::FillCell(doc_->grid, x, y, r);
            }
        return QRect(x0, y0, w, h);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(drawn_map::WriteLibraries(dir_.path().toStdString() + "/"));
        libs_.openAll(dir_.path().toStdString());
    }

    void init() {
        ScaledPictureCache::instance().clear();
        doc_ = drawn_map::FilledMap(230, 170);
        view_ = ViewSettings{};
        view_.showAttribMarks = true;
    }

    void followsEditsCellByCell_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("transparent");
        QTest::addColumn<uint>("seed");
        QTest::newRow("0.05") << 0.05 << true << 1u;
        QTest::newRow("0.1") << 0.1 << true << 2u;
        QTest::newRow("0.15 opaque middle") << 0.15 << false << 3u;
        QTest::newRow("0.25") << 0.25 << true << 4u;
    }
    void followsEditsCellByCell() {
        QFETCH(double, zoom);
        QFETCH(bool, transparent);
        QFETCH(uint, seed);
        view_.zoomRate = zoom;
        view_.middleTransparent = transparent;
        LowZoomPicture picture(*doc_, view_, libs_);
        QVERIFY(picture.kept());
        Sequence r{seed};
        QStringList steps;
        for (int round = 0; round < 12; ++round) {
            // Some edits are told, some are found by comparing (as after
            // undo); between them, parts of the picture are shown, so that
            // tiles are drawn at different moments.
            const bool told = round % 3 != 2;
            for (int i = 0; i < 1 + r.next(6); ++i) {
                const QRect block = editBlock(r);
                steps << QStringLiteral("%1 %2,%3 %4x%5").arg(told ? "told" : "untold").arg(block.x())
                             .arg(block.y()).arg(block.width()).arg(block.height());
                if (told) picture.cellsChanged(block.left(), block.top(), block.right(), block.bottom());
            }
            if (!told) picture.mapChanged();
            if (round % 4 == 3) {
                const QImage& whole = picture.wholePicture();
                const QString diff = firstDifference(whole, wholeMapByCells());
                QVERIFY2(diff.isEmpty(), qPrintable(diff + " after " + steps.join("; ")));
            } else {
                QImage canvas(200, 150, QImage::Format_RGB32);
                const QSize box = PaintBoxSize(doc_->width, doc_->height, zoom);
                const ViewGeometry g{r.next(std::max(box.width() - 100, 1)), r.next(std::max(box.height() - 75, 1)),
                                     4000, 4000, box.width(), box.height()};
                QVERIFY(picture.paintView(canvas, g, canvas.rect()));
                const QString diff = firstDifference(canvas, fullRepaint(g, canvas.size()));
                QVERIFY2(diff.isEmpty(), qPrintable(diff + " after " + steps.join("; ")));
            }
        }
    }

    // Near the main window's edges the view's full repaint leaves out cells
    // the picture shows: there it is drawn cell by cell, and the view is the
    // full repaint everywhere. Nothing outside the area changes.
    void paintsWhatTheFullRepaintDraws_data() {
        QTest::addColumn<bool>("marks");
        QTest::newRow("marks and their labels") << true;
        QTest::newRow("no labels") << false;
    }
    void paintsWhatTheFullRepaintDraws() {
        QFETCH(bool, marks);
        view_.zoomRate = 0.1;
        view_.showAttribMarks = marks;
        LowZoomPicture picture(*doc_, view_, libs_);
        const QSize box = PaintBoxSize(doc_->width, doc_->height, view_.zoomRate);
        Sequence r{7};
        bool banded[2] = {false, false};
        for (int i = 0; i < 150; ++i) {
            const QSize canvasSize(60 + r.next(400), 40 + r.next(300));
            // Windows from barely larger than the canvas to far larger.
            const ViewGeometry g{r.next(box.width()), r.next(box.height()), canvasSize.width() + r.next(300),
                                 canvasSize.height() + r.next(300), box.width(), box.height()};
            QImage canvas(canvasSize, QImage::Format_RGB32);
            canvas.fill(Qt::red);
            const QRect area = r.next(3) == 0 ? QRect(r.next(50), r.next(40), 1 + r.next(80), 1 + r.next(60))
                                              : canvas.rect();
            const QImage before = canvas;
            const QRect onCanvas = area.intersected(canvas.rect());
            banded[picture.differingPart(g, onCanvas.translated(g.scrollX, g.scrollY)).isEmpty()] = true;
            QVERIFY(picture.paintView(canvas, g, area));
            const QImage expected = fullRepaint(g, canvasSize);
            const QString diff = firstDifference(canvas.copy(onCanvas), expected.copy(onCanvas));
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("view %1: scroll (%2, %3), window %4 x %5, area %6,%7 %8x%9: %10")
                                                    .arg(i).arg(g.scrollX).arg(g.scrollY).arg(g.windowWidth)
                                                    .arg(g.windowHeight).arg(area.x()).arg(area.y())
                                                    .arg(area.width()).arg(area.height()).arg(diff)));
            QImage outside = canvas;
            QPainter(&outside).fillRect(onCanvas, Qt::red);
            QCOMPARE(outside, before);
        }
        QVERIFY2(banded[0] && banded[1], "views with and without bands drawn cell by cell should occur");
    }

    // As the map view scrolls: the pixels move and what the move uncovers
    // is painted from the picture, between edits.
    void scrollingPaintsFromThePicture() {
        view_.zoomRate = 0.05;
        LowZoomPicture picture(*doc_, view_, libs_);
        const QSize box = PaintBoxSize(doc_->width, doc_->height, view_.zoomRate);
        const QSize canvasSize(300, 140);
        auto at = [&](int x, int y) { return ViewGeometry{x, y, 330, 200, box.width(), box.height()}; };
        MapRenderer renderer(*doc_, view_, libs_);
        renderer.setGeometry(at(0, 0));
        QImage canvas = fullRepaint(at(0, 0), canvasSize);
        Sequence r{11};
        int sx = 0, sy = 0;
        for (int step = 0; step < 80; ++step) {
            if (step % 7 == 3) {
                const QRect block = editBlock(r);
                picture.cellsChanged(block.left(), block.top(), block.right(), block.bottom());
                canvas = fullRepaint(renderer.geometry(), canvasSize);
            }
            sx = std::clamp(sx + r.next(61) - 30, 0, std::max(box.width() - canvasSize.width(), 0));
            sy = std::clamp(sy + r.next(61) - 30, 0, std::max(box.height() - canvasSize.height(), 0));
            const ViewGeometry to = at(sx, sy);
            ScrollViewPicture(canvas, renderer, to,
                              [&](QImage& c, const QRect& area) { QVERIFY(picture.paintView(c, to, area)); });
            const QString diff = firstDifference(canvas, fullRepaint(to, canvasSize));
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("step %1 at (%2, %3): %4").arg(step).arg(sx).arg(sy).arg(diff)));
        }
    }

    // A layer switch, another zoom or another map size starts a new picture.
    void startsAgainForOtherDrawing() {
        view_.zoomRate = 0.1;
        LowZoomPicture picture(*doc_, view_, libs_);
        picture.wholePicture();
        view_.showObjects = false;
        QVERIFY(firstDifference(picture.wholePicture(), wholeMapByCells()).isEmpty());
        view_.showObjects = true;
        view_.zoomRate = 0.05;
        QVERIFY(firstDifference(picture.wholePicture(), wholeMapByCells()).isEmpty());
        doc_->width = 120;
        QVERIFY(firstDifference(picture.wholePicture(), wholeMapByCells()).isEmpty());
    }

    void notKeptAtHigherZoomsOrOverBudget() {
        QImage canvas(100, 100, QImage::Format_RGB32);
        view_.zoomRate = 0.4;
        LowZoomPicture picture(*doc_, view_, libs_);
        QVERIFY(!picture.kept());
        const QSize box = PaintBoxSize(doc_->width, doc_->height, 0.4);
        QVERIFY(!picture.paintView(canvas, {0, 0, 4000, 4000, box.width(), box.height()}, canvas.rect()));
        // The largest map at 0.15: 138 MB, over the budget.
        view_.zoomRate = 0.15;
        doc_->width = doc_->height = 999;
        QVERIFY(!picture.kept());
        view_.zoomRate = 0.1;
        QVERIFY(picture.kept());
    }
};

QTEST_MAIN(TestLowZoomPicture)
#include "tst_low_zoom_picture.moc"
