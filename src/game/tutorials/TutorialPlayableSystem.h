#pragma once

// The drag-and-merge playground of the tutorial test scene: drag a piece onto another of the same level and
// the two become one of the next level.

#include <vector>

#include "ecs/SystemBase.h"
#include "game/tutorials/TutorialGameComponents.h"

namespace engine {
class Collider;
}

namespace game {

class TutorialPlayableSystem : public kel::SystemBase {
public:
    using SelectedComp = game::SelectedComp;
    static constexpr float kMergeRadius = 0.5f;

    TutorialPlayableSystem();
    void Update();

    int layerMask = 0;
    std::vector<engine::Collider*> resultBuffer;
};

}  // namespace game
