#pragma once

// Rigidbody: the 3D physics body component.

#include <cstdint>

#include "engine/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSubsystem;

// A physics body on its object. Kinematic bodies follow their transform; dynamic bodies move their
// transform. Colliders on the object and its children (up to the next body) belong to it.
class Rigidbody final : public Component {
public:
    // Edited fields. The setters apply at once; a field written directly applies at the next physics step
    // or query.
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    std::int32_t constraints = 0;  // RigidbodyConstraints bits

    glm::vec3 GetVelocity() const;
    void SetVelocity(glm::vec3 velocity);
    glm::vec3 GetAngularVelocity() const;
    void SetAngularVelocity(glm::vec3 velocity);
    bool IsKinematic() const noexcept { return isKinematic; }
    void SetIsKinematic(bool kinematic);
    void SetUseGravity(bool use);
    void SetMass(float value);
    void SetConstraints(std::int32_t value);
    void SetFreezeRotation(bool freeze);
    bool IsSleeping() const;
    void WakeUp();

    // The body in the physics world; None while disabled or without a running physics subsystem.
    BodyId GetBodyId() const noexcept { return body_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSubsystem;
    std::uint32_t AllConstraints() const;
    // Pushes field values that changed since they were last applied into the body.
    void ApplyFields();
    struct Applied {
        float mass, drag, angularDrag;
        bool useGravity, isKinematic;
        std::uint32_t constraints;
        bool operator==(const Applied&) const = default;
    };
    Applied Current() const;
    void Attach(PhysicsSubsystem& physics);
    void Detach();

    BodyId body_ = BodyId::None;
    Pose lastPose_;  // the transform's pose when physics last read or wrote it
    Applied applied_{};
};

}  // namespace engine
