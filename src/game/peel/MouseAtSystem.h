#pragma once

// The peel playground: a turning mesh pressed and painted by a knife, a ribbon that grows with every touch,
// and triangles cut under the held pointer copied into a clone.

#include "ecs/SystemBase.h"

namespace game {

class MouseAtSystem : public kel::SystemBase {
public:
    // At level start, in this order: each clone keeps its index list and shows nothing; each peel object
    // keeps its index list as the per-vertex cut flags (and gives its mesh collider its mesh).
    void PeelCloneAwake();
    void PeelObjectAwake();
    // Every unpaused frame, in this order: the knife contact, then the cut under the pointer.
    void MouseAtMesh();
    void RayCastMesh();
};

}  // namespace game
