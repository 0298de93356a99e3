#pragma once
// Library pictures already scaled for a zoom, so that repaints at one zoom do
// not decode and scale the same picture again for every cell. Bounded by
// memory; the least recently used pictures go first. Every entry is exactly
// what scaling the decoded picture gives, so drawing from the cache draws the
// same pixels as drawing without it.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

namespace mapedit {

struct ScaledKey {
    uint64_t library = 0; // ImageLibrary::contentId()
    int index = 0;
    uint64_t zoomBits = 0;
    bool keyed = false;   // black made transparent
    bool operator==(const ScaledKey&) const = default;
};

class ScaledPictureCache {
public:
    static ScaledPictureCache& instance();

    explicit ScaledPictureCache(size_t budgetBytes = size_t(64) << 20);

    // The cached picture, or null when there is none. A cached picture may be
    // a null QImage: the picture scales to nothing.
    const QImage* find(const ScaledKey& key);
    const QImage& insert(const ScaledKey& key, QImage image);
    void clear();
    void setBudget(size_t bytes);
    size_t bytesUsed() const { return used_; }
    size_t size() const { return map_.size(); }

private:
    struct Hash {
        size_t operator()(const ScaledKey& k) const;
    };
    struct Entry {
        ScaledKey key;
        QImage image;
    };
    void trim();

    size_t budget_;
    size_t used_ = 0;
    std::list<Entry> order_; // most recent first
    std::unordered_map<ScaledKey, std::list<Entry>::iterator, Hash> map_;
};

} // namespace mapedit
