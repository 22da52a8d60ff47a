/*
 * Plays a hop as straight travel plus an arc offset that is zero at both ends, so a hop in place
 * ends where it began.
 */
#include "tween/JumpInterpolation.h"

#include <algorithm>
#include <memory>

#include "tween/TweenRunner.h"

namespace kel {

void JumpInterpolation::Update(TweenState& state, float t) {
    // The arc is 0 at t 0 and 1, 0.75 at t 0.25 and 1 at t 0.5.
    float rise = t < 0.5f ? 1.0f - (1.0f - 2.0f * t) * (1.0f - 2.0f * t)
                          : 1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f);
    state.pos = startPos + (endPos - startPos) * std::clamp(t, 0.0f, 1.0f) + jumpMovement * rise;
}

TweenRunner& JumpInterpolationExtension::Jump(TweenRunner& tweenRunner, float duration,
                                              const glm::vec3& jumpMovement) {
    const glm::vec3 start = tweenRunner.tweenSetupState.pos;
    tweenRunner.AddInterpolation(duration, std::make_shared<JumpInterpolation>(start, start, jumpMovement));
    return tweenRunner;
}

}  // namespace kel
