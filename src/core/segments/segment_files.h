#pragma once
// Segment files (.sem): one 40 x 40 block of the map in the .map layout.

#include "core/map/file_result.h"
#include "core/map/file_stamp.h"
#include "core/map/map_grid.h"

#include <string>
#include <vector>

namespace mapedit {

inline constexpr int kSegmentCells = 40; // a segment is 40 x 40 cells
inline constexpr size_t kSegmentFileSize = 19252; // header + 40 columns of 40 cells
inline constexpr int kSegmentWindowCells = 120;   // the segment window is 120 x 120 cells

// The file of a named segment in a project folder.
std::string SegmentPath(const std::string& projectDir, const std::string& name);

// The cells a segment file holds, as the file lays them out: column after
// column of 40 cells, at most 40 columns, and a short file's last column (or
// cell) cut where the file ends. Cells it does not hold are not placed.
struct SegmentCells {
    std::vector<unsigned char> bytes;
    // The file as it was read (Missing when there was none), so that a later
    // save can tell whether someone else wrote it since.
    FileStamp stamp;
};

// Reads one segment file. A missing file, or a header of width or height 0,
// gives no columns (and succeeds). At most 40 columns are read whatever the
// header says (a wider file never spills into the neighbouring block), and
// every column is 40 cells; a short file fills what it holds. Anything but a
// regular file, or a read that fails, is refused with its reason.
FileResult ReadSegmentFile(const std::string& path, SegmentCells& segment);

// Places what a segment file held into the 40 x 40 block whose top-left cell
// is (x0, y0); parts of the block outside the grid are not touched.
void PlaceSegment(MapGrid& grid, int x0, int y0, const SegmentCells& segment);

// ReadSegmentFile, then PlaceSegment; a refused file leaves the block as it was.
FileResult LoadSegment(MapGrid& grid, int x0, int y0, const std::string& path);

// Writes the 40 x 40 block as a segment file (header 40 x 40), as it lies in
// the grid: no library conversion. The file is replaced durably (see
// ReplaceFile), so a failed save leaves the old file whole. `written`, when
// given, receives on success the stamp of the file that was put in place.
FileResult SaveSegment(const MapGrid& grid, int x0, int y0, const std::string& path,
                       FileStamp* written = nullptr);

} // namespace mapedit
