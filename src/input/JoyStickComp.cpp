/*
 * Finishes a joystick record, taken by value, and returns the completed copy.
 */
#include "input/JoyStickComp.h"

#include "engine/GameObject.h"

namespace kel {

JoyStickComp JoyStickComp::FromEdited(JoyStickComp component, bool screenSpaceOverlay) {
    component.screenSpaceOverlay = screenSpaceOverlay;
    engine::RectTransform* container = component.knobContainer.Get();
    if (container == nullptr) return component;
    // Static and DynamicAndStaticWhenNotUsed keep their base visible.
    if (component.joystickType == JoystickType::Dynamic ||
        component.joystickType == JoystickType::DynamicAndFloating)
        container->GetGameObject().SetActive(false);
    // Only x and y are kept; without a base the function has already returned, leaving the rest
    // position as given.
    const glm::vec3 local = container->GetLocalPosition();
    component.knobContainerRestLocalPosition = {local.x, local.y};
    return component;
}

}  // namespace kel
