// A .map exported as `mapedit-cli export-tmx` exports it, with a few small
// libraries, into an empty folder; the .tmx and every .tsx it
// names are then read with Qt's XML reader, as Tiled would read them:
// - both read without an XML error;
// - the map's width and height are the map's, every tile layer is as large
//   and its CSV data holds width x height numbers;
// - layer ids, object ids and the tile ids of each tileset are unique, and
//   nextlayerid and nextobjectid lie beyond the ones used;
// - every number in a tile layer is 0 or the gid of a tile that its tileset
//   holds, the tilesets' gid ranges do not overlap, and every picture a
//   tileset names was written.

#include "fuzz_support.h"
#include "offscreen_app.h"

#include "core/images/library_set.h"
#include "core/images/orb_writer.h"
#include "core/map/map_file.h"
#include "core/map/map_file_cells.h"
#include "render/tmx_export.h"

#include <QFile>
#include <QXmlStreamReader>

#include <filesystem>
#include <map>
#include <set>

using namespace mapedit;
using namespace mapedit::fuzz;
namespace fs = std::filesystem;

namespace {

// An input holds a few hundred cells; a larger header only adds empty cells,
// whose three tile layers cost more text to write and read than anything
// else here. A row of 1011 cells still fits.
constexpr int64_t kMaxCells = 1024;

// A few pictures per library, of several heights (each height is a tileset of
// its own), with an empty one and black (transparent) pixels: every picture
// a map uses is a PNG file of the export, so few pictures keep an input's
// work small, and picture numbers beyond them reach the "cells" layer.
OrbPicture picture(int w, int h, uint32_t seed) {
    OrbPicture p{w, h, 0, 0, {}};
    for (int k = 0; k < w * h; ++k)
        p.pixels.push_back(k % 4 == 0 ? 0u
                                      : (seed * 40503u + uint32_t(k) * 2654435761u) & 0xFFFFFFu);
    return p;
}

void writeLibraries(const std::string& dir) {
    struct Library {
        const char* name;
        std::vector<OrbPicture> pictures;
        OrbFormat format;
    };
    const Library libraries[] = {
        {"Tiles.orb",
         {picture(6, 4, 1), picture(6, 4, 2), picture(5, 9, 3), picture(0, 0, 0)},
         OrbFormat::Rgb565},
        {"SmTiles.Orb",
         {picture(4, 3, 4), picture(4, 7, 5), picture(2, 2, 6)},
         OrbFormat::Palette8},
        {"Objects.orb", {picture(3, 5, 7), picture(3, 5, 8), picture(2, 9, 9)}, OrbFormat::Rgb565},
        {"Objects2.orb", {picture(4, 4, 10), picture(1, 3, 11)}, OrbFormat::Palette8},
        {"objects9.orb", {picture(2, 3, 12), picture(5, 2, 13)}, OrbFormat::Rgb565},
    };
    for (const Library& l : libraries)
        if (!WriteOrbLibrary(dir + "/" + l.name, l.pictures, l.format))
            Fail(std::string("cannot write ") + l.name);
}

LibrarySet& libraries() {
    static LibrarySet* libs = [] {
        const std::string dir = ScratchFile("libraries");
        fs::create_directories(dir);
        writeLibraries(dir);
        auto* set = new LibrarySet; // kept for the whole run
        set->openAll(dir);
        return set;
    }();
    return *libs;
}

struct TilesetFile {
    int firstGid = 0;
    std::set<int> ids;
};

int intAttribute(const QXmlStreamReader& xml, const char* name) {
    bool ok = false;
    const int v = xml.attributes().value(QLatin1String(name)).toInt(&ok);
    if (!ok)
        Fail("the attribute " + std::string(name) + " of <" + xml.name().toString().toStdString() +
             "> is no number");
    return v;
}

void failOnError(const QXmlStreamReader& xml, const QString& path) {
    if (xml.hasError())
        Fail(path.toStdString() + ": line " + std::to_string(xml.lineNumber()) + ": " +
             xml.errorString().toStdString());
}

// Reads a .tsx: its tile ids, and that each tile's picture exists.
std::set<int> readTileset(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(path.toStdString() + ": a tileset the map names is missing");
    const fs::path folder = fs::path(path.toStdString()).parent_path();
    QXmlStreamReader xml(&file);
    std::set<int> ids;
    int tilecount = -1;
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("tileset")) tilecount = intAttribute(xml, "tilecount");
        if (xml.name() == QLatin1String("tile") && !ids.insert(intAttribute(xml, "id")).second)
            Fail(path.toStdString() + ": a tile id is used twice");
        if (xml.name() == QLatin1String("image") &&
            !fs::is_regular_file(
                folder / xml.attributes().value(QLatin1String("source")).toString().toStdString()))
            Fail(path.toStdString() + ": a picture the tileset names is missing");
    }
    failOnError(xml, path);
    if (tilecount != int(ids.size()))
        Fail(path.toStdString() + ": tilecount is not the number of tiles");
    return ids;
}

// Walks the CSV text number by number: splitting it into strings would cost
// more than the export.
void checkData(QStringView csv, int w, int h, const std::map<int, TilesetFile>& tilesets) {
    int64_t entries = 0;
    for (qsizetype at = 0; at <= csv.size();) {
        qsizetype end = csv.indexOf(QLatin1Char(','), at);
        if (end < 0) end = csv.size();
        const QStringView entry = csv.mid(at, end - at).trimmed();
        at = end + 1;
        ++entries;
        bool ok = false;
        const int gid = entry.toInt(&ok);
        if (!ok || gid < 0) Fail("a tile layer holds something other than a gid");
        if (gid == 0) continue;
        auto it = tilesets.upper_bound(gid);
        if (it == tilesets.begin() || !std::prev(it)->second.ids.count(gid - std::prev(it)->first))
            Fail("a tile layer names a tile no tileset holds");
    }
    if (entries != int64_t(w) * h) Fail("a tile layer's data does not hold width x height numbers");
}

// The tilesets' ranges of gids (firstgid to firstgid + largest id) are apart.
void checkGidRanges(const std::map<int, TilesetFile>& tilesets) {
    int next = 1;
    for (const auto& [first, t] : tilesets) {
        if (first < next) Fail("two tilesets share gids");
        next = first + (t.ids.empty() ? 0 : *t.ids.rbegin()) + 1;
    }
}

void readMap(const QString& path, int w, int h) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) Fail("the .tmx was not written");
    const QString folder =
        QString::fromStdString(fs::path(path.toStdString()).parent_path().string());
    QXmlStreamReader xml(&file);
    std::map<int, TilesetFile> tilesets;
    std::set<int> layerIds, objectIds;
    int nextLayer = 0, nextObject = 0, tileLayers = 0;
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        const auto name = xml.name();
        if (name == QLatin1String("map")) {
            if (intAttribute(xml, "width") != w || intAttribute(xml, "height") != h)
                Fail("the .tmx gives another size than the map's");
            nextLayer = intAttribute(xml, "nextlayerid");
            nextObject = intAttribute(xml, "nextobjectid");
        } else if (name == QLatin1String("tileset")) {
            const int first = intAttribute(xml, "firstgid");
            const QString source =
                folder + "/" + xml.attributes().value(QLatin1String("source")).toString();
            if (!tilesets.emplace(first, TilesetFile{first, readTileset(source)}).second)
                Fail("two tilesets have the same firstgid");
        } else if (name == QLatin1String("layer") || name == QLatin1String("objectgroup")) {
            if (!layerIds.insert(intAttribute(xml, "id")).second) Fail("a layer id is used twice");
            if (name == QLatin1String("layer")) {
                ++tileLayers;
                if (intAttribute(xml, "width") != w || intAttribute(xml, "height") != h)
                    Fail("a tile layer has another size than the map's");
            }
        } else if (name == QLatin1String("data")) {
            checkData(xml.readElementText(), w, h, tilesets);
        } else if (name == QLatin1String("object")) {
            if (!objectIds.insert(intAttribute(xml, "id")).second)
                Fail("an object id is used twice");
        }
    }
    failOnError(xml, path);
    if (tileLayers != 3) Fail("the .tmx does not hold the three tile layers");
    if (!layerIds.empty() && nextLayer <= *layerIds.rbegin())
        Fail("nextlayerid is not beyond the layers");
    if (!objectIds.empty() && nextObject <= *objectIds.rbegin())
        Fail("nextobjectid is not beyond the objects");
    checkGidRanges(tilesets);
}

int headerNumber(const uint8_t* data, size_t size, size_t at) {
    return (at < size ? data[at] : 0) | (at + 1 < size ? data[at + 1] : 0) << 8;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnsureOffscreenApp();
    libraries();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int w = headerNumber(data, size, 0), h = headerNumber(data, size, 2);
    if (int64_t(w) * h > kMaxCells && w <= kGridSize && h <= kGridSize) return -1;
    static const std::string in = ScratchFile("in.map"), out = ScratchFile("tmx");
    WriteFile(in, data, size);
    MapFileCells cells;
    if (!cells.load(in)) return 0;

    std::error_code ec;
    fs::remove_all(out, ec);
    fs::create_directories(out, ec);
    const std::string tmx = out + "/map.tmx";
    if (FileResult r = ExportTmx(cells, libraries(), tmx); !r)
        Fail("the export failed: " + r.reason);
    readMap(QString::fromStdString(tmx), cells.width(), cells.height());
    return 0;
}
