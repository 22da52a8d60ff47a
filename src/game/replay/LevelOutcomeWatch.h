// Watches the running level frame by frame and says how it ended: complete or not, taps, bumps and a hash
// of where the dogs stand. The recorder and the player use the same watch, so their answers compare.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ecs/EntityId.h"
#include "game/replay/ReplayFile.h"

namespace game {

class LevelOutcomeWatch {
public:
    LevelOutcomeWatch();
    void Reset();
    // Once per frame, after the level's systems ran.
    void Observe();
    const ReplayOutcome& Outcome() const { return outcome_; }

private:
    struct Seen {
        kel::EntityId id;
        bool walking = false;
        bool jumping = false;
    };
    std::vector<Seen> previous_;
    std::vector<Seen> current_;
    std::vector<std::array<std::int32_t, 3>> positions_;
    ReplayOutcome outcome_;
};

}  // namespace game
