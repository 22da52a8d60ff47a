#pragma once

// Physics and Physics2D: ray, sphere, box and point queries against the running physics worlds.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;
class Collider2D;
class Rigidbody;
class Transform;

// A query hit on a collider component. The pointers are valid this frame; keep a Ref across frames.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    int triangleIndex = -1;  // mesh colliders only
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

// Queries against the running physics subsystem's world (nothing is found when none runs). Each first
// brings the world in step with the transforms.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                        std::uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider the swept sphere meets, nearest first.
    static std::vector<RaycastHit> SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                                 float maxDistance = kInfinity,
                                                 std::uint32_t layerMask = kAllLayers);
    // As SphereCastAll, into the caller's buffer; returns how many were written (the nearest ones).
    static int SphereCastNonAlloc(glm::vec3 origin, float radius, glm::vec3 direction,
                                  std::span<RaycastHit> results, float maxDistance = kInfinity,
                                  std::uint32_t layerMask = kAllLayers);
    static int OverlapBoxNonAlloc(glm::vec3 center, glm::vec3 halfExtents, std::span<Collider*> results,
                                  glm::quat orientation = glm::quat(1, 0, 0, 0),
                                  std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider*> OverlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                             glm::quat orientation = glm::quat(1, 0, 0, 0),
                                             std::uint32_t layerMask = kAllLayers);
    static int OverlapSphereNonAlloc(glm::vec3 center, float radius, std::span<Collider*> results,
                                     std::uint32_t layerMask = kAllLayers);
    static std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius,
                                                std::uint32_t layerMask = kAllLayers);

    static glm::vec3 GetGravity();
    static void SetGravity(glm::vec3 gravity);
    static void SyncTransforms();
};

class Physics2D {
public:
    // The first 2D collider containing the point, or nullptr.
    static Collider2D* OverlapPoint(glm::vec2 point, std::uint32_t layerMask = kAllLayers);
    static int OverlapPointNonAlloc(glm::vec2 point, std::span<Collider2D*> results,
                                    std::uint32_t layerMask = kAllLayers);
};

}  // namespace engine
