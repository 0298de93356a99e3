/*
 * Writes a map as a TMX file plus a folder of tilesets beside it. TmxWriter::run drives the steps
 * in a fixed order. collect turns each cell into tileset references for the three tile layers and
 * assigns global ids. The export record is then widened to old plus planned files. writeTilesets
 * writes the pictures and .tsx files, and writeMap writes the tile layers and the "cells" object
 * layer. Finally, files of earlier exports that this one did not write are removed. writeMap and
 * cellProperties both depend on the tilesets_ and reference vectors that collect fills.
 */
#include "render/tmx_export.h"

#include "core/map/map_grid.h"
#include "render/tmx_cell_fields.h"
#include "render/tmx_document.h"
#include "render/tmx_export_record.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

namespace mapedit {
namespace {

// The map grid in pixels; cell objects sit at multiples of these, and the import divides by the
// map's tile size to find their cell.
constexpr int kTileWidth = 48;
constexpr int kTileHeight = 32;
// The TMX format the files follow, and the Tiled release that writes it
// (some readers insist on knowing which).
constexpr char kTmxVersion[] = "1.8";
constexpr char kTiledVersion[] = "1.8.2";
// The tile layers' ids; the cell object layer's comes after them.
constexpr int kCellLayerId = 4;

enum class Layer { Background, Middle, Objects };

// One tileset: the pictures of one library at one picture height (tile
// layers draw a tile from its cell's bottom-left corner, and a tileset's
// offset moves all its tiles alike).
struct Tileset {
    std::string name;
    ImageLibrary* library = nullptr;
    // Keyed pictures have pure black turned into transparency when saved.
    bool keyed = false;
    // Written as the tileset's tileoffset y; 0 for pictures standing on the cell's bottom edge.
    int offsetY = 0;
    std::map<int, QSize> tiles; // picture number -> size
    // Set by collect once all tiles are known; the tileset spans firstGid up to firstGid plus its
    // largest tile id.
    int firstGid = 0;
};

struct PictureRef {
    int tileset = -1; // index into the tileset list, -1: not exported
    int id = 0;
};

std::string stemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Only the low 24 bits of a source pixel count: with keyed, both 0x00000000 and 0x12000000 become
// fully transparent, and every other pixel becomes opaque.
QImage toQImage(const DecodedImage& picture, bool keyed) {
    QImage image(picture.width, picture.height, keyed ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const uint32_t* src = picture.pixels.data() + size_t(y) * size_t(picture.width);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t c = src[x] & 0xFFFFFF;
            dst[x] = keyed && c == 0 ? 0u : 0xFF000000u | c;
        }
    }
    return image;
}

class TmxWriter {
public:
    // folder_ and folderName_ are built from tmxPath_ in the initializer list, which works because
    // tmxPath_ is declared before them.
    TmxWriter(CellSource& cells, LibrarySet& libraries, std::string tmxPath)
        : cells_(cells), libs_(libraries), tmxPath_(std::move(tmxPath)),
          folder_(TmxTilesetFolder(tmxPath_)), folderName_(std::filesystem::path(folder_).filename().string()) {}

    FileResult run();

private:
    using CellProperties = std::vector<std::pair<const TmxCellField*, int>>;
    PictureRef picture(Layer layer, ImageLibrary* library, int index, const std::string& baseName, bool keyed,
                       bool anchorAtTop);
    void collect();
    FileResult writeTilesets();
    FileResult writeMap();
    void writeTileLayer(QXmlStreamWriter& xml, int id, const char* name, const std::vector<PictureRef>& refs);
    CellProperties cellProperties(int x, int y) const;
    int cellObjectCount() const;
    void writeCellObjects(QXmlStreamWriter& xml);
    std::set<std::string> plannedFiles() const;
    int canonicalLibraryNumber(const ImageLibrary* library) const;

    CellSource& cells_;
    LibrarySet& libs_;
    std::string tmxPath_;
    std::string folder_;
    std::string folderName_;
    std::vector<Tileset> tilesets_;
    std::map<std::pair<const ImageLibrary*, int>, PictureRef> known_; // (library, picture) per layer kind
    std::map<std::tuple<const ImageLibrary*, int, bool>, int> tilesetOf_; // (library, height, keyed)
    // One reference per cell, row by row; back_ is filled only at even x and y, because each
    // background tile covers a 2 x 2 block.
    std::vector<PictureRef> back_, middle_, objects_;
};

// The tileset reference of a picture, adding it to a tileset the first time;
// no tileset when the library does not have the picture or it is empty.
PictureRef TmxWriter::picture(Layer layer, ImageLibrary* library, int index, const std::string& baseName,
                              bool keyed, bool anchorAtTop) {
    // An index below 0 (a stored 0 minus one) means no picture; that result is not cached.
    if (!library || index < 0) return {};
    // The layer is folded into the key because layers put one picture into different tilesets:
    // index 7 gives key 29 on the middle layer and 30 on the objects layer.
    const auto key = std::make_pair(static_cast<const ImageLibrary*>(library), index * 4 + int(layer));
    if (auto it = known_.find(key); it != known_.end()) return it->second;
    PictureRef ref;
    // The picture is loaded only for its size and released at once, and writeTilesets loads it
    // again to save it. An empty or missing picture is cached as not exported.
    if (const DecodedImage* p = library->getImage(index); p && p->width > 0 && p->height > 0) {
        const QSize size(p->width, p->height);
        library->releaseImage(index);
        // Bottom-anchored pictures share one tileset per library whatever their height (stored as
        // height 0). Top-anchored ones need one tileset per height, because the offset applies to
        // the whole tileset.
        const int height = anchorAtTop ? size.height() : 0;
        const auto tkey = std::make_tuple(static_cast<const ImageLibrary*>(library), height, keyed);
        auto found = tilesetOf_.find(tkey);
        if (found == tilesetOf_.end()) {
            Tileset t;
            // A 64-pixel-high tile goes into a tileset such as "tiles-h64" with offsetY 64 - 32 =
            // 32, which moves it down so its top meets the cell's top.
            t.name = anchorAtTop ? baseName + "-h" + std::to_string(height) : baseName;
            t.library = library;
            t.keyed = keyed;
            // Pictures hang down from their cell's top edge: move the tile's
            // bottom-left corner from the cell's bottom down by the rest.
            t.offsetY = anchorAtTop ? height - kTileHeight : 0;
            tilesets_.push_back(std::move(t));
            found = tilesetOf_.emplace(tkey, int(tilesets_.size() - 1)).first;
        }
        // A new tileset gets its first tile right here, so no tileset is left empty; the gid loop
        // in collect reads the largest tile id of each.
        tilesets_[size_t(found->second)].tiles[index] = size;
        ref = {found->second, index};
    }
    known_.emplace(key, ref);
    return ref;
}

// Object libraries 0..7 keep their number and extra library i becomes 8 + i; -1 for a library that
// is in neither.
int TmxWriter::canonicalLibraryNumber(const ImageLibrary* library) const {
    for (int i = 0; i < 8; ++i)
        if (&libs_.objects(i) == library) return i;
    for (int i = 0; i < libs_.extraCount(); ++i)
        if (libs_.extra(i) == library) return 8 + i;
    return -1;
}

void TmxWriter::collect() {
    const int w = cells_.width(), h = cells_.height();
    cells_.keepRows(0, h - 1);
    const size_t n = size_t(w) * size_t(h);
    back_.assign(n, {});
    middle_.assign(n, {});
    objects_.assign(n, {});
    const std::string tilesName = stemOf(libs_.tiles().fileName());
    const std::string smallName = stemOf(libs_.smallTiles().fileName());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const MapCell* c = cells_.cell(x, y);
            if (!c) continue;
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            // Stored values count from 1 with 0 for none, hence the - 1. Only the even cell of
            // each 2 x 2 block carries a background picture; cellProperties covers the other
            // three.
            if (x % 2 == 0 && y % 2 == 0)
                back_[i] = picture(Layer::Background, &libs_.tiles(), (c->backTile & kIndexMask) - 1, tilesName,
                                   false, true);
            middle_[i] = picture(Layer::Middle, &libs_.smallTiles(), int(c->middleTile) - 1, smallName, true, true);
            // A number below 0 means the cell has no object picture to look up.
            const int number = int(c->objectLibrary) * kObjectMultiplier + (c->frontObject & kIndexMask) - 1;
            if (number >= 0) {
                ImageLibrary* library = libs_.objectLibrary(number);
                objects_[i] = picture(Layer::Objects, library, number % kObjectMultiplier,
                                      library ? stemOf(library->fileName()) : std::string(), true, false);
            }
        }
    // Each tileset reserves its largest id plus one: tiles {3, 10} starting at gid 1 use gids
    // 1..11, tile 10 is written as 11, and the next tileset starts at 12.
    int gid = 1;
    for (Tileset& t : tilesets_) {
        t.firstGid = gid;
        gid += t.tiles.rbegin()->first + 1;
    }
}

FileResult TmxWriter::writeTilesets() {
    const QDir dir(QString::fromStdString(folder_));
    if (!dir.mkpath(QStringLiteral(".")))
        return FileResult::failure(folder_ + ": cannot create the tileset folder");
    for (const Tileset& t : tilesets_) {
        const QString name = QString::fromStdString(t.name);
        if (!dir.mkpath(name)) return FileResult::failure(folder_ + "/" + t.name + ": cannot create the folder");
        // The tileset's tilewidth and tileheight become the largest width and height among its
        // pictures.
        QSize largest;
        for (const auto& [id, size] : t.tiles) {
            largest = largest.expandedTo(size);
            const DecodedImage* p = t.library->getImage(id);
            if (!p) return FileResult::failure(t.library->fileName() + ": picture " + std::to_string(id) + " vanished");
            const QString png = dir.filePath(name + "/" + QString::number(id) + ".png");
            // The picture is released whether or not saving worked, before any failure is
            // returned.
            const bool saved = toQImage(*p, t.keyed).save(png, "PNG");
            t.library->releaseImage(id);
            if (!saved) return FileResult::failure(png.toStdString() + ": cannot write the picture");
        }
        // QSaveFile replaces the .tsx only on commit, so an error leaves any earlier file
        // untouched.
        QSaveFile file(dir.filePath(name + ".tsx"));
        if (!file.open(QIODevice::WriteOnly))
            return FileResult::failure(file.fileName().toStdString() + ": " + file.errorString().toStdString());
        QXmlStreamWriter xml(&file);
        xml.setAutoFormatting(true);
        xml.writeStartDocument();
        xml.writeStartElement("tileset");
        xml.writeAttribute("version", kTmxVersion);
        xml.writeAttribute("tiledversion", kTiledVersion);
        xml.writeAttribute("name", name);
        xml.writeAttribute("tilewidth", QString::number(largest.width()));
        xml.writeAttribute("tileheight", QString::number(largest.height()));
        // tilecount is the number of pictures, not largest id + 1; columns 0 marks an image
        // collection whose tiles are listed one by one below.
        xml.writeAttribute("tilecount", QString::number(t.tiles.size()));
        xml.writeAttribute("columns", "0");
        xml.writeEmptyElement("tileoffset");
        xml.writeAttribute("x", "0");
        xml.writeAttribute("y", QString::number(t.offsetY));
        xml.writeEmptyElement("grid");
        xml.writeAttribute("orientation", "orthogonal");
        xml.writeAttribute("width", "1");
        xml.writeAttribute("height", "1");
        xml.writeStartElement("properties");
        // The library's file name without folders; the import keeps it as the tileset's library.
        xml.writeEmptyElement("property");
        xml.writeAttribute("name", "library");
        xml.writeAttribute("value", QString::fromStdString(std::filesystem::path(t.library->fileName()).filename().string()));
        xml.writeEndElement();
        for (const auto& [id, size] : t.tiles) {
            xml.writeStartElement("tile");
            xml.writeAttribute("id", QString::number(id));
            xml.writeEmptyElement("image");
            xml.writeAttribute("width", QString::number(size.width()));
            xml.writeAttribute("height", QString::number(size.height()));
            xml.writeAttribute("source", name + "/" + QString::number(id) + ".png");
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndDocument();
        if (!file.commit())
            return FileResult::failure(file.fileName().toStdString() + ": " + file.errorString().toStdString());
    }
    return FileResult::success();
}

void TmxWriter::writeTileLayer(QXmlStreamWriter& xml, int id, const char* name, const std::vector<PictureRef>& refs) {
    const int w = cells_.width(), h = cells_.height();
    xml.writeStartElement("layer");
    xml.writeAttribute("id", QString::number(id));
    xml.writeAttribute("name", name);
    xml.writeAttribute("width", QString::number(w));
    xml.writeAttribute("height", QString::number(h));
    xml.writeStartElement("data");
    xml.writeAttribute("encoding", "csv");
    QString text;
    text.reserve(w * 4 + 2);
    xml.writeCharacters("\n");
    for (int y = 0; y < h; ++y) {
        text.clear();
        for (int x = 0; x < w; ++x) {
            const PictureRef& r = refs[size_t(y) * size_t(w) + size_t(x)];
            // A cell without an exported picture gets gid 0, the empty tile.
            text += QString::number(r.tileset < 0 ? 0 : tilesets_[size_t(r.tileset)].firstGid + r.id);
            // Commas also separate values across row ends, and only the layer's last value has
            // none: a 2 x 2 layer gives "a,b,\nc,d\n".
            if (x + 1 < w || y + 1 < h) text += QLatin1Char(',');
        }
        text += QLatin1Char('\n');
        xml.writeCharacters(text);
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

// What the tile layers cannot show of a cell, as the fields of the one
// table the import reads too; nothing when they show it all.
TmxWriter::CellProperties TmxWriter::cellProperties(int x, int y) const {
    CellProperties props;
    const MapCell* c = cells_.cell(x, y);
    if (!c) return props;
    const int w = cells_.width();
    const size_t i = size_t(y) * size_t(w) + size_t(x);
    // The background layer shows the even cell's tile for all four
    // cells of its block; any other stored value is kept here.
    const MapCell* anchor = cells_.cell(x & ~1, y & ~1);
    // Taken from the block's anchor cell, the only one of the four that carries a background
    // reference.
    const bool backShown = back_[size_t(y & ~1) * size_t(w) + size_t(x & ~1)].tileset >= 0;
    const bool objectShown = objects_[i].tileset >= 0;
    const int frontIndex = c->frontObject & kIndexMask;
    // Fields go in table order, which is the order the properties are written and the import
    // applies them.
    for (const TmxCellField& field : TmxCellFields()) {
        const int value = field.get(*c);
        bool write = value != 0;
        switch (field.id) {
        case TmxField::BackTile:
            // A nonzero tile is written unless the block shows that exact tile. A 0 is written
            // only under a shown tile, so the import can clear it: (3,2) holding 0 below a tile
            // shown at (2,2) gets BackTile 0.
            write = value != 0 ? !backShown || !anchor || (anchor->backTile & kIndexMask) != value : backShown;
            break;
        case TmxField::MiddleTile: write = value != 0 && middle_[i].tileset < 0; break;
        case TmxField::FrontObject: write = value != 0 && !objectShown; break;
        case TmxField::ObjectLibrary:
            // Written when the cell has an object index or a library value, and the picture is
            // either not shown or came from a library numbered differently.
            write = (frontIndex != 0 || value != 0) &&
                    (!objectShown || canonicalLibraryNumber(tilesets_[size_t(objects_[i].tileset)].library) != value);
            break;
        default: break;
        }
        if (write) props.emplace_back(&field, value);
    }
    return props;
}

// The objects of the "cells" layer, numbered from 1 in this order.
int TmxWriter::cellObjectCount() const {
    // Computes each cell's properties again, in the same order as writeCellObjects, so the count
    // equals the last object id written.
    int count = 0;
    for (int y = 0; y < cells_.height(); ++y)
        for (int x = 0; x < cells_.width(); ++x) count += !cellProperties(x, y).empty();
    return count;
}

void TmxWriter::writeCellObjects(QXmlStreamWriter& xml) {
    const int w = cells_.width(), h = cells_.height();
    xml.writeStartElement("objectgroup");
    xml.writeAttribute("id", QString::number(kCellLayerId));
    xml.writeAttribute("name", kTmxCellLayerName);
    // Hidden so that Tiled draws only the tile layers; ApplyTmxCellObjects does not look at
    // visibility.
    xml.writeAttribute("visible", "0");
    int nextId = 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const CellProperties props = cellProperties(x, y);
            if (props.empty()) continue;
            xml.writeStartElement("object");
            xml.writeAttribute("id", QString::number(nextId++));
            // The name only helps a reader. The import finds the cell from x and y, the cell's
            // top-left corner in pixels: cell (3,2) sits at 144,64.
            xml.writeAttribute("name", QStringLiteral("%1,%2").arg(x).arg(y));
            xml.writeAttribute("x", QString::number(x * kTileWidth));
            xml.writeAttribute("y", QString::number(y * kTileHeight));
            xml.writeAttribute("width", QString::number(kTileWidth));
            xml.writeAttribute("height", QString::number(kTileHeight));
            xml.writeStartElement("properties");
            for (const auto& [field, value] : props) {
                xml.writeEmptyElement("property");
                xml.writeAttribute("name", QLatin1String(field->name.data(), qsizetype(field->name.size())));
                xml.writeAttribute("type", field->flag ? "bool" : "int");
                // Every flag is written as "true", whatever its collected value.
                xml.writeAttribute("value", field->flag ? QStringLiteral("true") : QString::number(value));
            }
            xml.writeEndElement();
            xml.writeEndElement();
        }
    xml.writeEndElement();
}

FileResult TmxWriter::writeMap() {
    QSaveFile file(QString::fromStdString(tmxPath_));
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failure(tmxPath_ + ": " + file.errorString().toStdString());
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("map");
    xml.writeAttribute("version", kTmxVersion);
    xml.writeAttribute("tiledversion", kTiledVersion);
    xml.writeAttribute("orientation", "orthogonal");
    xml.writeAttribute("renderorder", "right-down");
    xml.writeAttribute("width", QString::number(cells_.width()));
    xml.writeAttribute("height", QString::number(cells_.height()));
    xml.writeAttribute("tilewidth", QString::number(kTileWidth));
    xml.writeAttribute("tileheight", QString::number(kTileHeight));
    xml.writeAttribute("infinite", "0");
    xml.writeAttribute("backgroundcolor", "#ffffff");
    // The layers use ids 1..4, so the next free id is 5.
    xml.writeAttribute("nextlayerid", QString::number(kCellLayerId + 1));
    // Tiled gives the next object it adds this id, so it must follow the last one.
    xml.writeAttribute("nextobjectid", QString::number(cellObjectCount() + 1));
    // Tilesets are external files, referenced relative to the map through the folder beside it.
    for (const Tileset& t : tilesets_) {
        xml.writeEmptyElement("tileset");
        xml.writeAttribute("firstgid", QString::number(t.firstGid));
        xml.writeAttribute("source", QString::fromStdString(folderName_ + "/" + t.name + ".tsx"));
    }
    // Drawing order: background first, objects last.
    writeTileLayer(xml, 1, kTmxTileLayerNames[0], back_);
    writeTileLayer(xml, 2, kTmxTileLayerNames[1], middle_);
    writeTileLayer(xml, 3, kTmxTileLayerNames[2], objects_);
    writeCellObjects(xml);
    xml.writeEndElement();
    xml.writeEndDocument();
    // On an XML error commit is skipped, so QSaveFile discards the partial file and any earlier
    // map stays.
    if (xml.hasError() || !file.commit())
        return FileResult::failure(tmxPath_ + ": " + file.errorString().toStdString());
    return FileResult::success();
}

// The files writeTilesets() writes, relative to the tileset folder.
std::set<std::string> TmxWriter::plannedFiles() const {
    // These names must match what writeTilesets writes, or run would remove a freshly written file
    // as former, or leave one unrecorded.
    std::set<std::string> files;
    for (const Tileset& t : tilesets_) {
        files.insert(t.name + ".tsx");
        for (const auto& [id, size] : t.tiles) files.insert(t.name + "/" + std::to_string(id) + ".png");
    }
    return files;
}

// The tileset folder ends up holding what this export wrote and whatever
// else someone put there, but nothing an earlier export wrote that this one
// did not. The record names old and new files until the old ones are gone,
// so an export cut short leaves none unrecorded.
FileResult TmxWriter::run() {
    collect();
    const std::set<std::string> planned = plannedFiles();
    // Old and new names are recorded before any tileset file is written, so an export that stops
    // part way leaves every written file listed for the next run.
    std::set<std::string> recorded = ReadTmxExportRecord(folder_);
    recorded.insert(planned.begin(), planned.end());
    if (FileResult r = WriteTmxExportRecord(folder_, recorded); !r) return r;
    if (FileResult r = writeTilesets(); !r) return r;
    if (FileResult r = writeMap(); !r) return r;
    // Only with the new map in place are recorded files this export did not write removed; the
    // record then shrinks to this export's own files.
    RemoveFormerExportFiles(folder_, recorded, planned);
    return WriteTmxExportRecord(folder_, planned);
}

} // namespace

std::string TmxTilesetFolder(const std::string& tmxPath) {
    const std::filesystem::path p(tmxPath);
    return (p.parent_path() / (p.stem().string() + "-tilesets")).string();
}

FileResult ExportTmx(CellSource& cells, LibrarySet& libraries, const std::string& tmxPath) {
    // A map without cells is refused before the tileset folder or any file is touched.
    if (cells.width() <= 0 || cells.height() <= 0) return FileResult::failure(tmxPath + ": the map has no cells");
    TmxWriter writer(cells, libraries, tmxPath);
    return writer.run();
}

} // namespace mapedit
