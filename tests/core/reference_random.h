#pragma once
// The editor's generator stated independently of the code under test, for
// checking random variants: the high half of seed * n after the step.

#include <cstdint>

namespace mapedit::test {

class ReferenceRandom {
public:
    int next(uint32_t n) {
        seed_ = uint32_t(uint64_t(seed_) * 134775813ull + 1ull);
        return int((uint64_t(seed_) * n) >> 32);
    }
    uint32_t seed() const { return seed_; }

private:
    uint32_t seed_ = 0;
};

} // namespace mapedit::test
