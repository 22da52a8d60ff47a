#pragma once

// ScoreSystem: counts the level's taps and bumps.

#include "ecs/SystemBase.h"

namespace game {

// Counts the level's taps and bumps into the injected LevelScore by watching the dogs' movement components,
// so the movement code stays as it is.
class ScoreSystem : public kel::SystemBase {
public:
    // Between the tap and its handling: a dog that was just set walking carries StartMoveComp.
    void CountTaps();
    // After the jump-back step: a dog that gained JumpBackComp has bumped.
    void CountBumps();
};

}  // namespace game
