/*
 * Runs the region commands against the session's document. Selection commands change selection_
 * and report through selectionChanged. Edits that change the grid take the undo snapshot first,
 * then call the core/regions helper, set the modified flag, and end in finishEdit or an equivalent
 * redraw and History note. The clipboard is filled by copy and by reading bytes. Its bytes carry
 * the library names, which are compared with this editor's own. A hash of the last bytes written
 * or taken lets a repeated paste from the same system clipboard skip parsing.
 */
#include "core/session/region_editing.h"

#include "core/regions/clipboard_bytes.h"
#include "core/regions/layer_values.h"
#include "core/regions/region_edits.h"
#include "core/session/editor_session.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace mapedit {
namespace {

// FNV-1a over the bytes; 0 stands for none.
uint64_t BytesHash(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    // A hash of 0 becomes 1, because 0 in systemBytesHash_ means no bytes recorded.
    return h == 0 ? 1 : h;
}

int toInt(int64_t v) {
    // Narrows a 64-bit paste origin for the History note. A value above the int range becomes the
    // int maximum instead of wrapping.
    return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

const char* RegionResultText(RegionResult result) {
    switch (result) {
    case RegionResult::Done: return "";
    case RegionResult::EmptyRectangle: return "The rectangle needs a width and a height of at least 1";
    case RegionResult::OutsideMap: return "The cell is outside the map";
    case RegionResult::NothingFilled: return "No chosen layer is filled at this cell";
    case RegionResult::EmptySelection: return "Nothing is selected";
    case RegionResult::EmptyClipboard: return "The clipboard is empty";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

void RegionEditing::setLayers(LayerSet layers) {
    // An empty set is dropped, so layers_ always keeps at least one layer.
    if (!layers.empty()) layers_ = layers;
}

void RegionEditing::selectionChanged() { session_.host().selectionChanged(); }

RegionResult RegionEditing::select(int x, int y, int w, int h, SelectOp op) {
    if (w < 1 || h < 1) return RegionResult::EmptyRectangle;
    const MapDocument& doc = session_.doc();
    // The map size is passed, so the rectangle is clipped to the map before it is combined with
    // the selection by op.
    selection_.apply(SelectionRect(x, y, w, h, layers_.has(RegionLayer::Background), doc.width, doc.height), op);
    selectionChanged();
    return RegionResult::Done;
}

void RegionEditing::selectAll() {
    selection_.apply(MapBox(session_.doc().width, session_.doc().height), SelectOp::Set);
    selectionChanged();
}

void RegionEditing::selectNone() {
    selection_.clear();
    selectionChanged();
}

RegionResult RegionEditing::selectSame(int x, int y, bool add) {
    const MapDocument& doc = session_.doc();
    const CellBox map = MapBox(doc.width, doc.height);
    // Cells outside the map are refused before any layer is looked up.
    if (x < map.left || x >= map.right || y < map.top || y >= map.bottom) return RegionResult::OutsideMap;
    const std::optional<SameValue> same = SameValueAt(doc.grid, doc.width, doc.height, x, y, layers_);
    if (!same) return RegionResult::NothingFilled;
    // The old selection is cleared only after a match is found, so a miss leaves it as it was.
    if (!add) selection_.clear();
    AddSameCells(doc.grid, doc.width, doc.height, *same, selection_);
    selectionChanged();
    return RegionResult::Done;
}

std::optional<std::pair<int, int>> RegionEditing::findNext(int x, int y) const {
    const MapDocument& doc = session_.doc();
    const std::optional<SameValue> same = SameValueAt(doc.grid, doc.width, doc.height, x, y, layers_);
    // Nothing to search for when no chosen layer is filled at the start cell.
    if (!same) return std::nullopt;
    return FindNextSame(doc.grid, doc.width, doc.height, *same, x, y);
}

RegionResult RegionEditing::copy() {
    if (selection_.empty()) return RegionResult::EmptySelection;
    CopyCellsInto(session_.doc().grid, selection_, layers_, clipboard_);
    // The version bump lets views that keep a clipboard picture redraw it.
    ++clipboardVersion_;
    return RegionResult::Done;
}

RegionResult RegionEditing::cut() {
    // Cut stops on an empty selection before the snapshot, so a failed cut leaves no undo step and
    // no History row.
    if (const RegionResult copied = copy(); copied != RegionResult::Done) return copied;
    cleared("Cut");
    return RegionResult::Done;
}

RegionResult RegionEditing::deleteCells() {
    if (selection_.empty()) return RegionResult::EmptySelection;
    cleared("Delete");
    return RegionResult::Done;
}

// Delete's part of delete and cut.
void RegionEditing::cleared(const char* tool) {
    MapDocument& doc = session_.doc();
    // The snapshot is taken before clearing, even when no cell turns out to change.
    doc.grid.saveUndo();
    const CellBox changed = ClearLayers(doc.grid, selection_, layers_);
    if (!changed.empty()) doc.modified = true;
    // The History row is placed at the selection's top-left corner, whatever range the clearing
    // changed.
    const CellBox box = selection_.bounds();
    finishEdit(tool, box.left, box.top, changed);
}

RegionResult RegionEditing::paste(int x, int y, bool skipEmpty) {
    if (clipboard_.empty()) return RegionResult::EmptyClipboard;
    MapDocument& doc = session_.doc();
    // The snapshot goes through the session, given the clipboard's cell count, before any cell is
    // written.
    session_.saveUndoBefore(clipboard_.cells.size());
    const PasteResult result = PasteCells(doc.grid, doc.width, doc.height, clipboard_, x, y, skipEmpty, selection_);
    // Modified whenever any pasted cell lands inside the map, even if its value was already there.
    if (result.anyInMap) doc.modified = true;
    const PastePoint at = pasteOrigin(x, y);
    if (!result.changed.empty())
        session_.host().redrawCells(result.changed.left, result.changed.top, result.changed.width() - 1,
                                    result.changed.height() - 1);
    // The History note takes the paste origin, narrowed to int, and the stretches PasteCells
    // reports.
    session_.noteEditWithin("Paste", toInt(at.x), toInt(at.y), result.stretches);
    // PasteCells made the target cells the selection, so listeners are told.
    selectionChanged();
    return RegionResult::Done;
}

size_t RegionEditing::replace(const ReplaceRule& rule, bool inSelection) {
    // A value outside the layer is refused before the snapshot: no undo
    // step, no History row.
    if (ReplaceMisfit(rule)) return 0;
    MapDocument& doc = session_.doc();
    doc.grid.saveUndo();
    const ReplaceCount count = ReplaceInGrid(doc.grid, doc.width, doc.height, rule, inSelection ? &selection_ : nullptr);
    // The flag follows matched cells, not changed ones, so a rule whose FROM equals TO still marks
    // the map modified.
    if (count.matched > 0) doc.modified = true;
    finishEdit("Replace", -1, -1, count.changed);
    return count.matched;
}

size_t RegionEditing::countReplace(const ReplaceRule& rule, bool inSelection) const {
    const MapDocument& doc = session_.doc();
    return CountReplace(doc.grid, doc.width, doc.height, rule, inSelection ? &selection_ : nullptr);
}

// The host's redraw takes the last column and row inclusive (w and h are
// the extents beyond the first).
void RegionEditing::finishEdit(const char* tool, int col, int row, const CellBox& changed) {
    // For example, a changed box with left 4 and right 8 has width 4, so 3 is passed and columns 4
    // to 7 are redrawn.
    if (!changed.empty())
        session_.host().redrawCells(changed.left, changed.top, changed.width() - 1, changed.height() - 1);
    session_.noteEdit(tool, col, row);
}

std::vector<std::string> RegionEditing::libraryNames() {
    LibrarySet& libs = session_.libraries();
    // Only the file name part is kept, so the same library in another folder compares equal.
    auto name = [](const ImageLibrary& lib) { return std::filesystem::path(lib.fileName()).filename().string(); };
    std::vector<std::string> names{name(libs.tiles()), name(libs.smallTiles())};
    // The order is fixed: big tiles, small tiles, eight object libraries, then the extras.
    // adoptClipboardBytes compares lists in this order.
    for (int i = 0; i < 8; ++i) names.push_back(name(libs.objects(i)));
    for (int i = 0; i < libs.extraCount(); ++i) names.push_back(name(*libs.extra(i)));
    return names;
}

std::optional<LayerValueAt> RegionEditing::valueAt(int x, int y) const {
    const MapDocument& doc = session_.doc();
    const std::optional<SameValue> same = SameValueAt(doc.grid, doc.width, doc.height, x, y, layers_);
    if (!same) return std::nullopt;
    // The value is read from the matched layer of that cell.
    return LayerValueAt{same->layer, LayerValueOf(same->layer, doc.grid.at(x, y))};
}

std::string RegionEditing::clipboardBytes() {
    std::string bytes = ClipboardToBytes(clipboard_, libraryNames());
    // Remembering the hash makes these same bytes, when read back, come out as Unchanged.
    systemBytesHash_ = BytesHash(bytes);
    return bytes;
}

FileResult RegionEditing::setClipboardFromBytes(const std::string& bytes, std::vector<std::string>* names) {
    std::vector<std::string> read;
    FileResult result = ClipboardFromBytes(bytes, clipboard_, read);
    if (!result) return result;
    // The version is bumped only after a successful read.
    ++clipboardVersion_;
    if (names) *names = std::move(read);
    return result;
}

ClipboardAdoption RegionEditing::adoptClipboardBytes(const std::string& bytes, std::string* reason) {
    const uint64_t hash = BytesHash(bytes);
    // Equal hashes skip parsing altogether.
    if (hash == systemBytesHash_) return ClipboardAdoption::Unchanged;
    std::vector<std::string> names;
    const FileResult read = setClipboardFromBytes(bytes, &names);
    if (!read) {
        if (reason) *reason = read.reason;
        return ClipboardAdoption::Refused;
    }
    // The hash is recorded only after a successful read, so refused bytes are parsed again each
    // time they are offered.
    systemBytesHash_ = hash;
    // Names must match in count and order for the bytes to count as Adopted.
    return names == libraryNames() ? ClipboardAdoption::Adopted : ClipboardAdoption::OtherLibraries;
}

void RegionEditing::mapLoaded() {
    // The tool's drag ends first, so it cannot finish against the old map's selection.
    session_.regionTool().mapLoaded();
    selection_.clear();
    selectionChanged();
}

void RegionEditing::mapResized() {
    // Selected cells beyond the new width or height are dropped; the others stay.
    selection_.dropOutside(session_.doc().width, session_.doc().height);
    selectionChanged();
}

} // namespace mapedit
