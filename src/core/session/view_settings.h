#pragma once
// How the map is shown: the zoom and the five layer switches of the Show menu.

namespace mapedit {

struct ViewSettings {
    double zoomRate = 0.4;
    bool showBackground = true;  // "Backround Tile"
    bool showMiddle = true;      // "Middle Tile"
    bool showObjects = true;     // "Objects"
    bool showAttribMarks = false; // "Attrib Marks"
    bool middleTransparent = true; // "Transparency"
    bool operator==(const ViewSettings&) const = default;
};

} // namespace mapedit
