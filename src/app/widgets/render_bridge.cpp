/*
 * Thin wrappers that pass the windows' requests to the renderer's free functions. Palette pictures
 * go straight to DrawZoom, and the map export turns SaveMapPicture's FileResult into plain text.
 */
#include "app/widgets/render_bridge.h"

#include "core/images/image_library.h"
#include "core/session/editor_session.h"
#include "render/draw_zoom.h"
#include "render/map_export.h"

#include <QPainter>

namespace mapedit {

void DrawPalettePicture(QPainter& painter, ImageLibrary& library, int x, int y, int index,
                        double zoom) {
    DrawZoom(painter, library, x, y, index, zoom);
}

std::string ExportMapPicture(EditorSession& session, const std::string& path,
                             const std::function<bool(int64_t, int64_t)>& progress) {
    const FileResult saved = SaveMapPicture(session.doc(), session.libraries(), path, progress);
    // A FileResult that tests true means success and gives the empty text; otherwise its reason is
    // passed back unchanged.
    return saved ? std::string() : saved.reason;
}

} // namespace mapedit
