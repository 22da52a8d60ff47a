// The per-callback component lists, bucketed by execution order, with holes filled on compaction.
#include "engine/Lifecycle.h"

#include <algorithm>

#include "engine/Assert.h"
#include "engine/LifecycleDetail.h"

namespace engine {

using lifecycle_detail::kNoSlot;

// Finds the bucket by binary search or inserts an empty one in its place, so buckets_ stays in
// ascending order. The reference holds only until the next insertion, which may move the buckets.
CallbackList::Bucket& CallbackList::BucketFor(int order) {
    auto it = std::lower_bound(buckets_.begin(), buckets_.end(), order,
                               [](const Bucket& b, int o) { return b.order < o; });
    if (it == buckets_.end() || it->order != order) it = buckets_.insert(it, Bucket{order, {}, 0});
    return *it;
}

void CallbackList::Add(Component& c, int order, std::uint32_t& slot) {
    Bucket& b = BucketFor(order);
    slot = static_cast<std::uint32_t>(b.items.size());
    b.items.push_back(&c);
}

// Leaves a null in place of the component instead of erasing it, so the slots stored for the
// others stay right until Compact.
void CallbackList::Remove(int order, std::uint32_t& slot) {
    if (slot == kNoSlot) return;
    Bucket& b = BucketFor(order);
    PAWPATH_ASSERT(slot < b.items.size() && b.items[slot] != nullptr);
    b.items[slot] = nullptr;
    ++b.holes;
    holes_ = true;
    slot = kNoSlot;
}

// Closes the holes in place and keeps the components' order: [A, null, C] becomes [A, C], and C's
// slot goes from 2 to 1. kind must be this list's own index into listSlot_, or another list's slot
// would be overwritten.
void CallbackList::Compact(int kind) {
    if (!holes_) return;
    for (Bucket& b : buckets_) {
        if (b.holes == 0) continue;
        std::size_t j = 0;
        for (std::size_t i = 0; i < b.items.size(); ++i) {
            if (Component* c = b.items[i]) {
                b.items[j] = c;
                c->listSlot_[kind] = static_cast<std::uint32_t>(j);
                ++j;
            }
        }
        b.items.resize(j);
        b.holes = 0;
    }
    holes_ = false;
}

void CallbackList::Snapshot(std::vector<Component*>& out) const {
    out.clear();
    for (const Bucket& b : buckets_)
        for (Component* c : b.items)
            if (c) out.push_back(c);
}

std::size_t CallbackList::Size() const noexcept {
    std::size_t n = 0;
    for (const Bucket& b : buckets_) n += b.items.size() - b.holes;
    return n;
}

}  // namespace engine
