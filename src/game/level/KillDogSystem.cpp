/*
 * Destroys dogs whose projected position has left the screen, judged by the transform's position
 * and not by the body's outline. Entities need both a TransformComp and a MoveComp to be
 * considered, and without a main camera nothing is removed.
 */
#include "game/level/KillDogSystem.h"

#include "ecs/World.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/Transform.h"
#include "engine/render/CameraComponent.h"
#include "game/dogs/DogComponents.h"

namespace game {

void KillDogSystem::KillDog() {
    engine::CameraComponent* camera = engine::CameraComponent::GetMain();
    if (camera == nullptr) return;
    const auto screen = engine::CameraComponent::ScreenSize();
    const float height = static_cast<float>(screen.y);
    const float width = static_cast<float>(screen.x);
    Q().Include<MoveComp>().For<kel::TransformComp>([&](kel::Entity entity, kel::TransformComp& t) {
        engine::Transform* transform = t.transform.Get();
        if (transform == nullptr) return;
        const glm::vec3 p = camera->WorldToScreenPoint(transform->GetPosition());
        // On a 540 by 960 screen a dog goes above y = 1056 or beyond x = 621, while at the bottom
        // and left the margin is a fraction of a pixel.
        if (p.y > 1.1f * height || p.y < -0.1f || p.x < -0.15f || p.x > 1.15f * width) entity.Destroy();
    });
}

}  // namespace game
