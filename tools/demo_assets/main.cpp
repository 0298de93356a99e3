// mapedit-demo-assets DIR: writes a deterministic set of demo image libraries
// into DIR: Tiles.orb, SmTiles.Orb, Objects.orb .. Objects8.orb, objects9.orb,
// then the sample map village.map painted with them, and last the file
// pack-version holding kDemoPackVersion (written last, so a pack cut short
// never looks complete). With --map FILE W H it also writes a demo map, with
// --world PROJECT.mp C R a demo segment project of C x R segments (paths
// relative to DIR).
// mapedit-demo-assets --version: prints kDemoPackVersion; --help: the usage.

#include "art.h"
#include "demo_map.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool write(const QString& dir, const char* name, const std::vector<mapedit::OrbPicture>& pictures,
           mapedit::OrbFormat format) {
    const std::string path = QDir(dir).filePath(QString::fromLatin1(name)).toStdString();
    const mapedit::FileResult r = mapedit::WriteOrbLibrary(path, pictures, format);
    if (!r) std::fprintf(stderr, "%s\n", r.reason.c_str());
    return r.ok;
}

bool writeVersion(const QString& dir) {
    QFile file(QDir(dir).filePath("pack-version"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(QByteArray::number(demo::kDemoPackVersion) + '\n') > 0;
}

} // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: %s DIR [--map FILE W H | --world PROJECT.mp COLS ROWS]\n"
                        "       %s --version\n";
    const std::string first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::printf(usage, argv[0], argv[0]);
        return 0;
    }
    if (argc == 2 && first == "--version") {
        std::printf("%d\n", demo::kDemoPackVersion);
        return 0;
    }
    const bool map = argc == 6 && std::string(argv[2]) == "--map";
    const bool world = argc == 6 && std::string(argv[2]) == "--world";
    const int a = map || world ? std::atoi(argv[4]) : 0, b = map || world ? std::atoi(argv[5]) : 0;
    // An option where the folder goes is a mistake, not a folder to fill.
    const bool option = first.size() > 1 && first[0] == '-';
    if (option || (argc != 2 && !map && !world) || ((map || world) && (a <= 0 || b <= 0))) {
        if (option && first != "--help" && first != "-h") std::fprintf(stderr, "%s: unknown option %s\n", argv[0], argv[1]);
        std::fprintf(stderr, usage, argv[0], argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "%s: cannot create the folder\n", argv[1]);
        return 1;
    }
    using mapedit::OrbFormat;
    bool ok = write(dir, "Tiles.orb", demo::MakeBigTiles(), OrbFormat::Rgb565);
    ok = ok && write(dir, "SmTiles.Orb", demo::MakeSmallTiles(), OrbFormat::Palette8);
    for (int library = 1; ok && library <= 9; ++library) {
        const std::string name = library == 1 ? "Objects.orb"
                                 : library == 9 ? "objects9.orb"
                                                : "Objects" + std::to_string(library) + ".orb";
        ok = write(dir, name.c_str(), demo::MakeObjects(library), library % 2 ? OrbFormat::Rgb565 : OrbFormat::Palette8);
    }
    if (ok && !demo::WriteSampleMap(dir)) {
        std::fprintf(stderr, "village.map: the sample map could not be painted\n");
        ok = false;
    }
    ok = ok && writeVersion(dir);
    const std::string folder = dir.toStdString();
    const std::string target = QDir(dir).filePath(QString::fromLocal8Bit(argc == 6 ? argv[3] : "")).toStdString();
    if (ok && map) ok = demo::WriteDemoMap(folder, target, a, b);
    if (ok && world) ok = demo::WriteDemoWorld(folder, target, a, b);
    return ok ? 0 : 1;
}
