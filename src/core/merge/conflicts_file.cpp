#include "core/merge/conflicts_file.h"

#include "core/map/file_io.h"
#include "core/map/map_grid.h"
#include "core/merge/json_value.h"
#include "core/merge/layer_fields.h"

namespace mapedit {
namespace {

std::string entryJson(const MergeConflict& c) {
    const std::vector<LayerField>& fields = FieldsOf(c.layer);
    std::string out = std::string("{\"kind\":\"") + (c.kind == ConflictKind::Near ? "near" : "conflict") + "\"";
    if (c.kind == ConflictKind::Near) out += std::string(",\"side\":\"") + MergeSideName(c.side) + "\"";
    out += ",\"x\":" + std::to_string(c.x) + ",\"y\":" + std::to_string(c.y) + ",\"layer\":\"" + LayerName(c.layer) + "\"";
    out += ",\"base\":" + FieldsJson(c.base, fields) + ",\"ours\":" + FieldsJson(c.ours, fields) +
           ",\"theirs\":" + FieldsJson(c.theirs, fields) + "}";
    return out;
}

// The layer's fields of one side; fields not given stay 0.
bool readFields(const JsonValue* side, RegionLayer layer, MapCell& cell) {
    cell = MapCell{};
    if (!side || !side->isObject()) return false;
    for (const LayerField& f : FieldsOf(layer)) {
        const JsonValue* v = side->member(f.name);
        if (!v) continue;
        const std::optional<int64_t> n = v->integer();
        if (!n || *n < 0 || *n > int64_t(f.mask >> f.shift)) return false;
        SetFieldValue(cell, f, uint32_t(*n));
    }
    return true;
}

std::optional<int> intMember(const JsonValue& v, const char* name, int limit) {
    const JsonValue* m = v.member(name);
    const std::optional<int64_t> n = m ? m->integer() : std::nullopt;
    if (!n || *n < 0 || *n >= limit) return std::nullopt;
    return int(*n);
}

std::string textMember(const JsonValue& v, const char* name) {
    const JsonValue* m = v.member(name);
    return m && m->type() == JsonValue::Type::String ? m->text() : std::string();
}

bool readEntry(const JsonValue& e, MergeConflict& c) {
    const std::string kind = textMember(e, "kind");
    if (kind != "conflict" && kind != "near") return false;
    c.kind = kind == "near" ? ConflictKind::Near : ConflictKind::Conflict;
    const std::optional<int> x = intMember(e, "x", kGridSize), y = intMember(e, "y", kGridSize);
    const std::optional<RegionLayer> layer = LayerFromName(textMember(e, "layer"));
    if (!x || !y || !layer) return false;
    c.x = *x, c.y = *y, c.layer = *layer;
    c.side = textMember(e, "side") == "theirs" ? MergeSide::Theirs : MergeSide::Ours;
    return readFields(e.member("base"), c.layer, c.base) && readFields(e.member("ours"), c.layer, c.ours) &&
           readFields(e.member("theirs"), c.layer, c.theirs);
}

} // namespace

std::string ConflictsPathFor(const std::string& mergedFile) { return mergedFile + ".conflicts.json"; }

std::string ConflictsJson(const ConflictsFile& file) {
    std::string out = "{\"version\":1,\"base\":" + JsonString(file.base) + ",\"ours\":" + JsonString(file.ours) +
                      ",\"theirs\":" + JsonString(file.theirs) + ",\"size\":[" + std::to_string(file.width) + "," +
                      std::to_string(file.height) + "],\"conflicts\":[";
    bool first = true;
    for (const auto* list : {&file.conflicts, &file.near})
        for (const MergeConflict& c : *list) {
            out += first ? "\n" : ",\n";
            first = false;
            out += entryJson(c);
        }
    return out + "]}\n";
}

FileResult WriteConflictsFile(const std::string& path, const ConflictsFile& file) {
    const std::string text = ConflictsJson(file);
    return ReplaceFile(path, text.data(), text.size());
}

FileResult ParseConflicts(const std::string& text, ConflictsFile& file) {
    std::string error;
    const std::optional<JsonValue> root = JsonValue::parse(text, error);
    if (!root) return FileResult::failure("not JSON: " + error);
    const JsonValue* version = root->member("version");
    if (!version || version->integer() != 1) return FileResult::failure("not a conflicts file of version 1");
    const JsonValue* list = root->member("conflicts");
    if (!list || !list->isArray()) return FileResult::failure("no list of conflicts");
    ConflictsFile read;
    read.base = textMember(*root, "base");
    read.ours = textMember(*root, "ours");
    read.theirs = textMember(*root, "theirs");
    const JsonValue* size = root->member("size");
    if (size && size->isArray() && size->items().size() == 2) {
        read.width = int(size->items()[0].integer().value_or(0));
        read.height = int(size->items()[1].integer().value_or(0));
    }
    for (size_t i = 0; i < list->items().size(); ++i) {
        MergeConflict c;
        if (!readEntry(list->items()[i], c)) return FileResult::failure("entry " + std::to_string(i + 1) + " is not a conflict");
        (c.kind == ConflictKind::Near ? read.near : read.conflicts).push_back(c);
    }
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

} // namespace mapedit
