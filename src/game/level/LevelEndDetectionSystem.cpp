#include "game/level/LevelEndDetectionSystem.h"

#include <algorithm>

#include "core/Routine.h"
#include "ecs/World.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/dogs/DogComponents.h"
#include "game/level/LevelAnalytics.h"
#include "game/level/LevelState.h"
#include "game/level/PrefabReferences.h"
#include "game/level/SceneFlow.h"
#include "misc/CoroutineSystem.h"

namespace game {

int LevelEndDetectionSystem::RaisedLastUnlockedLevel(int stored, int levelNo) {
    if (levelNo <= 0) return stored;
    return std::max(stored, levelNo + 1);
}

void LevelEndDetectionSystem::Awake() {
    LevelAnalytics::Send("level_started_common", SceneFlow::CurrentLevelNo());
}

void LevelEndDetectionSystem::Update() {
    LevelState* state = GetInjection<LevelState>();
    if (state == nullptr || state->state != GameState::Game) return;
    triggerLevelComplete = true;
    Q().For<MoveComp>([&](kel::Iteration& it, kel::Entity, MoveComp&) {
        triggerLevelComplete = false;
        it.done = true;
    });
    PrefabReferences* prefabs = GetInjection<PrefabReferences>();
    if (triggerLevelComplete) {
        // Tutorial texts join here once the tutorials exist.
        const int stored = SceneFlow::LastUnlockedLevel();
        const int raised = RaisedLastUnlockedLevel(stored, SceneFlow::CurrentLevelNo());
        if (raised != stored) SceneFlow::SetLastUnlockedLevel(raised);
        state->state = GameState::LevelComplete;
        if (prefabs != nullptr)
            kel::StartCoroutine(*this, InstantiateWithDelay(prefabs->levelComplete, kScreenDelay));
    } else if (triggerLevelFail) {
        state->state = GameState::LevelFailed;
        if (prefabs != nullptr)
            kel::StartCoroutine(*this, InstantiateWithDelay(prefabs->levelFailed, kScreenDelay));
    }
}

kel::StepSequence LevelEndDetectionSystem::InstantiateWithDelay(engine::Ref<engine::GameObject> prefab,
                                                                float delay) {
    co_yield kel::Routine::Wait(delay);
    if (engine::GameObject* original = prefab.Get())
        kel::GameObjectEntityCreation::Instantiate(world(), *original);
    else
        engine::Log::Error("[LevelEndDetectionSystem] the level-end screen template is missing");
}

}  // namespace game
