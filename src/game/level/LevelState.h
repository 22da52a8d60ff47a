#pragma once

// LevelState, LevelEvents and LevelSettings: the level-wide state the systems share.

#include <cstdint>

#include "engine/Event.h"

namespace game {

// Level-wide state shared by the systems through the world's injection.
struct LevelState {
    enum class GameState : std::int32_t { Game = 0, LevelComplete = 1, LevelFailed = 2 };

    bool paused = false;
    GameState state = GameState::Game;
    // Physics steps run in this frame.
    std::int32_t nFixedUpdateCall = 0;
};
using GameState = LevelState::GameState;

struct LevelEvents {
    // Called with the new value of LevelState::paused when the settings panel toggles it.
    engine::Event<bool> onPause;
};

// Level-specific settings edited in the scene; none yet.
struct LevelSettings {};

}  // namespace game
