/*
 * Turns a parsed TMX document into the editor's cell grid. BuildMapFromTmx runs one TmxMapBuilder,
 * whose build checks the 48 x 32 grid and finds our three tile layers and the cells layer by name.
 * It then sorts the tilesets by first global id, places the tile layers in background, middle and
 * objects order, and hands the cells layer to ApplyTmxCellObjects. Each distinct global id is
 * resolved once into a library picture or a reason, and the result is cached. Whatever cannot be
 * placed is tallied in one TmxImportWarnings, whose texts become the caller's warnings or, in
 * strict mode, the failure.
 */
#include "render/tmx_import.h"

#include "render/tmx_cell_objects.h"
#include "render/tmx_import_warnings.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace mapedit {
namespace {

// In the order of kTmxTileLayerNames.
enum class LayerKind { Background, Middle, Objects };

// The library a tileset of ours shows, and the kind of layer its pictures
// belong in.
struct LibraryRef {
    // Which tile layer this library's pictures may be placed in; cast to int it also indexes
    // kTmxTileLayerNames in placeLayer's warning.
    LayerKind kind = LayerKind::Objects;
    // libraryOf gives 0 to 7 for the eight fixed object libraries and 8 upward for the extra ones;
    // it is 0 for the two tile libraries.
    int objectLibrary = 0; // for objects: the number a cell stores
    // Points into options_.libraries and is not owned here.
    ImageLibrary* library = nullptr;
};

// What a global id stands for: a picture of one of our libraries, or why not.
struct Resolved {
    // picture is set only when this is true; ref may already be filled by libraryOf even when a
    // later check failed.
    bool ok = false;
    LibraryRef ref;
    int picture = 0;
    std::string problem; // when not ok
};

// The last path component, e.g. "a/b/c.png" gives "c.png"; libraries and tile images are matched
// on this alone, so their folders never matter.
std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Holds references to the document, the options and the grid, so it must not outlive them. build
// fills byFirstGid_ and the layer slots without clearing them, so one builder serves one build.
class TmxMapBuilder {
public:
    // Every warning text starts with the file's name and a colon.
    TmxMapBuilder(const TmxDocument& doc, const TmxImportOptions& options, MapGrid& grid)
        : doc_(doc), options_(options), grid_(grid), warnings_(options.name + ": ") {}

    FileResult build(std::vector<std::string>& warnings);

private:
    FileResult checkGrid() const;
    FileResult findLayers();
    bool libraryOf(const std::string& fileName, LibraryRef& ref) const;
    Resolved resolveNew(uint32_t gid) const;
    // Returns a reference into resolved_. unordered_map keeps references to its elements valid
    // across later inserts.
    const Resolved& resolve(uint32_t gid);
    void placeLayer(LayerKind kind, const TmxLayer& layer);
    void place(LayerKind kind, const Resolved& r, int x, int y);

    const TmxDocument& doc_;
    const TmxImportOptions& options_;
    MapGrid& grid_;
    TmxImportWarnings warnings_;
    // Indexed by LayerKind (background, middle, objects); an entry stays null when the map lacks
    // that layer.
    const TmxLayer* tileLayers_[3] = {nullptr, nullptr, nullptr};
    const TmxLayer* cellLayer_ = nullptr;
    // Indices into doc_.tilesets ordered by firstGid, searched by resolveNew.
    std::vector<size_t> byFirstGid_;
    // One entry per distinct gid met, so a layer full of one tile costs a single lookup.
    std::unordered_map<uint32_t, Resolved> resolved_;
};

FileResult TmxMapBuilder::checkGrid() const {
    if (doc_.tileWidth == 48 && doc_.tileHeight == 32) return FileResult::success();
    return FileResult::failure(options_.name + ": the map's grid is " + std::to_string(doc_.tileWidth) + " x " +
                               std::to_string(doc_.tileHeight) + " pixels; the editor's cells are 48 x 32");
}

// Our layers by name; a name of ours given twice leaves unclear which to
// take, so the map is refused. Any other layer is skipped with a warning.
FileResult TmxMapBuilder::findLayers() {
    // A layer is taken only when both its kind and its name match, so a tile layer named "cells"
    // falls to the warning branch.
    for (const TmxLayer& layer : doc_.layers) {
        const TmxLayer** slot = nullptr;
        for (int k = 0; k < 3; ++k)
            if (layer.kind == TmxLayer::Kind::Tiles && layer.name == kTmxTileLayerNames[k]) slot = &tileLayers_[k];
        if (layer.kind == TmxLayer::Kind::Objects && layer.name == kTmxCellLayerName) slot = &cellLayer_;
        if (!slot) {
            warnings_.note("layer \"" + layer.name + "\" (" + layer.element +
                           ") is none of ours (the tile layers background, middle and objects, the object "
                           "layer cells), skipped");
            continue;
        }
        // The reader keeps no content of a second layer of one of our names.
        if (*slot || !layer.kept)
            return FileResult::failure(options_.name + ": there are two layers named \"" + layer.name +
                                       "\"; which one to import is unclear");
        // Checked here so that placeLayer can index gids as y * width + x without bounds checks;
        // e.g. a 10 x 8 map needs exactly 80 gids.
        if (layer.kind == TmxLayer::Kind::Tiles &&
            layer.gids.size() != size_t(doc_.width) * size_t(doc_.height))
            return FileResult::failure(options_.name + ": layer \"" + layer.name + "\" does not hold one tile per cell");
        *slot = &layer;
    }
    return FileResult::success();
}

// Matches by file name in a fixed order: big tiles, small tiles, the eight object libraries, then
// the extras. When two libraries share a name, the first one wins. Fails when no libraries were
// opened or the tileset gave no "library" property.
bool TmxMapBuilder::libraryOf(const std::string& fileName, LibraryRef& ref) const {
    LibrarySet* libs = options_.libraries;
    if (!libs || fileName.empty()) return false;
    auto named = [&](ImageLibrary* lib) { return lib && fileNameOf(lib->fileName()) == fileName; };
    if (named(&libs->tiles())) {
        ref = {LayerKind::Background, 0, &libs->tiles()};
        return true;
    }
    if (named(&libs->smallTiles())) {
        ref = {LayerKind::Middle, 0, &libs->smallTiles()};
        return true;
    }
    for (int i = 0; i < 8; ++i)
        if (named(&libs->objects(i))) {
            ref = {LayerKind::Objects, i, &libs->objects(i)};
            return true;
        }
    for (int i = 0; i < libs->extraCount(); ++i)
        if (named(libs->extra(i))) {
            ref = {LayerKind::Objects, 8 + i, libs->extra(i)};
            return true;
        }
    return false;
}

// The checks run in order: flip bits, owning tileset, tileset of ours, picture under its own
// number, within the library's count, fits a cell. The first check that fails supplies the problem
// text.
Resolved TmxMapBuilder::resolveNew(uint32_t gid) const {
    Resolved r;
    if (gid & kTmxFlipFlags) {
        r.problem = "tiles flipped or rotated, which a cell cannot show";
        return r;
    }
    // upper_bound finds the first tileset whose firstGid exceeds gid, so the one before it owns
    // gid. E.g. with first gids 1 and 101, gid 150 takes the second. With equal first gids, the
    // stable sort makes the later tileset win. The int64 casts compare the unsigned gid with the
    // int firstGid without a sign conversion.
    auto after = std::upper_bound(byFirstGid_.begin(), byFirstGid_.end(), gid, [&](uint32_t g, size_t i) {
        return int64_t(g) < int64_t(doc_.tilesets[i].firstGid);
    });
    if (after == byFirstGid_.begin()) {
        r.problem = "tiles of no tileset";
        return r;
    }
    const TmxTileset& t = doc_.tilesets[*(after - 1)];
    const std::string tileset = "tileset \"" + t.name + "\"";
    // Ours means a collection of separate images (no atlas image, columns 0) whose "library"
    // property names an opened library.
    if (t.atlas || t.columns != 0 || !libraryOf(t.library, r.ref)) {
        r.problem = "tiles of " + tileset + ", which is not one of ours (no library of ours in its \"library\" "
                    "property, or cut from one picture)";
        return r;
    }
    // E.g. firstGid 101 and gid 105 give local id 4, which must be the tile whose image file is
    // named "4.png".
    const int64_t id = int64_t(gid) - t.firstGid;
    // A local id beyond int range cannot be a key of the tiles map, so it counts as absent.
    auto tile = id <= INT32_MAX ? t.tiles->find(int(id)) : t.tiles->end();
    if (tile == t.tiles->end() || fileNameOf(tile->second) != std::to_string(id) + ".png") {
        r.problem = "tiles of " + tileset + " that are no picture of " + t.library + " (added in Tiled?)";
        return r;
    }
    const int count = r.ref.library ? r.ref.library->imageCount() : 0;
    // A library that is missing or empty cannot tell; the warning of its
    // opening has said so.
    if (count > 0 && id >= count) {
        r.problem = "tiles of " + tileset + " beyond the " + std::to_string(count) + " pictures of " +
                    r.ref.library->fileName() + " (another library folder? see -C)";
        return r;
    }
    // A cell stores the picture number plus one, with zero meaning empty, so number + 1 must fit.
    // middleTile takes the whole 16 bits; the other two fields keep a mark bit beside the value
    // and are limited to kIndexMask.
    const int64_t limit = r.ref.kind == LayerKind::Middle ? 0xFFFF : kIndexMask;
    if (id + 1 > limit) {
        r.problem = "tiles of " + tileset + " whose picture numbers a cell cannot hold";
        return r;
    }
    r.ok = true;
    r.picture = int(id);
    return r;
}

const Resolved& TmxMapBuilder::resolve(uint32_t gid) {
    auto it = resolved_.find(gid);
    if (it == resolved_.end()) it = resolved_.emplace(gid, resolveNew(gid)).first;
    return it->second;
}

void TmxMapBuilder::place(LayerKind kind, const Resolved& r, int x, int y) {
    // Zero means no picture, so picture 0 is stored as 1.
    const int value = r.picture + 1;
    switch (kind) {
    // The bounds check clips a big tile at the last row or column of an odd-sized map; e.g. on a
    // 5-wide map a tile at x 4 sets only column 4.
    case LayerKind::Background:
        // A big tile covers its 2 x 2 block; each cell keeps its own mark.
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                if (x + dx < doc_.width && y + dy < doc_.height) {
                    MapCell& c = grid_.at(x + dx, y + dy);
                    c.backTile = uint16_t((c.backTile & kMarkBit) | value);
                }
        break;
    case LayerKind::Middle:
        // The whole field is replaced; there is no mark bit to keep here.
        grid_.at(x, y).middleTile = uint16_t(value);
        break;
    case LayerKind::Objects: {
        MapCell& c = grid_.at(x, y);
        c.frontObject = uint16_t((c.frontObject & kMarkBit) | value);
        // Records which library the picture came from, since frontObject alone does not say.
        c.objectLibrary = uint8_t(r.ref.objectLibrary);
        break;
    }
    }
}

// Scans row by row, so a warning's "first" position is its topmost, then leftmost, case. A gid of
// zero is an empty cell. A background tile is placed only at even x and y, the top-left cell of
// its 2 x 2 block.
void TmxMapBuilder::placeLayer(LayerKind kind, const TmxLayer& layer) {
    const std::string prefix = "layer \"" + layer.name + "\": ";
    const int w = doc_.width;
    for (int y = 0; y < doc_.height; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t gid = layer.gids[size_t(y) * size_t(w) + size_t(x)];
            if (gid == 0) continue;
            const Resolved& r = resolve(gid);
            if (r.ok && r.ref.kind == kind && (kind != LayerKind::Background || (x % 2 == 0 && y % 2 == 0))) {
                place(kind, r, x, y);
                continue;
            }
            // Identical reason texts in one layer merge into a single warning that counts them, so
            // the text must not include the position.
            const std::string where = "at " + std::to_string(x) + "," + std::to_string(y);
            if (!r.ok) {
                warnings_.add(prefix + r.problem, "tile", where);
            } else if (r.ref.kind != kind) {
                warnings_.add(prefix + "pictures of " + fileNameOf(r.ref.library->fileName()) +
                                  ", which belong in layer \"" + kTmxTileLayerNames[int(r.ref.kind)] + "\"",
                              "tile", where);
            } else {
                warnings_.add(prefix + "big tiles off the top-left cell of their 2 x 2 block", "tile", where);
            }
        }
}

// Order matters: the grid size and the layers are checked before any cell is written, byFirstGid_
// is sorted before the first resolve, and the cells layer comes after the tile layers.
FileResult TmxMapBuilder::build(std::vector<std::string>& warnings) {
    if (FileResult r = checkGrid(); !r) return r;
    if (FileResult r = findLayers(); !r) return r;
    for (size_t i = 0; i < doc_.tilesets.size(); ++i) byFirstGid_.push_back(i);
    std::stable_sort(byFirstGid_.begin(), byFirstGid_.end(),
                     [&](size_t a, size_t b) { return doc_.tilesets[a].firstGid < doc_.tilesets[b].firstGid; });
    for (int k = 0; k < 3; ++k)
        if (tileLayers_[k]) placeLayer(LayerKind(k), *tileLayers_[k]);
    if (cellLayer_) ApplyTmxCellObjects(*cellLayer_, doc_, grid_, warnings_);
    // The full list is returned even in strict mode. The failure is the first warning as
    // texts(true) words it, saying what was found rather than that it was skipped.
    warnings = warnings_.texts();
    if (options_.strict && !warnings.empty())
        return FileResult::failure(warnings_.texts(true).front() + "; refused (--strict)");
    return FileResult::success();
}

} // namespace

// width and height are set only on success; on failure the grid may already hold some placed
// tiles.
FileResult BuildMapFromTmx(const TmxDocument& doc, const TmxImportOptions& options, MapGrid& grid, int& width,
                           int& height, std::vector<std::string>& warnings) {
    warnings.clear();
    TmxMapBuilder builder(doc, options, grid);
    if (FileResult built = builder.build(warnings); !built) return built;
    width = doc.width;
    height = doc.height;
    return FileResult::success();
}

} // namespace mapedit
