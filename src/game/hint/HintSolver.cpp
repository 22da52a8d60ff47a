#include "game/hint/HintSolver.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace game {
namespace {

glm::vec2 Unit(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec2(0.0f, 1.0f);
}

// Half the extent of a body facing `facing` measured along `axis` (both unit vectors).
float HalfExtentAlong(glm::vec2 facing, glm::vec2 axis) {
    const float along = std::fabs(glm::dot(facing, axis));
    const float across = std::fabs(facing.x * axis.y - facing.y * axis.x);
    return 0.5f * (HintSolver::kDogLength * along + HintSolver::kDogWidth * across);
}

}  // namespace

std::vector<int> HintSolver::DogsInTheWay(const std::vector<HintDog>& dogs, int index) {
    std::vector<int> inTheWay;
    if (index < 0 || index >= static_cast<int>(dogs.size())) return inTheWay;
    const HintDog& dog = dogs[static_cast<std::size_t>(index)];
    const glm::vec2 f = Unit(dog.facing);
    const glm::vec2 side(f.y, -f.x);
    // Bodies that only touch the lane's edge do not stop the dog; a small margin keeps neighbours one cell
    // apart out of each other's way.
    constexpr float kMargin = 0.02f;
    for (std::size_t i = 0; i < dogs.size(); ++i) {
        if (static_cast<int>(i) == index) continue;
        const HintDog& other = dogs[i];
        const glm::vec2 rel = other.position - dog.position;
        const glm::vec2 of = Unit(other.facing);
        const float ahead = glm::dot(rel, f) + HalfExtentAlong(of, f);  // the other's far end, along the lane
        if (ahead <= 0.5f * kDogLength) continue;                       // behind this dog's nose
        const float offLane = std::fabs(glm::dot(rel, side));
        if (offLane + kMargin < 0.5f * kDogWidth + HalfExtentAlong(of, side))
            inTheWay.push_back(static_cast<int>(i));
    }
    return inTheWay;
}

int HintSolver::Pick(const std::vector<HintDog>& dogs) {
    const int n = static_cast<int>(dogs.size());
    std::vector<int> waitingBehind(dogs.size(), 0);
    std::vector<bool> clear(dogs.size(), false);
    for (int i = 0; i < n; ++i) {
        const std::vector<int> way = DogsInTheWay(dogs, i);
        clear[static_cast<std::size_t>(i)] = way.empty();
        for (int b : way) ++waitingBehind[static_cast<std::size_t>(b)];
    }
    int best = -1;
    for (int i = 0; i < n; ++i) {
        const auto u = static_cast<std::size_t>(i);
        if (!dogs[u].resting || !clear[u]) continue;
        if (best < 0 || waitingBehind[u] > waitingBehind[static_cast<std::size_t>(best)]) best = i;
    }
    return best;
}

}  // namespace game
