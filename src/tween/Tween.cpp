/*
 * Keeps steps and their durations in two parallel lists and plays them with one index and one
 * timer. Adding a step that is not generic also runs it once at its end, so the setup pose is
 * ready for the next one. Both lists must grow together, since one index reads both.
 */
#include "tween/Tween.h"

#include <stdexcept>

#include "tween/CallbackInterpolation.h"

namespace kel {

Tween::Tween(int initialCapacity) {
    interpolations.reserve(static_cast<std::size_t>(initialCapacity));
    interpolationDurations.reserve(static_cast<std::size_t>(initialCapacity));
}

void Tween::AddInterpolation(TweenState& startState, float duration,
                             std::shared_ptr<IInterpolation> interpolation) {
    if (!interpolation)
        throw std::invalid_argument("Tween::AddInterpolation: expected an interpolation, got null");
    if (dynamic_cast<GenericInterpolation*>(interpolation.get()) == nullptr)
        interpolation->Update(startState, 1.0f);
    interpolations.push_back(std::move(interpolation));
    interpolationDurations.push_back(duration);
    totalDuration += duration;
}

void Tween::AddCallBack(std::function<void()> action) {
    interpolations.push_back(std::make_shared<CallbackInterpolation>(std::move(action)));
    interpolationDurations.push_back(0.0f);
}

bool Tween::UpdateForward(TweenState& state, float deltaTime) {
    // Counted afresh each time, because a callback may append steps while the loop runs.
    auto stepCount = [this] { return static_cast<int>(interpolations.size()); };
    if (currentInterpolationIdx >= stepCount()) return true;
    timer += deltaTime;
    for (;;) {
        const auto idx = static_cast<std::size_t>(currentInterpolationIdx);
        float duration = interpolationDurations[idx];
        // The step object outlives a callback that appends steps (and so moves the vector).
        IInterpolation* step = interpolations[idx].get();
        // With durations 0.2, 0 and 0.5, a first advance of 0.3 ends two steps and shows the third
        // at 0.1 / 0.5 = 0.2. With the timer at 0 or more, a zero-length step skips this branch
        // and its division.
        if (timer < duration) {
            step->Update(state, timer / duration);
            return false;
        }
        timer -= duration;
        step->Update(state, 1.0f);
        if (auto* listener = dynamic_cast<IEndListener*>(step)) listener->OnComplete();
        ++currentInterpolationIdx;
        if (currentInterpolationIdx >= stepCount()) {
            timer = 0.0f;
            return true;
        }
    }
}

}  // namespace kel
