#pragma once

// TweenRunner: drives tweens on one transform.

#include <functional>
#include <memory>

#include "core/DynamicArray.h"
#include "engine/Transform.h"
#include "tween/IInterpolation.h"
#include "tween/Tween.h"
#include "tween/TweenState.h"
#include "tween/TweenTarget.h"

namespace kel {

struct RunningTween {
    Tween tween;
    bool done = false;
    bool isLocal = false;
};

// Drives tweens on one transform. Every advance starts from the transform's current pose, so a step that
// writes only the position leaves rotation and scale to whoever else changes them meanwhile.
// Callbacks run inside UpdateForward and ForceToEnd and may add steps. A runner owned by a shared_ptr (an
// entity's TweenComp) keeps itself alive for the call, so a callback may also replace it (restart the
// entity's tween); a runner held any other way must outlive its calls.
class TweenRunner : public std::enable_shared_from_this<TweenRunner> {
public:
    TweenRunner(std::shared_ptr<ITweenTarget> targetTransform, bool isLocal);
    // Over a scene object's transform, held weakly.
    TweenRunner(engine::Transform& targetTransform, bool isLocal);

    // Appends a step to the last tween, starting from tweenSetupState.
    void AddInterpolation(float duration, std::shared_ptr<IInterpolation> interpolation);
    TweenRunner& AddCallback(std::function<void()> action);

    // Answers true when every tween still running has finished.
    bool UpdateForward(float deltaTime);

    // Plays the rest at once: every remaining step to its end, every remaining callback, in order.
    void ForceToEnd();

    DynamicArray<RunningTween> runningTweens{2};
    std::shared_ptr<ITweenTarget> targetTransform;
    TweenState tweenSetupState;

private:
    RunningTween& LastTween() { return runningTweens[runningTweens.Count() - 1]; }
};

struct TweenRunnerExtensions {
    static TweenRunner Tween(std::shared_ptr<ITweenTarget> transform, bool isLocal);
    static TweenRunner Tween(engine::Transform& transform, bool isLocal);
};

}  // namespace kel
