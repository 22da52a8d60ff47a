#include <gtest/gtest.h>

#include <climits>

#include "TestComponents.h"
#include "WorldChecks.h"
#include "ecs/ArchetypeMap.h"
#include "ecs/BitSetFactory.h"
#include "ecs/World.h"

using namespace ecs_test;
using kel::Entity;
using kel::World;

namespace {

kel::BitSet SetOf(std::initializer_list<int> ids) {
    kel::BitSet set = kel::BitSetFactory::CreateComponentBitSet();
    for (int id : ids) set.SetBit(id);
    return set;
}

int Id(auto tag) {
    return kel::ComponentInfo<decltype(tag)>::Id();
}

}  // namespace

TEST(Archetype, FirstComponentEntersItsArchetype) {
    World world;
    Entity e = world.CreateEntity();
    EXPECT_EQ(world.entityDataList[0].archetype, nullptr);
    e.AddComponent<A>({4});
    ASSERT_EQ(world.archetypeMap.archetypes.size(), 1u);
    auto& archetype = *world.archetypeMap.archetypes[0];
    EXPECT_EQ(archetype.ToString(), "A");
    EXPECT_EQ(archetype.Count(), 1);
    EXPECT_EQ(world.entityDataList[0].archetypeIdx, 0);
    EXPECT_EQ(e.GetComponent<A>().value, 4);
}

TEST(Archetype, AddingMovesAndKeepsValues) {
    HookedFixture hooks;
    World world;
    std::vector<Entity> e;
    for (int i = 0; i < 3; ++i) {
        e.push_back(world.CreateEntity());
        e.back().AddComponent<A>({i});
        e.back().AddComponent<Hooked>({100 + i});
    }
    HookLog::assigns.clear();
    e[0].AddComponent<B>({50});
    // A and Hooked copied without hooks; B set as new.
    EXPECT_EQ(e[0].GetComponent<A>().value, 0);
    EXPECT_EQ(e[0].GetComponent<Hooked>().value, 100);
    EXPECT_EQ(e[0].GetComponent<B>().value, 50);
    EXPECT_TRUE(HookLog::resets.empty());
    EXPECT_TRUE(HookLog::assigns.empty());
    // The last entity of {A, Hooked} took the vacated row 0.
    EXPECT_EQ(world.entityDataList[e[2].id.idx].archetypeIdx, 0);
    EXPECT_EQ(e[2].GetComponent<Hooked>().value, 102);
    EXPECT_EQ(e[1].GetComponent<A>().value, 1);
    EXPECT_EQ(world.entityDataList[e[0].id.idx].archetype->ToString(), "A,B,Hooked");
    ExpectConsistent(world);
}

TEST(Archetype, RepeatedAddsAlongKnownEdgesPastOneChunk) {
    // Past the first entity every add takes a remembered edge: the rows move in planned steps, pools grow
    // past 64 rows during a move, and the rows vacated out of order are refilled by the last entity.
    HookedFixture hooks;
    World world;
    constexpr int n = 150;
    std::vector<Entity> e;
    for (int i = 0; i < n; ++i) {
        e.push_back(world.CreateEntity());
        e.back().AddComponent<A>({i});
        e.back().AddComponent<C>({2 * i});
    }
    std::vector<int> expectedAssigns;
    for (int i = 0; i < n; i += 3) {  // every third one, so the source rows are not the last ones
        e[std::size_t(i)].AddComponent<Hooked>({1000 + i});
        expectedAssigns.push_back(1000 + i);
    }
    for (int i = 0; i < n; i += 3) e[std::size_t(i)].AddComponent<B>({-i});
    EXPECT_EQ(HookLog::assigns, expectedAssigns);  // once per new value, never for a move
    EXPECT_TRUE(HookLog::resets.empty());
    ExpectConsistent(world);
    for (int i = 0; i < n; ++i) {
        const Entity& x = e[std::size_t(i)];
        EXPECT_EQ(x.GetComponent<A>().value, i);
        EXPECT_EQ(x.GetComponent<C>().value, 2 * i);
        EXPECT_EQ(x.HasComponent<Hooked>(), i % 3 == 0);
        if (i % 3 == 0) {
            EXPECT_EQ(x.GetComponent<Hooked>().value, 1000 + i);
            EXPECT_EQ(x.GetComponent<B>().value, -i);
        }
    }
    // The sources gave up their rows: {A, C} keeps the others, {A, C, Hooked} is empty again, and its
    // vacated rows hold the default value.
    auto& slot = world.entityDataList[e[1].id.idx];
    EXPECT_EQ(slot.archetype->Count(), n - (n + 2) / 3);
    bool isNew = true;
    kel::Archetype& passed = world.archetypeMap.GetArchetype(SetOf({Id(A{}), Id(C{}), Id(Hooked{})}), isNew);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(passed.Count(), 0);
    EXPECT_EQ((*passed.GetComponentPool<Hooked>()).Count(), 0);
    EXPECT_EQ((*passed.GetComponentPool<Hooked>())[0].value, 0);
}

TEST(Archetype, RepeatedRemovalsAlongKnownPlans) {
    // Past the first entity every removal takes a remembered plan inline: the removed value leaves
    // through its reset hook once, in removal order, kept values move without hooks, and the last entity
    // refills each vacated row. Removing a type an entity lacks changes nothing.
    HookedFixture hooks;
    World world;
    constexpr int n = 150;
    std::vector<Entity> e;
    for (int i = 0; i < n; ++i) {
        e.push_back(world.CreateEntity());
        e.back().AddComponent<A>({i});
        e.back().AddComponent<Hooked>({1000 + i});
    }
    HookLog::assigns.clear();
    std::vector<int> expectedResets;
    for (int i = 0; i < n; i += 3) {
        e[std::size_t(i)].RemoveComponent<Hooked>();
        e[std::size_t(i)].RemoveComponent<Hooked>();  // now lacking: nothing happens
        e[std::size_t(i)].RemoveComponent<B>();       // never had it
        expectedResets.push_back(1000 + i);
    }
    EXPECT_EQ(HookLog::resets, expectedResets);
    EXPECT_TRUE(HookLog::assigns.empty());
    ExpectConsistent(world);
    for (int i = 0; i < n; ++i) {
        const Entity& x = e[std::size_t(i)];
        EXPECT_EQ(x.GetComponent<A>().value, i);
        EXPECT_EQ(x.HasComponent<Hooked>(), i % 3 != 0);
        if (i % 3 != 0) {
            EXPECT_EQ(x.GetComponent<Hooked>().value, 1000 + i);
        }
    }
    EXPECT_EQ(world.entityDataList[e[0].id.idx].archetype->ToString(), "A");
    EXPECT_EQ(world.entityDataList[e[0].id.idx].archetype->Count(), (n + 2) / 3);
}

TEST(Archetype, AnOverwritePlayedBackBesideAnAdditionLeavesNoEdge) {
    // A playback that moves an entity of {A} to {A, B} on the record of an overwrite of A must not
    // remember that step as "adding A to {A}": a later direct add of A to an entity of {A} overwrites.
    World world;
    Entity e = world.CreateEntity();
    e.AddComponent<A>({1});
    Entity other = world.CreateEntity();
    other.AddComponent<A>({2});
    kel::Q(world).For<A>([&](Entity x, A&) {
        if (x == e) {
            x.AddComponent<A>({10});
            x.AddComponent<B>({20});
        }
    });
    EXPECT_EQ(world.entityDataList[e.id.idx].archetype->ToString(), "A,B");
    EXPECT_EQ(e.GetComponent<A>().value, 10);
    other.AddComponent<A>({3});
    EXPECT_EQ(world.entityDataList[other.id.idx].archetype->ToString(), "A");
    EXPECT_FALSE(other.HasComponent<B>());
    EXPECT_EQ(other.GetComponent<A>().value, 3);
    ExpectConsistent(world);
}

TEST(Archetype, OverwriteRemoveMissingAndRemoveLast) {
    HookedFixture hooks;
    World world;
    Entity e = world.CreateEntity();
    e.AddComponent<Hooked>({1});
    const auto archetypes = world.archetypeMap.archetypes.size();
    e.AddComponent<Hooked>({2});
    EXPECT_EQ(e.GetComponent<Hooked>().value, 2);
    EXPECT_EQ(HookLog::assigns, (std::vector<int>{1}));  // the overwrite calls no hook
    EXPECT_EQ(world.archetypeMap.archetypes.size(), archetypes);

    e.RemoveComponent<A>();  // lacking: nothing happens
    EXPECT_EQ(world.archetypeMap.archetypes.size(), archetypes);

    e.RemoveComponent<Hooked>();
    auto* empty = world.entityDataList[e.id.idx].archetype;
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->componentPools.size(), 0u);
    EXPECT_EQ(empty->Count(), 1);
    int visited = 0;
    kel::Q(world).For([&](Entity) { ++visited; });
    EXPECT_EQ(visited, 1);
    EXPECT_THROW(e.GetComponent<Hooked>(), std::out_of_range);
    ExpectConsistent(world);
}

TEST(Archetype, NewArchetypesJoinCompatibleQueriesAtTheEnd) {
    World world;
    Entity a = world.CreateEntity();
    a.AddComponent<A>();
    kel::Query& withA = kel::Q(world).Include<A>().GetQuery();
    kel::Query& withoutB = kel::Q(world).Exclude<B>().GetQuery();
    ASSERT_EQ(withA.archetypes.size(), 1u);
    Entity ab = world.CreateEntity();
    ab.AddComponent<A>();
    ab.AddComponent<B>();
    ASSERT_EQ(withA.archetypes.size(), 2u);
    EXPECT_EQ(withA.archetypes.back(), world.entityDataList[ab.id.idx].archetype);
    EXPECT_EQ(withoutB.archetypes.size(), 1u);  // {A, B} is not compatible
    world.CreateArchetype(SetOf({Id(C{})}));
    EXPECT_EQ(withoutB.archetypes.size(), 2u);
    EXPECT_EQ(withA.archetypes.size(), 2u);
}

TEST(ArchetypeMap, CacheAndChains) {
    kel::ArchetypeMap map;
    bool isNew = false;
    auto setA = SetOf({2});
    auto& first = map.GetArchetype(setA, isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(&map.GetArchetype(setA, isNew), &first);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(map.cachedArchetype, &first);
    // Further sets are made once each and listed in creation order.
    std::vector<kel::Archetype*> made;
    for (auto ids : {std::initializer_list<int>{2, 3}, {3}, {1, 2, 3}}) {
        made.push_back(&map.GetArchetype(SetOf(ids), isNew));
        EXPECT_TRUE(isNew);
    }
    EXPECT_EQ(&map.GetArchetype(setA, isNew), &first);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(map.archetypes.size(), 4u);
    EXPECT_EQ(map.archetypes[3].get(), made[2]);
    // The map keeps its own copy of the set.
    setA.SetBit(5);
    EXPECT_FALSE(first.componentBitSet.IsBitSet(5));
}

TEST(ArchetypeMap, SignRuleOfTheBucket) {
    struct Case {
        std::uint32_t hash;
        int bucket;
    };
    for (Case c : {Case{0u, 0}, Case{5u, 5}, Case{130u, 2}, Case{0x80000000u, 0}, Case{0xffffffffu, 1},
                   Case{0xffffff7fu, 1}, Case{0x7fffffffu, 127}})
        EXPECT_EQ(kel::ArchetypeMap::BucketOfHash(c.hash), c.bucket) << std::hex << c.hash;
}

TEST(Archetype, SwapRemoveBookkeepingUnderChurn) {
    // Many entities change sets in a mixed order; every invariant holds afterwards.
    World world;
    std::vector<Entity> e;
    for (int i = 0; i < 200; ++i) {
        e.push_back(world.CreateEntity());
        e.back().AddComponent<A>({i});
        if (i % 2) e.back().AddComponent<B>({i});
        if (i % 3) e.back().AddComponent<C>({i});
    }
    for (int i = 0; i < 200; i += 5) e[std::size_t(i)].RemoveComponent<A>();
    for (int i = 0; i < 200; i += 7) e[std::size_t(i)].Destroy();
    for (int i = 1; i < 200; i += 4) e[std::size_t(i)].AddComponent<D>({float(i)});
    ExpectConsistent(world);
    for (int i = 0; i < 200; ++i) {
        if (!e[std::size_t(i)].IsAlive()) continue;
        if (e[std::size_t(i)].HasComponent<B>()) {
            EXPECT_EQ(e[std::size_t(i)].GetComponent<B>().value, i);
        }
        if (e[std::size_t(i)].HasComponent<C>()) {
            EXPECT_EQ(e[std::size_t(i)].GetComponent<C>().value, i);
        }
        EXPECT_EQ(e[std::size_t(i)].HasComponent<A>(), i % 5 != 0);
    }
}

TEST(Archetype, PoolsInIdOrderAndConstructors) {
    struct Recorder : kel::IEntityConstructor {
        std::vector<int> rows;
        void Construct(kel::Archetype&, int entryIdx) override { rows.push_back(entryIdx); }
    };
    World world;
    // The scene binding's path: bits set directly, then one move, values written, constructors called.
    Entity e = world.CreateEntity();
    kel::BitSet& bits = world.BitsAhead(e.id.idx);
    bits.SetBit(Id(C{}));
    bits.SetBit(Id(A{}));
    kel::Archetype& archetype = world.CreateArchetype(bits);
    EXPECT_EQ(archetype.componentIds, (std::vector<int>{Id(A{}), Id(C{})}));
    EXPECT_EQ(archetype.GetComponentPool<B>(), nullptr);
    Recorder recorder;
    archetype.entityConstructors.push_back(&recorder);
    world.ChangeArchetype(e.id, archetype);
    const int row = world.entityDataList[e.id.idx].archetypeIdx;
    archetype.GetComponentPool<A>()->SetNewComponent(row, A{5});
    archetype.ConstructNewEntity(row);
    EXPECT_EQ(recorder.rows, (std::vector<int>{0}));
    EXPECT_EQ(e.GetComponent<A>().value, 5);
    EXPECT_TRUE(e.HasComponent<C>());
    ExpectConsistent(world);
    e.AddComponent<B>({1});
    EXPECT_EQ(world.entityDataList[e.id.idx].archetype->ToString(), "A,B,C");
    // Bits set directly before a component operation do not send it down a remembered shortcut:
    // {} + A is known to give {A}, but this entity's bits say {A, C}.
    Entity plain = world.CreateEntity();
    plain.AddComponent<A>();
    Entity early = world.CreateEntity();
    world.BitsAhead(early.id.idx).SetBit(Id(C{}));
    early.AddComponent<A>({2});
    EXPECT_EQ(world.entityDataList[early.id.idx].archetype->ToString(), "A,C");
    ExpectConsistent(world);
}

namespace {

// Installs a reset hook on A for one test; A has a lower id than C, so in a move out of {A, C} the hook runs
// before C's row is copied over.
struct ResetHookOnA {
    explicit ResetHookOnA(kel::ComponentPool<A>::ResetFunction hook) { kel::ComponentPool<A>::Reset = hook; }
    ~ResetHookOnA() { kel::ComponentPool<A>::Reset = nullptr; }
    ResetHookOnA(const ResetHookOnA&) = delete;
    ResetHookOnA& operator=(const ResetHookOnA&) = delete;
};

}  // namespace

TEST(Archetype, TargetIsCompleteWhenAResetHookRunsDuringAMove) {
    // The lost types leave last: a reset hook in the middle of a move finds every pool of the target as
    // long as its entity list, and the entity's kept values already in it.
    struct Case {
        const char* name;
        bool deferred;  // inside an iteration, together with an addition of B
        const char* target;
        bool primed = false;  // another entity has made the same removal first, so the step is known
    };
    struct Seen {
        int entityRows, rowsOfC, keptC;
        bool operator==(const Seen&) const = default;
    };
    static World* world = nullptr;
    static kel::EntityId watched;
    static std::vector<Seen> seen;
    for (Case c : {Case{"remove", false, "C"}, Case{"remove along a known step", false, "C", true},
                   Case{"remove and add in one batch", true, "B,C"}}) {
        SCOPED_TRACE(c.name);
        World w;
        world = &w;
        ResetHookOnA hook([](A&) {
            const kel::Archetype& target = *world->entityDataList[watched.idx].archetype;
            seen.push_back({target.Count(), target.GetComponentPool<C>()->Count(),
                            world->GetComponent<C>(watched).value});
        });
        if (c.primed) {
            Entity primer = w.CreateEntity();
            primer.AddComponent<A>({1});
            primer.AddComponent<C>({3});
            watched = primer.id;
            primer.RemoveComponent<A>();
            primer.Destroy();  // {C} is empty again
        }
        seen.clear();
        Entity e = w.CreateEntity();
        e.AddComponent<A>({1});
        e.AddComponent<C>({3});
        watched = e.id;
        if (c.deferred) {
            Entity driver = w.CreateEntity();
            driver.AddComponent<D>();
            kel::Q(w).For<D>([&](D&) {
                e.RemoveComponent<A>();
                e.AddComponent<B>({2});
            });
        } else {
            e.RemoveComponent<A>();
        }
        EXPECT_EQ(seen, (std::vector<Seen>{{1, 1, 3}}));
        EXPECT_EQ(w.entityDataList[e.id.idx].archetype->ToString(), c.target);
        EXPECT_EQ(e.GetComponent<C>().value, 3);
        ExpectConsistent(w);
    }
}

TEST(Archetype, QueryMadeByAHookListsTheNewArchetypeOnce) {
    // An assign hook runs before the new archetype is announced to the queries. If it makes a query (which
    // lists the archetype at once) and then another archetype, the announcement must not list it again.
    HookedFixture hooks;
    World world;
    static World* target = nullptr;
    static kel::Query* madeByHook = nullptr;
    target = &world;
    madeByHook = nullptr;
    kel::ComponentPool<Hooked>::Assign = [](Hooked& row, const Hooked& value) {
        row = value;
        if (madeByHook) return;
        madeByHook = &kel::Q(*target).Include<Hooked>().GetQuery();
        kel::BitSet wider = kel::BitSetFactory::CreateComponentBitSet();
        wider.SetBit(Id(Hooked{}));
        wider.SetBit(Id(C{}));
        target->CreateArchetype(wider);
    };
    Entity e = world.CreateEntity();
    e.AddComponent<Hooked>({5});
    ASSERT_NE(madeByHook, nullptr);
    EXPECT_EQ(madeByHook->archetypes.size(), 2u);
    int visits = 0;
    kel::Q(world).For<Hooked>([&](Hooked&) { ++visits; });
    EXPECT_EQ(visits, 1);
}

TEST(Archetype, OldRowHasLeftTheHandleListWhenALostTypesResetHookRuns) {
    // A row leaves its archetype in one order everywhere: the handle first, then the pools that still
    // hold it. In a move the kept values have left already, so a reset hook of a lost type finds the old
    // archetype's handle list as long as its kept pools.
    static kel::Archetype* old = nullptr;
    static std::vector<int> seen;  // handles, rows of C, in the old archetype
    World w;
    seen.clear();
    Entity e = w.CreateEntity();
    e.AddComponent<A>({1});
    e.AddComponent<C>({3});
    Entity other = w.CreateEntity();
    other.AddComponent<A>({2});
    other.AddComponent<C>({4});
    old = w.entityDataList[e.id.idx].archetype;
    ResetHookOnA hook([](A&) {
        seen.push_back(old->Count());
        seen.push_back(old->GetComponentPool<C>()->Count());
    });
    e.RemoveComponent<A>();
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
    EXPECT_EQ(w.entityDataList[other.id.idx].archetypeIdx, 0);
    EXPECT_EQ(other.GetComponent<C>().value, 4);
    ExpectConsistent(w);
}

TEST(Archetype, AddComponentIdsSetsAnEntityUpAtOnce) {
    // The scene binding's entry: bits set, the archetype made and announced, the entity moved, even while
    // an iteration runs; the values are the caller's.
    World world;
    kel::Query& withB = kel::Q(world).Include<B>().GetQuery();
    Entity driver = world.CreateEntity();
    driver.AddComponent<D>();
    Entity e = world.CreateEntity();
    kel::Q(world).For<D>([&](D&) {
        const int ids[] = {Id(B{}), Id(A{})};
        kel::Archetype& archetype = world.AddComponentIds(e.id, ids);
        const auto& slot = world.entityDataList[e.id.idx];
        EXPECT_EQ(slot.archetype, &archetype);
        EXPECT_EQ(archetype.ToString(), "A,B");
        EXPECT_EQ(world.PendingBitsCount(), 0);  // the bits set ahead are the archetype's now
        archetype.GetComponentPool<B>()->SetNewComponent(slot.archetypeIdx, B{7});
    });
    EXPECT_TRUE(e.HasComponent<A>());
    EXPECT_EQ(e.GetComponent<B>().value, 7);
    EXPECT_EQ(withB.archetypes.size(), 1u);
    ExpectConsistent(world);
}
