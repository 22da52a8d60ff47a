// Steady-state iterations and command-buffer recording allocate nothing: every allocation of this
// program passes through the counting operator new of tests/support.
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "ecs/BitSetFactory.h"
#include "ecs/World.h"
#include "support/AllocationCounter.h"

using namespace ecs_test;
using kel::Entity;
using kel::Q;

namespace {

// One frame of a typical system schedule: reads, writes in place, deferred adds and removes, a tagged
// filter, a singleton, a nested iteration and a component stripped from every holder.
void Frame(kel::World& world) {
    Q(world).For<A, B>([](A& a, B& b) { a.value += b.value; });
    Q(world).Include<A>().Exclude<C>().For<A>([](Entity e, A& a) {
        if (a.value % 2 == 0) e.AddComponent<C>({a.value});
    });
    Q(world).For<C>([&](kel::Iteration& iteration, Entity e, C&) {
        Q(world).For<B>([](B& b) { b.value += 1; });
        e.RemoveComponent<C>();
        iteration.done = false;
    });
    Q(world, kel::Tag::Hash("a tag name longer than any short string")).For<A>([](Entity e, A&) {
        e.AddComponent<D>({1.0f});
    });
    Q(world).Include<D>().RemoveComponentAll<D>();
    Q(world).Singleton<B>().ref1().value += 1;
}

}  // namespace

TEST(Allocation, SteadyStateIterationAndRecordingAllocateNothing) {
    kel::World world;
    const int tag = kel::Tag::Hash("a tag name longer than any short string");
    for (int i = 0; i < 300; ++i) {
        Entity e = world.CreateEntity();
        e.AddComponent<A>({i});
        e.AddComponent<B>({1});
        if (i % 3 == 0) e.AddComponent<kel::TagComp>({tag});
    }
    for (int warmUp = 0; warmUp < 3; ++warmUp) Frame(world);

    const std::size_t before = kel_test::AllocationCount();
    for (int frame = 0; frame < 10; ++frame) Frame(world);
    EXPECT_EQ(kel_test::AllocationCount() - before, 0u);

    // The counter does see allocations (the test would pass vacuously otherwise).
    const std::size_t beforeArchetype = kel_test::AllocationCount();
    world.CreateArchetype(kel::BitSetFactory::CreateComponentBitSet());
    EXPECT_GT(kel_test::AllocationCount() - beforeArchetype, 0u);
}
