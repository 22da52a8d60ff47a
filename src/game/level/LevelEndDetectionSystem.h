#pragma once

// LevelEndDetectionSystem: notices the end of a level and shows the level-end screen.

#include "core/StepSequence.h"
#include "ecs/SystemBase.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// Reports the level start, notices when no dog is left (or the fail flag is set) and shows the level-end
// screen half a second later.
class LevelEndDetectionSystem : public kel::SystemBase {
public:
    static constexpr float kScreenDelay = 0.5f;

    bool triggerLevelComplete = false;
    bool triggerLevelFail = false;

    void Awake();
    void Update();
    kel::StepSequence InstantiateWithDelay(engine::Ref<engine::GameObject> prefab, float delay);

    // The larger of the stored value and the level after levelNo (the last level number stays the last); a
    // level opened outside the scene flow (number 0) raises nothing.
    static int RaisedLastUnlockedLevel(int stored, int levelNo);

private:
    // Starts the delayed screen; a missing template is an error naming its PrefabReferences field.
    void ShowLater(const engine::Ref<engine::GameObject>& screen, const char* field);
};

}  // namespace game
