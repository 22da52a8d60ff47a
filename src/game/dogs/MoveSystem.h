#pragma once

// MoveSystem: the dogs' behaviour from tap to walk, jump back and hit tint.

#include <string_view>
#include <vector>

#include "ecs/SystemBase.h"
#include "engine/physics/Physics.h"
#include "game/dogs/DogComponents.h"

namespace engine {
class Collider;
}

namespace game {

// The dogs' behaviour: set-up, tap, walk start, walk, jump back after a head-on hit, hit tint.
class MoveSystem : public kel::SystemBase {
public:
    static constexpr float kTapRadius = 0.15f;
    static constexpr float kTapDistance = 100.0f;
    static constexpr float kHeadOnAngle = 92.0f;
    static constexpr float kHitRed = 0.4f;

    void DogSpawned();
    void DogClick();
    void DogClicked();
    void DogMove();
    void JumpBack();
    void DogHitColor();

    // Both animators: playback speed 1, then a cross-fade to the state over `time` of the current state.
    static void DogAnimationChange(const MoveComp& myComp, std::string_view stateName, float time);
    static void SetAnimatorSpeed(const MoveComp& myComp, float speed);
    static void SetKinematic(kel::Entity entity, bool kinematic);
    static void SetVelocity(kel::Entity entity, const glm::vec3& velocity);
    // Angle in degrees between two vectors; 0 when the product of their squared lengths is below 1e-15.
    static float Angle(const glm::vec3& a, const glm::vec3& b);

private:
    std::vector<engine::RaycastHit> hits_;
    std::vector<engine::Collider*> overlaps_ = std::vector<engine::Collider*>(32);
};

}  // namespace game
