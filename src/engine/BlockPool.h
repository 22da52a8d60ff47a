#pragma once

// BlockPool: small blocks carved in order from large slabs, with a free list per size class.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

// Objects a frame walks by the thousand (the physics library's blocks per body: the body, its broadphase
// proxy and tree leaf, its shapes, and the world's records; the transforms) land from the general heap
// between everything else made at the same time, so a pass over them touches a new page for each. A pool
// cuts its blocks one after another from slabs of its own, in the order they are taken, so a pass walks
// them as one stretch of memory. Each block carries a 16-byte header with its
// size class; a freed block waits on its class's list for the next block of that size. Blocks above
// kMaxBlock come from the heap. Memory is never returned.
class BlockPool {
public:
    static constexpr std::size_t kGrain = 16;            // block sizes are multiples of this
    static constexpr std::size_t kMaxBlock = 1024;       // larger blocks come from the heap
    static constexpr std::size_t kSlabBytes = 1u << 18;  // slabs are this size and aligned to it

    BlockPool() = default;
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Never null; aligned to 16 bytes, like the heap's blocks.
    void* Allocate(std::size_t size);
    // A block of this pool's Allocate (any size), or null.
    void Free(void* block) noexcept;

    // Whether block lies in one of this pool's slabs.
    bool Owns(const void* block) const noexcept;
    std::size_t SlabCount() const noexcept;

    // The pool of the physics library's and the physics world's blocks; it lives for the whole program,
    // since the library may free a block during static destruction.
    static BlockPool& Shared();

private:
    static constexpr std::size_t kClasses = kMaxBlock / kGrain;
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Header {
        std::uint32_t classIndex;
        std::uint32_t unused[3];
    };
    static_assert(sizeof(Header) == 16);
    struct Slab {
        std::uintptr_t base;
    };
    const Slab* FindSlab(const void* block) const noexcept;

    mutable std::mutex mutex_;
    FreeBlock* free_[kClasses] = {};
    std::byte* fresh_ = nullptr;  // the untouched rest of the newest slab
    std::byte* end_ = nullptr;
    std::vector<Slab> slabs_;  // sorted by base
};

}  // namespace engine
