/*
 * Checks how an edited joystick becomes a bound one. Edited builds the input around a real base
 * object, and FromEdited records that object's local position as the rest position, hides or keeps
 * it according to the joystick type and stores the overlay flag it is given.
 */
#include "input/JoyStickComp.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "support/EngineTestConfig.h"

namespace {

class JoyStickCompTest : public ::testing::Test {
protected:
    JoyStickCompTest() { engine::RegisterWidgetComponents(); }

    // Each call creates a new base object, so one that was hidden for an earlier case cannot
    // affect the next. The component merely refers to it; the object lives in the engine.
    kel::JoyStickComp Edited(kel::JoystickType type) {
        engine::GameObject& base =
            engine::GameObject::Create("base", engine::TypeOf<engine::RectTransform>());
        // The rest position is two-dimensional, so z is dropped and (30, -40) is expected back.
        base.GetTransform().SetLocalPosition({30, -40, 0});
        kel::JoyStickComp component;
        component.knobContainer =
            engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform*>(&base.GetTransform()));
        component.joystickType = type;
        return component;
    }

    engine::Engine engine{enginetest::HeadlessConfig(0.1f)};
};

TEST_F(JoyStickCompTest, DynamicKindsHideTheirBaseAndEveryKindRecordsItsRest) {
    const struct {
        kel::JoystickType type;
        bool visible;
    } cases[] = {{kel::JoystickType::Static, true},
                 {kel::JoystickType::Dynamic, false},
                 {kel::JoystickType::DynamicAndFloating, false},
                 {kel::JoystickType::DynamicAndStaticWhenNotUsed, true}};
    for (const auto& c : cases) {
        kel::JoyStickComp bound = kel::JoyStickComp::FromEdited(Edited(c.type), true);
        EXPECT_EQ(bound.knobContainer->GetGameObject().ActiveSelf(), c.visible) << static_cast<int>(c.type);
        EXPECT_EQ(bound.knobContainerRestLocalPosition, glm::vec2(30, -40));
        EXPECT_TRUE(bound.screenSpaceOverlay);
    }
    // With no container there is no object to hide and no position to read. FromEdited must still
    // return, with the flag taken from its second argument.
    kel::JoyStickComp noBase;
    EXPECT_FALSE(kel::JoyStickComp::FromEdited(noBase, false).screenSpaceOverlay);
}

}  // namespace
