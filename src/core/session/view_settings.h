#pragma once
// How the map is shown: the zoom, the five layer switches of the Show menu,
// and the lights, door labels and region overlay that can be hidden after them.

namespace mapedit {

struct ViewSettings {
    double zoomRate = 0.4;
    bool showBackground = true;  // "Backround Tile"
    bool showMiddle = true;      // "Middle Tile"
    bool showObjects = true;     // "Objects"
    bool showAttribMarks = false; // "Attrib Marks"
    bool middleTransparent = true; // "Transparency"
    // Shown unless the user hides them (items after the five switches).
    bool showLights = true;
    bool showDoors = true;
    bool showRegionOverlay = true;
    bool operator==(const ViewSettings&) const = default;
};

} // namespace mapedit
