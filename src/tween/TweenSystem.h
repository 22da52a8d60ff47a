#pragma once

// TweenSystem: advances every entity's tween by the frame's game time.

#include "ecs/SystemBase.h"

namespace kel {

// Advances every entity's tween by the frame's game time and removes the TweenComp of finished ones.
class TweenSystem : public SystemBase {
public:
    void Update();
};

}  // namespace kel
