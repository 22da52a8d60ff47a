#pragma once

// JoyStickComp: an on-screen joystick on a canvas, its frame, base and knob.

#include <glm/vec2.hpp>

#include "engine/Ref.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {

enum class JoystickType { Static = 0, Dynamic = 1, DynamicAndFloating = 2, DynamicAndStaticWhenNotUsed = 3 };

struct JoystickInput {
    bool inputStarted = false;
    bool inputStartedThisFrame = false;
    bool inputEndedThisFrame = false;
    float inputAngle = 0.0f;
    glm::vec2 inputDirection{0.0f};
};

// An on-screen joystick placed on a canvas: its frame, movable base and knob.
struct JoyStickComp {
    engine::Ref<engine::RectTransform> knobContainerContainer;
    engine::Ref<engine::RectTransform> knobContainer;
    engine::Ref<engine::RectTransform> knob;
    JoystickInput input;
    JoystickType joystickType = JoystickType::Static;
    bool fingerAssigned = false;
    int assignedFingerId = 0;
    glm::vec2 knobContainerRestLocalPosition{0.0f};
    bool screenSpaceOverlay = false;

    // The binding step of the edited joystick: takes the edited overlay flag, hides the base of the
    // dynamic kinds until a finger places it, and records where the base rests.
    static JoyStickComp FromEdited(JoyStickComp component, bool screenSpaceOverlay);
};

}  // namespace kel
