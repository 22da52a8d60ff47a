/*
 * Lets a finger drag pieces over the plane y = 0 and merge two of equal level. SelectedComp marks
 * the piece in hand and carries the drag from frame to frame. Update moves the selected piece,
 * then on release tries the merge and clears the selection, and last casts a ray to pick a new
 * piece, which therefore starts to move on the next frame. The layers matter too: a held piece
 * leaves the layer that the ray and the merge check look at, and returns to it on release.
 */
#include "game/tutorials/TutorialPlayableSystem.h"

#include <cmath>
#include <limits>
#include <random>

#include <glm/geometric.hpp>

#include "core/GameObjectExtensions.h"
#include "ecs_bridge/EntityAccessors.h"
#include "ecs_bridge/TransformComp.h"
#include "engine/LayerMask.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "game/level/GameConstants.h"
#include "input/FingerInput.h"

namespace game {
namespace {

// Picks hue, saturation and value and converts them to RGB, with the hue scaled to six sectors.
// For h = 1.5, s = 1, v = 1: c = 1, x = 0.5, m = 0, which gives (0.5, 1, 0). The fixed seed
// repeats the same run of colours at each start.
glm::vec4 RandomColour() {
    static std::mt19937 rng(20261225u);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const float h = u(rng) * 6.0f, s = u(rng), v = u(rng);
    const float c = v * s, x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f)), m = v - c;
    glm::vec3 rgb;
    if (h < 1)
        rgb = {c, x, 0};
    else if (h < 2)
        rgb = {x, c, 0};
    else if (h < 3)
        rgb = {0, c, x};
    else if (h < 4)
        rgb = {0, x, c};
    else if (h < 5)
        rgb = {x, 0, c};
    else
        rgb = {c, 0, x};
    return {rgb + m, 1.0f};
}

void SetLayer(kel::Entity e, int layer) {
    // A negative layer leaves the object where it is.
    if (layer < 0) return;
    if (engine::GameObject* go = kel::GetGameObject(e))
        kel::GameObjectExtensions::KelSetLayerApplyToChildren(*go, layer);
}

// Where the camera ray through a screen point meets the plane y = 0, as Finger::HitY(0) does with the main
// camera (read here from the scene, so no camera hook needs to be installed).
glm::vec3 HitY0(engine::CameraComponent& camera, const glm::vec2& screen) {
    const engine::Ray ray = camera.ScreenPointToRay(screen);
    // A ray almost parallel to the plane would divide by nearly zero, so the origin is returned
    // instead. Otherwise a camera at height 10 with direction y = -0.5 meets the plane at distance
    // 20.
    if (std::fabs(ray.direction.y) < 1e-6f) return ray.origin;
    return ray.GetPoint(-ray.origin.y / ray.direction.y);
}

}  // namespace

// The result buffer gets its four slots once here and is reused by the overlap check of each
// release.
TutorialPlayableSystem::TutorialPlayableSystem()
    : layerMask(engine::LayerMask::GetMask(LayerC::Player)), resultBuffer(4, nullptr) {}

void TutorialPlayableSystem::Update() {
    const kel::Finger finger = kel::FingerInput::Default();
    engine::CameraComponent* camera = engine::CameraComponent::GetMain();
    if (finger.downNoUI() && camera != nullptr) {
        const glm::vec3 at = HitY0(*camera, finger.pos);
        Q().Include<SelectedComp>().For<kel::TransformComp>([&](kel::Entity e, kel::TransformComp&) {
            if (engine::Transform* t = kel::GetTransform(e)) t->SetPosition(at);
        });
    }
    if (finger.upThisFrame) {
        // Runs before the selection is cleared below, since SelectedComp is what identifies the
        // released piece.
        Q().Include<SelectedComp>().Include<kel::TransformComp>().For<TutorialPlayableComp>(
            [&](kel::Entity e, TutorialPlayableComp& piece) {
                engine::Transform* t = kel::GetTransform(e);
                if (t == nullptr) return;
                const glm::vec3 p = t->GetPosition();
                const int n = engine::Physics::OverlapSphereNonAlloc(p, kMergeRadius, resultBuffer,
                                                                     static_cast<std::uint32_t>(layerMask));
                engine::Collider* nearest = nullptr;
                float best = std::numeric_limits<float>::max();
                for (int i = 0; i < n; ++i) {
                    engine::Collider* c = resultBuffer[static_cast<std::size_t>(i)];
                    if (c == nullptr) continue;
                    // Measured between transform positions, not collider surfaces.
                    const float d = glm::distance(c->GetTransform().GetPosition(), p);
                    if (d < best) {
                        best = d;
                        nearest = c;
                    }
                }
                // With nothing in reach the piece simply stays where it was dropped.
                if (nearest == nullptr) return;
                const kel::Entity other = kel::KelGetEntity(*nearest);
                if (!other.IsAlive() || !other.HasComponent<TutorialPlayableComp>()) return;
                TutorialPlayableComp& target = other.GetComponent<TutorialPlayableComp>();
                // Only the nearest collider is considered, so a piece of another level lying
                // closer prevents a merge with a matching one further off.
                if (target.level != piece.level) return;
                // The piece lying there survives and the dragged one goes: two of level 2 leave
                // one of level 3 at the target's place.
                ++target.level;
                e.Destroy();
            });
        Q().Include<SelectedComp>().For([&](kel::Entity e) {
            // Back on the player layer, so the piece can be picked up and merged with again.
            SetLayer(e, LayerC::PlayerLayer());
            e.RemoveComponent<SelectedComp>();
        });
    }
    // Only picking needs the camera from here on; a release has already been handled above without
    // one.
    if (camera == nullptr) return;
    const engine::Ray ray = camera->ScreenPointToRay(finger.pos);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, 100.0f,
                                  static_cast<std::uint32_t>(layerMask)) ||
        hit.collider == nullptr)
        return;
    const kel::Entity piece = kel::KelGetEntity(*hit.collider);
    if (!piece.IsAlive() || !finger.downThisFrameNoUI()) return;
    // An entity without this component is still selected below, but the merge query passes over
    // it.
    if (piece.HasComponent<TutorialPlayableComp>())
        if (engine::MeshRenderer* r = piece.GetComponent<TutorialPlayableComp>().meshRenderer.Get())
            r->material.color = RandomColour();
    // Clears earlier selections first, so one piece at a time follows the finger.
    Q().Include<SelectedComp>().For([](kel::Entity e) { e.RemoveComponent<SelectedComp>(); });
    piece.AddComponent<SelectedComp>({});
    // Taken off the player layer, or the merge check at release would find the held piece itself
    // at distance 0 as the nearest.
    SetLayer(piece, LayerC::DefaultLayer());
}

}  // namespace game
