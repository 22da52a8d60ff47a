#pragma once

// Internal to pawpath_physics: poses of transforms.

#include <glm/trigonometric.hpp>

#include "engine/Transform.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

inline Pose WorldPose(const Transform& t) {
    return {t.GetPosition(), t.GetRotation()};
}

inline bool SamePose(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation == b.rotation;
}

// The rotation about Z (radians) that the 2D world works with.
inline float AngleAboutZ(const Transform& t) {
    return glm::radians(t.GetEulerAngles().z);
}

// b expressed in the frame of a.
inline Pose Relative(const Pose& a, const Pose& b) {
    const glm::quat inv = glm::inverse(a.rotation);
    return {inv * (b.position - a.position), glm::normalize(inv * b.rotation)};
}

}  // namespace engine
