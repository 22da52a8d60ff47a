/*
 * Works out state and tint afresh on each call from interactable and the count of pressing
 * pointers; Disabled wins even while pointers are pressing.
 */
#include "engine/widgets/Button.h"

namespace engine {

Button::State Button::CurrentState() const {
    if (!interactable) return State::Disabled;
    return pressedBy_ > 0 ? State::Pressed : State::Normal;
}

glm::vec4 Button::CurrentTint() const {
    switch (CurrentState()) {
        case State::Pressed:
            return pressedColor;
        case State::Disabled:
            return disabledColor;
        case State::Normal:
            break;
    }
    return normalColor;
}

}  // namespace engine
