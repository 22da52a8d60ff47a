/*
 * Checks pooled instantiation first, then the lookups from scene objects to entities and the
 * distance searches. A pooled entity that is destroyed leaves its object inactive in the
 * template's pool, and the next instantiation from that template takes it up again with a new
 * entity. The tests tell the two outcomes apart by comparing object addresses, the pool's
 * available count and the edited speeds. The accessor tests place ordinary marked objects and bind
 * them before asking.
 */
#include <limits>

#include "BridgeFixture.h"
#include "ecs_bridge/DistanceSearch.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/GameObjectEntityPool.h"
#include "ecs_bridge/PoolManager.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/Lifecycle.h"

using namespace bridge_test;
using kel::Entity;
using kel::GameObjectEntity;
using kel::GameObjectEntityCreation;

namespace {

// Provides a marked template with speed 2. Its initializer needs a running engine, which exists by
// then because the base class is constructed first.
class Pooling : public BridgeTest {
protected:
    engine::GameObject& templ =
        engine::Lifecycle::Instance().CreateObject(engine::Lifecycle::Instance().Assets(), "coin", nullptr);
    Pooling() {
        templ.AddComponent<GameObjectEntity>();
        templ.AddComponent<SpeedSerialized>().component.speed = 2;
    }
};

// Parking means inactive, not flagged for destruction and with a null entity in the marker. The
// three objects are parked in the order 0, 1, 2, so they must come back from the end: 2 first,
// then 1.
TEST_F(Pooling, DestroyedPooledEntitiesParkTheirObjectsAndTheLastParkedIsReusedFirst) {
    std::vector<engine::GameObject*> objects;
    std::vector<Entity> entities;
    for (int i = 0; i < 3; ++i) {
        Entity e = GameObjectEntityCreation::InstantiatePooled(world, templ);
        ASSERT_TRUE(e.IsAlive());
        objects.push_back(kel::GetGameObject(e));
        entities.push_back(e);
    }
    for (Entity e : entities) e.Destroy();
    for (engine::GameObject* go : objects) {
        EXPECT_FALSE(go->ActiveSelf());
        EXPECT_FALSE(go->IsDestroyRequested());
        EXPECT_TRUE(Marker(*go).entity.IsNull());
    }
    auto pool = kel::PoolManager::Instance().GetPool(templ);
    EXPECT_EQ(pool->AvailableCount(), 3u);
    // A full frame passes while the objects are parked, so leftover destruction requests would
    // show up in the reuse below.
    Frame();

    // Changed while in use; the reuse builds fresh components from the kept edited ones.
    objects[2]->GetComponent<SpeedSerialized>()->component.speed = 5;
    // Must return objects[2] with speed 5, the value edited on that object, and not the template's
    // 2: a reuse converts the object's own kept components again.
    Entity again =
        GameObjectEntityCreation::InstantiatePooled(world, templ, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(again.IsAlive());
    EXPECT_EQ(kel::GetGameObject(again), objects[2]);
    EXPECT_TRUE(objects[2]->ActiveSelf());
    EXPECT_FLOAT_EQ(again.GetComponent<SpeedComp>().speed, 5);
    EXPECT_FLOAT_EQ(kel::GetTransform(again)->GetPosition().y, 2);
    EXPECT_EQ(Spawned(), 0u);
    EXPECT_EQ(pool->AvailableCount(), 2u);
    EXPECT_EQ(GameObjectEntityCreation::InstantiatePooled(world, templ), Marker(*objects[1]).entity);
}

// The object of b is parked last and would be next in line. Since it was destroyed while parked,
// the pool has to pass over it and hand out the object of a.
TEST_F(Pooling, AParkedObjectDestroyedMeanwhileIsNotHandedOut) {
    Entity a = GameObjectEntityCreation::InstantiatePooled(world, templ);
    Entity b = GameObjectEntityCreation::InstantiatePooled(world, templ);
    engine::GameObject* ga = kel::GetGameObject(a);
    engine::GameObject* gb = kel::GetGameObject(b);
    a.Destroy();
    b.Destroy();
    engine::Destroy(*gb);
    Frame();
    EXPECT_EQ(kel::GetGameObject(GameObjectEntityCreation::InstantiatePooled(world, templ)), ga);
}

// Only destroying the entity parks the object. When the object itself is destroyed, the entity
// ends with it and the pool gains nothing.
TEST_F(Pooling, DestroyingThePooledObjectItselfDestroysTheEntityWithoutParking) {
    Entity a = GameObjectEntityCreation::InstantiatePooled(world, templ);
    engine::Destroy(*kel::GetGameObject(a));
    Frame();
    EXPECT_FALSE(a.IsAlive());
    EXPECT_EQ(kel::PoolManager::Instance().GetPool(templ)->AvailableCount(), 0u);
}

TEST_F(Pooling, ANewPoolManagerAfterTheOldOneIsGoneClonesAgain) {
    Entity a = GameObjectEntityCreation::InstantiatePooled(world, templ);
    engine::GameObject* first = kel::GetGameObject(a);
    a.Destroy();
    kel::PoolManager& old = kel::PoolManager::Instance();
    EXPECT_EQ(old.GetGameObject().GetName(), "PoolManager");
    // The pools go with the manager's object. After the next frame the reference above must not be
    // used, so the code below asks Instance() again.
    engine::Destroy(old.GetGameObject());  // as with its scene
    engine::Destroy(*first);
    Frame();
    Entity b = GameObjectEntityCreation::InstantiatePooled(world, templ);
    EXPECT_NE(&kel::PoolManager::Instance(), nullptr);
    // Zero shows that the new manager starts with an empty pool and that the new clone is in use,
    // not parked.
    EXPECT_EQ(kel::PoolManager::Instance().GetPool(templ)->AvailableCount(), 0u);
    EXPECT_TRUE(b.IsAlive());
}

// Without a marker there would be no entity to return, so the call throws instead of giving a null
// entity.
TEST_F(Pooling, ATemplateWithoutAMarkerIsAnError) {
    engine::GameObject& bare =
        engine::Lifecycle::Instance().CreateObject(engine::Lifecycle::Instance().Assets(), "bare", nullptr);
    EXPECT_THROW(GameObjectEntityCreation::InstantiatePooled(world, bare), std::logic_error);
}

class Accessors : public BridgeTest {};

// The child carries no marker, so the lookup climbs to its parent's. An object with no marker on
// itself or above it gives the null entity.
TEST_F(Accessors, KelGetEntityLooksUpTheHierarchyAndGivesNullWithoutAMarker) {
    engine::GameObject& parent = Marked("parent");
    engine::GameObject& child = engine::GameObject::Create("collider");
    child.GetTransform().SetParent(&parent.GetTransform());
    GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
    EXPECT_EQ(kel::KelGetEntity(child.GetTransform()), Marker(parent).entity);

    engine::GameObject& loose = engine::GameObject::Create("loose");
    EXPECT_TRUE(kel::HelperExtensions::KelGetEntity(loose.GetTransform()).IsNull());
}

// An empty reference keeps its place as an entity without a world. The result thus has the same
// length as the input, and index i refers to the same item in both.
TEST_F(Accessors, KelToEntityArrayKeepsOrder) {
    engine::GameObject& a = Marked("a");
    engine::GameObject& b = Marked("b");
    GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
    std::vector<engine::Ref<GameObjectEntity>> markers{Marker(b), engine::Ref<GameObjectEntity>(), Marker(a)};
    auto entities = kel::KelToEntityArray(markers);
    ASSERT_EQ(entities.size(), 3u);
    EXPECT_EQ(entities[0], Marker(b).entity);
    EXPECT_EQ(entities[1].world, nullptr);
    EXPECT_EQ(entities[2], Marker(a).entity);
}

// With no match the entity is null and the distance is the search's starting value, the largest
// float for the closest and its negative for the farthest. Callers must test the entity, not the
// distance.
TEST_F(Accessors, DistanceSearchesFindNearestAndFarthestWithFirstMetOnTies) {
    constexpr float kMax = std::numeric_limits<float>::max();
    auto none = kel::GetClosestEntity(world.Q().Include<SpeedComp>(), glm::vec3(0));
    EXPECT_TRUE(none.entity.IsNull());
    EXPECT_EQ(none.distance, kMax);
    EXPECT_EQ(kel::GetFarthestEntity(world.Q().Include<SpeedComp>(), glm::vec3(0)).distance, -kMax);

    struct Case {
        const char* name;
        glm::vec3 pos;
    };
    // Distances from the origin are 2, 2, 9 and 1 in this order, so "near" and "far" are clear
    // winners.
    const Case cases[] = {
        {"left", {-2, 0, 0}}, {"right", {2, 0, 0}}, {"far", {0, 0, 9}}, {"near", {0, 1, 0}}};
    for (const Case& c : cases) Marked(c.name, 1).GetTransform().SetPosition(c.pos);
    // Sits exactly at the origin, at distance 0, and would win the closest search if the query did
    // not require SpeedComp.
    Marked("no-speed").GetTransform().SetPosition(glm::vec3(0));
    GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
    auto name = [](Entity e) { return kel::GetGameObject(e)->GetName(); };

    auto closest = kel::GetClosestEntity(world.Q().Include<SpeedComp>(), glm::vec3(0));
    EXPECT_EQ(name(closest.entity), "near");
    EXPECT_FLOAT_EQ(closest.distance, 1);
    EXPECT_EQ(name(kel::GetFarthestEntity(world.Q().Include<SpeedComp>(), glm::vec3(0)).entity), "far");
    // left and right tie from the origin shifted up: the one met first wins.
    auto tie = kel::GetClosestEntity(world.Q().Include<SpeedComp>(), glm::vec3(0, 0, -1),
                                     [](const glm::vec3&, Entity e) {
                                         // This custom measure ignores the origin and looks only
                                         // at x: "left" and "right" both give 2, the other two
                                         // give 5. The tie falls to "left", which was created and
                                         // bound first.
                                         const auto p = kel::GetTransform(e)->GetPosition();
                                         return std::abs(p.x) > 0 ? 2.0f : 5.0f;
                                     });
    EXPECT_EQ(name(tie.entity), "left");
    EXPECT_FLOAT_EQ(tie.distance, 2);
}

}  // namespace
