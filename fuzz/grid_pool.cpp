// Every edit script runs in a new editing session, whose grid and undo copy
// take 12 MB each. Fresh memory for them costs thousands of page faults per
// input, more than the script itself; so in the script fuzzer blocks of that
// size are kept for the next session instead of going back to the system.
// Only array allocations of at least kPooledBytes are kept; the blocks stay
// allocated as far as the sanitizer knows, so overruns past their ends are
// still caught.

#include <cstdlib>
#include <new>

namespace {

constexpr size_t kPooledBytes = size_t(8) << 20;
constexpr int kSlots = 8;

struct Block {
    void* memory = nullptr;
    size_t size = 0;
    bool inUse = false;
};
Block gBlocks[kSlots];

void* allocate(size_t size) {
    if (size >= kPooledBytes) {
        for (Block& b : gBlocks)
            if (b.memory && !b.inUse && b.size == size) {
                b.inUse = true;
                return b.memory;
            }
        for (Block& b : gBlocks)
            if (!b.memory) {
                b = {std::malloc(size), size, true};
                if (!b.memory) throw std::bad_alloc();
                return b.memory;
            }
    }
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void release(void* p) {
    for (Block& b : gBlocks)
        if (b.memory == p && p) {
            b.inUse = false;
            return;
        }
    std::free(p);
}

} // namespace

void* operator new[](size_t size) { return allocate(size); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
