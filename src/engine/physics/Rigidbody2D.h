#pragma once

// A 2D physics body on its object, moving in the x-y plane and turning about z.

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

class PhysicsSubsystem;

// Dynamic bodies move their transform; kinematic and static ones follow it. 2D colliders on the object and
// its children belong to it. Read when enabled (disable and enable it to change the fields).
class Rigidbody2D final : public Component {
public:
    std::int32_t bodyType = 0;  // 0 dynamic, 1 kinematic, 2 static
    float gravityScale = 1.0f;
    bool freezeRotation = false;

    glm::vec2 GetVelocity() const;
    void SetVelocity(glm::vec2 velocity);
    Body2DId GetBody2DId() const noexcept { return body_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSubsystem;
    void Attach(PhysicsSubsystem& physics);
    void Detach();
    Body2DType Type() const;

    Body2DId body_ = Body2DId::None;
    glm::vec2 lastPosition_{0.0f};  // the transform's pose when physics last read or wrote it
    float lastAngle_ = 0.0f;
};

}  // namespace engine
