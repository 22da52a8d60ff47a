#pragma once

// The UI kit's core components: UI states, buttons, toggles, selection groups, texts and images.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "ecs/Entity.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/widgets/WidgetComponents.h"

namespace kel {

// 0 active, 1 inactive, 2 and up custom. Whoever changes it adds UIStateChangedComp.
struct UIStateComp {
    static constexpr int ACTIVE_STATE = 0;
    static constexpr int INACTIVE_STATE = 1;
    int state = 0;
};

// One-frame marker: the state changed this frame.
struct UIStateChangedComp {
    bool immediate = false;
};

struct ButtonComp {
    std::vector<engine::Ref<engine::ButtonComponent>> buttons;
};

// One-frame event: a button was clicked; buttonEntity is the button's own entity.
struct ClickedComp {
    Entity buttonEntity;
};

struct ToggleButtonComp {
    bool isOn = false;
    std::vector<engine::Ref<engine::ButtonComponent>> buttons;
};

// One-frame event: the toggle flipped.
struct ToggleChangedComp {};

// Radio buttons: the group's button entities in order.
struct SelectionGroupComp {
    bool disableDeselection = false;
    std::vector<Entity> buttons;

    // Every button to state 1, each marked as changed.
    void Init() const;
};

struct TextComp {
    engine::Ref<engine::TextComponent> textWidget;

    // The widget's text; empty when the widget is gone.
    std::string text() const { return textWidget ? textWidget->text : std::string(); }
    void text(std::string value) const {
        if (engine::TextComponent* w = textWidget.Get()) w->text = std::move(value);
    }
};

struct ImageComp {
    engine::Ref<engine::ImageComponent> image;
};

// Sprites (and optional colours) by state: 0 active, 1 inactive, then one per custom state.
struct ImageSpriteSwapperComp {
    std::vector<std::string> sprites;
    std::vector<glm::vec4> colors;
};

// Shows `active` in state 0 and `inactive` in state 1; a custom state hides both.
struct GameObjectActiveToggleComp {
    engine::Ref<engine::GameObject> active;
    engine::Ref<engine::GameObject> inactive;
};

// A click clones the template into the world.
struct SpawnerButtonComp {
    engine::Ref<engine::GameObject> prefab;
};

}  // namespace kel
