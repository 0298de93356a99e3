#pragma once
// The per-set flags of the "Tile" palette, kept in the text file "Tile.atr":
// line k (from 0) is "1" when big-tile set k is flagged. The palette marks
// flagged sets with "#" and F1 toggles the flag of the selected set.
//
// File names: the flags are read from "Tile.atr" in the working folder and
// written as "Tile.Atr" in the start-up folder. On Windows these are one file;
// on a case-sensitive file system the reader looks for "Tile.atr" as written
// and, when there is none, for "Tile.Atr" and then for any other spelling of
// the name that differs only in case, so a saved file is found again.

#include "core/map/file_result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mapedit {

inline constexpr char kTileFlagsReadName[] = "Tile.atr";
inline constexpr char kTileFlagsWriteName[] = "Tile.Atr";

class TileFlags {
public:
    // One entry per set: 1 flagged, 0 not. May hold more entries than sets.
    const std::vector<uint8_t>& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }
    // True when entry `set` exists and is 1.
    bool isFlagged(int set) const;

    // Reads the flag file of `folder`. A line that is exactly "1" (after its
    // CR LF or LF ending is removed) flags its set; any other line does not.
    // When no file is found, or the file cannot be read, the entries stay as
    // they are. True when a file was read; a file found but not read gives its
    // reason, no file an empty one.
    FileResult loadSetFlags(const std::string& folder = ".");

    // The palette learnt the number of sets: with fewer than n entries, zeros
    // are appended until there are n + 1 (the palette's empty last row).
    void growForSetCount(int n);

    // 1 becomes 0, anything else 1. False (and nothing changes) when there is
    // no such entry.
    bool flip(int set);

    // Writes every entry as "1" or "0" with CR LF to startDir/"Tile.Atr",
    // through a temporary file renamed over the old one, so a failed write
    // leaves the old file as it was.
    FileResult saveSetFlags(const std::string& startDir) const;

    // The path the reader would use in `folder`, or empty when there is none.
    static std::string findFlagFile(const std::string& folder);

private:
    std::vector<uint8_t> entries_;
};

} // namespace mapedit
