#pragma once

// DetachAndFollowParentComp: a follower of its former parent, and its edited counterpart.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/Timer.h"
#include "ecs_bridge/SerializedComponent.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace kel {

// What a follower of its former parent needs: the parent, the pose relative to it, and whether (after what
// delay) to go once the parent is gone.
struct DetachAndFollowParentComp {
    engine::Ref<engine::Transform> parentTransform;
    glm::vec3 localPos{0.0f};
    glm::quat localRot{1.0f, 0.0f, 0.0f, 0.0f};
    bool destroyIfParentIsNull = false;
    Timer destroyDelayTimer;
};

// Captures the parent and the local pose, then makes the object a root object at the same world pose.
class DetachAndFollowParentSerialized : public SerializedComponent<DetachAndFollowParentComp> {
public:
    DetachAndFollowParentComp GetComponent() override;
};

}  // namespace kel
