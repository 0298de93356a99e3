// mapedit-icon-png: draws the editor's SVG icon as a square PNG of the sizes
// asked for, so the installed PNG icons are made again from the SVG at each
// build and never drift from it.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kUsage[] = "usage: mapedit-icon-png ICON.svg SIZE OUT.png\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-') {
            std::fprintf(stderr, "mapedit-icon-png: unknown option %s\n%s", argv[i], kUsage);
            return 2;
        }
    if (argc != 4) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // QImage and QSvgRenderer need a GUI application, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    const int size = QByteArray(argv[2]).toInt();
    if (!svg.isValid() || size < 1 || size > 1024) {
        std::fprintf(stderr, "mapedit-icon-png: %s: not an SVG picture, or size %s not 1..1024\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "mapedit-icon-png: %s: cannot be written\n", argv[3]);
        return 1;
    }
    return 0;
}
