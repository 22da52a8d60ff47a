#pragma once

// DestroySystem: destroys entities by rule after all frame updates.

#include "ecs/SystemBase.h"
#include "misc/MainCameraView.h"

namespace kel {

// Destroys entities by rule after all frame updates: boxes that left the main camera's view, lifetimes
// that ran out, partners that died. Each pass's destructions apply before the next pass.
class DestroySystem : public SystemBase {
public:
    ViewPlanes frustumPlaneBuffer{};

    void LateUpdate();
};

}  // namespace kel
