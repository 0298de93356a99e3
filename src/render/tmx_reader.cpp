#include "render/tmx_reader.h"

#include "core/map/file_io.h"
#include "core/map/map_grid.h"
#include "render/tmx_layer_data.h"

#include "render/xml_pull_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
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

// The bytes of a string, as an input of the XML reader.
XmlPullReader::Source StringSource(const std::string& bytes) {
    return [&bytes, at = size_t(0)](char* data, size_t size) mutable -> long {
        const size_t n = std::min(size, bytes.size() - at);
        std::memcpy(data, bytes.data() + at, n);
        at += n;
        return long(n);
    };
}

std::string str(std::string_view s) { return std::string(s); }

std::string_view attributeOr(const XmlPullReader& xml, const char* name) {
    return xml.attribute(name).value_or(std::string_view{});
}

// A number as Qt reads one: spaces around it allowed, a leading + too.
template <typename T>
bool number(std::string_view text, T& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

int intAttribute(const XmlPullReader& xml, const char* name, int fallback = 0) {
    int v = 0;
    return number(attributeOr(xml, name), v) ? v : fallback;
}

double numberAttribute(const XmlPullReader& xml, const char* name) {
    double v = 0;
    return number(attributeOr(xml, name), v) ? v : 0.0;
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

    FileResult readMap(XmlPullReader& reader);

private:
    FileResult fail(const XmlPullReader& xml, const std::string& file) const;
    bool readMapElement();
    void readMapChildren(const std::string& group, int depth);
    void readTilesetElement();
    bool readTilesetFile(const std::string& source, const std::string& file, TmxTileset& tileset);
    bool readTilesetBody(XmlPullReader& xml, TmxTileset& tileset);
    void readTileLayer(const std::string& name, bool keep);
    void readData(TmxLayer& layer);
    void readXmlTiles(TmxLayer& layer);
    void readObjectGroup(const std::string& name, bool keep);
    TmxObject readObject();
    std::vector<TmxProperty> readProperties(XmlPullReader& xml);
    std::string layerName(const std::string& group) const;
    bool keepLayer(TmxLayer::Kind kind, const std::string& group, const std::string& name);
    void pushLayer(TmxLayer&& layer);
    bool hold(size_t bytes);

    const std::string& path_;
    const TmxFileLoader& load_;
    TmxDocument& doc_;
    XmlPullReader* xmlp_ = nullptr;
    XmlPullReader& xml() const { return *xmlp_; }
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

FileResult TmxReader::fail(const XmlPullReader& xml, const std::string& file) const {
    const std::string line = " (line " + std::to_string(xml.lineNumber()) + ")";
    if (xml.endedEarly()) return FileResult::failure(file + ": the file ends early" + line);
    return FileResult::failure(file + ": " + xml.errorString() + line);
}

FileResult TmxReader::readMap(XmlPullReader& reader) {
    // The reader reads the input piece by piece, so that the map's text is
    // never held whole.
    xmlp_ = &reader;
    if (!xml().readNextStartElement()) {
        if (xml().hasError()) return fail(xml(), path_);
        return FileResult::failure(path_ + ": the file holds no XML element");
    }
    if (xml().name() != "map")
        return FileResult::failure(path_ + ": not a TMX map (its first element is <" + str(xml().name()) + ">)");
    if (readMapElement()) readMapChildren({}, 0);
    if (!failure_.empty()) return FileResult::failure(failure_);
    if (!xml().hasError()) {
        // Whatever follows the map element must still be well-formed.
        while (!xml().atEnd()) xml().readNext();
    }
    if (xml().hasError()) return fail(xml(), path_);
    return FileResult::success();
}

bool TmxReader::readMapElement() {
    doc_.orientation = str(attributeOr(xml(), "orientation"));
    doc_.width = intAttribute(xml(), "width");
    doc_.height = intAttribute(xml(), "height");
    doc_.tileWidth = intAttribute(xml(), "tilewidth");
    doc_.tileHeight = intAttribute(xml(), "tileheight");
    doc_.infinite = intAttribute(xml(), "infinite") != 0;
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
    const std::string name = str(attributeOr(xml(), "name"));
    return group.empty() ? name : group + "/" + name;
}

void TmxReader::readMapChildren(const std::string& group, int depth) {
    // Groups nest by recursion here; a hostile file must not exhaust the stack.
    constexpr int kDeepestGroup = 64;
    if (depth > kDeepestGroup) {
        failure_ = path_ + ": layer groups are nested more than " + std::to_string(kDeepestGroup) + " deep";
        return;
    }
    while (failure_.empty() && xml().readNextStartElement()) {
        const std::string_view element = xml().name();
        if (element == "tileset" && group.empty()) {
            readTilesetElement();
        } else if (element == "layer") {
            const std::string name = layerName(group);
            readTileLayer(name, keepLayer(TmxLayer::Kind::Tiles, group, name));
        } else if (element == "objectgroup") {
            const std::string name = layerName(group);
            readObjectGroup(name, keepLayer(TmxLayer::Kind::Objects, group, name));
        } else if (element == "group") {
            // The layers of a group are none of ours: they carry its name in front.
            const std::string name = layerName(group);
            pushLayer({TmxLayer::Kind::Other, name, "group", 0, 0, false, {}, {}});
            readMapChildren(name, depth + 1);
        } else if (element == "imagelayer") {
            pushLayer({TmxLayer::Kind::Other, layerName(group), "imagelayer", 0, 0, false, {}, {}});
            xml().skipCurrentElement();
        } else {
            xml().skipCurrentElement();
        }
    }
}

void TmxReader::readTilesetElement() {
    TmxTileset tileset;
    // Read now: the element is read on before the tileset is filed.
    const int firstGid = intAttribute(xml(), "firstgid");
    tileset.firstGid = firstGid;
    const std::string source = str(attributeOr(xml(), "source"));
    if (source.empty()) {
        if (!readTilesetBody(xml(), tileset)) return;
        if (hold(sizeof(TmxTileset) + heldString(tileset.name) + heldString(tileset.library)))
            doc_.tilesets.push_back(std::move(tileset));
        return;
    }
    xml().skipCurrentElement();
    const std::string file = tilesetPath(path_, source);
    auto known = tsxFiles_.find(file);
    if (known == tsxFiles_.end()) {
        TmxTileset read;
        if (!readTilesetFile(source, file, read)) return;
        known = tsxFiles_.emplace(file, std::move(read)).first;
    }
    tileset = known->second;
    tileset.firstGid = firstGid;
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
    XmlPullReader tsx(StringSource(bytes));
    if (!tsx.readNextStartElement() || tsx.name() != "tileset") {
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

bool TmxReader::readTilesetBody(XmlPullReader& xml, TmxTileset& tileset) {
    tileset.name = str(attributeOr(xml, "name"));
    tileset.columns = intAttribute(xml, "columns");
    tileset.tileCount = intAttribute(xml, "tilecount");
    auto tiles = std::make_shared<std::map<int, std::string>>();
    while (failure_.empty() && xml.readNextStartElement()) {
        if (xml.name() == "image") {
            tileset.atlas = true;
            xml.skipCurrentElement();
        } else if (xml.name() == "properties") {
            for (const TmxProperty& p : readProperties(xml))
                if (p.name == "library") tileset.library = p.value;
        } else if (xml.name() == "tile") {
            int id = 0;
            const bool ok = number(attributeOr(xml, "id"), id);
            std::string image;
            while (xml.readNextStartElement()) {
                if (xml.name() == "image") image = str(attributeOr(xml, "source"));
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
    layer.width = intAttribute(xml(), "width");
    layer.height = intAttribute(xml(), "height");
    if (layer.width != doc_.width || layer.height != doc_.height) {
        failure_ = path_ + ": layer \"" + name + "\" is " + std::to_string(layer.width) + " x " +
                   std::to_string(layer.height) + " cells; the map is " + std::to_string(doc_.width) + " x " +
                   std::to_string(doc_.height);
        return;
    }
    if (!keep) {
        // Never decoded: the import skips the layer by its name alone.
        xml().skipCurrentElement();
        pushLayer(std::move(layer));
        return;
    }
    const size_t cells = size_t(layer.width) * size_t(layer.height);
    if (!hold(cells * sizeof(uint32_t))) return;
    bool data = false;
    while (failure_.empty() && xml().readNextStartElement()) {
        if (xml().name() == "data" && !data) {
            data = true;
            readData(layer);
        } else {
            xml().skipCurrentElement();
        }
    }
    // A layer without data is empty, as Tiled reads it.
    if (!data) layer.gids.assign(cells, 0);
    pushLayer(std::move(layer));
}

void TmxReader::readData(TmxLayer& layer) {
    const std::string encoding = str(attributeOr(xml(), "encoding"));
    const std::string compression = str(attributeOr(xml(), "compression"));
    if (encoding.empty()) {
        readXmlTiles(layer);
        return;
    }
    const std::string text = xml().readElementText();
    if (xml().hasError()) return;
    const size_t cells = size_t(layer.width) * size_t(layer.height);
    if (FileResult decoded = DecodeTmxLayerData(encoding, compression, std::string_view(text), cells, layer.gids); !decoded)
        failure_ = path_ + ": layer \"" + layer.name + "\": " + decoded.reason;
}

// The oldest form: one <tile gid=…/> element per cell.
void TmxReader::readXmlTiles(TmxLayer& layer) {
    const size_t cells = size_t(layer.width) * size_t(layer.height);
    layer.gids.clear();
    while (xml().readNextStartElement()) {
        if (xml().name() == "chunk") {
            failure_ = path_ + ": layer \"" + layer.name + "\" is cut in chunks, as only infinite maps are";
            return;
        }
        if (xml().name() == "tile") {
            if (layer.gids.size() == cells) {
                failure_ = path_ + ": layer \"" + layer.name + "\": the data holds more than " +
                           std::to_string(cells) + " tiles; the layer has " + std::to_string(cells) + " cells";
                return;
            }
            uint32_t gid = 0;
            layer.gids.push_back(number(attributeOr(xml(), "gid"), gid) ? gid : 0);
        }
        xml().skipCurrentElement();
    }
    if (!xml().hasError() && layer.gids.size() != cells)
        failure_ = path_ + ": layer \"" + layer.name + "\": the data holds " + std::to_string(layer.gids.size()) +
                   " tiles; the layer has " + std::to_string(cells) + " cells";
}

void TmxReader::readObjectGroup(const std::string& name, bool keep) {
    TmxLayer layer;
    layer.kind = TmxLayer::Kind::Objects;
    layer.element = "objectgroup";
    layer.name = name;
    layer.kept = keep;
    // Room for an object per cell, taken once: growing the list would copy
    // it again and again, and pages it never fills are never touched.
    if (keep) layer.objects.reserve(size_t(std::max(doc_.width, 0)) * size_t(std::max(doc_.height, 0)));
    while (failure_.empty() && xml().readNextStartElement()) {
        if (keep && xml().name() == "object") {
            TmxObject o = readObject(); // its properties are counted as they are read
            if (hold(sizeof(TmxObject) + o.name.size())) layer.objects.push_back(std::move(o));
        } else {
            xml().skipCurrentElement();
        }
    }
    pushLayer(std::move(layer));
}

TmxObject TmxReader::readObject() {
    TmxObject o;
    o.id = intAttribute(xml(), "id");
    o.name = str(attributeOr(xml(), "name"));
    o.x = numberAttribute(xml(), "x");
    o.y = numberAttribute(xml(), "y");
    o.width = numberAttribute(xml(), "width");
    o.height = numberAttribute(xml(), "height");
    if (!number(attributeOr(xml(), "gid"), o.gid)) o.gid = 0;
    o.special = xml().attribute("template").has_value();
    while (failure_.empty() && xml().readNextStartElement()) {
        if (xml().name() == "properties") {
            o.properties = readProperties(xml());
        } else {
            o.special = true; // a shape or a text
            xml().skipCurrentElement();
        }
    }
    return o;
}

std::vector<TmxProperty> TmxReader::readProperties(XmlPullReader& xml) {
    std::vector<TmxProperty> properties;
    while (failure_.empty() && xml.readNextStartElement()) {
        if (xml.name() != "property") {
            xml.skipCurrentElement();
            continue;
        }
        TmxProperty p{str(attributeOr(xml, "name")), str(attributeOr(xml, "type")), str(attributeOr(xml, "value"))};
        const bool hasValue = xml.attribute("value").has_value();
        // A multi-line string keeps its value as the element's text; a class
        // value has properties of its own, which are not ours.
        std::string text;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == XmlPullReader::Token::EndElement) break;
            if (token == XmlPullReader::Token::Characters) text += xml.text();
            if (token == XmlPullReader::Token::StartElement) xml.skipCurrentElement();
        }
        if (!hasValue) p.value = std::move(text);
        if (hold(sizeof(TmxProperty) + p.name.size() + p.type.size() + p.value.size()))
            properties.push_back(std::move(p));
    }
    return properties;
}

} // namespace

FileResult ReadTmxBytes(const std::string& bytes, const std::string& path, const TmxFileLoader& load,
                        TmxDocument& doc) {
    doc = TmxDocument{};
    XmlPullReader xml(StringSource(bytes));
    TmxReader reader(path, load, doc);
    return reader.readMap(xml);
}

FileResult ReadTmxFile(const std::string& path, TmxDocument& doc) {
    doc = TmxDocument{};
    UniqueFd fd;
    if (FileResult opened = OpenForReading(path, fd); !opened) return opened;
    int readErrno = 0;
    XmlPullReader xml([&fd, &readErrno](char* data, size_t size) -> long {
        size_t got = 0;
        if (ReadUpTo(fd.get(), data, size, got)) return long(got);
        readErrno = errno;
        return -1;
    });
    const TmxFileLoader load = [](const std::string& tsx, std::string& out) { return ReadWholeFile(tsx, out); };
    TmxReader reader(path, load, doc);
    FileResult read = reader.readMap(xml);
    // A read error of the disk is no broken XML.
    if (!read && xml.readFailed()) {
        errno = readErrno;
        return FileResult::failure(SystemReason("Cannot read", path));
    }
    return read;
}

} // namespace mapedit
