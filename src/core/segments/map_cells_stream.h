#pragma once
// The cells of a .map file read a block of columns at a time, for jobs that
// pass over whole files once and keep only what differs (diff): the file is
// never held whole, so two maps of a million cells are compared in the time
// and memory it takes to read them. Read by the editor's rules, like
// file_cells.h: the size from the header (at most 1011 x 1011), and what a
// short file lacks read as empty cells and counted.

#include "core/map/file_io.h"
#include "core/map/file_result.h"
#include "core/map/map_cell.h"

#include <string>

namespace mapedit {

// Unopened, a stream is a map of 0 x 0 cells (a file that is not there).
class MapCellsStream {
public:
    // Opens the file and reads its header; refuses what ReadFileCells refuses.
    FileResult open(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    // What the file lacks of what its header promises, in bytes.
    size_t missingBytes() const { return missing_; }
    const std::string& path() const { return path_; }
    // The file's 52 header bytes (zero where it had none).
    const std::string& header() const { return header_; }

    // The next `count` columns (count x height cells, column by column) into
    // `out`; cells past the end of the file are empty.
    FileResult readColumns(int count, MapCell* out);
    // What follows the cells (after every column was read): a map's trailer.
    FileResult readRest(std::string& out);

private:
    UniqueFd fd_;
    std::string path_;
    std::string header_;
    int width_ = 0, height_ = 0;
    size_t missing_ = 0;
    bool ended_ = false;
};

} // namespace mapedit
