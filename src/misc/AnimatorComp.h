#pragma once

// AnimatorComp: an entity's animator, and its edited counterpart.

#include "ecs_bridge/SerializedComponent.h"
#include "engine/Ref.h"
#include "engine/animation/AnimatorComponent.h"

namespace kel {

// The object's animator.
struct AnimatorComp {
    engine::Ref<engine::AnimatorComponent> animator;
};

class AnimatorSerialized : public SerializedComponent<AnimatorComp> {};

}  // namespace kel
