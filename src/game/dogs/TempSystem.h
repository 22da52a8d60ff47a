#pragma once

// TempSystem: a test object whose cubes follow the finger.

#include "ecs/SystemBase.h"

namespace game {

// A test object for trying the finger on a board: cubes follow the finger and jump on release.
class TempSystem : public kel::SystemBase {
public:
    void MoveCube();
};

}  // namespace game
