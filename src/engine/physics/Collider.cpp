/*
 * Builds the 3D collider components' shapes from their fields and keeps them in the physics world.
 * Enabling runs Attach, which creates the collider either on a body from the object or its parents
 * or static at its own world pose, then registers it; disabling runs Detach. The setters store a
 * value and call Refresh, which does nothing until id_ names a live collider, so values set
 * earlier are picked up at the next Attach. The derived classes differ mainly in MakeShape, which
 * bakes the absolute world scale into the shape. applied_ holds the values last handed over, so
 * RefreshIfChanged can notice direct field writes and scale changes.
 */
#include "engine/physics/Collider.h"

#include <cmath>
#include <stdexcept>

#include <glm/common.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Collider::SetCenter(glm::vec3 value) {
    center = value;
    Refresh();
}

// Looks the body up through the world's own record rather than attachedBody_; null while the
// collider is not in the world.
Rigidbody* Collider::GetAttachedRigidbody() const {
    PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance();
    if (!physics || id_ == ColliderId::None) return nullptr;
    return physics->FindRigidbody(physics->World().GetAttachedBody(id_));
}

// Only the body that GetComponentInParent returns is considered: if it has no id in the world, the
// collider becomes static instead of searching further up. Triggers and colliders whose CanAttach
// is false never join.
Rigidbody* Collider::BodyToJoin() const {
    if (!CanAttach() || isTrigger) return nullptr;
    Rigidbody* body = GetGameObject().GetComponentInParent<Rigidbody>();
    return (body && body->GetBodyId() != BodyId::None) ? body : nullptr;
}

ColliderDesc Collider::Describe() const {
    const glm::vec3 scale = glm::abs(GetTransform().GetLossyScale());
    ColliderDesc desc;
    desc.shape = MakeShape(scale);
    desc.center = center * scale;
    desc.layer = GetGameObject().GetLayer();
    desc.isTrigger = isTrigger;
    return desc;
}

Collider::Applied Collider::CurrentParams() const {
    return {ShapeParams(), center, glm::abs(GetTransform().GetLossyScale())};
}

void Collider::RefreshIfChanged() {
    if (!(CurrentParams() == applied_)) Refresh();
}

void Collider::OnEnable() {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance()) Attach(*physics);
}

void Collider::OnDisable() {
    Detach();
}

// A second call is a no-op while id_ is set, so OnEnable cannot create a duplicate. Registration
// comes last, once id_ and lastPose_ are filled in.
void Collider::Attach(PhysicsSubsystem& physics) {
    if (id_ != ColliderId::None) return;
    const ColliderDesc desc = Describe();
    const Pose world = WorldPose(GetTransform());
    lastLayer_ = desc.layer;
    applied_ = CurrentParams();
    if (Rigidbody* body = BodyToJoin()) {
        // The pose is kept relative to the body, so it stays the same while both move together.
        // With no rotation, a body at (10, 0, 0) and a collider at (12, 0, 0) give (2, 0, 0).
        lastPose_ = Relative(WorldPose(body->GetTransform()), world);
        id_ = physics.World().CreateCollider(desc, body->GetBodyId(), lastPose_);
        attachedBody_ = body;
    } else {
        lastPose_ = world;
        id_ = physics.World().CreateCollider(desc, world);
    }
    physics.Register(*this);
}

void Collider::Detach() {
    attachedBody_ = nullptr;
    PhysicsSubsystem::DetachFromCurrent(*this, id_, [this](PhysicsSubsystem& physics) {
        // The world may no longer hold this id, so it is checked before being destroyed.
        if (physics.World().IsValid(id_)) physics.World().DestroyCollider(id_);
    });
}

void Collider::Refresh() {
    PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance();
    if (!physics || id_ == ColliderId::None) return;
    // Recorded before the shape is tried, so a rejected value counts as applied and
    // RefreshIfChanged does not retry and log it again until something changes.
    applied_ = CurrentParams();
    const ColliderDesc desc = Describe();
    try {
        physics->World().SetShape(id_, desc.shape);
    } catch (const std::exception& e) {
        // A bad edited value keeps the old shape; the object goes on.
        Log::Error("[Physics] {} on object '{}': {}", GetType().Name(), GetGameObject().GetName(), e.what());
    }
    // Runs after a rejected shape too: the old shape stays but takes the new center.
    physics->World().SetCenter(id_, desc.center);
}

void BoxCollider::SetSize(glm::vec3 value) {
    size = value;
    Refresh();
}

// The box is described by half extents: size (2, -4, 6) at scale (1, 1, 2) gives (1, 2, 6).
ShapeDesc BoxCollider::MakeShape(glm::vec3 scale) const {
    return BoxShape{glm::abs(size) * scale * 0.5f};
}

void SphereCollider::SetRadius(float value) {
    radius = value;
    Refresh();
}

// A sphere cannot stretch, so the largest scale axis wins: radius 0.5 at scale (1, 3, 2) gives
// 1.5.
ShapeDesc SphereCollider::MakeShape(glm::vec3 scale) const {
    return SphereShape{std::abs(radius) * std::max({scale.x, scale.y, scale.z})};
}

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    Refresh();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    Refresh();
}

void CapsuleCollider::SetDirection(std::int32_t value) {
    // Checked before the assignment, so a throw leaves the old direction in place.
    if (value < 0 || value > 2)
        throw std::out_of_range("CapsuleCollider::SetDirection: expected a direction in 0..2, got " +
                                std::to_string(value));
    direction = value;
    Refresh();
}

ShapeDesc CapsuleCollider::MakeShape(glm::vec3 scale) const {
    // The field is public and can be written past SetDirection, so it is checked again here before
    // it indexes scale.
    const bool valid = direction >= 0 && direction <= 2;
    if (!valid)
        Log::Error("[Physics] CapsuleCollider on object '{}': direction {} is not 0, 1 or 2; using 1 (y)",
                   GetGameObject().GetName(), direction);
    const int axis = valid ? direction : 1;
    // The modulo picks the two axes other than the capsule's own: for axis 2 they are 0 and 1. The
    // larger one scales the radius, while height follows the capsule's axis alone.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    return CapsuleShape{std::abs(radius) * across, std::abs(height) * scale[axis], axis};
}

void MeshCollider::SetMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices) {
    // Validate before keeping anything: a bad mesh leaves the collider as it was.
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("MeshCollider::SetMesh: expected a multiple of 3 indices, got " +
                                    std::to_string(indices.size()));
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            throw std::out_of_range("MeshCollider::SetMesh: expected indices below the vertex count " +
                                    std::to_string(vertices.size()) + ", got index " + std::to_string(i) +
                                    " = " + std::to_string(indices[i]));
    vertices_.assign(vertices.begin(), vertices.end());
    indices_.assign(indices.begin(), indices.end());
    // ShapeParams reports this counter in place of the vertices, which lets a new mesh compare as
    // changed without comparing its contents.
    ++version_;
    Refresh();
}

ShapeDesc MeshCollider::MakeShape(glm::vec3 scale) const {
    MeshShape mesh;
    mesh.vertices.reserve(vertices_.size());
    for (const glm::vec3& v : vertices_) mesh.vertices.push_back(v * scale);
    mesh.indices = indices_;
    return mesh;
}

}  // namespace engine
