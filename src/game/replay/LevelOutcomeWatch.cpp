/*
 * Compares each frame's dogs with those of the frame before to count taps and bumps, then hashes
 * where they stand. Observe rewrites the hash, dogsLeft and complete on each call, while taps and
 * bumps add up until Reset. A skipped frame can therefore lose a start.
 */
#include "game/replay/LevelOutcomeWatch.h"

#include <algorithm>
#include <cmath>

#include "ecs/World.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/Transform.h"
#include "game/dogs/DogComponents.h"
#include "game/level/LevelController.h"

namespace game {
namespace {

// Positions are compared to a thousandth of a unit, so the hash says "same place", not "same bits".
std::int32_t Quantize(float v) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(v) * 1000.0));
}

// One FNV-1a round per byte, lowest byte first, so the result doesn't depend on the machine's byte
// order.
std::uint64_t Fnv(std::uint64_t h, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) {
        h ^= (word >> (8 * i)) & 0xffu;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

LevelOutcomeWatch::LevelOutcomeWatch() {
    previous_.reserve(128);
    current_.reserve(128);
    positions_.reserve(128);
}

void LevelOutcomeWatch::Reset() {
    previous_.clear();
    current_.clear();
    positions_.clear();
    outcome_ = {};
}

void LevelOutcomeWatch::Observe() {
    LevelController* controller = LevelController::TryInstance();
    if (controller == nullptr || controller->world == nullptr) return;
    current_.clear();
    positions_.clear();
    kel::Q(*controller->world)
        .Include<MoveComp>()
        .For<kel::TransformComp>([&](kel::Entity e, kel::TransformComp& t) {
            const Seen now{e.id, e.HasComponent<DogMoveComp>(), e.HasComponent<JumpBackComp>()};
            const auto was =
                std::find_if(previous_.begin(), previous_.end(), [&](const Seen& s) { return s.id == e.id; });
            // An entity absent from the last frame counts as not walking, so one first seen
            // walking adds a tap. Walking on through later frames adds nothing more.
            const bool wasWalking = was != previous_.end() && was->walking;
            const bool wasJumping = was != previous_.end() && was->jumping;
            if (now.walking && !wasWalking) ++outcome_.taps;
            if (now.jumping && !wasJumping) ++outcome_.bumps;
            current_.push_back(now);
            if (const engine::Transform* transform = t.transform.Get()) {
                const glm::vec3 p = transform->GetPosition();
                positions_.push_back({Quantize(p.x), Quantize(p.y), Quantize(p.z)});
            }
        });
    // From here previous_ holds this frame, which is why dogsLeft reads its size below. Swapping
    // also keeps both buffers' capacity.
    std::swap(previous_, current_);
    // Sorting makes the hash independent of the order in which the query visits the dogs.
    std::sort(positions_.begin(), positions_.end());
    std::uint64_t h = 14695981039346656037ull;
    h = Fnv(h, static_cast<std::uint32_t>(positions_.size()));
    for (const auto& p : positions_)
        for (std::int32_t v : p) h = Fnv(h, static_cast<std::uint32_t>(v));
    outcome_.hash = h;
    outcome_.dogsLeft = static_cast<int>(previous_.size());
    outcome_.complete = controller->State().state == GameState::LevelComplete;
}

}  // namespace game
