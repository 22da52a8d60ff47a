/*
 * Tests the life of entities in a world, both through entity handles and by reading the world's
 * own tables. A handle holds a slot index and a generation; the slot names an archetype and a row
 * in it, and that row holds the slot index in return. Destroying an entity frees its slot for
 * reuse under a higher generation, which is how an old handle is told from the new owner. The
 * tests change entities and then check that slots, rows and handles still agree.
 */
#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "TestComponents.h"
#include "ecs/World.h"

using namespace ecs_test;
using kel::Entity;
using kel::World;

TEST(Entity, FirstEntityAndGenerations) {
    World world;
    Entity first = world.CreateEntity();
    EXPECT_EQ(first.id.idx, 0);
    EXPECT_EQ(first.id.generationId, 0);
    EXPECT_EQ(first.ToString(), "Entity 0,0");
    first.Destroy();
    // The slot is reused, so only the generation, 1 against 0, separates the two handles.
    Entity second = world.CreateEntity();
    EXPECT_EQ(second.id.idx, 0);
    EXPECT_EQ(second.id.generationId, 1);
    EXPECT_FALSE(first.IsAlive());
    EXPECT_TRUE(second.IsAlive());
    EXPECT_FALSE(first == second);
}

TEST(Entity, SlotGenerationsAlternateSign) {
    // Slot generations run 0, (freed) -1, 1, (freed) -2, 2.
    World world;
    std::vector<int> seen;
    // Freeing turns generation g into -(g + 1) and reuse flips the sign: 0, -1, 1, -2, 2, -3. A
    // negative value therefore marks a free slot, and no generation comes back.
    for (int round = 0; round < 3; ++round) {
        Entity e = world.CreateEntity();
        seen.push_back(world.entityDataList[0].generationId);
        e.Destroy();
        seen.push_back(world.entityDataList[0].generationId);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, -1, 1, -2, 2, -3}));
}

TEST(Entity, FreedSlotsAreReusedLastInFirstOut) {
    World world;
    std::vector<Entity> entities;
    for (int i = 0; i < 6; ++i) entities.push_back(world.CreateEntity());
    // Slot 5 is freed last and so comes back first, then 2; with none left free, the next entity
    // takes the new slot 6.
    entities[2].Destroy();
    entities[5].Destroy();
    EXPECT_EQ(world.CreateEntity().id.idx, 5);
    EXPECT_EQ(world.CreateEntity().id.idx, 2);
    EXPECT_EQ(world.CreateEntity().id.idx, 6);
}

TEST(Entity, NullTextsEqualityAndHash) {
    EXPECT_EQ(Entity::Null.ToString(), "Entity.Null");
    EXPECT_TRUE(Entity::Null.IsNull());
    EXPECT_FALSE(Entity::Null.IsAlive());
    // Having no world does not make a handle null: with ids 0,0 it is neither alive nor equal to
    // Entity::Null.
    Entity undefined(nullptr, 0, 0);
    EXPECT_EQ(undefined.ToString(), "Entity - Undefined");
    EXPECT_FALSE(undefined.IsAlive());
    EXPECT_FALSE(undefined.IsNull());

    World w1, w2;
    // Equality compares index and generation and ignores the world, so handles of different worlds
    // can be equal and share one entry in a hash set.
    EXPECT_EQ(Entity(&w1, 3, 1), Entity(&w2, 3, 1));
    EXPECT_TRUE(Entity(&w1, 3, 1).Equals(Entity(nullptr, 3, 1)));
    EXPECT_FALSE(Entity(&w1, 3, 1) == Entity(&w1, 3, 2));
    // The hash is index * 397 xor generation: 3 * 397 = 1191, and 1191 xor 1 = 1190.
    EXPECT_EQ(Entity(&w1, 3, 1).GetHashCode(), 1190u);
    // 32-bit arithmetic, no overflow trap on large or negative ids.
    EXPECT_EQ(Entity::Null.GetHashCode(), static_cast<std::uint32_t>(-397) ^ 0xffffffffu);
    EXPECT_EQ(Entity(nullptr, 0x7fffffff, 0).GetHashCode(), 0x7fffffffu * 397u);

    std::unordered_set<Entity> set{Entity(&w1, 3, 1)};
    EXPECT_TRUE(set.contains(Entity(&w2, 3, 1)));
}

TEST(World, GrowsPastItsStartingCapacity) {
    World world;  // 64 slots
    std::vector<Entity> entities;
    for (int i = 0; i < 64; ++i) {
        entities.push_back(world.CreateEntity());
        entities.back().AddComponent<A>({i});
    }
    // The 64th entity still fits; the 65th doubles the list, and the values read below show that
    // slots survive the growth.
    EXPECT_EQ(world.entityDataList.items.Capacity(), 64);
    entities.push_back(world.CreateEntity());
    entities.back().AddComponent<A>({64});
    EXPECT_EQ(world.entityDataList.items.Capacity(), 128);
    for (int i = 0; i < 65; ++i) {
        ASSERT_TRUE(entities[std::size_t(i)].IsAlive());
        EXPECT_EQ(entities[std::size_t(i)].GetComponent<A>().value, i);
    }
}

TEST(World, StartingSizes) {
    World small(4);
    EXPECT_EQ(small.entityDataList.items.Capacity(), 4);
    // The free stack starts at a quarter of the entity capacity: 4 gives 1 and 64 gives 16, while
    // 3 would give 0.
    EXPECT_EQ(small.entityDataList.freeIndices.Capacity(), 1);
    World standard;
    EXPECT_EQ(standard.entityDataList.freeIndices.Capacity(), 16);
    // Below 4 the free stack would start with no place; the error names the world's own argument.
    try {
        World tooSmall(3);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "World: entityCapacity must be at least 4, got 3");
    }
    // The free stack grows past its start.
    std::vector<Entity> entities;
    for (int i = 0; i < 4; ++i) entities.push_back(small.CreateEntity());
    for (auto& e : entities) e.Destroy();
    EXPECT_EQ(small.entityDataList.freeIndices.numberOfItems, 4);
}

TEST(World, DestroyKeepsArchetypeRowsDense) {
    World world;
    std::vector<Entity> e;
    for (int i = 0; i < 4; ++i) {
        e.push_back(world.CreateEntity());
        e.back().AddComponent<A>({i * 10});
    }
    // All four entities share this archetype, with slots 0 to 3 in rows 0 to 3.
    kel::Archetype* archetype = world.entityDataList[0].archetype;
    // The last row: nobody moves.
    e[3].Destroy();
    EXPECT_EQ(archetype->Count(), 3);
    EXPECT_EQ(world.entityDataList[2].archetypeIdx, 2);
    // An earlier row: the last entity moves in and its slot learns its new row.
    e[0].Destroy();
    EXPECT_EQ(archetype->Count(), 2);
    // With slot 3 gone, slot 2 held the last row, so it fills row 0 while slot 1 stays in row 1.
    EXPECT_EQ(archetype->entities.items[0], e[2].id.idx);
    EXPECT_EQ(world.entityDataList[2].archetypeIdx, 0);
    EXPECT_EQ(e[2].GetComponent<A>().value, 20);
    EXPECT_EQ(e[1].GetComponent<A>().value, 10);
    EXPECT_EQ(archetype->entities.items[2], -1);  // the vacated row is cleared
    // The component pool must shrink together with the entity list, since both are indexed by the
    // same row.
    EXPECT_EQ((*archetype->GetComponentPool<A>()).Count(), 2);
    // The freed slot is reset.
    const auto& freed = world.entityDataList[0];
    EXPECT_EQ(freed.archetype, nullptr);
    EXPECT_EQ(freed.archetypeIdx, -1);
    EXPECT_EQ(world.BitsOf(0).NumberOfSetBits(), 0);
}

TEST(World, OperationsOnDeadIdsAreIgnored) {
    World world;
    Entity stale = world.CreateEntity();
    stale.AddComponent<A>({1});
    stale.Destroy();
    stale.Destroy();  // a second free would push the slot twice
    EXPECT_EQ(world.entityDataList.freeIndices.numberOfItems, 1);
    Entity reused = world.CreateEntity();
    EXPECT_EQ(reused.id.generationId, 1);
    // The stale handle has the same index as the reused one but generation 0, so these calls must
    // not touch the new owner.
    stale.AddComponent<B>({2});
    stale.RemoveComponent<A>();
    stale.Destroy();
    EXPECT_TRUE(reused.IsAlive());
    EXPECT_FALSE(reused.HasComponent<B>());
    // The new owner has no components and so no archetype; a stale AddComponent that got through
    // would have set one.
    EXPECT_EQ(world.entityDataList[0].archetype, nullptr);
    Entity::Null.Destroy();
    // One index lies below the slot list and one beyond its 64 slots, so the range has to be
    // checked before the slot is read.
    Entity(&world, -1, -1).Destroy();
    Entity(&world, 999, 0).Destroy();
    EXPECT_TRUE(reused.IsAlive());
}

TEST(World, Injections) {
    struct LevelState {
        bool paused = false;
    };
    struct Derived : LevelState {};
    World world;
    EXPECT_EQ(world.GetInjection<LevelState>(), nullptr);
    auto shared = std::make_shared<LevelState>();
    world.Inject(shared);
    world.GetInjection<LevelState>()->paused = true;
    EXPECT_TRUE(shared->paused);  // the record is shared, not copied
    try {
        world.Inject(LevelState{});
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("LevelState"), std::string::npos);
    }
    EXPECT_TRUE(world.GetInjection<LevelState>()->paused);  // the first record stays
    // Records are kept by exact type: a Derived neither collides with the LevelState already there
    // nor replaces it in a lookup of the base.
    world.Inject(Derived{});
    EXPECT_NE(world.GetInjection<Derived>(), nullptr);
    EXPECT_EQ(world.GetInjection<LevelState>(), shared.get());
}

TEST(World, DestroyInsideIterationWaitsForTheEnd) {
    World world;
    Entity e = world.CreateEntity();
    e.AddComponent<A>({7});
    kel::Q(world).For<A>([&](Entity self, A&) {
        self.Destroy();
        // Destruction waits until the loop ends, so the component reference handed to the callback
        // stays valid; the entity is dead once For returns.
        EXPECT_TRUE(self.IsAlive());
        EXPECT_EQ(self.GetComponent<A>().value, 7);
    });
    EXPECT_FALSE(e.IsAlive());
}
