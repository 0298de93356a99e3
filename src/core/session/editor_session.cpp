/*
 * Start-up, the status bar, the palettes' clicks and the cell-move commands of the session.
 * formCreate sets the start values, opens the image libraries of the working folder and empties
 * the map. formShow then derives the palettes' set counts from those libraries' image counts, so
 * it only gives real counts after formCreate. Each command changes the document, tool or palette
 * state and then tells the host. Status texts are kept in status_ as well as sent to the host, so
 * statusText returns the last one set.
 */
#include "core/session/editor_session.h"

#include "core/tools/cell_move.h"
#include "core/util/text_utils.h"
#include "core/util/zoom_math.h"

#include <filesystem>

namespace mapedit {

// ownDoc_ is declared before doc_, so it is built first and doc_ binds to the document it holds.
EditorSession::EditorSession(EditorHost& host)
    : host_(host), ownDoc_(std::make_unique<MapDocument>()), doc_(*ownDoc_) {}

EditorSession::EditorSession(EditorHost& host, MapDocument& doc) : host_(host), doc_(doc) {}

void EditorSession::formCreate(const std::string& folder, ImageLibrary::TickSource tick) {
    view_ = ViewSettings{};
    view_.zoomRate = 0.4;
    setStatus(StatusPanel::ZoomRate, zoomLabel());
    tools_.curTileSet = 0;
    tools_.curTileImage = 0;
    tools_.focusShown = false;
    tools_.focusCol = 0;
    tools_.focusRow = 0;
    tools_.drawTarget = DrawTarget::BigTile;
    doc_.fileName.clear();
    doc_.modified = false;
    doc_.segmentEditing = false;
    doc_.width = 200;
    doc_.height = 200;
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    // On failure current_path and absolute set ec and return an empty path, so startDir_ can end
    // up empty rather than throwing.
    startDir_ = folder.empty() ? cwd.string() : std::filesystem::absolute(folder, ec).string();
    workDir_ = startDir_;
    for (const std::string& warning : libs_.openAll(folder, std::move(tick)))
        host_.showWarning(warning);
    // resetMap sizes the paint box from the 200 x 200 set above and restarts the History from the
    // emptied grid.
    resetMap();
    // No flag file is no news; one that cannot be read is.
    if (FileResult flags = palettes_.setFlags.loadSetFlags(workDir_); !flags && !flags.reason.empty())
        host_.showWarning(flags.reason);
}

void EditorSession::formShow() {
    setEditMode(EditMode::Block);
    // Counts come from file headers: widen so a huge one cannot overflow.
    palettes_.tileSetCount = int32_t((int64_t(libs_.tilesImageCount()) + 49) / 50);
    palettes_.setFlags.growForSetCount(palettes_.tileSetCount);
    // Sixty small tiles per set, rounded up: 61 images give 2 sets.
    palettes_.smallSetCount = int32_t((int64_t(libs_.smallTilesImageCount()) + 59) / 60);
    if (FileResult sets = objectSets_.loadDefaultSets(workDir_); !sets) host_.showError(sets.reason);
}

void EditorSession::resetMap() {
    setStatus(StatusPanel::MapName, "Untitled.map");
    if (doc_.width < 0) doc_.width = 1;
    if (doc_.height < 0) doc_.height = 1;
    doc_.grid.zeroCells();
    doc_.grid.zeroUndo();
    restartHistory("New");
    sizeMapView();
    setStatus(StatusPanel::FileName, kUntitledText);
}

void EditorSession::sizeMapView() {
    const long double zoom = view_.zoomRate;
    // A cell is 48 x 32 pixels at zoom 1; the start zoom 0.4 on a 200-wide map gives 200 * 48 *
    // 0.4 = 3840, plus 1 = 3841.
    paintWidth_ = int(RoundHalfEven((long double)(doc_.width * 48) * zoom) + 1);
    paintHeight_ = int(RoundHalfEven((long double)(doc_.height * 32) * zoom) + 1);
    host_.mapViewResized();
}

void EditorSession::timer1Timer() {
    std::string text;
    const std::string name =
        doc_.segmentEditing ? segmentTopLeftName : FileNameOnly(doc_.fileName);
    // A modified map gets the unsaved prefix before its name; an unmodified one shows its name
    // only with a file or a segment window, else the untitled text.
    if (doc_.modified)
        text = kUnsavedText + name;
    else if (doc_.segmentEditing || !doc_.fileName.empty())
        text = name;
    else
        text = kUntitledText;
    setStatus(StatusPanel::MapName, text);
}

void EditorSession::setStatus(StatusPanel panel, const std::string& text) {
    status_[int(panel)] = text;
    host_.statusChanged(panel, text);
}

const std::string& EditorSession::statusText(StatusPanel panel) const {
    return status_[int(panel)];
}

ToolContext EditorSession::toolContext() { return ToolContext{doc_, tools_, host_, selectedTile()}; }

// --- Palettes -------------------------------------------------------------

void EditorSession::mainPalClick(int row) {
    palettes_.mainPalRow = row;
    tools_.drawTarget = DrawTarget::BigTile;
    // A row outside [0, tileSetCount) still becomes mainPalRow and sets the big-tile target, but
    // keeps the current set.
    if (row >= 0 && row < palettes_.tileSetCount) tools_.curTileSet = row;
    host_.toolStateChanged();
}

void EditorSession::mainPalKeyDown(int key) {
    if (key == kKeyF5) {
        host_.repaintMap();
    } else if (key == kKeyF1 && palettes_.setFlags.flip(palettes_.mainPalRow)) {
        FileResult saved = palettes_.setFlags.saveSetFlags(startDir_);
        if (!saved) host_.showError(saved.reason);
        host_.toolStateChanged();
    }
}

void EditorSession::tileDetailClick(int row, int col) {
    palettes_.tileDetailRow = row;
    palettes_.tileDetailCol = col;
    tools_.drawTarget = DrawTarget::BigTile;
    tools_.editMode = EditMode::Block;
    regionTool_.stop(); // a picture picked to put with Block
    host_.toolStateChanged();
}

int EditorSession::selectedTile() const {
    // Five tiles per detail row: row 2, column 3 is tile 13; an index at or past the library's
    // count gives -1.
    const int k = palettes_.tileDetailRow * 5 + palettes_.tileDetailCol;
    return k < libs_.tilesImageCount() ? k : -1;
}

void EditorSession::smallPalClick(int row) {
    tools_.drawTarget = DrawTarget::SmallTile;
    if (row >= 0 && row < palettes_.smallSetCount) tools_.curSmallSet = row;
    host_.toolStateChanged();
}

int EditorSession::tileDetailRowCount() const {
    // Fewer than five tiles divide to 0 rows, raised to 1.
    const int rows = libs_.tilesImageCount() / 5;
    return rows < 1 ? 1 : rows;
}

int EditorSession::smallTileRowCount() const {
    const int rows = libs_.smallTilesImageCount() / 60;
    return rows < 1 ? 1 : rows;
}

// --- Cell move --------------------------------------------------------------

bool EditorSession::cellMoveInsert(const std::string& picture, const std::string& offset) {
    // noteEdit runs whether or not the move succeeded; without `always`, a grid that did not
    // change adds no History row.
    const bool done = CellMoveInsert(doc_.grid, picture, offset);
    noteEdit("Cell Move");
    return done;
}

bool EditorSession::cellMoveDelete(const std::string& picture) {
    const bool done = CellMoveDelete(doc_.grid, picture);
    noteEdit("Cell Move");
    return done;
}

} // namespace mapedit
