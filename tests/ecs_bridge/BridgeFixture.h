/*
 * Supplies the component types, edited classes and fixture that the bridge tests share. A test
 * sets values on an edited class, whose GetComponent() produces the component that binding stores
 * on the entity. BridgeTest builds an engine and a world for each test and registers the types
 * before running the bridge's start-up. The recorder's static fields outlast a test, so the
 * fixture's constructor resets them.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ecs/ComponentIdManager.h"
#include "ecs/World.h"
#include "ecs_bridge/BridgeStartup.h"
#include "ecs_bridge/ComponentFields.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "ecs_bridge/GameObjectEntityInitializer.h"
#include "ecs_bridge/SerializedComponent.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "support/EngineTestConfig.h"

namespace bridge_test {

struct SpeedComp {
    float speed = 0;
};
// Refers to another bound object by entity.
struct LinkComp {
    // By default an entity without a world, which is also what an unset link yields.
    kel::Entity target;
};
// Counts assign-hook calls.
struct CountedComp {
    int value = 0;
};

inline void Describe(engine::FieldTable<SpeedComp>& t) {
    t.Add("speed", &SpeedComp::speed);
}
inline void Describe(engine::FieldTable<CountedComp>& t) {
    t.Add("value", &CountedComp::value);
}
// Names no fields, because the link is edited through LinkSerialized::target, registered as a
// field of that class.
inline void Describe(engine::FieldTable<LinkComp>&) {}

class SpeedSerialized : public kel::SerializedComponent<SpeedComp> {};
// A second edited class producing the same component type.
class FastSpeedSerialized : public kel::SerializedComponent<SpeedComp> {
public:
    // Scaled so that a test can tell which class produced the value: an edited 2 gives 20 here and
    // 2 from SpeedSerialized.
    SpeedComp GetComponent() override { return SpeedComp{component.speed * 10}; }
};
class CountedSerialized : public kel::SerializedComponent<CountedComp> {};
class LinkSerialized : public kel::SerializedComponent<LinkComp> {
public:
    engine::Ref<kel::GameObjectEntity> target;
    // Reads the marker's entity at the moment of conversion, so the target must hold its entity by
    // then. An unset target gives the empty entity.
    LinkComp GetComponent() override {
        component.target = target ? target->entity : kel::Entity{};
        return component;
    }
};

// Records what the entity held when it was initialised.
class RecordingInitializer : public kel::GameObjectEntityInitializer {
public:
    static inline std::vector<float> seenSpeeds;
    static inline int calls = 0;
    void Initialize(kel::World&, kel::Entity entity) override {
        ++calls;
        // -1 stands for "no speed component yet", as the tests use no negative speeds.
        seenSpeeds.push_back(entity.HasComponent<SpeedComp>() ? entity.GetComponent<SpeedComp>().speed
                                                              : -1.0f);
    }
};

using TestComponents = kel::ComponentList<SpeedComp, LinkComp, CountedComp>;

// Runs again for each test, since the fixture's constructor calls it.
inline void RegisterTestTypes() {
    kel::RegisterBridgeComponents();
    kel::RegisterSerialized<SpeedSerialized>("SpeedSerialized");
    kel::RegisterSerialized<FastSpeedSerialized>("FastSpeedSerialized");
    kel::RegisterSerialized<CountedSerialized>("CountedSerialized");
    kel::RegisterSerialized<LinkSerialized>("LinkSerialized").Field("target", &LinkSerialized::target);
    engine::RegisterComponent<RecordingInitializer>("RecordingInitializer");
}

// An engine, the bridge's start-up and one world, as a level has them.
class BridgeTest : public ::testing::Test {
protected:
    // Declared before the world, so it is built first and destroyed last.
    engine::Engine engine{enginetest::TestConfig()};
    kel::World world{64};

    BridgeTest() {
        RegisterTestTypes();
        kel::BridgeStartup();
        RecordingInitializer::seenSpeeds.clear();
        RecordingInitializer::calls = 0;
    }

    // An active marked object with a speed.
    engine::GameObject& Marked(const std::string& name, float speed = -1.0f) {
        engine::GameObject& go = engine::GameObject::Create(name);
        // A negative speed, the default, adds no component; 0 does add one.
        if (speed >= 0) go.AddComponent<SpeedSerialized>().component.speed = speed;
        go.AddComponent<kel::GameObjectEntity>();
        return go;
    }
    // Dereferences without a check, so the object must still have its marker.
    static kel::GameObjectEntity& Marker(engine::GameObject& go) {
        return *go.GetComponent<kel::GameObjectEntity>();
    }
    std::size_t Spawned() const { return kel::GameObjectEntity::SpawnedEntities().size(); }
    void Frame() { engine.RunFrame(); }
};

}  // namespace bridge_test
