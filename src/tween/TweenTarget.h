#pragma once

// ITweenTarget: the transform a tween animates.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace kel {

// The transform a tween animates: its world and local pose and its local scale.
class ITweenTarget {
public:
    virtual ~ITweenTarget() = default;

    // False once the transform is gone; the runner then neither reads nor writes it.
    virtual bool IsAlive() const = 0;

    virtual glm::vec3 GetPosition() const = 0;
    virtual glm::quat GetRotation() const = 0;
    virtual glm::vec3 GetLocalPosition() const = 0;
    virtual glm::quat GetLocalRotation() const = 0;
    virtual glm::vec3 GetLocalScale() const = 0;

    virtual void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) = 0;
    virtual void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) = 0;
    virtual void SetLocalScale(const glm::vec3& scale) = 0;
};

}  // namespace kel
