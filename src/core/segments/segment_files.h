#pragma once
// Segment files (.sem): one 40 x 40 block of the map in the .map layout.

#include "core/map/file_result.h"
#include "core/map/map_grid.h"

#include <functional>
#include <string>

namespace mapedit {

inline constexpr int kSegmentCells = 40; // a segment is 40 x 40 cells
inline constexpr size_t kSegmentFileSize = 19252; // header + 40 columns of 40 cells
inline constexpr int kSegmentWindowCells = 120;   // the segment window is 120 x 120 cells

// The file of a named segment in a project folder.
std::string SegmentPath(const std::string& projectDir, const std::string& name);

// Reads one segment file into the 40 x 40 block whose top-left cell is
// (x0, y0). A missing or unreadable file, or a header of width or height 0,
// leaves the block as it was. At most 40 columns are read whatever the header
// says (a wider file never spills into the neighbouring block), and every
// column is 40 cells; a short file fills what it holds. Parts of the block
// outside the grid are not touched.
void LoadSegment(MapGrid& grid, int x0, int y0, const std::string& path);

// Reads a segment file the way LoadSegment does and hands over each column
// present: `column`(k, bytes, n) with n <= 480 bytes of column k (fewer for
// the last column of a short file). False when the file is missing or
// unreadable or its header gives width or height 0.
bool ReadSegmentColumns(const std::string& path,
                        const std::function<void(int k, const unsigned char* bytes, size_t n)>& column);

// Writes the 40 x 40 block as a segment file (header 40 x 40), as it lies in
// the grid: no library conversion. The file is written beside the target and
// renamed over it, so a failed save leaves the old file whole.
FileResult SaveSegment(const MapGrid& grid, int x0, int y0, const std::string& path);

} // namespace mapedit
