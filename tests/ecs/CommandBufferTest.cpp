#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "TestComponents.h"
#include "WorldChecks.h"
#include "ecs/World.h"

using namespace ecs_test;
using kel::Entity;
using kel::Q;
using kel::World;

namespace {

// Runs body inside one iteration that visits exactly one entity, so its changes are recorded.
void InsideIteration(World& world, const std::function<void()>& body) {
    Entity driver = world.CreateEntity();
    driver.AddComponent<D>();
    Q(world).For<D>([&](D&) { body(); });
    driver.Destroy();
}

}  // namespace

TEST(EntityCommandBuffer, AdditionsWaitForTheEndOfTheIteration) {
    World world;
    Entity e = world.CreateEntity();
    e.AddComponent<B>();
    InsideIteration(world, [&] {
        e.AddComponent<A>({3});
        EXPECT_FALSE(e.HasComponent<A>());
    });
    EXPECT_TRUE(e.HasComponent<A>());
    int seen = 0;
    Q(world).For<A>([&](A& a) { seen = a.value; });
    EXPECT_EQ(seen, 3);
}

TEST(EntityCommandBuffer, DestroyedEntitiesDropTheirOperations) {
    HookedFixture hooks;
    World world;
    Entity e = world.CreateEntity();
    e.AddComponent<Hooked>({1});
    InsideIteration(world, [&] {
        e.AddComponent<A>({1});  // recorded before the destruction, dropped all the same
        e.Destroy();
        e.Destroy();  // twice in one batch: the slot is freed once
        e.RemoveComponent<Hooked>();
        EXPECT_TRUE(e.IsAlive());
        EXPECT_EQ(e.GetComponent<Hooked>().value, 1);
    });
    EXPECT_FALSE(e.IsAlive());
    EXPECT_EQ(HookLog::resets, (std::vector<int>{1}));  // once, from the destruction
    // The slot of e sits once on the free stack (the driver's slot is the other entry).
    EXPECT_EQ(world.entityDataList.freeIndices.numberOfItems, 2);
    Entity next1 = world.CreateEntity();
    Entity next2 = world.CreateEntity();
    EXPECT_NE(next1.id.idx, next2.id.idx);
}

TEST(EntityCommandBuffer, OneMoveStraightToTheFinalSet) {
    World world;
    Entity e = world.CreateEntity();
    e.AddComponent<C>();
    const auto before = world.archetypeMap.archetypes.size();
    InsideIteration(world, [&] {
        e.AddComponent<A>({1});
        e.AddComponent<B>({2});
    });
    // {C, D} for the driver's own component may be new; {A, C} alone must not be made.
    for (const auto& archetype : world.archetypeMap.archetypes) EXPECT_NE(archetype->ToString(), "A,C");
    EXPECT_EQ(world.entityDataList[e.id.idx].archetype->ToString(), "A,B,C");
    EXPECT_EQ(e.GetComponent<A>().value, 1);
    EXPECT_EQ(e.GetComponent<B>().value, 2);
    EXPECT_GE(world.archetypeMap.archetypes.size(), before + 1);
}

// Each consequence of the playback order, for the Hooked type (reset and assign hooks recorded).
TEST(EntityCommandBuffer, PlaybackOrderConsequences) {
    struct Case {
        const char* name;
        bool hasBefore;
        std::vector<int> ops;  // > 0: add with that value, 0: remove
        bool hasAfter;
        int valueAfter;
        std::vector<int> assigns;
        std::vector<int> resets;
        bool moved;
    };
    const std::vector<Case> cases = {
        {"add new", false, {5}, true, 5, {5}, {}, true},
        {"add existing overwrites", true, {5}, true, 5, {}, {}, false},
        {"two adds, last wins, one assign", false, {5, 6}, true, 6, {5}, {}, true},
        {"remove then add on holder", true, {0, 7}, true, 7, {7}, {}, false},
        {"add then remove on lacking", false, {5, 0}, false, 0, {}, {}, false},
        {"add then remove on holder", true, {5, 0}, false, 0, {}, {1}, true},
        {"remove holder", true, {0}, false, 0, {}, {1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HookedFixture hooks;
        World world;
        Entity e = world.CreateEntity();
        e.AddComponent<A>();
        if (c.hasBefore) e.AddComponent<Hooked>({1});
        HookLog::assigns.clear();
        auto* archetypeBefore = world.entityDataList[e.id.idx].archetype;
        InsideIteration(world, [&] {
            for (int op : c.ops) {
                if (op > 0)
                    e.AddComponent<Hooked>({op});
                else
                    e.RemoveComponent<Hooked>();
            }
        });
        EXPECT_EQ(e.HasComponent<Hooked>(), c.hasAfter);
        if (c.hasAfter) {
            EXPECT_EQ(e.GetComponent<Hooked>().value, c.valueAfter);
        }
        EXPECT_EQ(HookLog::assigns, c.assigns);
        EXPECT_EQ(HookLog::resets, c.resets);
        EXPECT_EQ(world.entityDataList[e.id.idx].archetype != archetypeBefore, c.moved);
        EXPECT_EQ(world.entityCommandBuffer.componentOperations.numberOfItems, 0);
    }
}

TEST(EntityCommandBuffer, PlaybackAlongKnownStepsMatchesTheFirstPlayback) {
    // The first round finds each archetype through the map; later rounds step along the edges it left.
    // Every round must end alike: same archetypes, values and hook calls.
    HookedFixture hooks;
    World world;
    std::vector<Entity> es;
    for (int i = 0; i < 3; ++i) {
        Entity e = world.CreateEntity();
        e.AddComponent<A>({i});
        e.AddComponent<B>({10 + i});
        es.push_back(e);
    }
    for (int round = 0; round < 3; ++round) {
        HookLog::resets.clear();
        HookLog::assigns.clear();
        Q(world).For<A>([&](Entity e, A& a) { e.AddComponent<Hooked>({a.value + 100 * round}); });
        for (const Entity& e : es) {
            ASSERT_EQ(world.entityDataList[e.id.idx].archetype->ToString(), "A,B,Hooked")
                << "round " << round;
            EXPECT_EQ(e.GetComponent<B>().value, 10 + e.GetComponent<A>().value);
        }
        EXPECT_EQ(HookLog::assigns, (std::vector<int>{100 * round, 1 + 100 * round, 2 + 100 * round}));
        Q(world).For<Hooked>([](Entity e, Hooked&) { e.RemoveComponent<Hooked>(); });
        for (const Entity& e : es) {
            ASSERT_EQ(world.entityDataList[e.id.idx].archetype->ToString(), "A,B") << "round " << round;
            EXPECT_EQ(e.GetComponent<B>().value, 10 + e.GetComponent<A>().value);
        }
        std::vector<int> resets = HookLog::resets;
        std::sort(resets.begin(), resets.end());
        EXPECT_EQ(resets, (std::vector<int>{100 * round, 1 + 100 * round, 2 + 100 * round}));
        ExpectConsistent(world);
    }
}

TEST(EntityCommandBuffer, AssignHookRunsAfterEveryMove) {
    HookedFixture hooks;
    World world;
    Entity first = world.CreateEntity();
    Entity second = world.CreateEntity();
    first.AddComponent<A>();
    second.AddComponent<A>();
    static World* observed = nullptr;
    static std::vector<bool> secondMovedAtAssign;
    static Entity watched;
    observed = &world;
    watched = second;
    secondMovedAtAssign.clear();
    kel::ComponentPool<Hooked>::Assign = [](Hooked& row, const Hooked& value) {
        row = value;
        secondMovedAtAssign.push_back(observed->HasComponent<B>(watched.id) &&
                                      observed->entityDataList[watched.id.idx].archetype->ToString() ==
                                          "A,B");
    };
    InsideIteration(world, [&] {
        first.AddComponent<Hooked>({1});  // recorded before the second entity's change
        second.AddComponent<B>();
    });
    EXPECT_EQ(secondMovedAtAssign, (std::vector<bool>{true}));
}

TEST(EntityCommandBuffer, EmptyPlaybackStillResetsUsedPools) {
    World world;
    Entity e = world.CreateEntity();
    InsideIteration(world, [&] { e.AddComponent<A>({1}); });
    auto* pool =
        world.entityCommandBuffer.addOperationPoolMap[std::size_t(kel::ComponentInfo<A>::Id())].get();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(world.entityCommandBuffer.usedOperationPools.size(), 1u);
    InsideIteration(world, [] {});
    EXPECT_EQ(static_cast<kel::AddOperationPool<A>*>(pool)->operations.numberOfItems, 0);
    EXPECT_EQ(world.entityCommandBuffer.usedOperationPools.size(), 1u);
    EXPECT_EQ(e.GetComponent<A>().value, 1);
}

TEST(EntityCommandBuffer, IterationInsideAHookDuringPlaybackIsNotPlayedTwice) {
    // A reset hook that runs an iteration during playback: its own records are carried out once, by the
    // running playback, and the batch's other records are not repeated.
    HookedFixture hooks;
    World world;
    static World* target = nullptr;
    target = &world;
    kel::ComponentPool<Hooked>::Reset = [](Hooked&) {
        Q(*target).For<C>([](Entity e, C& c) { e.AddComponent<B>({c.value}); });
    };
    Entity holder = world.CreateEntity();
    holder.AddComponent<Hooked>();
    Entity counter = world.CreateEntity();
    counter.AddComponent<C>({4});
    InsideIteration(world, [&] {
        holder.Destroy();
        counter.AddComponent<A>({1});
    });
    EXPECT_FALSE(holder.IsAlive());
    EXPECT_EQ(counter.GetComponent<B>().value, 4);
    EXPECT_EQ(counter.GetComponent<A>().value, 1);
    EXPECT_EQ(world.entityCommandBuffer.componentOperations.numberOfItems, 0);
    EXPECT_EQ(world.componentOperationLock, 0);
}

TEST(EntityCommandBuffer, ManyRecordsGrowTheLists) {
    World world;
    std::vector<Entity> entities;
    for (int i = 0; i < 1500; ++i) {
        entities.push_back(world.CreateEntity());
        entities.back().AddComponent<A>({i});
    }
    Q(world).For<A>([](Entity e, A& a) {
        e.AddComponent<B>({a.value});
        if (a.value % 3 == 0) e.Destroy();
    });
    int withB = 0;
    Q(world).For<A, B>([&](A& a, B& b) {
        EXPECT_EQ(a.value, b.value);
        EXPECT_NE(a.value % 3, 0);
        ++withB;
    });
    EXPECT_EQ(withB, 1000);
}

TEST(EntityCommandBuffer, ImmediateChangeFromAHookDuringMovesFindsTheRightArchetype) {
    // During playback the bit sets are updated before any move. A reset hook (run by x's move) that adds a
    // component at once to y, which is not moved yet: after the playback y sits in the archetype of its full
    // bit set. When the hook adds B, whose bit the playback has already set, y has no row of B to overwrite
    // and moves at once; the recorded value still comes last, in the values phase.
    struct Case {
        const char* name;
        bool hookAddsB;  // else C, which the batch does not touch
        const char* archetype;
    };
    for (Case c : {Case{"hook adds another type", false, "A,B,C"},
                   Case{"hook adds the type whose bit is ahead", true, "A,B"}}) {
        SCOPED_TRACE(c.name);
        HookedFixture hooks;
        World world;
        static Entity target;
        kel::ComponentPool<Hooked>::Reset = c.hookAddsB ? +[](Hooked&) { target.AddComponent<B>({9}); }
                                                        : +[](Hooked&) { target.AddComponent<C>({9}); };
        Entity warm = world.CreateEntity();
        warm.AddComponent<A>();
        warm.AddComponent<C>();  // the world now knows {A} + C = {A, C}
        Entity x = world.CreateEntity();
        x.AddComponent<A>();
        x.AddComponent<Hooked>();
        Entity y = world.CreateEntity();
        y.AddComponent<A>();
        target = y;
        InsideIteration(world, [&] {
            x.RemoveComponent<Hooked>();
            y.AddComponent<B>({4});
        });
        EXPECT_EQ(world.entityDataList[y.id.idx].archetype->ToString(), c.archetype);
        EXPECT_EQ(y.GetComponent<B>().value, 4);
        if (!c.hookAddsB) {
            EXPECT_EQ(y.GetComponent<C>().value, 9);
        }
        ExpectConsistent(world);
    }
}

TEST(EntityCommandBuffer, BitsAheadOfTheMoveAreSeenByHooksAndSettledAfterwards) {
    // The slots keep no bits of their own: between the bit-set and move phases the world holds the changed
    // sets. A reset hook run by x's move sees y's recorded addition and removal before y has moved.
    HookedFixture hooks;
    World world;
    static Entity watched;
    static std::vector<bool> seen;
    seen.clear();
    kel::ComponentPool<Hooked>::Reset = [](Hooked&) {
        seen.push_back(watched.HasComponent<B>());
        seen.push_back(watched.HasComponent<A>());
    };
    Entity x = world.CreateEntity();
    x.AddComponent<Hooked>();
    Entity y = world.CreateEntity();
    y.AddComponent<A>();
    watched = y;
    InsideIteration(world, [&] {
        x.RemoveComponent<Hooked>();
        y.AddComponent<B>({1});
        y.RemoveComponent<A>();
    });
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(world.entityDataList[y.id.idx].archetype->ToString(), "B");
    ExpectConsistent(world);
}

TEST(EntityCommandBuffer, AnAdditionOfAHeldTypeLeavesNoAddStep) {
    // An entity that holds A gets A again and C in one batch: its move for the A record goes to {A, B, C}
    // through the map. That is not a step that adds A, so no add edge may be remembered for it, or the
    // next such entity would move along it and give A a row too many and C none.
    World world;
    std::vector<Entity> es;
    for (int i = 0; i < 3; ++i) {
        es.push_back(world.CreateEntity());
        es.back().AddComponent<A>({i});
        es.back().AddComponent<B>({10 + i});
    }
    InsideIteration(world, [&] {
        for (const Entity& e : es) {
            e.AddComponent<A>({e.GetComponent<A>().value + 100});
            e.AddComponent<C>({20});
        }
    });
    ExpectConsistent(world);
    for (int i = 0; i < 3; ++i) {
        const Entity& e = es[std::size_t(i)];
        EXPECT_EQ(world.entityDataList[e.id.idx].archetype->ToString(), "A,B,C");
        EXPECT_EQ(e.GetComponent<A>().value, 100 + i);
        EXPECT_EQ(e.GetComponent<B>().value, 10 + i);
        EXPECT_EQ(e.GetComponent<C>().value, 20);
    }
}
