#pragma once

// LevelController: builds a level's world at scene start and runs its systems each frame.

#include <cstdint>
#include <memory>

#include "ecs/SystemManager.h"
#include "ecs/World.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/level/LevelState.h"
#include "game/level/PrefabReferences.h"

namespace game {

// The one entry of the engine's callbacks into a level: builds the level's world at scene start and runs
// the systems in a fixed order every frame.
class LevelController : public engine::Component {
public:
    std::unique_ptr<kel::SystemManager> sm;
    std::unique_ptr<kel::World> world;
    engine::Ref<PrefabReferences> prefabReferences;
    std::int32_t fixedUpdateCounter = 0;

    // The running level's controller, nullptr between levels.
    static LevelController* TryInstance();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Binds marked objects spawned since the last binding (developer cheat L).
    void LoadGameObjectEntities();

    LevelState& State();

private:
    std::shared_ptr<LevelState> levelState_;
    std::shared_ptr<LevelEvents> levelEvents_;
    std::shared_ptr<LevelSettings> levelSettings_;
    bool started_ = false;
};

}  // namespace game
