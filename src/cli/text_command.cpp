/*
 * Prints a map or segment file as text. It reads the cells with ReadFileCells, failing with status
 * 2 when the file cannot be read, and warns on stderr when the file is short. It writes a "size W
 * x H" line, then walks columns outer and rows inner, printing a line for each cell that has any
 * layer field set. Output is gathered in a string and written out whenever it passes one megabyte.
 */
#include "text_command.h"

#include "cli_args.h"

#include "core/segments/file_cells.h"
#include "core/merge/layer_fields.h"

#include <cstring>
#include <iostream>
#include <string>

namespace mapedit::cli {
namespace {

constexpr char kUsage[] = "usage: mapedit-cli text FILE.map|FILE.sem\n";

// The cell's line, or "" for an empty cell.
std::string cellLine(int x, int y, const MapCell& cell) {
    std::string line;
    for (RegionLayer layer : kAllLayers) {
        // A layer whose fields are all zero in this cell prints nothing; a cell with no such layer
        // gives "".
        if ((CellBits::of(cell) & InfoOf(layer).fields).zero()) continue;
        line += ' ' + std::string(LayerName(layer)) + '(' + FieldsText(cell, FieldsOf(layer)) + ')';
    }
    // Example: cell (12,7) with only a background field set gives "12,7 background(...)" plus a
    // newline.
    return line.empty() ? line : std::to_string(x) + ',' + std::to_string(y) + line + '\n';
}

} // namespace

int RunText(const std::vector<std::string>& arguments) {
    const ParsedArgs args = ParseArgs(arguments, {});
    if (!args.ok || args.positional.size() != 1) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& path = args.positional[0];
    FileCells cells;
    if (FileResult read = ReadFileCells(path, cells); !read) {
        std::cerr << read.reason << "\n";
        return 2;
    }
    if (cells.missingBytes > 0) std::cerr << "warning: " << ShortFileWarning(path, cells) << "\n";
    std::string out = "size " + std::to_string(cells.width) + " x " + std::to_string(cells.height) + "\n";
    for (int x = 0; x < cells.width; ++x)
        for (int y = 0; y < cells.height; ++y) {
            out += cellLine(x, y, cells.at(x, y));
            // Flushing once the buffer passes 1 << 20 = 1048576 bytes keeps memory bounded on a
            // large map.
            if (out.size() > (1u << 20)) {
                std::cout << out;
                out.clear();
            }
        }
    std::cout << out;
    // Status 2 when writing to standard output failed, for example into a closed pipe.
    return std::cout.good() ? 0 : 2;
}

} // namespace mapedit::cli
