#pragma once

// The peel playground's records: a turning mesh cut by a knife, its peel ribbon and the clone that collects
// the triangles cut under the pointer.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace game {

// On the peel object (which has a MeshRenderer).
struct PeelTestComp {
    engine::Ref<engine::GameObject> knife;      // its position cuts; its local scale y is its reach
    engine::Ref<engine::GameObject> peel;       // the ribbon (a MeshRenderer), moved to the knife
    engine::Ref<engine::GameObject> peelClone;  // a MeshRenderer and a PeelCloneComp
    std::int32_t peelLength = 0;
    std::vector<glm::vec3> peelPoints;  // the knife's position at each touch
    float rotationSpeed = 0.0f;         // degrees per second about z
    float testAngle = 0.0f;             // radius growth of the ribbon's spiral per step
    // The object's index list at start, used as a per-vertex flag: -1 at a vertex index once cut.
    std::vector<std::int32_t> cutTriangles;
};

// On the clone: its own index list as it was at start (the clone then shows nothing).
struct PeelCloneComp {
    std::vector<std::int32_t> filled;
};

}  // namespace game
