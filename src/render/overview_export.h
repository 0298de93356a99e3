#pragma once
// Writing the overview picture of a map or of a whole segment project band by
// band: only one band of pixel rows (a few megabytes) is held at a time,
// whatever the picture's size. BMP when the name does not end in ".png".

#include "core/images/library_set.h"
#include "core/map/cell_source.h"
#include "core/map/file_result.h"

#include <cstdint>
#include <functional>
#include <string>

namespace mapedit {

// Rows per band for a picture `width` pixels wide; 0 lets the exporter choose.
int OverviewBandRows(int64_t width, int64_t height, int requested = 0);

// Told the picture rows written so far and the picture's height after each
// band; false stops the export (it fails, and the old file stays).
using ExportProgress = std::function<bool(int64_t rowsDone, int64_t rows)>;

// Changes a band's pixels (rows y0 .. y0 + rows - 1, `width` pixels each)
// after it is drawn and before it is written.
using BandFilter = std::function<void(int y0, int rows, int64_t width, uint32_t* band)>;

// Replaces `path` as a whole (a failed export leaves the old file). The
// reason of a failure names the file.
FileResult ExportOverview(CellSource& cells, LibrarySet& libraries, const std::string& path,
                          int bandRows = 0, const ExportProgress& progress = {}, const BandFilter& filter = {});

} // namespace mapedit
