#pragma once

// HintBoard: the running level's dogs as the hint query sees them.

#include <vector>

#include "ecs/Entity.h"
#include "game/hint/HintSolver.h"

namespace kel {
class World;
}

// The running level's dogs as the hint query sees them: where they stand now, their facing, and whether a tap
// would start them.
namespace game {

struct HintBoard {
    std::vector<kel::Entity> entities;
    std::vector<HintDog> dogs;  // same order

    static HintBoard Read(kel::World& world);
    // The dog to point at, or a null entity when no resting dog can leave.
    static kel::Entity Target(kel::World& world);
};

}  // namespace game
