#pragma once
// Small text helpers shared by every dialog and file reader. Their edge
// behaviour is relied upon (defaults for bad input, the field splitting of
// object set files).

#include <cstdint>
#include <string>
#include <string_view>

namespace mapedit {

// Whole-text integer conversion: optional sign, decimal digits or a hex number
// introduced by '$' or 0x after the sign. Empty text, a first character that is
// not a digit or sign, or any failure gives `def`. The low 32 bits are returned.
int32_t ParseIntDef(std::string_view text, int32_t def);

// The file name without folder and extension; '\\', '/' and ':' separate folders.
std::string FileNameOnly(std::string_view path);

// The extension of a path's last part ("/a/b.MAP" gives ".map"), in lower
// case; empty when it has none.
std::string LowerExtension(const std::string& path);

// Splits off the next field of `source`; returns the rest after the one
// separator that ended the token. An empty token means the source is used up.
std::string NextToken(std::string_view source, std::string& token, std::string_view separators);

inline int32_t IntMin(int32_t a, int32_t b) { return a < b ? a : b; }

inline constexpr size_t kNextTokenLimit = 20479;

} // namespace mapedit
