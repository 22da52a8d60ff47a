/*
 * Exercises the way from a marked scene object to a live entity and back. A test builds objects
 * with edited components and a marker, calls a binding function that works off the list of
 * registered markers, then reads the result through the marker's entity field or the accessors.
 * Cloning and nested binding take the same route from a template object. Removal has its own
 * timing: objects and edited components are only flagged at first and go when Frame() runs, so a
 * test checks the flag before that call and the absence after it.
 */
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "BridgeFixture.h"
#include "ecs/Tag.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/GameObjectEntityComp.h"
#include "ecs_bridge/TagSerialized.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"

using namespace bridge_test;
using kel::Entity;
using kel::GameObjectEntity;
using kel::GameObjectEntityCreation;

namespace {

// Adds template objects to the fixture. They are created in the lifecycle's Assets() scene, so a
// marker added to one does not enter the spawned list; only the markers of its clones do.
class Binding : public BridgeTest {
protected:
    // An object of the template scene, which never runs: nothing on it wakes until it is cloned.
    engine::GameObject& Template(const std::string& name) {
        return engine::Lifecycle::Instance().CreateObject(engine::Lifecycle::Instance().Assets(), name,
                                                          nullptr);
    }
};

// Follows three marked objects and an unmarked one through a single binding, and checks the links
// between object, marker and entity in both directions.
TEST_F(Binding, EveryMarkerOfTheSceneBecomesAnEntityWithItsComponents) {
    engine::GameObject& a = Marked("a", 1);
    engine::GameObject& b = Marked("b", 2);
    engine::GameObject& plain = Marked("plain");
    // Has an edited component but no marker, so it must not be counted: four objects exist, three
    // are registered.
    engine::GameObject::Create("unmarked").AddComponent<SpeedSerialized>();
    ASSERT_EQ(Spawned(), 3u);

    // The return value is the number of markers bound. The call also empties the spawned list,
    // which is why a repeated call further down returns 0.
    EXPECT_EQ(GameObjectEntityCreation::BindNewGameObjectsToEntities(world), 3);
    EXPECT_EQ(Spawned(), 0u);
    for (engine::GameObject* go : {&a, &b, &plain}) {
        Entity e = Marker(*go).entity;
        ASSERT_TRUE(e.IsAlive()) << go->GetName();
        EXPECT_EQ(kel::GetTransform(e), &go->GetTransform());
        EXPECT_EQ(kel::GetGameObject(e), go);
        EXPECT_EQ(e.GetComponent<kel::GameObjectEntityComp>().gameObjectEntity.Get(), &Marker(*go));
    }
    EXPECT_FLOAT_EQ(Marker(a).entity.GetComponent<SpeedComp>().speed, 1);
    EXPECT_FLOAT_EQ(Marker(b).entity.GetComponent<SpeedComp>().speed, 2);
    // Marked() was called without a speed here, so the object has no edited speed component and
    // its entity must not get a default one.
    EXPECT_FALSE(Marker(plain).entity.HasComponent<SpeedComp>());
    // Edited components go at the end of the frame; the entity keeps its values.
    EXPECT_TRUE(a.GetComponent<SpeedSerialized>()->IsDestroyRequested());
    // Until the frame ends the flagged component can still be fetched, as the line above does;
    // afterwards GetComponent gives null.
    Frame();
    EXPECT_EQ(a.GetComponent<SpeedSerialized>(), nullptr);
    EXPECT_FLOAT_EQ(Marker(a).entity.GetComponent<SpeedComp>().speed, 1);

    EXPECT_EQ(GameObjectEntityCreation::BindNewGameObjectsToEntities(world), 0);
    // This overload returns an entity instead of a count, and with nothing left to bind that is
    // the null entity.
    EXPECT_TRUE(GameObjectEntityCreation::BindNewGameObjectsToEntities(world, 0, true).IsNull());
}

// The two links form a cycle, so no order of conversion has both targets converted beforehand.
// LinkSerialized reads target->entity when it is converted, hence the markers of the batch must
// hold their entities before the first conversion; otherwise one of the two links would come out
// empty.
TEST_F(Binding, ReferencesBetweenMarkersOfOneBatchYieldTheNewEntitiesInEitherOrder) {
    engine::GameObject& first = Marked("first");
    engine::GameObject& second = Marked("second");
    first.AddComponent<LinkSerialized>().target = Marker(second);
    second.AddComponent<LinkSerialized>().target = Marker(first);
    engine::GameObject& outside = engine::GameObject::Create("outside");
    // Deactivated before the marker is added. On an active object the marker would wake and
    // register as it is added, before spawnOnAwake could be cleared.
    outside.SetActive(false);
    auto& unbound = outside.AddComponent<GameObjectEntity>();
    unbound.spawnOnAwake = false;
    Marked("third").AddComponent<LinkSerialized>().target = unbound;

    GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
    EXPECT_EQ(Marker(first).entity.GetComponent<LinkComp>().target, Marker(second).entity);
    EXPECT_EQ(Marker(second).entity.GetComponent<LinkComp>().target, Marker(first).entity);
    // A marker outside the batch, never bound: the empty, never-alive entity.
    Entity third = Marker(*engine::GameObject::Find("third")).entity;
    // The reference to the marker is set, but the marker still holds its default entity, so the
    // link copies an entity whose world is null.
    const Entity target = third.GetComponent<LinkComp>().target;
    EXPECT_EQ(target.world, nullptr);
    EXPECT_FALSE(target.IsAlive());
}

}  // namespace

namespace {

// A template with a marked child gives two entities from one call. The call wakes the copies,
// binds them and leaves the spawned list empty, so no separate binding call is needed.
TEST_F(Binding, CloningBindsEveryMarkerOfTheCopyAndReturnsTheFirstRegistered) {
    engine::GameObject& root = Template("dog");
    root.AddComponent<GameObjectEntity>();
    root.AddComponent<SpeedSerialized>().component.speed = 3;
    engine::GameObject& child = Template("dog-child");
    child.GetTransform().SetParent(&root.GetTransform());
    child.AddComponent<GameObjectEntity>();

    // glm::quat takes w first by default, so 1, 0, 0, 0 means no rotation. The position lands on
    // the root of the copy, which is read back as x = 4.
    Entity e = GameObjectEntityCreation::Instantiate(world, root, glm::vec3(4, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(e.IsAlive());
    engine::GameObject* copy = kel::GetGameObject(e);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "dog(Clone)");
    EXPECT_FLOAT_EQ(kel::GetTransform(e)->GetPosition().x, 4);
    EXPECT_FLOAT_EQ(e.GetComponent<SpeedComp>().speed, 3);
    // Only the first entity is returned, so the child's has to be reached through the transform
    // hierarchy of the copy.
    Entity childEntity = Marker(copy->GetTransform().GetChild(0).GetGameObject()).entity;
    EXPECT_TRUE(childEntity.IsAlive());
    EXPECT_FALSE(childEntity == e);
    EXPECT_EQ(Spawned(), 0u);
    // The template itself is untouched.
    EXPECT_TRUE(Marker(root).entity.world == nullptr);
    // Binding flags the edited components of the copy, not those of the template, which therefore
    // can be cloned again with its values.
    EXPECT_NE(root.GetComponent<SpeedSerialized>(), nullptr);
}

// The buffer limits what is written, not what is bound. With three markers and one slot the call
// still returns 3, so a caller must compare the count with the buffer size before reading by
// index.
TEST_F(Binding, ABufferShorterThanTheBatchGetsTheFirstEntitiesAndTheCountIsStillFull) {
    engine::GameObject& root = Template("three");
    root.AddComponent<GameObjectEntity>();
    for (const char* name : {"c1", "c2"}) {
        engine::GameObject& c = Template(name);
        c.GetTransform().SetParent(&root.GetTransform());
        c.AddComponent<GameObjectEntity>();
    }
    std::array<Entity, 1> one{Entity::Null};
    EXPECT_EQ(GameObjectEntityCreation::Instantiate(world, root, one), 3);
    ASSERT_TRUE(one[0].IsAlive());
    EXPECT_EQ(kel::GetGameObject(one[0])->GetName(), "three(Clone)");

    // Filled with null entities so that an unwritten slot can be recognised: three markers fill
    // indices 0 to 2 and index 3 stays null.
    std::array<Entity, 4> four{Entity::Null, Entity::Null, Entity::Null, Entity::Null};
    EXPECT_EQ(GameObjectEntityCreation::Instantiate(world, root, glm::vec3(0), glm::quat(1, 0, 0, 0), four),
              3);
    EXPECT_TRUE(four[2].IsAlive());
    EXPECT_TRUE(four[3].IsNull());
}

// A marker with spawnOnAwake off on an inactive object stays out of the list, so the first binding
// finds only "now" and returns 1. Spawn() then activates the object and registers the marker for
// the next binding.
TEST_F(Binding, AMarkerLeftUnregisteredIsBoundAfterSpawn) {
    engine::GameObject& go = engine::GameObject::Create("later");
    go.SetActive(false);
    auto& marker = go.AddComponent<GameObjectEntity>();
    marker.spawnOnAwake = false;
    go.AddComponent<SpeedSerialized>().component.speed = 5;
    Marked("now");

    EXPECT_EQ(GameObjectEntityCreation::BindNewGameObjectsToEntities(world), 1);
    // Still the default entity: the binding passed this marker by because it was not registered.
    EXPECT_EQ(marker.entity.world, nullptr);

    marker.Spawn();
    EXPECT_TRUE(go.ActiveSelf());
    EXPECT_TRUE(marker.Enabled());
    EXPECT_EQ(Spawned(), 1u);  // registered once, by Spawn, not again by waking
    EXPECT_EQ(GameObjectEntityCreation::BindNewGameObjectsToEntities(world), 1);
    EXPECT_FLOAT_EQ(marker.entity.GetComponent<SpeedComp>().speed, 5);
}

// Two routes could register this marker: Spawn() itself, and the waking that Spawn() causes by
// activating the object. A double entry would bind the object twice, so the test looks for it in
// the list size, the returned count, the entity slots and the initializer calls.
TEST_F(Binding, SpawnOnAnInactiveObjectThatWouldRegisterOnWakingRegistersItOnce) {
    engine::GameObject& go = engine::GameObject::Create("waiting");
    go.SetActive(false);
    auto& marker = go.AddComponent<GameObjectEntity>();  // spawnOnAwake stays true
    go.AddComponent<SpeedSerialized>().component.speed = 3;
    go.AddComponent<RecordingInitializer>();
    RecordingInitializer::calls = 0;

    marker.Spawn();
    EXPECT_EQ(Spawned(), 1u);
    const int slotsBefore = world.entityDataList.items.numberOfItems;  // nothing freed yet
    EXPECT_EQ(GameObjectEntityCreation::BindNewGameObjectsToEntities(world), 1);
    // With no freed slot to reuse, each new entity takes one more. A second entity for the same
    // object would show as 2 here, even though the marker can hold only one.
    EXPECT_EQ(world.entityDataList.items.numberOfItems - slotsBefore, 1);
    EXPECT_EQ(RecordingInitializer::calls, 1);
    EXPECT_FLOAT_EQ(marker.entity.GetComponent<SpeedComp>().speed, 3);
}

// Object a goes by way of its entity and object b by way of the scene. Destroying the entity flags
// the object at once, while destroying the object leaves the entity alive until the frame ends.
TEST_F(Binding, EntityAndSceneObjectDieTogetherFromEitherSide) {
    engine::GameObject& a = Marked("a");
    engine::GameObject& b = Marked("b");
    GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
    Entity ea = Marker(a).entity;
    Entity eb = Marker(b).entity;
    // The plain references a and b must not be used once Frame() has removed the objects. These
    // Refs test false then, so they can still be asked.
    engine::Ref<engine::GameObject> ra(a);
    engine::Ref<engine::GameObject> rb(b);

    ea.Destroy();
    EXPECT_TRUE(a.IsDestroyRequested());
    engine::Destroy(b);
    EXPECT_TRUE(eb.IsAlive());  // the object goes at the end of the frame, and its entity with it
    Frame();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(eb.IsAlive());

    // The other side already gone: no failure.
    ea.Destroy();
    eb.Destroy();
    EXPECT_EQ(world.archetypeMap.archetypes.size() > 0, true);
}

// Destroying an entity from inside For must not disturb the rows being walked. The entity stays
// alive within the callback, and once For has returned it is dead and its object flagged.
TEST_F(Binding, DestroyingTheObjectInsideAnIterationDefersTheEntityDestruction) {
    engine::GameObject& a = Marked("a", 1);
    GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
    Entity ea = Marker(a).entity;
    int visited = 0;
    world.Q().For<SpeedComp>([&](Entity e, SpeedComp&) {
        ++visited;
        e.Destroy();
        EXPECT_TRUE(e.IsAlive());  // deferred while the iteration runs
    });
    EXPECT_EQ(visited, 1);
    EXPECT_FALSE(ea.IsAlive());
    EXPECT_TRUE(a.IsDestroyRequested());
}

// Unlike Destroy(), which takes the object along, unbinding ends the entity and removes just the
// marker. The Ref still holds after a frame, which shows that the object was not removed late.
TEST_F(Binding, UnBindKeepsTheObjectWithoutItsMarker) {
    engine::GameObject& a = Marked("a", 1);
    GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
    Entity e = Marker(a).entity;
    engine::Ref<engine::GameObject> ref(a);

    GameObjectEntityCreation::UnBindGameObject(e);
    EXPECT_FALSE(e.IsAlive());
    Frame();
    ASSERT_TRUE(ref);
    EXPECT_FALSE(a.IsDestroyRequested());
    EXPECT_EQ(a.GetComponent<GameObjectEntity>(), nullptr);

    // An entity without the bridge component: the core's missing-component error.
    Entity bare = world.CreateEntity();
    bare.AddComponent<SpeedComp>();
    EXPECT_THROW(GameObjectEntityCreation::UnBindGameObject(bare), std::out_of_range);
}

// An initializer runs once for its object, after the components are set. It therefore records 7
// for this object, where the fixture's value for a missing speed would be -1.
TEST_F(Binding, InitializersSeeEveryComponentAndAreDestroyedWithTheEditedOnes) {
    engine::GameObject& a = Marked("a", 7);
    a.AddComponent<RecordingInitializer>();
    GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
    EXPECT_EQ(RecordingInitializer::calls, 1);
    // The braces make a list with the single element 7, not seven elements.
    EXPECT_EQ(RecordingInitializer::seenSpeeds, std::vector<float>{7});
    EXPECT_TRUE(a.GetComponent<RecordingInitializer>()->IsDestroyRequested());

    // Kept when the binding keeps the edited components.
    engine::GameObject& b = Marked("b", 8);
    auto& init = b.AddComponent<RecordingInitializer>();
    // The records build up over both bindings, 7 and then 8. Passing false as the last argument
    // leaves the edited components and the initializer unflagged.
    GameObjectEntityCreation::BindNewGameObjectsToEntities(world, 0, false);
    EXPECT_EQ(RecordingInitializer::seenSpeeds, (std::vector<float>{7, 8}));
    EXPECT_FALSE(init.IsDestroyRequested());
    EXPECT_FALSE(b.GetComponent<SpeedSerialized>()->IsDestroyRequested());
}

// Both classes produce a SpeedComp. FastSpeedSerialized multiplies by ten, so its 2 arrives as 20,
// while a result of 1 would mean that the first class had won.
TEST_F(Binding, TwoEditedClassesOfOneComponentTypeSetItOnceAndTheLaterWins) {
    engine::GameObject& go = engine::GameObject::Create("two");
    go.AddComponent<SpeedSerialized>().component.speed = 1;
    go.AddComponent<FastSpeedSerialized>().component.speed = 2;
    go.AddComponent<GameObjectEntity>();
    GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
    EXPECT_FLOAT_EQ(Marker(go).entity.GetComponent<SpeedComp>().speed, 20);
}

TEST_F(Binding, AnAssignHookStoresTheValueInsteadOfTheCopyOncePerEntity) {
    // Static, so that the lambda below can use it without a capture. It outlives a single run of
    // the test and is cleared first for that reason.
    static std::vector<int> assigned;
    assigned.clear();
    // The hook replaces the plain copy and must fill the row itself. Adding 100 makes its work
    // visible: the value 2 is stored as 102.
    kel::ComponentPool<CountedComp>::Assign = [](CountedComp& row, const CountedComp& value) {
        assigned.push_back(value.value);
        row.value = value.value + 100;
    };
    for (int v : {1, 2}) {
        engine::GameObject& go = Marked("c" + std::to_string(v));
        go.AddComponent<CountedSerialized>().component.value = v;
    }
    GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
    // Assign belongs to the pool type, not to this test's world, so it would otherwise stay in
    // force for later tests that use CountedComp.
    kel::ComponentPool<CountedComp>::Assign = nullptr;
    EXPECT_EQ(assigned, (std::vector<int>{1, 2}));
    EXPECT_EQ(Marker(*engine::GameObject::Find("c2")).entity.GetComponent<CountedComp>().value, 102);
}

// The edited name is turned into a hash at binding, and a query given that hash must return the
// "dog_2" entity without the "cat" one. CH_Note() shows the tag name only while the entity lives.
TEST_F(Binding, TagSerializedGivesTheTagNumberAndATaggedFilterFindsIt) {
    engine::GameObject& go = Marked("tagged");
    go.AddComponent<kel::TagSerialized>().tagName = "dog_2";
    Marked("other").AddComponent<kel::TagSerialized>().tagName = "cat";
    EXPECT_EQ(Marker(go).CH_Note(), "DEAD");  // not bound yet, in a running scene
    GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
    Entity e = Marker(go).entity;
    EXPECT_EQ(e.GetComponent<kel::TagComp>().tagHash, kel::Tag::Hash("dog_2"));
    std::vector<Entity> found;
    world.Q(kel::Tag::Hash("dog_2")).For([&](Entity x) { found.push_back(x); });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], e);
    EXPECT_EQ(Marker(go).CH_Note(), "dog_2");
    // Outside an iteration the entity dies at once. Its object is only flagged, so the marker can
    // still be read on the next line.
    e.Destroy();
    EXPECT_EQ(Marker(go).CH_Note(), "DEAD");
}

// The callback clones an object with the very component being iterated. If the clones were visited
// too, each visit would make another and the loop would not end; the count of 1 shows that they
// are not.
TEST_F(Binding, BindingInsideAnIterationTakesEffectAtOnceButIsNotVisited) {
    engine::GameObject& root = Template("spawned");
    root.AddComponent<GameObjectEntity>();
    root.AddComponent<SpeedSerialized>().component.speed = 9;
    Marked("spawner", 1);
    GameObjectEntityCreation::BindNewGameObjectsToEntities(world);
    int visited = 0;
    // Declared outside the loop so that the clone's speed can be read again after the iteration,
    // not only within the callback.
    Entity made;
    world.Q().For<SpeedComp>([&](Entity, SpeedComp&) {
        ++visited;
        made = GameObjectEntityCreation::Instantiate(world, root);
        EXPECT_TRUE(made.HasComponent<SpeedComp>());
    });
    EXPECT_EQ(visited, 1);
    EXPECT_FLOAT_EQ(made.GetComponent<SpeedComp>().speed, 9);
}

// An initialiser that clones a template while its own object is being set up.
class CloningInitializer : public kel::GameObjectEntityInitializer {
public:
    // Must be set before a binding reaches this initializer, since Initialize() dereferences it
    // without a check. Being static, both fields can be read after the initializer has gone.
    static inline engine::GameObject* templateObject = nullptr;
    static inline kel::Entity made;
    void Initialize(kel::World& world, kel::Entity) override {
        made = GameObjectEntityCreation::Instantiate(world, *templateObject);
    }
};

// Binding must cope with being entered again. While a is being set up, its first initializer binds
// a clone, and afterwards the outer call still has a's second initializer and the object b to
// finish.
TEST_F(Binding, AnInitializerMayBindWhileItsBatchIsSetUp) {
    engine::RegisterComponent<CloningInitializer>("CloningInitializer");
    engine::GameObject& root = Template("inner");
    root.AddComponent<GameObjectEntity>();
    root.AddComponent<SpeedSerialized>().component.speed = 4;
    CloningInitializer::templateObject = &root;
    engine::GameObject& a = Marked("a", 1);
    a.AddComponent<CloningInitializer>();
    a.AddComponent<RecordingInitializer>();  // after the cloning one: its list must survive the inner binding
    engine::GameObject& b = Marked("b", 2);

    // Two, not three: the clone belongs to the inner call's count.
    EXPECT_EQ(GameObjectEntityCreation::BindNewGameObjectsToEntities(world), 2);
    EXPECT_TRUE(Marker(b).entity.IsAlive());
    EXPECT_FLOAT_EQ(CloningInitializer::made.GetComponent<SpeedComp>().speed, 4);
    // The recorder saw the speed of its own entity, 1, and not the 4 of the clone bound just
    // before it.
    EXPECT_EQ(RecordingInitializer::seenSpeeds, std::vector<float>{1});
    EXPECT_TRUE(a.GetComponent<SpeedSerialized>()->IsDestroyRequested());
    EXPECT_EQ(Spawned(), 0u);
}

// The object starts with neither marker nor registration. This one call yields a live entity with
// the edited speed converted, and no separate binding call is made.
TEST_F(Binding, BindToEntityMarksAnExistingObject) {
    engine::GameObject& go = engine::GameObject::Create("runtime");
    go.AddComponent<SpeedSerialized>().component.speed = 6;
    Entity e = GameObjectEntityCreation::BindToEntity(go, world);
    ASSERT_TRUE(e.IsAlive());
    EXPECT_EQ(kel::GetGameObject(e), &go);
    EXPECT_FLOAT_EQ(e.GetComponent<SpeedComp>().speed, 6);
}

// The first marker was registered and then removed with its object. It adds nothing to the count
// and leaves no gap in the buffer: the surviving marker's entity is in slot 0.
TEST_F(Binding, AMarkerDestroyedBeforeItsBindingIsPassedOver) {
    engine::GameObject& gone = Marked("gone");
    engine::GameObject& kept = Marked("kept");
    engine::Destroy(gone);
    Frame();
    std::array<Entity, 2> buffer{Entity::Null, Entity::Null};
    EXPECT_EQ(GameObjectEntityCreation::BindNewGameObjectsToEntities(world, 0, buffer, true), 1);
    EXPECT_EQ(buffer[0], Marker(kept).entity);
}

// The inner scope ends the world while the object and its marker live on, so the marker is left
// with an entity of a world that no longer exists. Asking it for its state, and destroying the
// object later, must still work.
TEST_F(Binding, ObjectsThatOutliveTheirWorldDieQuietly) {
    engine::GameObject* go = nullptr;
    {
        kel::World level(16);
        go = &Marked("survivor");
        GameObjectEntityCreation::BindNewGameObjectsToEntities(level);
        EXPECT_TRUE(Marker(*go).IsEntityAlive());
    }
    // A new world at possibly the same address does not revive the old entity.
    kel::World next(16);
    EXPECT_FALSE(Marker(*go).IsEntityAlive());
    EXPECT_EQ(Marker(*go).CH_Note(), "DEAD");
    engine::Destroy(*go);
    Frame();
}

// The fixture's constructor has already run BridgeStartup(), after which a line given to logSink
// is expected to reach the log's subscribers once, unchanged and at Info level.
TEST_F(Binding, StartupSendsTheRegistryLineToTheEngineLog) {
    std::vector<std::pair<engine::LogLevel, std::string>> seen;
    const auto token = engine::Log::Subscribe(
        [&](engine::LogLevel level, std::string_view message) { seen.emplace_back(level, message); });
    kel::ComponentIdManager::logSink("Number of Components:3");
    // Unsubscribed before the ASSERT, which may leave the function early: the subscriber refers to
    // the local vector.
    engine::Log::Unsubscribe(token);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, engine::LogLevel::Info);
    EXPECT_EQ(seen[0].second, "Number of Components:3");
}

}  // namespace
