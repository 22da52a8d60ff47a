#pragma once

// PhysicsWorld: the 3D rigid-body world over Bullet, its bodies, colliders, queries and contact events.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

// A rigid-body world over Bullet. Static colliders sit at a world pose; colliders attached to a body move
// with it. Kinematic bodies follow the poses set on them; dynamic bodies are moved by the simulation and
// read back with GetBodyPose. Contact begin and end events are delivered after each Step, to both sides.
class PhysicsWorld {
public:
    // plainStep steps exactly as Bullet's own world does, every pass over every body; the results are the
    // same bit for bit, only slower on a board of many bodies that touch nothing (the tests compare them).
    explicit PhysicsWorld(bool plainStep = false);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void SetGravity(glm::vec3 gravity);
    glm::vec3 GetGravity() const;

    // Advances the simulation by one step of dt seconds, then delivers the contact events of that step.
    void Step(float dt = kFixedStep);
    // Step in two halves, for callers that have work between them (writing poses back before handlers
    // run): Simulate collects the events, DeliverContacts hands them out (once).
    void Simulate(float dt = kFixedStep);
    void DeliverContacts();

    // Bodies.
    BodyId CreateBody(const BodyDesc& desc);
    // The body's colliders stay in the world as static colliders at their current world pose.
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const;
    Pose GetBodyPose(BodyId body) const;
    // The pose unless the body sleeps: IsSleeping and GetBodyPose in one look-up, for reading bodies back.
    std::optional<Pose> GetAwakeBodyPose(BodyId body) const;
    // Moves the body there at once (a kinematic body's velocity follows from the moves between steps).
    void SetBodyPose(BodyId body, const Pose& pose);
    glm::vec3 GetVelocity(BodyId body) const;
    void SetVelocity(BodyId body, glm::vec3 velocity);
    glm::vec3 GetAngularVelocity(BodyId body) const;
    void SetAngularVelocity(BodyId body, glm::vec3 velocity);
    bool IsKinematic(BodyId body) const;
    void SetKinematic(BodyId body, bool kinematic);
    bool GetUseGravity(BodyId body) const;
    void SetUseGravity(BodyId body, bool useGravity);
    float GetMass(BodyId body) const;
    void SetMass(BodyId body, float mass);
    void SetDamping(BodyId body, float drag, float angularDrag);
    std::uint32_t GetConstraints(BodyId body) const;
    void SetConstraints(BodyId body, std::uint32_t constraints);
    bool IsSleeping(BodyId body) const;
    void WakeUp(BodyId body);
    std::uint64_t GetUserData(BodyId body) const;

    // Colliders. A static collider's pose is its owner's world pose; an attached collider's pose is its
    // owner's pose relative to the body. Mesh colliders are static only.
    ColliderId CreateCollider(const ColliderDesc& desc, const Pose& worldPose);
    ColliderId CreateCollider(const ColliderDesc& desc, BodyId body, const Pose& localPose);
    void DestroyCollider(ColliderId collider);
    bool IsValid(ColliderId collider) const;
    void AttachCollider(ColliderId collider, BodyId body, const Pose& localPose);
    void DetachCollider(ColliderId collider, const Pose& worldPose);
    BodyId GetAttachedBody(ColliderId collider) const;
    void SetColliderPose(ColliderId collider, const Pose& pose);
    Pose GetColliderPose(ColliderId collider) const;
    // The owner's world pose (a static collider's own pose, or the body's pose times the local pose).
    Pose GetColliderWorldPose(ColliderId collider) const;
    void SetShape(ColliderId collider, const ShapeDesc& shape);
    void SetCenter(ColliderId collider, glm::vec3 center);
    // Replaces the triangles of a mesh collider, e.g. after its mesh was edited.
    void UpdateMesh(ColliderId collider, std::span<const glm::vec3> vertices,
                    std::span<const std::uint32_t> indices);
    int GetLayer(ColliderId collider) const;
    void SetLayer(ColliderId collider, int layer);
    std::uint64_t GetUserData(ColliderId collider) const;
    bool IsTrigger(ColliderId collider) const;

    // Contacts (and trigger overlaps, flagged `trigger`: a pair where one collider is a trigger). Begin fires
    // once when two colliders start touching (both sides, each seeing the normal pointing from the other
    // collider towards itself); end fires once when they separate. Handlers may create or destroy bodies and
    // colliders; events for colliders destroyed meanwhile are dropped.
    void SetContactBeginHandler(ContactHandler handler);
    // Stay fires every step after the begin step while the pair keeps touching (only while a stay
    // handler is set).
    void SetContactStayHandler(ContactHandler handler);
    void SetContactEndHandler(ContactHandler handler);

    // Queries. Directions need not be unit length; a zero direction finds nothing. Distances are capped at
    // kMaxQueryDistance.
    static constexpr float kMaxQueryDistance = 1.0e6f;
    std::optional<PhysicsHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = kDefaultRaycastLayers) const;
    // Every collider the swept sphere touches, nearest first; one hit per collider. Colliders that
    // already overlap the sphere at the origin come first with distance 0, point = origin and normal
    // = -direction.
    std::vector<PhysicsHit> SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                          float maxDistance, std::uint32_t layerMask = kAllLayers) const;
    void SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                       std::uint32_t layerMask, std::vector<PhysicsHit>& results) const;
    // Colliders overlapping the shape, written into results; returns how many were written (at most
    // results.size()).
    int OverlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat orientation,
                   std::span<ColliderId> results, std::uint32_t layerMask = kAllLayers) const;
    int OverlapSphere(glm::vec3 center, float radius, std::span<ColliderId> results,
                      std::uint32_t layerMask = kAllLayers) const;

    std::size_t BodyCount() const;
    std::size_t ColliderCount() const;

    // Heap blocks the physics library itself has taken since the first world was made (all worlds). Its
    // allocations bypass operator new, so allocation tests read this beside their own count.
    static std::uint64_t LibraryAllocationCount() noexcept;

    // Opaque; defined inside the library.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
