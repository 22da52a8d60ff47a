// Binding allocates nothing of its own: every allocation of this program passes through the counting
// operator new of tests/support.

#include "BridgeFixture.h"
#include "ecs_bridge/BridgeComponents.h"
#include "support/AllocationCounter.h"

using namespace bridge_test;

namespace {

TEST_F(BridgeTest, RebindingRegisteredMarkersIntoAWarmWorldAllocatesNothing) {
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 8; ++i) {
        engine::GameObject& go = Marked("m" + std::to_string(i), float(i));
        go.AddComponent<RecordingInitializer>();
        objects.push_back(&go);
    }
    RecordingInitializer::seenSpeeds.reserve(64);
    std::size_t allocations = 0;
    // Warm-up: the archetype, the entity slots and the world's tracking exist after the first round.
    for (int round = 0; round < 3; ++round) {
        for (engine::GameObject* go : objects) Marker(*go).RegisterOnAwake();
        const std::size_t before = kel_test::AllocationCount();
        const kel::Entity first =
            kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(world, 0, false);
        if (round == 2) allocations = kel_test::AllocationCount() - before;
        EXPECT_EQ(first, Marker(*objects[0]).entity);
        for (engine::GameObject* go : objects) {
            ASSERT_TRUE(Marker(*go).entity.IsAlive());
            // Take the entity off without destroying the object, as a pool would, and register again.
            kel::Entity e = Marker(*go).entity;
            e.GetComponent<kel::GameObjectEntityComp>().gameObjectEntity.Reset();
            e.Destroy();
        }
    }
    EXPECT_EQ(allocations, 0u);
}

}  // namespace
