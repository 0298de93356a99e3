#pragma once
// The one place where the windows meet the renderer's free functions: the
// palette pictures and the "map.bmp" export.

#include <cstdint>
#include <functional>
#include <string>

class QPainter;

namespace mapedit {

class EditorSession;
class ImageLibrary;

// Draws picture `index` of `library` opaque, scaled by `zoom`, with its
// top-left corner at (x, y). A picture the library lacks draws nothing.
void DrawPalettePicture(QPainter& painter, ImageLibrary& library, int x, int y, int index,
                        double zoom);

// Writes the overview picture of the whole map to `path` (PNG when it ends in
// ".png", else BMP). Returns an empty text on success, otherwise the
// system's reason. `progress` (rows written, rows) may stop it by answering
// false.
std::string ExportMapPicture(EditorSession& session, const std::string& path,
                             const std::function<bool(int64_t, int64_t)>& progress = {});

} // namespace mapedit
