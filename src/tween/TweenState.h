#pragma once

// TweenState: a pose that a tween reads and writes.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "tween/TweenTarget.h"

namespace kel {

// A pose, local or world; the scale is always the local scale.
struct TweenState {
    glm::vec3 pos{0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    static TweenState Read(const ITweenTarget& transform, bool isLocal);

    void Apply(ITweenTarget& transform) const;
    void ApplyLocal(ITweenTarget& transform) const;
};

}  // namespace kel
