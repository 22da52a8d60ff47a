#pragma once

// Button: a pressable widget with its tints per state.

#include <glm/vec4.hpp>

#include "engine/widgets/EventList.h"

namespace engine {

// A pressable widget. Clicks come from the event system: a press and a release over the same button.
class Button {
public:
    enum class State { Normal, Pressed, Disabled };

    bool interactable = true;
    EventList<> onClick;
    // Tints multiplied into the widget's graphic colour.
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    State CurrentState() const;
    glm::vec4 CurrentTint() const;

private:
    friend class EventSystem;
    friend class UINode;
    int pressedBy_ = 0;  // pointers pressing it while over it
};

}  // namespace engine
