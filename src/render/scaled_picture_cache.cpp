/*
 * A least-recently-used cache. order_ holds entries most recent first, map_ points each key at its
 * list node, used_ sums the entries' costs, and trim() drops from the back until the sum fits the
 * budget.
 */
#include "render/scaled_picture_cache.h"

namespace mapedit {
namespace {

// Bytes plus 128 for bookkeeping, so a null picture still costs 128.
size_t costOf(const QImage& image) { return size_t(image.sizeInBytes()) + 128; }

} // namespace

ScaledPictureCache& ScaledPictureCache::instance() {
    // One shared cache, created on first call with the default budget.
    static ScaledPictureCache cache;
    return cache;
}

ScaledPictureCache::ScaledPictureCache(size_t budgetBytes) : budget_(budgetBytes) {}

size_t ScaledPictureCache::Hash::operator()(const ScaledKey& k) const {
    uint64_t h = k.library * 0x9E3779B97F4A7C15ull;
    // Index and keyed are packed together as index x 2 + keyed before mixing.
    h ^= (uint64_t(uint32_t(k.index)) << 1 | uint64_t(k.keyed)) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= k.zoomBits + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
    return size_t(h);
}

const QImage* ScaledPictureCache::find(const ScaledKey& key) {
    auto it = map_.find(key);
    if (it == map_.end()) return nullptr;
    // splice relinks the node without invalidating the iterators kept in map_.
    if (it->second != order_.begin()) order_.splice(order_.begin(), order_, it->second);
    return &it->second->image;
}

const QImage& ScaledPictureCache::insert(const ScaledKey& key, QImage image) {
    if (auto it = map_.find(key); it != map_.end()) {
        // A replaced entry leaves first, so its cost is not counted twice.
        used_ -= costOf(it->second->image);
        order_.erase(it->second);
        map_.erase(it);
    }
    used_ += costOf(image);
    order_.push_front({key, std::move(image)});
    map_.emplace(key, order_.begin());
    trim();
    return order_.front().image;
}

void ScaledPictureCache::clear() {
    map_.clear();
    order_.clear();
    used_ = 0;
}

void ScaledPictureCache::setBudget(size_t bytes) {
    budget_ = bytes;
    trim();
}

// Never drops the entry just inserted (the front), so a caller's reference
// to it stays valid.
void ScaledPictureCache::trim() {
    // A single entry larger than the budget stays, so used_ may exceed the budget.
    while (used_ > budget_ && order_.size() > 1) {
        const Entry& last = order_.back();
        used_ -= costOf(last.image);
        map_.erase(last.key);
        order_.pop_back();
    }
}

} // namespace mapedit
