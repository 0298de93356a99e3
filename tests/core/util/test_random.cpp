/*
 * Checks Random against an independent reference of its linear recurrence, pins its first draws
 * after ResetRandom, and checks that every result stays in [0, n) when starting from the largest
 * seed.
 */
#include "core/util/random.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace mapedit;

namespace {
// An independent statement of the generator: the high half of seed * n after the step.
uint32_t referenceNext(uint32_t& seed, uint32_t n) {
    seed = uint32_t(uint64_t(seed) * 134775813ull + 1ull);
    return uint32_t((uint64_t(seed) * n) >> 32);
}
} // namespace

TEST(Random, StartsFromSeedZeroAndFollowsTheLinearRecurrence) {
    ResetRandom();
    uint32_t seed = 0;
    for (int i = 0; i < 1000; ++i) {
        uint32_t n = uint32_t(1 + i % 60);
        ASSERT_EQ(Random(int(n)), int(referenceNext(seed, n))) << "draw " << i;
    }
}

TEST(Random, FirstDrawsOfFiveFromSeedZero) {
    ResetRandom();
    // seed 1 -> 0, seed 134775814 -> 0.156 * 5 = 0, ...
    EXPECT_EQ(Random(5), 0);
    EXPECT_EQ(RandomSeed(), 1u);
    EXPECT_EQ(Random(5), int((uint64_t(134775814u) * 5) >> 32));
}

TEST(Random, ResultIsAlwaysBelowN) {
    // The first step from 0xFFFFFFFF wraps to 2^32 − 134775812, near the top of the range, so the
    // first draw is 7, the largest value allowed.
    ResetRandom(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i) {
        int v = Random(8);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 8);
    }
}
