#pragma once
// A map to draw: libraries whose pictures reach beyond their cells (wide
// tiles, tall and wide objects) with black see-through stripes, and cells
// with every layer, marks, lights and door labels filled from a fixed
// pseudo-random sequence.

#include "core/images/library_set.h"
#include "core/images/orb_writer.h"
#include "core/map/map_document.h"
#include "core/session/view_settings.h"
#include "render/map_renderer.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mapedit::drawn_map {

inline OrbPicture Striped(int w, int h, uint32_t colour) {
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

// Tiles.orb, SmTiles.Orb and Objects.orb in `folder` (ending in a slash).
inline bool WriteLibraries(const std::string& folder) {
    std::vector<OrbPicture> tiles;
    for (int i = 0; i < 100; ++i)
        tiles.push_back(Striped(96 + (i % 3) * 20, 64 + (i % 4) * 15, 0x402000u + uint32_t(i) * 0x010305u));
    std::vector<OrbPicture> small;
    for (int i = 0; i < 60; ++i) small.push_back(Striped(48 + (i % 2) * 30, 32, 0x008010u + uint32_t(i) * 0x030001u));
    return WriteOrbLibrary(folder + "Tiles.orb", tiles, OrbFormat::Palette8) &&
           WriteOrbLibrary(folder + "SmTiles.Orb", small, OrbFormat::Palette8) &&
           WriteOrbLibrary(folder + "Objects.orb",
                           {Striped(40, 100, 0x2080F0), Striped(30, 420, 0x30A0E0), Striped(200, 64, 0xE0A030)},
                           OrbFormat::Palette8);
}

// Gives cell (x, y) random contents on every layer.
inline void FillCell(MapGrid& g, int x, int y, Sequence& r) {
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

inline void FillMap(MapDocument& doc, Sequence& r) {
    for (int x = 0; x < doc.width; ++x)
        for (int y = 0; y < doc.height; ++y) FillCell(doc.grid, x, y, r);
}

// A width x height map filled from the fixed sequence's start.
inline std::unique_ptr<MapDocument> FilledMap(int width, int height) {
    auto doc = std::make_unique<MapDocument>();
    doc->width = width;
    doc->height = height;
    Sequence r;
    FillMap(*doc, r);
    return doc;
}

// The full repaint of view `g` on a white canvas of `size`.
inline QImage FullRepaint(const MapDocument& doc, const ViewSettings& view, LibrarySet& libs, const ViewGeometry& g,
                          QSize size) {
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    MapRenderer renderer(doc, view, libs);
    renderer.setGeometry(g);
    QPainter painter(&canvas);
    renderer.mapPaintPaint(painter);
    return canvas;
}

} // namespace mapedit::drawn_map
