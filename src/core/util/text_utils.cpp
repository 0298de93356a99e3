/*
 * Helpers for parsing integers and taking paths and fields apart, each giving a default or empty
 * result on bad input instead of failing. ParseIntDef strips the sign and base prefix, then
 * parseMagnitude checks every digit and the range. FileNameOnly and LowerExtension cut a path into
 * parts. NextToken returns the remainder, so callers loop by passing it back in.
 */
#include "core/util/text_utils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

namespace mapedit {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses digits in `base` into a magnitude; false on a bad digit, no digits or
// a magnitude beyond what a signed 64-bit value of the given sign can hold.
bool parseMagnitude(std::string_view digits, int base, bool negative, uint64_t& out) {
    if (digits.empty()) return false;
    // A negative value may reach one more than INT64_MAX, because -2^63 fits in int64_t but 2^63
    // does not.
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t v = 0;
    for (char c : digits) {
        int d = hexDigit(c);
        if (d < 0 || d >= base) return false;
        // Checked before multiplying, so the value never passes the limit: in base 10 with limit
        // L, v must be at most (L - d) / 10 for v * 10 + d <= L to hold.
        if (v > (limit - uint64_t(d)) / uint64_t(base)) return false;
        v = v * uint64_t(base) + uint64_t(d);
    }
    out = v;
    return true;
}

bool isSeparator(char c, std::string_view separators) {
    return separators.find(c) != std::string_view::npos;
}

bool isPathSeparator(char c) { return c == '\\' || c == '/' || c == ':'; }

} // namespace

int32_t ParseIntDef(std::string_view text, int32_t def) {
    if (text.empty()) return def;
    char first = text.front();
    // The first character is tested before the sign is removed. A base prefix is then accepted
    // after a sign, so "-$1F" parses to -31.
    if (!((first >= '0' && first <= '9') || first == '+' || first == '-')) return def;
    bool negative = false;
    std::string_view rest = text;
    if (rest.front() == '+' || rest.front() == '-') {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int base = 10;
    if (!rest.empty() && rest.front() == '$') {
        base = 16;
        rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        base = 16;
        rest.remove_prefix(2);
    }
    uint64_t magnitude = 0;
    if (!parseMagnitude(rest, base, negative, magnitude)) return def;
    // Two's complement negation in 64 bits; the cast below keeps the low 32 bits, so "4294967295"
    // gives -1.
    uint64_t value = negative ? (~magnitude + 1) : magnitude;
    return int32_t(uint32_t(value & 0xFFFFFFFFu));
}

std::string FileNameOnly(std::string_view path) {
    size_t nameStart = 0;
    for (size_t i = 0; i < path.size(); ++i)
        if (isPathSeparator(path[i])) nameStart = i + 1;
    std::string_view name = path.substr(nameStart);
    std::string_view ext;
    // The dot is searched for in the whole path but counts only if it lies in the last part, so
    // "a.b/c" has no extension.
    size_t dot = path.rfind('.');
    if (dot != std::string_view::npos && dot >= nameStart) ext = path.substr(dot);
    if (ext.empty()) return std::string(name);
    size_t at = name.find(ext);
    return std::string(name.substr(0, at == std::string_view::npos ? name.size() : at));
}

std::string NextToken(std::string_view source, std::string& token, std::string_view separators) {
    token.clear();
    // A source of kNextTokenLimit bytes or more gives an empty token and an empty rest, as if it
    // were used up.
    if (source.size() >= kNextTokenLimit || source.empty()) return {};
    size_t i = 0;
    while (i < source.size() && isSeparator(source[i], separators)) ++i;
    if (i == source.size()) return {};
    size_t start = i;
    while (i < source.size() && !isSeparator(source[i], separators)) ++i;
    std::string_view found = source.substr(start, i - start);
    // A NUL inside the field ends the token, but the rest still starts after the separator.
    size_t nul = found.find('\0');
    token.assign(found.substr(0, nul == std::string_view::npos ? found.size() : nul));
    if (i == source.size()) return {};
    // Exactly one separator is skipped here; any further ones are skipped by the leading loop of
    // the next call.
    return std::string(source.substr(i + 1));
}

std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

} // namespace mapedit
