#pragma once

// TweenComp: an entity's tween, and the tween kit's part of the registration list.

#include <memory>

#include "ecs/ComponentIdManager.h"
#include "tween/TweenRunner.h"

namespace kel {

// An entity's tween. Copies of the component share the runner, so the runner a caller got back keeps
// receiving steps while the component itself is still waiting in the command buffer.
struct TweenComp {
    std::shared_ptr<TweenRunner> tweenRunner;
    bool completed = false;
};

// The tween kit's part of the component registration list.
using TweenComponents = ComponentList<TweenComp>;

}  // namespace kel
