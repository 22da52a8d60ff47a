#pragma once

#include "ecs_bridge/SerializedComponent.h"
#include "game/hint/HintComponents.h"

namespace game {

class HintSerialized : public kel::SerializedComponent<HintUIComp> {};

}  // namespace game
