/*
 * Serves the map of a segment project as cells: open reads the project file once to fix the grid
 * size, the identifier and the folder, and clears any rows loaded from an earlier project. Loaded
 * segment rows live in a map keyed by row index. keepRows turns a band of cell rows into segment
 * rows, drops the rows outside the band and loads the missing ones through loadRow. cell finds
 * only cells whose segment row is loaded and returns null for the rest.
 */
#include "core/segments/segment_world.h"

#include "core/segments/project_file.h"
#include "core/segments/segment_files.h"

#include <cstring>
#include <filesystem>
#include <memory>

namespace mapedit {

FileResult SegmentWorld::open(const std::string& projectPath) {
    ProjectFileFields fields;
    if (FileResult read = ReadProjectFile(projectPath, fields); !read) return read;
    cols_ = ClampSegmentCount(fields.cols);
    rows_ = ClampSegmentCount(fields.rows);
    // Counts that clamp to zero are refused here, so width and height are nonzero after a
    // successful open.
    if (cols_ == 0 || rows_ == 0)
        return FileResult::failure(projectPath + ": the project has " + std::to_string(fields.cols) + " x " +
                                   std::to_string(fields.rows) + " segments");
    ident_ = TrimBlanks(fields.ident);
    if (!IsSafeSegmentIdent(ident_)) return FileResult::failure(kBadIdentText + ident_ + " (" + projectPath + ")");
    folder_ = std::filesystem::path(projectPath).parent_path().string();
    loaded_.clear();
    return FileResult::success();
}

std::string SegmentWorld::segmentPath(int col, int row) const {
    return SegmentPath(folder_.empty() ? "." : folder_, SegmentName(ident_, col, row));
}

void SegmentWorld::keepRows(int first, int last) {
    // Cell rows become segment rows of 40 cells each: first 85 and last 130 give rows 2 to 3. A
    // negative first starts at row 0, a negative last keeps no row, and last is clamped to the
    // final segment row.
    const int firstRow = first < 0 ? 0 : first / kCells;
    const int lastRow = last < 0 ? -1 : (last / kCells < rows_ ? last / kCells : rows_ - 1);
    // erase returns the following iterator, so the loop stays valid while it removes rows.
    for (auto it = loaded_.begin(); it != loaded_.end();)
        it = it->first < firstRow || it->first > lastRow ? loaded_.erase(it) : std::next(it);
    for (int row = firstRow; row <= lastRow; ++row)
        if (!loaded_.count(row)) loadRow(row);
}

void SegmentWorld::loadRow(int row) {
    // Each segment takes a block of 40 x 40 cells at col * 1600, column by column inside it, to
    // match the x * 40 + y % 40 indexing in cell().
    std::vector<MapCell>& cells = loaded_[row];
    // assign fills the whole row with default cells, so a segment that is skipped below stays
    // empty.
    cells.assign(size_t(cols_) * kCells * kCells, MapCell{});
    SegmentCells segment;
    for (int col = 0; col < cols_; ++col) {
        // A segment that cannot be read is left empty, as the editor does;
        // cells a short file does not fill read as zero, that is empty.
        if (!ReadSegmentFile(segmentPath(col, row), segment) || segment.bytes.empty()) continue;
        std::memcpy(static_cast<void*>(cells.data() + size_t(col) * kCells * kCells), segment.bytes.data(),
                    segment.bytes.size());
    }
}

const MapCell* SegmentWorld::cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return nullptr;
    // For x 45 and y 83 this finds row 2 and index 1803, that is segment column 1 at local x 5 and
    // local y 3; a row that keepRows has not loaded gives null.
    auto it = loaded_.find(y / kCells);
    if (it == loaded_.end()) return nullptr;
    return &it->second[size_t(x) * kCells + size_t(y % kCells)];
}

} // namespace mapedit
