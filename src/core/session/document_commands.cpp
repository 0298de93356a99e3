// The File menu: New, Open, Open Old Format, Save, Save As, Resize, Clear
// Edited, Batch Convert(Old) and the save prompt they share.

#include "core/session/editor_session.h"
#include "core/map/map_file.h"
#include "core/util/text_utils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace mapedit {
namespace {

inline constexpr int kDialogMaxSize = 999;

bool hasMapExtension(const std::string& path) {
    const std::string ext = std::filesystem::path(path).extension().string();
    if (ext.size() != 4) return false;
    std::string lower = ext;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower == ".map";
}

} // namespace

std::string EditorSession::resolvePath(const std::string& path) const {
    std::filesystem::path p(path);
    if (p.is_absolute() || workDir_.empty()) return path;
    return (std::filesystem::path(workDir_) / p).string();
}

// The map now belongs to this file: its path and name go to the status bar.
void EditorSession::adoptFileName(const std::string& path) {
    doc_.fileName = path;
    doc_.fileStamp = StampOfFile(path);
    setStatus(StatusPanel::FileName, path);
    setStatus(StatusPanel::MapName, FileNameOnly(path));
}

bool EditorSession::refuseDuringSegments() {
    if (!doc_.segmentEditing) return false;
    host_.showMessage(kUseSegmentToolText);
    return true;
}

// The size dialog starts at the size it is given, so Enter keeps it; text
// that is not a number gives 1. Sizes beyond the 999 x 999 its label states
// are refused, because the grid cannot show or save more.
bool EditorSession::executeSizeDialog(int& width, int& height) {
    std::string w = std::to_string(width), h = std::to_string(height);
    if (!host_.askMapSize(w, h)) return false;
    width = ParseIntDef(w, 1);
    height = ParseIntDef(h, 1);
    if (width > kDialogMaxSize || height > kDialogMaxSize) {
        host_.showError(kSizeLimitText);
        return false;
    }
    lastChosenWidth_ = width;
    lastChosenHeight_ = height;
    return true;
}

bool EditorSession::askSave() {
    if (!doc_.modified) return true;
    const SaveAnswer answer = host_.askSave(kAskSaveText);
    if (answer == SaveAnswer::No) return true;
    if (answer == SaveAnswer::Cancel) return false;
    if (doc_.segmentEditing) return saveSegmentsHook && saveSegmentsHook();
    return runSaveAs() == SaveOutcome::Saved;
}

bool EditorSession::newMap() {
    if (!askSave()) return false;
    if (refuseDuringSegments()) return false;
    // A new map starts from the size last chosen, not from the open map's.
    int w = lastChosenWidth_, h = lastChosenHeight_;
    if (!executeSizeDialog(w, h)) return false;
    doc_.width = w;
    doc_.height = h;
    doc_.fileStamp = {}; // the grid no longer shows the file
    resetMap();
    regions_.mapLoaded();
    conflicts_.mapLoaded();
    host_.repaintMap();
    return true;
}

bool EditorSession::openWith(bool convertOld, std::optional<std::string> given) {
    if (!askSave()) return false;
    if (refuseDuringSegments()) return false;
    std::optional<std::string> chosen = given ? std::move(given) : host_.chooseOpenFile();
    if (!chosen) return false;
    return loadChosenFile(*chosen, convertOld);
}

// What Open does once the dialog has named the file.
bool EditorSession::loadChosenFile(const std::string& chosen, bool convertOld) {
    const std::string path = resolvePath(chosen);
    // Taken before the read: a write that comes during it is a change.
    const FileStamp stamp = StampOfFile(path);
    FileResult loaded = LoadMapFile(path, doc_.grid, doc_.width, doc_.height);
    if (!loaded) {
        // The read changes nothing unless it succeeds: map and history stay.
        host_.showError(loaded.reason);
        return false;
    }
    adoptFileName(path);
    doc_.fileStamp = stamp;
    sizeMapView();
    if (convertOld) ConvertOldCells(doc_.grid, doc_.width, doc_.height);
    restartHistory("Open");
    regions_.mapLoaded();
    conflicts_.mapOpened(path);
    host_.repaintMap();
    return true;
}

bool EditorSession::openMap() { return openWith(false, std::nullopt); }
bool EditorSession::openOldFormat() { return openWith(true, std::nullopt); }
bool EditorSession::openMapFile(const std::string& path) { return openWith(false, path); }

bool EditorSession::saveAs() { return runSaveAs() == SaveOutcome::Saved; }

SaveOutcome EditorSession::runSaveAs() {
    std::optional<std::string> chosen = host_.chooseSaveFile();
    if (!chosen) return SaveOutcome::Cancelled;
    std::string path = resolvePath(*chosen);
    if (!hasMapExtension(path)) path += ".map";
    FileResult saved = SaveMapFile(path, doc_.grid, doc_.width, doc_.height);
    noteEdit("Save As"); // saving renumbers library-7 objects in the grid
    if (!saved) {
        host_.showError(saved.reason);
        return SaveOutcome::Failed;
    }
    adoptFileName(path);
    doc_.modified = false;
    conflicts_.saved(path);
    if (documentSavedHook) documentSavedHook();
    return SaveOutcome::Saved;
}

bool EditorSession::save() {
    if (refuseDuringSegments()) return false;
    return saveAs();
}

// Starts from the map's own size. No undo snapshot and no change of the
// modified flag, but a History row, whose jump brings the size back.
bool EditorSession::resize() {
    int w = doc_.width, h = doc_.height;
    if (!executeSizeDialog(w, h)) return false;
    doc_.width = w < 0 ? 1 : w;
    doc_.height = h < 0 ? 1 : h;
    regions_.mapResized();
    sizeMapView();
    noteEdit("Resize");
    host_.repaintMap();
    return true;
}

void EditorSession::applyMapSize(int width, int height) {
    doc_.width = width;
    doc_.height = height;
    regions_.mapResized();
    sizeMapView();
    host_.repaintMap();
}

bool EditorSession::clearEdited() {
    doc_.grid.zeroCells();
    noteEdit("Clear Edited");
    host_.repaintMap();
    return true;
}

// Replaces the open map like Open, so it asks the save prompt first. Every
// file that could not be loaded or saved is named in the closing message.
bool EditorSession::batchConvertOld() {
    if (!askSave()) return false;
    const std::vector<std::string> files = host_.chooseOpenFiles();
    if (files.empty()) return false;
    std::string failures;
    for (const std::string& chosen : files) {
        const std::string path = resolvePath(chosen);
        setStatus(StatusPanel::FileName, path);
        FileResult result = LoadMapFile(path, doc_.grid, doc_.width, doc_.height);
        if (result) {
            ConvertOldCells(doc_.grid, doc_.width, doc_.height);
            result = SaveMapFile(path, doc_.grid, doc_.width, doc_.height);
        }
        if (!result) failures += (failures.empty() ? "" : "; ") + result.reason;
    }
    doc_.fileStamp = {}; // the grid shows the last file converted, not the map's
    restartHistory("Batch Convert(Old)");
    if (failures.empty()) regions_.mapLoaded();
    conflicts_.mapLoaded();
    if (failures.empty())
        host_.showMessage(kConvertDoneText);
    else
        host_.showError(kConvertFailedText + failures);
    setStatus(StatusPanel::FileName, "");
    return failures.empty();
}

} // namespace mapedit
