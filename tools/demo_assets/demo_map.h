#pragma once
// Demo maps on the demo libraries, for benchmarks and pipeline tests: every
// big-tile slot filled, every other cell a small tile, every fourth cell an
// object, and now and then a mark, a light, a door or an animation. The same
// cells on every run; a world is the same pattern cut into segment files.

#include <string>

namespace demo {

// Writes a W x H map file; the libraries must already be in `libraryDir`.
bool WriteDemoMap(const std::string& libraryDir, const std::string& mapPath, int width, int height);

// Writes PROJECT.mp (identifier "W") and its COLS x ROWS segment files
// beside it.
bool WriteDemoWorld(const std::string& libraryDir, const std::string& projectPath, int cols, int rows);

} // namespace demo
