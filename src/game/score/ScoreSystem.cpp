/*
 * Counts taps and bumps from the components the dogs carry, and does nothing when no LevelScore is
 * injected.
 */
#include "game/score/ScoreSystem.h"

#include "ecs/World.h"
#include "game/dogs/DogComponents.h"
#include "game/score/LevelScore.h"

namespace game {

void ScoreSystem::CountTaps() {
    LevelScore* score = GetInjection<LevelScore>();
    if (score == nullptr) return;
    Q().Include<StartMoveComp>().For<MoveComp>([&](MoveComp&) { ++score->taps; });
}

void ScoreSystem::CountBumps() {
    LevelScore* score = GetInjection<LevelScore>();
    if (score == nullptr) return;
    // A jump back may span several calls; the tag makes it count once. The second query drops the
    // tag when the jump ends, so the next bump counts again.
    Q().Include<JumpBackComp>().Exclude<BumpCountedComp>().For<MoveComp>([&](kel::Entity entity, MoveComp&) {
        ++score->bumps;
        entity.AddComponent<BumpCountedComp>({});
    });
    Q().Include<BumpCountedComp>().Exclude<JumpBackComp>().For<MoveComp>(
        [](kel::Entity entity, MoveComp&) { entity.RemoveComponent<BumpCountedComp>(); });
}

}  // namespace game
