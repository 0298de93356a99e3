// Zoom, layer switches and the shift of the whole map content.

#include "core/session/editor_session.h"
#include "core/util/text_utils.h"
#include "core/util/zoom_math.h"

#include <algorithm>
#include <cstring>

namespace mapedit {
namespace {

// The shifted area is 1000 x 1000 cells; only sources in 0..998 carry content.
inline constexpr int kShiftArea = 1000;

bool sourceInMap(long long s) { return s >= 0 && s <= 998; }

void shiftColumns(MapGrid& grid, int dx) {
    auto moveColumn = [&](int x) {
        const long long src = (long long)x - dx;
        MapCell* dst = grid.column(x);
        if (sourceInMap(src))
            std::memcpy(static_cast<void*>(dst), grid.column(int(src)), kShiftArea * sizeof(MapCell));
        else
            std::memset(static_cast<void*>(dst), 0, kShiftArea * sizeof(MapCell));
    };
    // Columns that are empty and receive an empty one need no move.
    const int used = grid.usedColumns();
    if (dx > 0)
        for (int x = int(std::min<long long>(kShiftArea, used + (long long)dx)) - 1; x >= 0; --x) moveColumn(x);
    else if (dx < 0)
        for (int x = 0; x < std::min(kShiftArea, used); ++x) moveColumn(x);
    else
        moveColumn(kShiftArea - 1); // column 999 has no source inside the map
}

// Row y of each column takes row y - dy where that lies in 0..998 and is
// emptied elsewhere: one move and two clears per column.
void shiftRows(MapGrid& grid, int dy) {
    const long long first = std::max<long long>(0, dy);                         // source row >= 0
    const long long last = std::min<long long>(kShiftArea - 1, 998LL + dy); // source row <= 998
    const auto clear = [](MapCell* from, long long count) {
        if (count > 0) std::memset(static_cast<void*>(from), 0, size_t(count) * sizeof(MapCell));
    };
    const int columns = std::min(kShiftArea, grid.usedColumns()); // the rest are empty
    for (int x = 0; x < columns; ++x) {
        MapCell* col = grid.column(x);
        if (first > last) {
            clear(col, kShiftArea);
            continue;
        }
        std::memmove(static_cast<void*>(col + first), col + (first - dy), size_t(last - first + 1) * sizeof(MapCell));
        clear(col, first);
        clear(col + last + 1, kShiftArea - 1 - last);
    }
}

} // namespace

std::string EditorSession::zoomLabel() const {
    return "100:" + std::to_string(RoundHalfEven((long double)view_.zoomRate * 100));
}

void EditorSession::zoomIn() {
    if ((long double)view_.zoomRate > 0.21L) {
        view_.zoomRate = double((long double)view_.zoomRate - 0.2L);
        if ((long double)view_.zoomRate < 0.2L) view_.zoomRate = double(0.2L);
    } else {
        view_.zoomRate = double((long double)view_.zoomRate - 0.05L);
        if ((long double)view_.zoomRate < 0.05L) view_.zoomRate = double(0.05L);
    }
    applyZoom();
}

void EditorSession::zoomOut() {
    if ((long double)view_.zoomRate < 0.2L) {
        view_.zoomRate = double((long double)view_.zoomRate + 0.05L);
    } else {
        view_.zoomRate = double((long double)view_.zoomRate + 0.2L);
        if ((long double)view_.zoomRate > 1.0L) view_.zoomRate = 1.0;
    }
    applyZoom();
}

void EditorSession::applyZoom() {
    setStatus(StatusPanel::ZoomRate, zoomLabel());
    sizeMapView();
    host_.scrollStepsChanged(int(RoundHalfEven(192.0L * view_.zoomRate)),
                             int(RoundHalfEven(128.0L * view_.zoomRate)));
    host_.repaintMap();
}

namespace {

// The switch of the view settings behind each Show menu item.
bool ViewSettings::*flagOf(Layer layer) {
    switch (layer) {
    case Layer::Background: return &ViewSettings::showBackground;
    case Layer::Middle: return &ViewSettings::showMiddle;
    case Layer::Objects: return &ViewSettings::showObjects;
    case Layer::AttribMarks: return &ViewSettings::showAttribMarks;
    case Layer::Transparency: return &ViewSettings::middleTransparent;
    }
    return &ViewSettings::showBackground;
}

bool ViewSettings::*flagOf(ViewExtra extra) {
    switch (extra) {
    case ViewExtra::Lights: return &ViewSettings::showLights;
    case ViewExtra::Doors: return &ViewSettings::showDoors;
    case ViewExtra::RegionOverlay: return &ViewSettings::showRegionOverlay;
    }
    return &ViewSettings::showLights;
}

} // namespace

bool EditorSession::layerChecked(Layer layer) const { return view_.*flagOf(layer); }

void EditorSession::toggleLayer(Layer layer) {
    view_.*flagOf(layer) = !(view_.*flagOf(layer));
    host_.repaintMap();
}

bool EditorSession::viewExtraShown(ViewExtra extra) const { return view_.*flagOf(extra); }

void EditorSession::toggleViewExtra(ViewExtra extra) {
    view_.*flagOf(extra) = !(view_.*flagOf(extra));
    host_.repaintMap();
}

void EditorSession::mapScroll() {
    doc_.grid.saveUndo();
    std::string dx, dy;
    host_.askShift(dx, dy);
    shiftMap(ParseIntDef(dx, 0), ParseIntDef(dy, 0));
    doc_.modified = true; // a shift is an edit like any other: the save prompt guards it
    noteEdit("Map Scroll");
    host_.repaintMap();
}

void EditorSession::shiftMap(int dx, int dy) {
    shiftColumns(doc_.grid, dx);
    shiftRows(doc_.grid, dy);
}

} // namespace mapedit
