// fuzz_seeds OUT SOURCE: writes the seed corpus of every fuzz target into
// OUT/<target>/ with the project's own writers, and takes the edit scripts of
// the script tests in SOURCE/tests/cli as seeds of the script target.

#include "fuzz_support.h"
#include "offscreen_app.h"
#include "script_assets.h"

#include "core/images/orb_writer.h"
#include "core/images/library_set.h"
#include "core/images/picture_index.h"
#include "core/map/map_file.h"
#include "core/map/map_file_cells.h"
#include "core/map/recovery_copy.h"
#include "core/merge/conflicts_file.h"
#include "core/objects/object_set_file.h"
#include "core/regions/clipboard_bytes.h"
#include "core/segments/segment_files.h"
#include "core/session/segment_project.h"
#include "core/session/tile_flags.h"
#include "render/library_pictures.h"
#include "render/tmx_export.h"

#include <QByteArray>

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

using namespace mapedit;
using namespace mapedit::fuzz;
namespace fs = std::filesystem;

namespace {

// Returns the file's bytes unchanged as a string, so binary maps and libraries pass through as
// well as text; every seed that copies a written file goes through here.
std::string readText(const fs::path& path) {
    const std::vector<uint8_t> bytes = ReadFile(path.string());
    return {bytes.begin(), bytes.end()};
}

// The seed folder of one fuzz target, OUT/<target>; each add writes one seed file under the
// caller's name, so adding a name twice leaves only the later bytes.
class Corpus {
public:
    // Creates the folder and its parents up front, so seeds can be added into an OUT that does not
    // exist yet.
    Corpus(const fs::path& root, const std::string& target) : dir_(root / target) {
        fs::create_directories(dir_);
    }
    void add(const std::string& name, std::string_view bytes) { WriteFile((dir_ / name).string(), bytes); }
    // Copies a file a writer has just produced into the corpus; callers reuse one work path for
    // many writes, so each copy must be taken before the next write replaces it.
    void addFile(const std::string& name, const fs::path& from) { add(name, readText(from)); }

private:
    fs::path dir_;
};

void mapSeeds(const fs::path& out, const fs::path& assets, const fs::path& work) {
    Corpus c(out, "map_file");
    c.addFile("assets_a.map", assets / "a.map");
    // The grid is made on the heap, as other large MapGrid instances in these targets are, and its
    // cells start empty.
    auto grid = std::make_unique<MapGrid>();
    grid->setBigTile(0, 0, 7);
    grid->setObject(1, 0, 7 * kObjectMultiplier + 12); // library 7: renumbered on save
    grid->at(1, 1).frontObject = uint16_t(kMarkBit | 5);
    grid->at(1, 1).objectLibrary = 3;
    // Each size saves the top-left corner of the same grid: the 1 x 1 map holds only cell (0,0),
    // while 2 x 3 and 5 x 2 also hold the painted cells (1,0) and (1,1).
    for (auto [w, h] : {std::pair{1, 1}, {2, 3}, {5, 2}}) {
        const std::string path = (work / "m.map").string();
        SaveMapFile(path, *grid, w, h);
        c.addFile("map_" + std::to_string(w) + "x" + std::to_string(h) + ".map", path);
    }
    // A header that declares 999 x 999 cells followed by only 36 bytes, far less than one column,
    // so the loader meets a file much shorter than its header promises.
    std::string header(kMapHeaderSize, '\0');
    BuildMapHeader(reinterpret_cast<unsigned char*>(header.data()), 999, 999);
    c.add("short_999x999.map", header + std::string(36, '\x11'));
}

// Joins the index first and the data file second, the order fuzz_orb_library's SplitInput gives
// back as files.first (.ORX) and files.second (.orb).
std::string libraryInput(const fs::path& orb) {
    return JoinInput(readText(OrbIndexPath(orb.string())), readText(orb));
}

void librarySeeds(const fs::path& out, const fs::path& assets, const fs::path& work) {
    Corpus c(out, "orb_library");
    for (const char* name : {"Objects.orb", "Objects2.orb", "objects9.orb"})
        c.add(std::string("assets_") + name, libraryInput(assets / name));
    // Three pictures whose pixel lists hold 6, 5 and 0 values, the last one an empty picture,
    // written in both 8-bit and 16-bit form below.
    const std::vector<OrbPicture> odd{{3, 2, 0, 0, {0, 0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0}},
                                      {1, 5, 0, 0, {1, 2, 3, 4, 0}},
                                      {0, 0, 0, 0, {}}};
    // Both formats are written to the same odd.orb; libraryInput reads it at once, before the next
    // format overwrites it.
    for (OrbFormat format : {OrbFormat::Palette8, OrbFormat::Rgb565}) {
        const fs::path orb = work / "odd.orb";
        WriteOrbLibrary(orb.string(), odd, format);
        c.add(format == OrbFormat::Palette8 ? "odd_8bit" : "odd_16bit", libraryInput(orb));
    }
    // The depths no writer of this project makes: 24 and 32 bits per pixel.
    for (uint32_t colours : {16777216u, 16777217u}) {
        std::string orb(1080, '\0');
        orb[44] = 1;
        // Stores the colour count little-endian in bytes 48 to 51: 16777216 gives bytes 0, 0, 0, 1
        // and 16777217 gives 1, 0, 0, 1.
        for (int i = 0; i < 4; ++i) orb[size_t(48 + i)] = char(colours >> (8 * i));
        orb += std::string("\x02\x00\x02\x00\x00\x00\x00\x00", 8) + std::string(16, '\x7F');
        // The index is built the same way: a 48-byte header followed by one 4-byte little-endian
        // picture offset.
        std::string orx(48, '\0');
        orx[44] = 1;
        orx += std::string("\x38\x04\x00\x00", 4); // the picture at 1080
        c.add("depth_" + std::to_string(colours), JoinInput(orx, orb));
    }

    Corpus t(out, "tgl_library");
    std::string tgl(40, '\0');
    tgl.replace(0, 16, "Tessel Game Lib.");
    tgl[36] = 40; // the index block right after the header
    tgl += std::string("\x02\x00\x00\x00\x30\x00\x00\x00\x40\x00\x00\x00", 12);
    t.add("two_pictures.tgl", tgl);
    // Same 40-byte length as the valid header but with the last signature character changed, so
    // only the signature check tells the two seeds apart.
    t.add("wrong_signature.tgl", "Tessel Game Lib!" + std::string(24, '\0'));
}

// One seed copied from the asset set file, one written by FormatSetText, and hand-written text in
// the old layout and with mixed line endings.
void setSeeds(const fs::path& out, const fs::path& assets) {
    Corpus c(out, "set_file");
    c.addFile("assets_qor.set", assets / "qor.set");
    SetList list;
    list.push_back(ObjectSet{{0, 0, 12, 131075, 0, 0, false, 0, 0, 0, 2}, {1, 0, -1, -1, 0, 0, false, 0, 133, 1, 0}});
    list.push_back(ObjectSet{});
    // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in an int before it is negated.
    list.push_back(ObjectSet{{-2147483647 - 1, 2147483647, 0, 0, 255, 255, true, 255, 255, 255, 255}});
    c.add("formatted.set", FormatSetText(list));
    c.add("old_format.set", "[0]\r\n0 0 20005 20005 12345 1 2 T 3 4 5 \r\n-3 1\r\n");
    // Bare CR, bare LF, leading and doubled blanks and a set header with no rows after it, all in
    // one text.
    c.add("mixed_endings.set", "[3]\rNEW\n[1]\n 1  2 -1 3 0 0 0 true 0 0 0\n");
}

// Each input is the project file's text immediately followed by one segment file's bytes; the
// variants cut the segment to 200 bytes, widen its header, or leave the segment out.
void segmentSeeds(const fs::path& out, const fs::path& assets) {
    Corpus c(out, "segment_project");
    const std::string mp = readText(assets / "s.mp");
    const std::string sem = readText(SegmentPath(assets.string(), SegmentName("S", 0, 0)));
    c.add("assets_project", mp + sem);
    c.add("short_segment", mp + sem.substr(0, 200));
    std::string wide = sem;
    wide[0] = char(200); // a header wider than a segment
    c.add("wide_segment", mp + wide);
    c.add("project_only", mp);
}

// Grows the flags to five sets, flips sets 1 and 4, then copies the file the save wrote; two
// hand-written texts add blanks, missing newlines and an empty file.
void flagSeeds(const fs::path& out, const fs::path& work) {
    Corpus c(out, "tile_flags");
    TileFlags flags;
    flags.growForSetCount(5);
    flags.flip(1);
    flags.flip(4);
    flags.saveSetFlags(work.string());
    c.addFile("saved", work / kTileFlagsWriteName);
    c.add("lf_and_blanks", "1\n 1\n1 \n\n0\n1");
    c.add("empty", "");
}

// Clipboards copied from a small map: all layers of a rectangle, and two
// layers of a ragged selection, with the library names a window sends.
void clipboardSeeds(const fs::path& out) {
    Corpus c(out, "clipboard_bytes");
    auto grid = std::make_unique<MapGrid>();
    // Every field depends on the cell's position, so a copy taken from the wrong place shows up:
    // cell (2,2) gets backTile 5 and middleTile 4, and doors sit only on rows 0, 5 and 10.
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y) {
            MapCell& cell = grid->at(x, y);
            cell.backTile = uint16_t(x + y + 1), cell.middleTile = uint16_t(x * y);
            cell.frontObject = uint16_t(y % 3), cell.light = uint8_t(x % 2), cell.door = uint8_t(y % 5 == 0);
        }
    CellSelection selection;
    selection.apply({2, 2, 6, 6}, SelectOp::Set);
    c.add("rectangle", ClipboardToBytes(CopyCells(*grid, selection, LayerSet::all()), {"Tiles.orb", "SmTiles.Orb"}));
    // The same selection is narrowed and extended after the first copy, so the second clipboard
    // comes from a non-rectangular selection.
    selection.apply({3, 3, 4, 5}, SelectOp::Remove);
    selection.apply({9, 0, 10, 12}, SelectOp::Add);
    LayerSet layers = LayerSet::of(RegionLayer::Lights);
    layers.add(RegionLayer::Doors);
    c.add("ragged", ClipboardToBytes(CopyCells(*grid, selection, layers), {}));
}

// Starts from a value-initialised MapCell, so the door, light and animation fields of every
// painted cell stay zero unless set afterwards.
MapCell cell(uint16_t back, uint16_t middle, uint8_t library, uint16_t object) {
    MapCell c{};
    c.backTile = back;
    c.middleTile = middle;
    c.objectLibrary = library;
    c.frontObject = object;
    return c;
}

// A map that names what the asset folder's libraries have and lack: missing
// background, middle and object pictures, a missing object library, objects
// of library 7 (one the save moves, one it cannot), the extra library
// objects9.orb, marks, a door and a light, tiles on the odd cells of a block.
void paintMixedMap(MapGrid& grid) {
    grid.at(0, 0) = cell(3, 5, 0, 2);
    grid.at(2, 0) = cell(150, 121, 1, 9);
    grid.at(1, 1) = cell(kMarkBit | 4, 0, 7, 13);
    grid.at(3, 1) = cell(0, 7, 7, 32000);
    grid.at(0, 2) = cell(2, 0, 8, 2);
    grid.at(2, 2) = cell(kMarkBit, 119, 8, uint16_t(kMarkBit | 4));
    grid.at(4, 2) = cell(60, 0, 3, 1);
    grid.at(5, 3) = cell(0, 0, 9, 0);
    grid.at(1, 3).door = 0x83;
    grid.at(1, 3).doorOffset = 2;
    grid.at(3, 3).light = 4;
    grid.at(4, 4).aniFrame = 0x85;
    grid.at(4, 4).aniTick = 3;
}

// Segment and map inputs of the check target: one byte (0 a map, 1 a
// segment) before the file.
void checkSeeds(const fs::path& out, const fs::path& assets, const fs::path& work) {
    Corpus c(out, "map_check");
    const std::string asMap(1, '\0'), asSegment(1, '\1');
    c.add("assets_a.map", asMap + readText(assets / "a.map"));
    auto grid = std::make_unique<MapGrid>();
    paintMixedMap(*grid);
    const std::string path = (work / "m.map").string();
    grid->at(0, 0).objectLibrary = 7; // the save would move it: checked before it does
    // Built by hand rather than through SaveMapFile so that cell (0,0) keeps library 7: the 6 x 5
    // header, then each column's five cells copied straight from the grid in column order.
    std::vector<uint8_t> raw(kMapHeaderSize + 6 * 5 * sizeof(MapCell));
    BuildMapHeader(raw.data(), 6, 5);
    for (int x = 0; x < 6; ++x)
        std::memcpy(raw.data() + kMapHeaderSize + size_t(x) * 5 * sizeof(MapCell), grid->column(x),
                    5 * sizeof(MapCell));
    const std::string mixed(raw.begin(), raw.end());
    c.add("mixed.map", asMap + mixed);
    // Cut 40 bytes past the header, so the file ends long before the 30 cells its header declares.
    c.add("short.map", asMap + mixed.substr(0, kMapHeaderSize + 40));
    c.add("trailing.map", asMap + mixed + std::string("\0\0\x05", 3));
    std::string wide(kMapHeaderSize, '\0');
    // Declares 1005 columns of 2 cells: 1000 zero columns fill columns 0 to 999, two 0x21 cells
    // fill column 1000, and columns 1001 to 1004 are absent from the file.
    BuildMapHeader(reinterpret_cast<unsigned char*>(wide.data()), 1005, 2);
    wide += std::string(2 * 1000 * sizeof(MapCell), '\0') + std::string(2 * sizeof(MapCell), '\x21');
    c.add("beyond_999.map", asMap + wide);
    c.add("zero_header.map", asMap + std::string(kMapHeaderSize, '\0'));
    const std::string sem = readText(SegmentPath(assets.string(), SegmentName("S", 0, 0)));
    c.add("assets_segment.sem", asSegment + sem);
    c.add("short_segment.sem", asSegment + sem.substr(0, 300));
    std::string wideSegment = sem;
    wideSegment[0] = char(200);
    // The widened segment header followed by one extra trailing byte.
    c.add("wide_segment.sem", asSegment + wideSegment + "\x01");
    const std::string semPath = (work / "m.sem").string();
    // Saves the segment at 0,0 of the painted grid, including cell (0,0) with library 7 as set
    // above.
    SaveSegment(*grid, 0, 0, semPath);
    c.add("mixed_segment.sem", asSegment + readText(semPath));
}

// Only size, name and time are filled; the kind stays at its default, and the fixed savedAt makes
// every run produce the same seed bytes.
RecoveryInfo recoveryInfo(int w, int h, std::string name) {
    RecoveryInfo info;
    info.width = w;
    info.height = h;
    info.fileName = std::move(name);
    info.savedAt = 1700000000;
    return info;
}

void recoverySeeds(const fs::path& out, const fs::path& work) {
    Corpus c(out, "recovery_copy");
    auto grid = std::make_unique<MapGrid>();
    paintMixedMap(*grid);
    RecoveryInfo segment = recoveryInfo(6, 5, "");
    segment.kind = RecoveryKind::SegmentWindow;
    segment.segment = {"/work/project/", "A", 5, 4, 2, 1};
    const std::pair<const char*, RecoveryInfo> copies[] = {
        {"map", recoveryInfo(6, 5, "/maps/town.map")},
        {"untitled", recoveryInfo(2, 3, "")},
        {"segment_window", segment},
        {"no_cells", recoveryInfo(0, 7, "empty.map")},
    };
    RecoverySnapshot snapshot;
    const std::string path = (work / "c.mrec").string();
    // All four copies come from the same painted grid and are written through the same c.mrec;
    // each one is copied into the corpus before the next write replaces it.
    for (const auto& [name, info] : copies) {
        snapshot.take(*grid, info);
        WriteRecoveryCopy(path, snapshot);
        c.addFile(name, path);
    }
}

// index.txt as `pictures` writes it for the asset libraries, and by hand.
void packSeeds(const fs::path& out, const fs::path& assets, const fs::path& work) {
    Corpus c(out, "pack_index");
    for (const char* library : {"SmTiles.Orb", "Objects.orb"}) {
        const fs::path dir = work / "pictures";
        // Clears the folder before each library, so index.txt and pictures of the previous library
        // cannot leak into the next seed.
        fs::remove_all(dir);
        int count = 0;
        WriteLibraryPictures((assets / library).string(), dir.string(), {0, 5}, count);
        c.addFile(std::string("pictures_") + library, dir / kPictureIndexName);
    }
    PictureIndex index;
    index.source = "hand.orb";
    index.colours = 65536;
    index.count = 20;
    // Picture 0 takes the extreme offsets kMinPictureOffset and kMaxPictureOffset; picture 19 is
    // the last one that count 20 allows.
    index.pictures[0] = {3, 2, kMinPictureOffset, kMaxPictureOffset};
    index.pictures[2] = {4, 4, -5, 9};
    index.pictures[12] = {5, 3, 0, -1};
    index.pictures[19] = {0, 0, 7, 7};
    c.add("offsets", FormatPictureIndex(index));
    c.add("comments_crlf",
          "# made by hand\r\nmapedit-pictures 1\r\ncolours 256\r\n\r\ncount 2\r\npicture 1 1 1 2 3\r\n");
    // count 65535 with a line for picture 65534, the last number such a count allows.
    c.add("last_number", "mapedit-pictures 1\ncount 65535\npicture 65534 0 0 -1 1\n");
    c.add("empty", "");
}

void tmxExportSeeds(const fs::path& out, const fs::path& assets, const fs::path& work) {
    Corpus c(out, "tmx_export");
    c.addFile("assets_a.map", assets / "a.map");
    auto grid = std::make_unique<MapGrid>();
    paintMixedMap(*grid);
    const std::string path = (work / "t.map").string();
    // 6 x 5 covers every painted cell, whose largest x is 5 and largest y is 4; 3 x 2 keeps only
    // (0,0), (2,0) and (1,1); 1 x 1 keeps only (0,0).
    for (auto [w, h] : {std::pair{6, 5}, {1, 1}, {3, 2}}) {
        SaveMapFile(path, *grid, w, h);
        c.addFile("mixed_" + std::to_string(w) + "x" + std::to_string(h) + ".map", path);
    }
    grid->at(1000, 0) = cell(2, 3, 0, 1); // beyond the editor's 999 x 999 map
    // A single-row map 1003 columns wide, so the cell at column 1000 lies inside the saved map.
    SaveMapFile(path, *grid, 1003, 1);
    c.addFile("beyond_999.map", path);
}

// The text of every `run_script '...'` in the script tests.
void scriptSeeds(const fs::path& out, const fs::path& source) {
    Corpus c(out, "edit_script");
    int n = 0;
    // Only .sh files are read; n counts across all files, so every seed name is unique whatever
    // order the directory is listed in.
    for (const fs::directory_entry& e : fs::directory_iterator(source / "tests" / "cli")) {
        if (e.path().extension() != ".sh") continue;
        const std::string text = readText(e.path());
        const std::string opener = "run_script '";
        // After each script the search resumes past its closing quote; an opener with no closing
        // quote ends the scan of that file.
        for (size_t at = text.find(opener); at != std::string::npos; at = text.find(opener, at)) {
            at += opener.size();
            const size_t end = text.find('\'', at);
            if (end == std::string::npos) break;
            c.add(e.path().stem().string() + "_" + std::to_string(++n), text.substr(at, end - at));
            at = end + 1;
        }
    }
    c.add("assets_tour",
          "open a.map\nzoom-out\nmode fill\ntarget smalltile\nsmallset 1\npress 3 3\nobjlib 1\nobject 2\n"
          "target object\npress 5 6\nsetfile qor.set\nsetrow 0\ntarget objectset\npress 7 2\n"
          "render v.png 120 90\nseg-open s.mp\nseg-edit\nseg-move right\nseg-save-all\nsaveas b.map\n"
          "export-bmp\nstatus\n");
    // A door's label at a large zoom: the first text a process draws loads
    // the system's font configuration, whose leaks fuzz/lsan.supp names.
    c.add("door_label", "open a.map\nzoom-out\nzoom-out\nzoom-out\nrender v.png 240 99\n");
}

// Layer data of 2 x 2 cells in each encoding Tiled writes.
std::string layerData(const std::string& format) {
    // The same four values as the csv text, four little-endian bytes each; the last one has only
    // its top bit set, which is the 2147483648 in the csv.
    const unsigned char raw[16] = {1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0x80};
    if (format == "csv") return R"(<data encoding="csv">1,0,2,2147483648</data>)";
    if (format == "xml") return R"(<data><tile gid="1"/><tile/><tile gid="2"/><tile gid="0"/></data>)";
    QByteArray bytes(reinterpret_cast<const char*>(raw), sizeof raw);
    std::string attributes = R"(encoding="base64")";
    if (format != "base64") {
        z_stream z{};
        // In zlib, windowBits 31 (15 + 16) asks for a gzip wrapper and 15 for a zlib wrapper,
        // giving the two compressed encodings from one code path.
        deflateInit2(&z, 9, Z_DEFLATED, format == "gzip" ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
        unsigned char out[128];
        z.next_in = const_cast<unsigned char*>(raw);
        z.avail_in = sizeof raw;
        z.next_out = out;
        z.avail_out = sizeof out;
        deflate(&z, Z_FINISH);
        // A single deflate call with Z_FINISH; the compressed length is the buffer size minus the
        // avail_out left over.
        bytes = QByteArray(reinterpret_cast<const char*>(out), qsizetype(sizeof out - z.avail_out));
        deflateEnd(&z);
        attributes += " compression=\"" + format + "\"";
    }
    // The bytes, raw for base64 or compressed for zlib and gzip, are base64-encoded inside a data
    // element that carries the matching attributes.
    return "<data " + attributes + ">\n   " + bytes.toBase64().toStdString() + "\n  </data>";
}

void tmxImportSeeds(const fs::path& out, const fs::path& assets, const fs::path& work) {
    Corpus c(out, "tmx_import");
    // The export of a small map with its first tileset.
    MapFileCells cells;
    LibrarySet libraries;
    // The export seed is added only when a.map loads and the export succeeds; it pairs the first
    // .tsx found in the tileset folder with the .tmx.
    if (cells.load((assets / "a.map").string())) {
        libraries.openAll(assets.string() + "/");
        const fs::path tmx = work / "a.tmx";
        if (ExportTmx(cells, libraries, tmx.string())) {
            std::string tsx;
            for (const auto& entry : fs::directory_iterator(TmxTilesetFolder(tmx.string())))
                if (entry.path().extension() == ".tsx" && tsx.empty()) tsx = readText(entry.path());
            c.add("export_a", JoinInput(tsx, readText(tmx)));
        }
    }
    const std::string tsx = R"(<?xml version="1.0"?>
<tileset name="Tiles-h32" tilewidth="96" tileheight="64" tilecount="2" columns="0">
 <properties><property name="library" value="Tiles.orb"/></properties>
 <tile id="0"><image width="96" height="64" source="Tiles-h32/0.png"/></tile>
 <tile id="1"><image width="96" height="64" source="Tiles-h32/1.png"/></tile>
</tileset>
)";
    // Each encoding gets a 2 x 2 map sharing one tileset, together with a group layer that has no
    // data and an object group holding cell properties.
    for (const std::string format : {"csv", "xml", "base64", "zlib", "gzip"}) {
        const std::string tmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="2" height="2" tilewidth="48" tileheight="32" infinite="0">
 <tileset firstgid="1" source="t.tsx"/>
 <layer id="1" name="background" width="2" height="2">
  )" + layerData(format) + R"(
 </layer>
 <layer id="2" name="middle" width="2" height="2"><data encoding="csv">0,0,0,0</data></layer>
 <group name="g"><layer id="3" name="objects" width="2" height="2"/></group>
 <objectgroup id="4" name="cells">
  <object id="1" name="1,0" x="48" y="0" width="48" height="32">
   <properties><property name="light" type="int" value="3"/><property name="frontMark" type="bool" value="true"/></properties>
  </object>
  <object id="2" gid="1" x="0" y="32"/>
 </objectgroup>
</map>
)";
        c.add("small_" + format, JoinInput(tsx, tmx));
    }
}

} // namespace

// Three small maps of a merge (BASE, then OURS and THEIRS packed as two
// files): a clean one, conflicts with a near warning, and a size change
// that cuts off the other side's change; and their conflicts files.
void mergeSeeds(const fs::path& out, const fs::path& work) {
    // Two targets filled together: the merge inputs and the conflicts files produced from those
    // same inputs.
    Corpus merges(out, "merge"), lists(out, "conflicts_file");
    // Writes the cells through WriteFileCells to one work file and reads the bytes back, so each
    // call must finish before the next one reuses the path.
    const auto bytesOf = [&](const FileCells& cells) {
        const std::string path = (work / "seed.map").string();
        WriteFileCells(path, cells);
        return readText(path);
    };
    const auto blank = [](int w, int h) {
        FileCells c;
        c.width = w;
        c.height = h;
        // Allocates w x h empty cells plus a header of kMapHeaderSize bytes, so the three sides
        // start out alike.
        c.cells.assign(size_t(w) * size_t(h), MapCell{});
        c.header.assign(kMapHeaderSize, '\0');
        return c;
    };
    FileCells base = blank(6, 5), ours = blank(6, 5), theirs = blank(6, 5);
    ours.at(1, 1).light = 2;
    theirs.at(4, 3).backTile = 7;
    // The nesting mirrors fuzz_merge: its first SplitInput separates BASE from the rest, and its
    // second separates OURS from THEIRS.
    merges.add("clean", JoinInput(bytesOf(base), JoinInput(bytesOf(ours), bytesOf(theirs))));
    // Both sides now change the light at (1,1) from the base's 0, ours to 2 and theirs to 3, which
    // gives the conflict.
    theirs.at(1, 1).light = 3;
    ours.at(3, 3).backTile = 0x8001;
    merges.add("conflicts", JoinInput(bytesOf(base), JoinInput(bytesOf(ours), bytesOf(theirs))));
    const std::string inputs[3] = {"b", "o", "t"};
    lists.add("conflicts", ConflictsJson(ConflictsFileFor(MergeCells(base, ours, theirs), "m.map", inputs)));
    // Theirs shrinks to 3 x 5 while ours keeps its change at column 3, which now lies outside
    // theirs.
    theirs.resize(3, 5);
    merges.add("cut", JoinInput(bytesOf(base), JoinInput(bytesOf(ours), bytesOf(theirs))));
    lists.add("cut", ConflictsJson(ConflictsFileFor(MergeCells(base, ours, theirs), "m.map", inputs)));
    // A hand-written version 1 conflicts file with one object-layer conflict, covering input no
    // writer call above produces.
    lists.add("version1", R"({"version":1,"base":"b","ours":"o","theirs":"t","size":[4,4],"conflicts":[
{"kind":"conflict","x":1,"y":2,"layer":"objects","base":{"FrontObject":0},"ours":{"FrontObject":5},"theirs":{"FrontObject":6}}]})");
}

// Exits with status 2 on a wrong argument count; otherwise it writes the script assets into a
// scratch folder before any seed writer reads them.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fuzz_seeds OUT SOURCE\n";
        return 2;
    }
    // Created before any seed writer runs, since several of them save QImage pictures or render
    // through Qt.
    EnsureOffscreenApp();
    const fs::path out = argv[1], source = argv[2];
    const fs::path assets = ScratchFile("assets"), work = ScratchFile("work");
    fs::create_directories(assets);
    fs::create_directories(work);
    WriteScriptAssets(assets.string());
    mapSeeds(out, assets, work);
    librarySeeds(out, assets, work);
    setSeeds(out, assets);
    segmentSeeds(out, assets);
    flagSeeds(out, work);
    clipboardSeeds(out);
    scriptSeeds(out, source);
    checkSeeds(out, assets, work);
    recoverySeeds(out, work);
    packSeeds(out, assets, work);
    tmxExportSeeds(out, assets, work);
    tmxImportSeeds(out, assets, work);
    mergeSeeds(out, work);
    return 0;
}
