#pragma once

// The driver of the sequential tutorial test scene: a world of its own running the sequence and the
// drag-and-merge playground.

#include <memory>

#include "ecs/SystemManager.h"
#include "ecs/World.h"
#include "engine/Component.h"

namespace game {

class SequentialTutorialTestMono : public engine::Component {
public:
    std::unique_ptr<kel::World> world;
    std::unique_ptr<kel::SystemManager> systemManager;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
