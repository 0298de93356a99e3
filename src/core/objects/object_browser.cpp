/*
 * Keeps the object browser's view state: which library it shows, the column width and column count
 * of its one-row picture grid, and the current column, which it turns into an object number. Each
 * showing and each library change run formShow, which recomputes width and count and pulls the
 * current column back inside the grid. A grid click stores the column, switches the tool state's
 * draw target to objects and notifies the host.
 */
#include "core/objects/object_browser.h"

#include "core/host/editor_host.h"
#include "core/images/library_set.h"
#include "core/map/map_grid.h"
#include "core/util/text_utils.h"
#include "core/tools/tool_state.h"

namespace mapedit {

ObjectBrowser::ObjectBrowser(LibrarySet& libraries, ToolState& tools, EditorHost& host)
    : libraries_(libraries), tools_(tools), host_(host) {}

ImageLibrary* ObjectBrowser::library() const {
    // The library is looked up by the first object number it holds, libraryIndex_ *
    // kObjectMultiplier.
    return libraries_.objectLibrary(libraryIndex_ * kObjectMultiplier);
}

int ObjectBrowser::pictureCount() const {
    const ImageLibrary* lib = library();
    return lib ? lib->imageCount() : 0;
}

void ObjectBrowser::formShow() {
    shown_ = true;
    columnWidth_ = normalSize_ ? kBrowserNormalColumnWidth : kBrowserColumnWidth;
    const int count = IntMin(kBrowserMaxColumns, pictureCount());
    columnCount_ = count < 1 ? 1 : count;
    // A grid that loses columns keeps its current cell inside.
    if (currentColumn_ >= columnCount_) currentColumn_ = columnCount_ - 1;
}

void ObjectBrowser::cbOrbIndexListChange(int index) {
    if (index < 0 || index >= kBrowserLibraryLimit) return;
    libraryIndex_ = index;
    formShow();
}

void ObjectBrowser::objGridClick(int col) {
    if (col < 0 || col >= columnCount_) return; // beside the cells: no cell is hit
    currentColumn_ = col;
    tools_.drawTarget = DrawTarget::Object;
    host_.toolStateChanged();
}

int ObjectBrowser::selectedObjectNumber() const {
    const int c = currentColumn_;
    if (c < 0 || c >= pictureCount()) return -1;
    // Index 2 and column 5 give 2 * kObjectMultiplier + 5.
    return libraryIndex_ * kObjectMultiplier + c;
}

} // namespace mapedit
