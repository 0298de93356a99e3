#pragma once
// The overview picture of the whole map ("map.bmp"): one eighth of the full
// size, 6 x 4 pixels per cell, independent of the view's zoom, scroll and
// layer switches; no marks, lights or labels.

#include "core/map/file_result.h"
#include "render/overview_export.h"
#include "core/images/library_set.h"
#include "core/map/map_document.h"

#include <QImage>

#include <string>

namespace mapedit {

// The whole picture at once: (width x 48) div 8 by (height x 32) div 8 pixels, white, with background
// tiles, middle tiles (always with black transparent) and objects standing on
// the bottom edge of their cells, at zoom 0.125.
QImage RenderMapPicture(const MapDocument& doc, LibrarySet& libraries);

// Writes the same picture to `path` band by band (overview_export.h): PNG
// when the name ends in ".png" (any case), a Windows bitmap otherwise.
// Replaces an existing file; on failure leaves the previous file (or none) in
// place and gives the system's reason.
// `progress` hears of every band written and may stop the export.
FileResult SaveMapPicture(const MapDocument& doc, LibrarySet& libraries, const std::string& path,
                          const ExportProgress& progress = {});

} // namespace mapedit
