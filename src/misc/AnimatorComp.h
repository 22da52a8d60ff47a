#pragma once

#include "ecs_bridge/SerializedComponent.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace kel {

// The object's animator component (any engine component type until the platform's animator is wired in).
struct AnimatorComp {
    engine::Ref<engine::Component> animator;
};

class AnimatorSerialized : public SerializedComponent<AnimatorComp> {};

}  // namespace kel
