#pragma once

// WinCardComp: the level-complete card's read-outs, and its edited counterpart.

#include "ecs_bridge/SerializedComponent.h"
#include "engine/Ref.h"
#include "engine/widgets/WidgetComponents.h"

namespace game {

// The level-complete card's read-outs, filled once when the card appears.
struct WinCardComp {
    engine::Ref<engine::TextComponent> starsText;
    engine::Ref<engine::TextComponent> statsText;
    engine::Ref<engine::TextComponent> bestText;
    bool filled = false;
};

class WinCardSerialized : public kel::SerializedComponent<WinCardComp> {};

}  // namespace game
