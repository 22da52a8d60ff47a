#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "TestComponents.h"
#include "ecs/ComponentPool.h"
#include "ecs/ComponentRef.h"
#include "ecs/ECSChunkArray.h"
#include "ecs/World.h"

using namespace ecs_test;

namespace {

kel::ComponentPool<Hooked> PoolOf(int rows) {
    kel::ComponentPool<Hooked> pool;
    for (int i = 0; i < rows; ++i) {
        pool.AddComponent();
        pool[i].value = i * 10;
    }
    return pool;
}

}  // namespace

TEST(ECSChunkArray, GrowthKeepsReferences) {
    kel::ECSChunkArray<int> array(64, 1);
    for (int i = 0; i < 64; ++i) array.Add() = i;
    int& third = array[3];
    array.Add() = 64;
    EXPECT_EQ(array.NumberOfChunks(), 2);
    third = 333;
    EXPECT_EQ(array[3], 333);
    EXPECT_EQ(array[64], 64);
    EXPECT_EQ(array[100], 0);  // inside the last chunk: readable, default
    EXPECT_THROW(array[128], std::out_of_range);
    EXPECT_THROW(array[-1], std::out_of_range);
    // Many chunks: every earlier element stays where it was.
    std::vector<int*> addresses;
    for (int i = 0; i < 64 * 40; ++i) addresses.push_back(&array.Add());
    for (std::size_t i = 0; i < addresses.size(); ++i) ASSERT_EQ(addresses[i], &array[int(65 + i)]);
    kel::ECSChunkArray<int> odd(3, 1);  // a chunk size that is not a power of two
    for (int i = 0; i < 7; ++i) odd.Add() = i;
    EXPECT_EQ(odd[5], 5);
    EXPECT_EQ(odd.NumberOfChunks(), 3);
}

TEST(ECSChunkArray, BlockEndNamesTheChunksThatFollowEachOther) {
    // Iteration runs over chunks c .. BlockEnd(c) - 1 as over one array, so they must sit next to each
    // other, for the pools' first block of one chunk and for arrays made with other first blocks.
    struct Case {
        int firstChunks;
        std::vector<std::pair<int, int>> chunkAndEnd;  // expected ends
    };
    const std::vector<Case> cases = {
        {1,
         {{0, 1},
          {1, 4},
          {3, 4},
          {4, 16},
          {15, 16},
          {16, 64},
          {63, 64},
          {64, 256},
          {255, 256},
          {256, 512},
          {511, 512},
          {512, 768},
          {700, 768}}},
        {0, {{0, 1}, {1, 4}, {200, 256}, {300, 512}}},
        {2, {{0, 2}, {1, 2}, {2, 8}, {7, 8}, {8, 32}, {32, 128}, {128, 384}, {384, 640}}},
        {5, {{0, 5}, {4, 5}, {5, 20}, {20, 80}, {80, 320}, {319, 320}, {320, 576}}},
    };
    for (const Case& c : cases) {
        kel::ECSChunkArray<int> array(64, c.firstChunks);
        while (array.NumberOfChunks() < 800) array.Add();
        for (const auto& [chunk, end] : c.chunkAndEnd)
            EXPECT_EQ(array.BlockEnd(chunk), end) << "first block " << c.firstChunks << ", chunk " << chunk;
        if (c.firstChunks <= 1) {  // the pools' layout: a pass steps from block end to block end
            for (int end = 1; end < array.NumberOfChunks();
                 end = kel::ECSChunkArray<int>::NextBlockEnd(end)) {
                EXPECT_EQ(kel::ECSChunkArray<int>::NextBlockEnd(end), array.BlockEnd(end)) << "after " << end;
            }
        }
        for (int chunk = 0; chunk < array.NumberOfChunks(); ++chunk) {
            const int end = std::min(array.BlockEnd(chunk), array.NumberOfChunks());
            ASSERT_GT(end, chunk);
            for (int k = chunk + 1; k < end; ++k)
                ASSERT_EQ(array.Chunk(k), array.Chunk(k - 1) + 64)
                    << "first block " << c.firstChunks << ", chunks " << chunk << " to " << end;
        }
    }
}

TEST(ComponentPool, SwapAndRemoveWithoutHooks) {
    kel::ComponentPool<Hooked> pool = PoolOf(5);
    pool.SwapAndRemove(2);
    EXPECT_EQ(pool.Count(), 4);
    EXPECT_EQ(pool[2].value, 40);
    EXPECT_EQ(pool[4].value, 0);          // the vacated row is cleared
    pool.SwapAndRemoveComponentMoved(3);  // the last row onto itself
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool[3].value, 0);
}

TEST(ComponentPool, ResetHookSeesTheLeavingValue) {
    HookedFixture hooks;
    kel::ComponentPool<Hooked> pool = PoolOf(5);
    pool.SwapAndRemove(2);
    EXPECT_EQ(HookLog::resets, (std::vector<int>{20}));
    EXPECT_EQ(pool[2].value, 40);
    EXPECT_EQ(pool[4].value, 40);         // with a reset hook the vacated row is left as it was
    pool.SwapAndRemoveComponentMoved(0);  // a move: no hook
    EXPECT_EQ(HookLog::resets.size(), 1u);
}

TEST(ComponentPool, AssignHookDoesTheStoring) {
    HookedFixture hooks;
    kel::ComponentPool<Hooked> pool = PoolOf(1);
    pool.SetNewComponent(0, Hooked{5});
    EXPECT_EQ(pool[0].value, 5);
    HookLog::assignStores = false;
    pool.SetNewComponent(0, Hooked{9});
    EXPECT_EQ(pool[0].value, 5);  // a hook that ignores the value leaves the row
    EXPECT_EQ(HookLog::assigns, (std::vector<int>{5, 9}));
}

TEST(ComponentPool, MovesBetweenArchetypesCallNoHook) {
    HookedFixture hooks;
    kel::World world;
    auto e = world.CreateEntity();
    e.AddComponent<Hooked>({3});
    EXPECT_EQ(HookLog::assigns, (std::vector<int>{3}));
    e.AddComponent<A>({1});
    e.RemoveComponent<A>();
    EXPECT_TRUE(HookLog::resets.empty());
    EXPECT_EQ(HookLog::assigns.size(), 1u);
    EXPECT_EQ(e.GetComponent<Hooked>().value, 3);
    e.RemoveComponent<Hooked>();
    EXPECT_EQ(HookLog::resets, (std::vector<int>{3}));
    auto other = world.CreateEntity();
    other.AddComponent<Hooked>({8});
    other.Destroy();
    EXPECT_EQ(HookLog::resets, (std::vector<int>{3, 8}));
}

TEST(ComponentRef, ReadsItsRowAndRefusesEmpty) {
    kel::ComponentPool<Hooked> pool = PoolOf(3);
    kel::ComponentRef<Hooked> ref(&pool, 2);
    ref.ref1().value = 77;
    EXPECT_EQ(pool[2].value, 77);
    kel::ComponentRef<Hooked> empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_THROW(empty.ref1(), std::logic_error);
}
