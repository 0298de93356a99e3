/*
 * A linear congruential generator whose one shared seed is all its state; each Random call
 * advances it first.
 */
#include "core/util/random.h"

namespace mapedit {
namespace {
uint32_t g_seed = 0;
}

int Random(int n) {
    g_seed = g_seed * 134775813u + 1u;
    return int(uint32_t((uint64_t(g_seed) * uint64_t(uint32_t(n))) >> 32));
}

uint32_t RandomSeed() { return g_seed; }
void ResetRandom(uint32_t seed) { g_seed = seed; }

} // namespace mapedit
