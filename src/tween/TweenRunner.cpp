/*
 * Connects a chain of steps to a transform. The setup pose is read when the runner is built and
 * moves along as steps are added, while an advance reads the live pose, lets the chain change it
 * and writes it back in the same space, local or world. Steps are therefore planned from the setup
 * pose, not from where the transform is by then.
 */
#include "tween/TweenRunner.h"

#include <stdexcept>

#include "tween/TransformTweenTarget.h"

namespace kel {

namespace {

constexpr int StepListCapacity = 6;

}  // namespace

TweenRunner::TweenRunner(std::shared_ptr<ITweenTarget> targetTransform, bool isLocal)
    : targetTransform(std::move(targetTransform)) {
    // The check goes through the member, as the parameter of the same name has been moved from.
    if (!this->targetTransform)
        throw std::invalid_argument("TweenRunner::TweenRunner: expected a targetTransform, got null");
    // A target already gone leaves the setup pose at its defaults.
    if (this->targetTransform->IsAlive()) tweenSetupState = TweenState::Read(*this->targetTransform, isLocal);
    // LastTween indexes Count() - 1, so a tween has to exist before the first step is added.
    RunningTween& running = runningTweens.Add();
    running.tween = kel::Tween(StepListCapacity);
    running.done = false;
    running.isLocal = isLocal;
}

TweenRunner::TweenRunner(engine::Transform& targetTransform, bool isLocal)
    : TweenRunner(std::make_shared<TransformTweenTarget>(targetTransform), isLocal) {}

void TweenRunner::AddInterpolation(float duration, std::shared_ptr<IInterpolation> interpolation) {
    LastTween().tween.AddInterpolation(tweenSetupState, duration, std::move(interpolation));
}

TweenRunner& TweenRunner::AddCallback(std::function<void()> action) {
    LastTween().tween.AddCallBack(std::move(action));
    return *this;
}

bool TweenRunner::UpdateForward(float deltaTime) {
    // A callback that restarts the entity's tween drops the component's hold on this runner.
    const std::shared_ptr<TweenRunner> self = weak_from_this().lock();
    bool all = true;
    for (RunningTween& running : runningTweens) {
        if (running.done) continue;
        // A destroyed transform is no longer touched, but the steps still play so their callbacks fire.
        const bool alive = targetTransform->IsAlive();
        TweenState state = alive ? TweenState::Read(*targetTransform, running.isLocal) : tweenSetupState;
        bool finished = running.tween.UpdateForward(state, deltaTime);
        // Asked again because a callback during the advance may have destroyed the transform.
        if (alive && targetTransform->IsAlive()) {
            if (running.isLocal)
                state.ApplyLocal(*targetTransform);
            else
                state.Apply(*targetTransform);
        }
        all = all && finished;
        if (all) running.done = true;
    }
    return all;
}

void TweenRunner::ForceToEnd() {
    // The extra tenth keeps float rounding from leaving the last step just short: a total of 2
    // advances by 2.2.
    UpdateForward(1.1f * LastTween().tween.totalDuration);
}

TweenRunner TweenRunnerExtensions::Tween(std::shared_ptr<ITweenTarget> transform, bool isLocal) {
    return TweenRunner(std::move(transform), isLocal);
}

TweenRunner TweenRunnerExtensions::Tween(engine::Transform& transform, bool isLocal) {
    return TweenRunner(transform, isLocal);
}

}  // namespace kel
