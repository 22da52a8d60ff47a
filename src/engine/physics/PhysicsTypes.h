#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Ids are never reused within one world, so a stale id simply finds nothing.
enum class ColliderId : std::uint32_t { None = 0 };
enum class BodyId : std::uint32_t { None = 0 };

inline constexpr int kLayerCount = 32;
// Throws std::out_of_range for a layer outside 0..kLayerCount-1; both physics worlds take the same layers.
void CheckLayer(int layer);
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
// Everything except layer 2 ("Ignore Raycast").
inline constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);

inline constexpr float kFixedStep = 0.02f;
// Contact points closer than this count as touching.
inline constexpr float kContactOffset = 0.01f;

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BoxShape {
    glm::vec3 halfExtents{0.5f};
};
struct SphereShape {
    float radius = 0.5f;
};
// height is the full height including both caps; axis 0 = x, 1 = y, 2 = z.
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
    int axis = 1;
};
// A triangle mesh; indices hold three entries per triangle.
struct MeshShape {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};
using ShapeDesc = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape>;

struct ColliderDesc {
    ShapeDesc shape = BoxShape{};
    // Offset of the shape in its owner's frame.
    glm::vec3 center{0.0f};
    int layer = 0;
    // A trigger reports overlaps (as trigger events) and pushes nothing. Triggers are static colliders: they
    // cannot be attached to a body.
    bool isTrigger = false;
    // Free for the owner (e.g. the component that made the collider).
    std::uint64_t userData = 0;
};

// Bit flags for BodyDesc::constraints.
namespace RigidbodyConstraints {
inline constexpr std::uint32_t None = 0;
inline constexpr std::uint32_t FreezePositionX = 1u << 1;
inline constexpr std::uint32_t FreezePositionY = 1u << 2;
inline constexpr std::uint32_t FreezePositionZ = 1u << 3;
inline constexpr std::uint32_t FreezeRotationX = 1u << 4;
inline constexpr std::uint32_t FreezeRotationY = 1u << 5;
inline constexpr std::uint32_t FreezeRotationZ = 1u << 6;
inline constexpr std::uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr std::uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr std::uint32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

struct BodyDesc {
    Pose pose;
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    std::uint32_t constraints = RigidbodyConstraints::None;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    // Bodies at rest may sleep; a sleeping body wakes when touched or changed.
    bool canSleep = true;
    std::uint64_t userData = 0;
};

struct PhysicsHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    ColliderId collider = ColliderId::None;
    BodyId body = BodyId::None;
    // Triangle of a mesh collider that was hit; -1 for other shapes.
    int triangleIndex = -1;
};

struct ContactPoint {
    glm::vec3 point{0.0f};
    // Points from the other collider towards the receiving one.
    glm::vec3 normal{0.0f};
    float separation = 0.0f;
};

// One side of a contact: `self` receives, `other` is the party it touches.
struct ContactEvent {
    ColliderId self = ColliderId::None;
    ColliderId other = ColliderId::None;
    BodyId selfBody = BodyId::None;
    BodyId otherBody = BodyId::None;
    // One of the two is a trigger: an overlap, not a contact.
    bool trigger = false;
    std::span<const ContactPoint> points;
};

using ContactHandler = std::function<void(const ContactEvent&)>;

}  // namespace engine
