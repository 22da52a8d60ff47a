#pragma once

// LevelSettingsMono: the scene component that carries a level's settings.

#include "engine/Component.h"
#include "game/level/LevelState.h"

namespace game {

class LevelSettingsMono : public engine::Component {
public:
    LevelSettings levelSettings;
};

}  // namespace game
