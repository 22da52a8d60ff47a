#pragma once

// KillDogSystem: removes the dogs that have left the screen.

#include "ecs/SystemBase.h"

namespace game {

// Removes dogs that have left the screen: past 110 % of the height or 115 % of the width above and to the
// right, as soon as they pass the bottom or left edge.
class KillDogSystem : public kel::SystemBase {
public:
    void KillDog();
};

}  // namespace game
