// mapedit-demo-assets DIR: writes a deterministic set of demo image libraries
// into DIR: Tiles.orb, SmTiles.Orb, Objects.orb .. Objects8.orb, objects9.orb.

#include "art.h"

#include <QDir>

#include <cstdio>

namespace {

bool write(const QString& dir, const char* name, const std::vector<mapedit::OrbPicture>& pictures,
           mapedit::OrbFormat format) {
    const std::string path = QDir(dir).filePath(QString::fromLatin1(name)).toStdString();
    const mapedit::FileResult r = mapedit::WriteOrbLibrary(path, pictures, format);
    if (!r) std::fprintf(stderr, "%s\n", r.reason.c_str());
    return r.ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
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
    return ok ? 0 : 1;
}
