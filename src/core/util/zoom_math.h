#pragma once
// Zoom arithmetic is done in extended precision (long double, 80-bit on this
// platform) and the zoom itself is stored as a double; the drift of the stored
// values decides some comparisons, so every product and rounding goes through
// these helpers.

#include <cfenv>
#include <cmath>

namespace mapedit {

// Nearest integer, halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
inline long long RoundHalfEven(long double v) {
    long double r = std::nearbyint(v); // default rounding mode: to nearest, ties to even
    return static_cast<long long>(r);
}

// Cut toward zero.
inline long long TruncToInt(long double v) { return static_cast<long long>(std::trunc(v)); }

} // namespace mapedit
