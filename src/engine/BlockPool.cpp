/*
 * Serves small blocks from 256 KiB slabs and hands larger requests to malloc. Allocate rounds the
 * size up to a 16-byte class, reuses the last freed block of that class if there is one, and
 * otherwise cuts a header and a block from the newest slab. Free tells the two origins apart by
 * address, then reads the class from the header in front of the block. One mutex guards the free
 * lists, the slab list and the cutting position.
 */
#include "engine/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PAWPATH_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAWPATH_POOL_ASAN 1
#endif
#endif

#ifdef PAWPATH_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

BlockPool::~BlockPool() {
    for (const Slab& s : slabs_) {
        // Lifts the pool's own poison first, since the heap that takes the slab back knows nothing
        // of it.
        POOL_UNPOISON(reinterpret_cast<void*>(s.base), kSlabBytes);
        std::free(reinterpret_cast<void*>(s.base));
    }
}

BlockPool& BlockPool::Shared() {
    // Deliberately never destroyed (see the header).
    static BlockPool* pool = new BlockPool;
    return *pool;
}

void* BlockPool::Allocate(std::size_t size) {
    if (size > kMaxBlock) {
        void* block = std::malloc(size);
        if (!block) throw std::bad_alloc();
        return block;
    }
    // Sizes 1 to 16 give class 0, 17 gives 16 / 16 = 1 (a 32-byte block) and 1024 gives 63, the
    // last class. Size 0 is handled apart because 0 - 1 would wrap around.
    const std::size_t index = size == 0 ? 0 : (size - 1) / kGrain;
    const std::size_t blockBytes = (index + 1) * kGrain;
    std::lock_guard lock(mutex_);
    if (FreeBlock* f = free_[index]) {
        // The list link lies inside the freed block, so the poison must go before next is read.
        POOL_UNPOISON(f, blockBytes);
        free_[index] = f->next;
        return f;
    }
    // A rest too short for this header and block is given up, even if a smaller request would
    // still fit in it.
    if (fresh_ == nullptr || static_cast<std::size_t>(end_ - fresh_) < sizeof(Header) + blockBytes) {
        void* slab = std::aligned_alloc(kSlabBytes, kSlabBytes);
        if (!slab) throw std::bad_alloc();
        const Slab entry{reinterpret_cast<std::uintptr_t>(slab)};
        // Keeps slabs_ sorted by base, which FindSlab's binary search relies on.
        slabs_.insert(std::upper_bound(slabs_.begin(), slabs_.end(), entry,
                                       [](const Slab& x, const Slab& y) { return x.base < y.base; }),
                      entry);
        POOL_POISON(slab, kSlabBytes);
        fresh_ = static_cast<std::byte*>(slab);
        end_ = fresh_ + kSlabBytes;
    }
    auto* header = reinterpret_cast<Header*>(fresh_);
    POOL_UNPOISON(header, sizeof(Header) + blockBytes);
    header->classIndex = static_cast<std::uint32_t>(index);
    POOL_POISON(header, sizeof(Header));
    void* block = fresh_ + sizeof(Header);
    fresh_ += sizeof(Header) + blockBytes;
    return block;
}

void BlockPool::Free(void* block) noexcept {
    if (!block) return;
    std::lock_guard lock(mutex_);
    // An address outside the slabs came from Allocate's malloc branch. The lock is already held
    // here, as FindSlab needs, because an insert may move the entries of slabs_.
    if (!FindSlab(block)) {
        std::free(block);
        return;
    }
    auto* header = reinterpret_cast<Header*>(static_cast<std::byte*>(block) - sizeof(Header));
    POOL_UNPOISON(header, sizeof(Header));
    const std::size_t index = header->classIndex;
    POOL_POISON(header, sizeof(Header));
    auto* f = static_cast<FreeBlock*>(block);
    // The link has to be written before the block is poisoned below.
    f->next = free_[index];
    free_[index] = f;
    POOL_POISON(block, (index + 1) * kGrain);
}

const BlockPool::Slab* BlockPool::FindSlab(const void* block) const noexcept {
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    // Finds the first slab that starts above the address, so only the one before it can hold the
    // block. With slabs at 0x40000 and 0xC0000, address 0x80010 picks the first, lies 0x40010 into
    // it, past its 0x40000 bytes, and gives null.
    auto it = std::upper_bound(slabs_.begin(), slabs_.end(), at,
                               [](std::uintptr_t a, const Slab& s) { return a < s.base; });
    if (it == slabs_.begin()) return nullptr;
    --it;
    return at - it->base < kSlabBytes ? &*it : nullptr;
}

bool BlockPool::Owns(const void* block) const noexcept {
    std::lock_guard lock(mutex_);
    return FindSlab(block) != nullptr;
}

std::size_t BlockPool::SlabCount() const noexcept {
    std::lock_guard lock(mutex_);
    return slabs_.size();
}

}  // namespace engine
