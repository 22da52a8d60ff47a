#pragma once

// The edited counterparts of the UI kit's core components.

#include <vector>

#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/SerializedComponent.h"
#include "ui/UIComps.h"

namespace kel {

class UIStateSerialized : public SerializedComponent<UIStateComp> {};
class TextSerialized : public SerializedComponent<TextComp> {};
class ImageSerialized : public SerializedComponent<ImageComp> {};
class ImageSpriteSwapperSerialized : public SerializedComponent<ImageSpriteSwapperComp> {};
class GameObjectActiveToggleSerialized : public SerializedComponent<GameObjectActiveToggleComp> {};
class SpawnerButtonSerialized : public SerializedComponent<SpawnerButtonComp> {};

// The group's buttons are edited as markers and stored as their entities, in order.
class SelectionGroupSerialized : public SerializedComponent<SelectionGroupComp> {
public:
    std::vector<engine::Ref<GameObjectEntity>> buttons;

    SelectionGroupComp GetComponent() override {
        component.buttons = KelToEntityArray(buttons);
        return component;
    }
};

}  // namespace kel
