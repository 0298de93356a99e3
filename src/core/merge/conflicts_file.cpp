/*
 * Reads and writes, as JSON, the conflicts file that sits beside a merged map. ConflictsJson
 * writes the header members first and then one conflict, cut cell or near warning per line, and
 * StoreConflictsFile removes the file instead when nothing is listed. Parsing runs with exceptions
 * off into a fresh ConflictsFile, so a refused file leaves the caller's copy untouched. A list is
 * tied to its merged file by an xxh3 fingerprint of the file's bytes, or for version 1 files by
 * the size in the map's header. SettleOldConflictsFile uses that test to keep or remove a leftover
 * list.
 */
#include "core/merge/conflicts_file.h"

#include "core/map/file_io.h"
#include "core/map/map_grid.h"
#include "core/merge/layer_fields.h"

#include <nlohmann/json.hpp>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace mapedit {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kVersion = 2;
// Indexed like ConflictsFile::sizes (base, ours, theirs). These are the member names of the
// "sizes" object, both when it is written and when it is read.
constexpr const char* kSideKeys[3] = {"base", "ours", "theirs"};

// Each side's object holds only the fields FieldsOf gives for the layer. "side" is written only
// for cut and near entries, since a plain conflict belongs to neither side.
Json entryJson(const MergeConflict& c) {
    const std::vector<LayerField>& fields = FieldsOf(c.layer);
    Json e = Json::object();
    e["kind"] = ConflictKindName(c.kind);
    if (c.kind != ConflictKind::Conflict) e["side"] = MergeSideName(c.side);
    e["x"] = c.x;
    e["y"] = c.y;
    e["layer"] = LayerName(c.layer);
    e["base"] = FieldsJson(c.base, fields);
    e["ours"] = FieldsJson(c.ours, fields);
    e["theirs"] = FieldsJson(c.theirs, fields);
    return e;
}

Json sizeJson(const CellsSize& s) { return Json::array({s.width, s.height}); }

// A missing member, a negative number, a float or a string all fail is_number_unsigned. With a
// limit of 40, 39 is kept and 40 is refused.
std::optional<int> intMember(const Json& v, const char* name, int limit) {
    const auto it = v.find(name);
    if (it == v.end() || !it->is_number_unsigned() || it->get<uint64_t>() >= uint64_t(limit)) return std::nullopt;
    return int(it->get<uint64_t>());
}

std::string textMember(const Json& v, const char* name) {
    const auto it = v.find(name);
    return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Unlike a coordinate, a size may equal kGridSize, since it counts cells rather than naming one.
bool readSize(const Json& v, CellsSize& size) {
    if (!v.is_array() || v.size() != 2) return false;
    for (const Json& n : v)
        if (!n.is_number_unsigned() || n.get<uint64_t>() > uint64_t(kGridSize)) return false;
    size = {int(v[0].get<uint64_t>()), int(v[1].get<uint64_t>())};
    return true;
}

// The cell is reset first, so fields the entry leaves out keep MapCell's defaults. A missing side
// object refuses the entry.
bool readSideFields(const Json& e, const char* key, RegionLayer layer, MapCell& cell) {
    cell = MapCell{};
    const auto it = e.find(key);
    return it != e.end() && FieldsFromJson(*it, FieldsOf(layer), cell);
}

bool readEntry(const Json& e, MergeConflict& c) {
    if (!e.is_object()) return false;
    const std::string kind = textMember(e, "kind");
    if (kind == "conflict") c.kind = ConflictKind::Conflict;
    else if (kind == "near") c.kind = ConflictKind::Near;
    else if (kind == "cut") c.kind = ConflictKind::Cut;
    else return false;
    const std::optional<int> x = intMember(e, "x", kGridSize), y = intMember(e, "y", kGridSize);
    const std::optional<RegionLayer> layer = LayerFromName(textMember(e, "layer"));
    if (!x || !y || !layer) return false;
    c.x = *x, c.y = *y, c.layer = *layer;
    // Only "theirs" gives Theirs; any other or missing side reads as Ours.
    c.side = textMember(e, "side") == "theirs" ? MergeSide::Theirs : MergeSide::Ours;
    return readSideFields(e, "base", c.layer, c.base) && readSideFields(e, "ours", c.layer, c.ours) &&
           readSideFields(e, "theirs", c.layer, c.theirs);
}

// Names and the merged size are optional and read as "" or 0 when missing or malformed. One
// malformed entry refuses the whole file and is counted from 1, so the third entry reports "entry
// 3".
FileResult parseRoot(const Json& root, ConflictsFile& read) {
    if (!root.is_object()) return FileResult::failure("not a conflicts file");
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_unsigned() ||
        (version->get<uint64_t>() != 1 && version->get<uint64_t>() != uint64_t(kVersion)))
        return FileResult::failure("not a conflicts file of version 1 or 2");
    const auto list = root.find("conflicts");
    if (list == root.end() || !list->is_array()) return FileResult::failure("no list of conflicts");
    read.map = textMember(root, "map");
    read.fingerprint = textMember(root, "fingerprint");
    read.base = textMember(root, "base");
    read.ours = textMember(root, "ours");
    read.theirs = textMember(root, "theirs");
    CellsSize size;
    if (const auto it = root.find("size"); it != root.end() && readSize(*it, size)) {
        read.width = size.width;
        read.height = size.height;
    }
    // Each side defaults to the merged size, which is all a version 1 file gives. A "sizes" object
    // then overrides only the sides it names, and a named side that is malformed refuses the file.
    for (int i = 0; i < 3; ++i) read.sizes[i] = {read.width, read.height};
    if (const auto sizes = root.find("sizes"); sizes != root.end() && sizes->is_object())
        for (int i = 0; i < 3; ++i)
            if (const auto it = sizes->find(kSideKeys[i]); it != sizes->end() && !readSize(*it, read.sizes[i]))
                return FileResult::failure(std::string("the ") + kSideKeys[i] + " size is no size");
    for (size_t i = 0; i < list->size(); ++i) {
        MergeConflict c;
        if (!readEntry((*list)[i], c)) return FileResult::failure("entry " + std::to_string(i + 1) + " is not a conflict");
        (c.kind == ConflictKind::Near ? read.near : read.conflicts).push_back(c);
    }
    return FileResult::success();
}

// The merged size a map file's header gives; a segment is always 40 x 40.
bool headerSize(const std::string& path, CellsSize& size) {
    std::string bytes;
    // The first four bytes are two little-endian 16-bit numbers, width then height, so bytes 40,
    // 0, 40, 0 give 40 x 40. A file shorter than four bytes yields no size.
    if (!ReadWholeFile(path, bytes) || bytes.size() < 4) return false;
    const auto byte = [&](size_t i) { return int(uint8_t(bytes[i])); };
    size = {byte(0) | byte(1) << 8, byte(2) | byte(3) << 8};
    return true;
}

} // namespace

ConflictsFile ConflictsFileFor(const MergeOutcome& outcome, const std::string& map, const std::string inputs[3]) {
    ConflictsFile file;
    file.map = map;
    file.base = inputs[0];
    file.ours = inputs[1];
    file.theirs = inputs[2];
    file.width = outcome.merged.width;
    file.height = outcome.merged.height;
    for (int i = 0; i < 3; ++i) file.sizes[i] = outcome.sizes[i];
    file.conflicts = outcome.conflicts;
    file.near = outcome.near;
    return file;
}

FileResult WriteMergeResult(const std::string& out, const std::string& conflictsPath, const MergeOutcome& outcome,
                            const std::string& map, const std::string inputs[3]) {
    if (FileResult written = WriteFileCells(out, outcome.merged); !written) return written;
    ConflictsFile file = ConflictsFileFor(outcome, map, inputs);
    // The fingerprint is taken after WriteFileCells, so it is of the bytes now at `out`. An empty
    // list gets none, because StoreConflictsFile removes it.
    if (!file.empty()) file.fingerprint = FileFingerprint(out);
    return StoreConflictsFile(conflictsPath, file);
}

std::string ConflictsPathFor(const std::string& mergedFile) { return mergedFile + ".conflicts.json"; }

std::string FingerprintOf(const std::string& bytes) {
    // "xxh3:" plus 16 hex digits is 21 characters; with the terminator they fit in 24.
    char text[24];
    std::snprintf(text, sizeof text, "xxh3:%016llx",
                  static_cast<unsigned long long>(XXH3_64bits(bytes.data(), bytes.size())));
    return text;
}

std::string FileFingerprint(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return {};
    return FingerprintOf(bytes);
}

std::string ConflictsJson(const ConflictsFile& file) {
    Json root = Json::object();
    root["version"] = kVersion;
    root["map"] = file.map;
    root["fingerprint"] = file.fingerprint;
    root["base"] = file.base;
    root["ours"] = file.ours;
    root["theirs"] = file.theirs;
    root["size"] = sizeJson({file.width, file.height});
    root["sizes"] = Json::object();
    for (int i = 0; i < 3; ++i) root["sizes"][kSideKeys[i]] = sizeJson(file.sizes[i]);
    // One entry a line, so that the file reads (and diffs) well.
    std::string out = root.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The root always has members, so the text appended next starts with a comma. Plain conflicts
    // and cut cells are written before near warnings.
    out.pop_back(); // the closing brace
    out += ",\"conflicts\":[";
    bool first = true;
    for (const auto* list : {&file.conflicts, &file.near})
        for (const MergeConflict& c : *list) {
            out += first ? "\n" : ",\n";
            first = false;
            out += entryJson(c).dump(-1, ' ', false, Json::error_handler_t::replace);
        }
    return out + "]}\n";
}

FileResult StoreConflictsFile(const std::string& path, const ConflictsFile& file) {
    if (file.empty()) {
        // ENOENT counts as success, because a list that is already gone is what an empty file asks
        // for. Any other removal error is reported.
        if (std::remove(path.c_str()) == 0 || errno == ENOENT) return FileResult::success();
        return FileResult::failure(SystemReason("Cannot remove", path));
    }
    const std::string text = ConflictsJson(file);
    return ReplaceFile(path, text.data(), text.size());
}

FileResult ParseConflicts(const std::string& text, ConflictsFile& file) {
    // The third argument, false, turns exceptions off, so bad JSON returns a discarded value
    // instead of throwing.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return FileResult::failure("not JSON");
    ConflictsFile read;
    // The parsed file is moved into `file` only on success.
    if (FileResult parsed = parseRoot(root, read); !parsed) return parsed;
    file = std::move(read);
    return FileResult::success();
}

FileResult ReadConflictsFile(const std::string& path, ConflictsFile& file) {
    std::string text;
    if (FileResult read = ReadWholeFile(path, text); !read) return read;
    FileResult parsed = ParseConflicts(text, file);
    if (!parsed) return FileResult::failure(path + ": " + parsed.reason);
    return parsed;
}

bool ConflictsMatchFile(const ConflictsFile& file, const std::string& mergedPath) {
    // The merged file must hash to the stored fingerprint. An unreadable file hashes to "", which
    // never matches a non-empty fingerprint.
    if (!file.fingerprint.empty()) return FileFingerprint(mergedPath) == file.fingerprint;
    CellsSize size;
    return headerSize(mergedPath, size) && size == CellsSize{file.width, file.height};
}

std::string SettleOldConflictsFile(const std::string& mergedPath) {
    const std::string path = ConflictsPathFor(mergedPath);
    std::error_code ec;
    // symlink_status looks at the entry itself rather than a link's target.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return {};
    ConflictsFile old;
    // A list that cannot be read, or that belongs to other bytes, is removed.
    if (ReadConflictsFile(path, old) && ConflictsMatchFile(old, mergedPath))
        return "kept " + path + ": it still belongs to " + mergedPath;
    if (std::remove(path.c_str()) != 0) return SystemReason("Cannot remove the old", path);
    return "removed the old " + path + ": it belonged to an earlier merge";
}

} // namespace mapedit
