#pragma once

// ImageSystem: shows the sprite and colour of each changed entity's state.

#include "ecs/SystemBase.h"

namespace kel {

// Shows the sprite (and colour, when colours are given) of each changed entity's state.
class ImageSystem : public SystemBase {
public:
    void HandleUIStateChanges();
};

}  // namespace kel
