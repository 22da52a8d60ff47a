/*
 * Keeps a Rigidbody component and its body in the physics world in step. OnEnable attaches: it
 * creates the body from the fields and gathers the colliders below it; OnDisable detaches and
 * leaves them static. In between, setters change a field and call ApplyFields, which sends the
 * world only what differs from applied_, the values last handed over. While there is no body, the
 * fields simply wait for the next Attach.
 */
#include "engine/physics/Rigidbody.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PhysicsSubsystem.h"

namespace engine {

namespace {

// Null when the subsystem does not exist or the body has not been created. Callers then return
// zero or false, or do nothing, so a velocity set before Attach is lost.
PhysicsWorld* WorldOf(BodyId body) {
    PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance();
    return (physics && body != BodyId::None) ? &physics->World() : nullptr;
}

}  // namespace

// The flag only adds bits: clearing freezeRotation does not lift rotation bits set in constraints
// itself.
std::uint32_t Rigidbody::AllConstraints() const {
    return static_cast<std::uint32_t>(constraints) |
           (freezeRotation ? RigidbodyConstraints::FreezeRotation : 0u);
}

Rigidbody::Applied Rigidbody::Current() const {
    return {mass, drag, angularDrag, useGravity, isKinematic, AllConstraints()};
}

void Rigidbody::ApplyFields() {
    PhysicsWorld* world = WorldOf(body_);
    const Applied now = Current();
    if (!world || now == applied_) return;
    if (now.isKinematic != applied_.isKinematic) world->SetKinematic(body_, now.isKinematic);
    if (now.useGravity != applied_.useGravity) world->SetUseGravity(body_, now.useGravity);
    if (now.mass != applied_.mass) {
        // Fields can be written without SetMass, so the value is checked again here, and a bad one
        // is logged instead of thrown.
        if (now.mass > 0)
            world->SetMass(body_, now.mass);
        else
            Log::Error("[Physics] Rigidbody on object '{}': mass {} is not greater than 0; kept {}",
                       GetGameObject().GetName(), now.mass, applied_.mass);
    }
    if (now.constraints != applied_.constraints) world->SetConstraints(body_, now.constraints);
    // SetDamping takes both values, so a change in either sends both.
    if (now.drag != applied_.drag || now.angularDrag != applied_.angularDrag)
        world->SetDamping(body_, now.drag, now.angularDrag);
    // A refused mass is recorded as well, so an unchanged 0 or negative value is not reported
    // again.
    applied_ = now;
}

glm::vec3 Rigidbody::GetVelocity() const {
    PhysicsWorld* world = WorldOf(body_);
    return world ? world->GetVelocity(body_) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (PhysicsWorld* world = WorldOf(body_)) world->SetVelocity(body_, velocity);
}

glm::vec3 Rigidbody::GetAngularVelocity() const {
    PhysicsWorld* world = WorldOf(body_);
    return world ? world->GetAngularVelocity(body_) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    if (PhysicsWorld* world = WorldOf(body_)) world->SetAngularVelocity(body_, velocity);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Start from where the transform is now. Only this body: a full sync per call made a board whose dogs
    // all start at once quadratic.
    if (PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance(); physics && body_ != BodyId::None)
        physics->SyncBody(*this);
    isKinematic = kinematic;
    ApplyFields();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity = use;
    ApplyFields();
}

void Rigidbody::SetMass(float value) {
    // Throws before the field changes, so the old mass stays in place; NaN is refused too.
    if (!(value > 0))
        throw std::invalid_argument("Rigidbody::SetMass: expected a mass greater than 0, got " +
                                    std::to_string(value));
    mass = value;
    ApplyFields();
}

void Rigidbody::SetConstraints(std::int32_t value) {
    constraints = value;
    ApplyFields();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation = freeze;
    ApplyFields();
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld* world = WorldOf(body_);
    return world && world->IsSleeping(body_);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* world = WorldOf(body_)) world->WakeUp(body_);
}

void Rigidbody::OnEnable() {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance()) Attach(*physics);
}

void Rigidbody::OnDisable() {
    Detach();
}

void Rigidbody::Attach(PhysicsSubsystem& physics) {
    // A second call while attached must not create another body.
    if (body_ != BodyId::None) return;
    BodyDesc desc;
    desc.pose = WorldPose(GetTransform());
    if (!(mass > 0))
        Log::Error("[Physics] Rigidbody on object '{}': mass {} is not greater than 0; using 1e-7",
                   GetGameObject().GetName(), mass);
    desc.mass = mass > 0 ? mass : 1e-7f;
    desc.drag = drag;
    desc.angularDrag = angularDrag;
    desc.useGravity = useGravity;
    desc.isKinematic = isKinematic;
    desc.constraints = AllConstraints();
    body_ = physics.World().CreateBody(desc);
    applied_ = Current();
    // Records the mass the body really got: a field of 0 creates it with 1e-7, and applied_ must
    // say so.
    applied_.mass = desc.mass;
    lastPose_ = desc.pose;
    physics.Register(*this);
    // Colliders that woke before this body join it now.
    std::vector<Collider*> colliders;
    GetGameObject().GetComponentsInChildren(colliders);
    for (Collider* c : colliders) {
        if (c->GetColliderId() == ColliderId::None || !c->CanAttach()) continue;
        // Joins only colliders whose parent lookup finds this Rigidbody; one that finds another,
        // such as one on a child object, is left alone.
        if (c->GetGameObject().GetComponentInParent<Rigidbody>() != this) continue;
        // While attached, lastPose_ is relative to the body; Detach sets it to the collider's pose
        // in the world again.
        c->lastPose_ = Relative(desc.pose, WorldPose(c->GetTransform()));
        physics.World().AttachCollider(c->GetColliderId(), body_, c->lastPose_);
        c->attachedBody_ = this;
    }
}

void Rigidbody::Detach() {
    PhysicsSubsystem* physics = PhysicsSubsystem::TryInstance();
    // Without a subsystem there is no world to destroy the body in, so only the id is dropped.
    if (!physics || body_ == BodyId::None) {
        body_ = BodyId::None;
        return;
    }
    // Its colliders stay behind as static colliders where they are.
    std::vector<Collider*> colliders;
    GetGameObject().GetComponentsInChildren(colliders, true);
    physics->World().DestroyBody(body_);
    physics->Unregister(*this);
    body_ = BodyId::None;
    // Every collider of the body is static now, also one moved out from under it since it joined.
    for (Collider* c : physics->colliders_)
        if (c->attachedBody_ == this) c->attachedBody_ = nullptr;
    // Runs after DestroyBody, once the colliders are static, so the poses read are their new
    // static ones.
    for (Collider* c : colliders) {
        if (c->GetColliderId() != ColliderId::None && physics->World().IsValid(c->GetColliderId()))
            c->lastPose_ = physics->World().GetColliderPose(c->GetColliderId());
    }
}

}  // namespace engine
