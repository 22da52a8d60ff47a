#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "engine/BlockPool.h"

namespace {

using engine::BlockPool;

std::uintptr_t At(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// Blocks taken one after another follow each other, whatever their sizes, so one body's blocks sit
// together; every block is aligned, owned and as large as asked (writing it whole must not touch another).
TEST(BlockPool, CutsBlocksOfMixedSizesInTheOrderTaken) {
    BlockPool pool;
    const std::size_t sizes[] = {767, 111, 103, 79, 248, 216, 1, 16, 17, 1024};
    std::vector<void*> blocks;
    for (std::size_t size : sizes) {
        void* b = pool.Allocate(size);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(At(b) % 16, 0u) << size;
        EXPECT_TRUE(pool.Owns(b)) << size;
        std::memset(b, 0xab, size);
        blocks.push_back(b);
    }
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        const std::size_t previous = (sizes[i - 1] + 15) / 16 * 16;
        EXPECT_EQ(At(blocks[i]), At(blocks[i - 1]) + previous + 16) << "block " << i;
    }
    EXPECT_EQ(pool.SlabCount(), 1u);
    for (void* b : blocks) pool.Free(b);
}

// A freed block comes back for the next block of its size class and no other; blocks in use stay distinct.
TEST(BlockPool, ReusesAFreedBlockForItsSizeClassOnly) {
    BlockPool pool;
    void* a = pool.Allocate(100);
    void* b = pool.Allocate(200);
    pool.Free(a);
    void* other = pool.Allocate(200);  // another class: a fresh block
    EXPECT_NE(other, a);
    EXPECT_EQ(pool.Allocate(97), a);  // 97 and 100 round to the same 112 bytes
    std::set<void*> live{a, b, other};
    for (int i = 0; i < 2000; ++i) {
        void* p = pool.Allocate(static_cast<std::size_t>(1 + i % 300));
        EXPECT_TRUE(live.insert(p).second) << "handed out twice at " << i;
    }
    EXPECT_GT(pool.SlabCount(), 1u);  // 2000 blocks of up to 300 bytes outgrow one slab
    for (void* p : live) pool.Free(p);
}

// Large blocks and blocks the heap gave before the pool was installed are handed back to the heap (the
// sanitizer run checks they are freed correctly).
TEST(BlockPool, LeavesLargeAndForeignBlocksToTheHeap) {
    BlockPool pool;
    void* large = pool.Allocate(BlockPool::kMaxBlock + 1);
    ASSERT_NE(large, nullptr);
    EXPECT_FALSE(pool.Owns(large));
    std::memset(large, 1, BlockPool::kMaxBlock + 1);
    pool.Free(large);
    void* foreign = std::malloc(64);
    EXPECT_FALSE(pool.Owns(foreign));
    pool.Free(foreign);
    pool.Free(nullptr);
    EXPECT_EQ(pool.SlabCount(), 0u);
}

}  // namespace
