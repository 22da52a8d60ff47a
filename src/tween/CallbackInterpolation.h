#pragma once

// CallbackInterpolation: a zero-length tween step that calls back.

#include <functional>

#include "tween/IInterpolation.h"

namespace kel {

// A zero-length step that calls callBack when the chain reaches it.
class CallbackInterpolation : public IInterpolation, public IEndListener {
public:
    CallbackInterpolation() = default;
    explicit CallbackInterpolation(std::function<void()> callBack) : callBack(std::move(callBack)) {}

    void Update(TweenState&, float) override {}
    void OnComplete() override;

    std::function<void()> callBack;
};

}  // namespace kel
