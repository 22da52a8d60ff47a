/*
 * While the level state is Game, each Update looks for entities with a MoveComp. When none is
 * found it raises the stored unlocked level and marks the level complete; otherwise a set fail
 * flag marks it failed. Either outcome starts a coroutine that waits and then clones the matching
 * screen into the world. Leaving the Game state makes the end fire once, because Update returns
 * early from then on.
 */
#include "game/level/LevelEndDetectionSystem.h"

#include <algorithm>

#include "core/Routine.h"
#include "ecs/World.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/boot/CustomSceneManager.h"
#include "game/dogs/DogComponents.h"
#include "game/level/LevelAnalytics.h"
#include "game/level/LevelState.h"
#include "game/level/PrefabReferences.h"
#include "game/level/SceneFlow.h"
#include "game/tutorials/TexterSteps.h"
#include "misc/CoroutineSystem.h"

namespace game {

int LevelEndDetectionSystem::RaisedLastUnlockedLevel(int stored, int levelNo) {
    if (levelNo <= 0) return stored;
    return std::max(stored, CustomSceneManager::NextLevelNo(levelNo));
}

void LevelEndDetectionSystem::Awake() {
    LevelAnalytics::Send("level_started_common", SceneFlow::CurrentLevelNo());
}

void LevelEndDetectionSystem::Update() {
    LevelState* state = GetInjection<LevelState>();
    if (state == nullptr || state->state != GameState::Game) return;
    // Complete is assumed until a MoveComp turns up, so the dogs' entities must exist before the
    // first Update in the Game state.
    triggerLevelComplete = true;
    Q().For<MoveComp>([&](kel::Iteration& it, kel::Entity, MoveComp&) {
        triggerLevelComplete = false;
        it.done = true;
    });
    PrefabReferences* prefabs = GetInjection<PrefabReferences>();
    // Completion is tested first: a fail flag set in the frame where the last MoveComp is gone
    // still ends in a win.
    if (triggerLevelComplete) {
        // The tutorial text on show goes with the level.
        Q().For<TexterComp>([](TexterComp& texter) { TexterSteps::HideCurrent(texter); });
        const int stored = SceneFlow::LastUnlockedLevel();
        const int raised = RaisedLastUnlockedLevel(stored, SceneFlow::CurrentLevelNo());
        // Replaying an old level leaves the stored value as it is and skips the write.
        if (raised != stored) SceneFlow::SetLastUnlockedLevel(raised);
        state->state = GameState::LevelComplete;
        if (prefabs != nullptr) ShowLater(prefabs->levelComplete, "levelComplete");
    } else if (triggerLevelFail) {
        state->state = GameState::LevelFailed;
        if (prefabs != nullptr) ShowLater(prefabs->levelFailed, "levelFailed");
    }
}

void LevelEndDetectionSystem::ShowLater(const engine::Ref<engine::GameObject>& screen, const char* field) {
    if (!screen)
        engine::Log::Error("[LevelEndDetectionSystem] PrefabReferences.{}: expected a template object",
                           field);
    kel::StartCoroutine(*this, InstantiateWithDelay(screen, kScreenDelay));
}

// The Ref is taken by value so that the coroutine keeps its own copy across the wait; a reference
// parameter could dangle by then.
kel::StepSequence LevelEndDetectionSystem::InstantiateWithDelay(engine::Ref<engine::GameObject> prefab,
                                                                float delay) {
    co_yield kel::Routine::Wait(delay);
    // A missing template was reported when the level ended.
    if (engine::GameObject* original = prefab.Get())
        kel::GameObjectEntityCreation::Instantiate(world(), *original);
}

}  // namespace game
