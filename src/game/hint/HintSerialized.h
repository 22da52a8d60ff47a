#pragma once

// HintSerialized: the edited counterpart of the hint component.

#include "ecs_bridge/SerializedComponent.h"
#include "game/hint/HintComponents.h"

namespace game {

class HintSerialized : public kel::SerializedComponent<HintUIComp> {};

}  // namespace game
