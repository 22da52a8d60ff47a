#pragma once

// Collider2D: the base of the 2D collider components, and the box and circle colliders.

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

class PhysicsSubsystem;
class Rigidbody2D;

// Base of the 2D colliders: found by point look-ups, and shapes in the 2D world (on the nearest enabled
// Rigidbody2D of the object or its ancestors, else static where the object is). Fields are read when the
// collider is enabled; SetSize applies at once.
class Collider2D : public Component {
public:
    glm::vec2 offset{0.0f};
    bool isTrigger = false;
    Collider2DId GetCollider2DId() const noexcept { return id_; }
    Shape2DId GetShape2DId() const noexcept { return shape_; }
    Rigidbody2D* GetAttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual glm::vec2 WorldSize() const = 0;
    virtual Shape2DDesc MakeShape() const = 0;
    void Refresh();

private:
    friend class PhysicsSubsystem;
    friend class Rigidbody2D;
    void Attach(PhysicsSubsystem& physics);
    void Detach();
    void AttachShape(PhysicsSubsystem& physics);
    void DetachShape(PhysicsSubsystem& physics);
    Colliders2D::Box Describe() const;
    Collider2DId id_ = Collider2DId::None;
    Shape2DId shape_ = Shape2DId::None;
    Body2DId body_ = Body2DId::None;
    glm::vec2 lastPosition_{0.0f};  // static shapes: the pose last given to the 2D world
    float lastAngle_ = 0.0f;
};

class BoxCollider2D : public Collider2D {
public:
    glm::vec2 size{1.0f};
    void SetSize(glm::vec2 value);

protected:
    glm::vec2 WorldSize() const override;
    Shape2DDesc MakeShape() const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    glm::vec2 WorldSize() const override;
    Shape2DDesc MakeShape() const override;
};

}  // namespace engine
