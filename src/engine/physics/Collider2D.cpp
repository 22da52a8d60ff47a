/*
 * Puts each 2D collider in two places: an axis-aligned box in World2D for point look-ups, and a
 * shape in Simulation2D for contacts. Attach adds the box first and then calls AttachShape, which
 * puts the shape on a body or makes it static. The two have separate ids, so a collider whose
 * shape is refused still has its box. Refresh updates the box in place but destroys and recreates
 * the shape, and Detach releases the shape before the box.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Colliders2D::Box Collider2D::Describe() const {
    const Transform& t = GetTransform();
    const glm::vec3 scale = t.GetLossyScale();
    const glm::vec3 at = t.GetPosition();
    Colliders2D::Box box;
    // The box ignores rotation. An object at (5, 0) with offset (1, 0) and scale (2, 1) has its
    // box centered at (7, 0).
    box.center = glm::vec2(at.x, at.y) + offset * glm::vec2(scale.x, scale.y);
    box.size = WorldSize();
    box.layer = GetGameObject().GetLayer();
    return box;
}

Rigidbody2D* Collider2D::GetAttachedRigidbody() const {
    PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance();
    return (physics && body_ != Body2DId::None) ? physics->FindRigidbody2D(body_) : nullptr;
}

void Collider2D::OnEnable() {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance()) Attach(*physics);
}

void Collider2D::OnDisable() {
    Detach();
}

void Collider2D::Attach(PhysicsSubsystem& physics) {
    if (id_ != Collider2DId::None) return;
    id_ = physics.World2D().Add(Describe());
    physics.Register(*this);
    AttachShape(physics);
}

// Does nothing when a shape exists, so callers that want a rebuild must call DetachShape first.
// The body is searched for anew each time, so a rebuild can move the shape to a different body or
// make it static.
void Collider2D::AttachShape(PhysicsSubsystem& physics) {
    if (shape_ != Shape2DId::None) return;
    Shape2DDesc desc = MakeShape();
    desc.isTrigger = isTrigger;
    const Transform& t = GetTransform();
    const glm::vec3 scale = glm::abs(t.GetLossyScale());
    const glm::vec3 center = t.TransformPoint(glm::vec3(offset, 0.0f));
    Rigidbody2D* body = GetGameObject().GetComponentInParent<Rigidbody2D>();
    // A body that is not in the 2D world cannot carry a shape, so the collider is treated as
    // static.
    if (body != nullptr && body->GetBody2DId() == Body2DId::None) body = nullptr;
    try {
        if (body != nullptr) {
            const Transform& bt = body->GetTransform();
            // Undoing the body's rotation turns the world offset into the body's own frame. For a
            // body at (1, 0) turned 90 degrees about z and a center at (1, 2), the offset (0, 2)
            // becomes (2, 0).
            const glm::vec3 rel = glm::inverse(bt.GetRotation()) * (center - bt.GetPosition());
            desc.center = glm::vec2(rel.x, rel.y);
            shape_ = physics.Simulation2D().CreateShape(desc, body->GetBody2DId());
            body_ = body->GetBody2DId();
        } else {
            desc.center = offset * glm::vec2(scale.x, scale.y);
            // Remembers the pose the static shape is created with, as the starting point for
            // noticing later movement.
            lastPosition_ = glm::vec2(t.GetPosition());
            lastAngle_ = AngleAboutZ(t);
            shape_ = physics.Simulation2D().CreateShape(desc, lastPosition_, lastAngle_);
            body_ = Body2DId::None;
        }
    } catch (const std::exception& e) {
        // A bad size leaves the collider to the look-ups only.
        Log::Error("[Physics2D] {} on object '{}': {}", GetType().Name(), GetGameObject().GetName(),
                   e.what());
        shape_ = Shape2DId::None;
        return;
    }
    physics.RegisterShape(*this);
}

void Collider2D::DetachShape(PhysicsSubsystem& physics) {
    if (shape_ == Shape2DId::None) return;
    // The ids are cleared only at the end, so the simulation and UnregisterShape still see the
    // collider with its shape id.
    if (physics.Simulation2D().IsValid(shape_)) physics.Simulation2D().DestroyShape(shape_);
    physics.UnregisterShape(*this);
    shape_ = Shape2DId::None;
    body_ = Body2DId::None;
}

void Collider2D::Detach() {
    PhysicsSubsystem::DetachFromCurrent(*this, id_, [this](PhysicsSubsystem& physics) {
        DetachShape(physics);
        if (physics.World2D().IsValid(id_)) physics.World2D().Remove(id_);
    });
    // Repeated outside the callback so that both ids end up cleared even if it did not run.
    shape_ = Shape2DId::None;
    body_ = Body2DId::None;
}

void Collider2D::Refresh() {
    PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance();
    if (!physics || id_ == Collider2DId::None) return;
    const Colliders2D::Box box = Describe();
    physics->World2D().SetCenter(id_, box.center);
    physics->World2D().SetSize(id_, box.size);
    // The simulated shape is rebuilt with the new size.
    if (shape_ != Shape2DId::None) {
        // The order matters: AttachShape returns at once while shape_ is still set.
        DetachShape(*physics);
        AttachShape(*physics);
    }
}

void BoxCollider2D::SetSize(glm::vec2 value) {
    size = value;
    Refresh();
}

glm::vec2 BoxCollider2D::WorldSize() const {
    const glm::vec3 scale = glm::abs(GetTransform().GetLossyScale());
    return glm::abs(size) * glm::vec2(scale.x, scale.y);
}

Shape2DDesc BoxCollider2D::MakeShape() const {
    Shape2DDesc d;
    d.kind = Shape2DDesc::Kind::Box;
    d.size = WorldSize();
    return d;
}

glm::vec2 CircleCollider2D::WorldSize() const {
    const glm::vec3 scale = glm::abs(GetTransform().GetLossyScale());
    // A circle's box is a square as wide as its diameter, using the larger of the x and y scales:
    // radius 0.5 at scale (2, 3) gives 3 by 3. MakeShape halves that to get the radius, 1.5, so
    // box and shape agree.
    return glm::vec2(2.0f * std::abs(radius) * std::max(scale.x, scale.y));
}

Shape2DDesc CircleCollider2D::MakeShape() const {
    Shape2DDesc d;
    d.kind = Shape2DDesc::Kind::Circle;
    d.radius = WorldSize().x * 0.5f;
    return d;
}

}  // namespace engine
