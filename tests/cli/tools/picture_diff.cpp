// picture-diff A B: compares two pictures pixel by pixel, as they show on
// white paper (transparent pixels are white), and prints "SIZE_A SIZE_B
// DIFFERING TOTAL MAX_CHANNEL_DIFFERENCE". Exit status 0 when they are the
// same size and every pixel equals, 1 otherwise, 2 when a picture cannot be
// read. With two folders, compares every A/*.png with B/*.png of the same
// name and prints the names that differ. Used by the script tests.

#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QImage onWhite(const QString& path) {
    const QImage read(path);
    if (read.isNull()) return read;
    QImage out(read.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter(&out).drawImage(0, 0, read);
    return out;
}

int compareFolders(const QString& a, const QString& b) {
    int status = 0;
    for (const QString& name : QDir(a).entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QImage x = onWhite(QDir(a).filePath(name)), y = onWhite(QDir(b).filePath(name));
        if (x.isNull() || y.isNull() || x != y) {
            std::printf("%s\n", qPrintable(name));
            status = 1;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture-diff A B\n");
        return 2;
    }
    if (QDir(QString::fromLocal8Bit(argv[1])).exists() && QDir(QString::fromLocal8Bit(argv[2])).exists())
        return compareFolders(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    const QImage a = onWhite(QString::fromLocal8Bit(argv[1]));
    const QImage b = onWhite(QString::fromLocal8Bit(argv[2]));
    if (a.isNull() || b.isNull()) {
        std::fprintf(stderr, "%s: cannot read the picture\n", a.isNull() ? argv[1] : argv[2]);
        return 2;
    }
    const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
    long long differing = 0;
    int maxDiff = 0;
    for (int y = 0; y < h; ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if ((pa[x] & 0xFFFFFF) == (pb[x] & 0xFFFFFF)) continue;
            ++differing;
            maxDiff = std::max({maxDiff, std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                                std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
        }
    }
    std::printf("%dx%d %dx%d %lld %lld %d\n", a.width(), a.height(), b.width(), b.height(), differing,
                (long long)w * h, maxDiff);
    return a.size() == b.size() && differing == 0 ? 0 : 1;
}
