/*
 * Drags the cubes with the finger over the ground plane and makes them jump when it lifts. Finger
 * travel in inches is scaled by each cube's speed, so half an inch to the right at speed 10 moves
 * it 5 along x; up on the screen becomes z. A finger on the UI moves nothing.
 */
#include "game/dogs/TempSystem.h"

#include "ecs/World.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/dogs/DogComponents.h"
#include "game/dogs/Vibration.h"
#include "input/FingerInput.h"
#include "tween/EntityTweenExtensions.h"
#include "tween/JumpInterpolation.h"

namespace game {

void TempSystem::MoveCube() {
    const kel::Finger finger = kel::FingerInput::Default();
    const glm::vec2 delta = finger.onUI ? glm::vec2(0.0f) : finger.DeltaInch();
    const glm::vec3 movement(delta.x, 0.0f, delta.y);
    const float dt = engine::Time::DeltaTime();
    Q().For<CubeComp, kel::TransformComp>([&](kel::Entity entity, CubeComp& cube, kel::TransformComp& t) {
        engine::Transform* transform = t.transform.Get();
        if (transform == nullptr) return;
        transform->SetPosition(transform->GetPosition() + movement * cube.speed);
        // A new press finishes a jump that is still running, so the drag does not compete with the
        // tween for the position.
        if (finger.downThisFrameNoUI()) {
            Vibration::PlayHaptic(HapticType::HeavyImpact);
            kel::EntityTweenExtensions::ForceCompleteTween(entity);
        }
        if (finger.downNoUI()) Vibration::PlayRepeatingHaptic(HapticType::LightImpact, dt);
        if (finger.upThisFrame && !finger.onUI) {
            kel::TweenRunner& runner = kel::EntityTweenExtensions::Tween(entity, *transform, false);
            kel::JumpInterpolationExtension::Jump(runner, 1.0f, glm::vec3(0.0f, 2.0f, 0.0f));
        }
    });
}

}  // namespace game
