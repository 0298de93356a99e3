#pragma once
// The session's region commands: the selection, the layer choice and the
// clipboard, with what the window's Select mode, Edit menu and Replace dialog
// and the script commands of the same names do. The cell work is in
// core/regions; here each command that changes the grid takes the undo
// snapshot, sets the modified flag, asks the host to redraw the cells that
// changed and notes one History row.
//
// For the window:
//   regions.select(x, y, w, h, SelectOp::Add);   // a rectangle dragged with Shift
//   regions.selectSame(x, y, add);               // a double click
//   regions.copy(); regions.cut(); regions.deleteCells();
//   regions.paste(x, y, skipEmpty);              // at the cell under the mouse
//   regions.countReplace(rule, inSelection);     // the dialog's count before OK
//   regions.replace(rule, inSelection);
// The selection's cells (CellSelection::forEachRun) and box (bounds()) draw
// the outline; clipboard().forEachCell and pasteOrigin() the paste preview;
// clipboardBytes() and setClipboardFromBytes() go through the system
// clipboard under kClipboardMimeType. Every change of the selection is
// reported through EditorHost::selectionChanged.

#include "core/map/file_result.h"
#include "core/regions/cell_replace.h"
#include "core/regions/region_clipboard.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace mapedit {

class EditorSession;

// What taking the system clipboard's bytes did (adoptClipboardBytes).
enum class ClipboardAdoption {
    Unchanged,      // the bytes this session wrote or took last: nothing to do
    Adopted,        // the clipboard holds the bytes' cells now
    OtherLibraries, // the same, from an editor whose libraries differ
    Refused,        // not readable: the clipboard stays as it was
};

// A cell's value in one layer, as replace takes it.
struct LayerValueAt {
    RegionLayer layer = RegionLayer::Background;
    LayerValue value;
};

// How a region command ended.
enum class RegionResult {
    Done,
    EmptyRectangle, // select: a width or height below 1
    OutsideMap,     // select-same: the cell is not in the map
    NothingFilled,  // select-same: no chosen layer is filled at the cell
    EmptySelection, // copy, cut, delete
    EmptyClipboard, // paste
};
// Why a command did nothing, as a user reads it (empty for Done).
const char* RegionResultText(RegionResult result);

class RegionEditing {
public:
    explicit RegionEditing(EditorSession& session) : session_(session) {}
    RegionEditing(const RegionEditing&) = delete;
    RegionEditing& operator=(const RegionEditing&) = delete;

    // --- The layer choice (every layer at start) ----------------------------
    LayerSet layers() const { return layers_; }
    // An empty choice is ignored: every command needs at least one layer.
    void setLayers(LayerSet layers);

    // --- The selection (empty at start) ---------------------------------------
    const CellSelection& selection() const { return selection_; }
    // The rectangle of columns x..x + w - 1 and rows y..y + h - 1, whole big
    // tiles when background is chosen, clipped to the map. EmptyRectangle
    // (nothing changed) when w or h is below 1.
    RegionResult select(int x, int y, int w, int h, SelectOp op = SelectOp::Set);
    void selectAll();
    void selectNone();
    // Every cell of the map holding the value of the first chosen layer
    // filled at (x, y) (order: background, middle, objects, lights, doors).
    RegionResult selectSame(int x, int y, bool add = false);
    // "Find Next": the next cell after (x, y), in reading order and going
    // round, that holds what select-same would match at (x, y).
    std::optional<std::pair<int, int>> findNext(int x, int y) const;

    // --- The clipboard (empty at start; nothing but copy and cut change it) -----
    const Clipboard& clipboard() const { return clipboard_; }
    // Changes whenever the clipboard does (a view keeps its picture until then).
    uint64_t clipboardVersion() const { return clipboardVersion_; }
    RegionResult copy();
    // Copy, then delete, as one edit.
    RegionResult cut();
    // Clears the chosen layers of the selected cells.
    RegionResult deleteCells();
    // Writes the clipboard with its top-left corner at pasteOrigin(x, y); the
    // target cells in the map become the selection.
    RegionResult paste(int x, int y, bool skipEmpty = false);
    PastePoint pasteOrigin(int x, int y) const { return PasteOrigin(clipboard_, x, y); }

    // --- Replace ---------------------------------------------------------------
    // In the map, or in the selection; returns the number of cells that held
    // FROM. countReplace tells it without changing anything. A rule whose
    // FROM or TO does not fit the layer (ReplaceMisfit) changes nothing and
    // takes no undo snapshot: callers refuse it with that message first.
    size_t replace(const ReplaceRule& rule, bool inSelection = false);
    size_t countReplace(const ReplaceRule& rule, bool inSelection = false) const;
    // The layer and value select-same would match at (x, y): where a replace
    // started from a cell begins. Nothing outside the map or when no chosen
    // layer is filled there.
    std::optional<LayerValueAt> valueAt(int x, int y) const;

    // --- The system clipboard ------------------------------------------------------
    // The file names of the open image libraries, in their fixed order.
    std::vector<std::string> libraryNames();
    std::string clipboardBytes();
    // On success the clipboard holds the bytes' cells and `names` (when
    // given) the copying editor's library names; otherwise nothing changes.
    FileResult setClipboardFromBytes(const std::string& bytes, std::vector<std::string>* names = nullptr);
    // Takes the system clipboard's bytes unless they are the ones this
    // session wrote or took last, so that a paste repeated from the same
    // foreign copy warns about other libraries only the first time. `reason`
    // (when given) gets why bytes were refused.
    ClipboardAdoption adoptClipboardBytes(const std::string& bytes, std::string* reason = nullptr);

    // --- Told by the session --------------------------------------------------------
    // Another map is in the grid (New, Open, a segment window): no selection.
    void mapLoaded();
    // The map's size changed: the selected cells outside it leave.
    void mapResized();

private:
    void cleared(const char* tool);
    void finishEdit(const char* tool, int col, int row, const CellBox& changed);
    void selectionChanged();

    EditorSession& session_;
    LayerSet layers_ = LayerSet::all();
    CellSelection selection_;
    Clipboard clipboard_;
    uint64_t clipboardVersion_ = 0;
    // Fingerprint of the bytes last written or taken (0: none).
    uint64_t systemBytesHash_ = 0;
};

} // namespace mapedit
