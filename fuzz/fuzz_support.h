#pragma once
// What every fuzz target shares: a private scratch folder for the files an
// input becomes, and the packing of two files into one input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mapedit::fuzz {

// A folder of this process (on tmpfs when there is one), removed at exit.
const std::string& ScratchDir();
std::string ScratchFile(const std::string& name);

// Replaces `path` with exactly these bytes; aborts when that fails, since a
// target that cannot write its input tests nothing.
void WriteFile(const std::string& path, std::string_view bytes);
void WriteFile(const std::string& path, const uint8_t* data, size_t size);
std::vector<uint8_t> ReadFile(const std::string& path);

// Two files in one input: a 4-byte little-endian length of the first, the
// first, then the second. A length beyond the input takes all of it.
struct TwoFiles {
    std::string_view first;
    std::string_view second;
};
TwoFiles SplitInput(const uint8_t* data, size_t size);
std::string JoinInput(std::string_view first, std::string_view second);

// Aborts with a message: an invariant the reader promises does not hold.
[[noreturn]] void Fail(const std::string& what);

} // namespace mapedit::fuzz
