#pragma once
// The picture of a diff: the overview of the newer map at the export's scale
// (6 x 4 pixels a cell), with the cells that changed as they are and a strong
// outline around them, and every other cell dimmed, so that a reviewer sees
// at once where the change is. Written band by band like the export.

#include "core/images/library_set.h"
#include "core/map/cell_source.h"
#include "core/map/file_result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mapedit {

inline constexpr uint32_t kDiffOutlineColour = 0xFFFF0000; // red

// `changed`: one byte per cell of `cells`, column by column (width x height),
// non-zero where the cell changed. PNG when `path` ends in ".png", BMP otherwise.
FileResult ExportDiffPicture(CellSource& cells, LibrarySet& libraries, const std::vector<uint8_t>& changed,
                             const std::string& path);

} // namespace mapedit
