#pragma once

// HintSolver: which dog can leave now, from where the dogs stand.

#include <vector>

#include <glm/vec2.hpp>

// Which dog can leave now, from where the dogs stand in the world. A dog that bumped stands short of its cell
// (and one walking home is between cells), so the answer comes from the dogs' footprints on the board plane
// rather than from the level's cells.
namespace game {

struct HintDog {
    glm::vec2 position{0.0f};  // board plane (x, z)
    glm::vec2 facing{0.0f, 1.0f};
    bool resting = true;  // walking or jumping dogs are in the way but are not hinted
};

class HintSolver {
public:
    // The dog's body on the board plane: across and along its facing (the body collider's size).
    static constexpr float kDogWidth = 0.46f;
    static constexpr float kDogLength = 0.8f;

    // Dogs whose body lies ahead of dog `index` across its lane.
    static std::vector<int> DogsInTheWay(const std::vector<HintDog>& dogs, int index);
    // A resting dog with a clear lane; of those, the one the most dogs are waiting behind (so the hint also
    // opens the board), the first on a tie. -1 when no resting dog can leave.
    static int Pick(const std::vector<HintDog>& dogs);
};

}  // namespace game
