/*
 * Ties the life of a simulation body to a 2D component being enabled, and moves collider shapes on
 * and off that body. Enabling runs Attach, which builds the body from the transform and the public
 * fields; disabling runs Detach, which hands the shapes back. The body_ id is the shared state:
 * the velocity calls and both of these check it, so without a body a velocity reads as zero and
 * setting one does nothing.
 */
#include "engine/physics/Rigidbody2D.h"

#include <vector>

#include <glm/trigonometric.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSubsystem.h"

namespace engine {

// Values other than 1 and 2 fall to the default, so 0, 7 and -1 all give a dynamic body.
Body2DType Rigidbody2D::Type() const {
    switch (bodyType) {
        case 1:
            return Body2DType::Kinematic;
        case 2:
            return Body2DType::Static;
        default:
            return Body2DType::Dynamic;
    }
}

glm::vec2 Rigidbody2D::GetVelocity() const {
    PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance();
    return (physics && body_ != Body2DId::None) ? physics->Simulation2D().GetVelocity(body_)
                                                : glm::vec2(0.0f);
}

void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
    PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance();
    if (physics && body_ != Body2DId::None) physics->Simulation2D().SetVelocity(body_, velocity);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance()) Attach(*physics);
}

void Rigidbody2D::OnDisable() {
    Detach();
}

void Rigidbody2D::Attach(PhysicsSubsystem& physics) {
    // A repeated call keeps the existing body, so one component never holds two.
    if (body_ != Body2DId::None) return;
    const Transform& t = GetTransform();
    Body2DDesc desc;
    desc.position = glm::vec2(t.GetPosition());
    desc.angle = glm::radians(t.GetEulerAngles().z);
    desc.type = Type();
    desc.gravityScale = gravityScale;
    desc.fixedRotation = freezeRotation;
    body_ = physics.Simulation2D().CreateBody(desc);
    lastPosition_ = desc.position;
    lastAngle_ = desc.angle;
    physics.Register(*this);
    // Colliders that were enabled before the body join it.
    std::vector<Collider2D*> colliders;
    GetGameObject().GetComponentsInChildren(colliders);
    for (Collider2D* c : colliders) {
        // A collider without a shape or an id is skipped. The others are detached and attached
        // again now that body_ is set.
        if (c->shape_ == Shape2DId::None || c->id_ == Collider2DId::None) continue;
        c->DetachShape(physics);
        c->AttachShape(physics);
    }
}

void Rigidbody2D::Detach() {
    PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance();
    if (!physics || body_ == Body2DId::None) {
        body_ = Body2DId::None;
        return;
    }
    // Gathered before anything is detached, because the same colliders are needed again after the
    // body is gone.
    std::vector<Collider2D*> riders;
    for (Collider2D* c : physics->ColliderList2D()) {
        if (c->body_ == body_) riders.push_back(c);
    }
    for (Collider2D* c : riders) c->DetachShape(*physics);
    if (physics->Simulation2D().IsValid(body_)) physics->Simulation2D().DestroyBody(body_);
    physics->Unregister(*this);
    // Cleared ahead of the re-attach loop, so the destroyed body's id can no longer be read from
    // this component.
    body_ = Body2DId::None;
    // Their shapes stay, on another body or static where they are.
    for (Collider2D* c : riders) c->AttachShape(*physics);
}

}  // namespace engine
