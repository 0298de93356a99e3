#pragma once
// A segment project to draw: image libraries whose pictures reach far beyond
// their cells (tall objects over several segments, wide ones into the next
// column, tall tiles into the segment below) with black see-through holes,
// and random cells written into the project's segment files.

#include "core/images/orb_writer.h"
#include "core/map/map_grid.h"
#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"

#include <QDir>
#include <QSize>
#include <QString>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace mapedit::world_test {

// splitmix64: the same cells on every run.
struct Rng {
    uint64_t s;
    uint32_t next(uint32_t n) {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return uint32_t((z ^ (z >> 31)) % n);
    }
};

inline std::vector<OrbPicture> Pictures(int count, const std::vector<QSize>& sizes, uint32_t seed) {
    std::vector<OrbPicture> out;
    for (int i = 0; i < count; ++i) {
        const QSize s = sizes[size_t(i) % sizes.size()];
        OrbPicture p{s.width(), s.height(), 0, 0, std::vector<uint32_t>(size_t(s.width() * s.height()))};
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) {
                const uint32_t h = uint32_t(x * 73856093 ^ y * 19349663 ^ (i + 1) * 83492791 ^ seed);
                p.pixels[size_t(y * s.width() + x)] = h % 5 == 0 ? 0u : (h * 2654435761u) & 0xFFFFFF;
            }
        out.push_back(std::move(p));
    }
    return out;
}

// False when a library could not be written.
inline bool WriteLibraries(const QString& dir) {
    const auto path = [&](const char* name) { return QDir(dir).filePath(name).toStdString(); };
    return WriteOrbLibrary(path("Tiles.orb"), Pictures(12, {{96, 64}, {100, 60}, {5, 300}}, 1), OrbFormat::Rgb565).ok &&
           WriteOrbLibrary(path("SmTiles.Orb"), Pictures(10, {{48, 32}, {30, 45}}, 2), OrbFormat::Palette8).ok &&
           WriteOrbLibrary(path("Objects.orb"), Pictures(6, {{40, 100}, {48, 600}, {300, 20}}, 3), OrbFormat::Rgb565).ok &&
           WriteOrbLibrary(path("Objects2.orb"), Pictures(4, {{47, 33}, {12, 900}}, 4), OrbFormat::Palette8).ok;
}

// Random cells in x0..x0+w-1, y0..y0+h-1: big tiles (also on odd cells),
// middle tiles, objects of both libraries and of a missing one, pictures
// beyond the libraries; lights and marks, which the overview does not draw.
inline void FillRandom(MapGrid& grid, int x0, int y0, int w, int h, uint64_t seed) {
    Rng rng{seed};
    for (int x = x0; x < x0 + w; ++x)
        for (int y = y0; y < y0 + h; ++y) {
            MapCell& c = grid.at(x, y);
            c = MapCell{};
            if (rng.next(3) != 0) c.backTile = uint16_t(rng.next(14));
            if (rng.next(2) == 0) c.middleTile = uint16_t(rng.next(12));
            if (rng.next(3) == 0) {
                c.frontObject = uint16_t(1 + rng.next(7));
                c.objectLibrary = uint8_t(rng.next(10) == 0 ? 5 : rng.next(2));
            }
            if (rng.next(7) == 0) c.light = uint8_t(rng.next(9));
        }
}

inline std::string SegmentFile(const QString& dir, int col, int row) {
    return QDir(dir).filePath(QString::fromStdString(SegmentName("W", col, row) + ".sem")).toStdString();
}

// Project w.mp of cols x rows segments with identifier W, its segments cut
// from `grid`; the segments in `missing` get no file.
inline bool WriteWorld(const QString& dir, const MapGrid& grid, int cols, int rows,
                       const std::set<std::pair<int, int>>& missing = {}) {
    if (!WriteProjectFile(QDir(dir).filePath("w.mp").toStdString(), {"W", cols, rows}).ok) return false;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (!missing.count({c, r}) && !SaveSegment(grid, c * 40, r * 40, SegmentFile(dir, c, r)).ok) return false;
    return true;
}

} // namespace mapedit::world_test
