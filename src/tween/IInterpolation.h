#pragma once

// IInterpolation: one timed step of a tween.

#include "tween/TweenState.h"

namespace kel {

// One timed step of a tween: writes into state what the step looks like at normalizedTime (0 at the
// step's start, 1 at its end).
class IInterpolation {
public:
    virtual ~IInterpolation() = default;
    virtual void Update(TweenState& state, float normalizedTime) = 0;
};

// Implemented by steps that want to hear when they reach their end.
class IEndListener {
public:
    virtual ~IEndListener() = default;
    virtual void OnComplete() = 0;
};

// Marker: interpolations that also derive from this leave the setup state where it is when added.
class GenericInterpolation {
public:
    virtual ~GenericInterpolation() = default;
};

}  // namespace kel
