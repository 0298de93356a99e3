#pragma once
// The whole map of a segment project, as one CellSource that is never held
// whole: segment rows are read from their .sem files when a band of cell rows
// is asked for and dropped when the band moves on. Missing or unreadable
// segments are empty. A project of C x R segments is 40C x 40R cells.

#include "core/map/cell_source.h"
#include "core/map/file_result.h"

#include <map>
#include <string>
#include <vector>

namespace mapedit {

class SegmentWorld : public CellSource {
public:
    // Reads the project file; its segments lie in the same folder.
    FileResult open(const std::string& projectPath);

    int width() const override { return cols_ * kCells; }
    int height() const override { return rows_ * kCells; }
    void keepRows(int first, int last) override;
    const MapCell* cell(int x, int y) const override;

    int segmentCols() const { return cols_; }
    int segmentRows() const { return rows_; }
    // The .sem path of a segment.
    std::string segmentPath(int col, int row) const;

private:
    static constexpr int kCells = 40;
    void loadRow(int row);

    std::string folder_;
    std::string ident_;
    int cols_ = 0;
    int rows_ = 0;
    // Loaded segment rows: cols_ x 40 columns of 40 cells, column by column.
    std::map<int, std::vector<MapCell>> loaded_;
};

} // namespace mapedit
