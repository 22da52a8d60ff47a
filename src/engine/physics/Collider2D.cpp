#include "engine/physics/Collider2D.h"

#include <glm/common.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/PhysicsSubsystem.h"

namespace engine {

Colliders2D::Box Collider2D::Describe() const {
    const Transform& t = GetTransform();
    const glm::vec3 scale = t.GetLossyScale();
    const glm::vec3 at = t.GetPosition();
    Colliders2D::Box box;
    box.center = glm::vec2(at.x, at.y) + offset * glm::vec2(scale.x, scale.y);
    box.size = WorldSize();
    box.layer = GetGameObject().GetLayer();
    return box;
}

void Collider2D::OnEnable() {
    if (PhysicsSubsystem* physics = PhysicsSubsystem::Current()) Attach(*physics);
}

void Collider2D::OnDisable() {
    Detach();
}

void Collider2D::Attach(PhysicsSubsystem& physics) {
    if (id_ != Collider2DId::None) return;
    id_ = physics.World2D().Add(Describe());
    physics.Register(*this);
}

void Collider2D::Detach() {
    PhysicsSubsystem* physics = PhysicsSubsystem::Current();
    if (physics && id_ != Collider2DId::None) {
        if (physics->World2D().IsValid(id_)) physics->World2D().Remove(id_);
        physics->Unregister(*this);
    }
    id_ = Collider2DId::None;
}

void Collider2D::Refresh() {
    PhysicsSubsystem* physics = PhysicsSubsystem::Current();
    if (!physics || id_ == Collider2DId::None) return;
    const Colliders2D::Box box = Describe();
    physics->World2D().SetCenter(id_, box.center);
    physics->World2D().SetSize(id_, box.size);
}

void BoxCollider2D::SetSize(glm::vec2 value) {
    size = value;
    Refresh();
}

glm::vec2 BoxCollider2D::WorldSize() const {
    const glm::vec3 scale = glm::abs(GetTransform().GetLossyScale());
    return glm::abs(size) * glm::vec2(scale.x, scale.y);
}

}  // namespace engine
