#pragma once

// PoseTarget: the interface an animator poses, child transforms addressed by path.

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// What an animator moves: named child transforms of the animated object, addressed by the index FindChild
// returns. Paths are '/'-separated names below the animated object; "" is the object itself.
class PoseTarget {
public:
    virtual ~PoseTarget() = default;
    virtual int FindChild(const std::string& path) = 0;  // -1 when there is no such child
    virtual glm::vec3 GetLocalPosition(int child) = 0;
    virtual glm::quat GetLocalRotation(int child) = 0;
    virtual glm::vec3 GetLocalScale(int child) = 0;
    virtual void SetLocalPosition(int child, const glm::vec3& value) = 0;
    virtual void SetLocalRotation(int child, const glm::quat& value) = 0;
    virtual void SetLocalScale(int child, const glm::vec3& value) = 0;
};

}  // namespace engine
