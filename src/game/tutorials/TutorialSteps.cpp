// The sequential tutorial's steps: a forced tap on a tagged object and a drag from one tagged object to
// another.
#include <vector>

#include "ecs_bridge/EntityAccessors.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraComponent.h"
#include "game/tutorials/TutorialBaseMono.h"
#include "input/FingerInput.h"
#include "tutorial/DragAndDropTutorial.h"
#include "tutorial/TapTutorial.h"
#include "tutorial/TutorialUtils.h"

namespace game {
namespace {

// A dead entity, or one without a transform, answers the world origin, which a caller cannot tell
// from a real position there. The step routines therefore test IsAlive before they rely on the
// result.
glm::vec3 PositionOf(kel::Entity e) {
    engine::Transform* t = e.IsAlive() ? kel::GetTransform(e) : nullptr;
    return t != nullptr ? t->GetPosition() : glm::vec3(0.0f);
}

glm::vec2 ScreenOf(engine::CameraComponent& camera, const glm::vec3& world) {
    const glm::vec3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace

// The context is stored before Steps is called because the routine reads self->context. The
// routine and the callback both hold a bare pointer to this component, so it must stay alive and
// in place for as long as the context may call OnTutorialUpdate.
void ForceTapTutorial::Initialize(std::shared_ptr<SequentialTutorialSystem::Context> c) {
    context = std::move(c);
    routine = kel::Routine(Steps(this));
    context->OnTutorialUpdate = [this] { routine.Update(); };
}

kel::StepSequence ForceTapTutorial::Steps(ForceTapTutorial* self) {
    kel::World& world = *self->context->world;
    engine::CameraComponent* camera = engine::CameraComponent::GetMain();
    const kel::Entity target = kel::TutorialUtils::GetEntityWithTag(world, self->targetTag);
    if (camera == nullptr || !target.IsAlive()) {
        // Nothing to tap: the step ends instead of holding the sequence for good.
        engine::Log::Error(
            "[ForceTapTutorial] {}: field targetTag: expected the tag of an entity, got \"{}\"",
            self->GetGameObject().GetName(), self->targetTag);
        self->context->done = true;
        co_return;
    }
    const glm::vec3 position = PositionOf(target);
    // The predicate looks up the main camera on each call, since it may change while the step
    // waits. It examines a single hit within 1000 units, so when the ray reports a collider of
    // another entity the tap is refused.
    kel::TapTutorial tap(world, ScreenOf(*camera, position), true, 1.0f, 0.25f, 0.25f, [target] {
        engine::CameraComponent* cam = engine::CameraComponent::GetMain();
        if (cam == nullptr) return false;
        const engine::Ray ray = cam->ScreenPointToRay(kel::FingerInput::Default().pos);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, 1000.0f) || hit.collider == nullptr)
            return false;
        const kel::Entity e = kel::KelGetEntity(*hit.collider);
        return e.IsAlive() && e == target;
    });
    const kel::HighlightUIComp canvas = kel::TutorialUtils::HighlightCanvas(world);
    canvas.ShowTint(true);
    const kel::Highlight highlight = canvas.NewHighlight();
    // Placed once, from the position read at the start, so the highlight does not follow a target
    // that moves later.
    highlight.SetPosSize(highlight.WorldToScreenPosSize(position, glm::vec3(2.0f), true, camera));
    co_yield nullptr;
    while (!tap.done) {
        tap.Update();
        co_yield nullptr;
    }
    // Hand, highlight and tint are put away before done is set, so they are gone by the time the
    // sequence can see the step as finished.
    kel::TutorialUtils::HideHand(world);
    canvas.ReleaseHighlight(highlight);
    canvas.ShowTint(false);
    self->context->done = true;
}

void DragDropTutorial::Initialize(std::shared_ptr<SequentialTutorialSystem::Context> c) {
    context = std::move(c);
    routine = kel::Routine(Steps(this));
    context->OnTutorialUpdate = [this] { routine.Update(); };
}

kel::StepSequence DragDropTutorial::Steps(DragDropTutorial* self) {
    kel::World& world = *self->context->world;
    engine::CameraComponent* camera = engine::CameraComponent::GetMain();
    const kel::Entity from = kel::TutorialUtils::GetEntityWithTag(world, self->fromTargetTag);
    const kel::Entity to = kel::TutorialUtils::GetEntityWithTag(world, self->toTargetTag);
    if (camera == nullptr || !from.IsAlive() || !to.IsAlive()) {
        engine::Log::Error(
            "[DragDropTutorial] {}: fields fromTargetTag, toTargetTag: expected tags of entities, got "
            "\"{}\", \"{}\"",
            self->GetGameObject().GetName(), self->fromTargetTag, self->toTargetTag);
        self->context->done = true;
        co_return;
    }
    std::vector<glm::vec3> pathWorld = {PositionOf(from), PositionOf(to)};
    std::vector<glm::vec2> pathScreen = {ScreenOf(*camera, pathWorld[0]), ScreenOf(*camera, pathWorld[1])};
    kel::DragAndDropTutorial drag(world, pathScreen, false, true, 10.0f, 0.5f, 10.0f, 2.0f, 1.0f, 1.0f);
    kel::TutorialUtils::ShowHand(world);
    // The loop ends only when the dragged piece is no longer alive. The drag object is not asked
    // whether it has finished, so a drag that ends without a merge leaves the step running.
    while (true) {
        // The first piece was dragged away and merged.
        if (!from.IsAlive()) {
            kel::TutorialUtils::HideHand(world);
            self->context->done = true;
            co_return;
        }
        pathWorld[0] = PositionOf(from);
        // A destination that is gone keeps its last known position; asking PositionOf would move
        // the end of the path to the world origin.
        if (to.IsAlive()) pathWorld[1] = PositionOf(to);
        // The screen path is rebuilt on each pass because the pieces and the camera may move;
        // without a main camera the previous pixels stay in use.
        if (engine::CameraComponent* cam = engine::CameraComponent::GetMain()) {
            drag.pathScreen[0] = ScreenOf(*cam, pathWorld[0]);
            drag.pathScreen[1] = ScreenOf(*cam, pathWorld[1]);
        }
        drag.Update();
        co_yield nullptr;
    }
}

}  // namespace game
