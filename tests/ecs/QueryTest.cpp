#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "TestComponents.h"
#include "ecs/World.h"

using namespace ecs_test;
using kel::Entity;
using kel::Iteration;
using kel::Q;
using kel::World;

namespace {

std::vector<int> VisitA(World& world) {
    std::vector<int> seen;
    Q(world).For<A>([&](A& a) { seen.push_back(a.value); });
    return seen;
}

Entity Make(World& world, int a, bool withB = false) {
    Entity e = world.CreateEntity();
    e.AddComponent<A>({a});
    if (withB) e.AddComponent<B>({a});
    return e;
}

}  // namespace

TEST(Filter, IncludeExcludeAndDeferredChanges) {
    World world;
    Entity first = Make(world, 1);
    Make(world, 2, true);
    Entity third = Make(world, 3);
    std::vector<int> seen;
    Q(world).Include<A>().Exclude<B>().For([&](Entity e) {
        seen.push_back(e.GetComponent<A>().value);
        // Giving B to a later row does not stop its visit: the change waits.
        if (e == first) third.AddComponent<B>();
        EXPECT_FALSE(third.HasComponent<B>());
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    EXPECT_TRUE(third.HasComponent<B>());
    seen.clear();
    Q(world).Include<A>().Exclude<B>().For([&](Entity e) { seen.push_back(e.GetComponent<A>().value); });
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(Filter, ComponentsArriveInTheGivenOrder) {
    World world;
    Entity e = world.CreateEntity();
    e.AddComponent<B>({2});
    e.AddComponent<A>({1});
    e.AddComponent<C>({3});
    int calls = 0;
    Q(world).For<C, A>([&](C& c, A& a) {
        EXPECT_EQ(c.value, 3);
        EXPECT_EQ(a.value, 1);
        ++calls;
    });
    Q(world).For<B, C, A>([&](Entity self, B& b, C& c, A& a) {
        EXPECT_EQ(self, e);
        EXPECT_EQ(b.value * 100 + c.value * 10 + a.value, 231);
        a.value = 9;  // references into storage
        ++calls;
    });
    Q(world).For<A>([&](Entity, A& a) {
        EXPECT_EQ(a.value, 9);
        ++calls;
    });
    EXPECT_EQ(calls, 3);
}

TEST(Filter, VisitsArchetypesInCreationOrderAndRowsAscending) {
    World world;
    std::vector<int> expected;
    for (int i = 0; i < 150; ++i) Make(world, i, i % 2 == 1);  // rows across several chunks of 64
    for (int i = 0; i < 150; i += 2) expected.push_back(i);    // {A} was made first
    for (int i = 1; i < 150; i += 2) expected.push_back(i);
    EXPECT_EQ(VisitA(world), expected);
}

TEST(Filter, EarlyStop) {
    World world;
    Entity first = Make(world, 1);
    Make(world, 2);
    Make(world, 3, true);
    int calls = 0;
    Q(world).For<A>([&](Iteration& iteration, Entity e, A&) {
        ++calls;
        e.AddComponent<C>({5});
        iteration.done = true;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(first.HasComponent<C>());  // the requested change was still carried out
    EXPECT_EQ(world.componentOperationLock, 0);
    calls = 0;
    Q(world).For<A, B>([&](Iteration& iteration, Entity, A&, B&) {
        ++calls;
        iteration.done = false;
    });
    EXPECT_EQ(calls, 1);
    calls = 0;
    Q(world).For([&](Iteration& iteration, Entity) {
        ++calls;
        iteration.done = calls == 2;
    });
    EXPECT_EQ(calls, 2);
}

TEST(Filter, TagsSelectEntitiesAndShareTheQuery) {
    kel::Tag::Reset();
    World world;
    const int dog = kel::Tag::Hash("dog");
    const int cat = kel::Tag::Hash("cat");
    for (int i = 0; i < 4; ++i) {
        Entity e = Make(world, i);
        e.AddComponent<kel::TagComp>({i % 2 == 0 ? dog : cat});
    }
    Make(world, 10);  // untagged
    std::vector<int> dogs;
    Q(world, dog).For<A>([&](A& a) { dogs.push_back(a.value); });
    EXPECT_EQ(dogs, (std::vector<int>{0, 2}));
    kel::Query& dogQuery = Q(world, dog).Include<A>().GetQuery();
    kel::Query& catQuery = Q(world, cat).Include<A>().GetQuery();
    kel::Query& untagged = Q(world).Include<A>().GetQuery();
    EXPECT_EQ(&dogQuery, &catQuery);
    EXPECT_NE(&dogQuery, &untagged);
    EXPECT_EQ(Q(world, cat).Singleton<A>().ref1().value, 1);
    // Untagged: row 0 of the first non-empty archetype, {A} (made first, now holding the untagged entity).
    EXPECT_EQ(Q(world).Singleton<A>().ref1().value, 10);
    EXPECT_TRUE(Q(world, kel::Tag::Hash("bird")).Singleton<A>().IsEmpty());
    EXPECT_EQ(untagged.ToString(), "[+] A [-] ");
}

TEST(Filter, NothingMatches) {
    World world;
    Make(world, 1);
    int calls = 0;
    Q(world).For<C>([&](C&) { ++calls; });
    Q(world).Include<A>().Exclude<A>().For<A>([&](A&) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Q(world).Singleton<C>().IsEmpty());
    EXPECT_THROW(Q(world).Singleton<C>().ref1(), std::logic_error);
}

TEST(Filter, NestedIterationsPlayBackOnceAtTheOutermostEnd) {
    World world;
    Entity a = Make(world, 1);
    Make(world, 2);
    Q(world).For<A>([&](Entity outer, A&) {
        Q(world).For<A>([&](Entity inner, A&) {
            if (inner == outer) inner.AddComponent<B>({outer.id.idx});
        });
        EXPECT_EQ(world.componentOperationLock, 1);
        EXPECT_FALSE(outer.HasComponent<B>());  // still waiting for the outer end
    });
    EXPECT_EQ(a.GetComponent<B>().value, a.id.idx);
    int withB = 0;
    Q(world).For<B>([&](B&) { ++withB; });
    EXPECT_EQ(withB, 2);
}

// Entities with A spread over `archetypes` archetypes (A plus a different subset of B, C, D, Hooked each).
std::vector<Entity> SpreadOverArchetypes(World& world, int archetypes) {
    std::vector<Entity> made;
    for (int k = 0; k < archetypes; ++k) {
        Entity e = Make(world, k);
        if (k & 1) e.AddComponent<B>();
        if (k & 2) e.AddComponent<C>();
        if (k & 4) e.AddComponent<D>();
        if (k & 8) e.AddComponent<Hooked>();
        made.push_back(e);
    }
    return made;
}

TEST(Filter, NestedIterationsKeepTheirOwnCountsAtAnyArchetypeCount) {
    // Few archetypes and many take different paths for the counts; inner iterations that grow every
    // archetype must leave the outer one's counts alone either way.
    for (int archetypes : {3, 12}) {
        World world;
        SpreadOverArchetypes(world, archetypes);
        int outerCalls = 0;
        int innerCalls = 0;
        Q(world).For<A>([&](Entity, A&) {
            ++outerCalls;
            Q(world).For<A>([&](A&) { ++innerCalls; });
            // Binding is immediate: one more entity with A in the first archetype, every time.
            Entity bound = world.CreateEntity();
            kel::BitSet& bits = world.BitsAhead(bound.id.idx);
            bits.SetBit(kel::ComponentInfo<A>::Id());
            world.ChangeArchetype(bound.id, world.CreateArchetype(bits));
        });
        EXPECT_EQ(outerCalls, archetypes) << archetypes << " archetypes";
        // The k-th inner iteration sees the originals and the k - 1 entities bound before it.
        EXPECT_EQ(innerCalls, archetypes * archetypes + archetypes * (archetypes - 1) / 2)
            << archetypes << " archetypes";
    }
}

TEST(Filter, ManyAlternatingFiltersEachFindTheirOwnQuery) {
    // More filters than the world's small query cache has places, so that cached entries collide.
    World world;
    SpreadOverArchetypes(world, 16);
    auto count = [&](int mask) {
        kel::Filter f = Q(world);
        if (mask & 1) f.Include<B>();
        if (mask & 2) f.Include<C>();
        if (mask & 4) f.Exclude<D>();
        if (mask & 8) f.Exclude<Hooked>();
        if (mask & 16) f.Include<Hooked>();
        int n = 0;
        f.For<A>([&](A&) { ++n; });
        return n;
    };
    auto expected = [](int mask) {
        int n = 0;
        for (int k = 0; k < 16; ++k) {
            const bool b = k & 1, c = k & 2, d = k & 4, h = k & 8;
            if ((mask & 1 && !b) || (mask & 2 && !c) || (mask & 4 && d) || (mask & 8 && h) ||
                (mask & 16 && !h))
                continue;
            ++n;
        }
        return n;
    };
    for (int round = 0; round < 3; ++round)
        for (int mask = 0; mask < 32; ++mask) ASSERT_EQ(count(mask), expected(mask)) << "mask " << mask;
    EXPECT_EQ(world.queries.size(), 32u);
}

TEST(Filter, EntitiesBoundDuringAnIterationAreNotVisited) {
    // The scene binding changes archetypes at once, even inside a callback; the running iteration works
    // on the counts taken at its start, including when an inner iteration over the same query runs.
    World world;
    Make(world, 1);
    Make(world, 2, true);
    int outerCalls = 0;
    Q(world).For<A>([&](Entity, A&) {
        ++outerCalls;
        if (outerCalls > 1) return;
        for (bool withB : {false, true}) {
            Entity bound = world.CreateEntity();
            kel::BitSet& bits = world.BitsAhead(bound.id.idx);
            bits.SetBit(kel::ComponentInfo<A>::Id());
            // Once into a new archetype {A, C}, once into {A, B}, which the outer iteration visits later.
            bits.SetBit(withB ? kel::ComponentInfo<B>::Id() : kel::ComponentInfo<C>::Id());
            world.ChangeArchetype(bound.id, world.CreateArchetype(bits));
            world.GetComponent<A>(bound.id).value = 100;
        }
        int innerCalls = 0;
        Q(world).For<A>([&](A&) { ++innerCalls; });
        EXPECT_EQ(innerCalls, 4);
    });
    EXPECT_EQ(outerCalls, 2);
    EXPECT_EQ(VisitA(world).size(), 4u);
}

TEST(Filter, RemoveComponentAll) {
    World world;
    Entity bare = world.CreateEntity();  // never had a component: not in any archetype
    Entity a = Make(world, 1);
    Entity ab = Make(world, 2, true);
    Entity b = world.CreateEntity();
    b.AddComponent<B>();
    Q(world).RemoveComponentAll<B>();
    EXPECT_FALSE(ab.HasComponent<B>());
    EXPECT_FALSE(b.HasComponent<B>());
    EXPECT_TRUE(a.HasComponent<A>());
    EXPECT_TRUE(ab.HasComponent<A>());
    EXPECT_EQ(world.entityDataList[bare.id.idx].archetype, nullptr);
    int all = 0;
    Q(world).For([&](Entity) { ++all; });
    EXPECT_EQ(all, 3);  // the empty archetype counts, the bare entity does not
}

TEST(Query, TextForm) {
    World world;
    EXPECT_EQ(Q(world).Include<B>().Include<A>().Exclude<C>().GetQuery().ToString(), "[+] A,B [-] C");
}

TEST(Filter, ExceptionInCallbackReleasesTheLock) {
    World world;
    Entity e = Make(world, 1);
    Make(world, 2);
    EXPECT_THROW(Q(world).For<A>([&](Entity self, A&) {
        self.AddComponent<B>({7});
        Q(world).For<A>([](A&) { throw std::runtime_error("inner failure"); });
    }),
                 std::runtime_error);
    EXPECT_EQ(world.componentOperationLock, 0);
    EXPECT_EQ(e.GetComponent<B>().value, 7);  // what was recorded before the throw was carried out
    // The world works normally afterwards.
    e.Destroy();
    EXPECT_FALSE(e.IsAlive());
    EXPECT_EQ(VisitA(world), (std::vector<int>{2}));
}

TEST(Filter, DebugModeRecordsCallSites) {
    World world;
    Make(world, 1);
    World::EnableDebug = true;
    const int line = __LINE__ + 1;
    for (int i = 0; i < 2; ++i) Q(world).For<A>([](A&) {});  // one call site, recorded once
    World::EnableDebug = false;
    kel::Query& query = Q(world).Include<A>().GetQuery();
    ASSERT_EQ(query.callers.size(), 1u);
    // "{file} {method}(): {line}", the method by its bare name.
    EXPECT_EQ(query.callers.begin()->second, "QueryTest.cpp TestBody(): " + std::to_string(line));
    EXPECT_EQ(query.callers.begin()->first, __FILE__ + std::to_string(line));  // full path and line
    Q(world).For<A>([](A&) {});
    EXPECT_EQ(query.callers.size(), 1u);  // off: nothing recorded
}

TEST(Filter, EveryQStartsFromAnEmptyMask) {
    World world;
    Make(world, 1, true);
    Q(world).Include<B>().Exclude<A>();
    int calls = 0;
    Q(world).For<A>([&](A&) { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST(Filter, TypeOnlyFiltersFindTheQueryOfTheirWorldAndTheirWholeMask) {
    // A For over its own types alone remembers its query per type set: another world, a world made where
    // a destroyed one lived, a second For on the same filter and a filter with more in its mask must each
    // still get their own query.
    auto count = [](World& world) {
        int n = 0;
        Q(world).For<A>([&](A&) { ++n; });
        return n;
    };
    World one;
    Make(one, 1);
    {
        World two;
        Make(two, 1);
        Make(two, 2);
        EXPECT_EQ(count(one), 1);
        EXPECT_EQ(count(two), 2);
        EXPECT_EQ(count(one), 1);
    }
    {
        World three;  // may sit where `two` was
        EXPECT_EQ(count(three), 0);
        Make(three, 5, true);
        EXPECT_EQ(count(three), 1);
    }
    Make(one, 2, true);
    int a = 0;
    int ab = 0;
    Q(one).For<A>([&](A&) { ++a; }).For<B>([&](B&) { ++ab; });
    EXPECT_EQ(a, 2);
    EXPECT_EQ(ab, 1);  // the second For also includes A
    int withB = 0;
    Q(one).Include<B>().For<A>([&](A&) { ++withB; });
    EXPECT_EQ(withB, 1);
    EXPECT_EQ(count(one), 2);
}

TEST(Filter, LongArchetypesAreVisitedRowByRowAcrossChunksAndBlocks) {
    // 1,000 rows span chunk blocks of 1, 3 and 12 chunks: every row once, in order, with its own values,
    // and an early stop past the first blocks stops there.
    World world;
    std::vector<Entity> made;
    for (int i = 0; i < 1000; ++i) {
        made.push_back(world.CreateEntity());
        made.back().AddComponent<A>({i});
        made.back().AddComponent<B>({2 * i});
    }
    int next = 0;
    Q(world).For<A, B>([&](Entity e, A& a, B& b) {
        EXPECT_EQ(a.value, next);
        EXPECT_EQ(b.value, 2 * next);
        EXPECT_EQ(e, made[std::size_t(next)]);
        ++next;
    });
    EXPECT_EQ(next, 1000);
    int visited = 0;
    Q(world).For<B>([&](Iteration& it, Entity, B& b) {
        ++visited;
        if (b.value == 2 * 700) it.done = true;
    });
    EXPECT_EQ(visited, 701);
}

TEST(Filter, EveryRowOnceAtBlockEdgesAndPastTheLargestBlocks) {
    // Rows are visited stretch by stretch, a stretch running to the end of a block (1, 3, 12, 48, 192 chunks,
    // then 256 a block): each count around an edge visits every row once, in order, with its own values,
    // also for types given in descending id order, through a tag and with the entity handle, and an early
    // stop stops at its row.
    kel::Tag::Reset();
    const int dog = kel::Tag::Hash("dog");
    const int cat = kel::Tag::Hash("cat");
    for (int count : {1, 63, 64, 65, 256, 257, 1024, 16384, 16385, 20000}) {
        World world;
        std::vector<Entity> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(world.CreateEntity());
            made.back().AddComponent<A>({i});
            made.back().AddComponent<B>({-i});
            made.back().AddComponent<kel::TagComp>({i % 3 == 0 ? dog : cat});
        }
        int next = 0;
        bool inOrder = true;
        Q(world).For<B, A>([&](B& b, A& a) {
            inOrder = inOrder && a.value == next && b.value == -next;
            ++next;
        });
        EXPECT_TRUE(inOrder) << count << " rows";
        EXPECT_EQ(next, count);
        next = 0;
        Q(world).For<A, B>([&](Iteration& it, Entity, A& a, B&) {
            inOrder = inOrder && a.value == next;
            ++next;
            if (a.value == count / 2) it.done = true;
        });
        EXPECT_TRUE(inOrder) << count << " rows, stopped";
        EXPECT_EQ(next, count / 2 + 1);
        next = 0;
        Q(world, dog).For<A>([&](Entity e, A& a) {
            inOrder = inOrder && a.value == next && e == made[std::size_t(next)];
            next += 3;
        });
        EXPECT_TRUE(inOrder) << count << " rows, tagged";
        EXPECT_EQ(next, (count + 2) / 3 * 3);
    }
}
