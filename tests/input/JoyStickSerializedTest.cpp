/*
 * Loads a scene with two joysticks from the test data, binds its objects to entities and checks
 * the joystick components that come out. The fixture registers the ECS types, then starts the
 * engine and the world, then registers the engine components and the bridge. StickOf goes from an
 * object's name through its entity marker to the component, so it works once the binding has run.
 */
#include "input/JoyStickSerialized.h"

#include <gtest/gtest.h>

#include <string>

#include "ecs/Tag.h"
#include "ecs/World.h"
#include "ecs_bridge/BridgeStartup.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/GameObjectEntityComp.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "input/FingerManagerMono.h"
#include "input/InputComponents.h"
#include "support/EngineTestConfig.h"

namespace {

class JoyStickSerializedTest : public ::testing::Test {
protected:
    JoyStickSerializedTest() {
        kel::RegisterInputKitComponents();
        kel::BridgeStartup();
    }

    // Every ECS type is registered once, before the first world.
    static bool RegisterEcsTypes() {
        // A function-local static is initialised once per process, so the fixtures of later tests
        // find the types registered and skip the work.
        static const bool registered = [] {
            kel::ComponentList<kel::TagComp, kel::TransformComp, kel::GameObjectEntityComp>::Register();
            kel::InputComponents::Register();
            return true;
        }();
        return registered;
    }

    static engine::EngineConfig Config() {
        engine::EngineConfig config = enginetest::HeadlessConfig(0.1f);
        // The test names its scene by a relative path, and this folder in the source tree is its
        // root, whatever the working directory is.
        config.contentRoot = std::string(PAWPATH_SOURCE_DIR) + "/tests/data";
        return config;
    }

    // Precondition: the scene is loaded and its objects are bound, since the object and its marker
    // are used without a null check. The component is returned as a copy.
    kel::JoyStickComp StickOf(const char* name) {
        const kel::Entity entity =
            engine::GameObject::Find(name)->GetComponent<kel::GameObjectEntity>()->entity;
        // EXPECT is used because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(entity.IsAlive()) << name;
        return entity.GetComponent<kel::JoyStickComp>();
    }

    // Members are initialised in the order of declaration. This one has to stay above the world,
    // because its initialiser is what registers the ECS types in time.
    bool registered = RegisterEcsTypes();
    engine::Engine engine{Config()};
    kel::World world;
};

TEST_F(JoyStickSerializedTest, SceneJoysticksBindWithTheirPartsTypeRestPositionAndOverlayFlag) {
    engine::SceneManager::LoadScene("scenes/joystick.json");
    // The result counts the objects bound in this call: the two sticks. Parts such as the frame
    // and the knob are not counted.
    EXPECT_EQ(kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(world), 2);

    const kel::JoyStickComp dynamic = StickOf("Dynamic Stick");
    EXPECT_EQ(dynamic.joystickType, kel::JoystickType::Dynamic);
    // ASSERT ends the test here if a part is unset, because the lines below dereference them.
    ASSERT_TRUE(dynamic.knobContainerContainer && dynamic.knobContainer && dynamic.knob);
    EXPECT_EQ(dynamic.knobContainerContainer->GetGameObject().GetName(), "Frame");
    EXPECT_EQ(dynamic.knob->GetGameObject().GetName(), "Knob");
    EXPECT_EQ(dynamic.knobContainerRestLocalPosition, glm::vec2(40, -60));
    EXPECT_FALSE(dynamic.knobContainer->GetGameObject().ActiveSelf());  // hidden until a finger places it
    EXPECT_TRUE(dynamic.screenSpaceOverlay);                            // the edited default

    const kel::JoyStickComp fixed = StickOf("Static Stick");
    EXPECT_EQ(fixed.joystickType, kel::JoystickType::Static);
    EXPECT_TRUE(fixed.knobContainer->GetGameObject().ActiveSelf());
    EXPECT_EQ(fixed.knobContainerRestLocalPosition, glm::vec2(5, 7));
    // This stick differs from the first in both type and flag, so a binding that ignored the
    // scene's values would fail on one of the two.
    EXPECT_FALSE(fixed.screenSpaceOverlay);
    // A part left out of the scene stays an empty reference and does not stop the binding.
    EXPECT_FALSE(fixed.knob);
}

}  // namespace
