#pragma once

// JumpInterpolation: a tween step that moves along a parabola.

#include <glm/vec3.hpp>

#include "tween/IInterpolation.h"

namespace kel {

class TweenRunner;

// Moves from startPos to endPos along a parabola that peaks at jumpMovement half way; rotation and
// scale stay as they are.
class JumpInterpolation : public IInterpolation {
public:
    JumpInterpolation() = default;
    JumpInterpolation(const glm::vec3& startPos, const glm::vec3& endPos, const glm::vec3& jumpMovement)
        : startPos(startPos), endPos(endPos), jumpMovement(jumpMovement) {}

    void Update(TweenState& state, float normalizedTime) override;

    glm::vec3 startPos{0.0f};
    glm::vec3 endPos{0.0f};
    glm::vec3 jumpMovement{0.0f};
};

struct JumpInterpolationExtension {
    // A hop in place from the runner's setup position, jumpMovement high at the apex.
    static TweenRunner& Jump(TweenRunner& tweenRunner, float duration, const glm::vec3& jumpMovement);
};

}  // namespace kel
