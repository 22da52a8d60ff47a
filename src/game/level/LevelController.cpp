/*
 * Owns a level's world and system manager and runs the game's systems in a fixed order each frame.
 * Start builds the world, injects the shared state, events, settings and score, and then wakes the
 * systems that need it; OnDestroy unregisters everything from the cheat manager and tears the
 * level down. Within Update, taps come before movement, movement before the removal of dogs off
 * the screen, and that before the level-end check, so the check works on this frame's result.
 */
#include "game/level/LevelController.h"

#include <memory>

#include "devtools/CheatManager.h"
#include "devtools/DevUITabs.h"
#include "ecs_bridge/GameObjectEntity.h"
#include "ecs_bridge/GameObjectEntityCreation.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "game/dogs/MoveSystem.h"
#include "game/dogs/TempSystem.h"
#include "game/hint/HintSystem.h"
#include "game/level/GameCheats.h"
#include "game/level/KillDogSystem.h"
#include "game/level/LevelEndDetectionSystem.h"
#include "game/level/LevelSettingsMono.h"
#include "game/peel/MouseAtSystem.h"
#include "game/score/LevelScore.h"
#include "game/score/ScoreSystem.h"
#include "game/screens/GameUISystem.h"
#include "game/screens/LevelListSystem.h"
#include "game/screens/SettingsSystem.h"
#include "game/screens/WinCardSystem.h"
#include "game/tutorials/SequentialTutorialSystem.h"
#include "game/tutorials/TutorialTestSystem.h"
#include "misc/CoroutineSystem.h"
#include "misc/DestroySystem.h"
#include "tween/TweenSystem.h"
#include "ui/UISystem.h"

namespace game {
namespace {
// The controller that started last, not owned; null before the first Start and after that
// controller's OnDestroy.
LevelController* current = nullptr;
}

LevelController* LevelController::TryInstance() {
    return current;
}

// Call only after Start, which creates the state; the pointer is not checked here.
LevelState& LevelController::State() {
    return *levelState_;
}

void LevelController::Start() {
    current = this;
    RegisterGameCheats();
    world = std::make_unique<kel::World>(64);
    sm = std::make_unique<kel::SystemManager>(*world);
    engine::Log::Info("Number Of Entities: {}", kel::GameObjectEntity::SpawnedEntities().size());
    kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(*world);
    kel::CheatManager::Add(*this, false);
    // Subscribed before the first sm->Get below, so the systems created from there on reach the
    // cheat manager too.
    sm->onNewSystem.Add([](kel::SystemBase& system) { kel::CheatManager::Add(system, false); });

    // The level works on its own copy of the scene's settings, or on default ones when the scene
    // has no LevelSettingsMono.
    LevelSettingsMono* settingsMono = engine::FindObjectOfType<LevelSettingsMono>();
    levelSettings_ = settingsMono != nullptr ? std::make_shared<LevelSettings>(settingsMono->levelSettings)
                                             : std::make_shared<LevelSettings>();
    levelState_ = std::make_shared<LevelState>();
    levelEvents_ = std::make_shared<LevelEvents>();
    world->Inject(levelState_);
    // The references belong to the scene, which outlives the world.
    PrefabReferences* prefabs = prefabReferences.Get();
    // An unset field falls back to a component on this same object; if that is missing too, the
    // level still starts, without the references injected.
    if (prefabs == nullptr) prefabs = GetGameObject().GetComponent<PrefabReferences>();
    // The empty deleter lets the world hold a shared_ptr to a component it does not own.
    if (prefabs != nullptr)
        world->Inject(std::shared_ptr<PrefabReferences>(prefabs, [](PrefabReferences*) {}));
    else
        engine::Log::Error("[LevelController] {}: field prefabReferences: expected a PrefabReferences",
                           GetGameObject().GetName());
    world->Inject(levelEvents_);
    world->Inject(levelSettings_);
    world->Inject(std::make_shared<LevelScore>());
    kel::CheatManager::Add(*levelState_, true);
    kel::DevUIUtils::AddDefaultTabs();

    sm->Get<SettingsSystem>().UpdateSettingsButtons();
    sm->Get<GameUISystem>().UpdateLevelNo();
    sm->Get<LevelEndDetectionSystem>().Awake();
    sm->Get<ParticleSystem>().TestAwake();
    sm->Get<SequentialTutorialSystem>().Awake();
    MouseAtSystem& peel = sm->Get<MouseAtSystem>();
    peel.PeelCloneAwake();
    peel.PeelObjectAwake();
    sm->Get<TutorialTestSystem>().OtherTest();
    // Set last, so that Update and LateUpdate leave the systems alone until all of the setup above
    // is done.
    started_ = true;
}

void LevelController::Update() {
    if (!started_) return;
    LevelState& state = *levelState_;
    // Fixed steps since the last LateUpdate, which zeroes the counter: two steps in between give
    // 2, none gives 0.
    state.nFixedUpdateCall = fixedUpdateCounter;
    sm->Get<SettingsSystem>().Update();
    sm->Get<kel::UISystem>().Update();
    sm->Get<GameUISystem>().Update();
    sm->Get<WinCardSystem>().PlayButtonSounds();
    sm->Get<LevelListSystem>().Update();
    // The screens above keep responding while paused; everything below stands still, cheat keys
    // and tweens included.
    if (state.paused) return;
    // Before the systems, so C's cleared board and F's trigger are seen by the level-end check this frame.
    PollCheatKeys(engine::Input::Instance());
    sm->Get<TempSystem>().MoveCube();
    sm->Get<SequentialTutorialSystem>().Update();
    sm->Get<HintSystem>().Update();
    MoveSystem& move = sm->Get<MoveSystem>();
    move.DogSpawned();
    move.DogClick();
    ScoreSystem& score = sm->Get<ScoreSystem>();
    // The score steps are interleaved with the dog steps, taps between DogClick and DogClicked and
    // bumps after JumpBack, so keep their places when adding a system.
    score.CountTaps();
    move.DogClicked();
    move.DogMove();
    move.JumpBack();
    score.CountBumps();
    move.DogHitColor();
    sm->Get<KillDogSystem>().KillDog();
    MouseAtSystem& peel = sm->Get<MouseAtSystem>();
    peel.MouseAtMesh();
    peel.RayCastMesh();
    sm->Get<LevelEndDetectionSystem>().Update();
    sm->Get<LevelEndUISystem>().Update();
    sm->Get<kel::TweenSystem>().Update();
    sm->Get<kel::CoroutineSystem>().Update();
    // After the routines, so the card is filled in the frame it is cloned.
    sm->Get<WinCardSystem>().Update();
}

void LevelController::FixedUpdate() {
    ++fixedUpdateCounter;
}

void LevelController::LateUpdate() {
    // Zeroed even before Start has finished, so early steps do not pile up into the first running
    // frame.
    fixedUpdateCounter = 0;
    if (!started_) return;
    sm->Get<kel::UISystem>().LateUpdate();
    sm->Get<kel::DestroySystem>().LateUpdate();
}

void LevelController::OnDestroy() {
    // Guarded because another controller may have started already and must stay current.
    if (current == this) current = nullptr;
    // Registered objects die with the level; the registry must not keep calling into them.
    kel::CheatManager::Remove(this);
    if (levelState_) kel::CheatManager::Remove(levelState_.get());
    if (sm) {
        // A dynamic_cast to void* gives the address of the complete object, whichever base the
        // pointer is typed as.
        for (auto& [type, system] : sm->systems) kel::CheatManager::Remove(dynamic_cast<void*>(system.get()));
    }
    // The system manager was built on *world, so it has to go first.
    sm.reset();
    world.reset();
}

void LevelController::LoadGameObjectEntities() {
    // Does nothing before Start or after OnDestroy, when there is no world.
    if (world) kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(*world);
}

}  // namespace game
