// Nearest-neighbour scaling of a part of a picture into a part of another:
// same sizes copy, each pixel shows the source pixel under its centre, and
// nothing outside the target and the clip is touched.

#include "render/nearest_scale.h"

#include <QtTest>

using namespace mapedit;

namespace {

// A picture whose pixel (x, y) tells where it is.
QImage Numbered(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x, y, 7));
    return image;
}

} // namespace

class TestNearestScale : public QObject {
    Q_OBJECT

private slots:
    void eachPixelShowsTheSourcePixelUnderItsCentre() {
        struct Case {
            const char* what;
            QRect target;
            QRectF source;
            QRect clip;
            QPoint at;      // a destination pixel
            QPoint shows;   // the source pixel it shows
        };
        const Case cases[] = {
            {"copy", {2, 3, 10, 10}, {5, 6, 10, 10}, {0, 0, 40, 40}, {4, 3}, {7, 6}},
            {"twice as large", {0, 0, 20, 20}, {0, 0, 10, 10}, {0, 0, 40, 40}, {5, 9}, {2, 4}},
            {"half as large", {0, 0, 10, 10}, {0, 0, 20, 20}, {0, 0, 40, 40}, {3, 4}, {7, 9}},
            {"fractional source", {0, 0, 8, 8}, {0.5, 0.5, 12, 12}, {0, 0, 40, 40}, {7, 0}, {11, 1}},
            {"last pixel of a shrunk row", {0, 0, 7, 1}, {0, 0, 20, 1}, {0, 0, 40, 40}, {6, 0}, {18, 0}},
        };
        const QImage src = Numbered(30, 30);
        for (const Case& c : cases) {
            QImage dst(40, 40, QImage::Format_RGB32);
            dst.fill(Qt::black);
            ScaleNearest(dst, c.target, src, c.source, c.clip);
            QVERIFY2(dst.pixel(c.at) == src.pixel(c.shows), c.what);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    if (!c.target.contains(x, y)) QVERIFY2(dst.pixel(x, y) == qRgb(0, 0, 0), c.what);
        }
    }

    void onlyTheClipIsWritten() {
        const QImage src = Numbered(30, 30);
        QImage dst(40, 40, QImage::Format_RGB32);
        dst.fill(Qt::black);
        const QRect clip(5, 5, 3, 4);
        ScaleNearest(dst, QRect(0, 0, 40, 40), src, QRectF(0, 0, 20, 20), clip);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                QCOMPARE(dst.pixel(x, y) != qRgb(0, 0, 0), clip.contains(x, y));
        // A target beyond the picture's edge is cut at the edge.
        ScaleNearest(dst, QRect(35, 35, 20, 20), src, QRectF(0, 0, 20, 20), dst.rect());
        QCOMPARE(dst.pixel(39, 39), src.pixel(4, 4));
    }
};

QTEST_MAIN(TestNearestScale)
#include "tst_nearest_scale.moc"
