/*
 * Writes the level number into the HUD and turns button clicks into scene changes. Each Update
 * gathers the clicks into flags while it walks the components and acts on them after the query, so
 * no scene is replaced in the middle of a walk.
 */
#include "game/screens/GameUISystem.h"

#include <string>

#include "ecs/World.h"
#include "game/level/LevelAnalytics.h"
#include "game/level/SceneFlow.h"
#include "game/screens/ScreenComponents.h"

namespace game {

void GameUISystem::UpdateLevelNo() {
    const std::string text = "Level " + std::to_string(SceneFlow::CurrentLevelNo());
    Q().For<GameUIComp>([&](GameUIComp& ui) {
        if (auto* label = ui.levelNoText.Get()) label->text = text;
    });
}

void GameUISystem::Update() {
    bool restart = false;
    Q().For<GameUIComp>([&](GameUIComp& ui) {
        if (ui.restartButton.Get() != nullptr && ui.restartButton->clicked) restart = true;
    });
    if (restart) SceneFlow::ReloadScene();
}

void LevelEndUISystem::Update() {
    bool next = false;
    bool restart = false;
    Q().For<ContinueButtonComp>([&](ContinueButtonComp& b) {
        if (b.buttonMono.Get() != nullptr && b.buttonMono->clicked) next = true;
    });
    Q().For<RestartButtonComp>([&](RestartButtonComp& b) {
        if (b.buttonMono.Get() != nullptr && b.buttonMono->clicked) restart = true;
    });
    if (next) {
        // Sent before the load, while CurrentLevelNo still names the level just finished.
        LevelAnalytics::Send("level_completed_common", SceneFlow::CurrentLevelNo());
        // Goes to the furthest unlocked level, not the next number: finishing level 3 again with 8
        // unlocked continues at 8.
        SceneFlow::LoadLevel(SceneFlow::LastUnlockedLevel());
    }
    if (restart) {
        LevelAnalytics::Send("level_failed_common", SceneFlow::CurrentLevelNo());
        SceneFlow::ReloadScene();
    }
}

void ParticleSystem::ParticleDestroy() {
    Q().For<ParticleComp>([](ParticleComp&) {});
}

}  // namespace game
