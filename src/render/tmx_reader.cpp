#include "render/tmx_reader.h"

#include "core/map/file_io.h"
#include "core/map/map_grid.h"
#include "render/tmx_layer_data.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace mapedit {
namespace {

// What the reader may hold of a map of W x H cells: per cell, what a map of
// ours can give it (a tile in each of the three tile layers, one cell object
// with a property for every field and some more, the pictures of three
// tiles in the tilesets), and a fixed allowance for what others add (their
// tilesets, the names of their layers). A file that would make the reader
// hold more is refused before it is held, so a small hostile file cannot
// claim a large amount of memory.
constexpr size_t kHeldString = sizeof(std::string) + 16;
constexpr size_t kHeldTile = 64 + sizeof(int) + kHeldString; // a map node with its picture's path
constexpr size_t kHeldProperty = sizeof(TmxProperty) + 3 * 16;
constexpr size_t kHeldPerCell = 3 * sizeof(uint32_t) + sizeof(TmxObject) + 16 + 16 * kHeldProperty + 3 * kHeldTile;
constexpr size_t kHeldAllowance = size_t(4) << 20;

size_t heldLimit(int width, int height) {
    return kHeldAllowance + size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * kHeldPerCell;
}

size_t heldString(const std::string& s) { return sizeof(std::string) + s.size(); }

// Names and values are nearly always ASCII and short: those go straight
// into the string, without a QString in between.
std::string str(QStringView s) {
    std::string out;
    out.reserve(size_t(s.size()));
    for (const QChar c : s) {
        if (c.unicode() >= 0x80) return s.toString().toStdString();
        out.push_back(char(c.unicode()));
    }
    return out;
}

int intAttribute(const QXmlStreamAttributes& a, const char* name, int fallback = 0) {
    bool ok = false;
    const int v = a.value(QLatin1String(name)).toInt(&ok);
    return ok ? v : fallback;
}

double numberAttribute(const QXmlStreamAttributes& a, const char* name) {
    bool ok = false;
    const double v = a.value(QLatin1String(name)).toDouble(&ok);
    return ok ? v : 0.0;
}

std::string tilesetPath(const std::string& mapPath, const std::string& source) {
    const std::filesystem::path p(source);
    if (p.is_absolute()) return source;
    return (std::filesystem::path(mapPath).parent_path() / p).lexically_normal().string();
}

class TmxReader {
public:
    TmxReader(const std::string& path, const TmxFileLoader& load, TmxDocument& doc)
        : path_(path), load_(load), doc_(doc) {}

    FileResult readMap(QIODevice& device);

private:
    FileResult fail(QXmlStreamReader& xml, const std::string& file) const;
    bool readMapElement();
    void readMapChildren(const std::string& group, int depth);
    void readTilesetElement();
    bool readTilesetFile(const std::string& source, const std::string& file, TmxTileset& tileset);
    bool readTilesetBody(QXmlStreamReader& xml, TmxTileset& tileset);
    void readTileLayer(const std::string& name, bool keep);
    void readData(TmxLayer& layer);
    void readXmlTiles(TmxLayer& layer);
    void readObjectGroup(const std::string& name, bool keep);
    TmxObject readObject();
    std::vector<TmxProperty> readProperties(QXmlStreamReader& xml);
    std::string layerName(const std::string& group) const;
    bool keepLayer(TmxLayer::Kind kind, const std::string& group, const std::string& name);
    void pushLayer(TmxLayer&& layer);
    bool hold(size_t bytes);

    const std::string& path_;
    const TmxFileLoader& load_;
    TmxDocument& doc_;
    QXmlStreamReader xml_;
    std::string failure_; // a failure outside the map's own XML (a tileset file), or too much to hold
    size_t held_ = 0;     // what the document holds so far, about
    size_t limit_ = 0;    // heldLimit of the map's size
    std::set<std::string> keptNames_; // our layers whose content is kept
    // The tiles of each .tsx file read, so that a file named again is not
    // read and held again.
    std::map<std::string, TmxTileset> tsxFiles_;
};

// Counts `bytes` more as held; false (and the map refused) past the limit.
bool TmxReader::hold(size_t bytes) {
    held_ += bytes;
    if (held_ <= limit_) return true;
    if (failure_.empty())
        failure_ = path_ + ": the map holds more than a map of " + std::to_string(doc_.width) + " x " +
                   std::to_string(doc_.height) + " cells can use (over " + std::to_string(limit_ >> 20) +
                   " MiB); refused";
    return false;
}

// The content of a layer is kept only for our layers, once each: the tile
// layers and the cell object layer at the top level, by name. Any other
// layer is skipped by the import, so holding its cells would only cost
// memory.
bool TmxReader::keepLayer(TmxLayer::Kind kind, const std::string& group, const std::string& name) {
    if (!group.empty()) return false;
    bool ours = false;
    if (kind == TmxLayer::Kind::Tiles)
        for (const char* n : kTmxTileLayerNames) ours = ours || name == n;
    if (kind == TmxLayer::Kind::Objects) ours = name == kTmxCellLayerName;
    return ours && keptNames_.insert(name).second;
}

void TmxReader::pushLayer(TmxLayer&& layer) {
    if (hold(sizeof(TmxLayer) + heldString(layer.name))) doc_.layers.push_back(std::move(layer));
}

FileResult TmxReader::fail(QXmlStreamReader& xml, const std::string& file) const {
    const std::string line = " (line " + std::to_string(xml.lineNumber()) + ")";
    if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return FileResult::failure(file + ": the file ends early" + line);
    return FileResult::failure(file + ": " + xml.errorString().toStdString() + line);
}

FileResult TmxReader::readMap(QIODevice& device) {
    // Read from the device piece by piece, so that the map's text is never
    // held whole; TMX maps use no XML namespaces.
    xml_.setDevice(&device);
    xml_.setNamespaceProcessing(false);
    if (!xml_.readNextStartElement()) {
        if (xml_.hasError()) return fail(xml_, path_);
        return FileResult::failure(path_ + ": the file holds no XML element");
    }
    if (xml_.name() != QLatin1String("map"))
        return FileResult::failure(path_ + ": not a TMX map (its first element is <" + str(xml_.name()) + ">)");
    if (readMapElement()) readMapChildren({}, 0);
    if (!failure_.empty()) return FileResult::failure(failure_);
    if (!xml_.hasError()) {
        // Whatever follows the map element must still be well-formed.
        while (!xml_.atEnd()) xml_.readNext();
    }
    if (xml_.hasError()) return fail(xml_, path_);
    return FileResult::success();
}

bool TmxReader::readMapElement() {
    const QXmlStreamAttributes a = xml_.attributes();
    doc_.orientation = str(a.value(QLatin1String("orientation")));
    doc_.width = intAttribute(a, "width");
    doc_.height = intAttribute(a, "height");
    doc_.tileWidth = intAttribute(a, "tilewidth");
    doc_.tileHeight = intAttribute(a, "tileheight");
    doc_.infinite = intAttribute(a, "infinite") != 0;
    limit_ = heldLimit(doc_.width, doc_.height);
    const std::string size = std::to_string(doc_.width) + " x " + std::to_string(doc_.height);
    if (doc_.orientation != "orthogonal")
        failure_ = path_ + ": the map is " + (doc_.orientation.empty() ? "of no orientation" : doc_.orientation) +
                   "; only orthogonal maps can be imported";
    else if (doc_.infinite)
        failure_ = path_ + ": the map is infinite; only maps of a fixed size can be imported";
    else if (doc_.width < 1 || doc_.height < 1 || doc_.width > kMapLimit || doc_.height > kMapLimit)
        failure_ = path_ + ": the map is " + size + " cells; from 1 x 1 to " + std::to_string(kMapLimit) + " x " +
                   std::to_string(kMapLimit) + " can be imported";
    return failure_.empty();
}

std::string TmxReader::layerName(const std::string& group) const {
    const std::string name = str(xml_.attributes().value(QLatin1String("name")));
    return group.empty() ? name : group + "/" + name;
}

void TmxReader::readMapChildren(const std::string& group, int depth) {
    // Groups nest by recursion here; a hostile file must not exhaust the stack.
    constexpr int kDeepestGroup = 64;
    if (depth > kDeepestGroup) {
        failure_ = path_ + ": layer groups are nested more than " + std::to_string(kDeepestGroup) + " deep";
        return;
    }
    while (failure_.empty() && xml_.readNextStartElement()) {
        const QStringView element = xml_.name();
        if (element == QLatin1String("tileset") && group.empty()) {
            readTilesetElement();
        } else if (element == QLatin1String("layer")) {
            const std::string name = layerName(group);
            readTileLayer(name, keepLayer(TmxLayer::Kind::Tiles, group, name));
        } else if (element == QLatin1String("objectgroup")) {
            const std::string name = layerName(group);
            readObjectGroup(name, keepLayer(TmxLayer::Kind::Objects, group, name));
        } else if (element == QLatin1String("group")) {
            // The layers of a group are none of ours: they carry its name in front.
            const std::string name = layerName(group);
            pushLayer({TmxLayer::Kind::Other, name, "group", 0, 0, false, {}, {}});
            readMapChildren(name, depth + 1);
        } else if (element == QLatin1String("imagelayer")) {
            pushLayer({TmxLayer::Kind::Other, layerName(group), "imagelayer", 0, 0, false, {}, {}});
            xml_.skipCurrentElement();
        } else {
            xml_.skipCurrentElement();
        }
    }
}

void TmxReader::readTilesetElement() {
    TmxTileset tileset;
    const QXmlStreamAttributes a = xml_.attributes();
    tileset.firstGid = intAttribute(a, "firstgid");
    const std::string source = str(a.value(QLatin1String("source")));
    if (source.empty()) {
        if (!readTilesetBody(xml_, tileset)) return;
        if (hold(sizeof(TmxTileset) + heldString(tileset.name) + heldString(tileset.library)))
            doc_.tilesets.push_back(std::move(tileset));
        return;
    }
    xml_.skipCurrentElement();
    const std::string file = tilesetPath(path_, source);
    auto known = tsxFiles_.find(file);
    if (known == tsxFiles_.end()) {
        TmxTileset read;
        if (!readTilesetFile(source, file, read)) return;
        known = tsxFiles_.emplace(file, std::move(read)).first;
    }
    tileset = known->second;
    tileset.firstGid = intAttribute(a, "firstgid");
    if (hold(sizeof(TmxTileset) + heldString(tileset.name) + heldString(tileset.library) + heldString(file)))
        doc_.tilesets.push_back(std::move(tileset));
}

// A tileset in its own .tsx file, read once.
bool TmxReader::readTilesetFile(const std::string& source, const std::string& file, TmxTileset& tileset) {
    tileset.file = file;
    std::string bytes;
    if (FileResult loaded = load_(file, bytes); !loaded) {
        failure_ = path_ + ": tileset " + source + ": " + loaded.reason;
        return false;
    }
    QXmlStreamReader tsx(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
    tsx.setNamespaceProcessing(false);
    if (!tsx.readNextStartElement() || tsx.name() != QLatin1String("tileset")) {
        failure_ = tsx.hasError() ? fail(tsx, file).reason : file + ": not a TSX tileset";
        return false;
    }
    if (!readTilesetBody(tsx, tileset)) return false;
    while (!tsx.atEnd()) tsx.readNext();
    if (tsx.hasError()) {
        failure_ = fail(tsx, file).reason;
        return false;
    }
    return true;
}

bool TmxReader::readTilesetBody(QXmlStreamReader& xml, TmxTileset& tileset) {
    const QXmlStreamAttributes a = xml.attributes();
    tileset.name = str(a.value(QLatin1String("name")));
    tileset.columns = intAttribute(a, "columns");
    tileset.tileCount = intAttribute(a, "tilecount");
    auto tiles = std::make_shared<std::map<int, std::string>>();
    while (failure_.empty() && xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("image")) {
            tileset.atlas = true;
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("properties")) {
            for (const TmxProperty& p : readProperties(xml))
                if (p.name == "library") tileset.library = p.value;
        } else if (xml.name() == QLatin1String("tile")) {
            bool ok = false;
            const int id = xml.attributes().value(QLatin1String("id")).toInt(&ok);
            std::string image;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("image")) image = str(xml.attributes().value(QLatin1String("source")));
                xml.skipCurrentElement();
            }
            if (ok && id >= 0 && hold(kHeldTile + image.size())) (*tiles)[id] = image;
        } else {
            xml.skipCurrentElement();
        }
    }
    tileset.tiles = std::move(tiles);
    return failure_.empty() && !xml.hasError();
}

void TmxReader::readTileLayer(const std::string& name, bool keep) {
    TmxLayer layer;
    layer.kind = TmxLayer::Kind::Tiles;
    layer.element = "layer";
    layer.name = name;
    layer.kept = keep;
    const QXmlStreamAttributes a = xml_.attributes();
    layer.width = intAttribute(a, "width");
    layer.height = intAttribute(a, "height");
    if (layer.width != doc_.width || layer.height != doc_.height) {
        failure_ = path_ + ": layer \"" + name + "\" is " + std::to_string(layer.width) + " x " +
                   std::to_string(layer.height) + " cells; the map is " + std::to_string(doc_.width) + " x " +
                   std::to_string(doc_.height);
        return;
    }
    if (!keep) {
        // Never decoded: the import skips the layer by its name alone.
        xml_.skipCurrentElement();
        pushLayer(std::move(layer));
        return;
    }
    const size_t cells = size_t(layer.width) * size_t(layer.height);
    if (!hold(cells * sizeof(uint32_t))) return;
    bool data = false;
    while (failure_.empty() && xml_.readNextStartElement()) {
        if (xml_.name() == QLatin1String("data") && !data) {
            data = true;
            readData(layer);
        } else {
            xml_.skipCurrentElement();
        }
    }
    // A layer without data is empty, as Tiled reads it.
    if (!data) layer.gids.assign(cells, 0);
    pushLayer(std::move(layer));
}

void TmxReader::readData(TmxLayer& layer) {
    const QXmlStreamAttributes a = xml_.attributes();
    const std::string encoding = str(a.value(QLatin1String("encoding")));
    const std::string compression = str(a.value(QLatin1String("compression")));
    if (encoding.empty()) {
        readXmlTiles(layer);
        return;
    }
    const QString text = xml_.readElementText(QXmlStreamReader::SkipChildElements);
    if (xml_.hasError()) return;
    const size_t cells = size_t(layer.width) * size_t(layer.height);
    if (FileResult decoded = DecodeTmxLayerData(encoding, compression, text, cells, layer.gids); !decoded)
        failure_ = path_ + ": layer \"" + layer.name + "\": " + decoded.reason;
}

// The oldest form: one <tile gid=…/> element per cell.
void TmxReader::readXmlTiles(TmxLayer& layer) {
    const size_t cells = size_t(layer.width) * size_t(layer.height);
    layer.gids.clear();
    while (xml_.readNextStartElement()) {
        if (xml_.name() == QLatin1String("chunk")) {
            failure_ = path_ + ": layer \"" + layer.name + "\" is cut in chunks, as only infinite maps are";
            return;
        }
        if (xml_.name() == QLatin1String("tile")) {
            if (layer.gids.size() == cells) {
                failure_ = path_ + ": layer \"" + layer.name + "\": the data holds more than " +
                           std::to_string(cells) + " tiles; the layer has " + std::to_string(cells) + " cells";
                return;
            }
            bool ok = false;
            const uint32_t gid = xml_.attributes().value(QLatin1String("gid")).toUInt(&ok);
            layer.gids.push_back(ok ? gid : 0);
        }
        xml_.skipCurrentElement();
    }
    if (!xml_.hasError() && layer.gids.size() != cells)
        failure_ = path_ + ": layer \"" + layer.name + "\": the data holds " + std::to_string(layer.gids.size()) +
                   " tiles; the layer has " + std::to_string(cells) + " cells";
}

void TmxReader::readObjectGroup(const std::string& name, bool keep) {
    TmxLayer layer;
    layer.kind = TmxLayer::Kind::Objects;
    layer.element = "objectgroup";
    layer.name = name;
    layer.kept = keep;
    while (failure_.empty() && xml_.readNextStartElement()) {
        if (keep && xml_.name() == QLatin1String("object")) {
            TmxObject o = readObject(); // its properties are counted as they are read
            if (hold(sizeof(TmxObject) + o.name.size())) layer.objects.push_back(std::move(o));
        } else {
            xml_.skipCurrentElement();
        }
    }
    pushLayer(std::move(layer));
}

TmxObject TmxReader::readObject() {
    TmxObject o;
    const QXmlStreamAttributes a = xml_.attributes();
    o.id = intAttribute(a, "id");
    o.name = str(a.value(QLatin1String("name")));
    o.x = numberAttribute(a, "x");
    o.y = numberAttribute(a, "y");
    o.width = numberAttribute(a, "width");
    o.height = numberAttribute(a, "height");
    o.gid = a.value(QLatin1String("gid")).toUInt();
    o.special = a.hasAttribute(QLatin1String("template"));
    while (failure_.empty() && xml_.readNextStartElement()) {
        if (xml_.name() == QLatin1String("properties")) {
            o.properties = readProperties(xml_);
        } else {
            o.special = true; // a shape or a text
            xml_.skipCurrentElement();
        }
    }
    return o;
}

std::vector<TmxProperty> TmxReader::readProperties(QXmlStreamReader& xml) {
    std::vector<TmxProperty> properties;
    while (failure_.empty() && xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("property")) {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        TmxProperty p{str(a.value(QLatin1String("name"))), str(a.value(QLatin1String("type"))),
                      str(a.value(QLatin1String("value")))};
        const bool hasValue = a.hasAttribute(QLatin1String("value"));
        // A multi-line string keeps its value as the element's text; a class
        // value has properties of its own, which are not ours.
        QString text;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) break;
            if (token == QXmlStreamReader::Characters) text += xml.text();
            if (token == QXmlStreamReader::StartElement) xml.skipCurrentElement();
        }
        if (!hasValue) p.value = text.toStdString();
        if (hold(sizeof(TmxProperty) + p.name.size() + p.type.size() + p.value.size()))
            properties.push_back(std::move(p));
    }
    return properties;
}

} // namespace

FileResult ReadTmxBytes(const std::string& bytes, const std::string& path, const TmxFileLoader& load,
                        TmxDocument& doc) {
    doc = TmxDocument{};
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TmxReader reader(path, load, doc);
    return reader.readMap(buffer);
}

FileResult ReadTmxFile(const std::string& path, TmxDocument& doc) {
    doc = TmxDocument{};
    UniqueFd fd;
    if (FileResult opened = OpenForReading(path, fd); !opened) return opened;
    QFile file;
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return FileResult::failure(path + ": " + file.errorString().toStdString());
    const TmxFileLoader load = [](const std::string& tsx, std::string& out) { return ReadWholeFile(tsx, out); };
    TmxReader reader(path, load, doc);
    FileResult read = reader.readMap(file);
    // A read error of the disk is no broken XML.
    if (!read && file.error() != QFileDevice::NoError)
        return FileResult::failure(SystemReason("Cannot read", path));
    return read;
}

} // namespace mapedit
