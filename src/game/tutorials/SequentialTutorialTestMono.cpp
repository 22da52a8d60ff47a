/*
 * Runs the tutorial scene in a world that this component owns, from Start, which builds it, to
 * OnDestroy, which releases the systems before the world they were built on.
 */
#include "game/tutorials/SequentialTutorialTestMono.h"

#include "ecs_bridge/GameObjectEntityCreation.h"
#include "game/tutorials/SequentialTutorialSystem.h"
#include "game/tutorials/TutorialPlayableSystem.h"

namespace game {

void SequentialTutorialTestMono::Start() {
    world = std::make_unique<kel::World>(64);
    systemManager = std::make_unique<kel::SystemManager>(*world);
    kel::GameObjectEntityCreation::BindNewGameObjectsToEntities(*world);
    // Comes after the binding, because Awake looks for the sequence just once and one bound later
    // does not run.
    systemManager->Get<SequentialTutorialSystem>().Awake();
}

void SequentialTutorialTestMono::Update() {
    if (!systemManager) return;
    // The sequence goes first, so a step that disables input has the fingers reset before the
    // playground reads them.
    systemManager->Get<SequentialTutorialSystem>().Update();
    systemManager->Get<TutorialPlayableSystem>().Update();
}

void SequentialTutorialTestMono::OnDestroy() {
    systemManager.reset();
    world.reset();
}

}  // namespace game
