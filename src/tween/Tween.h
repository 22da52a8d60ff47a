#pragma once

// Tween: one chain of timed steps and callbacks, played in order.

#include <functional>
#include <memory>
#include <vector>

#include "tween/IInterpolation.h"
#include "tween/TweenState.h"

namespace kel {

// One chain of timed steps and zero-length callbacks, played in order.
class Tween {
public:
    Tween() = default;
    // Reserves room for initialCapacity steps.
    explicit Tween(int initialCapacity);

    // Appends the step. Unless it is a GenericInterpolation, startState moves on to the step's end state,
    // so the next step starts where this one ends.
    void AddInterpolation(TweenState& startState, float duration,
                          std::shared_ptr<IInterpolation> interpolation);

    // Appends a callback step of duration 0; the setup state and totalDuration stay as they are.
    void AddCallBack(std::function<void()> action);

    // Advances by deltaTime; time left over when a step ends flows into the next, so one long frame can
    // finish several steps and fire their callbacks in order. Answers true once the last step has ended.
    bool UpdateForward(TweenState& state, float deltaTime);

    std::vector<std::shared_ptr<IInterpolation>> interpolations;
    std::vector<float> interpolationDurations;
    int currentInterpolationIdx = 0;
    float timer = 0.0f;
    float totalDuration = 0.0f;
};

}  // namespace kel
