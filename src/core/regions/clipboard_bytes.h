#pragma once
// The clipboard as bytes, for the system clipboard (MIME type
// kClipboardMimeType), so that cells can be pasted into another editor
// window. The bytes carry the names of the image libraries the copying
// editor had open, in their fixed order, because a cell names its pictures by
// their place in those libraries: the pasting window can compare them with
// its own and warn when they differ.
//
// Layout (integers little-endian): the 16-byte magic, the layer bits (1
// byte), the box left, top, right, bottom (4 x int32), the number of library
// names (uint16) and each name (uint16 length, bytes), the number of runs
// (uint32) and each run (x, y, length as int32), then the cells, 12 bytes
// each in the layout of the map files.

#include "core/map/file_result.h"
#include "core/regions/region_clipboard.h"

#include <string>
#include <vector>

namespace mapedit {

inline constexpr char kClipboardMimeType[] = "application/x-mapedit-cells";

std::string ClipboardToBytes(const Clipboard& clip, const std::vector<std::string>& libraryNames);

// Reads bytes written by ClipboardToBytes. Anything else (another magic,
// cut short, runs outside the grid or out of order, a box that is not the
// cells' bounding box) is refused with a reason and leaves `clip` and
// `libraryNames` as they were. Bits outside the layers are dropped.
FileResult ClipboardFromBytes(const std::string& bytes, Clipboard& clip,
                              std::vector<std::string>& libraryNames);

} // namespace mapedit
