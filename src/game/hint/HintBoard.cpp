/*
 * Takes a snapshot of the dogs, flattened to x and z, and lets HintSolver choose one. Target reads
 * the board anew at each call, so the choice fits the current positions.
 */
#include "game/hint/HintBoard.h"

#include "ecs/World.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/Transform.h"
#include "game/dogs/DogComponents.h"

namespace game {

HintBoard HintBoard::Read(kel::World& world) {
    HintBoard board;
    kel::Q(world).Include<MoveComp>().For<kel::TransformComp>([&](kel::Entity e, kel::TransformComp& t) {
        const engine::Transform* transform = t.transform.Get();
        if (transform == nullptr) return;
        const glm::vec3 p = transform->GetPosition();
        const glm::vec3 f = transform->Forward();
        // Moving dogs and the ones a tutorial keeps are in the way but a tap would not send them.
        const bool busy = e.HasComponent<DogMoveComp>() || e.HasComponent<JumpBackComp>() ||
                          e.HasComponent<StartMoveComp>() || e.HasComponent<DogTapComp>();
        // Both lists grow together, after the null check, so an index from the solver also finds
        // the entity.
        board.entities.push_back(e);
        board.dogs.push_back({{p.x, p.z}, {f.x, f.z}, !busy});
    });
    return board;
}

kel::Entity HintBoard::Target(kel::World& world) {
    const HintBoard board = Read(world);
    const int pick = HintSolver::Pick(board.dogs);
    // Pick returns -1 when no resting dog has a clear lane, so the sign is tested before indexing.
    return pick < 0 ? kel::Entity::Null : board.entities[static_cast<std::size_t>(pick)];
}

}  // namespace game
