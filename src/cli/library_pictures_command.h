#pragma once
// `mapedit-cli pictures LIB.orb -o DIR [--from A --to B]` and
// `mapedit-cli pack DIR -o LIB.orb [--colours 256|65536]`: library pictures
// out to PNG files and back.

#include <string>
#include <vector>

namespace mapedit::cli {

int RunPictures(const std::vector<std::string>& args);
int RunPack(const std::vector<std::string>& args);

} // namespace mapedit::cli
