// Binding allocates nothing of its own: every allocation of this program passes through the counting
// operator new below.
#include <cstdlib>
#include <new>

#include "BridgeFixture.h"
#include "ecs_bridge/FrameworkComponents.h"

namespace {
long allocations = 0;
bool counting = false;
[[gnu::noinline]] void Release(void* p) noexcept {
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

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
    // Warm-up: the archetype, the entity slots and the world's tracking exist after the first round.
    for (int round = 0; round < 3; ++round) {
        for (engine::GameObject* go : objects) Marker(*go).RegisterOnAwake();
        if (round == 2) counting = true;
        const kel::Entity first =
            kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(world, 0, false);
        counting = false;
        EXPECT_EQ(first, Marker(*objects[0]).entity);
        for (engine::GameObject* go : objects) {
            ASSERT_TRUE(Marker(*go).entity.IsAlive());
            // Take the entity off without destroying the object, as a pool would, and register again.
            kel::Entity e = Marker(*go).entity;
            e.GetComponent<kel::GameObjectEntityComp>().gameObjectEntity.Reset();
            e.Destroy();
        }
    }
    EXPECT_EQ(allocations, 0);
}

}  // namespace
