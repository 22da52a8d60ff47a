#include "engine/physics/Rigidbody.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PhysicsSubsystem.h"

namespace engine {

namespace {

PhysicsWorld* WorldOf(BodyId body) {
    PhysicsSubsystem* physics = PhysicsSubsystem::Current();
    return (physics && body != BodyId::None) ? &physics->World() : nullptr;
}

}  // namespace

std::uint32_t Rigidbody::AllConstraints() const {
    return static_cast<std::uint32_t>(constraints) |
           (freezeRotation ? RigidbodyConstraints::FreezeRotation : 0u);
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
    isKinematic = kinematic;
    if (PhysicsWorld* world = WorldOf(body_)) {
        // Start from where the transform is now.
        PhysicsSubsystem::Current()->SyncTransforms();
        world->SetKinematic(body_, kinematic);
    }
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity = use;
    if (PhysicsWorld* world = WorldOf(body_)) world->SetUseGravity(body_, use);
}

void Rigidbody::SetMass(float value) {
    if (PhysicsWorld* world = WorldOf(body_)) world->SetMass(body_, value);  // validates first
    mass = value;
}

void Rigidbody::SetConstraints(std::int32_t value) {
    constraints = value;
    if (PhysicsWorld* world = WorldOf(body_)) world->SetConstraints(body_, AllConstraints());
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation = freeze;
    if (PhysicsWorld* world = WorldOf(body_)) world->SetConstraints(body_, AllConstraints());
}

bool Rigidbody::IsSleeping() const {
    PhysicsWorld* world = WorldOf(body_);
    return world && world->IsSleeping(body_);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* world = WorldOf(body_)) world->WakeUp(body_);
}

void Rigidbody::OnEnable() {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::Current()) Attach(*physics);
}

void Rigidbody::OnDisable() {
    Detach();
}

void Rigidbody::Attach(PhysicsSubsystem& physics) {
    if (body_ != BodyId::None) return;
    BodyDesc desc;
    desc.pose = WorldPose(GetTransform());
    desc.mass = mass > 0 ? mass : 1e-7f;
    desc.drag = drag;
    desc.angularDrag = angularDrag;
    desc.useGravity = useGravity;
    desc.isKinematic = isKinematic;
    desc.constraints = AllConstraints();
    body_ = physics.World().CreateBody(desc);
    lastPose_ = desc.pose;
    physics.Register(*this);
    // Colliders that woke before this body join it now.
    std::vector<Collider*> colliders;
    GetGameObject().GetComponentsInChildren(colliders);
    for (Collider* c : colliders) {
        if (c->GetColliderId() == ColliderId::None || !c->CanAttach()) continue;
        if (c->GetGameObject().GetComponentInParent<Rigidbody>() != this) continue;
        c->lastPose_ = Relative(desc.pose, WorldPose(c->GetTransform()));
        physics.World().AttachCollider(c->GetColliderId(), body_, c->lastPose_);
    }
}

void Rigidbody::Detach() {
    PhysicsSubsystem* physics = PhysicsSubsystem::Current();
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
    for (Collider* c : colliders) {
        if (c->GetColliderId() != ColliderId::None && physics->World().IsValid(c->GetColliderId()))
            c->lastPose_ = physics->World().GetColliderPose(c->GetColliderId());
    }
}

}  // namespace engine
