#pragma once

// WinCardSystem: fills the level-complete card and plays the end screens' sounds.

#include "ecs/SystemBase.h"

namespace game {

// Fills the level-complete card from the level's score (taps, bumps, stars), keeps the best rating, plays the
// win jingle when the card appears and the button sound on the end screens' and HUD's buttons.
class WinCardSystem : public kel::SystemBase {
public:
    void Update();
    // Before the pause gate, so the settings panel's buttons sound too.
    void PlayButtonSounds();
    // The stars of the card last filled (0 before any), for the bot's report.
    int LastStars() const { return lastStars_; }

private:
    int lastStars_ = 0;
};

}  // namespace game
