#pragma once

#include "engine/Component.h"
#include "engine/physics/Colliders2D.h"

namespace engine {

class PhysicsSubsystem;

// Base of the 2D colliders: found by point look-ups, no simulation.
class Collider2D : public Component {
public:
    glm::vec2 offset{0.0f};
    Collider2DId GetCollider2DId() const noexcept { return id_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual glm::vec2 WorldSize() const = 0;
    void Refresh();

private:
    friend class PhysicsSubsystem;
    void Attach(PhysicsSubsystem& physics);
    void Detach();
    Colliders2D::Box Describe() const;
    Collider2DId id_ = Collider2DId::None;
};

class BoxCollider2D : public Collider2D {
public:
    glm::vec2 size{1.0f};
    void SetSize(glm::vec2 value);

protected:
    glm::vec2 WorldSize() const override;
};

}  // namespace engine
