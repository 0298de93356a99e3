#pragma once
// The process-wide random generator. It starts from seed 0 in every run and is
// never reseeded by the editor, so a given sequence of edits always yields the
// same map.

#include <cstdint>

namespace mapedit {

// A uniform integer 0..n-1: seed := seed * 134775813 + 1 (mod 2^32), then the
// high 32 bits of the 64-bit product seed * n.
int Random(int n);

uint32_t RandomSeed();
// For tests and for starting a scripted session afresh.
void ResetRandom(uint32_t seed = 0);

} // namespace mapedit
