#pragma once

// The edited counterparts of the game's tutorial components.

#include "ecs_bridge/SerializedComponent.h"
#include "game/tutorials/TutorialGameComponents.h"

namespace game {

class TutorialTextSerialized : public kel::SerializedComponent<TexterComp> {};
class SequentialTutorialSerialized : public kel::SerializedComponent<SequentialTutorialComp> {};
class TutorialPlayableSerialized : public kel::SerializedComponent<TutorialPlayableComp> {};

}  // namespace game
